#pragma once
// cDb: one database held open. Every database of the system is opened through
// one: a notice, rules or reference database that is a SQLite file (.db3,
// .sqlite, .db), reached through the temporary data source AddTempODBCDsn
// names, or a server database behind an ODBC data source. A data source
// whose name ends with "ING" is a server database and is opened under a
// server account; others under the default user. The kind of a file is
// its name's own extension, in any case: .mdb, .accdb and .mdf are refused,
// any other extension or none is tried as SQLite.
//
// Calling order: set DsName (empty means "VELMADSN"), DBName for a file and
// NTUserid when the caller knows the user; for a file call AddTempODBCDsn;
// call InitConnection; take Cn (and aWorkspace, the connection transactions
// run on). The temporary data sources of files live in this process only
// (ProcessDataSources): the user's odbc.ini is read, never written, so runs
// at once cannot remove each other's, and the file is opened by its path as
// given. A user's data source whose driver is SQLite is opened on its
// DATABASE file directly (read-only while fReadonly is set); any other
// through the ODBC driver manager. Every connection gets the waits of the
// settings file (DatabaseWaits: the busy time of files, from the open on;
// the lock and statement timeouts of a server).
//
// Ownership: the cDb owns its connection. Cn hands out shared references;
// a caller (or the library's shared connection) that keeps one keeps the
// connection open after the cDb is gone. Each successful Init replaces the
// connection; a failed one leaves the previous one in place.
//
// Server accounts come from the settings file (IniFile::Settings()), section
// [ServerLogin]; no password is ever logged, shown or written, nor the
// connection string that carries it (an error names the data source and
// the user instead):
//   SharedUser     account used on an "ING" data source when no network user
//                  is known (default "kwelmor")
//   SharedPassword its password (absent: none is sent)
//   ServiceUser    a network user whose server login is replaced (default
//                  "MORVIKUSER", compared ignoring case)
//   ServiceLogin   the login that replaces it (default "TORVELIN")
//   UserPassword   password of a network user's login (absent: none is
//                  sent)
//   StructureReader a role that may only read the notice tables: the
//                  statements of the rules database (notice-structure
//                  rules) run under it, on the connection's read-only
//                  peer (absent: no default; they run under the
//                  connection's own login, in a read-only session)
//   StructureReaderPassword its password (absent: none is sent)
// Without a password the data source's own means of login apply: its
// definition in odbc.ini, the PostgreSQL password file, peer or
// certificate login.
//
// Errors (nimbrel::Error):
// - InitConnection, InitConnectionforNTuser, ConnecttoSQLLite,
//   ConnecttoSQLLocaldb, InitSQLSERVER: an engine failure is raised with the
//   number and text of the engine's first error (3146 when that number is 0:
//   a missing data source, a server that does not answer) under the source
//   "cDB:InitConnection", never with a password in its texts; a
//   missing database file raises 3024 naming the file. Access files (.mdb,
//   .accdb) and SQL Server LocalDB files (.mdf) raise 3251 naming the file
//   and the supported formats.
// - InitJetDb raises 3251 (source "cDB:InitJetDb"): Access files cannot be
//   opened on this system.
// - InitODBCConnection: a file that is locked or may not be written sets
//   fReadonly; every failure is raised (source "cDB:InitODBCConnection").
// - Every opening above first reads the waits of the settings file: an
//   entry they refuse raises 5 (source "DatabaseWaits", the text naming
//   the entry, its range and the settings file), and nothing is opened.
// - DsName refuses names a data-source definition cannot carry ([ ] { } ( )
//   , ; ? * = ! @ \, NULs, line breaks) and DBName refuses NULs and line
//   breaks: 5 (invalid call), with the previous value kept.
// - AddTempODBCDsn reports through the current Notifier and never raises;
//   CheckVersion never raises; IsDSNPresent and RemoveTempODBCDsn never raise.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "ComObject.h"
#include "Connection.h"
#include "Value.h"

namespace nimbrel {

class cDb : public ComObject {
 public:
  cDb() = default;
  ~cDb() override = default;
  cDb(const cDb&) = delete;
  cDb& operator=(const cDb&) = delete;
  std::string_view ClassName() const noexcept override { return "cDb"; }

