// The plain read of the record sets (RecordSetBase::ReadRowsPlain and the
// sets' ReadAll/ReadFirst): the records it gives are the ones the set's own
// walk from Init through Reposition "NEXT" loads, and wherever it cannot
// stand for that walk it declines, so that the caller's walk raises or
// passes over the fault as it always has; on both backends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordSetTestFixture.h"
#include "cE_AS_STNset.h"
#include "cEMISSset.h"
#include "cGPUBset.h"
#include "cGRPset.h"
#include "cMOD_CHARset.h"
#include "cPROVNset.h"
#include "cS_AS_STNset.h"
#include "cS_BEAMset.h"

namespace nimbrel {
namespace {

// Every column's value of each record, as text that shows its type.
using Rows = std::vector<std::vector<std::string>>;

template <class Rec>
Rows Shown(const std::vector<std::shared_ptr<Rec>>& records) {
  Rows rows;
  for (const auto& r : records) {
    std::vector<std::string> row;
    for (size_t i = 0; i < r->Columns().size(); ++i) row.push_back(r->At(i).Debug());
    rows.push_back(std::move(row));
  }
  return rows;
}

// The records of a set's walk from Init to the end.
template <class Set>
Rows Walked(Set& set) {
  std::vector<std::shared_ptr<typename Set::RecordType>> records;
  while (!set.Eof()) {
    records.push_back(set.CurrentObject());
    set.Reposition("NEXT");
  }
  return Shown(records);
}

// The record Init loaded, as a list of none or one.
template <class Rec>
Rows First(const std::shared_ptr<Rec>& record) {
  std::vector<std::shared_ptr<Rec>> records;
  if (record) records.push_back(record);
  return Shown(records);
}

// One selection: what the set's walk loads, and the plain read of it
// (false when it declined).
struct Reading {
  Rows walked;
  Rows plain;
  bool read = false;
};

struct Case {
  const char* name;
  std::function<Reading()> read;
};

// The walk of a set opened with keys, then the plain read of every row
// (ReadAll) or of the first (ReadFirst) with the same keys.
template <class Set, class Row, class... Keys>
Reading AllRows(const Keys&... keys) {
  Reading r;
  Set set;
  set.Init(keys...);
  r.walked = Walked(set);
  std::vector<std::shared_ptr<Row>> rows;
  r.read = Set().ReadAll(keys..., rows);
  r.plain = Shown(rows);
  return r;
}

template <class Set, class Row, class... Keys>
Reading FirstRow(const Keys&... keys) {
  Reading r;
  Set set;
  set.Init(keys...);
  r.walked = First(set.CurrentObject());
  std::shared_ptr<Row> row;
  r.read = Set().ReadFirst(keys..., row);
  r.plain = First(row);
  return r;
}

class PlainRowReadTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth, freq_min) VALUES (4, 100, 'B1', 'E', 36000, 11700.5)");
    Exec("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (4, 1, 'EC', 'CP')");
    Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, gain) VALUES (100, 'E', 'B1', 'A', 32.5)");
    for (int16_t s : {2, 1}) {
      Exec("INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max) VALUES (4, ?, '36M0G7W', ?)",
           {Value(s), Value(10.25 * s)});
      Exec("INSERT INTO mod_char (grp_id, seq_emiss, bit_rate, range_agc) VALUES (4, ?, 64, ?)",
           {Value(s), Value(1.5 * s)});
      Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm) VALUES (4, ?, '9.7', 'C', 'F')", {Value(s)});
      Exec("INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (4, ?, 'AR11/A', ?)", {Value(s), Value(100 + s)});
      Exec("INSERT INTO s_as_stn (grp_id, sat_name, beam_name, long_nom) VALUES (4, ?, 'SB1  ', 12.5)",
           {Value(s == 1 ? "SAT-A" : "SAT-B")});
      Exec("INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type) VALUES (4, ?, 'KERLAN', 'S')", {Value(s)});
    }
    Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn, pwr_ctrl) VALUES (4, 2, 7, 3.5)");
  }

  // Every set the validators read plainly, the walk first (which opens the
  // selection, so that the connection knows its shape) and the plain read
  // after it.
  static std::vector<Case> Cases() {
    const Value g(4);
    const Value null = Value::Null();
    return {
        {"emiss", [=] { return AllRows<cEMISSset, cEMISS>(g, null); }},
        {"mod_char", [=] { return AllRows<cMOD_CHARset, cMOD_CHAR>(g, null); }},
        {"provn", [=] { return AllRows<cPROVNset, cPROVN>(g, null, null, null); }},
        {"gpub", [=] { return AllRows<cGPUBset, cGPUB>(g, null); }},
        {"s_as_stn",
         [=] {
           Reading r;
           cS_AS_STNset set;
           set.Init(g, null, null);
           r.walked = Walked(set);
           std::vector<std::shared_ptr<cS_AS_STN>> rows;
           r.read = cS_AS_STNset().ReadAllOfGroup(g, rows);
           r.plain = Shown(rows);
           return r;
         }},
        {"e_as_stn", [=] { return FirstRow<cE_AS_STNset, cE_AS_STN>(g, Value(int16_t{2})); }},
        {"grp", [=] { return FirstRow<cGRPset, cGRP>(Value("B1"), Value("E"), Value(100), g); }},
        {"s_beam", [=] { return FirstRow<cS_BEAMset, cS_BEAM>(Value(100), Value("E"), Value("B1")); }},
    };
  }
};

