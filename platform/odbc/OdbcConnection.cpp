#include "OdbcConnection.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "BasicRuntime.h"
#include "DatabaseFaults.h"
#include "FileOrderBy.h"
#include "OdbcApi.h"
#include "OdbcGroupRead.h"
#include "OdbcLogin.h"
#include "OdbcStatement.h"
#include "SqlText.h"
#include "StatementsRun.h"

namespace nimbrel {

namespace {

const std::string kOpen = "OdbcConnection:Open";
const std::string kBegin = "OdbcConnection:BeginTrans";
const std::string kCommit = "OdbcConnection:CommitTrans";
const std::string kRollback = "OdbcConnection:Rollback";

std::string InfoText(SQLHDBC dbc, SQLUSMALLINT what) {
  std::vector<SQLWCHAR> buffer(256);
  SQLSMALLINT bytes = 0;
  const SQLRETURN rc = SQLGetInfoW(dbc, what, buffer.data(),
                                   static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &bytes);
  if (!SQL_SUCCEEDED(rc)) return {};
  const size_t units = std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(bytes, 0)) / sizeof(SQLWCHAR),
                                        buffer.size() - 1);
  return odbc::Narrow(buffer.data(), units);
}

}  // namespace

void OdbcConnection::Disconnector::operator()(void* dbc) const noexcept {
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

OdbcConnection::OdbcConnection(Key, std::string dsn, bool read_only)
    : Connection(std::move(dsn)), watchdog_(name_), read_only_(read_only) {
  dialect_.server = true;
}

OdbcConnection::~OdbcConnection() {
  if (in_transaction_ && dbc_) {
    // SQLDisconnect refuses while a transaction is open.
    const OdbcWatchdog::Call watched(watchdog_, "rollback");
    SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK);
  }
  // The driver says goodbye to the server on the way out.
  const OdbcWatchdog::Call watched(watchdog_, "disconnect");
  dbc_.reset();
}

std::shared_ptr<OdbcConnection> OdbcConnection::Open(const std::string& dsn, const std::string& user,
                                                     const std::string& password, bool read_only) {
  const std::string connection_string = OdbcLogin::ConnectionString(dsn, user, password, read_only);
  auto cn = std::make_shared<OdbcConnection>(Key(), dsn, read_only);
  cn->user_ = user;
  cn->password_ = password;
  cn->Connect(connection_string);
  return cn;
}

std::shared_ptr<Connection> OdbcConnection::OpenReadOnlyPeer() const {
  const bool reader = !reader_user_.empty();
  auto peer = Open(name_, reader ? reader_user_ : user_, reader ? reader_password_ : password_, true);
  OdbcLogin::RefuseBeyondReading(*peer);
  peer->SetWaits(waits_.LockWait(), waits_.StatementLimit());
  // Each of its reads runs in a transaction of its own (the structure
  // checks'), rolled back after it: no guard needed.
  peer->rules_peer_ = true;
  if (peer->dbms_name_ == "PostgreSQL") {
    OdbcLogin::RefuseWithoutOwnViews(*peer, "OdbcConnection:OpenReadOnlyPeer");
    peer->views_ = std::make_unique<NoticeReadViews>(/*server=*/true);
  }
  return peer;
}

