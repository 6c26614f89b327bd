#include "OdbcConnection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BasicRuntime.h"
#include "Error.h"
#include "HeldTableRows.h"
#include "OdbcIni.h"
#include "OdbcStatement.h"
#include "OdbcWatchdog.h"
#include "Recordset.h"
#include "SavedEnv.h"
#include "StatementsRun.h"
#include "TestDatabases.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

// A loopback port nothing listens on (bound, then released).
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  close(fd);
  return ntohs(addr.sin_port);
}

// The Error a call raises; fails the test when it raises none.
template <typename Call>
Error ErrorOf(Call call) {
  try {
    call();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return Error(0, "", "");
}

void ExpectOdbcFailure(const Error& e, std::string_view sqlstate, std::string_view text) {
  EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
  EXPECT_EQ(e.Description(), "ODBC--call failed.");
  EXPECT_FALSE(e.Source().empty());
  ASSERT_FALSE(e.EngineErrors().empty());
  if (!sqlstate.empty()) {
    EXPECT_EQ(e.EngineErrors()[0].sqlstate, sqlstate);
  }
  EXPECT_NE(e.EngineErrors()[0].description.find(text), std::string::npos)
      << e.EngineErrors()[0].description;
}

// ---- without a server ------------------------------------------------------

TEST(OdbcConnectionTest, RefusesDataSourceNamesThatCouldAlterTheConnectionString) {
  const std::vector<std::string> names = {"", "a;UID=x", "a=b", "{a}", "a}", std::string("a\0b", 3), "a\nb", "a\r"};
  for (const std::string& dsn : names) {
    const Error e = ErrorOf([&] { OdbcConnection::Open(dsn, "", "", false); });
    EXPECT_EQ(e.Number(), err::kInvalidCall) << dsn;
  }
}

TEST(OdbcConnectionTest, UnknownDataSourceNamesTheReason) {
  TempDir dir;
  test::SavedEnv ini("ODBCINI", dir.File("odbc.ini"));
  const Error e = ErrorOf([] { OdbcConnection::Open("NimbrelNoSuchSource", "", "", false); });
  ExpectOdbcFailure(e, "IM002", "Data source name not found");
}

TEST(OdbcIniTest, WritesFindsReadsAndRemovesAUserDataSource) {
  TempDir dir;
  test::SavedEnv ini("ODBCINI", dir.File("odbc.ini"));
  const std::string dsn = "NimbrelIniProbe";

  EXPECT_FALSE(OdbcIni::IsDsnPresent(dsn));
  ASSERT_TRUE(OdbcIni::WriteDsn(dsn, "PostgreSQL Unicode",
                                {{"Servername", "127.0.0.1"}, {"Port", "5999"}, {"Database", "nimbrel"}}));
  EXPECT_TRUE(OdbcIni::IsDsnPresent(dsn));
  EXPECT_TRUE(OdbcIni::IsDsnPresent("nimbrelinIPROBE"));
  EXPECT_FALSE(OdbcIni::IsDsnPresent("NimbrelIni"));
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Driver"), "PostgreSQL Unicode");
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Port"), "5999");
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Missing"), "");

  // Writing again replaces the data source rather than merging into it.
  ASSERT_TRUE(OdbcIni::WriteDsn(dsn, "PostgreSQL Unicode", {{"Servername", "localhost"}}));
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Servername"), "localhost");
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Port"), "");

  EXPECT_TRUE(OdbcIni::RemoveDsn(dsn));
  EXPECT_FALSE(OdbcIni::IsDsnPresent(dsn));
  EXPECT_EQ(OdbcIni::GetAttribute(dsn, "Servername"), "");
}

TEST(OdbcIniTest, RefusesEntriesThatWouldBreakTheFile) {
  TempDir dir;
  test::SavedEnv ini("ODBCINI", dir.File("odbc.ini"));
  struct Case {
    std::string dsn;
    std::string key;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"Probe\n[Other]", "Port", "1"},
      {"Probe]", "Port", "1"},
      {"Probe", "Port\nDriver", "1"},
      {"Probe", "Port=Driver", "1"},
      {"Probe", "Port", "1\nDriver=/tmp/evil.so"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(OdbcIni::WriteDsn(c.dsn, "PostgreSQL Unicode", {{c.key, c.value}})) << c.dsn << c.key << c.value;
    EXPECT_FALSE(OdbcIni::IsDsnPresent("Probe"));
    EXPECT_FALSE(OdbcIni::IsDsnPresent("Other"));
  }
}

// ---- on the test server ------------------------------------------------------

class OdbcConnectionPostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    cn_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
  }

  std::shared_ptr<OdbcConnection> Second() { return OdbcConnection::Open(PostgresDsn(), "", "", false); }

  // Registers another data source for the test server's driver in a private
  // user file (which stays in force for the test) and returns its name.
  std::string WriteOtherDsn(const std::string& port, std::map<std::string, std::string> extra = {}) {
    ini_.emplace("ODBCINI", dir_.File("other-odbc.ini"));
    extra.insert({{"Servername", "127.0.0.1"}, {"Port", port}, {"Database", "nimbrel"}, {"Username", "postgres"}});
    EXPECT_TRUE(OdbcIni::WriteDsn("NimbrelOther", "PostgreSQL Unicode", extra));
    return "NimbrelOther";
  }

  // All rows of a query, each column read through Get().
  static std::vector<std::vector<Value>> Rows(Connection& cn, std::string_view sql,
                                              std::initializer_list<Value> params = {}) {
    auto st = cn.Prepare(sql);
    st->Bind(std::span<const Value>(params.begin(), params.size()));
    std::vector<std::vector<Value>> rows;
    while (st->Step()) {
      auto& row = rows.emplace_back();
      for (int i = 0; i < st->ColumnCount(); ++i) row.push_back(st->Get(i));
    }
    return rows;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  std::optional<test::SavedEnv> ini_;
};

