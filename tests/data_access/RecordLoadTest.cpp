// A record set loads each row into a record it has just made by reading the
// statement's fields straight into the record's columns (Record::LoadNewAt):
// every column kind must end as the load of the field's value (LoadAt)
// leaves it, conversions, Nulls and failures alike, on both backends. A
// difference would change what every validator reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "Record.h"
#include "Statement.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// One column of each kind over the same field, and the flags that change a load.
#define NIMBREL_LOAD_PROBE_COLUMNS(X)      \
  X(as_variant, Variant, col::kNone)       \
  X(as_text, Text, col::kNone)             \
  X(as_trimmed, Text, col::kTrimRight)     \
  X(as_single, Single, col::kNone)         \
  X(as_double, Double, col::kNone)         \
  X(as_long, Long, col::kNone)             \
  X(as_integer, Integer, col::kNone)       \
  X(as_date, Date, col::kNone)

class LoadProbe : public Record {
  NIMBREL_RECORD_MEMBERS(LoadProbe, NIMBREL_LOAD_PROBE_COLUMNS)
};

constexpr char kTable[] =
    "CREATE TABLE probe (id INTEGER NOT NULL, n SMALLINT, l INTEGER, s REAL, d DOUBLE PRECISION,"
    " txt VARCHAR(20), code CHAR(10), t TIMESTAMP, PRIMARY KEY (id));\n";

class RecordLoadTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, kTable);
    cn_->Execute("INSERT INTO probe VALUES (1, 5, 70000, 1.5, 2.25, 'abc', 'X', '2024-01-02 03:04:05')");
    cn_->Execute("INSERT INTO probe VALUES (2, -3, 0, 0, -1e300, '', 'ab  ', NULL)");
    // Numbers past what Single, Long and Integer hold, and text that is a
    // number, a date and neither.
    cn_->Execute("INSERT INTO probe VALUES (3, 32767, 2147483646, -2.5, 1e39, '2.5', '40000', NULL)");
    cn_->Execute("INSERT INTO probe VALUES (4, NULL, -40000, NULL, 1e10, 'xyz  ', '2024-05-06', NULL)");
    cn_->Execute("INSERT INTO probe (id) VALUES (5)");
    if (GetParam() == TestBackend::Sqlite) {
      // SQLite keeps text that does not read as a number as text in any column.
      cn_->Execute("INSERT INTO probe VALUES (6, '12x', 'L9', 'S1', 'D2', 42, 7.5, 'not a date')");
      cn_->Execute("INSERT INTO probe VALUES (7, 99999, 3000000000, 4, 5, 'z', 'y', 45000.5)");
    }
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

// The column after a load, or the error number the load raised.
std::string Outcome(const std::function<void()>& load, const Record& rec, size_t column) {
  try {
    load();
  } catch (const Error& e) {
    return "error " + std::to_string(e.Number()) + ", column " + rec.At(column).Debug();
  }
  return rec.At(column).Debug();
}

TEST_P(RecordLoadTest, LoadingFromTheStatementEndsAsTheLoadOfTheFieldsValue) {
  auto st = cn_->Prepare("SELECT id, n, l, s, d, txt, code, t, txt || 'e' AS e_text, l + 1 AS e_number,"
                         " NULL AS e_null FROM probe ORDER BY id");
  int rows = 0;
  int failures = 0;
  while (st->Step()) {
    ++rows;
    for (int f = 0; f < st->ColumnCount(); ++f) {
      for (size_t c = 0; c < LoadProbe::kColumnCount; ++c) {
        SCOPED_TRACE("row " + std::to_string(rows) + ", field " + st->Column(f).name + ", column " +
                     std::string(LoadProbe::kColumns[c].name));
        LoadProbe by_value;
        LoadProbe in_place;
        const std::string expected = Outcome([&] { by_value.LoadAt(c, st->Get(f)); }, by_value, c);
        EXPECT_EQ(Outcome([&] { in_place.LoadNewAt(c, *st, f); }, in_place, c), expected);
        // The same load as one column of a row load, plain and trimmed.
        LoadProbe by_row;
        const Record::FieldLoad load = Record::RowLoad(LoadProbe::kColumns[c], c, f, false);
        EXPECT_EQ(Outcome([&] { by_row.LoadNewRow(*st, 0, {&load, 1}); }, by_row, c), expected);
        LoadProbe trimmed_by_value;
        LoadProbe trimmed_by_row;
        const Record::FieldLoad trimmed = Record::RowLoad(LoadProbe::kColumns[c], c, f, true);
        EXPECT_EQ(Outcome([&] { trimmed_by_row.LoadNewRow(*st, 0, {&trimmed, 1}); }, trimmed_by_row, c),
                  Outcome([&] { trimmed_by_value.LoadAt(c, basic::Trim(st->Get(f))); }, trimmed_by_value, c));
        if (expected.starts_with("error")) ++failures;
        // The other columns stay as a new record holds them.
        for (size_t other = 0; other < LoadProbe::kColumnCount; ++other) {
          if (other != c) {
            EXPECT_TRUE(in_place.At(other).SameAs(LoadProbe().At(other))) << other;
          }
        }
      }
    }
  }
  EXPECT_EQ(rows, GetParam() == TestBackend::Sqlite ? 7 : 5);
  // The cases reach the conversions that fail (overflow, text that is no number).
  EXPECT_GT(failures, 0);
}