void OdbcConnection::ShowNoticeTablesAsRead(std::span<const std::string> names) {
  if (!views_) return;
  const std::vector<std::string> wanted = views_->Wanted(names);
  if (wanted.empty()) return;
  static const std::string kSource = "OdbcConnection:ShowNoticeTablesAsRead";
  if (in_transaction_) {
    odbc::RaiseOwn(kSource, "The views of the notice tables cannot be made inside an open transaction.", "25000");
  }
  // Each table its name finds now (no view of it is made yet), with its
  // columns in order, read before the transaction that makes the views.
  std::string listed;  // the names, which hold no ","
  for (const std::string& table : wanted) listed += (listed.empty() ? "" : ",") + table;
  const Value list[] = {Value(listed)};
  std::string script = "SET TRANSACTION READ WRITE";
  {
    auto st = Prepare(
        "SELECT w.name, n.nspname, c.relname, a.attname "
        "FROM pg_catalog.unnest(pg_catalog.string_to_array(?, ',')) WITH ORDINALITY AS w(name, k) "
        "JOIN pg_catalog.pg_class c ON c.oid = pg_catalog.to_regclass(pg_catalog.quote_ident(w.name)) "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY w.k, a.attnum");
    st->Bind(list);
    std::string table, source;
    std::vector<std::string> columns;
    const auto make = [&] {
      if (!table.empty()) script += ";\n" + views_->MakeSql(table, columns, source);
    };
    while (st->Step()) {
      const std::string name = basic::ToText(st->Get(0));
      if (name != table) {
        make();
        table = name;
        source = QuoteIdent(basic::ToText(st->Get(1))) + "." + QuoteIdent(basic::ToText(st->Get(2)));
        columns.clear();
      }
      columns.push_back(basic::ToText(st->Get(3)));
    }
    make();
  }
  // The session's transactions only read; this one makes the views, its
  // statements sent together in one round trip.
  BeginTrans();
  try {
    Execute(script);
    CommitTrans();
  } catch (const Error& e) {
    if (in_transaction_) {
      try {
        Rollback();
      } catch (const Error&) {
        // The failure says more; nothing was made either way.
      }
    }
    // The right to make them taken from the login since the session began.
    if (std::any_of(e.EngineErrors().begin(), e.EngineErrors().end(),
                    [](const EngineError& x) { return x.sqlstate == "42501"; })) {
      OdbcLogin::RefuseWithoutOwnViews(*this, kSource);
    }
    throw;
  }
  views_->NoteMade(wanted);
}

void OdbcConnection::SetReaderLogin(std::string user, std::string password) {
  reader_user_ = std::move(user);
  reader_password_ = std::move(password);
}

void OdbcConnection::Connect(const std::string& connection_string) {
  SQLHENV env = odbc::Environment();
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) odbc::Raise(SQL_HANDLE_ENV, env, kOpen);
  // Owned from here; the deleter's SQLDisconnect is harmless before connecting.
  dbc_.reset(dbc);

  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeout.count()), 0);
  // The connection and its setting up are watched against the login timeout;
  // later calls only once SetWaits gives a statement limit.
  watchdog_.SetLimit(kLoginTimeout + kOverdueGrace);
  const OdbcWatchdog::Call watched(watchdog_, "connect");
  std::vector<SQLWCHAR> in = odbc::Wide(connection_string);
  // Long enough for the driver to write every setting by its full name.
  std::vector<SQLWCHAR> out(4096);
  SQLSMALLINT out_length = 0;
  const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, in.data(), SQL_NTS, out.data(),
                                         static_cast<SQLSMALLINT>(out.size()), &out_length,
                                         SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    watchdog_.SetLimit(std::chrono::milliseconds(0));
    std::vector<EngineError> errors =
        OdbcLogin::ShownFailure(odbc::Diagnostics(SQL_HANDLE_DBC, dbc), name_, user_, password_);
    DatabaseFaults::NoteServer(errors);
    throw Error(err::kOdbcCallFailed, kOpen, Error::StandardText(err::kOdbcCallFailed), std::move(errors));
  }

  guard_.ReadsThroughCursors(OdbcLogin::ReadsThroughCursors(
      odbc::Narrow(out.data(), std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(out_length, 0)),
                                                out.size() - 1))));
  dbms_name_ = InfoText(dbc, SQL_DBMS_NAME);
  source_read_only_ = InfoText(dbc, SQL_DATA_SOURCE_READ_ONLY) == "Y";
  catalog_.SetSearchEscape(InfoText(dbc, SQL_SEARCH_PATTERN_ESCAPE));
  const bool postgres = dbms_name_ == "PostgreSQL";
  if (postgres) row_id_column_ = "ctid";

  if (read_only_) {
    // A hint to drivers that honour it; PostgreSQL's driver does not, so the
    // session itself is made read-only there. What a statement could set
    // outside its transaction the caller compares with these after each
    // one (StructureRules' PeerSession).
    SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    if (postgres) {
      OdbcStatement set_read_only(*this, "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
      set_read_only.Step();
      // Texts read as the statements of others are checked for: a
      // backslash is a sign of its own in '...' (E'...' takes escapes).
      OdbcStatement set_strings(*this, "SET standard_conforming_strings = on");
      set_strings.Step();
    }
  }
  watchdog_.SetLimit(std::chrono::milliseconds(0));
}

void OdbcConnection::SchemaChanging() noexcept {
  ++schema_epoch_;
  catalog_.Forget();
}

std::unique_ptr<Statement> OdbcConnection::Prepare(std::string_view given) {
  // Every text orders its rows as a file orders them (FileOrderBy.h); the
  // wide read of a group's is made from the text as given, and ordered
  // when it runs.
  const std::string ordered = dbms_name_ == "PostgreSQL" ? FileOrderBy::AsOnFile(given) : std::string(given);
  const std::string_view sql = ordered;
  if (keep_group_reads_ && in_transaction_ && dbms_name_ == "PostgreSQL") {
    if (std::optional<NoticeWideRead> wide = NoticeWideRead::Of(given)) {
      return std::make_unique<OdbcGroupRead>(*this, sql, std::move(*wide));
    }
  }
  const SqlReader r(sql, SqlReader::Engine::kServer);
  const StatementEffect effect = EffectOf(r);
  if (keep_group_reads_ && MayWriteKeptRows(r, effect)) group_rows_.Clear();
  if (ChangesSchema(sql, Backend::Odbc)) {
    SchemaChanging();
  }
  return std::make_unique<OdbcStatement>(*this, sql, effect);
}

