// The record-set shape on its model table, adm_assoc (cADM_ASSOCset), on
// both backends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordSetTestFixture.h"
#include "cADM_ASSOCset.h"

namespace nimbrel {
namespace {

// Exercises cADM_ASSOCset against a fresh database on each backend: selecting, walking, adding,
// saving and removing rows. SetUp stores three rows under ntc_id 100 and one under 200, inserted
// out of adm order so that a walk shows the sorting. Tests drive the set through Init and then
// compare its own view, such as count and CurrentObject, with the table as Rows reads it. The set
// finds its database through the shared Tamblin() state, which the base fixture fills before the
// test body runs.
class AdmAssocSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp leaves only that function; without this check the inserts would run
    // with cn_ still unset.
    if (IsSkipped()) return;
    for (auto [id, adm] : {std::pair{100, "F"}, {100, "D"}, {100, "I"}, {200, "G"}}) {
      Exec("INSERT INTO adm_assoc (ntc_id, adm) VALUES (?, ?)", {Value(id), Value(adm)});
    }
  }

  // Asks the table directly, not the set, so a row that AddNew has begun but Save has not written
  // is not counted.
  int64_t Rows(int32_t ntc_id) { return Count("SELECT COUNT(*) FROM adm_assoc WHERE ntc_id = ?", {Value(ntc_id)}); }

  // The adm of every row from the current one to the end.
  static std::string Walk(cADM_ASSOCset& set) {
    std::string out;
    // This moves the set's own cursor: afterwards the set stands at Eof and needs a new Init or
    // Reposition before a row can be read from it.
    while (!set.Eof()) {
      out += Text(set.CurrentObject()->adm());
      set.Reposition("NEXT");
    }
    return out;
  }

  cADM_ASSOCset set_;
};

TEST_P(AdmAssocSetTest, InitOnAKeyWithoutRowsIsAtBothEnds) {
  set_.Init(Value(999), Value::Null());
  // True is -1 here, as in classic Basic, so a comparison with 1 would fail.
  EXPECT_EQ(set_.Eof(), -1);
  EXPECT_EQ(set_.bof(), -1);
  EXPECT_EQ(set_.count(), 0);
  EXPECT_EQ(set_.CurrentObject(), nullptr);

  // A second empty selection keeps the record of the earlier one.
  set_.Init(Value(100), Value::Null());
  auto first = set_.CurrentObject();
  set_.Init(Value(999), Value::Null());
  EXPECT_EQ(set_.CurrentObject(), first);
  EXPECT_EQ(Text(first->adm()), "D");
}

TEST_P(AdmAssocSetTest, NullTrailingKeyOrdersByOrderbyOrTheDefault) {
  struct Case {
    const char* orderby;
    const char* walk;
    const char* sql_end;
  };
  // The walk shows the order the database applied, the SQL tail how the text was rebuilt. In the
  // third case all rows share ntc_id 100, so that column ties and adm DESC alone gives IFD.
  const Case cases[] = {
      {"", "DFI", " ORDER BY adm"},
      {"adm desc", "IFD", " ORDER BY \"adm\" DESC"},
      {"NTC_ID, Adm DESC", "IFD", " ORDER BY \"ntc_id\", \"adm\" DESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orderby);
    set_.orderby(c.orderby);
    // Init is what checks and uses the orderby text, so the text has to be set before it.
    set_.Init(Value(100), Value::Null());
    EXPECT_EQ(set_.count(), 3);
    EXPECT_TRUE(set_.Sql().ends_with(c.sql_end)) << set_.Sql();
    EXPECT_EQ(Walk(set_), c.walk);
  }
}

TEST_P(AdmAssocSetTest, GivenTrailingKeySelectsOneRowByBoundValues) {
  struct Case {
    Value adm;
    int count;
  };
  // Pasted between quotes into the SQL, the third value would make the condition true for every
  // row. Bound, it is compared with adm as one string and matches none.
  const Case cases[] = {
      {Value("F"), 1},
      {Value("'F'"), 1},                 // callers of the classic class pass a quoted literal
      {Value("F' OR 'a'='a"), 0},        // a value, never SQL
      {Value("F OR 1=1"), 0},
  };
  set_.orderby("adm desc");  // not used when the trailing key is given
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adm.Debug());
    set_.Init(Value(100), c.adm);
    EXPECT_EQ(set_.count(), c.count);
    // The statement is the same for all the cases; only the bound values differ.
    EXPECT_EQ(set_.Sql(), "SELECT * FROM adm_assoc WHERE ntc_id = ? AND adm = ?");
  }
}

