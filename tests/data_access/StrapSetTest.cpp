// The strap set as the model of the shared record-set behaviour, and the
// sets built like it (planned straps, NGMA rows, antenna types), on both
// backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cANT_TYPEset.h"
#include "cNGMAset.h"
#include "cPL_STRAPset.h"
#include "cSTRAPset.h"

namespace nimbrel {
namespace {

// A value as its text (numbers without their type's name).
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

// Notice 123 holds three rows in each of the strap, planned-strap and NGMA tables, and notice 124
// holds one in each. The 124 rows show whether an operation reaches beyond the notice it was
// given.
class StrapSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // The ids go in unsorted so that key order cannot be mistaken for insertion order, and the
    // beam names U7, U2 and U4 give a descending sort a known result.
    for (int id : {7, 2, 4}) {
      Exec("INSERT INTO strap (ntc_id, strp_id, beam_up, freq_up) VALUES (123, ?, ?, 11.7)",
           {Value(id), Value('U' + std::to_string(id))});
      Exec("INSERT INTO ngma (ntc_id, ngma_id, stn_name) VALUES (123, ?, 'S')", {Value(id)});
    }
    Exec("INSERT INTO strap (ntc_id, strp_id) VALUES (124, 1)");
    Exec("INSERT INTO ngma (ntc_id, ngma_id) VALUES (124, 1)");
    // The frequencies run against the insertion order within up-link group 5501, so the default
    // order by group and then frequency becomes visible.
    for (auto [up, dn, freq] : {std::tuple{5501, 5502, 2.0}, {5501, 5503, 1.0}, {5504, 5502, 3.0}}) {
      Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up) VALUES (123, ?, ?, ?)",
           {Value(up), Value(dn), Value(freq)});
    }
    // Shares up-link group 5501 with notice 123, so a selection by group has to return rows of
    // both notices.
    Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (124, 5501, 5600)");
  }

  // Collects one field of each row up to the end of the set. The set stays at its end afterwards
  // and needs a new Init before it can be read again.
  template <class Set, class Get>
  static std::string Walk(Set& set, Get get) {
    std::string out;
    while (!set.Eof()) {
      out += Str(get(*set.CurrentObject())) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
  static std::string Ids(cSTRAPset& set) {
    return Walk(set, [](const cSTRAP& r) { return r.strp_id(); });
  }
};

TEST_P(StrapSetTest, EmptySelectionIsAtBothEndsWithNoRecord) {
  cSTRAPset set;
  set.Init(Value(999), Value::Null());
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_EQ(set.bof(), -1);
  EXPECT_EQ(set.count(), 0);
  EXPECT_EQ(set.CurrentObject(), nullptr);
  // Moving within an empty selection raises 3021, whereas using a set that was never opened, as
  // below, raises 91.
  EXPECT_EQ(ErrorNumber([&] { set.Reposition("FIRST"); }), 3021);
  cSTRAPset fresh;
  EXPECT_EQ(ErrorNumber([&] { (void)fresh.Eof(); }), 91);
  EXPECT_EQ(ErrorNumber([&] { fresh.Save(); }), 91);
}

TEST_P(StrapSetTest, OrderbyAppliesOnlyWithoutTheTrailingKey) {
  struct Case {
    const char* orderby;
    Value strp_id;
    const char* walk;
  };
  // With a strap id given, the selection is that single row and the caller's order is not applied;
  // without one, "beam_up desc" lists U7, U4, U2.
  const Case cases[] = {
      {"", Value::Null(), "2 4 7 "},
      {"beam_up desc", Value::Null(), "7 4 2 "},
      {"beam_up desc", Value(4), "4 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orderby);
    cSTRAPset set;
    set.orderby(c.orderby);
    set.Init(Value(123), c.strp_id);
    EXPECT_EQ(Ids(set), c.walk);
  }
  cSTRAPset set;
  set.orderby("beam_up; DROP TABLE strap");
  // The setter takes the text as it is; it is Init that rejects it with error 5, before any
  // statement reaches the table. All four straps, three of notice 123 and one of 124, are still
  // there.
  EXPECT_EQ(ErrorNumber([&] { set.Init(Value(123), Value::Null()); }), 5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap"), 4);
}

TEST_P(StrapSetTest, RepositionMovesAndSearchesByTheLeadingNumber) {
  struct Case {
    std::string dir;
    std::string upper;
    int16_t no_match;
    const char* found;  // strp_id, or "" at the end with an empty record
  };
  // A key is read by its leading number, so "7 x" finds 7 and " 4.0" finds 4. "abc" has no number
  // and matches nothing. A failed search leaves the set at its end with an empty record, and the
  // key is upper-cased whether or not it is found.
  const Case cases[] = {
      {"next", "NEXT", 0, "4"},   {"last", "LAST", 0, "7"},   {"7", "7", 0, "7"},
      {"7 x", "7 X", 0, "7"},     {" 4.0", " 4.0", 0, "4"},   {"abc", "ABC", -1, ""},
      {"99", "99", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    cSTRAPset set;
    set.Init(Value(123), Value::Null());
    // Reposition writes the upper-cased text back into its argument, so each case passes a copy.
    std::string dir = c.dir;
    set.Reposition(dir);
    EXPECT_EQ(dir, c.upper);
    EXPECT_EQ(set.NoMatch(), c.no_match);
    if (*c.found != '\0') {
      EXPECT_EQ(Str(set.CurrentObject()->strp_id()), c.found);
    } else {
      EXPECT_EQ(set.Eof(), -1);
      EXPECT_TRUE(set.CurrentObject()->strp_id().IsEmpty());
    }
  }
}

TEST_P(StrapSetTest, NextFromTheLastRowEmptiesTheRecordThenFails) {
  cSTRAPset set;
  set.Init(Value(123), Value::Null());
  // Fails on purpose to set NoMatch to -1, so that the check further down can show that LAST and
  // NEXT leave it alone.
  set.Reposition("99");
  set.Reposition("LAST");
  // The first step past the last row is allowed and empties the record; only a further NEXT raises
  // 3021.
  set.Reposition("NEXT");
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_TRUE(set.CurrentObject()->strp_id().IsEmpty());
  EXPECT_EQ(set.NoMatch(), -1);  // only a key search changes it
  EXPECT_EQ(ErrorNumber([&] { set.Reposition("NEXT"); }), 3021);
}

TEST_P(StrapSetTest, AddNewSaveRemoveAndTheMergeRefusals) {
  cSTRAPset set;
  {
    Tamblin().gMergeOption = true;
    auto e = Caught([&] { set.AddNew(123); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), -2147220972);
    EXPECT_EQ(e->Source(), "cstrapset:AddNew");
    EXPECT_EQ(e->Description(), "AddNew not allowed for merge");
    // The refusal comes before the set is opened, so a refused AddNew leaves nothing behind to
    // close.
    EXPECT_FALSE(set.IsOpen());
    Tamblin().gMergeOption = false;
  }
  // No Init is needed first: AddNew opens the set itself, and the row is completed by the fields
  // set below and written by Save.
  set.AddNew(123);
  set.CurrentObject()->strp_id(Value(9));
  set.CurrentObject()->freq_dn(Value("12.5"));
  set.CurrentObject()->f_cmp_rec(Value(""));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap WHERE ntc_id = 123 AND strp_id = 9 AND freq_dn = 12.5 "
                  "AND f_cmp_rec IS NULL"),
            1);

  set.Init(Value(123), Value(2));
  set.CurrentObject()->beam_dn(Value("D'2"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap WHERE strp_id = 2 AND beam_dn = 'D''2'"), 1);
  set.Remove();
  // The record object keeps its values after Remove although its row is gone, so a filled record
  // does not prove that a row exists.
  EXPECT_EQ(Str(set.CurrentObject()->beam_dn()), "D'2");
  // Saving a removed row must raise an error and not insert it again.
  EXPECT_NE(ErrorNumber([&] { set.Save(); }), 0);
}

TEST_P(StrapSetTest, RecordLetsConvertNumbers) {
  cSTRAP strap;
  // Number fields convert text as it is assigned, while Null and Empty pass through unchanged and
  // remain distinct from each other.
  strap.freq_up(Value("11.7"));
  EXPECT_EQ(strap.freq_up().Type(), VType::Double);
  EXPECT_EQ(strap.freq_up().NumberAsDouble(), 11.7);
  strap.freq_up(Value::Null());
  EXPECT_TRUE(strap.freq_up().IsNull());
  strap.freq_up(Value());
  EXPECT_TRUE(strap.freq_up().IsEmpty());
  EXPECT_EQ(ErrorNumber([&] { strap.freq_dn(Value("abc")); }), 13);
  cNGMA ngma;
  ngma.gain_as_hr(Value("45.2"));
  // This field keeps single precision, so 45.2 comes back as the nearest float widened to double;
  // comparing it with the double 45.2 would fail.
  EXPECT_EQ(ngma.gain_as_hr().NumberAsDouble(), static_cast<double>(45.2f));
}

// RemoveALL of the strap, planned-strap and NGMA sets is notice-wide: it also
// deletes rows the selection did not hold.
TEST_P(StrapSetTest, RemoveAllDeletesEveryRowOfTheNotice) {
  cSTRAPset straps;
  // Only strap 4 is selected, yet straps 2 and 7 are deleted with it.
  straps.Init(Value(123), Value(4));
  straps.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap WHERE ntc_id = 123"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap WHERE ntc_id = 124"), 1);

  cPL_STRAPset planned;
  // The group decides the selection here, so notice 999 is ignored and the row found belongs to
  // 123. RemoveALL then clears 123, the notice of the row and not the one passed to Init.
  planned.Init(Value(999), Value(5504), Value::Null());
  planned.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap WHERE ntc_id = 123"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap WHERE ntc_id = 124"), 1);

  cNGMAset ngma;
  ngma.Init(Value(123), Value(2));
  ngma.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ngma WHERE ntc_id = 123"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ngma WHERE ntc_id = 124"), 1);

  Tamblin().gMergeOption = true;
  straps.Init(Value(124), Value::Null());
  auto e = Caught([&] { straps.RemoveALL(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cstrapset:REMOVEALL");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM strap WHERE ntc_id = 124"), 1);
}