void OdbcConnection::BeginTrans() {
  if (in_transaction_) odbc::RaiseOwn(kBegin, "A transaction is already open on this connection.", "25000");
  TransactionChanging();
  ForgetGroupReads();
  SchemaChanging();
  failed_statement_.clear();
  SQLHDBC dbc = dbc_.get();
  const OdbcWatchdog::Call watched(watchdog_, "begin");
  const SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  odbc::Check(rc, SQL_HANDLE_DBC, dbc, kBegin);
  in_transaction_ = true;
  guard_.Reset();
}

void OdbcConnection::CommitTrans() { EndTransaction(true, kCommit); }

void OdbcConnection::Rollback() { EndTransaction(false, kRollback); }

void OdbcConnection::SendHeldWrites() {
  HeldWrites* held = Held();
  if (held == nullptr || !held->Holding()) return;
  if (HoldsFailure()) return held->Drop();  // see the header
  held->Send();
}

void OdbcConnection::SendHeldBefore(std::string_view sql) {
  if (held_aside_) return;
  const HeldWrites* held = Held();
  if (held != nullptr && held->Holding() && held->Concerns(sql)) SendHeldWrites();
}

void OdbcConnection::EndTransaction(bool commit, const std::string& source) {
  if (!in_transaction_) odbc::RaiseOwn(source, "No transaction is open on this connection.", "25000");
  if (HeldWrites* held = Held(); held != nullptr && held->Holding()) {
    if (!commit) {
      held->Drop();
    } else {
      try {
        SendHeldWrites();
      } catch (const Error& e) {
        // A commit without them would keep a transaction that lacks them.
        try {
          EndTransaction(false, source);
        } catch (const Error&) {
          // The send's failure says more; the transaction is over either way.
        }
        std::vector<EngineError> failure = e.EngineErrors();
        failure.insert(failure.begin(),
                       EngineError{0,
                                   "The transaction was not committed: the writes held for it could not be stored (" +
                                       e.DescriptionWithEngineText() + "); nothing of it was kept.",
                                   "25P02"});
        throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), std::move(failure));
      }
    }
  }
  TransactionChanging();
  SchemaChanging();
  SQLHDBC dbc = dbc_.get();
  // The server takes the commit of a transaction a failed statement ended
  // as its rollback, and says nothing: the commit must not look kept.
  const bool ended_by_failure = commit && !failed_statement_.empty();
  const OdbcWatchdog::Call watched(watchdog_, commit ? "commit" : "rollback");
  StatementsRun::Note(Backend::Odbc, StatementsRun::Kind::TransactionEnd);
  const SQLRETURN end = SQLEndTran(SQL_HANDLE_DBC, dbc, commit && !ended_by_failure ? SQL_COMMIT : SQL_ROLLBACK);
  std::vector<EngineError> failure;
  if (!SQL_SUCCEEDED(end)) failure = odbc::Diagnostics(SQL_HANDLE_DBC, dbc);
  if (ended_by_failure) {
    failure.insert(failure.begin(),
                   EngineError{0,
                               "The transaction was not committed: a statement in it failed (" + failed_statement_ +
                                   "), which ended it on the server; nothing of it was kept.",
                               "25P02"});
  }
  failed_statement_.clear();
  ForgetGroupReads();
  // Whatever the outcome, the transaction is over (a server that refuses a
  // commit has rolled it back) and the connection returns to autocommit.
  in_transaction_ = false;
  guard_.Reset();
  const SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  if (!failure.empty()) {
    DatabaseFaults::NoteServer(failure);
    throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), std::move(failure));
  }
  odbc::Check(rc, SQL_HANDLE_DBC, dbc, source);
}

void OdbcConnection::Savepoint(std::string_view name) {
  Connection::Savepoint(name);
  guard_.Note(name, /*set=*/true, /*released=*/false);
}

void OdbcConnection::ReleaseSavepoint(std::string_view name) {
  Connection::ReleaseSavepoint(name);
  guard_.Note(name, /*set=*/false, /*released=*/true);
}

