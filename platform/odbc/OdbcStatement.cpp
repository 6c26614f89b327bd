#include "OdbcStatement.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "BasicRuntime.h"
#include "CellCodec.h"
#include "DatabaseFaults.h"
#include "Connection.h"
#include "OdbcConnection.h"
#include "SqlText.h"
#include "StatementsRun.h"

namespace nimbrel {

namespace {

const std::string kPrepare = "OdbcStatement:Prepare";
const std::string kBind = "OdbcStatement:Bind";
const std::string kExecute = "OdbcStatement:Execute";
const std::string kFetch = "OdbcStatement:Fetch";
const std::string kDescribe = "OdbcStatement:Describe";
const std::string kGet = "OdbcStatement:Get";

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct CivilDate {
  int64_t year;
  unsigned month;
  unsigned day;
};

CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

const int64_t kZeroDate = DaysFromCivil(1899, 12, 30);

// A serial date holds the day in its integer part and the time of day in the
// magnitude of its fraction, also before the zero date (-1.25 is 1899-12-29
// 06:00). Times round to the second, the resolution of the classic Date.
SQL_TIMESTAMP_STRUCT TimestampOfSerial(double serial) {
  auto days = static_cast<int64_t>(std::trunc(serial));
  auto seconds = static_cast<int64_t>(std::llround(std::fabs(serial - static_cast<double>(days)) * 86400.0));
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;
  }
  const CivilDate date = CivilFromDays(days + kZeroDate);
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(date.year);
  ts.month = static_cast<SQLUSMALLINT>(date.month);
  ts.day = static_cast<SQLUSMALLINT>(date.day);
  ts.hour = static_cast<SQLUSMALLINT>(seconds / 3600);
  ts.minute = static_cast<SQLUSMALLINT>(seconds / 60 % 60);
  ts.second = static_cast<SQLUSMALLINT>(seconds % 60);
  return ts;
}

}  // namespace

template <typename Call>
auto OdbcStatement::OnServer(Call call) const -> decltype(call()) {
  try {
    return call();
  } catch (const Error& e) {
    cn_.StatementFailed(e);
    throw;
  }
}

OdbcStatement::OdbcStatement(OdbcConnection& cn, std::string_view sql)
    : OdbcStatement(cn, sql, EffectOf(sql, SqlReader::Engine::kServer)) {}

OdbcStatement::OdbcStatement(OdbcConnection& cn, std::string_view sql, StatementEffect effect)
    : cn_(cn),
      watchdog_(cn.watchdog_),
      sql_(sql),
      text_(odbc::Wide(sql)),
      effect_(effect),
      ends_failure_(BeginsWithWord(sql, "rollback", SqlReader::Engine::kServer)),
      stmt_(odbc::NewStatement(cn.dbc_.get(), cn.watchdog_, kPrepare)) {}

OdbcStatement::~OdbcStatement() {
  // Never prepared: freeing the handle asks nothing of the server.
  if (stmt_) CloseCursor();
}

void OdbcStatement::CloseCursor() noexcept {
  const OdbcWatchdog::Call watched(watchdog_, "close");
  SQLFreeStmt(stmt_.get(), SQL_CLOSE);
  ReadDone();
  own_date_texts_.reset();
  started_ = false;
  done_ = false;
  on_row_ = false;
}

void OdbcStatement::ReadDone() noexcept {
  if (open_mark_ == 0) return;
  cn_.guard_.ReadClosed(open_mark_);
  open_mark_ = 0;
}

int OdbcStatement::ParameterCount() const {
  std::unordered_map<std::string, int>& known = cn_.parameter_counts_;
  if (const auto it = known.find(sql_); it != known.end()) return it->second;
  SQLSMALLINT count = 0;
  {
    const odbc::StatementHandle asked = odbc::NewStatement(cn_.dbc_.get(), watchdog_, kPrepare);
    const OdbcWatchdog::Call watched(watchdog_, "prepare");
    // As the text is sent (SQL_NTS): the driver reads it up to a NUL.
    odbc::Check(SQLPrepareW(asked.get(), text_.data(), SQL_NTS), SQL_HANDLE_STMT, asked.get(), kPrepare);
    odbc::Check(SQLNumParams(asked.get(), &count), SQL_HANDLE_STMT, asked.get(), kPrepare);
  }
  constexpr size_t kMostKept = 64;
  if (known.size() >= kMostKept) known.clear();
  known.emplace(sql_, count);
  return count;
}

