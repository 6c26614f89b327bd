// The notice child record sets (ntc_lnk, pub_ssn, sat_oper, c_pfd, attch,
// ntc_memo) on both backends: each reads, adds, writes and removes its rows;
// the departures of each class from the shape; merge refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cATTCHset.h"
#include "cC_PFDset.h"
#include "cNTC_LNKset.h"
#include "cNTC_MEMOset.h"
#include "cPUB_SSNset.h"
#include "cSAT_OPERset.h"

namespace nimbrel {
namespace {

// Null and Empty go to Text and other values to the Basic conversion, so numbers can be compared
// as plain strings.
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

class NoticeChildSetTest : public NoticeDatabaseTest {
 protected:
  // Counts one notice's rows. Notice 5 is the default because the tests here keep their data under
  // it.
  int64_t Rows(const std::string& table, int ntc_id = 5) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE ntc_id = ?", {Value(ntc_id)});
  }
};

TEST_P(NoticeChildSetTest, LinksAreAddedWithoutInitReadInOrderAndRemoved) {
  // A fresh set per link, with no Init before AddNew, shows that adding does not depend on a
  // selection. The order 30, 10, 20 makes the sorted reading below meaningful.
  for (int linked : {30, 10, 20}) {
    cNTC_LNKset links;
    links.AddNew(5, linked);
    links.CurrentObject()->ntf_rsn(Value("N"));
    links.CurrentObject()->lnkntf_rsn(Value("C"));
    links.Save();
  }
  cNTC_LNKset links;
  links.Init(Value(5), Value::Null());
  EXPECT_EQ(links.count(), 3);
  std::string order;
  for (; !links.Eof(); links.Reposition("NEXT")) order += Str(links.CurrentObject()->lnk_ntc_id()) + " ";
  EXPECT_EQ(order, "10 20 30 ");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ntc_lnk WHERE lnkntf_rsn = 'C' AND ntf_rsn = 'N'"), 3);

  // Digits are looked up as a linked notice number, not as a position. Text that is neither a
  // number nor a move raises a type mismatch.
  links.Reposition("20");
  EXPECT_EQ(Str(links.CurrentObject()->lnk_ntc_id()), "20");
  EXPECT_EQ(ErrorNumber([&] { links.Reposition("X"); }), err::kTypeMismatch);
  links.Init(Value(5), Value(30));
  EXPECT_EQ(links.count(), 1);
  links.Remove();
  links.Init(Value(5), Value::Null());
  // Links 10 and 20 are left. Standing on the last one would leave a row behind if RemoveALL began
  // at the current row.
  links.Reposition("LAST");
  links.RemoveALL();  // from the first row, whatever the position
  EXPECT_EQ(Rows("ntc_lnk"), 0);
}

TEST_P(NoticeChildSetTest, PublicationsTakeTheNextNumberAndRenumberInOrderEvenUnderMerge) {
  for (int seq : {3, 7, 9}) Exec("INSERT INTO pub_ssn (ntc_id, seq_no, ssn_ref) VALUES (5, ?, 'CR/D')", {Value(seq)});
  cPUB_SSNset pubs;
  pubs.AddNew(5);
  // One more than the highest number, 9 + 1, whatever gaps lie below it.
  EXPECT_EQ(Str(pubs.CurrentObject()->seq_no()), "10");
  pubs.CurrentObject()->ssn_no(Value(1234));
  pubs.Save();
  EXPECT_EQ(Count("SELECT ssn_no FROM pub_ssn WHERE ntc_id = 5 AND seq_no = 10"), 1234);

  Tamblin().gMergeOption = true;
  pubs.Renumseq_no(5);
  // Numbers 3, 7, 9 and 10 become 1 to 4 in the same order, so the publication added as 10 ends up
  // as 4. The merge option does not stop renumbering.
  EXPECT_EQ(Count("SELECT SUM(seq_no) FROM pub_ssn WHERE ntc_id = 5"), 1 + 2 + 3 + 4);
  EXPECT_EQ(Count("SELECT seq_no FROM pub_ssn WHERE ssn_no = 1234"), 4);
  pubs.Renumseq_no(6);  // a notice without rows: nothing
  // Must be off again before the removal below, which the option would refuse.
  Tamblin().gMergeOption = false;

  pubs.Init(Value(5), Value::Null());
  // Only the leading digits count, so "3rd" looks for number 3.
  pubs.Reposition("3rd");
  EXPECT_EQ(Str(pubs.CurrentObject()->seq_no()), "3");
  pubs.RemoveALL();
  EXPECT_EQ(Rows("pub_ssn"), 0);
}

TEST_P(NoticeChildSetTest, SatelliteBandsNeedBothLatitudesAndRepositionOnlyMoves) {
  Exec("INSERT INTO sat_oper (ntc_id, lat_fr, lat_to, nbr_op_sat) VALUES (5, 30, 60, 2)");
  // Inserted second but expected first, since the bands are read by their lower latitude.
  Exec("INSERT INTO sat_oper (ntc_id, lat_fr, lat_to, nbr_op_sat) VALUES (5, -10.5, 30, 4)");
  cSAT_OPERset bands;
  bands.Init(Value(5), Value::Null(), Value::Null());
  EXPECT_EQ(Str(bands.CurrentObject()->lat_fr()), "-10.5");
  // A number is not searched for in this set: it stays on the first band and still reports no
  // mismatch. Only moves such as "LAST" change the row.
  bands.Reposition("2");
  EXPECT_EQ(Str(bands.CurrentObject()->lat_fr()), "-10.5");
  EXPECT_EQ(bands.NoMatch(), 0);

  // One latitude without the other does not identify a band, so Init raises an error and does not
  // select by half a key.
  auto e = Caught([&] { bands.Init(Value(5), Value(30), Value::Null()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cSat_Operset:Init");
  bands.Init(Value(5), Value(-10.5), Value(30));
  ASSERT_EQ(bands.count(), 1);
  bands.CurrentObject()->nbr_op_sat(Value(9));
  bands.Save();
  EXPECT_EQ(Count("SELECT nbr_op_sat FROM sat_oper WHERE lat_to = 30"), 9);

  bands.AddNew(5);
  bands.CurrentObject()->lat_fr(Value(60));
  bands.CurrentObject()->lat_to(Value(90));
  bands.Save();
  bands.Init(Value(5), Value::Null(), Value::Null());
  bands.Reposition("LAST");
  bands.RemoveALL();  // from the current row: only the last band
  EXPECT_EQ(Rows("sat_oper"), 2);
}

TEST_P(NoticeChildSetTest, PfdLimitsConvertOnLetAndSaveRaisesWhatTheEngineRefuses) {
  cC_PFDset limits;
  // Sorting direction of a set on which nothing has been called yet.
  EXPECT_EQ(limits.order(), "desc");
  limits.AddNew(5);
  // Text is converted on assignment, so "10700.5" is stored as a number and "high" is refused at
  // once, before any Save.
  limits.CurrentObject()->freq_min(Value("10700.5"));
  limits.CurrentObject()->pfd(Value(-150.25));
  EXPECT_EQ(ErrorNumber([&] { limits.CurrentObject()->freq_max(Value("high")); }), err::kTypeMismatch);
  limits.Save();
  // The second row gets its own number from AddNew; with nothing else filled in it can still be
  // stored.
  limits.AddNew(5);
  limits.Save();
  limits.Init(Value(5), Value::Null());
  ASSERT_EQ(limits.count(), 2);
  EXPECT_EQ(limits.CurrentObject()->freq_min().Type(), VType::Double);

  // A row the engine cannot store is reported, not lost quietly.
  limits.Reposition("2");
  // Gives row 2 the number that row 1 already has, which makes the write fail on the duplicate.
  limits.CurrentObject()->seq_no(Value(1));
  auto e = Caught([&] { limits.Save(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cC_PFDset:Save");
  // Despite its name this set has been through Init; notice 6 has no limits, so its selection is
  // empty and Save has no row to write.
  cC_PFDset unopened;
  unopened.Init(Value(6), Value::Null());
  EXPECT_TRUE(Caught([&] { unopened.Save(); })) << "no current row to save";

  // Selects afresh, because the failed Save left the set with a changed row.
  limits.Init(Value(5), Value::Null());
  limits.Reposition("X");  // searches seq_no 0
  // No row has number 0, so the search fails, and the set then also stands at its end. Both flags
  // use -1 for true, as Basic does.
  EXPECT_EQ(limits.NoMatch(), -1);
  EXPECT_EQ(limits.Eof(), -1);
}

TEST_P(NoticeChildSetTest, AttachmentsReadNullTextsAsEmptyAndWriteOnlyFileNamesBackAsNull) {
  Exec("INSERT INTO attch (ntc_id, attch_no, attch_type) VALUES (5, 1, 'PDF')");
  cATTCHset attachments;
  attachments.Init(Value(5), Value::Null());
  EXPECT_EQ(Text(attachments.CurrentObject()->file_name()), "");
  EXPECT_EQ(Text(attachments.CurrentObject()->text_info()), "");
  attachments.Save();
  // One load and save changes the row although no field was touched: the Null text_info, read as
  // "", is written as an empty string, while an empty file_name turns back into Null.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM attch WHERE file_name IS NULL AND text_info = ''"), 1);

  attachments.AddNew(5);
  // AddNew takes only the notice, so the caller has to supply the attachment number.
  attachments.CurrentObject()->attch_no(Value(2));
  attachments.CurrentObject()->file_name(Value("a.doc"));
  attachments.Save();
  attachments.Init(Value(5), Value::Null());
  attachments.Reposition("LAST");
  attachments.RemoveALL();  // only the last row
  EXPECT_EQ(Rows("attch"), 1);
}

TEST_P(NoticeChildSetTest, MemoAddNewStoresAtOnceAndRemoveAllTakesOneRow) {
  cNTC_MEMOset memos;
  memos.AddNew(5);
  // Counted before any Save, which shows that AddNew itself wrote the row.
  EXPECT_EQ(Rows("ntc_memo"), 1);
  memos.CurrentObject()->adm_remark(Value("see annex"));
  memos.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ntc_memo WHERE adm_remark = 'see annex' AND qx_comment IS NULL"), 1);
  memos.AddNew(5);
  EXPECT_EQ(memos.count(), 2);
  // Unlike in the link and publication sets, RemoveALL here deletes a single row and leaves the
  // other memo.
  memos.RemoveALL();
  EXPECT_EQ(Rows("ntc_memo"), 1);
  memos.Init(Value(6));
  memos.Remove();  // empty selection: nothing
  EXPECT_EQ(Rows("ntc_memo"), 1);
}

TEST_P(NoticeChildSetTest, MergeOptionRefusesAddsAndRemovesWithEachClassSource) {
  Exec("INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id) VALUES (5, 6)");
  Exec("INSERT INTO attch (ntc_id, attch_no) VALUES (5, 1)");
  Exec("INSERT INTO ntc_memo (ntc_id) VALUES (5)");
  Exec("INSERT INTO c_pfd (ntc_id, seq_no) VALUES (5, 1)");
  // These sets are filled while the option is still off, so each removal below has a current row
  // to refuse. The last two sets are never opened, since refusing AddNew needs no selection.
  cNTC_LNKset links;
  links.Init(Value(5), Value::Null());
  cATTCHset attachments;
  attachments.Init(Value(5), Value::Null());
  cNTC_MEMOset memos;
  memos.Init(Value(5));
  cC_PFDset limits;
  limits.Init(Value(5), Value::Null());
  cSAT_OPERset bands;
  cPUB_SSNset pubs;
  Tamblin().gMergeOption = true;
  struct Case {
    std::function<void()> call;
    const char* source;
  };
  // The sources are compared exactly and differ in case and wording between classes, for instance
  // REMOVEALL for links but Remove for attachments. Callers that look at the text depend on these
  // spellings.
  const Case cases[] = {
      {[&] { links.AddNew(5, 7); }, "cNTC_LNKset:AddNew"},    {[&] { links.RemoveALL(); }, "cNTC_LNKset:REMOVEALL"},
      {[&] { attachments.RemoveALL(); }, "cattchset:Remove"}, {[&] { memos.RemoveALL(); }, "cntc_memoset:REMOVE"},
      {[&] { memos.AddNew(5); }, "cntc_memoset:AddNew"},      {[&] { limits.Remove(); }, "cC_PFDset:REMOVE"},
      {[&] { bands.AddNew(5); }, "cSat_Operset:AddNew"},      {[&] { pubs.AddNew(5); }, "cpub_ssnset:AddNew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  // One row in each of the four tables, none of them removed and none added.
  EXPECT_EQ(Rows("ntc_lnk") + Rows("attch") + Rows("ntc_memo") + Rows("c_pfd"), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeChildSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
