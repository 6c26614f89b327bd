// cDb: opening a database on either backend, the read-only outcomes, the
// version check, the data-source registry, and the failures that must leave
// an open connection as it was.
#include "cDb.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "BasicRuntime.h"
#include "IniFile.h"
#include "Notifier.h"
#include "OdbcConnection.h"
#include "ProcessDataSources.h"
#include "RecordingNotifier.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"

namespace nimbrel {
namespace {

using namespace testing_support;

// Any failure of stat counts as absent, not only a missing path; a folder counts as present.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Makes every update of the version rows fail inside the engine.
void FreezeVersionRows(TestBackend backend, Connection& cn) {
  // Both triggers fire per row, so an UPDATE that matches no row still succeeds. The version rows
  // must therefore be in the table before a test can rely on the refusal; inserts stay possible.
  if (backend == TestBackend::Sqlite) {
    // ABORT undoes the refused statement and hands its error to the caller, so the row keeps its
    // old numbers.
    cn.Execute(
        "CREATE TRIGGER kadrix_ooak_frozen BEFORE UPDATE ON kadrix_ooak "
        "BEGIN SELECT RAISE(ABORT, 'version rows are frozen'); END");
  } else {
    // PostgreSQL triggers call a function, so the function has to exist before the trigger that
    // names it. It needs no RETURN because it leaves by the exception.
    cn.Execute(
        "CREATE FUNCTION kadrix_ooak_frozen() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'version rows are frozen'; END $$");
    cn.Execute(
        "CREATE TRIGGER kadrix_ooak_frozen BEFORE UPDATE ON kadrix_ooak "
        "FOR EACH ROW EXECUTE FUNCTION kadrix_ooak_frozen()");
  }
}

// The rows tell a right choice of version from near misses. The expected answer is 4 and 2: taking
// the first row gives 3 and 1, taking the highest sub-number gives 9, and a plain descending sort
// puts the NULL row first on PostgreSQL but last on SQLite.
void AddVersionRows(Connection& cn) {
  cn.Execute("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (3, 1), (4, 2), (NULL, 9)");
}

// Runs each test once per backend, with GetParam() choosing the engine. Names put into registered_
// are removed from the ODBC file in TearDown, so a test that stops at a failed ASSERT leaves no
// data source behind for the next one.
class cDbTest : public TamblinFixture {
 protected:
  // Registers `name` for the database of `db` (a SQLite file through the
  // temporary data source, a copy of the server's data source otherwise).
  void RegisterLike(const std::string& name, const std::string& sqlite_file) {
    // A name an earlier test's tool gave a file in this process would hide
    // the user data source registered here.
    ProcessDataSources::Remove(name);
    // An ASSERT in this helper leaves only the helper: the calling test runs on and then fails
    // where it opens the name. The file argument matters on SQLite alone; on the server the test
    // data source's driver and attributes are copied under the new name.
    if (GetParam() == TestBackend::Sqlite) {
      ASSERT_TRUE(OdbcIni::WriteDsn(name, "SQLite3 ODBC driver", {{"DATABASE", sqlite_file}}));
    } else {
      ASSERT_TRUE(OdbcIni::WriteDsn(name, OdbcIni::GetAttribute(PostgresDsn(), "Driver"), PostgresDsnAttributes()));
    }
    registered_.push_back(name);
  }
  // The data sources go first, then the base class resets the library-wide state; an override that
  // does not call the base would leak that state into the next test.
  void TearDown() override {
    for (const auto& name : registered_) OdbcIni::RemoveDsn(name);
    TamblinFixture::TearDown();
  }
  // The database file behind a SQLite connection ("" on the server).
  std::string FileOf(const cDb& db) const {
    // The connection must be open on SQLite, since it is dereferenced to get the file's path.
    return GetParam() == TestBackend::Sqlite ? db.Cn()->Name() : std::string();
  }

  std::vector<std::string> registered_;
};

TEST_P(cDbTest, OpensTheNoticeDatabaseAndChecksItsVersion) {
  // The version rows are written by the setup hook, after the schema exists and before the cDb
  // connects, so the cDb meets a finished database.
  auto db = OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", AddVersionRows);
  ASSERT_NE(db->Cn(), nullptr);
  EXPECT_EQ(db->aWorkspace(), db->Cn());
  EXPECT_TRUE(db->Cn()->Updatable());
  db->CheckVersion();
  EXPECT_EQ(db->db_version_no(), 4);  // the newest row that has a number
  EXPECT_EQ(db->db_version_no_sub(), 2);
  EXPECT_FALSE(db->fReadonly());
  // The probe rewrote the row to its own value.
  EXPECT_EQ(basic::CLng(db->Cn()->Scalar("SELECT count(*) FROM kadrix_ooak WHERE version_no = 4 AND version_no_sub = 2")),
            1);
}

// The counterpart of the test above: the same rows, but with updates refused by the trigger.
// CheckVersion has to absorb the engine's error and turn it into the read-only flag, as an
// exception escaping here would fail the test.
TEST_P(cDbTest, RefusedWriteProbeMarksTheDatabaseReadOnly) {
  // The rows go in before the freeze, because the trigger needs a row to fire on.
  auto db = OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", [&](Connection& cn) {
    AddVersionRows(cn);
    FreezeVersionRows(GetParam(), cn);
  });
  db->CheckVersion();
  EXPECT_TRUE(db->fReadonly());
  EXPECT_EQ(db->db_version_no(), 4);  // read before the probe
}

