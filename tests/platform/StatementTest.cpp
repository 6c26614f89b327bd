// The shortcuts a statement offers its readers (IsNull, GetString, Read)
// answer exactly what Get would, on every declared column type, Null, an
// expression column and, on SQLite, text stored in a numeric column: the
// store loaders and the record sets read through them, so any difference
// would change a rule.
#include "Statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "Recordset.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

constexpr char kTable[] =
    "CREATE TABLE mix (id INTEGER NOT NULL, n SMALLINT, l INTEGER, s REAL, d DOUBLE PRECISION,"
    " txt VARCHAR(20), code CHAR(4), t TIMESTAMP, PRIMARY KEY (id));\n";

class StatementTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, kTable);
    cn_->Execute("INSERT INTO mix VALUES (1, 5, 70000, 1.5, 2.25, 'abc', 'X', '2024-01-02 03:04:05')");
    cn_->Execute("INSERT INTO mix VALUES (2, -3, 0, 0, -1e300, '', '  ', NULL)");
    cn_->Execute("INSERT INTO mix (id) VALUES (3)");
    if (GetParam() == TestBackend::Sqlite) {
      // SQLite keeps text that does not read as a number as text in any column.
      cn_->Execute("INSERT INTO mix VALUES (4, '12x', 'L9', 'S1', 'D2', 42, 7.5, 'not a date')");
      cn_->Execute("INSERT INTO mix VALUES (5, 1, 2, 3, 4, 'z', 'y', '2024-13-45')");
    }
  }

  // Every column of every row of sql: the shortcuts against Get. Gives the
  // number of rows.
  int ExpectShortcutsAsGet(const std::string& sql) {
    auto st = cn_->Prepare(sql);
    int rows = 0;
    while (st->Step()) {
      ++rows;
      for (int i = 0; i < st->ColumnCount(); ++i) {
        SCOPED_TRACE(sql + ": row " + std::to_string(rows) + ", column " + st->Column(i).name);
        const Value v = st->Get(i);
        EXPECT_EQ(st->IsNull(i), v.IsNull()) << v.Debug();
        std::string text = "untouched";
        const bool got = st->GetString(i, text);
        EXPECT_EQ(got, v.IsString()) << v.Debug();
        EXPECT_EQ(text, got ? v.RawString() : "untouched") << v.Debug();
        // Read gives the same value whatever the value it fills held before.
        for (Value before : {Value(), Value("a text longer than any small-string buffer"), Value(2.5)}) {
          st->Read(i, before);
          EXPECT_TRUE(before.SameAs(v)) << before.Debug() << " read, " << v.Debug() << " got";
          if (!before.IsString()) {
            EXPECT_EQ(before.RawString(), "") << v.Debug();
          }
        }
      }
    }
    return rows;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(StatementTest, IsNullGetStringAndReadAnswerAsGetDoes) {
  EXPECT_EQ(ExpectShortcutsAsGet("SELECT id, n, l, s, d, txt, code, t, txt || 'e' AS e_text, l + 1 AS e_number,"
                                 " NULL AS e_null FROM mix ORDER BY id"),
            GetParam() == TestBackend::Sqlite ? 5 : 3);
  if (GetParam() != TestBackend::Sqlite) return;
  // What only SQLite stores: a real in a Boolean column, bytes, a date as
  // its serial number.
  cn_->Execute("CREATE TABLE odd (id INTEGER, b BOOLEAN, t TIMESTAMP, n INTEGER)");
  cn_->Execute("INSERT INTO odd VALUES (1, 2.5, x'41', x'42'), (2, 1, 45000.5, NULL), (3, 'yes', 45000, 7)");
  EXPECT_EQ(ExpectShortcutsAsGet("SELECT id, b, t, n FROM odd ORDER BY id"), 3);
}

// A file's engine stores a NaN as Null; a server keeps it, and its NaN is
// read as Null too, in a REAL, a DOUBLE PRECISION and (on the server) a
// NUMERIC column alike, whichever way the row is read. Read as a number it
// would fail a field's check as "nan", not a number, where the file's
// Null is a missing value.
TEST_P(StatementTest, ANaNIsReadAsNullOnEveryEngine) {
  const Value nan_single(std::numeric_limits<float>::quiet_NaN());
  const Value nan_double(std::numeric_limits<double>::quiet_NaN());
  cn_->Execute("INSERT INTO mix (id, s, d) VALUES (6, ?, ?)", {nan_single, nan_double});
  const bool server = GetParam() != TestBackend::Sqlite;
  if (server) {
    cn_->Execute("INSERT INTO mix (id, s, d) VALUES (7, CAST('NaN' AS REAL), CAST('NaN' AS DOUBLE PRECISION))");
  }
  const std::string rows = "SELECT s, d FROM mix WHERE id >= 6 ORDER BY id";
  EXPECT_EQ(ExpectShortcutsAsGet(rows), server ? 2 : 1);
  auto st = cn_->Prepare(rows);
  while (st->Step()) {
    for (int i = 0; i < st->ColumnCount(); ++i) EXPECT_TRUE(st->Get(i).IsNull()) << st->Get(i).Debug();
  }
  for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::ForwardOnly}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto rs = cn_->OpenRecordset(rows, type, LockType::ReadOnly);
    int read = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++read) {
      EXPECT_TRUE(rs->Field("s").IsNull()) << rs->Field("s").Debug();
      EXPECT_TRUE(rs->Field("d").IsNull()) << rs->Field("d").Debug();
    }
    EXPECT_EQ(read, server ? 2 : 1);
  }
  if (!server) return;
  const std::string computed =
      "SELECT CAST('NaN' AS REAL) AS s, CAST('NaN' AS DOUBLE PRECISION) AS d, CAST('NaN' AS NUMERIC) AS n, "
      "CAST('NaN' AS NUMERIC(10, 2)) AS n2";
  EXPECT_EQ(ExpectShortcutsAsGet(computed), 1);
  auto one = cn_->Prepare(computed);
  ASSERT_TRUE(one->Step());
  for (int i = 0; i < one->ColumnCount(); ++i) {
    EXPECT_TRUE(one->Get(i).IsNull()) << one->Column(i).name << ": " << one->Get(i).Debug();
  }
}

