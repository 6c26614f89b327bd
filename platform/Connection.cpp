#include "Connection.h"

#include <cctype>

#include "Error.h"
#include "Recordset.h"
#include "SqlReader.h"

namespace nimbrel {

int64_t Connection::Execute(std::string_view sql, std::span<const Value> params) {
  auto st = Prepare(sql);
  st->Bind(params);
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
  return std::make_unique<Recordset>(shared_from_this(), std::string(sql), type, lock, params);
}

void Connection::SendHeldWrites() {
  if (held_ && held_->Holding()) held_->Send();
}

void Connection::ExecuteScript(std::string_view script) {
  // Statements end with ";" at the end of a line; "--" lines are comments.
  std::string statement;
  size_t pos = 0;
  while (pos < script.size()) {
    size_t eol = script.find('\n', pos);
    if (eol == std::string_view::npos) eol = script.size();
    std::string_view line = script.substr(pos, eol - pos);
    pos = eol + 1;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line.substr(first, 2) == "--") continue;
    statement.append(line);
    statement.push_back('\n');
    size_t last = line.find_last_not_of(" \t\r");
    if (line[last] == ';') {
      Execute(statement);
      statement.clear();
    }
  }
  if (statement.find_first_not_of(" \t\r\n") != std::string::npos) Execute(statement);
}

namespace {

std::string SavepointIdent(const Connection& cn, std::string_view name, const char* source) {
  bool fixed = !name.empty();
  for (char c : name) {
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
  TransactionChanging();
  RunRollbackTo("ROLLBACK TO SAVEPOINT " + SavepointIdent(*this, name, "Connection:RollbackToSavepoint"));
}

void Connection::RunRollbackTo(const std::string& sql) { Execute(sql); }

bool ChangesSchema(std::string_view sql, Backend backend) noexcept {
  const std::string_view first =
      SqlReader::FirstWord(sql, backend == Backend::Odbc ? SqlReader::Engine::kServer : SqlReader::Engine::kFile);
  for (const std::string_view word : {"create", "drop", "alter", "rollback"}) {
    if (SqlReader::SameWord(first, word)) return true;
  }
  return false;
}

std::string QuoteIdent(std::string_view ident) {
  std::string out = "\"";
  for (char c : ident) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace nimbrel
