#pragma once
// Statement: one prepared SQL statement of a backend, with its parameters
// bound by position ("?" placeholders). Owned by whoever prepared it; the
// Connection it came from must outlive it. Engine failures raise
// nimbrel::Error 3146 with the engine's errors attached.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CellCodec.h"
#include "Value.h"

namespace nimbrel {

// What a result column is, as far as the engine tells.
struct ColumnInfo {
  std::string name;        // the column's name in the result (as the engine spells it)
  std::string base_table;  // lower case; "" when the engine does not know
  VType type = VType::String;  // the type its values load as (Null aside)
};

class Statement {
 public:
  // The first result column of that name in any case (ASCII), as a
  // recordset finds its fields; -1 when there is none.
  int ColumnIndex(std::string_view name) const noexcept {
    for (int i = 0; i < ColumnCount(); ++i) {
      const std::string& c = Column(i).name;
      if (c.size() != name.size()) continue;
      bool same = true;
      for (size_t k = 0; k < c.size() && same; ++k) {
        auto lower = [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch; };
        same = lower(static_cast<unsigned char>(c[k])) == lower(static_cast<unsigned char>(name[k]));
      }
      if (same) return i;
    }
    return -1;
  }

  virtual ~Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Replaces every parameter; values.size() must match the placeholders.
  virtual void Bind(std::span<const Value> values) = 0;
  // How many values the engine reads the text to take: the placeholders it
  // finds where it reads code, by its own reading of the text (on a server,
  // the ODBC driver's, which may differ from the server's); both engines
  // answer from the text alone, asking the server nothing. A caller that
  // binds values to a text others wrote compares it with the values it
  // binds before the statement runs: another number means the engine reads
  // the text otherwise than the caller did, and would put the values where
  // the caller did not.
  virtual int ParameterCount() const = 0;
  // Runs (first call) or advances; true while a row is current.
  virtual bool Step() = 0;
  // Readies the statement to run again with the same or new bindings.
  virtual void Reset() = 0;
  // Rows changed by the last INSERT, UPDATE or DELETE run.
  virtual int64_t Changes() const = 0;

  virtual int ColumnCount() const = 0;
  virtual const ColumnInfo& Column(int i) const = 0;
  // The current row's value of column i, typed by Column(i).type.
  virtual Value Get(int i) = 0;
  // Puts Get(i) into out, reusing out's text storage: engines override it so
  // that a reader filling values where they live (a record's columns, one
  // value refilled per row) builds no temporary Value per field.
  virtual void Read(int i, Value& out) { out = Get(i); }
  // Appends the current row's value of column i to a packed row (CellCodec.h);
  // engines override it to skip building a Value.
  virtual void AppendCell(int i, std::string& out) { cells::Put(out, Get(i)); }
  // Whether the current row's value of column i is Null, as Get(i).IsNull();
  // engines override it to answer without building a Value.
  virtual bool IsNull(int i) { return Get(i).IsNull(); }
  // Puts into out the text that Get(i) gives when it gives a String, and
  // answers true; false, out untouched, when it gives anything else (Null,
  // a number, a date), which the caller then reads with Get. Engines
  // override it to hand their own text over without building a Value.
  virtual bool GetString(int i, std::string& out) {
    const Value v = Get(i);
    if (!v.IsString()) return false;
    out = v.RawString();
    return true;
  }

 protected:
  Statement() = default;
};

}  // namespace nimbrel