// The frozen rows act as a detector. Had the write probe run, it would have been refused and the
// flag set, as in the test before; a flag still false together with version 4 shows that the
// version was read and no probe was made.
TEST_P(cDbTest, OnlineDatabasesAreCheckedWithoutTheWriteProbe) {
  auto db = OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", [&](Connection& cn) {
    AddVersionRows(cn);
    FreezeVersionRows(GetParam(), cn);
  });
  // The shared account logs in as the test server's own user.
  ASSERT_TRUE(IniFile(settings_.Path()).WriteString("ServerLogin", "SharedUser", "postgres"));
  // Each name is pointed at the database db already holds open, so the name is what sets these
  // cases apart from the ordinary one.
  for (const char* name : {"MorvikP-ING", "MorvikD-ING", "SQLLitetest"}) {
    SCOPED_TRACE(name);
    RegisterLike(name, FileOf(*db));
    cDb online;
    online.DsName(name);
    online.NTUserid(Value("NONAME"));
    online.InitConnection();
    online.CheckVersion();
    EXPECT_EQ(online.db_version_no(), 4);
    EXPECT_FALSE(online.fReadonly());
  }
}

TEST_P(cDbTest, PellidordbOpensReadOnly) {
  // This writable connection stays open beside the read-only one, so that the last check can count
  // the rows independently.
  auto db = OpenNoticeDb(GetParam(), dir_);
  RegisterLike("Pellidordb", FileOf(*db));
  cDb reference;
  reference.DsName("Pellidordb");
  reference.NTUserid(Value("NONAME"));
  reference.InitConnection();
  EXPECT_TRUE(reference.fReadonly());
  ASSERT_NE(reference.Cn(), nullptr);
  EXPECT_FALSE(reference.Cn()->Updatable());
  // Both halves are needed: the insert must raise an error, whatever its number, and the count
  // taken through the other connection must show that nothing was stored.
  EXPECT_NE(ErrorNumber([&] { reference.Cn()->Execute("INSERT INTO adm_assoc (ntc_id, adm) VALUES (1, 'F')"); }), 0);
  EXPECT_EQ(basic::CLng(db->Cn()->Scalar("SELECT count(*) FROM adm_assoc")), 0);
}

TEST_P(cDbTest, IsDSNPresentAsksTheUsersDataSources) {
  auto db = OpenNoticeDb(GetParam(), dir_);
  // On SQLite the name is the temporary one that OpenNoticeDb registered for this process; on the
  // server it is the configured data source. Both have to be found by the same question.
  const std::string registered = GetParam() == TestBackend::Sqlite ? "NimbrelTmp" : PostgresDsn();
  EXPECT_TRUE(db->IsDSNPresent(registered));
  EXPECT_FALSE(db->IsDSNPresent("NoSuchSource"));
  EXPECT_FALSE(db->IsDSNPresent(""));
}