TEST_F(OdbcConnectionPostgresTest, OpensTheDataSourceByName) {
  EXPECT_EQ(cn_->Kind(), Backend::Odbc);
  EXPECT_EQ(cn_->Name(), PostgresDsn());
  EXPECT_TRUE(cn_->Updatable());
  EXPECT_TRUE(cn_->SqlDialect().server);
  EXPECT_EQ(cn_->RowIdColumn(), "ctid");
  EXPECT_EQ(std::static_pointer_cast<OdbcConnection>(cn_)->DbmsName(), "PostgreSQL");
  EXPECT_EQ(cn_->Scalar("SELECT current_database()").RawString(), "nimbrel");
}

TEST_F(OdbcConnectionPostgresTest, TextRoundTripsThroughBoundParameters) {
  cn_->Execute("CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT, tag VARCHAR(20))");
  const std::vector<std::string> texts = {
      "O'Brien",
      "'; DROP TABLE note; --",
      "",
      "tab\tand\r\nline ends",
      "déjà vu, Ωmega, €, 𝄞",
      std::string(5000, 'x') + "é" + std::string(3000, 'y'),
  };
  int32_t id = 0;
  for (const std::string& text : texts) {
    ++id;
    EXPECT_EQ(cn_->Execute("INSERT INTO note (id, body, tag) VALUES (?, ?, ?)",
                           {Value(id), Value(text), Value(text.substr(0, 5))}),
              1);
    const Value back = cn_->Scalar("SELECT body FROM note WHERE id = ?", {Value(id)});
    ASSERT_EQ(back.Type(), VType::String) << text;
    EXPECT_EQ(back.RawString(), text);
    EXPECT_EQ(cn_->Scalar("SELECT id FROM note WHERE body = ?", {Value(text)}).RawLong(), id);
  }
  EXPECT_TRUE(cn_->TableExists("note"));
}

TEST_F(OdbcConnectionPostgresTest, EveryValueTypeRoundTrips) {
  cn_->Execute(
      "CREATE TABLE typed (id INTEGER PRIMARY KEY, i SMALLINT, l INTEGER, s REAL, d DOUBLE PRECISION, "
      "t CITEXT, dt TIMESTAMP)");
  struct Case {
    const char* what;
    Value i, l, s, d, t, dt;
  };
  const std::vector<Case> cases = {
      {"typical", Value(int16_t{-32768}), Value(int32_t{2147483647}), Value(1.5f), Value(-1.0e300),
       Value("Mixed Case"), Value::Date(45292.75)},  // 2024-01-01 18:00
      {"zeros", Value(int16_t{0}), Value(int32_t{0}), Value(0.0f), Value(0.0), Value(""), Value::Date(0.0)},
      {"before the zero date", Value(int16_t{32767}), Value(int32_t{-2147483647 - 1}), Value(-3.25e-20f),
       Value(1.0 / 3.0), Value("x"), Value::Date(-1.25)},  // 1899-12-29 06:00
      {"nulls", Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null()},
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    ++id;
    cn_->Execute("INSERT INTO typed (id, i, l, s, d, t, dt) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {Value(id), c.i, c.l, c.s, c.d, c.t, c.dt});
    const auto rows = Rows(*cn_, "SELECT i, l, s, d, t, dt FROM typed WHERE id = ?", {Value(id)});
    ASSERT_EQ(rows.size(), 1u) << c.what;
    const std::vector<Value> expected = {c.i, c.l, c.s, c.d, c.t, c.dt};
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_TRUE(rows[0][k].SameAs(expected[k])) << c.what << " column " << k << ": " << rows[0][k].Debug()
                                                 << " != " << expected[k].Debug();
    }
  }
  // Empty binds as Null; Boolean binds as the classic -1/0 Integer.
  cn_->Execute("INSERT INTO typed (id, t, i) VALUES (?, ?, ?)", {Value(99), Value(), Value(true)});
  EXPECT_TRUE(cn_->Scalar("SELECT t FROM typed WHERE id = 99").IsNull());
  EXPECT_TRUE(cn_->Scalar("SELECT i FROM typed WHERE id = 99").SameAs(Value(int16_t{-1})));
}