  // Opens DsName: for the logged-on user through InitConnectionforNTuser;
  // without one ("NONAME") under the shared account ("ING") or the default
  // user. "Pellidordb" opens read-only; "VELMADSN" has its version checked.
  void InitConnection();
  // Always fails: the classic engine's own file format is not available.
  void InitJetDb();
  // Forgets the temporary data source DsName of this process.
  void RemoveTempODBCDsn();
  // The database InitJetDb would open: never set here.
  std::shared_ptr<Connection> DB() const noexcept { return nullptr; }

  const std::string& DBName() const noexcept { return db_name_; }
  void DBName(std::string name);
  const std::string& DsName() const noexcept { return ds_name_; }
  void DsName(std::string name);

  // Names the file DBName as the temporary data source DsName of this
  // process (SQLite files only; other kinds show "Create Temp DSN Failed").
  void AddTempODBCDsn();
  // Opens DsName (empty: "VELMADSN") under the default user, read-only while
  // fReadonly is set.
  void InitODBCConnection();

  std::shared_ptr<Connection> Cn() const noexcept { return cn_; }
  // The connection transactions run on (the same as Cn).
  std::shared_ptr<Connection> aWorkspace() const noexcept { return cn_; }
  // Accepted and ignored.
  void Workspace(const Value&) noexcept {}

  // True when this process named a data source so, or the current user has one.
  bool IsDSNPresent(const std::string& name) const;

  bool fReadonly() const noexcept { return f_readonly_; }
  void fReadonly(bool value) noexcept { f_readonly_ = value; }

  Value NTUserid() const { return Value(nt_userid_); }
  // Stores the text and makes it the library's user id (gUserId).
  void NTUserid(const Value& id);

  void InitConnectionforNTuser();
  // Always fails: SQL Server LocalDB is not available. DsName ends "mysqllocaldb".
  void InitSQLSERVER();
  // Reads the schema version from kadrix_ooak and probes a write; a refused
  // write marks the database read-only. Never raises.
  void CheckVersion() noexcept;

  int16_t db_version_no() const noexcept { return db_version_no_; }
  void db_version_no(int16_t v) noexcept { db_version_no_ = v; }
  int16_t db_version_no_sub() const noexcept { return db_version_no_sub_; }
  void db_version_no_sub(int16_t v) noexcept { db_version_no_sub_ = v; }

  // Always fails: LocalDB files cannot be attached on this system.
  bool ConnecttoSQLLocaldb(const std::string& attachdbfilename);
  // Opens the SQLite data source DsName (the file reaches it through the data
  // source, not the argument). Answers false, as it always has.
  bool ConnecttoSQLLite(const std::string& attachdbfilename);

 private:
  enum class FileKind { None, Mdf, Mdb, Accdb, Db3 };
  FileKind Kind() const;
  // Opens a data source and gives it the configured waits (DatabaseWaits),
  // which are read first: waits the settings refuse open nothing.
  std::shared_ptr<Connection> OpenDataSource(const std::string& dsn, const std::string& user,
                                             const std::string& password, bool read_only) const;
  // A data source this process named for a file, a user's SQLite data
  // source (its file directly), or any other through the driver manager; a
  // file waits busy_wait for another program's lock from its opening on.
  std::shared_ptr<Connection> OpenSource(const std::string& dsn, const std::string& user,
                                         const std::string& password, bool read_only,
                                         std::chrono::milliseconds busy_wait) const;
  [[noreturn]] void RaiseUnsupportedFile(const std::string& source) const;
  void OpenForNtUser();

  std::string nt_userid_;
  std::string ds_name_;
  std::string db_name_;
  bool f_readonly_ = false;
  std::shared_ptr<Connection> cn_;
  int16_t db_version_no_ = 0;
  int16_t db_version_no_sub_ = 0;
};

// The account name a server data source is opened under when no network user
// is known (SharedUser of [ServerLogin]); never its password.
std::string SharedServerAccount();

// The role the statements of the rules database run under on a server
// (StructureReader of [ServerLogin]); "" when the settings name none.
std::string StructureReader();

}  // namespace nimbrel
