// Reference-list tests: the dispatch by table and field to each reference
// list with its outputs, the range test with the field's format, the search
// by halving, the station-class pairs and the nominal longitude test.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EngineRuleFixture.h"
#include "Error.h"
#include "ReferenceTests.h"

namespace nimbrel {
namespace {

using namespace engine_test;
using Table = ReferenceStore::Table;

// Fills one-column or two-column reference lists the way their loaders do.
void SetList(Table table, std::vector<std::string>& column, int16_t& count, const std::vector<std::string>& rows) {
  // The lists count from 1, so row i goes to entry i + 1 and entry 0 stays unused. The column
  // parameter refers to the vector inside the store and still names the right list after Recreate.
  Refs().Recreate(table, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) column[i + 1] = rows[i];
  count = static_cast<int16_t>(rows.size());
  // The index is built last, when the entries and their count are in place.
  Refs().Index(table);
}

// Entries with the same position in both columns form one row. A key may occur several times, as
// the organisations with several members do.
void SetPairs(Table table, std::vector<std::string>& first, std::vector<std::string>& second, int16_t& count,
              const std::vector<std::pair<std::string, std::string>>& rows) {
  Refs().Recreate(table, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    first[i + 1] = rows[i].first;
    second[i + 1] = rows[i].second;
  }
  count = static_cast<int16_t>(rows.size());
  Refs().Index(table);
}

// Three columns share one position per satellite. No Index call follows here, unlike in the two
// helpers above.
void SetSatNames(const std::vector<std::array<std::string, 3>>& rows) {
  ReferenceStore& r = Refs();
  r.Recreate(Table::RfSatName, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    r.RfSatName.sat_name[i + 1] = rows[i][0];
    r.RfSatName.sat_type[i + 1] = rows[i][1];
    r.RfSatName.long_nom[i + 1] = rows[i][2];
  }
  r.RfSatNameCount = static_cast<int16_t>(rows.size());
}

class EngineReferenceTestsTest : public ::testing::Test {
 protected:
  // The reference store is shared by the tests, so each test fills its lists anew after the reset.
  // Some entries carry blanks on purpose, "F  ", "G  " and " NL ", to show which lookups trim the
  // administration and which return it as stored.
  void SetUp() override {
    ResetRun();
    ReferenceStore& r = Refs();
    SetList(Table::RfAdm, r.RfAdm.adm, r.RfAdmCount, {"F", "USA"});
    std::vector<std::pair<std::string, std::string>> orgs = {{"ORG", "D"}, {"ORG", "F"}, {"ORG", "G  "}};
    // BIG gets the members A0 to A10. That is one more than the ten usable entries, 1 to 10, of
    // the array that ChkRefTable fills.
    for (int i = 0; i < 11; ++i) orgs.emplace_back("BIG", 'A' + std::to_string(i));
    SetPairs(Table::RfSatOrg, r.RfSatOrg.org_sym, r.RfSatOrg.adm, r.RfSatOrgCount, orgs);
    SetList(Table::RfStatus, r.RfStatus.st_code, r.RfStatusCount, {"01"});
    SetList(Table::RfStnName, r.RfStnName.stn_name, r.RfStnNameCount, {"ALPHA", "beta", "Gamma"});
    // The entry "bad" has a longitude that is no number, for the conversion error in the longitude
    // test. "10.50" keeps its trailing zero so that a comparison as text would fail against
    // "10.5".
    SetSatNames({{"AMOS", "G", "10.50"}, {"ASTRA 1", "G", "19.2"}, {"bad", "G", "x"}, {"Thor", "G", "-1"}});
    SetList(Table::RfPolar, r.RfPolar.polar_type, r.RfPolarCount, {"CL", "CR"});
    SetPairs(Table::RfCtryArea, r.RfCtryArea.ctry, r.RfCtryArea.adm, r.RfCtryAreaCount, {{"F", "F  "}});
    SetPairs(Table::RfCtry, r.RfCtry.ctry, r.RfCtry.adm, r.RfCtryCount, {{"HOL", " NL "}});
    SetList(Table::RfStnCls, r.RfStnCls.stn_cls, r.RfStnClsCount, {"EC"});
    const size_t tv = 3;  // i_tv_sys
    r.RecreateRfCharact(tv, 2);
    // The 0 only fills the unused entry 0; the count of 2 covers the options 3 and 12.
    r.RfCharactList(tv) = {0, 3, 12};
    r.RfCharactCountOf(tv) = 2;
    r.IndexRfCharact(tv);
  }
};

// The defaults describe a call that touches neither the administration nor the members, so a row
// names only what its lookup changes.
struct RefCase {
  const char* name;
  std::string table, field, value;
  int found;  // 1, 0, or -1 for untouched
  std::string status = " ";
  std::string country_adm = "kept";
  std::vector<std::string> org_adms = {"old", "old", "old", "old"};  // entries 1..4
};

TEST_F(EngineReferenceTestsTest, DispatchByTableAndField) {
  const std::vector<std::string> cleared = {"", "", "", ""};
  // Names must match in table, field and letter case. With BIG the first members are already
  // written when the eleventh fails, so an error does not restore the old entries. For "provn" a
  // country code puts its administration in entry 1 and yet is reported as not found. Option
  // numbers are compared as texts: "3" is in the list, "03" and "3.0" are not.
  const std::vector<RefCase> cases = {
      {"administration", "notice", "adm", "F", 1},
      {"administration trimmed", "adm_assoc", "adm", " USA ", 1},
      {"administration letter case counts", "provn", "adm", "f", 0},
      {"table in another case is not dispatched", "Notice", "adm", "F", -1},
      {"field without a list", "notice", "ntc_type", "G", -1},
      {"organisation members in list order", "notice", "ntwk_org", "ORG", 1, " ", "kept", {"D", "F", "G  ", ""}},
      {"unknown organisation clears the members", "notice", "ntwk_org", "NONE", 0, " ", "kept", cleared},
      {"eleven members are an error", "notice", "ntwk_org", "BIG", -1, "E", "kept",
       {"A0", "A1", "A2", "A3"}},
      {"provision: a country code alone is not accepted", "provn", "ntwk_org", "HOL", 0, " ", "kept",
       {"NL", "", "", ""}},
      {"provision: an organisation overwrites the country", "provn", "ntwk_org", "ORG", 1, " ", "kept",
       {"D", "F", "G  ", ""}},
      {"status", "notice", "st_cur", "01", 1},
      {"station name by halving", "e_stn", "stn_name", "beta", 1},
      {"station name in another case", "e_stn", "stn_name", "BETA", 0},
      {"satellite name, geo", "geo", "sat_name", "Thor", 1},
      {"satellite name, old name", "s_as_stn", "sat_old", "AMOS", 1},
      {"satellite name in another case", "e_stn", "sat_name", "thor", 0},
      {"polarisation", "grp", "polar_type", "CR", 1},
      {"service-area country: administration as stored", "srv_area", "ctry", "F", 1, " ", "F  "},
      {"station country: administration trimmed", "e_as_stn", "ctry", "HOL", 1, " ", "NL"},
      {"unknown country keeps the earlier administration", "e_stn", "ctry", "XXX", 0, " ", "kept"},
      {"station class", "e_srvcls", "stn_cls", "EC", 1},
      {"option number", "mod_char", "i_tv_sys", "3", 1},
      {"option number with a leading zero", "mod_char", "i_tv_sys", "03", 0},
      {"option number as a decimal", "mod_char", "i_tv_sys", "3.0", 0},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row runs with found preset to true and to false. A lookup that leaves it untouched must
    // return both presets unchanged, which a single run could not tell from a written value.
    for (bool preset : {true, false}) {
      std::string country_adm = "kept";
      std::array<std::string, 11> org_adms;
      org_adms.fill("old");
      bool found = preset;
      int32_t nbr = 0;
      // The status starts at a value no row expects, so it has to be written in each call, also
      // when no list belongs to the field.
      std::string src, dscr, status = "X";
      ChkRefTable(c.table, c.field, c.value, country_adm, org_adms, found, nbr, src, dscr, status);
      EXPECT_EQ(status, c.status);
      // After an error only its number is checked; found has no expected value then.
      if (c.status == "E") {
        EXPECT_EQ(nbr, err::kSubscript);
      } else {
        EXPECT_EQ(found, c.found < 0 ? preset : c.found == 1);
      }
      EXPECT_EQ(country_adm, c.country_adm);
      EXPECT_EQ(std::vector<std::string>(org_adms.begin() + 1, org_adms.begin() + 5), c.org_adms);
    }
  }
}

struct RangeCase {
  const char* name;
  int16_t val_no;
  double value;
  std::string low_flag;
  double low;
  std::string high_flag;
  double high;
  bool in_range;
  std::string status = " ";
};

TEST_F(EngineReferenceTestsTest, RangeRoundsToTheFieldsDecimals) {
  // The format decides the rounding: "999.9" gives one decimal and "9(3).9(2)" two. "999" has no
  // point and falls back to five. Number 9 stays undefined for the last row.
  SetFields({{1, "t", "one_decimal", "999.9"}, {2, "t", "no_point", "999"}, {3, "t", "counted", "9(3).9(2)"}});
  // The value is rounded first and compared afterwards. With one decimal 0.25 becomes 0.2, the
  // even neighbour, and equals the excluded bound, while 0.26 becomes 0.3 and passes. With two
  // decimals 1.006 becomes 1.01 and exceeds 1; with five, 1.000004 becomes 1 and is still in. An
  // unknown flag puts the value out of range, even 5 between 0 and 10.
  const std::vector<RangeCase> cases = {
      {"rounds down onto an excluded bound", 1, 0.25, "E", 0.2, "I", 1, false},
      {"rounds up past an excluded bound", 1, 0.26, "E", 0.2, "I", 1, true},
      {"included bounds", 1, 1.0, "I", 0, "I", 1, true},
      {"excluded upper bound", 1, 1.0, "I", 0, "E", 1, false},
      {"excluded both", 1, 0.5, "E", 0, "E", 1, true},
      {"unknown flag", 1, 5, "I", 0, "X", 10, false},
      {"no point in the format: five decimals", 2, 1.000004, "I", 0, "I", 1, true},
      {"format 9(3).9(2): two decimals", 3, 1.006, "I", 0, "I", 1, false},
      {"no field definition: five decimals and S", 9, 5, "I", 0, "I", 10, true, "S"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from the opposite of the expected answer shows that the result is written in each
    // row, also with status "S".
    bool in_range = !c.in_range;
    int32_t nbr = 0;
    std::string src, dscr, status;
    ChkRange(c.val_no, c.value, c.low_flag, c.low, c.high_flag, c.high, in_range, nbr, src, dscr, status);
    EXPECT_EQ(in_range, c.in_range);
    EXPECT_EQ(status, c.status);
  }
}

TEST(EngineBinSearchStrTest, FindsInEitherOrderAndOnlyExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> list;  // element 0 unused
    std::string value;
    int32_t index;
  };
  // The search direction ignores letter case, but a hit must match exactly: "BETA" is led to
  // "beta" and still gives 0. Blanks around the value are dropped first. The list may run in
  // either order.
  const std::vector<Case> cases = {
      {"one entry", {"", "X"}, "X", 1},
      {"one entry, missing", {"", "X"}, "Y", 0},
      {"empty list", {""}, "X", 0},
      {"ascending without regard to case", {"", "ALPHA", "beta", "Gamma"}, "Gamma", 3},
      {"blanks around the value", {"", "ALPHA", "beta", "Gamma"}, " beta ", 2},
      {"differs only in case", {"", "ALPHA", "beta", "Gamma"}, "BETA", 0},
      {"descending, first", {"", "d", "c", "b", "a"}, "d", 1},
      {"descending, last", {"", "d", "c", "b", "a"}, "a", 4},
      {"descending, inner", {"", "d", "c", "b", "a"}, "b", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t found_index = -7;
    EXPECT_EQ(BinSearchStr(c.list, c.value, found_index), c.index);
    // The output index is written only on a hit. After a miss it keeps the caller's -7, so the
    // return value is what tells the two apart.
    EXPECT_EQ(found_index, c.index == 0 ? -7 : c.index);
  }
}

TEST_F(EngineReferenceTestsTest, StationClassPairsInTheGroupsBand) {
  ReferenceStore& r = Refs();
  // Each row pairs two station classes with a frequency range in MHz; 0 and 0 mean that the pair
  // holds without a band.
  const std::vector<std::tuple<std::string, std::string, double, double>> rows = {
      {"TC", "EC", 0, 0}, {"TA", "EA", 10700, 11700}, {"TA", "EB", 0, 0}};
  r.Recreate(Table::RfStnClsX, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    // The tie spreads one tuple over the four columns at the same position, with entry 0 unused
    // again.
    std::tie(r.RfStnClsX.e_stn_cls[i + 1], r.RfStnClsX.s_stn_cls[i + 1], r.RfStnClsX.freq_fr[i + 1],
             r.RfStnClsX.freq_to[i + 1]) = rows[i];
  }
  r.RfStnClsXCount = static_cast<int16_t>(rows.size());
  r.Index(Table::RfStnClsX);

  struct Case {
    const char* name;
    std::string cls;
    Value fmin, fmax;
    std::vector<std::string> classes;
  };
  // The ranges have to overlap, not just meet: a group from 11700 shares only its lower bound with
  // the row up to 11700, so EA drops out. A group with Null bounds gets only the pairs without a
  // band.
  const std::vector<Case> cases = {
      {"band overlapping the group", "TA", Value(11000.0), Value(12000.0), {"EA", "EB"}},
      {"band touching the group only", "TA", Value(11700.0), Value(12000.0), {"EB"}},
      {"group without frequencies", "TA", Value::Null(), Value::Null(), {"EB"}},
      {"row without band: any group", "TC", Value(1.0), Value(2.0), {"EC"}},
      {"unknown class", "TX", Value(1.0), Value(2.0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurNtc().CurGrpFreqMin = c.fmin;
    CurNtc().CurGrpFreqMax = c.fmax;
    std::array<std::string, 5> classes;
    // The start values are wrong for each row, so count has to be written even when no pair is
    // found; the range compared below is built from it.
    int16_t count = -1;
    bool found = true;
    std::string status;
    ChkRfStnClsX(c.cls, classes, count, found, status);
    EXPECT_EQ(std::vector<std::string>(classes.begin() + 1, classes.begin() + 1 + count), c.classes);
    EXPECT_EQ(found, !c.classes.empty());
  }
}

TEST_F(EngineReferenceTestsTest, NominalLongitudeAgainstTheSatelliteList) {
  // Type and name of the satellite are not passed to ChkGeoLongNom. It reads them from the stored
  // values, for which these two field definitions are needed.
  SetFields({{2, "geo", "sat_type"}, {100, "geo", "sat_name"}});
  struct Case {
    const char* name;
    std::string type, sat, value;
    std::string beam = " ";
    std::string field = "long_nom";
    int found;  // -1 untouched
    std::string status = " ";
  };
  // Type and name must match exactly, whereas the longitude is compared as a number, so "10.5"
  // matches the stored "10.50". Text that is no number gives "E" on either side, in the value or
  // in the list. Fields other than long_nom are left alone.
  const std::vector<Case> cases = {
      {"stored longitude written otherwise", "G", "AMOS", "10.5", " ", "long_nom", 1},
      {"other longitude", "G", "AMOS", "10.4", " ", "long_nom", 0},
      {"other type", "N", "AMOS", "10.5", " ", "long_nom", 0},
      {"name in another case", "G", "amos", "10.5", " ", "long_nom", 0},
      {"longitude not a number", "G", "AMOS", "abc", " ", "long_nom", -1, "E"},
      {"stored longitude not a number", "G", "bad", "1", " ", "long_nom", -1, "E"},
      {"another field", "G", "AMOS", "10.4", " ", "sat_name", -1},
      {"no satellite stored for the beam", "G", "AMOS", "10.5", "B1", "long_nom", -1, "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are stored without a beam. The row for beam B1 therefore finds no satellite and
    // ends with status "S".
    Store("geo", "sat_type", Value(c.type));
    Store("geo", "sat_name", Value(c.sat));
    // Found starts as true, so a row expecting 0 shows that it was cleared, and a row with -1 that
    // it was left as it was.
    bool found = true;
    int32_t nbr = 0;
    std::string src, dscr, status;
    ChkGeoLongNom(c.beam, " ", 0, "geo", c.field, c.value, found, nbr, src, dscr, status);
    EXPECT_EQ(status, c.status);
    if (c.found >= 0) {
      EXPECT_EQ(found, c.found == 1);
    }
    if (c.found < 0) {
      EXPECT_TRUE(found);
    }
  }
}

}  // namespace
}  // namespace nimbrel
