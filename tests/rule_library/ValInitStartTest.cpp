// The start of a run on the demo databases: rules and reference on SQLite
// files, the notice database on each backend. A run that starts loads every
// store and writes only the notice's header row; a run that cannot start
// records one finding, raises 7000 and writes nothing else.
#include "cValInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DemoScripts.h"
#include "EngineState.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleStore.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// The first notice is of kind "S" and the second of kind "E"; the kind selects which rows of the
// rules tables a run loads.
constexpr int32_t kGeoNotice = 126500001;
constexpr int32_t kEarthNotice = 126500003;

// The demo database of demo_<name>.sql (after the scripts it builds on),
// without the files of its folder.
std::shared_ptr<Connection> DemoDatabase(TestBackend backend, TempDir& dir, std::string_view schema,
                                         const std::string& name) {
  // The schema must exist before the scripts fill it, and the scripts run in the order
  // DemoBaseScripts returns them, since later ones build on earlier ones.
  auto cn = OpenFreshDatabase(backend, dir);
  RunDdl(*cn, schema);
  for (const std::string& script : test::DemoBaseScripts(name)) cn->ExecuteScript(script);
  return cn;
}

struct Finding {
  std::string rul_id;
  std::string msg_txt;
  std::string table_name;
};

// Only the notice database follows the test parameter. Tests that loop over cases call TearDown
// and SetUp themselves to get unspoilt databases for each case; init_ is not rebuilt by that and
// keeps the properties set on it.
class ValInitStartTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    Fresh();
    rules_ = DemoDatabase(TestBackend::Sqlite, rules_dir_, RulesSchemaDdl(), "rules");
    reference_ = DemoDatabase(TestBackend::Sqlite, reference_dir_, ReferenceSchemaDdl(), "reference");
    notices_ = DemoDatabase(GetParam(), notice_dir_, NoticeSchemaDdl(), "notices");
  }
  void TearDown() override { Fresh(); }

  // The context, both stores and the engine state are global to the process, so they are reset
  // before and after each test. Otherwise a check such as "count is 0" could see what an earlier
  // test loaded.
  static void Fresh() {
    ResetNoticeContext();
    ResetRuleStore();
    ResetReferenceStore();
    ResetTamblinState();
  }

  // The mode is passed by reference because Init writes it back: "S" returns as "B". InitFails
  // takes its mode by value, so there the change is lost to the caller.
  void Init(int32_t ntc_id, std::string& mode) {
    init_.Init(notices_, rules_, reference_, false, mode, true, false, "E", ntc_id, "OPER1");
  }
  // The run's Error, which every failure must be.
  Error InitFails(int32_t ntc_id, std::string mode = "B") {
    // Only Error is caught. An exception of another type leaves this helper and fails the test,
    // which enforces that every failed start is reported as an Error.
    try {
      Init(ntc_id, mode);
    } catch (const Error& e) {
      return e;
    }
    // A run that unexpectedly starts is recorded as a failure without stopping the test. The Error
    // returned then has number 0, so a caller's check for 7000 fails as well.
    ADD_FAILURE() << "Init did not fail";
    return Error(0, "", "");
  }

  // The statement must have exactly one parameter, which receives the notice id.
  int64_t Count(const char* sql, int32_t ntc_id) {
    return basic::CLng(notices_->Scalar(sql, {Value(ntc_id)}));
  }
  int64_t HeaderRows(int32_t ntc_id) { return Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?", ntc_id); }
  std::vector<Finding> Findings(int32_t ntc_id) {
    std::vector<Finding> out;
    // The fixed order makes rows[0] the same row on each backend, which the callers rely on when
    // they look at the first finding.
    auto st = notices_->Prepare(
        "SELECT rul_id, msg_txt, table_name FROM vr_rep_det WHERE ntc_id = ? ORDER BY rul_id, seq_no");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) out.push_back({basic::ToText(st->Get(0)), basic::ToText(st->Get(1)), basic::ToText(st->Get(2))});
    return out;
  }
  // The text the demo rules give an administrative ("A") or run-time ("R")
  // message, which tells the finding's message number.
  std::string MessageText(const char* rul_id, int16_t seq_no) {
    // The text is read from the rules database at the moment of the call, so after a test edits a
    // message the expected text is the edited one.
    return basic::ToText(rules_->Scalar(
        "SELECT msg_txt FROM vr_val_msg WHERE spa_earth = 'B' AND val_no = 0 AND rul_id = ? AND seq_no = ?",
        {Value(rul_id), Value(seq_no)}));
  }
  // The failed run wrote its header row and exactly one finding (a run-time
  // finding may carry its error in a second row) and nothing else.
  void ExpectOnlyFinding(int32_t ntc_id, const char* rul_id, int16_t seq_no, const std::string& table) {
    EXPECT_EQ(HeaderRows(ntc_id), 1);
    const std::vector<Finding> rows = Findings(ntc_id);
    // The assertion ends only this helper, not the calling test, but it does so before rows[0]
    // would be read from an empty vector.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].rul_id, rul_id);
    EXPECT_EQ(rows[0].msg_txt, MessageText(rul_id, seq_no));
    EXPECT_EQ(rows[0].table_name, table);
    // rfind with start position 0 can match only at the very beginning, so it returns 0 exactly
    // when the text starts with "Error:". A left-over finding from an earlier run would fail here.
    for (size_t i = 1; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].msg_txt.rfind("Error:", 0), 0u) << "unexpected finding " << rows[i].msg_txt;
    }
    EXPECT_LE(rows.size(), 2u);
  }

  // Members are destroyed in reverse order, so init_ and then the connections are released before
  // the directories that hold the database files. Keep the directories declared first.
  TempDir rules_dir_, reference_dir_, notice_dir_;
  std::shared_ptr<Connection> rules_, reference_, notices_;
  cValInit init_;
};

