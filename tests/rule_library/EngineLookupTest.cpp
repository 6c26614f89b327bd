// Rule lookup and the current-value store: which definition a table and
// field name find, which slot a value goes to, and what a later read of a
// validation number gets back for a beam and group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurrentValues.h"
#include "EngineRuleFixture.h"
#include "RuleLookup.h"

namespace nimbrel {
namespace {

using namespace engine_test;

// Covers the two ways into the rule tables: by table and field name, and by validation number.
// Names lead to a definition through GetValNo or to a slot through Store, while GetFieldFormat and
// GetValueDefinedByValNo go by number. A definition's slot is its place in the list given to
// SetFields, counted from 1, so reordering that list breaks the tests that index the store
// directly. Outputs are preset to marker values to show that a failed lookup leaves them alone.
class EngineLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRun();
    SetFields({{10, "notice", "adm", " "},
               {11, "notice", "ntc_type", " "},
               {20, "grp", "freq_min", "99999.999"},
               {21, "grp", "freq_min", "9(5).9(3)"},  // the same column again, for the other code
               {30, "grp", "beam_name", " "}});
  }
};

// A pair of names and the definition it should find. An expected number of -1 equals the preset,
// so it means nothing was written.
struct ValNoCase {
  const char* name;
  std::string table, field;
  int16_t val_no;  // expected; -1 stays unchanged
  std::string flag;
};

// Blanks around the names are ignored but letter case is not. freq_min is defined as both 20 and
// 21, and the lookup gives 20. A successful lookup also sets the code to "B" and the current
// notice code to "all", while a failed one must change neither.
TEST_F(EngineLookupTest, GetValNoFindsTheFirstDefinitionByExactTrimmedNames) {
  const std::vector<ValNoCase> cases = {
      {"plain", "notice", "adm", 10, " "},
      {"blanks around the names", " notice ", "adm  ", 10, " "},
      {"two definitions: the lower number", "grp", "freq_min", 20, " "},
      {"table in capitals is another table", "NOTICE", "adm", -1, "S"},
      {"field in capitals is another field", "notice", "ADM", -1, "S"},
      {"unknown field", "notice", "st_cur", -1, "S"},
  };
  for (const ValNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t val_no = -1;
    std::string emi_rcp = "unchanged";
    std::string flag = "X";
    // Set again for each case, since a successful lookup before it would have left "all" behind.
    CurNtc().CurNtcCode = "before";
    GetValNo(c.table, c.field, val_no, emi_rcp, flag);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(val_no, c.val_no);
    EXPECT_EQ(emi_rcp, c.flag == " " ? "B" : "unchanged");
    EXPECT_EQ(CurNtc().CurNtcCode, c.flag == " " ? "all" : "before");
  }
}

// Number 21 shares its column with number 20 but has its own format, so this shows that the search
// goes by number and not by name.
TEST_F(EngineLookupTest, GetFieldFormatByNumber) {
  std::string format = "unchanged";
  std::string flag;
  GetFieldFormat(21, format, flag);
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(format, "9(5).9(3)");
  // Restores the marker. Otherwise the format from the first call would still be there and the
  // second check would prove nothing.
  format = "unchanged";
  GetFieldFormat(99, format, flag);
  EXPECT_EQ(flag, "S");
  EXPECT_EQ(format, "unchanged");
}

// What to store, then how to read it back. The two halves differ on purpose: storing goes by
// names, reading by number, beam and group.
struct StoreCase {
  const char* name;
  std::string store_table, store_field, store_beam;
  int32_t store_grp;
  Value value;
  // the read-back
  int16_t read_val_no;
  std::string read_beam;
  int32_t read_grp;
  std::string flag;  // after a preset of " "
  Value expected;    // when the flag stays " "
};

// Unlike GetValNo, storing accepts the table name in any case, but the field name must match
// exactly. An unwritten slot holds a blank under beam blank and group 0, so reading it there
// succeeds with " ". That is also why "ADM" seems to read back: the value was dropped and the
// untouched slot answers. A freq_min value goes to the slot of number 20 only, so reading 21 for
// beam "B1" and group 5 finds nothing.
TEST_F(EngineLookupTest, StoredValuesReadBackByNumberBeamAndGroup) {
  const std::vector<StoreCase> cases = {
      {"notice level", "notice", "adm", " ", 0, Value("F"), 10, " ", 0, " ", Value("F")},
      {"table name ignores case", "NOTICE", "adm", " ", 0, Value("USA"), 10, "", 0, " ", Value("USA")},
      {"field name in capitals stores nothing", "notice", "ADM", " ", 0, Value("X"), 10, " ", 0, " ", Value(" ")},
      {"Null reads as one blank", "notice", "ntc_type", " ", 0, Value::Null(), 11, " ", 0, " ", Value(" ")},
      {"beam stored trimmed, read trimmed", "grp", "beam_name", "B1   ", 5, Value("B1"), 30, "   B1", 5, " ",
       Value("B1")},
      {"other group", "grp", "beam_name", "B1", 5, Value("B1"), 30, "B1", 6, "S", Value()},
      {"other beam", "grp", "beam_name", "B1", 5, Value("B1"), 30, "B2", 5, "S", Value()},
      {"duplicate column: only the first slot", "grp", "freq_min", "B1", 5, Value(1.5), 21, "B1", 5, "S", Value()},
      {"a slot never written matches beam blank, group 0", "notice", "adm", "B1", 5, Value("F"), 30, " ", 0, " ",
       Value(" ")},
      {"unknown number", "notice", "adm", " ", 0, Value("F"), 99, " ", 0, "S", Value()},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Store(c.store_table, c.store_field, c.value, c.store_beam, c.store_grp);
    Value read("untouched");
    int32_t nbr = 0;
    // Starts blank here, so a successful row shows only that the flag ends blank, not that the
    // call wrote it.
    std::string src, dscr, flag = " ";
    GetValueDefinedByValNo(c.read_beam, "ignored", c.read_grp, c.read_val_no, read, nbr, src, dscr, flag);
    EXPECT_EQ(flag, c.flag);
    if (c.flag == " ") {
      EXPECT_TRUE(read.SameAs(c.expected)) << read.Debug();
    } else {
      // A failed read must leave the caller's value as it was and report the reason through the
      // error outputs.
      EXPECT_TRUE(read.SameAs(Value("untouched")));
      EXPECT_EQ(nbr, kErrBase);
      EXPECT_EQ(src, "Routine GetValueDefinedByValNo ");
      EXPECT_EQ(dscr, "Requested field not found");
    }
  }
}

// Slot 5 is beam_name of "grp" and slot 1 is adm of "notice". After the reset, slot 5 has a blank
// value and beam, group 0 and a cleared set mark, but keeps its notice id, while slot 1 keeps both
// its value and its mark.
TEST_F(EngineLookupTest, ResettingATableLeavesOtherTablesAndTheNoticeId) {
  Store("notice", "adm", Value("F"));
  Store("grp", "beam_name", Value("B1"), "B1", 5);
  ResetCurrValues("grp");
  const RuleStore& s = Rules();
  EXPECT_TRUE(s.CurValValue[5].SameAs(Value(" ")));
  EXPECT_EQ(s.CurValBeam[5], " ");
  EXPECT_EQ(s.CurValGrpId[5], 0);
  EXPECT_EQ(s.CurValSet[5], 0);
  EXPECT_EQ(s.CurValNtcId[5], 4711);
  EXPECT_TRUE(s.CurValValue[1].SameAs(Value("F")));
  EXPECT_EQ(s.CurValSet[1], 1);
}

}  // namespace
}  // namespace nimbrel