TEST_F(OdbcConnectionPostgresTest, ColumnsDescribeTheirNamesAndTypes) {
  cn_->Execute(
      "CREATE TABLE \"Shape\" (id INTEGER PRIMARY KEY, n SMALLINT, big BIGINT, r REAL, f DOUBLE PRECISION, "
      "num NUMERIC(10,2), flag BOOLEAN, name CITEXT, label VARCHAR(8), body TEXT, day DATE, at TIMESTAMP, "
      "clock TIME)");
  cn_->Execute(
      "INSERT INTO \"Shape\" VALUES (1, 2, 5000000000, 1.5, 2.5, 12.25, TRUE, 'n', 'l', 'b', '2024-02-29', "
      "'2024-02-29 12:00:00', '18:00:00')");
  auto st = cn_->Prepare(
      "SELECT id, n, big, r, f, num, flag, name, label, body, day, at, clock, count(*) OVER () AS total "
      "FROM \"Shape\"");
  st->Bind({});
  ASSERT_TRUE(st->Step());
  struct Expect {
    const char* name;
    VType type;
    Value value;
  };
  const std::vector<Expect> expected = {
      {"id", VType::Long, Value(int32_t{1})},
      {"n", VType::Integer, Value(int16_t{2})},
      {"big", VType::Long, Value(5000000000.0)},  // past 32 bits: Double
      {"r", VType::Single, Value(1.5f)},
      {"f", VType::Double, Value(2.5)},
      {"num", VType::Double, Value(12.25)},
      {"flag", VType::Boolean, Value(true)},
      {"name", VType::String, Value("n")},
      {"label", VType::String, Value("l")},
      {"body", VType::String, Value("b")},
      {"day", VType::Date, Value::Date(45351.0)},
      {"at", VType::Date, Value::Date(45351.5)},
      {"clock", VType::Date, Value::Date(0.75)},   // a time of day: the day's fraction
      {"total", VType::Long, Value(int32_t{1})},  // BIGINT within 32 bits: Long
  };
  ASSERT_EQ(st->ColumnCount(), static_cast<int>(expected.size()));
  for (int k = 0; k < st->ColumnCount(); ++k) {
    const Expect& e = expected[static_cast<size_t>(k)];
    EXPECT_EQ(st->Column(k).name, e.name);
    EXPECT_EQ(st->Column(k).type, e.type) << e.name;
    // Not asked of the driver: it would read the catalog for it first.
    EXPECT_EQ(st->Column(k).base_table, "") << e.name;
  }
  // Read out of order: later columns first, then earlier ones again.
  for (int k = st->ColumnCount() - 1; k >= 0; --k) {
    const Expect& e = expected[static_cast<size_t>(k)];
    EXPECT_TRUE(st->Get(k).SameAs(e.value)) << e.name << ": " << st->Get(k).Debug();
  }
  EXPECT_TRUE(st->Get(0).SameAs(Value(int32_t{1})));
  EXPECT_FALSE(st->Step());
}

TEST_F(OdbcConnectionPostgresTest, PreparedStatementRunsAgainWithNewBindings) {
  cn_->Execute("CREATE TABLE seq (n INTEGER)");
  auto insert = cn_->Prepare("INSERT INTO seq (n) VALUES (?)");
  for (int32_t n = 1; n <= 5; ++n) {
    const Value v(n);
    insert->Bind(std::span<const Value>(&v, 1));
    EXPECT_FALSE(insert->Step());
    EXPECT_EQ(insert->Changes(), 1);
  }
  EXPECT_EQ(cn_->Execute("UPDATE seq SET n = n + 10 WHERE n > ?", {Value(int32_t{2})}), 3);
  EXPECT_EQ(cn_->Execute("DELETE FROM seq WHERE n = ?", {Value(int32_t{999})}), 0);

  auto select = cn_->Prepare("SELECT n FROM seq ORDER BY n");
  select->Bind({});
  ASSERT_TRUE(select->Step());
  EXPECT_EQ(select->Get(0).RawLong(), 1);
  select->Reset();
  int rows = 0;
  while (select->Step()) ++rows;
  EXPECT_EQ(rows, 5);
  EXPECT_FALSE(select->Step());

  const Error e = ErrorOf([&] {
    insert->Bind({});
    insert->Step();
  });
  ExpectOdbcFailure(e, "", "");  // the driver counts them as it sends the statement
}

TEST_F(OdbcConnectionPostgresTest, CitextComparesIgnoringCase) {
  cn_->Execute("CREATE TABLE word (w CITEXT PRIMARY KEY)");
  cn_->Execute("INSERT INTO word (w) VALUES (?), (?), (?)", {Value("Alpha"), Value("beta"), Value("GAMMA")});
  EXPECT_EQ(cn_->Scalar("SELECT w FROM word WHERE w = ?", {Value("ALPHA")}).RawString(), "Alpha");
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM word WHERE w IN (?, ?)", {Value("BETA"), Value("gamma")}).RawLong(), 2);
  const auto ordered = Rows(*cn_, "SELECT w FROM word ORDER BY w");
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(ordered[1][0].RawString(), "beta");
  const Error e = ErrorOf([&] { cn_->Execute("INSERT INTO word (w) VALUES (?)", {Value("alpha")}); });
  EXPECT_TRUE(e.IsConstraintViolation());
}

