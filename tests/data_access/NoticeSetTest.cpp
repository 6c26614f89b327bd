// The notice record set with its summary row, and the summary record set
// (com_el), on both backends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cCOM_ELset.h"
#include "cNOTICEset.h"

namespace nimbrel {
namespace {

// Dates are day numbers with the time as the fraction, so the whole part is the current date
// without a time, the form in which the save is expected to write d_upd.
double Today() { return basic::Int(basic::Now()); }

// Gives the notice tests direct reads of the notice and com_el tables, so what a set has written
// is checked in the database and not in the set's own record.
class NoticeSetTest : public NoticeDatabaseTest {
 protected:
  // Takes the column by name from the first row without looking at Eof, so the notice must exist
  // before this is called.
  Value NoticeField(int32_t id, const std::string& column) {
    auto rs = cn_->OpenRecordset("SELECT * FROM notice WHERE ntc_id = ?", RecordsetType::Snapshot,
                                 LockType::ReadOnly, std::vector<Value>{Value(id)});
    return rs->Field(column);
  }
  // The same read on the summary row; a Save must have created it, since AddNew of a test alone is
  // not relied on for that.
  Value SummaryField(int32_t id, const std::string& column) {
    auto rs = cn_->OpenRecordset("SELECT * FROM com_el WHERE ntc_id = ?", RecordsetType::Snapshot,
                                 LockType::ReadOnly, std::vector<Value>{Value(id)});
    return rs->Field(column);
  }

  cNOTICEset set_;
};

TEST_P(NoticeSetTest, AddNewWithoutAnIdTakesTheNextOneBelowTheReservedRange) {
  struct Case {
    std::vector<int32_t> existing;
    int32_t expected;
  };
  // An empty table starts at 1. With 4711 and 200000005 present the answer is 4712, so ids of the
  // reserved range are passed over when the highest one is looked for.
  const Case cases[] = {{{}, 1}, {{4711, 200000005}, 4712}};
  for (const Case& c : cases) {
    // Each case needs the table to itself, because rows left from the case before would change the
    // next id.
    Exec("DELETE FROM notice");
    for (int32_t id : c.existing) Exec("INSERT INTO notice (ntc_id) VALUES (?)", {Value(id)});
    cNOTICEset set;
    set.AddNew(Value::Null());
    EXPECT_EQ(set.CurrentObject()->ntc_id().NumberAsDouble(), c.expected);
    // The set counts the new row alone, although the second case leaves three rows in the table.
    EXPECT_EQ(set.count(), 1);
    // No Save has been called yet: AddNew itself puts the row into the table.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM notice WHERE ntc_id = ?", {Value(c.expected)}), 1);
  }
}

TEST_P(NoticeSetTest, ANewNoticeIsReadChangedAndSavedWithItsSummaryRow) {
  set_.AddNew(Value(5000));
  auto n = set_.CurrentObject();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->ntc_id().NumberAsDouble(), 5000);
  EXPECT_EQ(Text(n->adm()), "");  // Null loads as ""
  EXPECT_EQ(n->d_rcv().RawDouble(), 0);

  const double received = basic::DateSerial(2024, 3, 1);
  n->adm(Value("F"));
  n->ntc_type(Value("G"));
  n->st_cur(Value("07"));
  n->ntf_rsn(Value("N"));
  // An empty prov and a target of 0 stand for "no value" and have to reach both tables as Null.
  n->prov(Value(""));
  n->tgt_ntc_id(Value(int32_t{0}));
  n->d_rcv(Value::Date(received));
  n->d_upd(Value::Date(basic::DateSerial(1999, 1, 1)));  // the save decides d_upd
  n->f_active(Value("Y"));
  set_.Save();

  EXPECT_EQ(Text(NoticeField(5000, "adm")), "F");
  EXPECT_TRUE(NoticeField(5000, "prov").IsNull());
  EXPECT_TRUE(NoticeField(5000, "tgt_ntc_id").IsNull());
  EXPECT_EQ(NoticeField(5000, "d_rcv").RawDouble(), received);
  EXPECT_EQ(NoticeField(5000, "d_upd").RawDouble(), Today());
  EXPECT_EQ(n->d_upd().RawDouble(), Today());  // the record keeps what was written

