#pragma once
// OdbcConnection: a data source opened through the unixODBC driver manager
// (in practice a PostgreSQL server through its Unicode driver). It owns the
// connection handle, on the process's one ODBC environment; statements it
// prepares borrow the handle and must not outlive it.
//
// Open() connects without prompting to "DSN=<dsn>;" (plus UID and PWD when
// given; OdbcLogin makes the string and raises 5 for a name or password
// that would change it); any connection failure (no such data source,
// missing driver, server down, refused login) raises 3146 carrying the
// driver manager's or the driver's own text as OdbcLogin::ShownFailure lets
// it be shown. The connection string and the password never reach an error. Read-only connections are
// refused writes by the server where it can enforce that (PostgreSQL), and
// Updatable() is false for them and for data sources that declare
// themselves read-only.
//
// Transactions: BeginTrans turns autocommit off until CommitTrans or Rollback.
// A connection dropped inside a transaction rolls it back. The driver is asked
// to set no savepoint of its own before each statement, which tripled the
// statements a transaction sent. A statement that fails inside a transaction
// ends it on the server (PostgreSQL), where a file goes on; so a read (a
// SELECT, WITH or parenthesised query that locks and writes nothing) or a
// write (INSERT, UPDATE, DELETE, MERGE, or a WITH holding one), told from
// its text as the server reads it (SqlText's EffectOf), inside a
// transaction runs past a savepoint of the connection's own, the guard
// (OdbcGuardSavepoint), and one that fails is undone by a rollback to it:
// the transaction goes on as on a file, and the caller meets the failure as
// it would there (a run records it and goes on or stops by its own
// handling, keeping what it found). Other statements (DDL, SET, a locking read, savepoints of the caller's)
// run unguarded, and leave the guard to be set again after them. A read of
// the read-only peer runs in a transaction of its own (StructureRules) and
// is not guarded. An unguarded statement that fails ends the transaction:
// every later statement but a rollback is refused with 3146, SQLSTATE
// 25P02, naming that failure, until a rollback to a savepoint set before it
// or the transaction's end; CommitTrans then rolls back and raises the same.
//
// Inside a transaction it takes held writes (HeldWrites.h): a statement that
// concerns them sends them before it runs, as does CommitTrans (a send that
// fails makes it roll back and raise, 25P02, saying so); Rollback drops them.
// Once a failed statement has ended the transaction they are dropped instead
// of sent: no row can join it, and whatever follows (a rollback to a
// savepoint, which a sent row would have preceded, or the transaction's
// end) undoes them as it undoes what was written.
//
// What the connection learns of the schema (primary keys, column lists
// from its OdbcCatalog, the shapes of its recordsets) it keeps for one
// schema epoch: inside one transaction, until a statement of its own that
// may change the schema (CREATE, DROP, ALTER, a rollback to a savepoint) or
// the transaction's end. A run is one transaction, and another session
// cannot alter a table the transaction has read before it ends; outside a
// transaction nothing is kept (epoch 0), as another session's change could
// not be told.
//
// A server that stops answering (its backend suspended, its machine frozen)
// holds a call in the driver for as long as it stays so. Each connection's
// OdbcWatchdog reports a call overdue to the program's handler: the
// connection itself after the login timeout plus kOverdueGrace, and once
// SetWaits (OdbcWaits) has given the session a statement limit, any call (execute,
// fetch, commit, rollback, catalog) that has not come back within that
// limit plus kOverdueGrace, by which time the server would have ended it.
// Without a statement limit a call is never overdue. Every call that may
// wait on the server is watched: preparing, describing, executing,
// fetching, closing and freeing a statement, the transaction calls, the
// catalog, connecting and disconnecting.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Connection.h"
#include "Error.h"
#include "KeptGroupRows.h"
#include "NoticeReadViews.h"
#include "NoticeWideRead.h"
#include "OdbcCatalog.h"
#include "OdbcGuardSavepoint.h"
#include "OdbcWaits.h"
#include "OdbcWatchdog.h"
#include "SqlText.h"

namespace nimbrel {

class OdbcConnection : public Connection {
 public:
  // How long the driver may take to connect.
  static constexpr std::chrono::seconds kLoginTimeout{30};
  // How long past its limit a call may still come back before it is overdue:
  // the server's own error needs time to arrive.
  static constexpr std::chrono::seconds kOverdueGrace{10};

  static std::shared_ptr<OdbcConnection> Open(const std::string& dsn, const std::string& user,
                                              const std::string& password, bool read_only);
  // Only Open() can make the key; the constructor is public for make_shared.
  struct Key {
   private:
    Key() = default;
    friend class OdbcConnection;
  };
  OdbcConnection(Key, std::string dsn, bool read_only);
  ~OdbcConnection() override;

  Backend Kind() const noexcept override { return Backend::Odbc; }
  bool Updatable() const noexcept override { return !read_only_ && !source_read_only_; }
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;