// A file keeps an empty text '' in a column of any type (a CSV import
// writes one into every empty cell); a server's number or date column
// cannot hold it and holds Null. Every way of reading a number, date or
// flag column gives that '' as the Null, a record set's too; a text
// column's '' stays a text, and so does an expression's, which has no type.
TEST_P(StatementTest, AnEmptyTextInANumberOrDateColumnIsReadAsNull) {
  const bool file = GetParam() == TestBackend::Sqlite;
  const char* const empty = file ? "''" : "NULL";
  cn_->Execute(std::string("INSERT INTO mix VALUES (6, ")
                   .append(empty).append(", ").append(empty).append(", ").append(empty).append(", ")
                   .append(empty).append(", '', '', ").append(empty).append(")"));
  const std::string rows = "SELECT n, l, s, d, t, txt, txt || '' AS e_text FROM mix WHERE id = 6";
  EXPECT_EQ(ExpectShortcutsAsGet(rows), 1);
  const auto expect_row = [](const std::vector<Value>& row) {
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(row[i].IsNull()) << i << ": " << row[i].Debug();
    for (size_t i = 5; i < row.size(); ++i) EXPECT_TRUE(row[i].SameAs(Value(""))) << i << ": " << row[i].Debug();
  };
  auto st = cn_->Prepare(rows);
  ASSERT_TRUE(st->Step());
  std::vector<Value> got;
  for (int i = 0; i < st->ColumnCount(); ++i) got.push_back(st->Get(i));
  expect_row(got);
  for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::ForwardOnly}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto rs = cn_->OpenRecordset(rows, type, LockType::ReadOnly);
    ASSERT_FALSE(rs->Eof());
    got.clear();
    for (int i = 0; i < rs->FieldCount(); ++i) got.push_back(rs->Field(i));
    expect_row(got);
  }
  if (!file) return;
  cn_->Execute("CREATE TABLE flags (id INTEGER, b BOOLEAN)");
  cn_->Execute("INSERT INTO flags VALUES (1, '')");
  EXPECT_EQ(ExpectShortcutsAsGet("SELECT b FROM flags"), 1);
  EXPECT_TRUE(cn_->Scalar("SELECT b FROM flags").IsNull());
}

