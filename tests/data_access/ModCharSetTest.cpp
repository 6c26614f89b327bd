// The modulation-characteristics record set: selection, older table
// layouts, adding, removal with the diagram rows, on both backends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cMOD_CHARset.h"

namespace nimbrel {
namespace {

// Group 7 holds emissions 1 to 3, each with one diagram row, and group 8 holds a single emission
// that work on group 7 must leave alone.
class ModCharSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // Inserted out of order, so that reading "123" proves a sort and not the order of storage. The
    // bit rate is a hundred times the emission, which lets a test tell the rows apart.
    for (int16_t s : {3, 1, 2}) {
      Exec("INSERT INTO mod_char (grp_id, seq_emiss, bit_rate, freq_low, i_mod_typ) VALUES (7, ?, ?, 1.5, 'QP')",
           {Value(s), Value(int32_t{s * 100})});
      Exec("INSERT INTO diag_mod_char (grp_id, seq_emiss, diag_type) VALUES (7, ?, 'D')", {Value(s)});
    }
    Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (8, 1)");
  }
  // Joins the emission numbers from the current row onwards and leaves the set past its end. A
  // caller that wants a current row afterwards has to call Init again.
  std::string Emissions(cMOD_CHARset& set) {
    std::string out;
    while (set.Eof() == 0) {
      out += basic::CStr(set.CurrentObject()->seq_emiss());
      set.Reposition("NEXT");
    }
    return out;
  }
  int64_t Rows(const char* table, int32_t g) {
    return Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE grp_id = ?", {Value(g)});
  }
};

TEST_P(ModCharSetTest, InitSelectsTheGroupInEmissionOrderOrOneEmission) {
  cMOD_CHARset set;
  set.Init(Value(7), Value::Null());
  EXPECT_EQ(set.count(), 3);
  EXPECT_EQ(Emissions(set), "123");
  set.Reposition("NEXT");  // past the end: passed over
  set.Init(Value(7), Value(2));
  EXPECT_EQ(Emissions(set), "2");
  // Emissions ran the set to its end, so the same selection is made once more to have a current
  // row; emission 2 carries bit rate 2 * 100 = 200.
  set.Init(Value(7), Value(2));
  EXPECT_EQ(basic::CLng(set.CurrentObject()->bit_rate()), 200);
  EXPECT_EQ(Text(set.CurrentObject()->i_mod_typ()), "QP");
}

TEST_P(ModCharSetTest, OlderTableWithoutBandEdgesLoadsNullAndSaves) {
  Exec("DROP TABLE mod_char");
  // This layout has neither freq_low nor freq_hi, while freq_dev exists but is left Null. Both
  // situations must look the same to a reader of the record.
  Exec("CREATE TABLE mod_char (grp_id INTEGER NOT NULL, seq_emiss SMALLINT NOT NULL, bit_rate INTEGER, "
       "freq_dev DOUBLE PRECISION, PRIMARY KEY (grp_id, seq_emiss))");
  Exec("INSERT INTO mod_char (grp_id, seq_emiss, bit_rate) VALUES (7, 1, 64)");
  cMOD_CHARset set;
  set.Init(Value(7), Value::Null());
  auto rec = set.CurrentObject();
  EXPECT_EQ(basic::CLng(rec->bit_rate()), 64);
  EXPECT_TRUE(rec->freq_dev().IsNull());  // in the table, Null there
  EXPECT_TRUE(rec->freq_low().IsNull());
  EXPECT_TRUE(rec->freq_hi().IsNull());
  rec->bit_rate(Value(128));
  // Gives a value to a field that has no column here. Save must still succeed and write the bit
  // rate, which the count below reads back as 128.
  rec->freq_low(Value(2.0));
  set.Save();
  EXPECT_EQ(Count("SELECT bit_rate FROM mod_char WHERE grp_id = 7"), 128);
}