TEST_F(OdbcConnectionPostgresTest, EngineFailuresCarryTheServersErrors) {
  cn_->Execute("CREATE TABLE keyed (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
  cn_->Execute("INSERT INTO keyed (id, v) VALUES (1, 'a')");

  const Error duplicate = ErrorOf([&] { cn_->Execute("INSERT INTO keyed (id, v) VALUES (?, 'b')", {Value(1)}); });
  ExpectOdbcFailure(duplicate, "23505", "duplicate key");
  EXPECT_TRUE(duplicate.IsConstraintViolation());
  EXPECT_NE(duplicate.EngineErrors()[0].number, 0);

  const Error not_null = ErrorOf([&] { cn_->Execute("INSERT INTO keyed (id, v) VALUES (2, ?)", {Value::Null()}); });
  ExpectOdbcFailure(not_null, "23502", "null value");
  EXPECT_TRUE(not_null.IsConstraintViolation());

  const Error missing = ErrorOf([&] { cn_->Scalar("SELECT nosuch FROM keyed"); });
  ExpectOdbcFailure(missing, "42703", "column \"nosuch\" does not exist");
  EXPECT_FALSE(missing.IsConstraintViolation());

  // The connection is still usable after failures.
  EXPECT_EQ(cn_->Scalar("SELECT v FROM keyed WHERE id = 1").RawString(), "a");
}

TEST_F(OdbcConnectionPostgresTest, TransactionsShowToOthersOnlyWhenCommitted) {
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY)");
  auto other = Second();
  const auto count = [&] { return other->Scalar("SELECT count(*) FROM ledger").RawLong(); };

  cn_->BeginTrans();
  EXPECT_TRUE(cn_->InTransaction());
  ExpectOdbcFailure(ErrorOf([&] { cn_->BeginTrans(); }), "25000", "already open");
  cn_->Execute("INSERT INTO ledger (id) VALUES (1)");
  EXPECT_EQ(count(), 0);
  cn_->Rollback();
  EXPECT_FALSE(cn_->InTransaction());
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM ledger").RawLong(), 0);

  cn_->BeginTrans();
  cn_->Execute("INSERT INTO ledger (id) VALUES (1)");
  // A failed write undoes only itself, not the transaction's earlier work.
  EXPECT_TRUE(ErrorOf([&] { cn_->Execute("INSERT INTO ledger (id) VALUES (1)"); }).IsConstraintViolation());
  cn_->Execute("INSERT INTO ledger (id) VALUES (2)");
  EXPECT_EQ(count(), 0);
  cn_->CommitTrans();
  EXPECT_EQ(count(), 2);

  // Back in autocommit: a plain statement shows at once.
  cn_->Execute("INSERT INTO ledger (id) VALUES (3)");
  EXPECT_EQ(count(), 3);
  ExpectOdbcFailure(ErrorOf([&] { cn_->CommitTrans(); }), "25000", "No transaction");

  {
    Transaction guard(*cn_);
    cn_->Execute("INSERT INTO ledger (id) VALUES (4)");
  }
  EXPECT_FALSE(cn_->InTransaction());
  EXPECT_EQ(count(), 3);
}

// A write's savepoint stays set until the next write's is set, in the same
// statement; savepoints of the caller's own set before or after it, rolled
// back to or released, leave each write undoing only itself.
TEST_F(OdbcConnectionPostgresTest, AWritesSavepointGoesWithTheNextOnesAndEachFailedWriteUndoesOnlyItself) {
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY)");
  const auto insert = [&](int id) { cn_->Execute("INSERT INTO ledger (id) VALUES (?)", {Value(id)}); };
  const auto fails = [&](int id) { EXPECT_TRUE(ErrorOf([&] { insert(id); }).IsConstraintViolation()) << id; };
  const auto executes = [] { return StatementsRun::Of(Backend::Odbc).executes; };
  cn_->BeginTrans();
  insert(1);
  const int64_t before = executes();
  insert(2);
  insert(3);
  EXPECT_EQ(executes(), before + 4) << "a write is its savepoint's statement and its own";
  fails(3);
  insert(4);
  // Rolled back to one set before a write's: the write goes, the next stays.
  cn_->Savepoint("earlier");
  insert(5);
  cn_->RollbackToSavepoint("earlier");
  insert(6);
  cn_->ReleaseSavepoint("earlier");
  // One set after a write's, and one in between two writes.
  insert(7);
  cn_->Savepoint("later");
  insert(8);
  fails(8);
  cn_->RollbackToSavepoint("later");
  cn_->ReleaseSavepoint("later");
  insert(9);
  fails(1);
  cn_->CommitTrans();
  std::vector<int64_t> ids;
  auto st = cn_->Prepare("SELECT id FROM ledger ORDER BY id");
  while (st->Step()) ids.push_back(basic::CLng(st->Get(0)));
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 4, 6, 7, 9}));
}

// A read or a write that fails inside a transaction undoes only itself, as
// on a file: the transaction goes on and commits what came before and after
// it. Reads after reads set no savepoint. A statement of another kind (here
// DDL) that fails ends the transaction, which then refuses every statement
// but a rollback, naming the failure, and its commit must not look as if it
// kept anything; a rollback to a savepoint set before the failure takes the
// transaction back.
TEST_F(OdbcConnectionPostgresTest, AFailedReadUndoesOnlyItselfAndAnotherFailureEndsTheTransaction) {
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY)");
  cn_->Execute("INSERT INTO ledger (id) VALUES (1)");
  const auto fail_a_read = [&] {
    ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar("SELECT 1 / (count(*) - 1) FROM ledger WHERE id = 1"); }),
                      "22012", "division by zero");
  };
  const auto count = [&] { return cn_->Scalar("SELECT count(*) FROM ledger").RawLong(); };
  const auto executes = [] { return StatementsRun::Of(Backend::Odbc).executes; };

  cn_->BeginTrans();
  cn_->Execute("INSERT INTO ledger (id) VALUES (2)");
  fail_a_read();
  EXPECT_EQ(count(), 2) << "the write before the failed read stays";
  const int64_t before = executes();
  count();
  count();
  EXPECT_EQ(executes(), before + 2) << "reads after reads run past the same savepoint";
  fail_a_read();
  fail_a_read();
  cn_->Execute("INSERT INTO ledger (id) VALUES (3)");
  ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar("SELECT missing FROM ledger"); }), "42703", "missing");
  cn_->Execute("INSERT INTO ledger (id) VALUES (4)");
  cn_->CommitTrans();
  EXPECT_EQ(count(), 4) << "everything but the failed reads was kept";

  const auto fail_ddl = [&] {
    ExpectOdbcFailure(ErrorOf([&] { cn_->Execute("CREATE TABLE ledger (id INTEGER)"); }), "42P07", "ledger");
  };
  for (const bool statement_after : {false, true}) {
    SCOPED_TRACE(statement_after ? "a statement after the failure" : "the commit right after it");
    cn_->BeginTrans();
    cn_->Execute("INSERT INTO ledger (id) VALUES (5)");
    fail_ddl();
    if (statement_after) {
      ExpectOdbcFailure(ErrorOf([&] { cn_->Execute("INSERT INTO ledger (id) VALUES (6)"); }), "25P02", "ledger");
    }
    const Error commit = ErrorOf([&] { cn_->CommitTrans(); });
    ExpectOdbcFailure(commit, "25P02", "ledger");
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(count(), 4) << "nothing of the transaction was kept";
  }
  // The next transaction starts clean, and one past a savepoint goes on.
  cn_->BeginTrans();
  cn_->Execute("INSERT INTO ledger (id) VALUES (5)");
  cn_->Savepoint("step");
  cn_->Execute("DELETE FROM ledger WHERE id = 5");
  fail_ddl();
  cn_->RollbackToSavepoint("step");
  cn_->ReleaseSavepoint("step");
  cn_->CommitTrans();
  EXPECT_EQ(count(), 5);
}