TEST_P(ValInitStartTest, GeostationaryDemoNoticeLoadsEveryStoreAndWritesTheHeaderRow) {
  std::string mode = "B";
  ASSERT_NO_THROW(Init(kGeoNotice, mode));

  const NoticeContext& ctx = CurNtc();
  EXPECT_EQ(ctx.CurNtcId, kGeoNotice);
  EXPECT_EQ(ctx.SpaEarth, "S");
  EXPECT_TRUE(ctx.IsGeoNtc);
  EXPECT_FALSE(ctx.IsEarthNtc);
  EXPECT_EQ(ctx.NtcProv, "11.2");
  EXPECT_TRUE(ctx.NtcDbNotDefault);  // neither demo database is the front end's data source
  EXPECT_EQ(ctx.ErrBase, 7000);
  EXPECT_EQ(ctx.ValVersion, "6.2.1");
  EXPECT_FALSE(ctx.RegDecimal.empty());
  EXPECT_EQ(ctx.RangeSep, "-");
  EXPECT_EQ(basic::ToText(ctx.ListSep), ";");

  const RuleStore& rules = Rules();
  EXPECT_GT(rules.VrDbStrCount, 0);
  EXPECT_EQ(rules.VrBasicCount, rules.VrDbStrCount);
  for (int16_t count : {rules.VrBasLstCount, rules.VrCxChkCount, rules.VrCxRelCount, rules.VrDpndCount}) {
    EXPECT_GT(count, 0);
  }
  EXPECT_GT(basic::CLng(rules.VrNtcStrCount), 0);
  EXPECT_GT(basic::CLng(rules.VrDuplCount), 0);

  const ReferenceStore& refs = Refs();
  // Each count is paired with a name so that a failure tells which list came out empty.
  const std::vector<std::pair<const char*, int16_t>> lists = {
      {"rf_adm", refs.RfAdmCount},           {"rf_ctry", refs.RfCtryCount},
      {"rf_sat_org", refs.RfSatOrgCount},    {"rf_op_agcy", refs.RfOpAgcyCount},
      {"rf_adm_resp", refs.RfAdmRespCount},  {"rf_stn_cls", refs.RfStnClsCount},
      {"rf_status", refs.RfStatusCount},     {"rf_polar", refs.RfPolarCount},
      {"rf_sat_name", refs.RfSatNameCount},  {"rf_stn_name", refs.RfStnNameCount},
      {"rf_stnclsx", refs.RfStnClsXCount},   {"rf_gain", refs.RfGainCount},
      {"rf_freqbid", refs.RfFreqBidCount},   {"rf_bdwdth", refs.RfBdwdthCount},
      {"rf_ctry_area", refs.RfCtryAreaCount}, {"rf_ngfss", refs.RfNgfssCount},
      {"9.11A ranges", refs.RfFreq911ACount}, {"rf_charact", refs.RfCharactCount.i_sound_bc}};
  for (const auto& [name, count] : lists) EXPECT_GT(count, 0) << name;

  EXPECT_EQ(HeaderRows(kGeoNotice), 1);
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

// A plan run classifies the notice and, with straps requested and a
// provision of the plan list, asks for the missing-link strap check; the
// ordinary run after it clears the plan flags and keeps the last category
// text.
TEST_P(ValInitStartTest, PlanRunThenOrdinaryRun) {
  constexpr int32_t kPlanNotice = 126500004;
  TempDir plan_dir;
  auto plan_rules = DemoDatabase(TestBackend::Sqlite, plan_dir, RulesSchemaDdl(), "plan_rules");
  // Reason "B" with provision "4.1.3" gives category 1, and the provision is also on the plan
  // list. Both are needed for the flags checked below.
  notices_->Execute("UPDATE notice SET ntf_rsn = 'B', prov = '4.1.3' WHERE ntc_id = ?", {Value(kPlanNotice)});
  cValInit plan;
  // The type "P" turns the run into a plan run and has to be set before Init.
  plan.val_type(Value("P"));
  std::string mode = "B";
  ASSERT_NO_THROW(plan.Init(notices_, plan_rules, reference_, false, mode, true, false, "E", kPlanNotice, "OPER1"));
  {
    const NoticeContext& ctx = CurNtc();
    EXPECT_TRUE(ctx.PlanMode);
    EXPECT_EQ(ctx.ValCatText, "1");
    EXPECT_EQ(basic::CInt(plan.FlagFValCat()), 1);
    // Category 1 belongs to the pair 1 and 2, so of the three pair flags only this one is set.
    EXPECT_TRUE(ctx.ValCat12);
    EXPECT_FALSE(ctx.ValCat34);
    EXPECT_FALSE(ctx.ValCat56);
    EXPECT_TRUE(ctx.ProvInPlanList);
    EXPECT_TRUE(ctx.StrapLinkChk);
  }
  // This is a new object without a type, and no reset happens in between. Whatever the second run
  // still shows of the first one can therefore only come from the shared context.
  cValInit ordinary;
  mode = "B";
  ASSERT_NO_THROW(ordinary.Init(notices_, rules_, reference_, false, mode, true, false, "E", kGeoNotice, "OPER1"));
  const NoticeContext& ctx = CurNtc();
  EXPECT_FALSE(ctx.PlanMode);
  EXPECT_FALSE(ctx.ValCat12);
  EXPECT_FALSE(ctx.ProvInPlanList);
  EXPECT_FALSE(ctx.StrapLinkChk);
  EXPECT_EQ(ctx.ValCatText, "1") << "kept from the plan run";
  EXPECT_EQ(HeaderRows(kPlanNotice), 1);
  EXPECT_EQ(HeaderRows(kGeoNotice), 1);
}

TEST_P(ValInitStartTest, WhatTheEngineCarriedFromAnEarlierRunIsCleared) {
  // SetUp has already cleared the engine state, so these values stand for what an earlier run
  // left, and only Init can remove them again.
  Engine().RefCtryAdm = "F";
  Engine().RefOrgAdms[1] = "D";
  std::string mode = "B";
  ASSERT_NO_THROW(Init(kGeoNotice, mode));
  EXPECT_EQ(Engine().RefCtryAdm, "");
  EXPECT_EQ(Engine().RefOrgAdms[1], "");
}

TEST_P(ValInitStartTest, ARulesDatabaseThatCannotBeLoadedEndsWithItsFindingAndNothingElse) {
  struct Case {
    const char* name;
    const char* rules_sql;   // spoils the demo rules (or reference) database
    bool on_reference;
    int16_t msg_seq_no;      // the run-time finding
    const char* table;
  };
  // A table that exists but has no rows for the notice's kind stops the run just like a dropped
  // one: deleting only the 'S' rows is enough for this "S" notice. The table named in the finding
  // need not be the one that failed, as a missing vr_basic is reported under "notice".
  const Case cases[] = {
      {"missing vr_dpnd", "DROP TABLE vr_dpnd", false, 29, "vr_dpnd"},
      {"missing vr_basic", "DROP TABLE vr_basic", false, 6, "notice"},
      {"no notice-structure rule of the kind", "DELETE FROM vr_ntc_str WHERE spa_earth = 'S'", false, 30,
       "vr_ntc_str"},
      {"no symbol list of the kind", "DELETE FROM vr_bas_lst WHERE spa_earth = 'S'", false, 25, "vr_bas_lst"},
      {"empty station-class list", "DELETE FROM rf_stn_cls", true, 32, "rf_stn_cls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case dropped or emptied a table, so the databases are built again before the
    // next one is spoilt.
    TearDown();
    SetUp();
    (c.on_reference ? reference_ : rules_)->Execute(c.rules_sql);

    const Error e = InitFails(kGeoNotice);
    EXPECT_EQ(e.Number(), 7000);
    ExpectOnlyFinding(kGeoNotice, "R", c.msg_seq_no, c.table);
    // Nothing after the failed table is loaded.
    EXPECT_EQ(Refs().RfCharactCount.i_sound_bc, 0);
  }
}

TEST_P(ValInitStartTest, ANoticeThatCannotBeValidatedEndsWithItsFindingAndError) {
  struct Case {
    const char* name;
    int32_t ntc_id;
    const char* notice_sql;  // with the notice id bound; nullptr for none
    const char* val_type;
    int16_t adm_msg_seq_no;  // 0: no finding
    const char* description;
  };
  // The unknown notice still gets a header row and a finding under its id, although notice has no
  // such row. The blank provision raises the error without any finding, which its message number 0
  // stands for.
  const Case cases[] = {
      {"unknown notice", 4711, nullptr, "", 1, " Notice doesn't exist "},
      {"blank provision", kGeoNotice, "UPDATE notice SET prov = '   ' WHERE ntc_id = ?", "", 0,
       " Provision Code must be provided (notice.prov is empty) "},
      {"plan notice of type N", kGeoNotice, "UPDATE notice SET ntc_type = 'N' WHERE ntc_id = ?", "P", 2,
       "Invalid notice type  (notice.ntc_type 'N')"},
      {"earth station under 9.7a", kEarthNotice, "UPDATE notice SET prov = '9.7a' WHERE ntc_id = ?", "", 1724,
       "Invalid Prov  (notice.prov '9.7a')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.notice_sql != nullptr) notices_->Execute(c.notice_sql, {Value(c.ntc_id)});
    // 99 is a marker that no case uses as its id, so it shows whether the run replaced the current
    // notice.
    CurNtc().CurNtcId = 99;
    // This is set in every round, also to the empty text, because init_ outlives the rebuild and
    // would otherwise carry the "P" of one case into the next.
    init_.val_type(Value(c.val_type));

    const Error e = InitFails(c.ntc_id);
    EXPECT_EQ(e.Number(), 7000);
    EXPECT_EQ(e.Description(), c.description);
    if (c.adm_msg_seq_no != 0) {
      ExpectOnlyFinding(c.ntc_id, "A", c.adm_msg_seq_no, "notice");
    } else {
      EXPECT_TRUE(Findings(c.ntc_id).empty());
    }
    if (c.ntc_id == 4711) {
      EXPECT_EQ(CurNtc().CurNtcId, 99);  // kept when the notice is not found
    }
    // These refusals come before any rules are loaded, unlike an unknown action code in mode "O",
    // which is refused after the field map.
    EXPECT_EQ(Rules().VrDbStrCount, 0);
  }
}

TEST_P(ValInitStartTest, AMessageEditedBetweenTwoRunsIsReadAgain) {
  // Both runs on the same rules connection: the second must not reuse the
  // text the first one read.
  InitFails(4711);
  ExpectOnlyFinding(4711, "A", 1, "notice");
  rules_->Execute(
      "UPDATE vr_val_msg SET msg_txt = 'Edited: no such notice' WHERE val_no = 0 AND rul_id = 'A' AND seq_no = 1");
  InitFails(4711);
  const std::vector<Finding> rows = Findings(4711);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].msg_txt, "Edited: no such notice");
  // The expected text is now the edited one. The check also shows that the second run, in mode
  // "B", removed the first run's finding: a row with the old text does not start with "Error:" and
  // would be rejected.
  ExpectOnlyFinding(4711, "A", 1, "notice");
}

// A run takes the stores the run before it loaded only while nothing
// changed the rules and reference files since, and with the current-value
// slots as a load leaves them.
TEST_P(ValInitStartTest, ARunReadsWhatChangedInTheRulesOrReferenceFilesSinceTheRunBefore) {
  // Mode "O" fills the current-value slot of notice.act_code. That gives the next run, in mode
  // "B", a used slot which it has to bring back to its loaded state even when it takes over the
  // stores.
  std::string mode = "O";
  ASSERT_NO_THROW(Init(kGeoNotice, mode));
  const int act_code = Rules().FirstCurValSlot("notice", "act_code");
  // The slot must be positive before it serves as an index; the assertion stops the test
  // otherwise.
  ASSERT_GT(act_code, 0);
  ASSERT_EQ(Rules().CurValSet[act_code], 1);
  const int16_t adm_count = Refs().RfAdmCount;
  const int16_t basic_count = Rules().VrBasicCount;
  const Value first_val_no = Rules().VrBasic.val_no[1];
  // The pattern is read from the store at each call and not kept, because each run may replace
  // what the store holds. Entry 1 is the rule that edit_pattern changes.
  auto pattern = [] { return Rules().VrBasic.like_patt[1]; };
  const std::string loaded_pattern = pattern();
  auto run = [&](int32_t ntc_id) {
    std::string b = "B";
    ASSERT_NO_THROW(Init(ntc_id, b));
  };
  // The connection is a parameter so that the same rule can be changed through the run's own
  // connection, a second one or another file. Number and kind together select the row that was
  // loaded as entry 1.
  auto edit_pattern = [&](Connection& cn, const char* text) {
    cn.Execute("UPDATE vr_basic SET like_patt = ? WHERE spa_earth = 'S' AND val_no = ?", {Value(text), first_val_no});
  };

  run(kGeoNotice);  // nothing changed
  // The slot is back to unset and blank although the files are unchanged, while the counts and the
  // pattern are as the first load left them.
  EXPECT_EQ(Rules().CurValSet[act_code], 0);
  EXPECT_EQ(basic::ToText(Rules().CurValValue[act_code]), " ");
  EXPECT_EQ(Rules().VrBasicCount, basic_count);
  EXPECT_EQ(pattern(), loaded_pattern);
  EXPECT_EQ(Refs().RfAdmCount, adm_count);

  edit_pattern(*rules_, "OWN%");
  run(kGeoNotice);
  EXPECT_EQ(pattern(), "OWN%") << "written through the run's own rules connection";

  // The second connection exists only until the end of this statement, so it is released before
  // the next run. The run must notice a change to the file that its own connection did not make.
  edit_pattern(*SqliteConnection::Open(rules_->Name(), false, false), "OTHER%");
  run(kGeoNotice);
  EXPECT_EQ(pattern(), "OTHER%") << "written through another connection to the rules file";

  // The row removed has no d_to and is one the load counts, so the count must drop by exactly one.
  SqliteConnection::Open(reference_->Name(), false, false)
      ->Execute("DELETE FROM rf_adm WHERE rowid = (SELECT max(rowid) FROM rf_adm WHERE d_to IS NULL)");
  run(kGeoNotice);
  EXPECT_EQ(Refs().RfAdmCount, adm_count - 1) << "written through another connection to the reference file";

  {
    // The other file is built from the same scripts and differs only in the edited pattern. Going
    // back to the first file afterwards must give "OTHER%" and not this text.
    TempDir other_dir;
    auto other_rules = DemoDatabase(TestBackend::Sqlite, other_dir, RulesSchemaDdl(), "rules");
    edit_pattern(*other_rules, "NEW FILE%");
    std::string b = "B";
    ASSERT_NO_THROW(init_.Init(notices_, other_rules, reference_, false, b, true, false, "E", kGeoNotice, "OPER1"));
    EXPECT_EQ(pattern(), "NEW FILE%") << "another rules file";
  }
  run(kGeoNotice);
  EXPECT_EQ(pattern(), "OTHER%") << "the first rules file again";

  // The files stay the same here but the kind changes. Stores loaded for "S" must not serve an "E"
  // notice, nor the other way round.
  run(kEarthNotice);
  EXPECT_EQ(Rules().VrBasic.spa_earth[1], "E");
  run(kGeoNotice);
  EXPECT_EQ(Rules().VrBasic.spa_earth[1], "S");
  EXPECT_EQ(pattern(), "OTHER%");

  // Refused after the field map, as a load would leave it: the later
  // tables are not there.
  notices_->Execute("UPDATE notice SET act_code = 'X' WHERE ntc_id = ?", {Value(kGeoNotice)});
  EXPECT_EQ(InitFails(kGeoNotice, "O").Number(), 7000);
  ASSERT_FALSE(Findings(kGeoNotice).empty());
  EXPECT_EQ(Findings(kGeoNotice)[0].msg_txt, MessageText("A", 8));
  // The basic rules are there, but the symbol lists, structure rules and reference lists are
  // empty. A refused run must not leave the earlier run's later tables behind, even if it could
  // have reused them.
  EXPECT_EQ(Rules().VrBasicCount, basic_count);
  EXPECT_EQ(Rules().VrBasLstCount, 0);
  EXPECT_EQ(basic::CLng(Rules().VrNtcStrCount), 0);
  EXPECT_EQ(Refs().RfAdmCount, 0);
  // With a valid code the next run has to fill the tables the refused one left empty. The
  // reference count stays one lower because the row deleted above is gone from the file.
  notices_->Execute("UPDATE notice SET act_code = 'A' WHERE ntc_id = ?", {Value(kGeoNotice)});
  run(kGeoNotice);
  EXPECT_GT(Rules().VrBasLstCount, 0);
  EXPECT_EQ(Refs().RfAdmCount, adm_count - 1);

  // A table of the connection's own that hides a rules table.
  rules_->Execute("CREATE TEMP TABLE vr_dpnd AS SELECT * FROM main.vr_dpnd WHERE 0");
  EXPECT_EQ(InitFails(kGeoNotice).Number(), 7000);
  ExpectOnlyFinding(kGeoNotice, "R", 29, "vr_dpnd");
  EXPECT_EQ(Refs().RfCharactCount.i_sound_bc, 0);
}

TEST_P(ValInitStartTest, ModeDecidesWhetherEarlierFindingsAreCleared) {
  struct Case {
    const char* mode;
    const char* mode_after;
    bool skip_api;
    bool cleared;
  };
  // "S" clears like "B" and comes back as "B", with the skip kept in SkipApi. "O" stays "O" and
  // leaves earlier findings in place.
  const Case cases[] = {{"B", "B", false, true}, {"S", "B", true, true}, {"O", "O", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    // This row plays the finding of an earlier run. After Init it is either gone or the only one,
    // as a successful start adds no findings itself.
    notices_->Execute(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES (?, 5, '1', 1, 'F', 'x')",
        {Value(kGeoNotice)});
    std::string mode = c.mode;
    ASSERT_NO_THROW(Init(kGeoNotice, mode));
    EXPECT_EQ(mode, c.mode_after);
    EXPECT_EQ(CurNtc().ValMode, c.mode_after);
    EXPECT_EQ(CurNtc().SkipApi, c.skip_api);
    EXPECT_EQ(Findings(kGeoNotice).size(), c.cleared ? 0u : 1u);
    EXPECT_EQ(HeaderRows(kGeoNotice), 1);
  }
}

TEST_P(ValInitStartTest, ModeOStoresTheActionCodeAndRefusesAnUnknownOne) {
  std::string mode = "O";
  ASSERT_NO_THROW(Init(kGeoNotice, mode));
  RuleStore& rules = Rules();
  const int slot = rules.FirstCurValSlot("notice", "act_code");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(rules.CurValSet[slot], 1);
  EXPECT_EQ(basic::ToText(rules.CurValValue[slot]), "A");

  // The rebuild removes the header row and the stored slot of the first run, so the checks below
  // see only the refused one.
  TearDown();
  SetUp();
  notices_->Execute("UPDATE notice SET act_code = 'X' WHERE ntc_id = ?", {Value(kGeoNotice)});
  const Error e = InitFails(kGeoNotice, "O");
  EXPECT_EQ(e.Description(), "Notice code must be A or M or S (or space for a notice in status 50)  ");
  ExpectOnlyFinding(kGeoNotice, "A", 8, "notice");
}

TEST_P(ValInitStartTest, AGraphicalDatabaseCannotBeUsedYetAndNothingIsWritten) {
  init_.HalvexDBName(Value("diagrams.hvx"));
  const Error e = InitFails(kGeoNotice);
  EXPECT_EQ(e.Number(), 7000);
  EXPECT_EQ(e.Source(), "Function OpenHalvexdb  ");
  // Here not even the header row is written, unlike the other refused starts, so this failure must
  // come before the run writes to the notice database.
  EXPECT_EQ(HeaderRows(kGeoNotice), 0);

  // The same object is used again after its failed run, so this also shows that the failure does
  // not block a later start.
  init_.HalvexDBName(Value("   "));  // blanks name no database
  std::string mode = "B";
  EXPECT_NO_THROW(Init(kGeoNotice, mode));
  EXPECT_FALSE(CurNtc().HalvexChk);
}

INSTANTIATE_TEST_SUITE_P(Backends, ValInitStartTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
