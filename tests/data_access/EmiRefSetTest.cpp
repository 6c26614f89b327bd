// The emission references of a group in ovrl_epm and link_epm: opening,
// keyed adds and searches, saves that keep a stored value, and removal, on
// both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cEMIREFset.h"

namespace nimbrel {
namespace {

// One set class serves two tables, so each test picks the table by the Init, add or save method it
// calls, while the record offers the same fields for both: ref_sit reads epm from link_epm and
// oepm from ovrl_epm. The stored figures are exact in binary, which lets the SQL checks compare
// them with plain equality.
class EmiRefSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // Group 8 repeats the keys 1, 2, 3 with another figure, so a selection that lost its group
    // would show up.
    Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (7, 1, 2, 3, 1.5), "
         "(7, 4, 2, 1, 2.5), (7, 1, 1, 1, NULL), (8, 1, 2, 3, 9)");
    Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, oepm) "
         "VALUES (7, 9, 1, 1, 1, 2, 2, 4.5)");
  }
};

TEST_P(EmiRefSetTest, OpeningSelectsTheGroupsRowsNarrowedByTheGivenKeys) {
  cEMIREFset set;
  set.InitLinkEPM(6);
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_EQ(set.bof(), -1);
  EXPECT_EQ(set.CurrentObject(), nullptr);
  // Null keys do not narrow: only assignment 2 is applied, which fits stations 1 and 4 of group 7.
  set.initLinkEPM_new(7, Value::Null(), Value(2), Value::Null());
  EXPECT_EQ(set.count(), 2);
  set.InitOVRLEPM(7);
  auto rec = set.CurrentObject();
  EXPECT_EQ(basic::CLng(rec->grp_id_up()), 9);
  EXPECT_EQ(basic::CLng(rec->seq_emi_up()), 2);
  EXPECT_FLOAT_EQ(rec->ref_sit().RawSingle(), 4.5f);
}

TEST_P(EmiRefSetTest, KeySearchNeverRaisesAndEndsAtEofWhenNothingMatches) {
  cEMIREFset set;
  set.InitLinkEPM(7);
  // The direction is passed as a variable because the call writes it back in upper case.
  std::string dir = "usekey";
  set.Reposition_link(dir, Value(1), Value(2), Value(3));
  EXPECT_EQ(dir, "USEKEY");
  EXPECT_FLOAT_EQ(set.CurrentObject()->ref_sit().RawSingle(), 1.5f);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_asn_dn()), 2);
  set.Reposition_link(dir, Value(5), Value(5), Value(5));
  EXPECT_EQ(set.Eof(), -1);
  // After a failed search the current record is a blank one with an Empty group, whereas opening
  // an empty group gives a null pointer.
  EXPECT_TRUE(set.CurrentObject()->grp_id().IsEmpty());
  dir = "NEXT";
  set.Reposition_link(dir, Value::Null(), Value::Null(), Value::Null());  // past the end: passed over
}

TEST_P(EmiRefSetTest, KeyedAddStoresAtOnceAndSaveKeepsAStoredValueForNull) {
  cEMIREFset set;
  set.AddNewLink_new(9, Value(1), Value(2), Value(3));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9 AND epm IS NULL"), 1);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_emi_dn()), 3);
  set.CurrentObject()->ref_sit(Value("12.5"));
  set.SaveLinkEPM();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9 AND epm = 12.5"), 1);
  // The text is converted when the field is set, so "abc" raises here and not at the save.
  EXPECT_EQ(ErrorNumber([&] { set.CurrentObject()->ref_sit(Value("abc")); }), err::kTypeMismatch);

  set.InitOVRLEPM(7);
  // The null figure must leave the stored 4.5 alone while the changed seq_asn_up is written by the
  // same save.
  set.CurrentObject()->ref_sit(Value::Null());
  set.CurrentObject()->seq_asn_up(Value(5));
  set.SaveOVRLEPM();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE seq_asn_up = 5 AND oepm = 4.5"), 1);

  Tamblin().gMergeOption = true;
  EXPECT_EQ(Caught([&] { set.AddNewLink_new(9, Value(4), Value(4), Value(4)); })->Source(), "cEMIREFset:AddNew");
  // The overlap adds are not refused.
  set.AddnewOVRL(7);
  set.CurrentObject()->grp_id_up(Value(10));
  set.SaveOVRLEPM();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE grp_id = 7"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9"), 1);
}

// A link already stored is passed over: no second row, and the set stays
// on the record it held.
TEST_P(EmiRefSetTest, IdenticalKeyedLinkIsPassedOver) {
  cEMIREFset set;
  set.AddNewLink_new(9, Value(1), Value(2), Value(3));
  set.AddNewLink_new(9, Value(1), Value(2), Value(4));
  // The set now stands on emission 4. Comparing pointers afterwards shows that the repeated add of
  // emission 3 neither moved the set nor replaced its record.
  auto held = set.CurrentObject();
  set.AddNewLink_new(9, Value(1), Value(2), Value(3));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9 AND seq_emiss = 3"), 1);
  EXPECT_EQ(set.CurrentObject(), held);
  // A null key must count as equal to a stored NULL, though SQL's = never matches NULL; otherwise
  // the second call would store a duplicate.
  set.AddNewLink_new(9, Value(1), Value::Null(), Value(3));
  set.AddNewLink_new(9, Value(1), Value::Null(), Value(3));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9 AND seq_assgn IS NULL"), 1);
  // The three rows are emissions 3 and 4 under assignment 2, and emission 3 without an assignment.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 9"), 3);
}

TEST_P(EmiRefSetTest, RemoveAllDeletesTheSelectionAndClosesTheSet) {
  cEMIREFset set;
  set.InitLinkEPM(6);
  // With nothing selected the removal does nothing and the set stays open; only a removal that has
  // rows closes it.
  set.RemoveALL();
  EXPECT_TRUE(set.IsOpen());
  set.InitLinkEPM(7);
  Tamblin().gMergeOption = true;
  EXPECT_EQ(Caught([&] { set.RemoveALL(); })->Source(), "cEMIREFset:REMOVE");
  Tamblin().gMergeOption = false;
  set.RemoveALL();
  EXPECT_FALSE(set.IsOpen());
  EXPECT_EQ(ErrorNumber([&] { set.count(); }), err::kObjectNotSet);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm"), 1);
  // An add also works on the set the removal closed; the station key is filled in on the new
  // record and reaches the table with the save.
  set.AddNewLink(7);
  set.CurrentObject()->seq_e_as_dn(Value(2));
  set.SaveLinkEPM();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 7 AND seq_e_as = 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, EmiRefSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