  void BeginTrans() override;
  void CommitTrans() override;
  void Rollback() override;
  bool InTransaction() const noexcept override { return in_transaction_; }
  void Savepoint(std::string_view name) override;
  void ReleaseSavepoint(std::string_view name) override;
  void RollbackToSavepoint(std::string_view name) override;
  bool TakesHeldWrites() const noexcept override { return in_transaction_; }
  void SendHeldWrites() override;
  // How long a statement waits for a lock another connection holds, and how
  // long one statement may run (zero keeps the server's own): on PostgreSQL
  // the session's lock_timeout and statement_timeout, which end such a
  // statement on the server (SQLSTATE 55P03, 57014). Other engines keep
  // their own. A statement limit also makes a call that outlasts it by
  // kOverdueGrace overdue (see above). Raises the server's refusal as 3146.
  void SetWaits(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit) {
    waits_.Set(lock_wait, statement_limit);
  }
  // Runs `wait`, a statement that waits for a lock another connection
  // holds (a row a run locks for its whole length), with the lock wait as
  // its only limit: the session's statement limit is off while it runs
  // (it would end the wait first when it is the shorter), and the call is
  // overdue only past the lock wait plus kOverdueGrace. The statement limit
  // is set again afterwards, whatever the outcome; inside a transaction
  // both settings are part of it. Raises what `wait` raises, else the
  // server's refusal of the settings as 3146.
  void RunWaitingForLock(const std::function<void()>& wait) { waits_.RunWaitingForLock(wait); }

  bool TableExists(std::string_view table) override { return catalog_.TableExists(table); }
  std::vector<std::string> AbsentTables(std::span<const std::string_view> tables) override;
  std::vector<std::string> TableColumns(std::string_view table) override { return catalog_.TableColumns(table); }
  std::vector<std::string> PrimaryKey(std::string_view table) override { return catalog_.PrimaryKey(table); }
  std::string_view RowIdColumn() const noexcept override { return row_id_column_; }
  uint64_t SchemaEpoch() const noexcept override { return in_transaction_ ? schema_epoch_ : 0; }
  // The data source opened again as a read-only session, with the same
  // waits, under the reader's login when SetReaderLogin named one, else
  // under this connection's own. Its statements are the rules database's,
  // text that others wrote; on PostgreSQL what holds them:
  // - the session: default_transaction_read_only and
  //   standard_conforming_strings on, and the driver made to send a
  //   statement with values by the extended protocol, parsed as one
  //   statement with its values apart, whatever the data source's own
  //   settings (OdbcLogin::ConnectionString). Each statement's transaction
  //   and the check of these settings after it are the caller's
  //   (StructureRules);
  // - the login: one that is a superuser or may act as one or as a
  //   built-in role that reaches the server's files and programs, any
  //   session or every table is refused with 3027, saying which setting
  //   names a reader. A reader role's grants are the only barrier that
  //   holds whatever a statement's text says; the session's rest on
  //   reading it, as the caller's check does;
  // - the tables as the program reads them: a statement that names a
  //   notice table reads a temporary view of the session's own in its
  //   name, which shows a floating column's NaN as Null
  //   (ShowNoticeTablesAsRead). A login that may not make temporary
  //   objects in the database, or whose search_path names pg_temp after
  //   another schema, is refused with 3027, naming the mend
  //   (OdbcLogin::RefuseWithoutOwnViews).
  std::shared_ptr<Connection> OpenReadOnlyPeer() const override;
  // On the read-only peer on PostgreSQL: the views of the notice tables
  // among `names` not made yet in this session, each over the table its
  // name finds now (its columns read first, in one round trip), made in one
  // transaction of their own, the only one of the session that may write
  // (so not inside an open one: 3146, SQLSTATE 25000), all in one round
  // trip, and committed, since every read after it is rolled back. They
  // live as long as the session, and hold as long, as any view: the server
  // refuses another session's drop of a table they read, or of a column
  // they show or its change of type, while the session lives, and a
  // column added or renamed since is not in them. Raises 3027 when the
  // login has lost the right to make them, else what the server raises
  // (3146), nothing made.
  void ShowNoticeTablesAsRead(std::span<const std::string> names) override;
  bool ShowsNoticeTablesAsRead(std::span<const std::string> names) const override {
    return !views_ || views_->Wanted(names).empty();
  }
  // The login of the read-only peer: a role that may only read (see
  // OpenReadOnlyPeer); an empty user keeps this connection's own. Kept;
  // the password never shown.
  void SetReaderLogin(std::string user, std::string password);
  // Whether SetReaderLogin named a reader.
  bool HasReaderLogin() const noexcept { return !reader_user_.empty(); }
  // The reader SetReaderLogin named ("" for none), as the setting gave it.
  const std::string& ReaderLogin() const noexcept { return reader_user_; }

  // While on, inside a transaction on PostgreSQL, a read of one group's or
  // beam's rows (NoticeWideRead) is answered from one read of every group
  // or beam of that notice, made at the first such read and kept until this
  // connection runs a statement that may write (any but a plain read, a
  // savepoint's own statements and a finding's insert into vr_rep_det),
  // the transaction ends or it is turned off. Only a caller that writes no
  // notice rows meanwhile turns it on: a validation run, whose reads go
  // beam by beam and group by group through the notice. Off by default.
  void KeepGroupReads(bool on) noexcept;
  // The kept rows of the group or beam that params name for the read `sql`
  // (read wide now when its notice was not read yet); false when none can
  // stand for the statement's own read (see OdbcGroupRead.h).
  bool KeptGroupRead(std::string_view sql, const NoticeWideRead& wide, std::span<const Value> params,
                     KeptGroupRows::Group& out);

