#include "SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "BasicRuntime.h"
#include "Error.h"
#include "SqliteConnection.h"
#include "SqlReader.h"
#include "RowsRead.h"
#include "StatementsRun.h"
#include "SqliteStatementCache.h"

namespace nimbrel {
namespace {

bool Contains(const std::string& hay, const char* needle) { return hay.find(needle) != std::string::npos; }

// A whole number as the narrowest of the declared type and Long that holds
// it, else as a Double.
void AssignInteger(Value& out, sqlite3_int64 v, VType declared) {
  if (declared == VType::Integer && v >= std::numeric_limits<int16_t>::min() &&
      v <= std::numeric_limits<int16_t>::max()) {
    out.AssignInteger(static_cast<int16_t>(v));
  } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
    out.AssignLong(static_cast<int32_t>(v));
  } else {
    out.AssignDouble(static_cast<double>(v));
  }
}

// A column of the current row is read through its value: one call finds
// the column, and the value's type, number and text are plain reads of it,
// where each sqlite3_column_* call finds the column again and checks the
// connection's state. The value is the statement's own (unprotected), valid
// until the next step or reset, and read on the statement's thread only.
sqlite3_value* Cell(sqlite3_stmt* st, int i) { return sqlite3_column_value(st, i); }

// A number stored in a REAL column holds as a Single only within the
// Single's range; past it (1e300, which the engine keeps whole) it is read
// as the Double it is, so that a conversion to Single raises overflow and
// the value shows as stored, not as an infinity the row does not hold.
bool HoldsAsSingle(double v) {
  return !std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A number stored in a date column is a serial date only within the years
// a date holds (100 to 9999); past them it is read as the number it is, as
// a date text past them is read as its text.
bool HoldsAsDate(double serial) { return basic::IsDateSerial(serial); }

// Null, or an empty text in a column the schema types as a number, a date
// or a flag: the Null a server's column of that type holds. A file's
// engine keeps '' in any column (the sqlite3 shell's CSV import writes it
// into every empty cell); a server's number or date column cannot hold it.
// A text column's '' is a text, and an expression column's is as stored.
bool Missing(sqlite3_value* cell, int storage, VType declared) {
  return storage == SQLITE_NULL || (storage == SQLITE_TEXT && declared != VType::String &&
                                    declared != VType::Empty && sqlite3_value_bytes(cell) == 0);
}

std::string_view Text(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p == nullptr ? std::string_view() : std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v)));
}

}  // namespace

VType SqliteDeclaredType(const char* decl) noexcept {
  if (decl == nullptr || *decl == '\0') return VType::Empty;
  std::string t(decl);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
  if (Contains(t, "SMALLINT") || Contains(t, "TINYINT")) return VType::Integer;
  if (Contains(t, "BOOL") || t == "BIT") return VType::Boolean;
  if (Contains(t, "INT")) return VType::Long;
  if (Contains(t, "CHAR") || Contains(t, "TEXT") || Contains(t, "CLOB")) return VType::String;
  if (Contains(t, "DATE") || Contains(t, "TIME")) return VType::Date;
  if (Contains(t, "DOUB") || Contains(t, "FLOAT") || Contains(t, "NUMERIC") || Contains(t, "DECIMAL"))
    return VType::Double;
  if (Contains(t, "REAL")) return VType::Single;
  return VType::Empty;
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, std::shared_ptr<SqliteStatementCache> cache)
    : db_(db) {
  if (cache) {
    if (SqliteStatementCache::ChangesSchema(sql)) cache->SchemaChanging();
    SqliteStatementCache::Entry entry;
    slot_ = cache->Take(sql, entry);
    cache_ = cache;
    clock_ = cache->Clock();
    if (entry.stmt != nullptr) {
      stmt_.reset(entry.stmt);
      columns_ = std::move(entry.columns);
      rows_read_ = entry.rows_read;
      stale_bindings_ = entry.bound;
      return;
    }
  }
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  if (rc != SQLITE_OK) RaiseSqlite(db, rc, "Connection:Prepare");
  stmt_.reset(raw);
  RefuseSecondStatement(sql.substr(static_cast<size_t>(tail - sql.data())));
  if (raw == nullptr) return;  // an empty statement (only blanks or comments)
  ReadColumns();
}