void OdbcConnection::RollbackToSavepoint(std::string_view name) {
  guard_.Note(name, /*set=*/false, /*released=*/false);
  Connection::RollbackToSavepoint(name);
  // A statement that failed after the savepoint is undone with it; one
  // that failed before would have refused the savepoint itself.
  failed_statement_.clear();
}

void OdbcConnection::KeepGroupReads(bool on) noexcept {
  keep_group_reads_ = on;
  if (!on) ForgetGroupReads();
}

void OdbcConnection::ForgetGroupReads() noexcept {
  group_rows_.Clear();
  wide_refused_.clear();
}

bool OdbcConnection::MayWriteKeptRows(const SqlReader& r, StatementEffect effect) {
  constexpr auto kServer = SqlReader::Engine::kServer;
  if (BeginsWithWord(r.Sql(), "savepoint", kServer) || BeginsWithWord(r.Sql(), "release", kServer)) return false;
  if (effect == StatementEffect::kRead) return false;
  // A finding written while the run reads its notice.
  return !(r.Readable() && r.Size() > 2 && r.IsWord(0, "insert") && r.IsWord(1, "into") &&
           r.At(2).kind == SqlReader::Kind::kWord && r.Name(2) == "vr_rep_det");
}

bool OdbcConnection::KeptGroupRead(std::string_view sql, const NoticeWideRead& wide, std::span<const Value> params,
                                   KeptGroupRows::Group& out) {
  if (!keep_group_reads_ || !in_transaction_ || HoldsFailure()) return false;
  const std::optional<std::string> unit = wide.UnitKey(params);
  if (!unit) return false;
  KeptGroupRows::Read& kept = group_rows_.Of(sql, wide.OtherParams(params));
  if (kept.Find(*unit, out)) return true;
  if (kept.Unknown(*unit) || wide_refused_.count(std::string(sql)) > 0) return false;
  // A beam read is kept per notice: once read, a beam it lacks is none of the notice's.
  if (wide.Of() == NoticeWideRead::Unit::Beam && kept.Taken()) return false;

  const std::vector<Value> wide_params = wide.WideParams(params);
  // A wide read that fails must not end the run's transaction, which the
  // group's own read would not have ended: it runs past the guard, as any
  // read does. Writes held back (findings) stay held across it: they were
  // made before the guard and belong before it whenever they are sent,
  // nothing after it writes, and after a failed read they must not go into
  // the transaction before the rollback has mended it. A failure it
  // recovers from (the groups are read one by one instead) is no fault of
  // the database.
  bool taken = false;
  const HeldAside aside(held_aside_);
  const DatabaseFaults::Noted faults = DatabaseFaults::Current();
  try {
    OdbcStatement read(*this, FileOrderBy::AsOnFile(wide.Sql()));
    read.Bind(wide_params);
    taken = kept.Take(read, wide.KeyColumns());
  } catch (const Error&) {
    // Read group by group from here on; the rollback forgets what was kept.
    wide_refused_.insert(std::string(sql));
    // A failure past the statement's first step has not been taken back yet.
    if (HoldsFailure()) BackToGuard();
    if (!HoldsFailure()) DatabaseFaults::Withdraw(faults);
    return false;
  }
  if (!taken) {
    wide_refused_.insert(std::string(sql));
    return false;
  }
  if (kept.Find(*unit, out)) return true;
  kept.NoteUnknown(*unit);
  return false;
}

void OdbcConnection::BeforeRunning(std::string_view sql, bool guarded, bool plain_read) {
  SendHeldBefore(sql);
  // A rollback to the guard would undo it (a lock, a setting, a savepoint).
  if (!guarded && !plain_read) guard_.Dirty();
}

void OdbcConnection::RefuseAfterFailure() {
  std::vector<EngineError> refusal{EngineError{
      0, "The transaction takes no more statements: a statement in it failed (" + failed_statement_ + ").", "25P02"}};
  DatabaseFaults::NoteServer(refusal);
  throw Error(err::kOdbcCallFailed, "OdbcStatement:Execute", Error::StandardText(err::kOdbcCallFailed),
              std::move(refusal));
}

void OdbcConnection::StatementFailed(const Error& error) noexcept {
  if (!in_transaction_ || !failed_statement_.empty()) return;
  failed_statement_ = error.EngineErrors().empty() ? error.Description() : error.EngineErrors().front().description;
  if (failed_statement_.empty()) failed_statement_ = "a statement failed";
}

std::vector<std::string> OdbcConnection::AbsentTables(std::span<const std::string_view> tables) {
  // Inside a transaction the schema read at once answers each name.
  if (in_transaction_ || tables.size() < 2) return Connection::AbsentTables(tables);
  // Outside one, a single question for every table and view.
  return catalog_.AbsentTables(tables);
}

}  // namespace nimbrel