TEST_P(AdmAssocSetTest, OrderbyThatIsNotAColumnListIsRefusedBeforeAnythingOpens) {
  // Even a quoted column name is refused: callers give bare names and the check adds the quotes
  // itself.
  const char* refused[] = {
      "adm; DROP TABLE notice",
      "adm UNION SELECT * FROM notice",
      "(SELECT adm FROM notice)",
      "nosuch",
      "adm sideways",
      "adm,",
      "1",
      "adm -- comment",
      "\"adm\"",
  };
  // This selection has one row, G, while key 100 would give three rows starting at D. The count
  // and adm checked in the loop therefore tell whether a refused Init touched it.
  set_.Init(Value(200), Value::Null());
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    set_.orderby(text);
    auto e = Caught([&] { set_.Init(Value(100), Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kInvalidCall);
    EXPECT_EQ(e->Source(), "cADM_ASSOCset:Init");
    EXPECT_NE(e->Description().find("Invalid ORDER BY text"), std::string::npos) << e->Description();
    EXPECT_EQ(set_.count(), 1);  // the earlier selection stays
    EXPECT_EQ(Text(set_.CurrentObject()->adm()), "G");
  }
  EXPECT_TRUE(cn_->TableExists("notice"));
}

TEST_P(AdmAssocSetTest, RepositionUpperCasesTheCallersTextAndMoves) {
  set_.Init(Value(100), Value::Null());
  std::string dir = "next";
  set_.Reposition(dir);
  EXPECT_EQ(dir, "NEXT");
  EXPECT_EQ(Text(set_.CurrentObject()->adm()), "F");

  struct Case {
    const char* dir;
    const char* adm;
  };
  const Case moves[] = {{"last", "I"}, {"Previous", "F"}, {"FIRST", "D"}, {"i", "I"}, {"F", "F"}};
  for (const Case& c : moves) {
    SCOPED_TRACE(c.dir);
    set_.Reposition(c.dir);
    EXPECT_EQ(Text(set_.CurrentObject()->adm()), c.adm);
  }
}

TEST_P(AdmAssocSetTest, KeyWithoutARowEndsAtEofWithAnEmptyRecord) {
  set_.Init(Value(100), Value::Null());
  // X is neither a direction nor a stored adm, so the search runs off the end. The current object
  // is then an empty record, not null as after a first Init without rows.
  set_.Reposition("X");
  EXPECT_EQ(set_.Eof(), -1);
  ASSERT_NE(set_.CurrentObject(), nullptr);
  EXPECT_TRUE(set_.CurrentObject()->adm().IsEmpty());
}

TEST_P(AdmAssocSetTest, NextFromTheLastRowThenFailsWithTheEnginesError) {
  set_.Init(Value(100), Value::Null());
  set_.Reposition("LAST");
  auto last = set_.CurrentObject();
  // The first step past the end succeeds and puts an empty record in place of the last one; only a
  // further NEXT from Eof raises.
  set_.Reposition("NEXT");
  EXPECT_EQ(set_.Eof(), -1);
  EXPECT_NE(set_.CurrentObject(), last);
  EXPECT_TRUE(set_.CurrentObject()->adm().IsEmpty());
  auto e = Caught([&] { set_.Reposition("NEXT"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), err::kNoCurrentRecord);
  EXPECT_NE(e->Source(), "cADM_ASSOCset:Reposition");  // raised unchanged
}

TEST_P(AdmAssocSetTest, AddNewBeforeInitOpensTheSelectionAndSaveWrites) {
  // With no Init before it, AddNew selects by ntc_id alone, which is why the SQL below has no adm
  // condition.
  set_.AddNew(300, "XY");
  ASSERT_NE(set_.CurrentObject(), nullptr);
  EXPECT_EQ(set_.CurrentObject()->ntc_id().NumberAsDouble(), 300);
  EXPECT_EQ(Text(set_.CurrentObject()->adm()), "XY");
  EXPECT_EQ(set_.Sql(), "SELECT * FROM adm_assoc WHERE ntc_id = ? ORDER BY adm");
  EXPECT_EQ(Rows(300), 0);  // pending until Save
  set_.Save();
  EXPECT_EQ(Rows(300), 1);
}

TEST_P(AdmAssocSetTest, SaveWritesTheChangedRecordAndRemoveDeletesTheRow) {
  set_.Init(Value(100), Value("F"));
  // This changes part of the key itself. The total staying at 3 shows that F was updated to Z, not
  // joined by a new row.
  set_.CurrentObject()->adm(Value("Z"));
  set_.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_assoc WHERE ntc_id = 100 AND adm = 'Z'"), 1);
  EXPECT_EQ(Rows(100), 3);

  set_.Init(Value(100), Value("D"));
  auto record = set_.CurrentObject();
  set_.Remove();
  EXPECT_EQ(Rows(100), 2);
  EXPECT_EQ(set_.CurrentObject(), record);  // Remove does not reload
}

TEST_P(AdmAssocSetTest, RemoveALLAfterLastStillDeletesTheWholeSelection) {
  set_.Init(Value(100), Value::Null());
  // From the last row, a delete that only ran forward would leave D and F behind.
  set_.Reposition("LAST");
  set_.RemoveALL();
  EXPECT_EQ(Rows(100), 0);
  EXPECT_EQ(Rows(200), 1);
  EXPECT_EQ(set_.Eof(), -1);
}

TEST_P(AdmAssocSetTest, MergeOptionRefusesAddsAndDeletesAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(cADM_ASSOCset&)> call;
    const char* source;
    const char* text;
  };
  const Case cases[] = {
      {"AddNew", [](cADM_ASSOCset& s) { s.AddNew(100, "Q"); }, "cADM_ASSOCset:AddNew", "AddNew not allowed for merge"},
      {"Remove", [](cADM_ASSOCset& s) { s.Remove(); }, "cADM_ASSOCset:REMOVE", "REMOVE not allowed for merge"},
      {"RemoveALL", [](cADM_ASSOCset& s) { s.RemoveALL(); }, "cADM_ASSOCset:REMOVEALL",
       "REMOVE not allowed for merge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cADM_ASSOCset set;
    Tamblin().gMergeOption = false;
    set.Init(Value(100), Value::Null());
    // Moving off the first row makes a hidden reload visible: the current adm would fall back to D
    // instead of staying F.
    set.Reposition("NEXT");
    Tamblin().gMergeOption = true;
    auto e = Caught([&] { c.call(set); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kObjectErrorBase + 532);
    // The base is -2147221504, and adding 532 gives -2147220972; the literal pins the value
    // callers see.
    EXPECT_EQ(e->Number(), -2147220972);
    EXPECT_EQ(e->Source(), c.source);
    EXPECT_EQ(e->Description(), c.text);
    EXPECT_EQ(Rows(100), 3);
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(Text(set.CurrentObject()->adm()), "F");
    Tamblin().gMergeOption = false;
    set.Save();  // no row was begun: Save rewrites the current row
    // A row left pending by the refused AddNew would appear here as a fourth.
    EXPECT_EQ(Rows(100), 3);
  }
}

TEST_P(AdmAssocSetTest, EngineFailureDuringSaveCarriesTheEnginesFirstErrorAndTheClass) {
  set_.Init(Value(100), Value::Null());
  set_.AddNew(100, "F");  // the key exists
  auto e = Caught([&] { set_.Save(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cADM_ASSOCset:Save");
  ASSERT_FALSE(e->EngineErrors().empty());
  const EngineError& first = e->EngineErrors().front();
  // An engine error numbered 0 is reported as kOdbcCallFailed, so the raised number is not 0 for a
  // real failure.
  EXPECT_EQ(e->Number(), first.number != 0 ? first.number : err::kOdbcCallFailed);
  EXPECT_EQ(e->Description(), first.description);
  EXPECT_TRUE(e->IsConstraintViolation());
  EXPECT_EQ(Rows(100), 3);
}

TEST_P(AdmAssocSetTest, MembersThatNeedASelectionFailBeforeInit) {
  // AddNew is not listed because it opens a selection itself, nor CurrentObject because it returns
  // null instead of raising.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Eof", [&] { (void)set_.Eof(); }},          {"bof", [&] { (void)set_.bof(); }},
      {"count", [&] { (void)set_.count(); }},      {"Reposition", [&] { set_.Reposition("NEXT"); }},
      {"Save", [&] { set_.Save(); }},              {"Remove", [&] { set_.Remove(); }},
      {"RemoveALL", [&] { set_.RemoveALL(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumber(call), err::kObjectNotSet);
  }
  EXPECT_EQ(set_.CurrentObject(), nullptr);

  // Without the shared connection Init fails with the same number, although the fixture's cn_ is
  // still open.
  Tamblin().gCn = nullptr;
  EXPECT_EQ(ErrorNumber([&] { set_.Init(Value(100), Value::Null()); }), err::kObjectNotSet);
}

TEST_P(AdmAssocSetTest, NullFirstKeyIsRefused) {
  EXPECT_EQ(ErrorNumber([&] { set_.Init(Value::Null(), Value::Null()); }), err::kInvalidUseOfNull);
  EXPECT_EQ(ErrorNumber([&] { set_.Init(Value("abc"), Value::Null()); }), err::kTypeMismatch);
  EXPECT_FALSE(set_.IsOpen());
}

TEST_P(AdmAssocSetTest, CountAbove32767Overflows) {
  // Generates 1 to 32768 as distinct adm texts, one row more than a signed 16-bit count can hold.
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
      "INSERT INTO adm_assoc (ntc_id, adm) SELECT 7, CAST(i AS VARCHAR(10)) FROM n");
  set_.Init(Value(7), Value::Null());
  // Init accepts the oversized selection; the error comes only when the count is asked for.
  EXPECT_EQ(ErrorNumber([&] { (void)set_.count(); }), err::kOverflow);
  Exec("DELETE FROM adm_assoc WHERE ntc_id = 7 AND adm = '1'");
  // Selects again after the delete, so that the count is taken from the 32767 rows left, the
  // largest value that fits.
  set_.Init(Value(7), Value::Null());
  EXPECT_EQ(set_.count(), 32767);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdmAssocSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