void SqliteStatement::RefuseSecondStatement(std::string_view tail) {
  // The engine compiled the first statement only and would pass over the
  // rest unseen. The rest is read, never compiled: compiling a PRAGMA
  // carries many of them out (query_only, the process's heap limit). It may
  // hold ";"s, blanks and comments, a last one left open too, as the engine
  // itself takes them.
  const SqlReader rest(tail, SqlReader::Engine::kFile);
  const bool nothing = rest.Readable() || rest.Stopped() == SqlReader::Stop::kOpenComment;
  if (!nothing || std::any_of(rest.Tokens().begin(), rest.Tokens().end(),
                              [](const SqlReader::Token& t) { return t.kind != SqlReader::Kind::kEnd; })) {
    throw Error(err::kInvalidCall, "Connection:Prepare", "The text holds more than one statement.");
  }
}

void SqliteStatement::ReadColumns() {
  sqlite3_stmt* raw = stmt_.get();
  const int n = sqlite3_column_count(raw);
  columns_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ColumnInfo c;
    c.name = sqlite3_column_name(raw, i);
    if (const char* t = sqlite3_column_table_name(raw, i)) {
      c.base_table = t;
      std::transform(c.base_table.begin(), c.base_table.end(), c.base_table.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
    }
    c.type = SqliteDeclaredType(sqlite3_column_decltype(raw, i));
    columns_.push_back(std::move(c));
  }
  std::vector<std::string_view> tables;
  for (const ColumnInfo& c : columns_) {
    if (!c.base_table.empty() && std::find(tables.begin(), tables.end(), c.base_table) == tables.end()) {
      tables.push_back(c.base_table);
    }
  }
  if (tables.empty()) return;
  std::sort(tables.begin(), tables.end());
  std::string key;
  for (std::string_view t : tables) key.append(key.empty() ? "" : ",").append(t);
  rows_read_ = RowsRead::Counter(key);
}

SqliteStatement::~SqliteStatement() {
  auto cache = cache_.lock();
  if (!cache || !stmt_) return;
  // The bindings stay until the next user binds its own or runs without
  // (Step clears them then): most users bind every parameter anew.
  sqlite3_reset(stmt_.get());
  cache->Give(slot_, SqliteStatementCache::Entry{.stmt = stmt_.release(), .columns = std::move(columns_),
                                                .rows_read = rows_read_, .bound = bound_ || stale_bindings_});
}

int SqliteStatement::ParameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_.get()) : 0; }

void SqliteStatement::Bind(std::span<const Value> values) {
  if (!stmt_) return;
  Reset();
  sqlite3_stmt* st = stmt_.get();
  if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(st)) {
    throw Error(err::kInvalidCall, "Connection:Bind",
                "The statement expects " + std::to_string(sqlite3_bind_parameter_count(st)) +
                    " parameters, " + std::to_string(values.size()) + " given.");
  }
  const int n = static_cast<int>(values.size());
  if (n > 0) bound_ = true;
  int i = 0;
  try {
    for (; i < n; ++i) {
      const Value& v = values[static_cast<size_t>(i)];
      int rc = SQLITE_OK;
      switch (v.Type()) {
        case VType::Empty:
        case VType::Null: rc = sqlite3_bind_null(st, i + 1); break;
        case VType::Integer: rc = sqlite3_bind_int(st, i + 1, v.RawInteger()); break;
        case VType::Long: rc = sqlite3_bind_int(st, i + 1, v.RawLong()); break;
        case VType::Boolean: rc = sqlite3_bind_int(st, i + 1, v.RawBoolean() ? -1 : 0); break;
        case VType::Single: rc = sqlite3_bind_double(st, i + 1, v.RawSingle()); break;
        case VType::Double: rc = sqlite3_bind_double(st, i + 1, v.RawDouble()); break;
        case VType::Date: {
          std::string text = basic::IsoDate(v.RawDouble(), true);
          rc = sqlite3_bind_text(st, i + 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
          break;
        }
        case VType::String:
          rc = sqlite3_bind_text(st, i + 1, v.RawString().data(), static_cast<int>(v.RawString().size()),
                                 SQLITE_TRANSIENT);
          break;
      }
      if (rc != SQLITE_OK) RaiseSqlite(db_, rc, "Connection:Bind");
    }
  } catch (...) {
    // The parameters from the failed one on hold no earlier user's values.
    if (stale_bindings_) {
      for (int k = i; k < n; ++k) sqlite3_bind_null(st, k + 1);
      stale_bindings_ = false;
    }
    throw;
  }
  // Every parameter now holds this user's value.
  stale_bindings_ = false;
}