// A read is undone alone whatever its text begins with; a write through a
// WITH is no read, so a later failed read does not take it back.
TEST_F(OdbcConnectionPostgresTest, AFailedReadUndoesOnlyItselfWhateverItsFirstWord) {
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY, f DOUBLE PRECISION)");
  cn_->Execute("INSERT INTO ledger (id, f) VALUES (1, 1e-50)");
  const auto count = [&] { return cn_->Scalar("SELECT count(*) FROM ledger").RawLong(); };

  cn_->BeginTrans();
  cn_->Execute("INSERT INTO ledger (id) VALUES (2)");
  for (const char* read : {"WITH x AS (SELECT CAST(f AS REAL) AS r FROM ledger) SELECT r FROM x",
                           "(SELECT CAST(f AS REAL) FROM ledger) UNION (SELECT 1)",
                           "-- the ledger\nSELECT CAST(f AS REAL) FROM ledger WHERE 'for update' <> ''"}) {
    ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar(read); }), "22003", "underflow");
  }
  EXPECT_EQ(count(), 2) << "the transaction goes on";
  cn_->Scalar("WITH w AS (INSERT INTO ledger (id) VALUES (3) RETURNING id) SELECT id FROM w");
  ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar("WITH x AS (SELECT CAST(f AS REAL) FROM ledger) SELECT * FROM x"); }),
                    "22003", "underflow");
  cn_->CommitTrans();
  EXPECT_EQ(count(), 3) << "the write through a WITH stays";
}

// Held rows go before a statement that concerns them and before the
// commit, never into a transaction a failure ended, and a send that fails
// at the commit keeps nothing of the transaction.
TEST_F(OdbcConnectionPostgresTest, HeldRowsGoBeforeWhatConcernsThemAndNeverPastTheTransaction) {
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY)");
  cn_->Execute("CREATE TABLE other (id INTEGER)");
  auto held_rows = std::make_shared<test::HeldTableRows>(*cn_, "ledger");
  test::HeldTableRows& held = *held_rows;
  cn_->SetHeld(held_rows);
  const auto stored = [&] { return Second()->Scalar("SELECT count(*) FROM ledger").RawLong(); };
  EXPECT_FALSE(cn_->TakesHeldWrites()) << "outside a transaction everything is written at once";

  cn_->BeginTrans();
  EXPECT_TRUE(cn_->TakesHeldWrites());
  held.Hold(1);
  cn_->Scalar("SELECT count(*) FROM other");
  EXPECT_TRUE(held.Holding()) << "a read of another table does not send them";
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM ledger").RawLong(), 1) << "a read of theirs sees them";
  held.Hold(2);
  cn_->Execute("INSERT INTO other (id) VALUES (1)");
  EXPECT_FALSE(held.Holding()) << "a write goes after them";
  held.Hold(3);
  cn_->CommitTrans();
  EXPECT_EQ(held.sends, 3);
  EXPECT_EQ(stored(), 3) << "the commit sends them first";

  cn_->BeginTrans();
  held.Hold(4);
  cn_->Rollback();
  EXPECT_EQ(held.drops, 1);
  EXPECT_FALSE(held.Holding());

  // A failed read undoes only itself: the rows stay held and go at the commit.
  cn_->BeginTrans();
  held.Hold(4);
  ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar("SELECT 1 / (count(*) - 1) FROM other"); }), "22012",
                    "division by zero");
  EXPECT_TRUE(held.Holding());
  cn_->CommitTrans();
  EXPECT_EQ(held.sends, 4);
  EXPECT_EQ(stored(), 4);

  // A failed statement that ends the transaction (a locking read): the
  // rows are dropped, never sent into it, and the commit says what ended it.
  cn_->BeginTrans();
  held.Hold(5);
  ExpectOdbcFailure(ErrorOf([&] { cn_->Scalar("SELECT id / 0 FROM other FOR UPDATE"); }), "22012",
                    "division by zero");
  ExpectOdbcFailure(ErrorOf([&] { cn_->CommitTrans(); }), "25P02", "division by zero");
  EXPECT_EQ(held.drops, 2);
  EXPECT_EQ(held.sends, 4);

  // Rows the commit cannot store (a key taken): nothing of the transaction is kept.
  cn_->BeginTrans();
  cn_->Execute("INSERT INTO other (id) VALUES (2)");
  held.Hold(6);
  held.Hold(1);
  const Error commit = ErrorOf([&] { cn_->CommitTrans(); });
  ExpectOdbcFailure(commit, "25P02", "the writes held for it could not be stored");
  EXPECT_NE(commit.EngineErrors()[0].description.find("duplicate key"), std::string::npos)
      << commit.EngineErrors()[0].description;
  EXPECT_FALSE(cn_->InTransaction());
  EXPECT_EQ(stored(), 4);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM other").RawLong(), 1);
}