  // The summary row was added with the notice's columns.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el WHERE ntc_id = 5000"), 1);
  EXPECT_EQ(Text(SummaryField(5000, "adm")), "F");
  EXPECT_EQ(Text(SummaryField(5000, "ntc_type")), "G");
  EXPECT_EQ(Text(SummaryField(5000, "st_cur")), "07");
  EXPECT_EQ(Text(SummaryField(5000, "ntf_rsn")), "N");
  EXPECT_EQ(SummaryField(5000, "d_rcv").RawDouble(), received);
  EXPECT_TRUE(SummaryField(5000, "prov").IsNull());
  EXPECT_TRUE(SummaryField(5000, "tgt_ntc_id").IsNull());

  // Read back by another set; st_cur "" is written as "" to the notice but
  // as Null to the summary.
  cNOTICEset again;
  // The id is given as text here and must select the same notice as the number.
  again.Init(Value("5000"));
  auto m = again.CurrentObject();
  EXPECT_EQ(Text(m->adm()), "F");
  EXPECT_EQ(m->d_rcv().RawDouble(), received);
  EXPECT_TRUE(m->f_active().IsEmpty());  // never read from the row
  m->st_cur(Value(""));
  again.Save();
  EXPECT_EQ(Text(NoticeField(5000, "st_cur")), "");
  EXPECT_TRUE(SummaryField(5000, "st_cur").IsNull());
  // The second Save found the summary row and updated it instead of adding another.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el"), 1);
}

TEST_P(NoticeSetTest, NullsLoadAsNoDateAndEmptyTextAndGoBackAsNull) {
  // Null and '' are mixed on purpose. Both load as "", but they do not all go back the same way:
  // f_basic turns '' into Null while st_prv keeps it.
  Exec("INSERT INTO notice (ntc_id, adm, d_rcv, f_basic, st_prv, wic_no) VALUES (10, NULL, NULL, '', '', 3)");
  set_.Init(Value(10));
  auto n = set_.CurrentObject();
  // A Null date does not stay Null in the record; it becomes a Date holding 0, and the save turns
  // that 0 back into Null.
  EXPECT_EQ(n->d_rcv().Type(), VType::Date);
  EXPECT_EQ(n->d_rcv().RawDouble(), 0);
  EXPECT_EQ(n->adm().Type(), VType::String);
  EXPECT_EQ(Text(n->adm()), "");
  EXPECT_EQ(Text(n->f_basic()), "");
  // Nothing was changed in between, so the checks below show what loading and saving alone do to a
  // row.
  set_.Save();
  EXPECT_TRUE(NoticeField(10, "d_rcv").IsNull());
  EXPECT_TRUE(NoticeField(10, "adm").IsNull());
  EXPECT_TRUE(NoticeField(10, "f_basic").IsNull());  // "" writes as Null
  EXPECT_EQ(Text(NoticeField(10, "st_prv")), "");    // written as held
  EXPECT_EQ(NoticeField(10, "wic_no").NumberAsDouble(), 3);
}

TEST_P(NoticeSetTest, InitOfAMissingOrInvalidId) {
  set_.Init(Value(404));
  // -1 is the Basic value for True. Both ends are reported at once when the selection is empty,
  // and there is no current record.
  EXPECT_EQ(set_.Eof(), -1);
  EXPECT_EQ(set_.bof(), -1);
  EXPECT_EQ(set_.count(), 0);
  EXPECT_EQ(set_.CurrentObject(), nullptr);
  // Null and text that is no number fail with different errors, so callers can tell the two apart.
  EXPECT_EQ(ErrorNumber([&] { set_.Init(Value::Null()); }), err::kInvalidUseOfNull);
  EXPECT_EQ(ErrorNumber([&] { set_.Init(Value("12; DROP TABLE notice")); }), err::kTypeMismatch);
}

TEST_P(NoticeSetTest, SaveOnASnapshotIsRefusedAndWritesNothing) {
  Exec("INSERT INTO notice (ntc_id, adm, spl_ntc_id) VALUES (20, 'F', 7)");
  // Notice 20 is found through its spl_ntc_id 7, not through its own id.
  set_.InitRS49(7);  // always a snapshot
  // The record in memory accepts the change; it is the Save that refuses.
  set_.CurrentObject()->adm(Value("D"));
  auto e = Caught([&] { set_.Save(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), err::kObjectErrorBase + 1054);
  EXPECT_EQ(e->Source(), "cNOTICEset:Save");
  EXPECT_EQ(e->Description(), "Database or Recordset not updatable.");
  EXPECT_EQ(Text(NoticeField(20, "adm")), "F");
  // The refusal comes before the summary is touched, so no com_el row appears either.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el"), 0);
}

TEST_P(NoticeSetTest, AddNewOfAnExistingIdFailsAndKeepsTheSelection) {
  Exec("INSERT INTO notice (ntc_id, adm) VALUES (10, 'F')");
  set_.Init(Value(10));
  // The pointer is kept to prove that the failed AddNew leaves the very same record object
  // selected, not a reloaded one.
  auto before = set_.CurrentObject();
  auto e = Caught([&] { set_.AddNew(Value(10)); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cNOTICEset:AddNew");
  EXPECT_TRUE(e->IsConstraintViolation());
  EXPECT_EQ(set_.CurrentObject(), before);
  EXPECT_EQ(set_.count(), 1);

  // With the merge option on, AddNew is refused even for the free id 11, and under a different
  // number than the key violation above.
  Tamblin().gMergeOption = true;
  e = Caught([&] { set_.AddNew(Value(11)); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), err::kObjectErrorBase + 532);
  EXPECT_EQ(e->Source(), "cNOTICEset:AddNew");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM notice"), 1);
}

TEST_P(NoticeSetTest, RepositionRS49SearchesNoticeIdsOfTheNetwork) {
  // Three notices share network 7 and notice 34 belongs to 8, so a search for 34 has to fail
  // although the notice exists.
  for (int id : {31, 32, 33}) Exec("INSERT INTO notice (ntc_id, spl_ntc_id) VALUES (?, 7)", {Value(id)});
  Exec("INSERT INTO notice (ntc_id, spl_ntc_id) VALUES (34, 8)");
  set_.InitRS49(7);
  EXPECT_EQ(set_.count(), 3);
  // Reposition_RS49 takes the string by reference and writes the upper-case keyword back into it,
  // hence a variable and not a literal.
  std::string dir = "33";
  set_.Reposition_RS49(dir);
  EXPECT_EQ(set_.CurrentObject()->ntc_id().NumberAsDouble(), 33);
  auto found = set_.CurrentObject();
  dir = "34";  // not in this network: the set ends at its end, the record stays
  set_.Reposition_RS49(dir);
  EXPECT_EQ(set_.Eof(), -1);
  EXPECT_EQ(set_.CurrentObject(), found);
  dir = "first";
  set_.Reposition_RS49(dir);
  EXPECT_EQ(dir, "FIRST");
  dir = "next";
  set_.Reposition_RS49(dir);
  EXPECT_EQ(dir, "NEXT");
  // The move went from the first of three rows to the second, so the end is not reached. FIRST
  // also brought the set back from the end where the failed search had left it.
  EXPECT_EQ(set_.Eof(), 0);
  dir = "abc";
  // Text that is neither a keyword nor a number is an error here, unlike in the summary set, where
  // it searches notice 0.
  EXPECT_EQ(ErrorNumber([&] { set_.Reposition_RS49(dir); }), err::kTypeMismatch);
}

// InitforTest answers whether a notice exists: count and Eof are set as after Init, but no record
// object is built, so CurrentObject must not be used after it.
TEST_P(NoticeSetTest, InitforTestCountsWithoutLoading) {
  Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (10, 'G')");
  set_.InitforTest(Value(10));
  EXPECT_EQ(set_.count(), 1);
  EXPECT_EQ(set_.Eof(), 0);
  EXPECT_EQ(set_.CurrentObject(), nullptr);
}

TEST_P(NoticeSetTest, ATableOfAnOlderLayoutLoadsAndSaves) {
  // Two columns the set knows are taken away, one of which the test then assigns.
  Exec("ALTER TABLE notice DROP COLUMN f_val_cat");
  Exec("ALTER TABLE notice DROP COLUMN f_rs46");
  Exec("INSERT INTO notice (ntc_id, adm, f_aes_char) VALUES (10, 'F', 'Y')");
  set_.Init(Value(10));
  auto n = set_.CurrentObject();
  EXPECT_EQ(Text(n->adm()), "F");
  EXPECT_EQ(Text(n->f_aes_char()), "Y");
  // A column that is missing leaves the property Empty, which differs from the "" of a Null
  // column.
  EXPECT_TRUE(n->f_rs46().IsEmpty());
  n->adm(Value("D"));
  // This value has no column to go to. The save must pass over it and still write adm.
  n->f_rs46(Value("Y"));
  set_.Save();
  EXPECT_EQ(Text(NoticeField(10, "adm")), "D");
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeSetTest, AllBackends(), BackendParamName());

// ---- the summary set -------------------------------------------------------

class ComElSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    struct Row {
      int id;
      Value st_cur;
      double d_rcv;
      Value long_nom;
      const char* ntc_type;
      const char* sat_name;
      Value tgt;
    };
    // Notices 1 and 3 share a name and a target, 2 and 14 share a date, 1 and 13 share longitude
    // 13.0, and 3 has no st_cur. The expected id lists below depend on these overlaps, so changing
    // a row means tracing the cases again.
    const Row rows[] = {
        {1, Value("07"), basic::DateSerial(2020, 5, 1), Value(13.0), "G", "ALPHA", Value(int32_t{9})},
        {2, Value("07"), basic::DateSerial(2019, 1, 1), Value(20.0), "N", "BETA", Value::Null()},
        {3, Value::Null(), basic::DateSerial(2021, 1, 1), Value(5.0), "S", "ALPHA", Value(int32_t{9})},
        {13, Value("08"), basic::DateSerial(2018, 1, 1), Value(13.0), "T", "GAMMA", Value::Null()},
        {14, Value("07"), basic::DateSerial(2019, 1, 1), Value(12.5), "G", "DELTA", Value::Null()},
    };
    for (const Row& r : rows) {
      // Network id 77 is stored in every row, so a record that shows it as Empty proves the column
      // is not loaded.
      Exec("INSERT INTO com_el (ntc_id, st_cur, d_rcv, long_nom, ntc_type, sat_name, adm, tgt_ntc_id, rs49ntc_id) "
           "VALUES (?, ?, ?, ?, ?, ?, 'F', ?, 77)",
           {Value(int32_t{r.id}), r.st_cur, Value::Date(r.d_rcv), r.long_nom, Value(r.ntc_type), Value(r.sat_name),
            r.tgt});
    }
  }

  // Collects the ids from the current row onward and leaves the set at its end, so it can be used
  // once per Init.
  static std::string Ids(cCOM_ELset& set) {
    std::string out;
    while (!set.Eof()) {
      out += basic::CStr(set.CurrentObject()->ntc_id()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }

  cCOM_ELset set_;
};

TEST_P(ComElSetTest, IndexOptionsSelectAndOrder) {
  struct Case {
    Value option;
    Value value;
    Value stn_type;
    const char* ids;
  };
  // Option A filters on st_cur and sorts by date: 2 and 14 are from 2019, 1 from 2020. L takes
  // longitudes from the value upward in rising order: from 13 that gives 1 and 13 at 13.0, then 2
  // at 20.0, while 14 at 12.5 drops out. Station type s then keeps types G and N, and E keeps T.
  // The name with quotes is compared as plain text and matches no row.
  const Case cases[] = {
      {Value("A"), Value("07"), Value(), "2 14 1 "},
      {Value("A"), Value::Null(), Value(), "3 "},
      {Value("R"), Value(int32_t{9}), Value(), "1 3 "},
      {Value("L"), Value(13), Value("s"), "1 2 "},
      {Value("L"), Value("13"), Value(), "1 13 2 "},
      {Value("L"), Value(13), Value("E"), "13 "},
      {Value("S"), Value("ALPHA"), Value(), "1 3 "},
      {Value("S"), Value("ALPHA' OR 'a'='a"), Value(), ""},
      {Value("X"), Value::Null(), Value(), "1 2 3 13 14 "},
      {Value("a"), Value("07"), Value(), "1 2 3 13 14 "},  // options compare exactly
      {Value(), Value(), Value(), "1 2 3 13 14 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.Debug() + " " + c.value.Debug());
    // A new set for each case keeps the option, value and station type of the previous one from
    // leaking in.
    cCOM_ELset set;
    set.sn_index_option(c.option);
    set.sn_index_value(c.value);
    set.stn_type(c.stn_type);
    set.Init(Value::Null());
    EXPECT_EQ(Ids(set), c.ids);
  }
}

TEST_P(ComElSetTest, OptionsWithoutAValueAreRefusedBeforeAnythingOpens) {
  set_.Init(Value(1));
  // A is left out because Null is a valid value for it: it selects the rows without st_cur.
  for (const char* option : {"R", "S", "E", "L"}) {
    SCOPED_TRACE(option);
    set_.sn_index_option(Value(option));
    set_.sn_index_value(Value::Null());
    auto e = Caught([&] { set_.Init(Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kObjectErrorBase + 1053);
    EXPECT_EQ(e->Source(), "ccom_el:Init");
    EXPECT_EQ(e->Description(), "Invalid Index Value.");
    // The earlier selection of notice 1 is still in place, so the check runs before the old record
    // set is given up.
    EXPECT_EQ(set_.count(), 1);
    EXPECT_EQ(set_.CurrentObject()->ntc_id().NumberAsDouble(), 1);
  }
}

TEST_P(ComElSetTest, RepositionReadsTheLeadingNumberAndKeepsTheRecordAtTheEnd) {
  set_.Init(Value::Null());
  // The search number is rounded: 12.7 becomes 13, and notice 13 is found. There is no notice 12,
  // so cutting off the fraction would not match.
  std::string dir = "12.7";
  set_.Reposition(dir);
  EXPECT_EQ(set_.NoMatch(), 0);
  EXPECT_EQ(set_.CurrentObject()->ntc_id().NumberAsDouble(), 13);
  set_.Reposition("abc");  // searches notice 0
  EXPECT_EQ(set_.NoMatch(), -1);
  EXPECT_EQ(set_.Eof(), -1);
  // LAST brings the set back from the end where the failed search had left it.
  set_.Reposition("LAST");
  auto last = set_.CurrentObject();
  dir = "next";
  set_.Reposition(dir);
  EXPECT_EQ(dir, "NEXT");
  EXPECT_EQ(set_.Eof(), -1);
  // Moving past the last row sets Eof but does not clear the record, so a caller has to test Eof
  // and not the object.
  EXPECT_EQ(set_.CurrentObject(), last);

  set_.Init(Value(999));
  // On an empty selection a move raises an error instead of just staying at the end.
  EXPECT_EQ(ErrorNumber([&] { set_.Reposition("FIRST"); }), err::kNoCurrentRecord);
}

TEST_P(ComElSetTest, RecordLoadsTextAndSinglesAndNeverTheNetworkId) {
  set_.Init(Value(3));
  auto r = set_.CurrentObject();
  EXPECT_EQ(set_.count(), 1);
  EXPECT_EQ(Text(r->st_cur()), "");  // Null loads as ""
  // No stn_name was inserted, so this is a second column that turns Null into "".
  EXPECT_EQ(Text(r->stn_name()), "");
  EXPECT_EQ(r->long_nom().Type(), VType::Single);
  EXPECT_EQ(r->d_rcv().RawDouble(), basic::DateSerial(2021, 1, 1));
  EXPECT_TRUE(r->rs49ntc_id().IsEmpty());
  // The setter converts at once: text holding a number becomes a Single, and text without one
  // fails on assignment, not at the save.
  r->lat_dec(Value("1.5"));
  EXPECT_EQ(r->lat_dec().Type(), VType::Single);
  EXPECT_EQ(ErrorNumber([&] { r->long_dec(Value("east")); }), err::kTypeMismatch);
  set_.stn_type(Value("s"));
  // The station type is stored in upper case, which is why "s" and "S" select alike.
  EXPECT_EQ(Text(set_.stn_type()), "S");
}

INSTANTIATE_TEST_SUITE_P(Backends, ComElSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