TEST_P(ModCharSetTest, AddNewTakesTheCallersEmissionAndTheKeyDecides) {
  cMOD_CHARset set;
  set.AddNew(7, 4);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_emiss()), 4);
  // Fractions are rounded when they reach the integer columns: 2048.6 is stored as 2049, and 4.5,
  // being halfway, goes to the even 4. Plain truncation would give 2048, and rounding halves up
  // would give 5.
  set.CurrentObject()->bit_rate(Value(2048.6));
  set.CurrentObject()->nbr_phase(Value(4.5));
  set.Save();
  EXPECT_EQ(Count("SELECT bit_rate FROM mod_char WHERE grp_id = 7 AND seq_emiss = 4"), 2049);
  EXPECT_EQ(Count("SELECT nbr_phase FROM mod_char WHERE grp_id = 7 AND seq_emiss = 4"), 4);

  cMOD_CHARset again;
  // AddNew accepts the number without looking for a duplicate; the table's key refuses it only
  // when Save writes the row. The group therefore stays at four rows, the three of SetUp and
  // emission 4.
  again.AddNew(7, 3);  // emission 3 has its row already
  auto e = Caught([&] { again.Save(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cMOD_CHARset:Save");
  EXPECT_EQ(Rows("mod_char", 7), 4);
}

TEST_P(ModCharSetTest, RemoveTakesTheDiagramRowsAndRemoveAllStartsWhereTheSetStands) {
  struct Case {
    const char* move;  // "" for none
    bool diag_table;
    int64_t left;      // the group's rows left
  };
  // RemoveALL goes from the current row to the end: started on the first row it leaves 0, started
  // on the last it takes one of three and leaves 2. The case without the diagram table has to stay
  // last, because the table is dropped and not created again, and the start of each pass deletes
  // from it.
  const Case cases[] = {{"", true, 0}, {"LAST", true, 2}, {"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + (c.diag_table ? "" : " without diag_mod_char"));
    Exec("DELETE FROM mod_char WHERE grp_id = 7");
    Exec("DELETE FROM diag_mod_char WHERE grp_id = 7");
    for (int16_t s : {1, 2, 3}) {
      Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (7, ?)", {Value(s)});
      Exec("INSERT INTO diag_mod_char (grp_id, seq_emiss) VALUES (7, ?)", {Value(s)});
    }
    if (!c.diag_table) Exec("DROP TABLE diag_mod_char");
    cMOD_CHARset set;
    set.Init(Value(7), Value::Null());
    // An empty move keeps the set on the first row, where Init put it.
    if (*c.move != '\0') set.Reposition(c.move);
    set.RemoveALL();
    EXPECT_EQ(Rows("mod_char", 7), c.left);
    // The diagram rows can only be counted while their table exists.
    if (c.diag_table) {
      EXPECT_EQ(Rows("diag_mod_char", 7), c.left);
    }
    EXPECT_EQ(Rows("mod_char", 8), 1);
  }
}

TEST_P(ModCharSetTest, MergeOptionRefusesAddsAndRemoves) {
  cMOD_CHARset set;
  set.Init(Value(7), Value::Null());
  // Turned on after Init, so the set has a current row and the removals are refused because of the
  // option, not for want of a row.
  Tamblin().gMergeOption = true;
  struct Case {
    const char* source;
    std::function<void()> call;
  };
  // RemoveALL reports the same source as Remove, so the source alone does not tell which of the
  // two was called.
  const Case cases[] = {
      {"cMOD_CHARset:AddNew", [&] { set.AddNew(7, 9); }},
      {"cMOD_CHARset:REMOVE", [&] { set.Remove(); }},
      {"cMOD_CHARset:REMOVE", [&] { set.RemoveALL(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  // A refusal must come before anything is deleted, in the diagram table as well.
  EXPECT_EQ(Rows("mod_char", 7), 3);
  EXPECT_EQ(Rows("diag_mod_char", 7), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModCharSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