TEST_F(OdbcConnectionPostgresTest, ReadOnlyConnectionRefusesWrites) {
  cn_->Execute("CREATE TABLE fixed (id INTEGER)");
  auto reader = OdbcConnection::Open(PostgresDsn(), "", "", /*read_only=*/true);
  EXPECT_FALSE(reader->Updatable());
  EXPECT_EQ(reader->Scalar("SELECT count(*) FROM fixed").RawLong(), 0);
  ExpectOdbcFailure(ErrorOf([&] { reader->Execute("INSERT INTO fixed (id) VALUES (1)"); }), "25006", "read-only");

  // A data source that declares itself read-only.
  const std::string dsn = WriteOtherDsn(OdbcIni::GetAttribute(PostgresDsn(), "Port"), {{"ReadOnly", "1"}});
  auto declared = OdbcConnection::Open(dsn, "", "", /*read_only=*/false);
  EXPECT_FALSE(declared->Updatable());
  EXPECT_EQ(declared->Scalar("SELECT count(*) FROM fixed").RawLong(), 0);
}

// A site's data source may have the driver read results through a server
// cursor, some rows at a time (UseDeclareFetch, Fetch rows a time). A read
// or write that fails inside the transaction is undone by a rollback to a
// savepoint, which closes every cursor opened after it: a read being
// stepped around such failures still reads all its rows, and what the
// transaction wrote around them stays.
TEST_F(OdbcConnectionPostgresTest, AReadThroughAServerCursorOutlivesTheFailuresUndoneWhileItIsStepped) {
  constexpr int kRows = 180;
  cn_->Execute("CREATE TABLE ledger (id INTEGER PRIMARY KEY, v INTEGER)");
  cn_->Execute("INSERT INTO ledger (id, v) SELECT g, g FROM generate_series(1, " + std::to_string(kRows) + ") g");
  // A notice of two groups whose read for the whole notice fails (group
  // 11's second emission), where group 13's own read does not.
  cn_->Execute("CREATE TABLE grp (grp_id INTEGER PRIMARY KEY, ntc_id INTEGER)");
  cn_->Execute("CREATE TABLE emiss (grp_id INTEGER, seq_no SMALLINT, PRIMARY KEY (grp_id, seq_no))");
  cn_->Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (11, 1), (13, 1)");
  cn_->Execute("INSERT INTO emiss (grp_id, seq_no) VALUES (11, 1), (11, 2), (13, 1)");
  const std::string dsn = WriteOtherDsn(OdbcIni::GetAttribute(PostgresDsn(), "Port"),
                                        {{"UseDeclareFetch", "1"}, {"Fetch", "50"}});
  auto cn = OdbcConnection::Open(dsn, "", "", false);
  cn->BeginTrans();
  cn->KeepGroupReads(true);
  auto outer = cn->Prepare("SELECT id, v FROM ledger ORDER BY id");
  int read = 0;
  while (outer->Step()) {
    ++read;
    ASSERT_EQ(outer->Get(0).RawLong(), read);
    switch (read % 4) {
      case 0:  // a read that fails
        ExpectOdbcFailure(ErrorOf([&] { cn->Scalar("SELECT 1 / (v - ?) FROM ledger WHERE id = ?", {Value(read), Value(read)}); }),
                          "22012", "division by zero");
        break;
      case 1:  // a write that fails
        ExpectOdbcFailure(ErrorOf([&] { cn->Execute("INSERT INTO ledger (id, v) VALUES (?, 0)", {Value(read)}); }),
                          "23505", "ledger");
        break;
      case 2: {  // a write that is kept, then a read left open past a failure
        cn->Execute("UPDATE ledger SET v = -v WHERE id = ?", {Value(read)});
        auto inner = cn->Prepare("SELECT id FROM ledger WHERE id >= ? ORDER BY id");
        inner->Bind(std::vector<Value>{Value(read)});
        ASSERT_TRUE(inner->Step());
        ExpectOdbcFailure(ErrorOf([&] { cn->Scalar("SELECT 1 / 0"); }), "22012", "division by zero");
        int inner_rows = 1;
        while (inner->Step()) ++inner_rows;
        EXPECT_EQ(inner_rows, kRows - read + 1);
        break;
      }
      default:  // a group's read whose read for the whole notice fails
        EXPECT_EQ(basic::CLng(cn->Scalar("SELECT seq_no FROM emiss WHERE grp_id = ? AND 10 / (seq_no - 2) <> 0",
                                         {Value(13)})),
                  1);
        break;
    }
  }
  EXPECT_EQ(read, kRows);
  cn->CommitTrans();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM ledger WHERE v < 0").RawLong(), kRows / 4);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM ledger").RawLong(), kRows);
}