TEST_P(StrapSetTest, NgmaRemoveAllReadsTheNoticeWhereTheCursorStands) {
  cNGMAset ngma;
  ngma.Init(Value(123), Value::Null());
  while (!ngma.Eof()) ngma.Reposition("NEXT");
  // At the end there is no row to read the notice from, so the call fails with 3021 and all three
  // rows stay.
  EXPECT_EQ(ErrorNumber([&] { ngma.RemoveALL(); }), 3021);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ngma WHERE ntc_id = 123"), 3);
  ngma.Init(Value(999), Value::Null());
  ngma.RemoveALL();  // an empty selection deletes nothing
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ngma"), 4);
}

TEST_P(StrapSetTest, PlannedStrapsAreSelectedByNoticeOrByOneGroup) {
  struct Case {
    Value up;
    Value dn;
    const char* walk;  // grp_id_dn of each row
  };
  // With both groups Null the notice selects. Otherwise a group replaces the notice, and the
  // up-link group wins when both are given: 5501 finds three rows, including the one of notice
  // 124, and 5502 is ignored. The down-link group alone finds two.
  const Case cases[] = {
      {Value::Null(), Value::Null(), "5503 5502 5502 "},
      {Value(5501), Value(5502), "5502 5503 5600 "},
      {Value::Null(), Value(5502), "5502 5502 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.up) + "/" + Str(c.dn));
    cPL_STRAPset set;
    set.Init(Value(123), c.up, c.dn);
    std::string walk = Walk(set, [](const cPL_STRAP& r) { return r.grp_id_dn(); });
    if (c.up.IsNull() && c.dn.IsNull()) {
      EXPECT_EQ(walk, c.walk);
    } else {
      // Only the number of rows is compared for group selections: each id takes four digits and a
      // space, so equal lengths mean equal counts. The order of these rows is not checked.
      EXPECT_EQ(walk.size(), std::string(c.walk).size()) << walk;
    }
  }
}

// A missing frequency or up-link group, in each form an engine keeps one
// (Null; a server's NaN, where a file holds Null; a file's empty text,
// where a server holds Null), orders as the Null in the set's own order
// and in a caller's: it comes first.
TEST_P(StrapSetTest, PlannedStrapsOrderAMissingGroupOrFrequencyAsNull) {
  const bool server = GetParam() != TestBackend::Sqlite;
  // Each form is spliced into the statement as SQL text, since a cast expression cannot be bound
  // as a value.
  for (const char* missing : {"NULL", server ? "CAST('NaN' AS DOUBLE PRECISION)" : "''"}) {
    SCOPED_TRACE(missing);
    // Clears the rows of the previous round, which would otherwise be listed twice.
    Exec("DELETE FROM pl_strap WHERE ntc_id = 125");
    for (auto [dn, freq] : {std::pair{5502, "2"}, {5504, missing}, {5505, "1"}}) {
      Exec(std::string("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up) VALUES (125, 5501, ?, ")
               .append(freq)
               .append(")"),
           {Value(dn)});
    }
    // A group id is a whole number: a server holds no NaN there.
    Exec(std::string("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up) VALUES (125, ")
             .append(server ? "NULL" : missing)
             .append(", 5506, 3)"));
    // In the set's own order the row without an up-link group, 5506, leads, then group 5501
    // follows by frequency: missing, 1, 2. By descending frequency the result is 3, 2, 1, and the
    // missing one, 5504, comes last.
    for (auto [orderby, walk] : {std::pair{"", "5506 5504 5505 5502 "}, {"freq_up DESC", "5506 5502 5505 5504 "}}) {
      SCOPED_TRACE(orderby);
      cPL_STRAPset set;
      set.orderby(orderby);
      set.Init(Value(125), Value::Null(), Value::Null());
      EXPECT_EQ(Walk(set, [](const cPL_STRAP& r) { return r.grp_id_dn(); }), walk);
    }
  }
}

TEST_P(StrapSetTest, PlannedStrapWritesPassOverOnlyAMissingColumn) {
  Exec("ALTER TABLE pl_strap DROP COLUMN exop_set");
  cPL_STRAPset set;
  set.Init(Value(123), Value(5504), Value::Null());
  // A column absent from the table reads as Empty and raises no error.
  EXPECT_TRUE(set.CurrentObject()->exop_set().IsEmpty());
  set.CurrentObject()->freq_dn(Value(4.5));
  set.CurrentObject()->exop_set(Value("X"));
  // The value for the dropped column is passed over, but the frequency set beside it must still
  // reach the row.
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap WHERE grp_id_up = 5504 AND freq_dn = 4.5"), 1);

  // A row the database cannot take is reported, not silently left unwritten.
  set.CurrentObject()->grp_id_dn(Value("not a group"));
  // The field accepts the text without complaint, so the failure shows only when Save writes the
  // row.
  EXPECT_NE(ErrorNumber([&] { set.Save(); }), 0);
  set.Init(Value(123), Value(5504), Value::Null());
  set.Remove();
  EXPECT_NE(ErrorNumber([&] { set.Save(); }), 0);
}

TEST_P(StrapSetTest, AntennaTypesListInPatternOrderAndSearchQuietly) {
  cANT_TYPEset empty;
  empty.Init(Value::Null());
  EXPECT_EQ(empty.Eof(), -1);
  EXPECT_EQ(empty.CurrentObject(), nullptr);

  for (int id : {13, 12, 0}) {
    Exec("INSERT INTO ant_type (pattern_id, pattern) VALUES (?, ?)", {Value(id), Value('P' + std::to_string(id))});
  }
  // A type without an id must not disturb the id searches below.
  Exec("INSERT INTO ant_type (pattern_id, pattern) VALUES (NULL, 'PN')");
  cANT_TYPEset set;
  set.Init(Value(12));
  EXPECT_EQ(Str(set.CurrentObject()->pattern()), "P12");
  set.Init(Value::Null());
  struct Case {
    std::string dir;
    int16_t no_match;
    const char* pattern;  // "" when the record is empty
  };
  // This set rounds the key: 12.6 finds pattern 13. Text without a number counts as 0 and so finds
  // P0 here, unlike in the strap set, whose rows have no id 0. The cases share one set, so a
  // search must also find rows before the current one.
  const Case cases[] = {{"12", 0, "P12"}, {"12.6", 0, "P13"}, {"abc", 0, "P0"}, {"99", -1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string dir = c.dir;
    set.Reposition(dir);
    EXPECT_EQ(set.NoMatch(), c.no_match);
    EXPECT_EQ(set.CurrentObject()->pattern().IsEmpty() ? "" : Str(set.CurrentObject()->pattern()), c.pattern);
  }
  std::string next = "next";
  set.Reposition("LAST");
  set.Reposition(next);
  EXPECT_EQ(next, "NEXT");
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_TRUE(set.CurrentObject()->pattern().IsEmpty());
  set.Reposition(next);  // past the end: still nothing raised
  cANT_TYPEset fresh;
  // NEXT on a set that was never opened raises nothing, so a missing Init goes unnoticed here.
  fresh.Reposition("NEXT");
  // An id that is no number is refused by Init with error 13.
  EXPECT_EQ(ErrorNumber([&] { fresh.Init(Value("x")); }), 13);
}

INSTANTIATE_TEST_SUITE_P(Backends, StrapSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
