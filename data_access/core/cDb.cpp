#include "cDb.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "DatabaseWaits.h"
#include "EngineFailure.h"
#include "Error.h"
#include "IniFile.h"
#include "Notifier.h"
#include "NoticeTables.h"
#include "OdbcConnection.h"
#include "OdbcIni.h"
#include "OdbcLogin.h"
#include "ProcessDataSources.h"
#include "Recordset.h"
#include "SettingsFile.h"
#include "SqliteConnection.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr char kDefaultDsn[] = "VELMADSN";
constexpr char kSqliteDsn[] = "SQLITEDSN";
constexpr char kLocalDbDsn[] = "mykadrix";
constexpr char kReadOnlyDsn[] = "Pellidordb";
constexpr char kNoUser[] = "NONAME";
constexpr char kMessageTitle[] = "Tamblindb";
const std::string kInitSource = "cDB:InitConnection";
constexpr char kSupported[] =
    "Supported: SQLite database files (.db3, .sqlite, .db) and ODBC data sources.";

// Characters a data-source name may not hold (the ODBC installer's list),
// besides NULs and line breaks: they would end the name or add attributes.
constexpr std::string_view kBadDsnChars = "[]{}(),;?*=!@\\";

// The data sources whose version row is read without the write probe: the
// online network databases and a test copy.
constexpr std::string_view kNoProbeDsns[] = {"MorvikD-ING", "MorvikP-ING", "SQLLitetest"};

constexpr char kVersionSql[] =
    "select * from kadrix_ooak where version_no is not null order by version_no desc";
constexpr char kVersionProbeSql[] = "UPDATE kadrix_ooak SET version_no = version_no WHERE version_no = ?";

const ClassRegistration kClass{"01A9CD60-9F0B-4942-9B19-5146BD92B9B3", "cDb", &CreateObject<cDb>};

// Settings of the server accounts (see cDb.h).
constexpr char kLoginSection[] = "ServerLogin";

bool HasControl(std::string_view s) {
  return s.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

bool EndsWithIng(const std::string& name) {
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "ING") == 0;
}

bool Contains(const std::string& text, std::string_view what) { return text.find(what) != std::string::npos; }

std::string Setting(std::string_view key, std::string_view default_value) {
  return IniFile::Settings().GetString(kLoginSection, key, default_value);
}

// Where a login comes from, for the server that does not know it: the
// setting that names it, or the one that would give the account another.
std::string NamedBySetting(std::string_view key) {
  return fmt::format("which [ServerLogin] {} of {} names: name there a login the server has", key,
                     IniFile::Settings().Path());
}

std::string NamedByAccount(const std::string& account) {
  return fmt::format(
      "the name of the account that runs the program, in lower case: give the account a login the server has in "
      "[ServerLogin] of {}, ServiceUser={} and ServiceLogin=<that login>",
      IniFile::Settings().Path(), account);
}

// An opening failure as the callers expect it (see EngineFailure.h), naming
// the data source and the user (unless the user's name is its password)
// when the engine's text does not. The connection itself never lets the
// password or its connection string into an error (OdbcConnection::Open),
// so nothing is masked here: a mask would show where the password's text
// occurs.
//
// A login the server does not know is mended in the settings file, not on
// the server's side of things alone: the engine's text is followed by
// `named_by`, which says which setting gives the account its login.
[[noreturn]] void RaiseOpenFailure(const Error& e, const std::string& dsn, const std::string& user,
                                   const std::string& password, const std::string& named_by = "") {
  if (!IsOdbcFailure(e) || e.EngineErrors().empty()) RaiseWithEngineError(e, kInitSource);
  std::vector<EngineError> engine = e.EngineErrors();
  if (!named_by.empty() && OdbcLogin::UnknownLogin(engine, user)) {
    std::string& said = engine.front().description;
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ' || said.back() == '.')) said.pop_back();
    said += fmt::format(". The server has no login {}, {} (see docs/server.md, \"Logins\").", user, named_by);
  }
  const EngineError& first = engine.front();
  const int32_t number = first.number != 0 ? first.number : err::kOdbcCallFailed;
  std::string text = first.description.empty() ? e.Description() : first.description;
  // A file's data source is this process's own name for it: the user knows
  // the file.
  if (const std::optional<std::string> file = ProcessDataSources::File(dsn)) {
    if (text.find(*file) == std::string::npos) text += " (file '" + *file + "')";
  } else if (!dsn.empty() && text.find(dsn) == std::string::npos) {
    text += " (data source '" + dsn + "'";
    if (!user.empty() && LowerAscii(user) != LowerAscii(password)) text += ", user '" + user + "'";
    text += ")";
  }
  throw Error(number, kInitSource, text, std::move(engine));
}