// The server types a statement's values from where each stands, on the
// run's connection and the read-only peer alike, run after run: an Integer
// compares with a VARCHAR column, and each value converts as its type.
TEST_F(OdbcConnectionPostgresTest, ValuesAreTypedByWhereTheyStand) {
  cn_->Execute("CREATE TABLE probe (v VARCHAR(10), f DOUBLE PRECISION, d TIMESTAMP)");
  cn_->Execute("INSERT INTO probe VALUES ('5', 0.1, '2026-01-02 03:04:05')");
  auto peer = cn_->OpenReadOnlyPeer();
  const Value when = Value::Date(46024.0 + (3 * 3600 + 4 * 60 + 5) / 86400.0);
  const std::vector<Value> values{Value(int16_t{5}), Value(int32_t{70000}), Value(0.1), Value(1.0f / 3), Value(true),
                                  when, Value("x")};
  const std::vector<std::string> texts{"5", "70000", "0.10000000000000001", "0.333333343", "-1",
                                       "2026-01-02 03:04:05", "x"};
  cn_->BeginTrans();
  for (Connection* c : {cn_.get(), peer.get()}) {
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(testing::Message() << (c == peer.get() ? "peer" : "own") << " run " << run);
      EXPECT_EQ(c->Scalar("SELECT count(*) FROM probe WHERE v = ?", {Value(int16_t{5})}).NumberAsDouble(), 1);
      EXPECT_EQ(c->Scalar("SELECT count(*) FROM probe WHERE d = ? AND f = ?", {when, Value(0.1)}).NumberAsDouble(), 1);
      for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(basic::CStr(c->Scalar("SELECT ?::text", {values[i]})), texts[i]);
      }
    }
  }
  cn_->Rollback();
}

TEST_F(OdbcConnectionPostgresTest, CatalogAnswersAsTheServerSpells) {
  cn_->Execute("CREATE TABLE a_b (\"Zeta\" INTEGER, alpha TEXT, mid SMALLINT, PRIMARY KEY (mid, \"Zeta\"))");
  // Matches "a_b" if '_' were taken as a wildcard.
  cn_->Execute("CREATE TABLE axb (other INTEGER PRIMARY KEY)");
  cn_->Execute("CREATE TABLE plain (x INTEGER)");
  // Names that look like the catalog read's own "length:name" lists.
  cn_->Execute("CREATE TABLE odd (\"12:ab\" INTEGER, \"Größe\" TEXT, \"3:x\" TEXT, PRIMARY KEY (\"3:x\", \"12:ab\"))");
  const std::vector<std::string> odd_columns{"12:ab", "Größe", "3:x"};
  const std::vector<std::string> odd_key{"3:x", "12:ab"};
  EXPECT_EQ(cn_->TableColumns("odd"), odd_columns);
  EXPECT_EQ(cn_->PrimaryKey("odd"), odd_key);
  EXPECT_TRUE(cn_->TableExists("a_b"));
  EXPECT_TRUE(cn_->TableExists("A_B"));
  EXPECT_FALSE(cn_->TableExists("a%"));
  EXPECT_FALSE(cn_->TableExists("nosuch"));
  // A list of names is one question.
  const int64_t before_list = StatementsRun::Of(Backend::Odbc).catalog;
  const std::string_view listed[] = {"A_B", "a%", "plain", "nosuch", "Odd"};
  EXPECT_EQ(cn_->AbsentTables(listed), (std::vector<std::string>{"a%", "nosuch"}));
  EXPECT_EQ(StatementsRun::Of(Backend::Odbc).catalog, before_list + 1);
  EXPECT_EQ(cn_->TableColumns("a_b"), (std::vector<std::string>{"Zeta", "alpha", "mid"}));
  EXPECT_EQ(cn_->TableColumns("nosuch"), std::vector<std::string>{});
  EXPECT_EQ(cn_->PrimaryKey("a_b"), (std::vector<std::string>{"mid", "Zeta"}));
  EXPECT_EQ(cn_->PrimaryKey("plain"), std::vector<std::string>{});
  // Inside a transaction every table is read at once, with the same answers
  // (a key in its own order, not the columns'), and no driver catalog call.
  cn_->BeginTrans();
  const int64_t asked = StatementsRun::Of(Backend::Odbc).catalog;
  EXPECT_EQ(cn_->PrimaryKey("A_B"), (std::vector<std::string>{"mid", "Zeta"}));
  EXPECT_EQ(cn_->PrimaryKey("plain"), std::vector<std::string>{});
  EXPECT_EQ(cn_->PrimaryKey("axb"), std::vector<std::string>{"other"});
  EXPECT_EQ(cn_->TableColumns("a_b"), (std::vector<std::string>{"Zeta", "alpha", "mid"}));
  EXPECT_TRUE(cn_->TableExists("A_B"));
  EXPECT_EQ(cn_->TableColumns("odd"), odd_columns);
  EXPECT_EQ(cn_->PrimaryKey("odd"), odd_key);
  EXPECT_EQ(StatementsRun::Of(Backend::Odbc).catalog, asked);
  EXPECT_FALSE(cn_->TableExists("a%"));
  EXPECT_EQ(cn_->TableColumns("nosuch"), std::vector<std::string>{});
  cn_->Rollback();
}