  // The engine's product name as the driver reports it ("PostgreSQL").
  const std::string& DbmsName() const noexcept { return dbms_name_; }

 private:
  struct Disconnector {
    void operator()(void* dbc) const noexcept;
  };
  // Held writes stay held while it lives (the guard's statements, a wide read).
  class HeldAside {
   public:
    explicit HeldAside(bool& flag) noexcept : flag_(flag), before_(flag) { flag_ = true; }
    ~HeldAside() { flag_ = before_; }
    HeldAside(const HeldAside&) = delete;
    HeldAside& operator=(const HeldAside&) = delete;

   private:
    bool& flag_;
    bool before_;
  };

  void Connect(const std::string& connection_string);
  void EndTransaction(bool commit, const std::string& source);
  // The parts of the connection, which reach its handle, its failure and
  // its held writes.
  friend class OdbcStatement;
  friend class OdbcCatalog;
  friend class OdbcGuardSavepoint;
  // Called by a statement of this connection that failed (see above).
  void StatementFailed(const Error& error) noexcept;
  // Raises 3146 (SQLSTATE 25P02) naming the failure that ended the open
  // transaction, without a round trip: the server would refuse the statement.
  [[noreturn]] void RefuseAfterFailure();
  // Sends the held writes before `sql` runs when it concerns them.
  void SendHeldBefore(std::string_view sql);
  // What a statement's first run needs first: the held writes it concerns;
  // an unguarded statement other than a plain read (StatementEffect::kRead:
  // a rollback to a savepoint set before it undoes nothing but reads)
  // leaves the guard to be set again.
  void BeforeRunning(std::string_view sql, bool guarded, bool plain_read);
  // Whether a statement of this connection runs past the guard.
  bool Guards(bool plain_read, bool write) const noexcept {
    return in_transaction_ && (write || (plain_read && !rules_peer_));
  }
  // Runs a guarded statement (OdbcGuardSavepoint).
  template <typename Run>
  auto Guarded(bool plain_read, Run run) -> decltype(run()) {
    return guard_.Guarded(plain_read, run);
  }
  // Takes the transaction back to the guard after a guarded statement
  // failed; false when it could not.
  bool BackToGuard() noexcept { return guard_.BackTo(); }
  // Whether values are bound as text of their own type, for the server to
  // type from where each stands: the PostgreSQL driver casts them to the
  // bound type (OdbcStatement.h).
  bool BindsValuesAsText() const noexcept { return dbms_name_ == "PostgreSQL"; }
  // Whether a failed statement has ended the open transaction.
  bool HoldsFailure() const noexcept { return in_transaction_ && !failed_statement_.empty(); }
  // Ends the schema epoch: what was learnt of the schema goes.
  void SchemaChanging() noexcept;

  // Whether a statement (read as r, its effect `effect`) may write what
  // KeepGroupReads keeps.
  static bool MayWriteKeptRows(const SqlReader& r, StatementEffect effect);
  // What KeepGroupReads keeps goes.
  void ForgetGroupReads() noexcept;

  OdbcWatchdog watchdog_;
  std::unique_ptr<void, Disconnector> dbc_;
  OdbcCatalog catalog_{*this, watchdog_};
  OdbcWaits waits_{*this, watchdog_};
  OdbcGuardSavepoint guard_{*this};
  // How this connection and its read-only peer log in, kept for
  // OpenReadOnlyPeer; never shown.
  std::string user_;
  std::string password_;
  std::string reader_user_;
  std::string reader_password_;
  bool read_only_;
  bool source_read_only_ = false;
  bool in_transaction_ = false;
  std::string dbms_name_;
  std::string row_id_column_;
  // The server's text of the statement that ended the open transaction;
  // "" while none has.
  std::string failed_statement_;
  // Moves on at every transaction's begin and end and before a statement
  // that may change the schema (see above).
  uint64_t schema_epoch_ = 1;
  bool keep_group_reads_ = false;
  KeptGroupRows group_rows_;
  // Group-read texts whose wide read failed in this transaction: read group
  // by group until it ends.
  std::unordered_set<std::string> wide_refused_;
  // While the guard's statements or a wide read run: held writes stay held
  // (they were made before whatever the guard undoes).
  bool held_aside_ = false;
  // The read-only peer, whose every read runs in a transaction of its own.
  bool rules_peer_ = false;
  // The read-only peer's views on PostgreSQL (none elsewhere).
  std::unique_ptr<NoticeReadViews> views_;
  // The driver's count of the values each text asked about takes
  // (OdbcStatement::ParameterCount): a text's count does not change.
  std::unordered_map<std::string, int> parameter_counts_;
};

}  // namespace nimbrel