// A file another connection holds locked, or one this process may not
// write: the database can still be read.
bool IsLockOrPermission(const Error& e) {
  if (!IsOdbcFailure(e) || e.EngineErrors().empty()) return false;
  const EngineError& first = e.EngineErrors().front();
  if (first.sqlstate == "25006") return true;
  switch (first.number & 0xff) {
    case 3:   // SQLITE_PERM
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
    case 8:   // SQLITE_READONLY
      return true;
    default:
      return false;
  }
}

}  // namespace

void cDb::DBName(std::string name) {
  if (HasControl(name)) {
    throw Error(err::kInvalidCall, "cDB:DBName", "The database file name holds a NUL or a line break.");
  }
  db_name_ = std::move(name);
}

void cDb::DsName(std::string name) {
  if (HasControl(name) || name.find_first_of(kBadDsnChars) != std::string::npos) {
    throw Error(err::kInvalidCall, "cDB:DsName",
                "The data source name holds a character a data source name cannot carry "
                "([ ] { } ( ) , ; ? * = ! @ \\ or a control character).");
  }
  ds_name_ = std::move(name);
}

void cDb::NTUserid(const Value& id) {
  nt_userid_ = basic::ToText(id);
  Tamblin().gUserId = nt_userid_;
}

cDb::FileKind cDb::Kind() const {
  if (db_name_.empty()) return FileKind::None;
  // The file name's own extension only: a folder's name or an extension
  // followed by another says nothing of the file.
  const std::string ext = UpperAscii(std::filesystem::path(db_name_).extension().string());
  if (ext == ".MDF") return FileKind::Mdf;
  if (ext == ".MDB") return FileKind::Mdb;
  if (ext == ".ACCDB") return FileKind::Accdb;
  // .db3, .sqlite, .db, and any other or no extension: tried as SQLite; a
  // file that is not one is refused with the engine's reason.
  return FileKind::Db3;
}

void cDb::RaiseUnsupportedFile(const std::string& source) const {
  const std::string what = Kind() == FileKind::Mdf
                               ? "a SQL Server LocalDB file (.mdf)"
                               : "an Access database (.mdb, .accdb)";
  throw Error(err::kNotSupported, source,
              "Cannot open '" + db_name_ + "': " + what + " cannot be opened on this system. " + kSupported);
}

bool cDb::IsDSNPresent(const std::string& name) const {
  return ProcessDataSources::File(name).has_value() || OdbcIni::IsDsnPresent(name);
}

void cDb::RemoveTempODBCDsn() { ProcessDataSources::Remove(ds_name_); }

void cDb::AddTempODBCDsn() {
  if (db_name_.empty()) {
    ShowMessage("No database file was named.", kMessageTitle);
    return;
  }
  if (ds_name_.empty()) ds_name_ = kDefaultDsn;
  RemoveTempODBCDsn();
  switch (Kind()) {
    case FileKind::Mdf:
      ds_name_ = kLocalDbDsn;
      RemoveTempODBCDsn();
      ShowMessage("Create Temp DSN for sqlserver localdb Failed ", kMessageTitle);
      return;
    case FileKind::Db3: {
      if (ds_name_ == kDefaultDsn) ds_name_ = kSqliteDsn;
      // Named in this process only (see ProcessDataSources): the file as
      // given, made absolute so that a change of folder cannot move it.
      std::error_code ec;
      const std::filesystem::path file = std::filesystem::absolute(db_name_, ec);
      ProcessDataSources::Add(ds_name_, ec ? db_name_ : file.string());
      return;
    }
    case FileKind::Mdb:
    case FileKind::Accdb:
    case FileKind::None:
      // No driver for these files here; InitConnection says why.
      ShowMessage("Create Temp DSN Failed", kMessageTitle);
      return;
  }
}