// Two columns of one table whose names differ only in case, and a table
// whose name has capitals: the catalog gives each name as the server spells
// it (the pair from the driver's own description, inside a transaction as
// outside), and a record set reads and writes the column it names.
TEST_F(OdbcConnectionPostgresTest, NamesThatDifferOnlyInCaseAreToldApart) {
  cn_->Execute("CREATE TABLE pair (id INTEGER PRIMARY KEY, \"Mixed\" INTEGER, mixed INTEGER)");
  cn_->Execute("CREATE TABLE \"Cased\" (\"Id\" INTEGER PRIMARY KEY, \"Val\" TEXT, val TEXT)");
  cn_->Execute("INSERT INTO pair (id, \"Mixed\", mixed) VALUES (1, 10, 20)");
  cn_->Execute("INSERT INTO \"Cased\" (\"Id\", \"Val\", val) VALUES (1, 'upper', 'lower')");
  const std::vector<std::string> pair_columns{"id", "Mixed", "mixed"};
  const std::vector<std::string> cased_columns{"Id", "Val", "val"};
  for (const bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "inside a transaction" : "outside one");
    if (in_transaction) cn_->BeginTrans();
    const int64_t asked = StatementsRun::Of(Backend::Odbc).catalog;
    EXPECT_EQ(cn_->TableColumns("pair"), pair_columns);
    EXPECT_EQ(cn_->PrimaryKey("pair"), std::vector<std::string>{"id"});
    EXPECT_EQ(StatementsRun::Of(Backend::Odbc).catalog, asked + 2) << "the pair's table is asked of the driver";
    EXPECT_EQ(cn_->TableColumns("Cased"), cased_columns);
    EXPECT_EQ(cn_->PrimaryKey("Cased"), std::vector<std::string>{"Id"});
    EXPECT_TRUE(cn_->TableExists("Cased"));
    if (in_transaction) {
      // The one table of that name in any case.
      EXPECT_EQ(cn_->TableColumns("cased"), cased_columns);
      EXPECT_EQ(cn_->PrimaryKey("CASED"), std::vector<std::string>{"Id"});
    }

    auto pair = cn_->OpenRecordset("SELECT id, \"Mixed\", mixed FROM pair WHERE id = 1");
    ASSERT_TRUE(pair->Updatable());
    EXPECT_EQ(basic::CLng(pair->Field("Mixed")), 10);
    EXPECT_EQ(basic::CLng(pair->Field("mixed")), in_transaction ? 21 : 20);
    pair->Edit();
    pair->SetField("mixed", Value(basic::CLng(pair->Field("mixed")) + 1));
    pair->Update();
    auto cased = cn_->OpenRecordset("SELECT \"Id\", val, \"Val\" FROM \"Cased\"", RecordsetType::Snapshot,
                                    LockType::ReadOnly);
    EXPECT_EQ(basic::CStr(cased->Field("Val")), "upper");
    EXPECT_EQ(basic::CStr(cased->Field("val")), "lower");
    if (in_transaction) cn_->CommitTrans();
  }
  const auto stored = Rows(*cn_, "SELECT \"Mixed\", mixed FROM pair");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(basic::CLng(stored[0][0]), 10);
  EXPECT_EQ(basic::CLng(stored[0][1]), 22);

  // Of two tables whose names differ only in case, a record set writes to
  // the one its selection names.
  cn_->Execute("CREATE TABLE \"Twin\" (id INTEGER PRIMARY KEY, v INTEGER)");
  cn_->Execute("CREATE TABLE twin (id INTEGER PRIMARY KEY, v INTEGER)");
  cn_->Execute("INSERT INTO \"Twin\" (id, v) VALUES (1, 1)");
  cn_->Execute("INSERT INTO twin (id, v) VALUES (1, 1)");
  auto twin = cn_->OpenRecordset("SELECT id, v FROM \"Twin\" WHERE id = 1");
  ASSERT_TRUE(twin->Updatable());
  twin->Edit();
  twin->SetField("v", Value(5));
  twin->Update();
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT v FROM \"Twin\"")), 5);
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT v FROM twin")), 1);
}

TEST_F(OdbcConnectionPostgresTest, DeadServerNamesTheReason) {
  const std::string dsn = WriteOtherDsn(std::to_string(ClosedPort()));
  const Error e = ErrorOf([&] { OdbcConnection::Open(dsn, "", "", false); });
  ExpectOdbcFailure(e, "", "onnect");
  EXPECT_NE(e.EngineErrors()[0].description.find("refused"), std::string::npos) << e.EngineErrors()[0].description;
}

TEST_F(OdbcConnectionPostgresTest, UserAndPasswordReachTheServer) {
  // The test server asks this role, and only it, for its password.
  cn_->Execute("DROP ROLE IF EXISTS nimbrel_secret");
  cn_->Execute("CREATE ROLE nimbrel_secret LOGIN PASSWORD 'semi;colon=equals{brace'");
  auto as_secret = OdbcConnection::Open(PostgresDsn(), "nimbrel_secret", "semi;colon=equals{brace", false);
  EXPECT_EQ(as_secret->Scalar("SELECT current_user").RawString(), "nimbrel_secret");
  as_secret.reset();

  ExpectOdbcFailure(ErrorOf([] { OdbcConnection::Open(PostgresDsn(), "nimbrel_secret", "wrong", false); }), "",
                    "password authentication failed");
  ExpectOdbcFailure(ErrorOf([] { OdbcConnection::Open(PostgresDsn(), "nimbrel_nobody", "", false); }), "",
                    "\"nimbrel_nobody\" does not exist");
  for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
           {"a;PWD=x", ""}, {"{a}", ""}, {"a=b", ""}, {"postgres", "x}"}, {"postgres", "x\ny"}}) {
    EXPECT_EQ(ErrorOf([&] { OdbcConnection::Open(PostgresDsn(), user, password, false); }).Number(),
              err::kInvalidCall)
        << user << " " << password;
  }
}

}  // namespace
}  // namespace nimbrel