// The engine's own order, aggregates and comparisons of a floating column
// named through the dialect meet a server's NaN as the Null a file holds in
// its place, and a file's '' as the Null a server holds in its place:
// ordered with the Nulls, left out of max() and min(), neither greater than
// a number nor equal to itself, and Null. So do those of any other number
// or date column, through EmptyAsNull, meet a file's ''.
TEST_P(StatementTest, AFloatingColumnNamedThroughTheDialectTakesANaNAsNull) {
  cn_->Execute("INSERT INTO mix (id) VALUES (6)");
  if (GetParam() != TestBackend::Sqlite) {
    cn_->Execute("UPDATE mix SET s = CAST('NaN' AS REAL), d = CAST('NaN' AS DOUBLE PRECISION) WHERE id = 6");
  } else {
    cn_->Execute("UPDATE mix SET s = '', d = '', l = '', t = '' WHERE id = 6");
  }
  // Rows 1 to 3 and 6: s is 1.5, 0, Null and NaN or ''; d is 2.25, -1e300,
  // Null and NaN or ''; l is 70000, 0, Null and Null or ''; t a date, Null,
  // Null and Null or ''.
  const Dialect& sql = cn_->SqlDialect();
  const std::string s = sql.NanAsNull("s"), d = sql.NanAsNull("d");
  const std::string l = sql.EmptyAsNull("l"), t = sql.EmptyAsNull("t");
  const std::string rows = " FROM mix WHERE id IN (1, 2, 3, 6)";
  const std::pair<std::string, std::string> cases[] = {
      {"SELECT id" + rows + " ORDER BY " + l + ", id", "3 6 2 1"},
      {"SELECT id" + rows + " ORDER BY " + t + " DESC, id", "1 2 3 6"},
      {"SELECT max(" + l + "), count(" + l + "), count(" + t + ")" + rows, "70000 2 1"},
      {"SELECT id" + rows + " AND " + l + " >= 0 ORDER BY id", "1 2"},
      {"SELECT id" + rows + " AND " + l + " <> 0 ORDER BY id", "1"},
      {"SELECT id" + rows + " AND " + t + " IS NULL ORDER BY id", "2 3 6"},
      {"SELECT id" + rows + " ORDER BY " + d + ", id", "3 6 2 1"},
      {"SELECT id" + rows + " ORDER BY " + s + " DESC, id", "1 2 3 6"},
      {"SELECT max(" + d + ")" + rows, "2.25"},
      {"SELECT min(" + s + "), count(" + s + ")" + rows, "0 2"},
      {"SELECT id" + rows + " AND " + d + " > 0", "1"},
      {"SELECT id" + rows + " AND " + s + " <> 1.5 ORDER BY id", "2"},
      {"SELECT id" + rows + " AND " + s + " IS NULL ORDER BY id", "3 6"},
      {"SELECT a.id FROM mix a, mix b WHERE a.id IN (1, 2, 3, 6) AND " + sql.NanAsNull("a.d") + " = " +
           sql.NanAsNull("b.d") + " ORDER BY a.id",
       "1 2"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    auto st = cn_->Prepare(text);
    std::string got;
    while (st->Step()) {
      for (int i = 0; i < st->ColumnCount(); ++i) got.append(got.empty() ? "" : " ").append(basic::ToText(st->Get(i)));
    }
    EXPECT_EQ(got, expected);
  }
}

// A date is a Date only in the years a Basic date holds, 100 to 9999; one
// outside them, infinity and -infinity read, on either engine, as the text
// the row holds for it, the same text on both (a server's year past 9999,
// infinity and -infinity too, which its driver writes as other dates), so
// that each fails a conversion to a date alike and shows as stored. The
// last second of 9999, which the driver writes as it writes infinity, is a
// date.
TEST_P(StatementTest, ADateOutsideTheYearsOfADateReadsAsItsText) {
  const char* texts[] = {"10000-01-01 00:00:00", "0050-01-01 00:00:00", "0099-12-31 23:59:59",
                         "infinity",             "-infinity",           "12345-06-07 08:09:10"};
  int id = 10;
  for (const char* text : texts) {
    cn_->Execute("INSERT INTO mix (id, t) VALUES (?, ?)", {Value(id++), Value(text)});
  }
  cn_->Execute("INSERT INTO mix (id, t) VALUES (?, '9999-12-31 23:59:59')", {Value(id)});
  const Value last_second = Value::Date(basic::DateSerial(9999, 12, 31) + 86399.0 / 86400.0);
  const std::string rows = "SELECT t FROM mix WHERE id >= 10 ORDER BY id";
  EXPECT_EQ(ExpectShortcutsAsGet(rows), 7);
  auto st = cn_->Prepare(rows);
  for (const char* text : texts) {
    ASSERT_TRUE(st->Step());
    EXPECT_TRUE(st->Get(0).SameAs(Value(text))) << st->Get(0).Debug();
  }
  ASSERT_TRUE(st->Step());
  EXPECT_TRUE(st->Get(0).SameAs(last_second)) << st->Get(0).Debug();
  // A server's own texts in a read of many rows and columns, some of one
  // name, and in a kept copy of the rows.
  const std::string joined = "SELECT a.id, a.t, b.t FROM mix a, mix b WHERE a.id >= 10 AND b.id = 10 ORDER BY a.id";
  auto rs = cn_->OpenRecordset(joined, RecordsetType::Snapshot, LockType::ReadOnly);
  for (const char* text : texts) {
    ASSERT_FALSE(rs->Eof());
    EXPECT_TRUE(rs->Field(1).SameAs(Value(text))) << rs->Field(1).Debug();
    EXPECT_TRUE(rs->Field(2).SameAs(Value(texts[0]))) << rs->Field(2).Debug();
    rs->MoveNext();
  }
  if (GetParam() != TestBackend::Postgres) return;
  // A read whose rows come in the other order each time it runs (its order
  // turns on a sequence's next value): each row still shows its own text.
  cn_->Execute("CREATE SEQUENCE turn");
  auto turning = cn_->Prepare(
      "SELECT m.id, m.t FROM mix m, (SELECT nextval('turn') AS k) n WHERE m.id >= 10 "
      "ORDER BY CASE WHEN n.k % 2 = 1 THEN m.id ELSE -m.id END");
  id = 10;
  for (const char* text : texts) {
    ASSERT_TRUE(turning->Step());
    EXPECT_EQ(basic::CLng(turning->Get(0)), id++);
    EXPECT_TRUE(turning->Get(1).SameAs(Value(text))) << turning->Get(1).Debug();
  }
  ASSERT_TRUE(turning->Step());
  EXPECT_TRUE(turning->Get(1).SameAs(last_second)) << turning->Get(1).Debug();
  // Rows that the driver writes alike in every column (two years past
  // 9999) cannot be told apart: each shows one of their own texts.
  auto alike = cn_->Prepare(
      "SELECT m.t FROM mix m, (SELECT nextval('turn') AS k) n WHERE m.id IN (10, 15) "
      "ORDER BY CASE WHEN n.k % 2 = 1 THEN m.id ELSE -m.id END");
  std::vector<std::string> shown;
  while (alike->Step()) shown.push_back(basic::ToText(alike->Get(0)));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{texts[0], texts[5]}));
}