std::shared_ptr<Connection> cDb::OpenDataSource(const std::string& dsn, const std::string& user,
                                                const std::string& password, bool read_only) const {
  const DatabaseWaits waits = DatabaseWaits::Current();
  std::shared_ptr<Connection> cn = OpenSource(dsn, user, password, read_only, waits.lock_wait);
  waits.ApplyTo(*cn);
  if (auto* server = dynamic_cast<OdbcConnection*>(cn.get())) {
    server->SetReaderLogin(StructureReader(), Setting("StructureReaderPassword", ""));
  }
  return cn;
}

std::shared_ptr<Connection> cDb::OpenSource(const std::string& dsn, const std::string& user,
                                            const std::string& password, bool read_only,
                                            std::chrono::milliseconds busy_wait) const {
  // A file that another program holds locked keeps the open waiting as long
  // as any later statement would.
  if (const std::optional<std::string> file = ProcessDataSources::File(dsn)) {
    return SqliteConnection::Open(*file, /*create=*/false, read_only, busy_wait);
  }
  const std::string driver = OdbcIni::GetAttribute(dsn, "Driver");
  if (Contains(LowerAscii(driver), "sqlite")) {
    const std::string file = OdbcIni::GetAttribute(dsn, "Database");
    if (file.empty()) {
      throw Error(err::kFileNotFound, kInitSource, "The data source '" + dsn + "' names no database file.");
    }
    return SqliteConnection::Open(file, /*create=*/false, read_only, busy_wait);
  }
  return OdbcConnection::Open(dsn, user, password, read_only);
}

void cDb::InitConnection() {
  if (ds_name_ == kReadOnlyDsn) f_readonly_ = true;
  if (nt_userid_.empty()) nt_userid_ = GetNetUserName();
  if (!nt_userid_.empty() && nt_userid_ != kNoUser) {
    InitConnectionforNTuser();
    if (ds_name_ == kDefaultDsn) CheckVersion();
    return;
  }
  if (ds_name_.empty()) ds_name_ = kDefaultDsn;
  std::string user;
  std::string password;
  std::string named_by;
  bool read_only = f_readonly_;
  if (EndsWithIng(ds_name_)) {
    user = Setting("SharedUser", "kwelmor");
    // No password of our own: without the setting none is sent, and the
    // data source's own means of login apply.
    password = Setting("SharedPassword", "");
    read_only = false;
    named_by = NamedBySetting("SharedUser");
  } else if (Kind() == FileKind::Mdb || Kind() == FileKind::Accdb || Kind() == FileKind::Mdf) {
    RaiseUnsupportedFile(kInitSource);
  }
  try {
    cn_ = OpenDataSource(ds_name_, user, password, read_only);
  } catch (const Error& e) {
    RaiseOpenFailure(e, ds_name_, user, password, named_by);
  }
  if (ds_name_ == kDefaultDsn) CheckVersion();
}

void cDb::InitConnectionforNTuser() {
  if (ds_name_.empty()) ds_name_ = kDefaultDsn;
  if (EndsWithIng(ds_name_)) {
    std::string user = LowerAscii(nt_userid_);
    // The account as the user knows it; ServiceUser takes it in any case.
    std::string named_by = NamedByAccount(user);
    const std::string password = Setting("UserPassword", "");
    if (UpperAscii(nt_userid_) == UpperAscii(Setting("ServiceUser", "MORVIKUSER"))) {
      named_by = NamedBySetting("ServiceLogin") + " for the account " + user;
      nt_userid_ = Setting("ServiceLogin", "TORVELIN");
      user = nt_userid_;
    }
    try {
      cn_ = OpenDataSource(ds_name_, user, password, /*read_only=*/false);
    } catch (const Error& e) {
      RaiseOpenFailure(e, ds_name_, user, password, named_by);
    }
    CheckVersion();
    return;
  }
  switch (Kind()) {
    case FileKind::Mdb:
    case FileKind::Accdb:
      RaiseUnsupportedFile(kInitSource);
    case FileKind::Db3:
      ConnecttoSQLLite(std::string());
      return;
    case FileKind::Mdf:
      ConnecttoSQLLocaldb(db_name_);
      return;
    case FileKind::None:
      return;  // nothing to open: a file of no known kind
  }
}