void OdbcStatement::Bind(std::span<const Value> values) {
  CloseCursor();
  SQLHSTMT stmt = stmt_.get();
  SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  params_.clear();
  params_.resize(values.size());  // no reallocation below: the driver keeps these addresses
  bound_.assign(values.begin(), values.end());
  const bool untyped = cn_.BindsValuesAsText();
  for (size_t k = 0; k < values.size(); ++k) {
    const Value& v = values[k];
    Parameter& p = params_[k];
    SQLSMALLINT c_type = SQL_C_WCHAR;
    SQLSMALLINT sql_type = SQL_WVARCHAR;
    const auto binds_as = [&](SQLSMALLINT c, SQLSMALLINT sql) {
      c_type = c;
      sql_type = sql;
    };
    SQLULEN size = 0;
    SQLPOINTER data = &p.number;
    SQLLEN buffer_length = 0;
    switch (v.Type()) {
      case VType::Integer:
        p.number.small = v.RawInteger();
        binds_as(SQL_C_SSHORT, SQL_SMALLINT);
        break;
      case VType::Boolean:
        p.number.small = v.RawBoolean() ? -1 : 0;
        binds_as(SQL_C_SSHORT, SQL_SMALLINT);
        break;
      case VType::Long:
        p.number.integer = v.RawLong();
        binds_as(SQL_C_SLONG, SQL_INTEGER);
        break;
      case VType::Single:
        p.number.real = v.RawSingle();
        binds_as(SQL_C_FLOAT, SQL_REAL);
        break;
      case VType::Double:
        p.number.dbl = v.RawDouble();
        binds_as(SQL_C_DOUBLE, SQL_DOUBLE);
        break;
      case VType::Date:
        p.number.timestamp = TimestampOfSerial(v.RawDouble());
        binds_as(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP);
        size = 19;
        break;
      case VType::String:
        p.text = odbc::Wide(v.RawString());
        data = p.text.data();
        p.indicator = static_cast<SQLLEN>((p.text.size() - 1) * sizeof(SQLWCHAR));
        buffer_length = static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR));
        size = std::max<SQLULEN>(p.text.size() - 1, 1);
        break;
      case VType::Null:
      case VType::Empty:
        p.indicator = SQL_NULL_DATA;
        data = nullptr;
        size = 1;
        break;
    }
    if (untyped) sql_type = SQL_WVARCHAR;
    const SQLRETURN rc = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(k + 1), SQL_PARAM_INPUT,
                                          c_type, sql_type, size, 0, data, buffer_length, &p.indicator);
    odbc::Check(rc, SQL_HANDLE_STMT, stmt, kBind);
  }
}

bool OdbcStatement::Step() {
  // Held writes this statement may depend on go first (HeldWrites.h).
  const bool reads = effect_ == StatementEffect::kRead;
  const bool guarded = !started_ && cn_.Guards(reads, effect_ == StatementEffect::kWrite);
  if (!started_) cn_.BeforeRunning(sql_, guarded, reads);
  if (!started_ && cn_.HoldsFailure() && !ends_failure_) cn_.RefuseAfterFailure();
  if (guarded) return cn_.Guarded(reads, [&] { return OnServer([&] { return StepOnServer(); }); });
  return OnServer([&] { return StepOnServer(); });
}

bool OdbcStatement::StepOnServer() {
  SQLHSTMT stmt = stmt_.get();
  if (!started_) {
    CloseCursor();
    const OdbcWatchdog::Call watched(watchdog_, "execute");
    StatementsRun::Note(Backend::Odbc, StatementsRun::Kind::Execute);
    const SQLRETURN rc = SQLExecDirectW(stmt, text_.data(), SQL_NTS);
    odbc::Check(rc, SQL_HANDLE_STMT, stmt, kExecute);
    started_ = true;
    SQLSMALLINT count = 0;
    odbc::Check(SQLNumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt, kExecute);
    if (count == 0) {
      SQLLEN rows = 0;
      // An UPDATE or DELETE that matched nothing answers SQL_NO_DATA.
      changes_ = rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(stmt, &rows)) && rows > 0 ? rows : 0;
      done_ = true;
      return false;
    }
    changes_ = 0;
    // Its rows may come from a server cursor that a rollback to a savepoint
    // set after it would close.
    if (cn_.InTransaction()) open_mark_ = cn_.guard_.ReadOpened();
    if (!described_) Describe();
  }
  if (done_) return false;
  const OdbcWatchdog::Call watched(watchdog_, "fetch");
  const SQLRETURN rc = SQLFetch(stmt);
  if (rc == SQL_NO_DATA) {
    done_ = true;
    on_row_ = false;
    ReadDone();
    return false;
  }
  odbc::Check(rc, SQL_HANDLE_STMT, stmt, kFetch);
  on_row_ = true;
  next_unread_ = 0;
  awaiting_own_text_.clear();
  row_.resize(columns_.size());
  return true;
}