bool SqliteStatement::Step() {
  if (!stmt_ || done_) return false;
  if (stale_bindings_) {
    // Run without Bind: its parameters are Null, as in a new statement.
    sqlite3_clear_bindings(stmt_.get());
    stale_bindings_ = false;
  }
  if (!started_) {
    RefuseOutsideEndedTransaction();
    StatementsRun::Note(Backend::Sqlite, StatementsRun::Kind::Execute);
    ran_ = {};
  }
  started_ = true;
  const bool timed = clock_ && clock_->Limit().count() > 0;
  if (timed) clock_->Start(ran_);
  const int rc = sqlite3_step(stmt_.get());
  if (timed) ran_ = clock_->Stop();
  if (rc == SQLITE_ROW) {
    if (rows_read_ != nullptr) rows_read_->fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  done_ = true;
  if (rc == SQLITE_DONE) {
    changes_ = sqlite3_changes64(db_);
    return false;
  }
  sqlite3_reset(stmt_.get());
  const bool overdue = timed && rc == SQLITE_INTERRUPT && clock_->Ended();
  RaiseSqlite(db_, rc, "Connection:Execute", EndedTransaction(), overdue ? kStatementTimeout : "");
}

// In autocommit mode the engine would run the statement as a transaction of
// its own, committed at once: a write of a run whose transaction the engine
// rolled back would stay, alone, in the file. Asked of the cache only then
// (inside a transaction the engine is never in autocommit mode).
void SqliteStatement::RefuseOutsideEndedTransaction() {
  if (sqlite3_get_autocommit(db_) == 0) return;
  const auto cache = cache_.lock();
  if (cache && cache->TransactionHeld()) RaiseTransactionEnded(cache->TransactionEnd(), "Connection:Execute");
}

bool SqliteStatement::EndedTransaction() {
  if (sqlite3_get_autocommit(db_) == 0) return false;
  const auto cache = cache_.lock();
  if (!cache || !cache->TransactionHeld() || !cache->TransactionEnd().empty()) return false;
  cache->TransactionEnded(SqliteErrorText(db_));
  return true;
}

void SqliteStatement::Reset() {
  if (stmt_ && started_) sqlite3_reset(stmt_.get());
  started_ = false;
  done_ = false;
  changes_ = 0;
}

Value SqliteStatement::Get(int i) {
  Value v;
  Read(i, v);
  return v;
}

void SqliteStatement::Read(int i, Value& out) {
  sqlite3_value* cell = Cell(stmt_.get(), i);
  const int storage = sqlite3_value_type(cell);
  const VType declared = columns_[static_cast<size_t>(i)].type;
  if (Missing(cell, storage, declared)) {
    out.AssignNull();
    return;
  }
  switch (declared) {
    case VType::Integer:
    case VType::Long:
      if (storage == SQLITE_INTEGER) AssignInteger(out, sqlite3_value_int64(cell), declared);
      else if (storage == SQLITE_FLOAT) out.AssignDouble(sqlite3_value_double(cell));
      else out.AssignString(Text(cell));
      return;
    case VType::Boolean:
      if (storage == SQLITE_INTEGER) out.AssignBoolean(sqlite3_value_int64(cell) != 0);
      else out.AssignString(Text(cell));
      return;
    case VType::Single:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        const double v = sqlite3_value_double(cell);
        if (HoldsAsSingle(v)) out.AssignSingle(static_cast<float>(v));
        else out.AssignDouble(v);
      } else {
        out.AssignString(Text(cell));
      }
      return;
    case VType::Double:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) out.AssignDouble(sqlite3_value_double(cell));
      else out.AssignString(Text(cell));
      return;
    case VType::Date:
      if (storage != SQLITE_TEXT) {
        const double serial = sqlite3_value_double(cell);
        if (HoldsAsDate(serial)) out.AssignDate(serial);
        else if (storage == SQLITE_INTEGER) AssignInteger(out, sqlite3_value_int64(cell), VType::Long);
        else out.AssignDouble(serial);
      } else if (auto d = basic::ParseIsoDate(Text(cell))) {
        out.AssignDate(*d);
      } else {
        out.AssignString(Text(cell));
      }
      return;
    case VType::String:
      out.AssignString(Text(cell));
      return;
    default:
      break;
  }
  // Expression columns: as stored.
  if (storage == SQLITE_INTEGER) AssignInteger(out, sqlite3_value_int64(cell), VType::Long);
  else if (storage == SQLITE_FLOAT) out.AssignDouble(sqlite3_value_double(cell));
  else out.AssignString(Text(cell));
}

