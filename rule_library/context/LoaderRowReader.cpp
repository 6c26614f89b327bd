/*
 * Steps through a loader's query and turns its columns into the types the stores hold, with errors
 * that name the table and column. The constructor prepares and binds, Next moves to a row and
 * numbers it, and the getters read the row Next last reached, so they may be called only after it
 * returned true. Getters either raise on Null or put the caller's value in its place; Variant
 * passes the Null on. The free functions below it serve the loaders' connection check, text
 * clean-up and failure report.
 */
#include "LoaderRowReader.h"

#include <limits>

#include "BasicRuntime.h"
#include "Error.h"
#include "ErrorTriple.h"

namespace nimbrel {

LoaderRowReader::LoaderRowReader(Connection& cn, std::string_view sql, std::span<const Value> params,
                                 std::string table, int capacity)
    : statement_(cn.Prepare(sql)), table_(std::move(table)), capacity_(capacity) {
  statement_->Bind(params);
}

bool LoaderRowReader::Next() {
  if (!statement_->Step()) return false;
  // Tested before the increment, so an element number never passes 32767; one more row raises an
  // overflow instead.
  if (index_ == std::numeric_limits<int16_t>::max()) Raise(err::kOverflow, table_);
  ++index_;
  // With a capacity of 3, rows 1 to 3 pass and the fourth throws before the caller can use its
  // index on arrays made for 3.
  if (index_ > capacity_) {
    // More rows than counted: the table changed since its count, or the
    // query's join repeats rows.
    throw Error(err::kSubscript, table_,
                Error::StandardText(err::kSubscript) + " (more rows than the " + std::to_string(capacity_) +
                    " counted)");
  }
  return true;
}

Value LoaderRowReader::Variant(int col) { return statement_->Get(col); }

bool LoaderRowReader::IsNull(int col) { return statement_->IsNull(col); }

// Text columns come over as the engine's text; only the rest (numbers,
// dates, Null) go through a Value.
std::string LoaderRowReader::Text(int col) {
  std::string text;
  if (statement_->GetString(col, text)) return text;
  Value v = statement_->Get(col);
  if (v.IsNull()) RaiseNull(col);
  return v.IsString() ? v.RawString() : basic::CStr(v);
}

// Only Null gives null_text; an empty text is returned empty, so callers can meet "" as well as
// their " ".
std::string LoaderRowReader::TextOr(int col, std::string_view null_text) {
  std::string text;
  if (statement_->GetString(col, text)) return text;
  Value v = statement_->Get(col);
  if (v.IsNull()) return std::string(null_text);
  return v.IsString() ? v.RawString() : basic::CStr(v);
}

int16_t LoaderRowReader::Int16(int col) {
  Value v = statement_->Get(col);
  if (v.IsNull()) RaiseNull(col);
  if (v.Type() == VType::Integer) return v.RawInteger();
  try {
    return basic::CInt(v);
  } catch (const Error& e) {
    // Keeps the number and description of the conversion error but replaces its source with
    // table.column, since the conversion itself cannot know which column it was given. The other
    // numeric getters do the same.
    throw Error(e.Number(), Source(col), e.Description());
  }
}

int32_t LoaderRowReader::Long(int col) {
  Value v = statement_->Get(col);
  if (v.IsNull()) RaiseNull(col);
  try {
    return basic::CLng(v);
  } catch (const Error& e) {
    throw Error(e.Number(), Source(col), e.Description());
  }
}

float LoaderRowReader::Single(int col) {
  Value v = statement_->Get(col);
  if (v.IsNull()) RaiseNull(col);
  try {
    return basic::CSng(v);
  } catch (const Error& e) {
    throw Error(e.Number(), Source(col), e.Description());
  }
}

double LoaderRowReader::Double(int col) {
  Value v = statement_->Get(col);
  if (v.IsNull()) RaiseNull(col);
  // A value that is already a double skips the conversion and its try block.
  if (v.Type() == VType::Double) return v.RawDouble();
  try {
    return basic::CDbl(v);
  } catch (const Error& e) {
    throw Error(e.Number(), Source(col), e.Description());
  }
}

bool LoaderRowReader::BooleanOr(int col, bool null_value) {
  Value v = statement_->Get(col);
  if (v.IsNull()) return null_value;
  try {
    return basic::CBool(v);
  } catch (const Error& e) {
    throw Error(e.Number(), Source(col), e.Description());
  }
}

void LoaderRowReader::RaiseNull(int col) const { Raise(err::kInvalidUseOfNull, Source(col)); }

// The name is the one the query gives the column, so an alias in the SELECT list shows up in error
// sources.
std::string LoaderRowReader::Source(int col) const { return table_ + "." + statement_->Column(col).name; }

// Gives the count unconverted, and Null when the query returns no row, so that the caller picks
// the integer type and its range.
Value LoaderRowReader::CountValue(Connection& cn, std::string_view sql, std::span<const Value> params) {
  auto statement = cn.Prepare(sql);
  statement->Bind(params);
  if (!statement->Step()) return Value::Null();
  return statement->Get(0);
}

int16_t LoaderRowReader::Count(Connection& cn, std::string_view sql, std::span<const Value> params) {
  Value n = CountValue(cn, sql, params);
  return n.IsNull() ? int16_t{0} : basic::CInt(n);
}

// The reference does not share ownership: the caller's shared_ptr must outlive its use.
Connection& LoaderConnection(const std::shared_ptr<Connection>& cn, std::string_view source) {
  if (!cn) Raise(err::kObjectNotSet, std::string(source));
  return *cn;
}

std::string WithDecimalSign(std::string text, std::string_view reg_decimal) {
  if (reg_decimal.empty() || reg_decimal == "." || text.find('.') == std::string::npos) return text;
  return basic::Replace(text, ".", reg_decimal);
}

void ReportLoadFailure(const std::exception& e, std::string_view source_prefix, int32_t& ErrNbr,
                       std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  FillErrorTriple(e, source_prefix, ErrNbr, ErrSrc, ErrDscr);
  ErrFlag = 'E';
}

// A Null key sets the flag but does not raise, so the load goes on with " " in its place and the
// error triple stays untouched. The flag is never cleared here, so one Null key marks the whole
// load.
std::string KeyText(LoaderRowReader& rows, int col, std::string& ErrFlag) {
  if (rows.IsNull(col)) {
    ErrFlag = 'E';
    return " ";
  }
  return basic::Trim(rows.Text(col));
}

// Like KeyText for columns that may be Null: the same blank, but no flag.
std::string TrimmedOr(LoaderRowReader& rows, int col) {
  if (rows.IsNull(col)) return " ";
  return basic::Trim(rows.Text(col));
}

}  // namespace nimbrel