void OdbcStatement::Reset() { CloseCursor(); }

int OdbcStatement::ColumnCount() const {
  if (!described_) Describe();
  return static_cast<int>(columns_.size());
}

const ColumnInfo& OdbcStatement::Column(int i) const {
  if (!described_) Describe();
  if (i < 0 || static_cast<size_t>(i) >= columns_.size()) Raise(err::kSubscript, kDescribe);
  return columns_[static_cast<size_t>(i)];
}

void OdbcStatement::Describe() const {
  if (started_) return OnServer([&] { DescribeOnServer(stmt_.get()); });
  // Asked before it runs: a handle of its own prepared to be described and
  // freed at once, so that no prepared statement outlives the question
  // (a rollback to a savepoint would leave it on the server under a name
  // the driver may give again).
  if (cn_.HoldsFailure()) cn_.RefuseAfterFailure();
  OnServer([&] {
    const odbc::StatementHandle asked = odbc::NewStatement(cn_.dbc_.get(), watchdog_, kPrepare);
    {
      const OdbcWatchdog::Call watched(watchdog_, "prepare");
      odbc::Check(SQLPrepareW(asked.get(), text_.data(), SQL_NTS), SQL_HANDLE_STMT, asked.get(), kPrepare);
    }
    DescribeOnServer(asked.get());
  });
}

namespace {

// A result column's concise SQL type, asked as the verbose type (SQL_DESC_TYPE,
// which the driver answers from the result alone) and, for a date or time,
// the standard subcode, or, where the driver gives none, its type's name.
SQLSMALLINT ConciseType(SQLHSTMT stmt, SQLUSMALLINT column, std::vector<SQLWCHAR>& name) {
  SQLLEN type = 0;
  odbc::Check(SQLColAttributeW(stmt, column, SQL_DESC_TYPE, nullptr, 0, nullptr, &type), SQL_HANDLE_STMT, stmt,
              kDescribe);
  if (type != SQL_DATETIME) return static_cast<SQLSMALLINT>(type);
  SQLLEN code = 0;
  if (SQL_SUCCEEDED(SQLColAttributeW(stmt, column, SQL_DESC_DATETIME_INTERVAL_CODE, nullptr, 0, nullptr, &code))) {
    return code == SQL_CODE_TIME ? SQL_TYPE_TIME : code == SQL_CODE_DATE ? SQL_TYPE_DATE : SQL_TYPE_TIMESTAMP;
  }
  SQLSMALLINT bytes = 0;
  const SQLRETURN rc = SQLColAttributeW(stmt, column, SQL_DESC_LOCAL_TYPE_NAME, name.data(),
                                       static_cast<SQLSMALLINT>(name.size() * sizeof(SQLWCHAR)), &bytes, nullptr);
  std::string local;
  if (SQL_SUCCEEDED(rc) && bytes > 0) {
    local = odbc::Lower(odbc::Narrow(name.data(), std::min<size_t>(static_cast<size_t>(bytes) / sizeof(SQLWCHAR),
                                                                    name.size() - 1)));
  }
  // "time", "timetz", "time with time zone"; not "timestamp...".
  const bool time_of_day = local.starts_with("time") && !local.starts_with("timestamp");
  return time_of_day ? SQL_TYPE_TIME : SQL_TYPE_TIMESTAMP;
}

}  // namespace