TEST_P(PlainRowReadTest, GivesTheRecordsTheSetsWalkLoads) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Reading r = c.read();
    ASSERT_FALSE(r.walked.empty());
    // SQLite keeps the shapes of what it opened, so the plain read runs
    // there; a backend that keeps none always declines.
    if (GetParam() == TestBackend::Sqlite) {
      EXPECT_TRUE(r.read);
    }
    if (r.read) {
      EXPECT_EQ(r.plain, r.walked);
    }
  }
}

TEST_P(PlainRowReadTest, AnOlderModulationLayoutLoadsItsMissingColumnsAsNull) {
  Exec("DROP TABLE mod_char");
  Exec("CREATE TABLE mod_char (grp_id INTEGER, seq_emiss SMALLINT, bit_rate INTEGER, range_agc REAL)");
  Exec("INSERT INTO mod_char (grp_id, seq_emiss, bit_rate, range_agc) VALUES (4, 1, 64, 1.5)");
  cMOD_CHARset set;
  set.Init(Value(4), Value::Null());
  const Rows walked = Walked(set);
  ASSERT_EQ(walked.size(), 1u);
  EXPECT_EQ(walked[0][cMOD_CHAR::freq_low_col], Value::Null().Debug());
  std::vector<std::shared_ptr<cMOD_CHAR>> rows;
  if (cMOD_CHARset().ReadAll(Value(4), Value::Null(), rows)) {
    EXPECT_EQ(Shown(rows), walked);
  }
}

// The plain read of a group's emissions reads the group's power-control
// rows once; each emission still gets the row its own statement finds
// first: none for a Null or another group's seq_emiss, the first of two
// rows of one emission, and a whole number stored as a real (equal to the
// key for the engine) where a column takes any type.
TEST_P(PlainRowReadTest, PowerControlReadOncePerGroupGivesEachEmissionItsOwnRow) {
  struct Layout {
    const char* name;
    const char* create;
    std::vector<const char*> rows;  // (grp_id, seq_emiss, seq_assgn, pwr_ctrl)
    bool sqlite_only;
  };
  const Layout layouts[] = {
      {"keyed", nullptr, {"4, 2, 7, 3.5"}, false},
      {"two rows for one emission",
       "CREATE TABLE pwr_ctrl (grp_id INTEGER, seq_emiss SMALLINT, seq_assgn SMALLINT, pwr_ctrl REAL)",
       {"4, 1, 5, 2.5", "4, NULL, 1, 9", "4, 1, 3, 1.5", "5, 2, 1, 8", "4, 2, 7, 3.5"},
       false},
      {"whole number as a real",
       "CREATE TABLE pwr_ctrl (grp_id INTEGER, seq_emiss, seq_assgn SMALLINT, pwr_ctrl REAL)",
       {"4, 2.0, 7, 3.5", "4, '1', 2, 4.5"},
       true},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    if (layout.sqlite_only && GetParam() != TestBackend::Sqlite) continue;
    if (layout.create != nullptr) {
      Exec("DROP TABLE pwr_ctrl");
      Exec(layout.create);
      for (const char* row : layout.rows) {
        Exec(std::string("INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn, pwr_ctrl) VALUES (") + row + ")");
      }
    }
    const Reading r = AllRows<cEMISSset, cEMISS>(Value(4), Value::Null());
    ASSERT_EQ(r.walked.size(), 2u);
    EXPECT_NE(r.walked[1][cEMISS::pwr_ctrl_col], Value().Debug());
    if (GetParam() == TestBackend::Sqlite) {
      EXPECT_TRUE(r.read);
    }
    if (r.read) {
      EXPECT_EQ(r.plain, r.walked);
    }
  }
}

// Where the set's own read would fail or pass over a fault, the plain read
// declines, so the walk that follows meets the fault as before.
TEST_P(PlainRowReadTest, DeclinesWhereTheSetsReadWouldMeetAFault) {
  std::vector<std::shared_ptr<cEMISS>> rows;
  // Nothing opened this selection yet: its shape is unknown.
  EXPECT_FALSE(cEMISSset().ReadAll(Value(4), Value::Null(), rows));

  // The load's completion fails (a power-control table without seq_assgn
  // and a row there for the first emission): Init raises, the plain read declines.
  Exec("DROP TABLE pwr_ctrl");
  Exec("CREATE TABLE pwr_ctrl (grp_id INTEGER, seq_emiss SMALLINT, pwr_ctrl REAL)");
  Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, pwr_ctrl) VALUES (4, 1, 3.5)");
  EXPECT_NE(ErrorNumber([] { cEMISSset().Init(Value(4), Value::Null()); }), 0);
  EXPECT_FALSE(cEMISSset().ReadAll(Value(4), Value::Null(), rows));
  EXPECT_TRUE(rows.empty());
}

// A later row whose value its column cannot take: the walk passes over the
// failed load and keeps what loaded before it; the plain read declines
// rather than give another record. Only SQLite stores such a value.
TEST_P(PlainRowReadTest, DeclinesARowThatFailsToLoad) {
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a typed column refuses the text";
  Exec("UPDATE emiss SET pep_max = 'high' WHERE grp_id = 4 AND seq_no = 2");
  cEMISSset set;
  set.Init(Value(4), Value::Null());
  const Rows walked = Walked(set);
  ASSERT_EQ(walked.size(), 2u);
  std::vector<std::shared_ptr<cEMISS>> rows;
  EXPECT_FALSE(cEMISSset().ReadAll(Value(4), Value::Null(), rows));
}

INSTANTIATE_TEST_SUITE_P(Backends, PlainRowReadTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
