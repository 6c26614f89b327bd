/*
 * Runs SQL through the virtual calls that each backend supplies, and holds the parts common to
 * them. Execute and Scalar share one path: Prepare makes a statement, Bind gives it the values,
 * Step runs it. Scripts come down to Execute as well, and so do savepoints unless a backend
 * overrides them. A savepoint's name is checked before it becomes part of the SQL text.
 */
#include "Connection.h"

#include <cctype>

#include "Error.h"
#include "Recordset.h"
#include "SqlReader.h"

namespace nimbrel {

std::string Dialect::NanAsNull(std::string_view column) const {
  if (!server) return EmptyAsNull(column);
  return std::string("NULLIF(").append(column).append(", 'NaN')");
}

std::string Dialect::EmptyAsNull(std::string_view column) const {
  if (server) return std::string(column);
  return std::string("NULLIF(").append(column).append(", '')");
}

int64_t Connection::Execute(std::string_view sql, std::span<const Value> params) {
  auto st = Prepare(sql);
  st->Bind(params);
  // Rows are stepped past unread until none is left, so the count below comes from a statement
  // that ran to its end.
  while (st->Step()) {
  }
  return st->Changes();
}

int64_t Connection::Execute(std::string_view sql, std::initializer_list<Value> params) {
  return Execute(sql, std::span<const Value>(params.begin(), params.size()));
}

std::vector<std::string> Connection::AbsentTables(std::span<const std::string_view> tables) {
  std::vector<std::string> absent;
  for (std::string_view table : tables) {
    if (!TableExists(table)) absent.emplace_back(table);
  }
  return absent;
}

Value Connection::Scalar(std::string_view sql, std::span<const Value> params) {
  auto st = Prepare(sql);
  st->Bind(params);
  if (!st->Step() || st->ColumnCount() == 0) return Value::Null();
  return st->Get(0);
}

Value Connection::Scalar(std::string_view sql, std::initializer_list<Value> params) {
  return Scalar(sql, std::span<const Value>(params.begin(), params.size()));
}

std::unique_ptr<Recordset> Connection::OpenRecordset(std::string_view sql, RecordsetType type, LockType lock,
                                                     std::span<const Value> params) {
  // shared_from_this needs the connection to be owned by a std::shared_ptr already; on one that is
  // not, it throws std::bad_weak_ptr.
  return std::make_unique<Recordset>(shared_from_this(), std::string(sql), type, lock, params);
}

void Connection::SendHeldWrites() {
  if (held_ && held_->Holding()) held_->Send();
}

void Connection::ExecuteScript(std::string_view script) {
  // Each statement as the engine reads the script, one after another; a
  // script it cannot read runs none.
  const SqlReader r(script, SqlDialect().Reading());
  if (!r.Readable()) {
    throw Error(err::kInvalidCall, "Connection:ExecuteScript",
                "The script cannot be read from its character " + std::to_string(r.StoppedAt() + 1) +
                    " on (a quoted text, name or comment left open, or a quote right behind a number).");
  }
  for (const SqlReader::Statement& s : r.Statements()) {
    const size_t begin = r.At(s.first).begin;
    // The end index is exclusive: a statement with first 4 and end 7 is cut from the start of
    // token 4 to the end of token 6. When one raises, those before it have already run and the
    // rest do not.
    Execute(script.substr(begin, r.At(s.end - 1).end - begin));
  }
}

namespace {

std::string SavepointIdent(const Connection& cn, std::string_view name, const char* source) {
  bool fixed = !name.empty();
  for (char c : name) {
    // The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 can
    // be.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) fixed = false;
  }
  if (!fixed) Raise(err::kInvalidCall, source);
  if (!cn.InTransaction()) {
    throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed),
                {EngineError{0, "A savepoint needs an open transaction.", "25000"}});
  }
  return std::string(name);
}

}  // namespace

void Connection::Savepoint(std::string_view name) {
  Execute("SAVEPOINT " + SavepointIdent(*this, name, "Connection:Savepoint"));
}

void Connection::ReleaseSavepoint(std::string_view name) {
  Execute("RELEASE SAVEPOINT " + SavepointIdent(*this, name, "Connection:ReleaseSavepoint"));
}

void Connection::RollbackToSavepoint(std::string_view name) {
  // Comes before the name is checked, so the serial moves even when the name is refused or the
  // statement fails.
  TransactionChanging();
  RunRollbackTo("ROLLBACK TO SAVEPOINT " + SavepointIdent(*this, name, "Connection:RollbackToSavepoint"));
}

void Connection::RunRollbackTo(const std::string& sql) { Execute(sql); }

bool ChangesSchema(std::string_view sql, Backend backend) noexcept {
  const std::string_view first = SqlReader::FirstWord(sql, Dialect{backend == Backend::Odbc}.Reading());
  for (const std::string_view word : {"create", "drop", "alter", "rollback"}) {
    if (SqlReader::SameWord(first, word)) return true;
  }
  return false;
}

std::string QuoteIdent(std::string_view ident) {
  std::string out = "\"";
  for (char c : ident) {
    // An inner quote is doubled so that it cannot end the identifier early: a"b becomes "a""b".
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace nimbrel
