#pragma once
// ServerDateTexts: the server's own texts of the dates that the PostgreSQL
// driver writes as another date would be written. It writes `infinity` as
// "9999-12-31 23:59:59", the last second a date holds, `-infinity` as
// "9999-01-01 00:00:00 BC", and a year it cannot read (one past 9999, a
// date column's infinity) with zeros for its year, month and day. Such a
// text may stand for a value no date holds, which a file keeps as the text
// given ("infinity", "10000-01-01 00:00:00"), so the server is asked for its
// own: once for a run of the statement, as that statement run again, for
// each row that holds a date no date value holds, with the text of each of
// its date columns after its columns.
//
// A row of the first run is the row of the second whose columns, read the
// same way, are its own: rows are told by what they hold, since a read
// without an order (or one that sorts rows alike) may give them in another
// order when it runs again. Each row of the second is given to one row of
// the first: rows that read alike in every column but a date's own text
// cannot be told apart, and each still shows one of their texts. A row
// found in none (one changed between the two runs, a date that merely reads
// alike) keeps what the driver wrote.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace nimbrel {

class ServerDateTexts {
 public:
  // The texts of a row's columns, by column: the server's own text of
  // each date column, nullopt for a Null and for every other column.
  using Texts = std::vector<std::optional<std::string>>;

  // Whether the driver's text of a date may stand for a value no date
  // holds, which only the server's own text tells.
  static bool MayHide(std::string_view driver_text);
  // Whether the server's own text of a date is one no date value holds:
  // infinity, -infinity or a year past 9999.
  static bool BeyondADate(std::string_view own_text);
  // The statement that asks for them: `sql`, whose result has
  // `column_count` columns, as a subquery whose columns are named by their
  // place (no two then share a name), for the rows holding such a date in
  // one of `date_columns`, each with its columns and then the text of each
  // of those.
  static std::string Query(std::string_view sql, size_t column_count, std::span<const size_t> date_columns);

  // Keeps a row the statement asked gave: its columns as read, and the
  // texts of its date columns.
  void Keep(std::vector<Value> row, Texts texts);
  // The texts of the first kept row, not given yet, whose columns are
  // `row`'s; nullptr when there is none. Given once.
  const Texts* Give(std::span<const Value> row);

 private:
  struct Row {
    std::vector<Value> values;
    Texts texts;
    bool given = false;
  };
  std::vector<Row> rows_;
};

}  // namespace nimbrel