void OdbcStatement::DescribeOnServer(SQLHSTMT stmt) const {
  // Before execution the driver may ask the server.
  const OdbcWatchdog::Call watched(watchdog_, "describe");
  SQLSMALLINT count = 0;
  odbc::Check(SQLNumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt, kDescribe);
  std::vector<ColumnInfo> columns(static_cast<size_t>(std::max<SQLSMALLINT>(count, 0)));
  std::vector<Fetch> fetch(columns.size());
  std::vector<SQLWCHAR> name(256);
  for (SQLUSMALLINT c = 1; c <= columns.size(); ++c) {
    ColumnInfo& info = columns[c - 1];
    // The name only: asked for a column's concise type or nullability
    // (or its table), PostgreSQL's driver first reads the catalog's
    // account of every table a result shows a column of, one round trip
    // per table the connection has not met yet. No caller needs more than
    // the name and how to read the values, so the base table stays
    // unknown ("").
    SQLSMALLINT name_length = 0;
    SQLRETURN rc = SQLDescribeColW(stmt, c, name.data(), static_cast<SQLSMALLINT>(name.size()), &name_length,
                                   nullptr, nullptr, nullptr, nullptr);
    odbc::Check(rc, SQL_HANDLE_STMT, stmt, kDescribe);
    info.name = odbc::Narrow(name.data(), std::min<size_t>(std::max<SQLSMALLINT>(name_length, 0), name.size() - 1));
    const SQLSMALLINT type = ConciseType(stmt, c, name);
    const auto loads_as = [&](VType vtype, Fetch how) {
      info.type = vtype;
      fetch[c - 1] = how;
    };
    switch (type) {
      case SQL_SMALLINT:
      case SQL_TINYINT:
        loads_as(VType::Integer, Fetch::Short);
        break;
      case SQL_INTEGER:
        loads_as(VType::Long, Fetch::Long);
        break;
      case SQL_BIGINT:
        loads_as(VType::Long, Fetch::BigInt);
        break;
      case SQL_REAL:
        loads_as(VType::Single, Fetch::Float);
        break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_NUMERIC:
      case SQL_DECIMAL:
        loads_as(VType::Double, Fetch::Double);
        break;
      case SQL_BIT:
        loads_as(VType::Boolean, Fetch::Bit);
        break;
      case SQL_TYPE_DATE:
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATE:
      case SQL_TIMESTAMP:
        loads_as(VType::Date, Fetch::Timestamp);
        break;
      case SQL_TYPE_TIME:
      case SQL_TIME:
        loads_as(VType::Date, Fetch::Time);
        break;
      default:
        loads_as(VType::String, Fetch::Text);
        break;
    }
  }
  columns_ = std::move(columns);
  fetch_ = std::move(fetch);
  described_ = true;
}

const Value& OdbcStatement::Cached(int i) {
  if (!on_row_) Raise(err::kNoCurrentRecord, kGet);
  if (!described_) Describe();
  if (i < 0 || static_cast<size_t>(i) >= columns_.size()) Raise(err::kSubscript, kGet);
  const auto index = static_cast<size_t>(i);
  for (; next_unread_ <= index; ++next_unread_) {
    ReadColumn(static_cast<int>(next_unread_), row_[next_unread_]);
  }
  if (!awaiting_own_text_.empty()) TakeOwnDateTexts();
  return row_[index];
}

Value OdbcStatement::Get(int i) { return Cached(i); }

void OdbcStatement::AppendCell(int i, std::string& out) { cells::Put(out, Cached(i)); }

bool OdbcStatement::GetString(int i, std::string& out) {
  const Value& v = Cached(i);
  if (!v.IsString()) return false;
  out = v.RawString();
  return true;
}

