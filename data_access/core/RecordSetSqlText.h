#pragma once
// Checks for the SQL fragments that callers hand to record sets (the
// ordering property, and the report set's where and orderby texts). The
// classic classes pasted such texts into their statements; here a text
// reaches SQL only after it has been read token by token against the
// table's own columns (Connection::TableColumns, any case), and it is
// rebuilt from what was read: column names quoted from the catalog, fixed
// keywords, and "?" for every literal, whose value is bound. Anything else
// is refused before a statement is built, so no caller text can change what
// a statement does.
//
// Errors: nimbrel::Error 5 (invalid call) with the caller's source and a
// description that names the text and what is wrong with it.

#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Value.h"

namespace nimbrel {

// An ORDER BY list: columns of `table` separated by commas, each optionally
// followed by ASC or DESC (any case). With `leading_words` the text may (and
// then must, to be valid SQL as the report set expects) begin with ORDER BY.
// Returns the list to put after "ORDER BY " ("\"adm\" DESC, \"ntc_id\"").
std::string CheckedOrderBy(Connection& cn, std::string_view table, std::string_view text,
                           std::string_view source, bool leading_words = false);

// An ORDER BY list of `table`'s columns (a record set's own order, or one
// CheckedOrderBy gave) as the engine must run it to order a missing value
// as the Null the other engine holds, each term's ASC or DESC kept: on a
// server each floating column (FloatingColumns.h) named through
// Dialect::NanAsNull, for a NaN; on a file each number or date column that
// may be Null through Dialect::EmptyAsNull, for an empty text ''. (A NOT
// NULL column, a key, holds no Null on either engine to sort with; left
// bare, its index keeps the order.)
std::string NanAsNullOrder(const Connection& cn, std::string_view table, std::string_view list);

struct CheckedWhere {
  std::string sql;            // the condition, with "?" for each literal
  std::vector<Value> params;  // the literals' values, in order
};

// A condition of comparisons joined by AND / OR, with NOT and parentheses:
// `column op literal` (op one of = <> != < > <= >=), `column [NOT] LIKE
// 'text'`, `column IS [NOT] NULL`; literals are 'text' (with '' for an
// apostrophe) or numbers.
CheckedWhere CheckedWhereText(Connection& cn, std::string_view table, std::string_view text,
                              std::string_view source);

}  // namespace nimbrel
