// The station classes of associated earth stations: selections per group
// and per station, numbering within the station, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cE_SRVCLSset.h"

namespace nimbrel {
namespace {

// The rows are stored out of order, so the texts Rows builds show which order the selection
// applied. Init fills a set, Rows reads it to its end, and the AddNew tests work on a set that was
// never opened. Group 2's single row marks the limit that selections and removals for group 1 must
// respect.
class ESrvClsSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls) VALUES (1, 2, 1, 'TC'), (1, 1, 2, 'EC'), "
         "(1, 1, 1, 'ER'), (2, 1, 1, 'TB')");
  }

  // Reads on from the current position without rewinding, so it needs a freshly opened set; a
  // second call would return an empty text. A row reads as station, dot, number and class, for
  // example "1.2EC".
  static std::string Rows(cE_SRVCLSset& set) {
    std::string out;
    while (set.Eof() == 0) {
      auto r = set.CurrentObject();
      out += basic::CStr(r->seq_e_as()) + "." + basic::CStr(r->seq_no()) + Text(r->stn_cls()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
};

TEST_P(ESrvClsSetTest, InitSelectsTheGroupTheStationOrTheRow) {
  struct Case {
    Value seq_e_as, seq_no;
    const char* orderby;
    const char* rows;
  };
  // Without an order the rows come by station, then number. A given order replaces that: by
  // stn_cls, EC comes before ER and TC, so 1.2 precedes 1.1.
  const Case cases[] = {
      {Value::Null(), Value::Null(), "", "1.1ER 1.2EC 2.1TC "},
      {Value(1), Value::Null(), "", "1.1ER 1.2EC "},
      {Value(1), Value::Null(), "seq_no DESC", "1.2EC 1.1ER "},
      {Value(1), Value(2), "", "1.2EC "},
      {Value::Null(), Value::Null(), "stn_cls", "1.2EC 1.1ER 2.1TC "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    cE_SRVCLSset set;
    // The order is set before Init, which makes the selection.
    set.orderby(c.orderby);
    set.Init(Value(1), c.seq_e_as, c.seq_no);
    EXPECT_EQ(Rows(set), c.rows);
  }
}

TEST_P(ESrvClsSetTest, AddNewNumbersWithinTheStation) {
  cE_SRVCLSset set;
  set.AddNew(1, 3);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 1);
  set.CurrentObject()->stn_cls(Value("AB"));
  set.CurrentObject()->nat_srv(Value("CV"));
  set.Save();
  // A set never opened holds the new row only, and stands on it.
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(Text(set.CurrentObject()->stn_cls()), "AB");
  set.AddNew(1, 3);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 2);
  // Station 1 already has numbers 1 and 2 in the table, but this set never loaded them. The
  // expected 3 therefore requires the number to come from the table and not from the rows the set
  // holds.
  set.AddNew(1, 1);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_srvcls WHERE grp_id = 1 AND seq_e_as = 3 AND nat_srv = 'CV'"), 1);
}

TEST_P(ESrvClsSetTest, MergeOptionRefusesAddAndRemove) {
  cE_SRVCLSset set;
  set.Init(Value(1), Value::Null(), Value::Null());
  Tamblin().gMergeOption = true;
  EXPECT_EQ(Caught([&] { set.AddNew(1, 1); })->Source(), "cE_SRVCLSset:AddNew");
  EXPECT_EQ(Caught([&] { set.RemoveALL(); })->Source(), "cE_SRVCLSset:REMOVE");
  Tamblin().gMergeOption = false;
  // With the option off again the same set, still open on group 1, removes its three rows and
  // leaves group 2's.
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_srvcls"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ESrvClsSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