void OdbcStatement::ReadColumn(int i, Value& into) {
  SQLHSTMT stmt = stmt_.get();
  const auto column = static_cast<SQLUSMALLINT>(i + 1);
  SQLLEN indicator = 0;
  const auto get = [&](SQLSMALLINT c_type, void* target, SQLLEN size) {
    odbc::Check(SQLGetData(stmt, column, c_type, target, size, &indicator), SQL_HANDLE_STMT, stmt, kGet);
    return indicator != SQL_NULL_DATA;
  };
  switch (fetch_[static_cast<size_t>(i)]) {
    case Fetch::Short: {
      SQLSMALLINT v = 0;
      into = get(SQL_C_SSHORT, &v, sizeof v) ? Value(static_cast<int16_t>(v)) : Value::Null();
      return;
    }
    case Fetch::Long: {
      SQLINTEGER v = 0;
      into = get(SQL_C_SLONG, &v, sizeof v) ? Value(static_cast<int32_t>(v)) : Value::Null();
      return;
    }
    case Fetch::BigInt: {
      SQLBIGINT v = 0;
      if (!get(SQL_C_SBIGINT, &v, sizeof v)) {
        into = Value::Null();
      } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        into = Value(static_cast<int32_t>(v));
      } else {
        into = Value(static_cast<double>(v));
      }
      return;
    }
    // A NaN is Null, as a file holds it (its engine stores a NaN as Null):
    // a notice's values read alike on both.
    case Fetch::Float: {
      SQLREAL v = 0;
      into = get(SQL_C_FLOAT, &v, sizeof v) && !std::isnan(v) ? Value(static_cast<float>(v)) : Value::Null();
      return;
    }
    case Fetch::Double: {
      SQLDOUBLE v = 0;
      into = get(SQL_C_DOUBLE, &v, sizeof v) && !std::isnan(v) ? Value(static_cast<double>(v)) : Value::Null();
      return;
    }
    case Fetch::Bit: {
      unsigned char v = 0;
      into = get(SQL_C_BIT, &v, sizeof v) ? Value(v != 0) : Value::Null();
      return;
    }
    case Fetch::Timestamp:
      ReadDate(i, into);
      return;
    case Fetch::Time: {
      SQL_TIME_STRUCT v{};
      into = get(SQL_C_TYPE_TIME, &v, sizeof v)
                 ? Value::Date((v.hour * 3600.0 + v.minute * 60.0 + v.second) / 86400.0)
                 : Value::Null();
      return;
    }
    case Fetch::Text: {
      if (odbc::ReadText(stmt, column, text_buffer_, text_utf8_, kGet)) {
        into.AssignString(text_utf8_);
      } else {
        into = Value::Null();
      }
      return;
    }
  }
}

void OdbcStatement::ReadDate(int i, Value& into) {
  SQLHSTMT stmt = stmt_.get();
  char text[64] = {};
  SQLLEN indicator = 0;
  odbc::Check(SQLGetData(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, text, sizeof text, &indicator),
              SQL_HANDLE_STMT, stmt, kGet);
  if (indicator == SQL_NULL_DATA) {
    into = Value::Null();
    return;
  }
  const std::string_view written(text);
  if (const std::optional<double> serial = basic::ParseIsoDate(written)) {
    into = Value::Date(*serial);
  } else {
    into.AssignString(written);
  }
  // Only a read is run again for the server's own text: a write would be
  // carried out twice.
  if (asks_own_texts_ && effect_ == StatementEffect::kRead && ServerDateTexts::MayHide(written)) {
    awaiting_own_text_.push_back(static_cast<size_t>(i));
  }
}

void OdbcStatement::TakeOwnDateTexts() {
  // The row is found by every column it has.
  for (; next_unread_ < columns_.size(); ++next_unread_) {
    ReadColumn(static_cast<int>(next_unread_), row_[next_unread_]);
  }
  if (!own_date_texts_) own_date_texts_ = AskOwnDateTexts();
  const ServerDateTexts::Texts* texts = own_date_texts_->Give(row_);
  for (const size_t k : awaiting_own_text_) {
    if (texts == nullptr || !(*texts)[k]) continue;
    const std::string& own = *(*texts)[k];
    if (ServerDateTexts::BeyondADate(own)) row_[k].AssignString(own);
  }
  awaiting_own_text_.clear();
}

// A failed read is undone alone, as any read in a transaction is, and
// counts as no fault of the database: nothing is known then but what the
// driver wrote, which every row keeps.
ServerDateTexts OdbcStatement::AskOwnDateTexts() {
  std::vector<size_t> dates;
  for (size_t k = 0; k < fetch_.size(); ++k) {
    if (fetch_[k] == Fetch::Timestamp) dates.push_back(k);
  }
  const size_t width = columns_.size();
  const DatabaseFaults::Noted faults = DatabaseFaults::Current();
  try {
    OdbcStatement again(cn_, ServerDateTexts::Query(sql_, width, dates), StatementEffect::kRead);
    again.asks_own_texts_ = false;
    again.Bind(bound_);
    ServerDateTexts texts;
    while (again.Step()) {
      std::vector<Value> row(width);
      for (size_t k = 0; k < width; ++k) row[k] = again.Get(static_cast<int>(k));
      ServerDateTexts::Texts own(width);
      for (size_t d = 0; d < dates.size(); ++d) {
        std::string text;
        if (again.GetString(static_cast<int>(width + d), text)) own[dates[d]] = std::move(text);
      }
      texts.Keep(std::move(row), std::move(own));
    }
    return texts;
  } catch (const Error&) {
    if (!cn_.HoldsFailure()) DatabaseFaults::Withdraw(faults);
  }
  return {};
}

}  // namespace nimbrel