// A plain read loads a whole row at once, each column from its own field
// past the hidden ones (`first`): the record ends as the columns' loads one
// by one leave it, and a row whose load raises raises the first column's
// error, as the loads in column order would.
TEST_P(RecordLoadTest, LoadingARowEndsAsLoadingItsColumnsInOrder) {
  auto st = cn_->Prepare("SELECT id, n, txt, code, s, d, l, t FROM probe ORDER BY id");
  // as_variant .. as_date, from n, txt, code, s, d, l, n, t (fields past id).
  constexpr int kFieldOf[LoadProbe::kColumnCount] = {0, 1, 2, 3, 4, 5, 0, 6};
  std::vector<Record::FieldLoad> loads;
  for (size_t c = 0; c < LoadProbe::kColumnCount; ++c) {
    loads.push_back(Record::RowLoad(LoadProbe::kColumns[c], c, kFieldOf[c], c == LoadProbe::as_trimmed_col));
  }
  int rows = 0;
  while (st->Step()) {
    SCOPED_TRACE("row " + std::to_string(++rows));
    LoadProbe expected;
    std::string expected_error;
    for (size_t c = 0; c < LoadProbe::kColumnCount && expected_error.empty(); ++c) {
      try {
        Value field = st->Get(1 + kFieldOf[c]);
        expected.LoadAt(c, loads[c].trim ? basic::Trim(field) : field);
      } catch (const Error& e) {
        expected_error = "error " + std::to_string(e.Number());
      }
    }
    LoadProbe by_row;
    std::string error;
    try {
      by_row.LoadNewRow(*st, 1, loads);
    } catch (const Error& e) {
      error = "error " + std::to_string(e.Number());
    }
    EXPECT_EQ(error, expected_error);
    for (size_t c = 0; c < LoadProbe::kColumnCount; ++c) {
      EXPECT_EQ(by_row.At(c).Debug(), expected.At(c).Debug()) << LoadProbe::kColumns[c].name;
    }
  }
  EXPECT_EQ(rows, GetParam() == TestBackend::Sqlite ? 7 : 5);
}

// A record set's records are made in the blocks of records dropped before
// (NewRecord): a record made there holds what a new record holds, never a
// value an earlier record left, whether its block is reused or new.
TEST(RecordBlocksTest, ARecordMadeWhereADroppedOneLivedIsNew) {
  const LoadProbe fresh;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::shared_ptr<Record>> made;
    // More than the blocks a thread keeps, so that some go back to the heap.
    for (size_t i = 0; i < RecordBlocks<1>::kKept + 5; ++i) {
      std::shared_ptr<Record> rec = NewRecord<LoadProbe>();
      for (size_t c = 0; c < LoadProbe::kColumnCount; ++c) {
        EXPECT_TRUE(rec->At(c).SameAs(fresh.At(c))) << "round " << round << ", record " << i << ", column " << c;
      }
      for (size_t c = 0; c < LoadProbe::kColumnCount; ++c) {
        const ColumnKind kind = LoadProbe::kColumns[c].kind;
        rec->LetAt(c, kind == ColumnKind::Date                                        ? Value::Date(45000)
                      : kind == ColumnKind::Variant || kind == ColumnKind::Text ? Value(std::string(40, 'x'))
                                                                                : Value(int32_t{7}));
      }
      made.push_back(std::move(rec));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordLoadTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