bool cDb::ConnecttoSQLLite(const std::string&) {
  try {
    cn_ = OpenDataSource(ds_name_, std::string(), std::string(), f_readonly_);
  } catch (const Error& e) {
    RaiseOpenFailure(e, ds_name_, std::string(), std::string());
  }
  return false;
}

bool cDb::ConnecttoSQLLocaldb(const std::string& attachdbfilename) {
  const std::string& file = attachdbfilename.empty() ? db_name_ : attachdbfilename;
  throw Error(err::kNotSupported, kInitSource,
              "Cannot open '" + file + "': a SQL Server LocalDB file (.mdf) cannot be opened on this system. " +
                  kSupported);
}

void cDb::InitSQLSERVER() {
  ds_name_ = "mysqllocaldb";
  throw Error(err::kNotSupported, kInitSource,
              std::string("SQL Server LocalDB is not available on this system. ") + kSupported);
}

void cDb::InitJetDb() {
  throw Error(err::kNotSupported, "cDB:InitJetDb",
              "Cannot open '" + db_name_ + "' with InitJetDb: Access databases (.mdb, .accdb) cannot be opened on "
              "this system. " + kSupported);
}

void cDb::InitODBCConnection() {
  if (ds_name_.empty()) ds_name_ = kDefaultDsn;
  try {
    cn_ = OpenDataSource(ds_name_, std::string(), std::string(), f_readonly_);
  } catch (const Error& e) {
    if (IsLockOrPermission(e)) f_readonly_ = true;
    RaiseWithEngineError(e, "cDB:InitODBCConnection");
  }
}

void cDb::CheckVersion() noexcept {
  // One rule for every step: an empty engine error clears the read-only flag
  // and goes on; an engine failure, or a write our layer refuses, marks the
  // database read-only and ends the check; anything else ends it.
  auto step = [this](auto&& body) -> bool {
    try {
      body();
      return true;
    } catch (const Error& e) {
      if (IsEmptyEngineError(e)) {
        f_readonly_ = false;
        return true;
      }
      if (IsOdbcFailure(e) || e.Number() == err::kReadOnly) f_readonly_ = true;
      return false;
    } catch (...) {
      return false;
    }
  };
  try {
    if (!cn_) return;
    std::unique_ptr<Recordset> rs;
    if (!step([&] { rs = cn_->OpenRecordset(kVersionSql, RecordsetType::Dynaset, LockType::Optimistic); })) return;
    if (!rs) return;
    if (!rs->Eof()) {
      Value version;
      if (!step([&] {
            version = rs->Field("version_no");
            db_version_no_ = basic::CInt(version);
          })) {
        return;
      }
      // A sub-version that cannot be read counts as 0; the probe still runs.
      db_version_no_sub_ = 0;
      step([&] {
        const Value& sub = rs->Field("version_no_sub");
        if (!sub.IsNull()) db_version_no_sub_ = basic::CInt(sub);
      });
      bool probe = true;
      for (std::string_view name : kNoProbeDsns) probe = probe && ds_name_ != name;
      // The recordset writes nothing when no value changes, so the probe is
      // a statement of its own: it must reach the engine to be refused.
      if (probe && !step([&] { cn_->Execute(kVersionProbeSql, {version}); })) return;
    }
    rs->Close();
  } catch (...) {  // never raises to its caller
  }
}

std::string SharedServerAccount() { return Setting("SharedUser", "kwelmor"); }

std::string StructureReader() { return Setting("StructureReader", ""); }

}  // namespace nimbrel