bool SqliteStatement::IsNull(int i) {
  sqlite3_value* cell = Cell(stmt_.get(), i);
  return Missing(cell, sqlite3_value_type(cell), columns_[static_cast<size_t>(i)].type);
}

// The cases in which Get gives the engine's text as a String (see Get):
// anything but Null in a text column; stored text or bytes in the others,
// but not an empty text, and in a date column only text that does not read
// as a date; a stored real in a Boolean column.
bool SqliteStatement::GetString(int i, std::string& out) {
  sqlite3_value* cell = Cell(stmt_.get(), i);
  const int storage = sqlite3_value_type(cell);
  const VType declared = columns_[static_cast<size_t>(i)].type;
  if (Missing(cell, storage, declared)) return false;
  const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
  bool text = !number || declared == VType::String || (declared == VType::Boolean && storage == SQLITE_FLOAT);
  if (declared == VType::Date) text = storage == SQLITE_TEXT && !basic::ParseIsoDate(Text(cell));
  if (!text) return false;
  const std::string_view view = Text(cell);
  out.assign(view.data(), view.size());
  return true;
}

// As Get, but packs the value straight from the engine's row: no Value and
// no string copy on the way.
void SqliteStatement::AppendCell(int i, std::string& out) {
  sqlite3_value* cell = Cell(stmt_.get(), i);
  const int storage = sqlite3_value_type(cell);
  const VType declared = columns_[static_cast<size_t>(i)].type;
  if (Missing(cell, storage, declared)) {
    cells::PutTag(out, VType::Null);
    return;
  }
  const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
  if (declared == VType::String || storage == SQLITE_TEXT || storage == SQLITE_BLOB || !number ||
      declared == VType::Date) {
    if (declared == VType::String || declared != VType::Date || storage != SQLITE_TEXT) {
      if (declared == VType::Date) {
        cells::Put(out, Get(i));  // a serial date, or the number past the dates
      } else {
        cells::PutText(out, Text(cell));
      }
      return;
    }
    cells::Put(out, Get(i));  // date text: parse it
    return;
  }
  switch (declared) {
    case VType::Single:
      if (!HoldsAsSingle(sqlite3_value_double(cell))) break;
      cells::PutNumber(out, VType::Single, sqlite3_value_double(cell), 0);
      return;
    case VType::Double:
      cells::PutNumber(out, VType::Double, sqlite3_value_double(cell), 0);
      return;
    case VType::Boolean:
      if (storage == SQLITE_INTEGER) {
        cells::PutNumber(out, VType::Boolean, 0, sqlite3_value_int64(cell) != 0);
        return;
      }
      break;
    case VType::Integer:
    case VType::Long:
    case VType::Empty:
      if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(cell);
        if (declared == VType::Integer && v >= INT16_MIN && v <= INT16_MAX) {
          cells::PutNumber(out, VType::Integer, 0, v);
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
          cells::PutNumber(out, VType::Long, 0, v);
        } else {
          cells::PutNumber(out, VType::Double, static_cast<double>(v), 0);
        }
        return;
      }
      cells::PutNumber(out, VType::Double, sqlite3_value_double(cell), 0);
      return;
    default:
      break;
  }
  cells::Put(out, Get(i));
}

}  // namespace nimbrel