// Each way opening can fail ends with a clear error and leaves the open
// connection, the files and the data sources as they were.
TEST_P(cDbTest, OpeningFailuresChangeNothing) {
  // One cDb goes through all the cases, each overwriting the names the last one left. The
  // connection opened here must survive every failure.
  auto db = OpenNoticeDb(GetParam(), dir_);
  // Holding a reference of its own lets the test compare the pointer after each failure and also
  // run a query on it, which proves that the old connection still works and was not closed.
  const std::shared_ptr<Connection> before = db->Cn();
  struct Case {
    std::string what;
    std::function<void(cDb&)> prepare;
    std::string clue;  // the error's text names this
  };
  // Clearing the file name matters on SQLite, where OpenNoticeDb has set one: the data source name
  // alone must decide this case.
  std::vector<Case> cases = {
      {"unknown data source", [](cDb& d) { d.DsName("NoSuchSource"); d.DBName(""); }, "NoSuchSource"},
  };
  // Declared outside the branch so that its lock lasts while the cases run. Inside, the connection
  // would close at the end of the block and the locked file would open normally.
  std::shared_ptr<Connection> locker;
  if (GetParam() == TestBackend::Sqlite) {
    const std::string missing = dir_.File("missing.db3");
    const std::string text = dir_.File("text.db3");
    std::ofstream(text) << "not a database\n";
    const std::string locked = dir_.File("locked.db3");
    locker = SqliteConnection::Open(locked, true, false);
    // SQLite writes nothing to a new file until something is stored, so the table makes this a
    // real database; the case then fails for the lock and not for the content.
    locker->Execute("CREATE TABLE t (x INTEGER)");
    locker->Execute("BEGIN EXCLUSIVE");
    // The returned function keeps its own copy of the path. The paths are locals of this block and
    // the cases run after it has ended, so a captured reference would dangle.
    auto file_case = [](const std::string& file) {
      return [file](cDb& d) {
        d.DsName("NimbrelFail");
        d.DBName(file);
        d.AddTempODBCDsn();
      };
    };
    cases.push_back({"missing file", file_case(missing), missing});
    cases.push_back({"file that is no database", file_case(text), text});
    cases.push_back({"locked file", file_case(locked), locked});
    registered_.push_back("NimbrelFail");
  } else {
    registered_.push_back("NimbrelDown-ING");
    // The attributes equal those of the working data source except for the port, which becomes 1,
    // so the failure comes from the connection attempt and not from a faulty entry.
    ASSERT_TRUE(OdbcIni::WriteDsn("NimbrelDown-ING", OdbcIni::GetAttribute(PostgresDsn(), "Driver"),
                                  PostgresDsnAttributes("1")));
    cases.push_back({"server that does not answer", [](cDb& d) { d.DsName("NimbrelDown-ING"); }, "NimbrelDown-ING"});
  }
  auto notifier = std::make_shared<RecordingNotifier>();
  // Failures must reach the caller as errors and not as messages to the user, so whatever would be
  // shown is recorded and must add up to nothing.
  auto previous = Notifier::SetCurrent(notifier);
  // The checks in this loop are EXPECTs on purpose of order: an ASSERT would return before the
  // previous notifier is put back below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(*db);
    db->NTUserid(Value("NONAME"));
    const Error e = CaughtError([&] { db->InitConnection(); });
    EXPECT_NE(e.Number(), 0);
    EXPECT_NE(e.Description().find(c.clue), std::string::npos) << e.Description();
    EXPECT_EQ(db->Cn(), before);
    EXPECT_NO_THROW(before->Scalar("SELECT count(*) FROM notice"));
  }
  Notifier::SetCurrent(previous);
  EXPECT_TRUE(notifier->Messages().empty());
  if (GetParam() == TestBackend::Sqlite) {
    // SQLite by default creates a file that it is asked to open, so a failed opening could still
    // leave an empty database behind.
    EXPECT_FALSE(Exists(dir_.File("missing.db3")));
    std::ifstream in(dir_.File("text.db3"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a database");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, cDbTest, AllBackends(), BackendParamName());

// ---- database files -----------------------------------------------------

class cDbFileTest : public ::testing::Test {
 protected:
  // The bytes of the user's odbc.ini ("" when there is none).
  static std::string UsersOdbcIni() {
    // ODBCINI is set only once UsePrivateOdbcFiles has run in SetUp, so this must not be called
    // earlier: getenv would return null. Binary mode keeps the comparison byte for byte.
    std::ifstream in(std::getenv("ODBCINI"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void SetUp() override {
    UsePrivateOdbcFiles();
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    // Data sources of this process outlive the cDb that made them, and those in the ODBC file
    // outlive the test, so both registries are cleared. A test that registers a name not in this
    // list has to add it, or the name stays visible to later tests.
    for (const char* name : {"VELMADSN", "SQLITEDSN", "mykadrix", "NimbrelFile", "Other", "Good"}) {
      OdbcIni::RemoveDsn(name);
      ProcessDataSources::Remove(name);
    }
    ResetTamblinState();
    UserAccount::ClearOverride();
  }

  TempDir dir_;
  // Members are built in the order of declaration, so dir_ has to stand before this one, which
  // takes its path from it.
  ScopedSettingsFile settings_{dir_};
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_F(cDbFileTest, AddTempODBCDsnNamesSqliteFilesOnlyAndInThisProcessOnly) {
  struct Case {
    std::string ds_name;
    std::string db_name;
    std::string message;      // "" when none is shown
    std::string ds_after;
    bool registered;
  };
  const std::string file = dir_.File("notice.db3");
  // An empty name and VELMADSN both turn into SQLITEDSN, while another name is kept. An unknown
  // extension such as .txt is registered like a SQLite file. The Access files are refused with the
  // name left alone, but .mdf changes the name to mykadrix even though nothing is registered.
  const Case cases[] = {
      {"", "", "No database file was named.", "", false},
      {"", file, "", "SQLITEDSN", true},
      {"VELMADSN", dir_.File("notice.sqlite"), "", "SQLITEDSN", true},
      {"NimbrelFile", dir_.File("notice.db"), "", "NimbrelFile", true},
      {"NimbrelFile", dir_.File("notice.mdb"), "Create Temp DSN Failed", "NimbrelFile", false},
      {"NimbrelFile", dir_.File("notice.accdb"), "Create Temp DSN Failed", "NimbrelFile", false},
      {"NimbrelFile", dir_.File("notice.txt"), "", "NimbrelFile", true},
      {"NimbrelFile", dir_.File("notice.mdf"), "Create Temp DSN for sqlserver localdb Failed ", "mykadrix", false},
  };
  // The user's own data sources stay as they are, even one of the same name.
  ASSERT_TRUE(OdbcIni::WriteDsn("SQLITEDSN", "SQLite3 ODBC driver", {{"DATABASE", dir_.File("users.db3")}}));
  // Taken after the user's own SQLITEDSN was written, so any later difference comes from the calls
  // under test.
  const std::string users_file = UsersOdbcIni();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db_name);
    notifier_->Clear();
    cDb db;
    db.DsName(c.ds_name);
    db.DBName(c.db_name);
    db.AddTempODBCDsn();
    // The whole list is compared, so a second message fails the case just as a missing one does.
    EXPECT_EQ(notifier_->Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(db.DsName(), c.ds_after);
    EXPECT_EQ(ProcessDataSources::File(c.ds_after).has_value(), c.registered);
    if (c.registered) {
      EXPECT_TRUE(db.IsDSNPresent(c.ds_after));
      EXPECT_EQ(ProcessDataSources::File(c.ds_after), c.db_name);
    }
    // Comparing inside EXPECT_TRUE prints the short message on failure in place of two whole
    // files.
    EXPECT_TRUE(UsersOdbcIni() == users_file) << "the user's odbc.ini was written";
    // Cases share names, so each must clear its own. NimbrelFile is registered for notice.db, and
    // without this line the next case, notice.mdb, would find it although it expects none.
    if (!c.ds_after.empty()) ProcessDataSources::Remove(c.ds_after);
  }
  EXPECT_EQ(OdbcIni::GetAttribute("SQLITEDSN", "DATABASE"), dir_.File("users.db3"));
}

TEST_F(cDbFileTest, AFileIsOpenedByItsPathAsGiven) {
  // A name ending in a blank is another file than the one without it.
  const std::string blank = dir_.File("notice.db3 ");
  {
    // The inner scope closes the connection before the cDb opens the file.
    auto cn = SqliteConnection::Open(blank, true, false);
    RunDdl(*cn, NoticeSchemaDdl());
  }
  // The decoy has the trimmed name and no notice table. If the trailing blank were lost on the
  // way, this file would open without an error and only the checks below would tell.
  SqliteConnection::Open(dir_.File("notice.db3"), true, false)->Execute("CREATE TABLE decoy (x INTEGER)");
  const std::string users_file = UsersOdbcIni();
  cDb db;
  db.DBName(blank);
  db.AddTempODBCDsn();
  db.NTUserid(Value("NONAME"));
  db.InitConnection();
  ASSERT_NE(db.Cn(), nullptr);
  EXPECT_EQ(db.Cn()->Name(), blank);
  EXPECT_TRUE(db.Cn()->TableExists("notice"));
  EXPECT_TRUE(UsersOdbcIni() == users_file) << "no data source is written for a file";
}

TEST_F(cDbFileTest, DefaultSqliteSourceOpensWithoutVersionCheck) {
  const std::string file = dir_.File("notice.db3");
  {
    auto cn = SqliteConnection::Open(file, true, false);
    RunDdl(*cn, NoticeSchemaDdl());
    AddVersionRows(*cn);
  }
  // A named user and none take different paths when there is no file; with a file both must open
  // it.
  for (const char* user : {"NONAME", "ALICE"}) {
    SCOPED_TRACE(user);
    cDb db;
    db.DBName(file);
    db.AddTempODBCDsn();
    db.NTUserid(Value(user));
    db.InitConnection();
    EXPECT_EQ(db.DsName(), "SQLITEDSN");
    ASSERT_NE(db.Cn(), nullptr);
    EXPECT_EQ(db.Cn()->Name(), file);
    // The file holds version 4, so a 0 here shows that opening did not read the version rows.
    EXPECT_EQ(db.db_version_no(), 0);
    db.RemoveTempODBCDsn();
    // This also relies on no SQLITEDSN being left in the ODBC file by an earlier test, which
    // TearDown sees to.
    EXPECT_FALSE(db.IsDSNPresent("SQLITEDSN"));
  }
}

// The kind is the file name's own extension, in any case; a folder's name
// or an inner extension does not count, and a file of an unknown or no
// extension is opened when it is a SQLite database.
TEST_F(cDbFileTest, KindIsTheFileNamesOwnExtension) {
  // The folder's name contains ".mdb", so a search of the whole path, in place of the file name's
  // end, would take the database inside it for an Access file.
  std::filesystem::create_directory(dir_.File("old.mdbackup"));
  // Creates the file and returns its path, so that it can stand in the table of cases; the
  // connection closes on return, before any case runs.
  auto database = [](const std::string& path) {
    auto cn = SqliteConnection::Open(path, true, false);
    RunDdl(*cn, NoticeSchemaDdl());
    return path;
  };
  struct Case {
    std::string file;
    int32_t error;  // 0: opens
    std::string text;
  };
  const std::string not_a_database = dir_.File("x.DB3.bak");
  std::ofstream(not_a_database) << "not a database at all, just text long enough to be a file's header\n";
  // The last two files are never created: they must be refused by their extension, in any case of
  // letters, before anyone looks for them. In x.DB3.bak the inner extension earns nothing, and the
  // content decides.
  const Case cases[] = {
      {database(dir_.File("old.mdbackup") + "/n.db3"), 0, ""},
      {database(dir_.File("n.SQLite")), 0, ""},
      {database(dir_.File("n.db3.bak")), 0, ""},
      {database(dir_.File("noextension")), 0, ""},
      {not_a_database, 26, "not a database"},
      {dir_.File("N.MDB"), err::kNotSupported, "Access"},
      {dir_.File("n.Accdb"), err::kNotSupported, "Access"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    cDb db;
    db.DsName("NimbrelFile");
    db.DBName(c.file);
    // For the Access names this only notifies and registers nothing; the error itself is expected
    // from InitConnection.
    db.AddTempODBCDsn();
    db.NTUserid(Value("ALICE"));
    if (c.error == 0) {
      db.InitConnection();
      ASSERT_NE(db.Cn(), nullptr);
      EXPECT_EQ(db.Cn()->Name(), c.file);
    } else {
      const Error e = CaughtError([&] { db.InitConnection(); });
      EXPECT_EQ(e.Number(), c.error) << e.Description();
      EXPECT_NE(e.Description().find(c.text), std::string::npos) << e.Description();
      EXPECT_EQ(db.Cn(), nullptr);
    }
    OdbcIni::RemoveDsn("NimbrelFile");
  }
}

TEST_F(cDbFileTest, AccessAndLocalDbFilesFailNamingTheFileAndTheSupportedFormats) {
  struct Case {
    std::string file;
    std::function<void(cDb&)> call;
  };
  auto init = [](cDb& db) { db.InitConnection(); };
  // None of these files exists, so the expected number shows that the format is judged before the
  // file is looked for. The last two cases call the Access and LocalDB entry points directly and
  // must give the same answer as InitConnection.
  const Case cases[] = {
      {dir_.File("n.mdb"), init},
      {dir_.File("n.accdb"), init},
      {dir_.File("n.mdf"), init},
      {dir_.File("n.mdb"), [](cDb& db) { db.InitJetDb(); }},
      {dir_.File("n.mdf"), [](cDb& db) { db.ConnecttoSQLLocaldb(db.DBName()); }},
  };
  for (const char* user : {"NONAME", "ALICE"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.file + " as " + user);
      cDb db;
      db.DsName("NimbrelFile");
      db.DBName(c.file);
      db.NTUserid(Value(user));
      const Error e = CaughtError([&] { c.call(db); });
      EXPECT_EQ(e.Number(), err::kNotSupported);
      EXPECT_NE(e.Description().find(c.file), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(".db3"), std::string::npos) << e.Description();
      EXPECT_EQ(db.Cn(), nullptr);
    }
  }
  cDb db;
  // Refused even without a file name, and the data source name has already been changed by the
  // time the error is raised.
  EXPECT_EQ(ErrorNumber([&] { db.InitSQLSERVER(); }), err::kNotSupported);
  EXPECT_EQ(db.DsName(), "mysqllocaldb");
}

TEST_F(cDbFileTest, NamesThatWouldAddAttributesAreRefused) {
  cDb db;
  db.DsName("Good");
  db.DBName(dir_.File("good.db3"));
  // These characters have a meaning in connection strings or ini files: semicolon and equals sign
  // separate attributes, braces quote a value, and a bracket or line break ends a section name or
  // a line.
  for (const char* name : {"x;DATABASE=/etc/passwd", "a=b", "a]b", "new\nline", "br{ace}"}) {
    EXPECT_EQ(ErrorNumber([&] { db.DsName(name); }), err::kInvalidCall) << name;
  }
  // The length is given because a plain C string would end at the NUL and arrive as "nul", which
  // is an acceptable name.
  EXPECT_EQ(ErrorNumber([&] { db.DsName(std::string("nul\0x", 5)); }), err::kInvalidCall);
  EXPECT_EQ(ErrorNumber([&] { db.DBName("a.db3\nDriver=/tmp/evil.so"); }), err::kInvalidCall);
  // A refused setter must leave the earlier value in place, and the registration below shows that
  // the object is still usable with it.
  EXPECT_EQ(db.DsName(), "Good");
  EXPECT_EQ(db.DBName(), dir_.File("good.db3"));
  db.AddTempODBCDsn();
  EXPECT_EQ(ProcessDataSources::File("Good"), dir_.File("good.db3"));
}

TEST_F(cDbFileTest, LoggedOnUserOpensNothingOnAPlainSourceWithoutFile) {
  const std::string file = dir_.File("other.db3");
  SqliteConnection::Open(file, true, false);
  ASSERT_TRUE(OdbcIni::WriteDsn("Other", "SQLite3 ODBC driver", {{"DATABASE", file}}));
  cDb db;
  db.DsName("Other");
  db.NTUserid(Value("ALICE"));
  // This returns without an error and without a connection, so success of the call alone does not
  // mean that Cn() can be dereferenced.
  db.InitConnection();
  EXPECT_EQ(db.Cn(), nullptr);
  // Without a network user the same source opens under the default user.
  db.NTUserid(Value("NONAME"));
  db.InitConnection();
  EXPECT_NE(db.Cn(), nullptr);
}

TEST_F(cDbFileTest, NetworkUserComesFromTheProcessAccount) {
  cDb db;
  db.DsName("NoSuchSource");
  // No NTUserid is set here, so the name has to come from the account: "alice" is stored as
  // "ALICE".
  UserAccount::OverrideName("alice");
  EXPECT_NO_THROW(db.InitConnection());  // logged-on user, no file: nothing to open
  EXPECT_EQ(basic::ToText(db.NTUserid()), "ALICE");
  EXPECT_EQ(Tamblin().gUserId, "");  // the field only

  cDb nobody;
  nobody.DsName("NoSuchSource");
  // An empty account name becomes NONAME. That user does try the data source, so the same unknown
  // name that was passed over for alice now raises an error.
  UserAccount::OverrideName("");
  EXPECT_NE(ErrorNumber([&] { nobody.InitConnection(); }), 0);  // opened under the default user
  EXPECT_EQ(basic::ToText(nobody.NTUserid()), "NONAME");

  // Setting the user explicitly also writes the library-wide gUserId, with the case kept; taking
  // it from the account, as above, leaves that one empty.
  nobody.NTUserid(Value("bob"));
  EXPECT_EQ(Tamblin().gUserId, "bob");
}

TEST_F(cDbFileTest, InitODBCConnectionRaisesWhatFails) {
  const std::string file = dir_.File("n.db3");
  SqliteConnection::Open(file, true, false);
  cDb db;
  db.DsName("NimbrelFile");
  db.DBName(file);
  db.AddTempODBCDsn();
  db.InitODBCConnection();
  const std::shared_ptr<Connection> before = db.Cn();
  ASSERT_NE(before, nullptr);
  // The file name still points at the good database, so the changed data source name alone must
  // make the second call fail, with the first connection kept.
  db.DsName("NoSuchSource");
  EXPECT_NE(ErrorNumber([&] { db.InitODBCConnection(); }), 0);
  EXPECT_EQ(db.Cn(), before);
  EXPECT_FALSE(db.fReadonly());
}

// ---- server logins --------------------------------------------------------

class cDbPostgresLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    UsePrivateOdbcFiles();
    ResetTamblinState();
    admin_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
    RunDdl(*admin_, NoticeSchemaDdl());
    for (const char* role : {"kwelmor", "TORVELIN"}) {
      // Roles belong to the whole PostgreSQL server and outlast the fresh database, so they may
      // already be there from an earlier test; creating one twice is an error.
      if (admin_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(role)}).IsNull()) {
        // Quoting keeps the capitals of TORVELIN, which PostgreSQL would otherwise fold to lower
        // case, giving a role of another name.
        admin_->Execute("CREATE ROLE " + QuoteIdent(role) + " LOGIN");
      }
      // Unlike the roles, these rights belong to objects of the new database, so they are granted
      // every time and not only when the role is created.
      admin_->Execute("GRANT USAGE ON SCHEMA public TO " + QuoteIdent(role));
      admin_->Execute("GRANT SELECT, UPDATE ON kadrix_ooak TO " + QuoteIdent(role));
    }
  }
  void TearDown() override { ResetTamblinState(); }

  // Asks the server who is logged in, so the tests check the login that took effect and not the
  // name the cDb holds.
  std::string CurrentUser(const cDb& db) { return basic::ToText(db.Cn()->Scalar("SELECT current_user")); }

  TempDir dir_;
  ScopedSettingsFile settings_{dir_};
  std::shared_ptr<Connection> admin_;
};

TEST_F(cDbPostgresLoginTest, WithoutNetworkUserTheSharedAccountLogsIn) {
  cDb db;
  db.DsName(PostgresDsn());
  // The settings file is empty in this test, so kwelmor is the built-in default for the shared
  // account.
  db.NTUserid(Value("NONAME"));
  db.InitConnection();
  EXPECT_EQ(CurrentUser(db), "kwelmor");
}

TEST_F(cDbPostgresLoginTest, NetworkUserLogsInUnderItsLowerCasedName) {
  cDb db;
  db.DsName(PostgresDsn());
  db.NTUserid(Value("POSTGRES"));
  db.InitConnection();
  EXPECT_EQ(CurrentUser(db), "postgres");
  EXPECT_EQ(basic::ToText(db.NTUserid()), "POSTGRES");
}

TEST_F(cDbPostgresLoginTest, ServiceUserLogsInAsItsReplacement) {
  cDb db;
  db.DsName(PostgresDsn());
  db.NTUserid(Value("MorvikUser"));
  db.InitConnection();
  EXPECT_EQ(CurrentUser(db), "TORVELIN");
  // The replacement shows in the object's own user, while the library-wide field keeps the name
  // that was set.
  EXPECT_EQ(basic::ToText(db.NTUserid()), "TORVELIN");
  EXPECT_EQ(Tamblin().gUserId, "MorvikUser");
}

// No password is made up: without the settings none is sent. Seen through
// the refusal's text, from which a password sent would have been blanked
// wherever it appears (a made-up one was the shared account's name or the
// user's own login).
TEST_F(cDbPostgresLoginTest, WithoutPasswordSettingsNoPasswordIsSent) {
  // Naming a role that does not exist provokes the refusal. The setting serves the NONAME case
  // alone; the other logs in under its own name in lower case.
  ASSERT_TRUE(IniFile(settings_.Path()).WriteString("ServerLogin", "SharedUser", "kwelmor_absent"));
  const std::pair<const char*, const char*> cases[] = {
      {"NONAME", "kwelmor_absent"},
      {"Nimbrel_Absent", "nimbrel_absent"},
  };
  for (const auto& [user, role] : cases) {
    SCOPED_TRACE(user);
    cDb db;
    db.DsName(PostgresDsn());
    db.NTUserid(Value(user));
    const Error e = CaughtError([&] { db.InitConnection(); });
    EXPECT_NE(std::string(e.what()).find(std::string("\"") + role + "\""), std::string::npos) << e.what();
    EXPECT_EQ(db.Cn(), nullptr);
  }
}

// A login the server does not know is told with the setting that mends it:
// the one that names the login, or, for the account's own name, the two
// that give the account another.
TEST_F(cDbPostgresLoginTest, ALoginTheServerDoesNotKnowNamesTheSettingThatGivesIt) {
  const std::string ini = settings_.Path();
  struct Case {
    const char* account;
    std::vector<std::pair<const char*, const char*>> settings;  // of [ServerLogin]
    std::string told;  // after the engine's text
  };
  // In order: an account tried under its own name, an account mapped to a login, and the shared
  // account. The mapping's ServiceUser is written in lower case and must still match the account
  // Nimbrel_Absent.
  const Case cases[] = {
      {"Nimbrel_Absent", {},
       "The server has no login nimbrel_absent, the name of the account that runs the program, in lower case: give "
       "the account a login the server has in [ServerLogin] of " + ini + ", ServiceUser=nimbrel_absent and "
       "ServiceLogin=<that login> (see docs/server.md, \"Logins\")."},
      {"Nimbrel_Absent", {{"ServiceUser", "nimbrel_absent"}, {"ServiceLogin", "nimbrel_absent_login"}},
       "The server has no login nimbrel_absent_login, which [ServerLogin] ServiceLogin of " + ini +
           " names: name there a login the server has for the account nimbrel_absent (see docs/server.md, "
           "\"Logins\")."},
      {"NONAME", {{"SharedUser", "kwelmor_absent"}},
       "The server has no login kwelmor_absent, which [ServerLogin] SharedUser of " + ini +
           " names: name there a login the server has (see docs/server.md, \"Logins\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    // Settings of the previous case would otherwise carry over, and the advice depends on which
    // keys are present. Removing a file that is not there is no error.
    std::filesystem::remove(ini);
    for (const auto& [key, value] : c.settings) ASSERT_TRUE(IniFile(ini).WriteString("ServerLogin", key, value));
    cDb db;
    db.DsName(PostgresDsn());
    db.NTUserid(Value(c.account));
    const Error e = CaughtError([&] { db.InitConnection(); });
    // Stops here when the list is empty, because front() below would then be undefined.
    ASSERT_FALSE(e.EngineErrors().empty());
    EXPECT_NE(e.EngineErrors().front().description.find("does not exist. " + c.told), std::string::npos)
        << e.EngineErrors().front().description;
    EXPECT_NE(e.Description().find(c.told), std::string::npos) << e.Description();
    EXPECT_EQ(db.Cn(), nullptr);
  }
}

TEST_F(cDbPostgresLoginTest, RefusedLoginNeverShowsThePassword) {
  // The same text serves as user and password. The server's refusal quotes the user name, so the
  // password's text would appear there without any password being printed, and it must be gone
  // from that place too.
  const std::string secret = "nimbrel_absent_login";
  IniFile ini(settings_.Path());
  ASSERT_TRUE(ini.WriteString("ServerLogin", "SharedUser", secret));
  ASSERT_TRUE(ini.WriteString("ServerLogin", "SharedPassword", secret));
  cDb db;
  db.DsName(PostgresDsn());
  db.NTUserid(Value("NONAME"));
  const Error e = CaughtError([&] { db.InitConnection(); });
  EXPECT_NE(e.Number(), 0);
  EXPECT_EQ(e.Source(), "cDB:InitConnection");
  EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << e.what();
  for (const auto& engine : e.EngineErrors()) {
    EXPECT_EQ(engine.description.find(secret), std::string::npos) << engine.description;
  }
  EXPECT_EQ(db.Cn(), nullptr);
}

// A refused login never carries the password in any form: not even masked,
// since a mask shows where the password's text occurs, and a one-letter
// password occurs in almost every word. The message names the data source
// and the user instead, and never a connection string.
TEST_F(cDbPostgresLoginTest, ARefusedLoginNamesTheDataSourceAndTheUserAndNotThePassword) {
  IniFile ini(settings_.Path());
  ASSERT_TRUE(ini.WriteString("ServerLogin", "SharedUser", "nimbrel_absent_user"));
  // A single common letter: blanking each occurrence would scatter asterisks through the message,
  // which the check for "*" below would catch. The user name contains it as well and must still
  // come out whole.
  ASSERT_TRUE(ini.WriteString("ServerLogin", "SharedPassword", "e"));
  cDb db;
  db.DsName(PostgresDsn());
  db.NTUserid(Value("NONAME"));
  const Error e = CaughtError([&] { db.InitConnection(); });
  // All the texts are joined so that each search covers the summary, the description and every
  // engine error at once.
  std::string texts = std::string(e.what()) + "\n" + e.Description();
  for (const auto& engine : e.EngineErrors()) texts += "\n" + engine.description;
  EXPECT_NE(texts.find("data source '" + PostgresDsn() + "'"), std::string::npos) << texts;
  EXPECT_NE(texts.find("as user 'nimbrel_absent_user' failed: the user or the database is not known to the server"),
            std::string::npos)
      << texts;
  EXPECT_EQ(texts.find("*"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("PWD"), std::string::npos) << texts;
  EXPECT_EQ(db.Cn(), nullptr);
}

// The statements of the rules database run on the connection's read-only
// peer under the role [ServerLogin] StructureReader names, else under the
// connection's own login, which the peer refuses when it is a superuser
// (the test server's), naming the setting.
TEST_F(cDbPostgresLoginTest, TheReadOnlyPeerLogsInAsTheStructureReader) {
  // Opens a new cDb on each call, so a setting written between two calls can take effect. The
  // result is either the peer's user or the error's number and description, which lets one string
  // comparison cover both outcomes. A failure of the main connection lies outside the try and
  // fails the test.
  const auto peer_user = [] {
    cDb db;
    db.DsName(PostgresDsn());
    db.NTUserid(Value("POSTGRES"));
    db.InitConnection();
    try {
      return basic::ToText(db.Cn()->OpenReadOnlyPeer()->Scalar("SELECT current_user"));
    } catch (const Error& e) {
      return std::to_string(e.Number()) + " " + e.Description();
    }
  };
  const std::string refused = peer_user();
  // Five characters take in the blank after the number, so a longer number with the same start
  // does not pass.
  EXPECT_EQ(refused.substr(0, 5), "3027 ") << refused;
  EXPECT_NE(refused.find("under the login 'postgres', which is a superuser"), std::string::npos) << refused;
  EXPECT_NE(refused.find("[ServerLogin] StructureReader"), std::string::npos) << refused;
  ASSERT_TRUE(IniFile(settings_.Path()).WriteString("ServerLogin", "StructureReader", "nimbrel_reader"));
  // The main login is still postgres, so the setting alone turns the refusal into a peer under
  // another role.
  EXPECT_EQ(peer_user(), "nimbrel_reader");
}

}  // namespace
}  // namespace nimbrel