// A number a file holds in a date column past the years of a date, or in a
// REAL column past the range of a Single, reads as the Double it is: shown
// as stored ("1E+300", not a date of year 23667 or "inf"), and converted to
// a date or a Single with the overflow that value raises.
TEST(SqliteStatementTest, ANumberPastItsColumnsTypeReadsAsStored) {
  TempDir dir;
  auto cn = OpenFreshDatabase(TestBackend::Sqlite, dir);
  RunDdl(*cn, kTable);
  cn->Execute("INSERT INTO mix (id, s, t) VALUES (1, 1e300, 1e300), (2, -1e39, -700000), (3, 1.5, 45000.5)");
  auto st = cn->Prepare("SELECT s, t FROM mix ORDER BY id");
  const char* shown[][2] = {{"1E+300", "1E+300"}, {"-1E+39", "-700000"}, {"1.5", "2023-03-15 12:00:00"}};
  for (const auto& [s, t] : shown) {
    ASSERT_TRUE(st->Step());
    EXPECT_EQ(basic::CStr(st->Get(0)), s);
    EXPECT_EQ(basic::CStr(st->Get(1)), t);
  }
  st->Reset();
  ASSERT_TRUE(st->Step());
  const auto error_of = [](auto call) {
    try {
      call();
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(error_of([&] { basic::CSng(st->Get(0)); }), err::kOverflow);
  EXPECT_EQ(error_of([&] { basic::CDate(st->Get(1)); }), err::kOverflow);
  auto rs = cn->OpenRecordset("SELECT s, t FROM mix WHERE id = 1", RecordsetType::Snapshot, LockType::ReadOnly);
  EXPECT_TRUE(rs->Field(0).SameAs(Value(1e300))) << rs->Field(0).Debug();
  EXPECT_TRUE(rs->Field(1).SameAs(Value(1e300))) << rs->Field(1).Debug();
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementTest, AllBackends(), BackendParamName());

// A file's engine compiles one statement of a text; what follows it is read
// and refused, never compiled: compiling a PRAGMA carries it out.
TEST(SqliteStatementTest, TextAfterTheFirstStatementIsReadNotCompiled) {
  TempDir dir;
  auto cn = OpenFreshDatabase(TestBackend::Sqlite, dir);
  const std::pair<const char*, bool> cases[] = {
      {"SELECT 1; PRAGMA query_only = 1", false},
      {"SELECT 1; /* c */ ; -- d", true},
      {"SELECT 1; /* open", true},
      {"SELECT 1; SELECT 2", false},
      {"SELECT 1; [", false},
  };
  for (const auto& [sql, one] : cases) {
    SCOPED_TRACE(sql);
    try {
      cn->Prepare(sql);
      EXPECT_TRUE(one) << "prepared";
    } catch (const Error& e) {
      EXPECT_FALSE(one) << e.Description();
      EXPECT_EQ(e.Number(), err::kInvalidCall);
    }
    EXPECT_EQ(basic::CLng(cn->Scalar("PRAGMA query_only")), 0);
  }
}

}  // namespace
}  // namespace nimbrel
