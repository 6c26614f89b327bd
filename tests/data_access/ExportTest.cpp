#include "cExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "InjectedFailure.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"
#include "TransferFixtures.h"

namespace nimbrel {
namespace {

using testing_support::CaughtError;
using testing_support::DumpDatabase;
using testing_support::DumpRows;
using testing_support::IdMap;
using testing_support::kTransferNotices;

// Notice-level tables, selected by the notice id.
const std::vector<std::string> kByNotice = {
    "notice", "history", "attch", "com_el", "tr_provn", "tr_aff_ntw", "e_stn", "geo", "hor_elev", "e_ant_elev",
    "ngma", "non_geo", "ntc_memo", "ntc_lnk", "adm_assoc", "e_ant", "s_beam", "strap", "pub_ssn", "c_pfd",
    "sat_oper", "cmr_syst", "orbit", "phase", "orbit_lnk", "grp", "freq", "beam_tr", "pl_strap", "mask_lnk1",
    "mask_lnk2", "ap30b_tr_res"};
// Group-level tables, selected by the notice's groups.
const std::vector<std::string> kByGroup = {
    "assgn", "pwr_ctrl", "mod_char", "link_epm", "ovrl_epm", "e_as_stn", "e_srvcls", "emiss", "gpub", "provn",
    "s_as_stn", "srv_area", "srv_cls", "cost_recov", "diag_grp", "diag_mod_char", "diag_e_as_stn", "fdg_ref",
    "ex_op_grp", "grp_lnk", "cmr_grp_lnk"};

constexpr char kGroups[] = " IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
constexpr char kServerHistory[] = "Export to Morvik Master on Ingres ";

std::vector<int32_t> GroupIds(Connection& cn, int32_t ntc_id) {
  std::vector<int32_t> ids;
  auto st = cn.Prepare("SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY grp_id");
  Value id(ntc_id);
  st->Bind({&id, 1});
  while (st->Step()) ids.push_back(basic::CLng(st->Get(0)));
  return ids;
}

// Compares every table of a notice in two databases row by row, with the
// target's notice and group ids mapped back to the source's (groups are
// copied in ascending order, so the n-th group of each side matches). The
// server's own history row and the columns the export rewrites (d_upd,
// st_cur) are checked apart.
void ExpectSameNotice(Connection& src, int32_t src_id, Connection& tgt, int32_t tgt_id) {
  const std::vector<int32_t> src_groups = GroupIds(src, src_id);
  const std::vector<int32_t> tgt_groups = GroupIds(tgt, tgt_id);
  ASSERT_EQ(src_groups.size(), tgt_groups.size());
  std::map<long, long> groups;
  for (size_t i = 0; i < src_groups.size(); ++i) groups[tgt_groups[i]] = src_groups[i];
  const IdMap to_source = {{"ntc_id", {{tgt_id, src_id}}}, {"grp_id", groups}, {"grp_id_up", groups},
                           {"grp_id_dn", groups},          {"grp_id_a", groups}, {"mask_id", {{0, 99}}}};
  const std::vector<std::string> rewritten = {"d_upd", "st_cur"};
  for (const std::string& t : kByNotice) {
    std::string sql = "SELECT * FROM " + t + " WHERE ntc_id = ?";
    if (t == "history") sql += " AND hist_text NOT LIKE 'Export to Morvik Master on Ingres %'";
    const auto ignored = (t == "history" || t == "grp") ? std::vector<std::string>{"d_upd"} : rewritten;
    EXPECT_EQ(DumpRows(src, sql, {Value(src_id)}, {}, ignored), DumpRows(tgt, sql, {Value(tgt_id)}, to_source, ignored))
        << "table " << t << " of notice " << src_id;
  }
  for (const std::string& t : kByGroup) {
    const std::string sql = "SELECT * FROM " + t + " WHERE grp_id" + kGroups;
    EXPECT_EQ(DumpRows(src, sql, {Value(src_id)}), DumpRows(tgt, sql, {Value(tgt_id)}, to_source))
        << "table " << t << " of notice " << src_id;
  }
  const std::string refs = std::string("SELECT * FROM ap30b_ref_agg WHERE grp_id_dn") + kGroups + " OR grp_id_up" + kGroups;
  EXPECT_EQ(DumpRows(src, refs, {Value(src_id), Value(src_id)}), DumpRows(tgt, refs, {Value(tgt_id), Value(tgt_id)}, to_source));
  const std::string se = std::string("SELECT * FROM ap30b_ref_se WHERE grp_id_a") + kGroups;
  EXPECT_EQ(DumpRows(src, se, {Value(src_id)}), DumpRows(tgt, se, {Value(tgt_id)}, to_source));
  const std::string masks =
      "SELECT * FROM mask_info WHERE mask_id IN (SELECT mask_id FROM mask_lnk1 WHERE ntc_id = ? "
      "UNION SELECT mask_id FROM mask_lnk2 WHERE ntc_id = ?)";
  EXPECT_EQ(DumpRows(src, masks, {Value(src_id), Value(src_id)}), DumpRows(tgt, masks, {Value(tgt_id), Value(tgt_id)}));
}

std::string StCur(Connection& cn, const std::string& table, int32_t ntc_id) {
  const Value v = cn.Scalar("SELECT st_cur FROM " + table + " WHERE ntc_id = ?", {Value(ntc_id)});
  return v.IsNull() ? "<null>" : basic::CStr(v);
}

class ExportTest : public testing_support::TamblinFixture {
 protected:
  // A SQLite file with the transfer notices: the source of every export.
  std::string SourceFile() {
    auto cn = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    testing_support::BuildNoticeDb(*cn, kTransferNotices);
    return cn->Name();
  }

  // An empty notice database on the test's backend (kept open in target_setup_
  // for the test's own statements), and an export from `source_file` to it.
  std::unique_ptr<cExport> NewExport(const std::string& source_file) {
    target_setup_ = OpenFreshDatabase(GetParam(), dir_);
    testing_support::BuildNoticeDb(*target_setup_);
    auto ex = std::make_unique<cExport>();
    ex->SourceDbName(source_file);
    if (GetParam() == TestBackend::Sqlite) {
      ex->TargetDbName(target_setup_->Name());
    } else {
      ex->TargetDsName(PostgresDsn());
      ex->export_userid("POSTGRES");
    }
    ex->InitExportODBC();
    return ex;
  }

  std::unique_ptr<cExport> ExportChainedPlanNotice(const std::string& source_more, const std::string& target_more,
                                                   std::map<std::string, std::vector<std::string>>& other_before);

  int32_t Export(cExport& ex, int32_t ntc_id, int32_t newntc_id = 0) {
    ex.ntc_id(Value(ntc_id));
    ex.ExportNotice(newntc_id);
    return newntc_id;
  }

  // Makes every insert into `table` of the target fail, as a full disk or
  // a lost server would half-way through an export.
  void FailInsertsInto(const std::string& table, const std::string& when = "INSERT") {
    InjectFailure(*target_setup_, GetParam(), table, when);
  }

  bool ServerTarget() const { return GetParam() == TestBackend::Postgres; }

  std::shared_ptr<Connection> target_setup_;
};

TEST_P(ExportTest, EveryKindOfNoticeArrivesRowByRow) {
  const std::string source_file = SourceFile();
  auto ex = NewExport(source_file);
  auto source = SqliteConnection::Open(source_file, false, true);
  Connection& target = *ex->TargetCN();
  for (int32_t id : {1001, 2001, 3001}) {
    EXPECT_EQ(Export(*ex, id), id) << "a free id is kept";
    EXPECT_EQ(ex->new_ntc_id(), id);
    ExpectSameNotice(*source, id, target, id);
  }
  // The status rule: a Null status arrives as "01".
  EXPECT_EQ(StCur(target, "notice", 1001), "07");
  EXPECT_EQ(StCur(target, "notice", 2001), "01");
  EXPECT_EQ(StCur(target, "com_el", 2001), "01");
  EXPECT_EQ(StCur(target, "notice", 3001), "20");
  // The link to a mask the source lacks points at no mask.
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT mask_id FROM mask_lnk1 WHERE ntc_id = 1001 AND seq_no = 2")), 0);
  // The network package came along.
  EXPECT_EQ(DumpRows(*source, "SELECT * FROM ostrel_results", {}), DumpRows(target, "SELECT * FROM ostrel_results", {}));
  EXPECT_EQ(DumpRows(*source, "SELECT * FROM sat_sys_provn", {}), DumpRows(target, "SELECT * FROM sat_sys_provn", {}));
  // A server target records the export in the notice's history; a file does not.
  const Value server_rows = target.Scalar(
      "SELECT count(*) FROM history WHERE ntc_id = 3001 AND hist_text LIKE 'Export to Morvik Master on Ingres %' "
      "AND st_cur = '20'");
  EXPECT_EQ(basic::CLng(server_rows), ServerTarget() ? 1 : 0);

  if (ServerTarget()) {
    // Data source to file: back from the server into a new file, the same again.
    auto back = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    testing_support::BuildNoticeDb(*back);
    cExport home;
    home.SourceCN(ex->TargetCN());
    home.TargetDbName(back->Name());
    home.InitExportODBC();
    for (int32_t id : {1001, 2001, 3001}) {
      home.ntc_id(Value(id));
      int32_t new_id = 0;
      home.ExportNotice(new_id);
      ExpectSameNotice(*source, id, *home.TargetCN(), id);
    }
  }
}

TEST_P(ExportTest, PlanUpLinkIdsAreRemappedToTheNewGroups) {
  auto ex = NewExport(SourceFile());
  Export(*ex, 3001);
  Connection& target = *ex->TargetCN();
  const std::vector<int32_t> groups = GroupIds(target, 3001);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NE(groups[0], 3101) << "new group ids";
  const Value up = Value(groups[0]);
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM pl_strap WHERE ntc_id = 3001 AND grp_id_up = ?", {up})), 2);
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM ap30b_ref_agg WHERE grp_id_up = ?", {up})), 2);
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM ap30b_ref_agg WHERE grp_id_up = 3101")), 0);
}

// A plan notice whose groups get their own ids plus one in a target whose
// next group id is 600001 (on a file the greatest id plus one, on a server
// the year's allocation), so that each pair (old, new) names the old id of
// the next pair: a row remapped twice would move on to the next group.
constexpr char kChainedPlanNotice[] = R"SQL(
INSERT INTO notice (ntc_id, act_code, adm, ntc_type, ntf_rsn, plan_id, st_cur) VALUES (4001, 'A', 'F', 'G', 'P', 'A30B', '20');
INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code) VALUES
    (600000, 4001, 'U1', 'R', 'A'), (600001, 4001, 'U2', 'R', 'A'), (600002, 4001, 'D1', 'E', 'A');
INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES
    (4001, 600000, 600002, 14000, 10800), (4001, 600001, 600002, 14100, 10900), (4001, 600000, 0, 14010, 0);
INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (600000, 600002), (600001, 600002), (600001, 0);
)SQL";

// Another plan notice already in the target, whose up-link group 600000
// bears the old id of the exported notice's first up-link group.
constexpr char kTargetsOwnPlanNotice[] = R"SQL(
INSERT INTO notice (ntc_id, act_code, adm, ntc_type, ntf_rsn, plan_id, st_cur) VALUES (4002, 'A', 'G', 'G', 'P', 'A30B', '20');
INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code) VALUES (599999, 4002, 'D9', 'E', 'A'), (600000, 4002, 'U9', 'R', 'A');
INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES
    (4002, 600000, 599999, 14200, 11000), (4002, 600000, 0, 14210, 0);
INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (600000, 599999), (600000, 0);
INSERT INTO alloc_id (ntc_year, grp_id_last) VALUES (2000, 600000);
)SQL";

// The target's notice 4002: its groups, planned straps and references.
std::map<std::string, std::vector<std::string>> OtherNoticeRows(Connection& cn) {
  const std::string groups = "(SELECT grp_id FROM grp WHERE ntc_id = 4002)";
  return {{"grp", DumpRows(cn, "SELECT * FROM grp WHERE ntc_id = 4002", {})},
          {"pl_strap", DumpRows(cn, "SELECT * FROM pl_strap WHERE ntc_id = 4002", {})},
          {"ap30b_ref_agg", DumpRows(cn, "SELECT * FROM ap30b_ref_agg WHERE grp_id_up IN " + groups +
                                             " OR grp_id_dn IN " + groups, {})}};
}

// The chained plan notice 4001, with the source rows `source_more`, exported
// into a target that holds its own plan notice 4002 and `target_more`; the
// target's rows of 4002 before the export go to `other_before`. The export
// is kept for its target connection.
std::unique_ptr<cExport> ExportTest::ExportChainedPlanNotice(
    const std::string& source_more, const std::string& target_more,
    std::map<std::string, std::vector<std::string>>& other_before) {
  const std::string source_file = SourceFile();
  auto source = SqliteConnection::Open(source_file, false, false);
  source->ExecuteScript(kChainedPlanNotice);
  if (!source_more.empty()) source->ExecuteScript(source_more);
  auto ex = NewExport(source_file);
  Connection& target = *ex->TargetCN();
  target.ExecuteScript(kTargetsOwnPlanNotice);
  if (!target_more.empty()) target.ExecuteScript(target_more);
  other_before = OtherNoticeRows(target);
  Export(*ex, 4001);
  EXPECT_EQ(GroupIds(target, 4001), (std::vector<int32_t>{600001, 600002, 600003}));
  return ex;
}

TEST_P(ExportTest, EachAppendix30BReferenceIsRemappedOnce) {
  std::map<std::string, std::vector<std::string>> other_before;
  auto ex = ExportChainedPlanNotice("", "", other_before);
  ASSERT_FALSE(HasFailure());
  Connection& target = *ex->TargetCN();
  const std::string groups = std::string(kGroups);
  EXPECT_EQ(DumpRows(target, "SELECT * FROM ap30b_ref_agg WHERE grp_id_dn" + groups + " OR grp_id_up" + groups,
                     {Value(4001), Value(4001)}),
            (std::vector<std::string>{"grp_id_dn=0; grp_id_up=600002; ", "grp_id_dn=600003; grp_id_up=600001; ",
                                      "grp_id_dn=600003; grp_id_up=600002; "}));
  EXPECT_EQ(OtherNoticeRows(target), other_before);
}

// Up-link ids are remapped in the new notice's straps only, and only where
// the copy left a source id: an up-link-only strap is written with its new
// group already.
TEST_P(ExportTest, PlannedStrapsAreRemappedInTheNewNoticeOnly) {
  std::map<std::string, std::vector<std::string>> other_before;
  auto ex = ExportChainedPlanNotice("", "", other_before);
  ASSERT_FALSE(HasFailure());
  Connection& target = *ex->TargetCN();
  EXPECT_EQ(DumpRows(target, "SELECT grp_id_up, grp_id_dn, freq_up FROM pl_strap WHERE ntc_id = 4001", {}),
            (std::vector<std::string>{"freq_up=14000; grp_id_dn=600003; grp_id_up=600001; ",
                                      "freq_up=14010; grp_id_dn=0; grp_id_up=600001; ",
                                      "freq_up=14100; grp_id_dn=600003; grp_id_up=600002; "}));
  EXPECT_EQ(OtherNoticeRows(target), other_before);
}

// A target that already holds straps and Appendix 30B references, of its
// own notice and one left by a notice removed without them (naming the id
// the export gives the new down-link group): the export adds the notice's
// own rows beside them and changes none. A reference by group takes its new
// group in grp_id_a only; grp_id_i is copied as it stands.
TEST_P(ExportTest, StrapsAndReferencesTheTargetHoldsStayAsTheyAre) {
  std::map<std::string, std::vector<std::string>> other_before;
  auto ex = ExportChainedPlanNotice(
      "INSERT INTO strap (ntc_id, strp_id, beam_up, beam_dn, freq_up, freq_dn) VALUES (4001, 1, 'U1', 'D1', 14000, "
      "10800);\n"
      "INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (600002, 777);",
      "INSERT INTO strap (ntc_id, strp_id, beam_up, beam_dn, freq_up, freq_dn) VALUES (4002, 1, 'U9', 'D9', 14200, "
      "11000);\n"
      "INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (599999, 600000), (600003, 888);\n"
      "INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (599000, 600003);",
      other_before);
  ASSERT_FALSE(HasFailure());
  Connection& target = *ex->TargetCN();
  EXPECT_EQ(DumpRows(target, "SELECT ntc_id, strp_id, beam_up, beam_dn, freq_up, freq_dn FROM strap", {}),
            (std::vector<std::string>{
                "beam_dn='D1'; beam_up='U1'; freq_dn=10800; freq_up=14000; ntc_id=4001; strp_id=1; ",
                "beam_dn='D9'; beam_up='U9'; freq_dn=11000; freq_up=14200; ntc_id=4002; strp_id=1; "}));
  EXPECT_EQ(DumpRows(target, "SELECT * FROM ap30b_ref_se", {}),
            (std::vector<std::string>{"grp_id_a=599999; grp_id_i=600000; ", "grp_id_a=600003; grp_id_i=777; ",
                                      "grp_id_a=600003; grp_id_i=888; "}));
  EXPECT_EQ(DumpRows(target, "SELECT * FROM ap30b_ref_agg WHERE grp_id_dn = 600003 OR grp_id_up = 599000", {}),
            (std::vector<std::string>{"grp_id_dn=600003; grp_id_up=599000; ", "grp_id_dn=600003; grp_id_up=600001; ",
                                      "grp_id_dn=600003; grp_id_up=600002; "}));
  EXPECT_EQ(OtherNoticeRows(target), other_before);
}

// A reference the target holds under the id the export gives the new
// down-link group, naming the old id of one of the notice's up-link groups:
// the copies' references are remapped as they are written, so that row
// stays as it was beside them.
TEST_P(ExportTest, AReferenceTheTargetHoldsUnderANewDownLinkIdIsNotRemapped) {
  std::map<std::string, std::vector<std::string>> other_before;
  auto ex = ExportChainedPlanNotice("", "INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (600000, 600003);",
                                    other_before);
  ASSERT_FALSE(HasFailure());
  Connection& target = *ex->TargetCN();
  EXPECT_EQ(DumpRows(target, "SELECT * FROM ap30b_ref_agg WHERE grp_id_dn = 600003", {}),
            (std::vector<std::string>{"grp_id_dn=600003; grp_id_up=600000; ", "grp_id_dn=600003; grp_id_up=600001; ",
                                      "grp_id_dn=600003; grp_id_up=600002; "}));
  EXPECT_EQ(OtherNoticeRows(target), other_before);
}

TEST_P(ExportTest, ATakenIdGoesToTheNextFreeAndGroupIdsCanBeKept) {
  auto ex = NewExport(SourceFile());
  ex->Keepgrp_ids(true);
  Export(*ex, 1001);
  EXPECT_EQ(GroupIds(*ex->TargetCN(), 1001), (std::vector<int32_t>{1101, 1102}));
  ex->Keepgrp_ids(false);
  EXPECT_EQ(Export(*ex, 1001), 1002);
  EXPECT_EQ(ex->new_ntc_id(), 1002);
  const std::vector<int32_t> second = GroupIds(*ex->TargetCN(), 1002);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(second[0] != 1101 && second[1] != 1102);
  EXPECT_EQ(Export(*ex, 2001, 5555), 5555) << "a positive id is used as given";
  EXPECT_FALSE(ex->IsNoticeInTarget()) << "2001 went to the target as 5555";
}

TEST_P(ExportTest, AFailureHalfWayLeavesTheTargetExactlyAsBefore) {
  auto ex = NewExport(SourceFile());
  Export(*ex, 2001);  // the target already holds a notice
  FailInsertsInto("mask_lnk2");  // the last table of the last group of 1001
  const auto before = DumpDatabase(*ex->TargetCN());
  const Error e = CaughtError([&] { Export(*ex, 1001); });
  EXPECT_EQ(e.Source(), "cExport:Exportmasks");
  EXPECT_FALSE(ex->TargetCN()->InTransaction());
  EXPECT_EQ(DumpDatabase(*ex->TargetCN()), before);
}

TEST_P(ExportTest, AnOlderTargetLacksOptionalTablesAndColumnsButNotRequiredOnes) {
  const std::string source_file = SourceFile();
  {
    auto source = SqliteConnection::Open(source_file, false, false);
    source->Execute("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (1101, 5)");
    source->Execute("INSERT INTO sat_oper (ntc_id, lat_fr, lat_to, nbr_op_sat) VALUES (1001, -10, 10, 3)");
  }
  auto ex = NewExport(source_file);
  target_setup_->Execute("DROP TABLE ex_op_grp");
  target_setup_->Execute("DROP TABLE sat_oper");
  target_setup_->Execute("ALTER TABLE provn DROP COLUMN coord_st");
  Export(*ex, 1001);
  Connection& target = *ex->TargetCN();
  EXPECT_EQ(GroupIds(target, 1001).size(), 2u);
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM provn WHERE grp_id" + std::string(kGroups),
                                      {Value(1001)})),
            2);

  // A table every export needs: the export fails and writes nothing.
  target_setup_->Execute("DROP TABLE assgn");
  const auto groups_before = DumpRows(target, "SELECT * FROM grp", {});
  const Error e = CaughtError([&] { Export(*ex, 2001); });
  EXPECT_EQ(e.Source(), "cExport:Update_grp ");
  EXPECT_EQ(e.Description().rfind("cExport:Update_grp for assgn from grp 2101 to grp ", 0), 0u) << e.Description();
  EXPECT_EQ(DumpRows(target, "SELECT * FROM grp", {}), groups_before);
  EXPECT_FALSE(ex->IsNoticeInTarget());
}

TEST_P(ExportTest, ANoticeMissingFromTheSourceWritesNothing) {
  auto ex = NewExport(SourceFile());
  const auto before = DumpDatabase(*ex->TargetCN());
  const Error e = CaughtError([&] { Export(*ex, 4242); });
  EXPECT_EQ(e.Number(), err::kObjectErrorBase + 513);
  EXPECT_EQ(e.Description(), "Notice not in Source");
  EXPECT_EQ(DumpDatabase(*ex->TargetCN()), before);
}

TEST_P(ExportTest, MasksAreReusedOrRenumberedOncePerExport) {
  auto ex = NewExport(SourceFile());
  Connection& target = *ex->TargetCN();
  // A different mask under the source's id 7, and 40 the greatest id.
  target.Execute("INSERT INTO mask_info (mask_id, mask_type, f_mask) VALUES (7, 'EIRP', 'B'), (40, 'EIRP', 'B')");
  Export(*ex, 1001);
  EXPECT_EQ(DumpRows(target, "SELECT mask_id FROM mask_lnk1 WHERE ntc_id = 1001 AND seq_no = 1", {}),
            (std::vector<std::string>{"mask_id=41; ", "mask_id=41; "}));
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT mask_id FROM mask_lnk2 WHERE ntc_id = 1001")), 41);
  EXPECT_EQ(basic::CStr(target.Scalar("SELECT f_mask FROM mask_info WHERE mask_id = 41")), "A");
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM mask_info")), 3);
  EXPECT_EQ(basic::CStr(target.Scalar("SELECT f_mask FROM mask_info WHERE mask_id = 7")), "B");

  // The same f_mask under the same id: the target's mask is used, not written.
  target.Execute("DELETE FROM mask_info WHERE mask_id = 41");
  target.Execute("UPDATE mask_info SET f_mask = 'A', mask_type = 'OWN' WHERE mask_id = 7");
  Export(*ex, 1001, 1500);
  EXPECT_EQ(DumpRows(target, "SELECT mask_id FROM mask_lnk1 WHERE ntc_id = 1500 AND seq_no = 1", {}),
            (std::vector<std::string>{"mask_id=7; ", "mask_id=7; "}));
  EXPECT_EQ(basic::CStr(target.Scalar("SELECT mask_type FROM mask_info WHERE mask_id = 7")), "OWN");
}

// A side without a table the link copy reads (the data source's "no such
// table or query") ends that copy quietly: the export goes on without it.
TEST_P(ExportTest, ALinkCopyWithoutItsTablesEndsQuietly) {
  struct Case {
    const char* what;
    bool source_side;
    const char* dropped;
    std::vector<std::string> lnk1, lnk2;  // mask ids of notice 1001's links in the target
  };
  const Case cases[] = {
      {"target without mask_lnk2", false, "mask_lnk2", {"mask_id=0; ", "mask_id=7; ", "mask_id=7; "}, {}},
      {"source without mask_lnk2", true, "mask_lnk2", {"mask_id=0; ", "mask_id=7; ", "mask_id=7; "}, {}},
      {"target without mask_info", false, "mask_info", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source_file = SourceFile();
    if (c.source_side) SqliteConnection::Open(source_file, false, false)->Execute(std::string("DROP TABLE ") + c.dropped);
    auto ex = NewExport(source_file);
    if (!c.source_side) target_setup_->Execute(std::string("DROP TABLE ") + c.dropped);
    Export(*ex, 1001);
    Connection& target = *ex->TargetCN();
    EXPECT_EQ(GroupIds(target, 1001).size(), 2u);
    EXPECT_EQ(DumpRows(target, "SELECT mask_id FROM mask_lnk1 WHERE ntc_id = 1001", {}), c.lnk1);
    if (target.TableExists("mask_lnk2")) {
      EXPECT_EQ(DumpRows(target, "SELECT mask_id FROM mask_lnk2 WHERE ntc_id = 1001", {}), c.lnk2);
    }
    target_setup_.reset();
  }
}

TEST_P(ExportTest, FilteredHistoryAndTheRowOverrides) {
  auto ex = NewExport(SourceFile());
  ex->KeepHistory(Value(false));
  ex->d_rcv(Value::Date(basic::DateSerial(2025, 1, 31)));
  ex->flag_coordwiz(true);
  ex->ntc_template("APS4");
  ex->exportaction("34");
  Export(*ex, 2001);
  Connection& target = *ex->TargetCN();
  EXPECT_EQ(DumpRows(target, "SELECT seq_no FROM history WHERE ntc_id = 2001 AND hist_text NOT LIKE 'Export to%'", {}),
            std::vector<std::string>{});
  Export(*ex, 1001);
  EXPECT_EQ(DumpRows(target,
                     "SELECT seq_no FROM history WHERE ntc_id = 1001 AND hist_text NOT LIKE "
                     "'Export to Morvik Master on Ingres %'",
                     {}),
            (std::vector<std::string>{"seq_no=1; ", "seq_no=3; ", "seq_no=4; "}));
  // A listed template with an action above "01" sets the status on a server only.
  EXPECT_EQ(StCur(target, "notice", 1001), ServerTarget() ? "34" : "07");
  EXPECT_EQ(basic::CStr(target.Scalar("SELECT st_cur FROM history WHERE ntc_id = 1001 AND seq_no = 1")), "05")
      << "history rows keep their own status";
  const Value d_rcv = target.Scalar("SELECT d_rcv FROM com_el WHERE ntc_id = 1001");
  EXPECT_EQ(basic::Year(d_rcv.RawDouble()), 2025);
  EXPECT_EQ(basic::CStr(target.Scalar("SELECT f_mod_type FROM notice WHERE ntc_id = 1001")), "C");
}

TEST_P(ExportTest, TheNetworkPackageReplacesTheTargetsRowsOfThatPackage) {
  auto ex = NewExport(SourceFile());
  Connection& target = *ex->TargetCN();
  target.Execute("INSERT INTO ostrel_results (ntc_id, ntwk_pack) VALUES (NULL, 'PKG1'), (NULL, 'PKG1'), (NULL, 'OTHER')");
  target.Execute("INSERT INTO sat_sys_provn (plan_id, ntwk_pack) VALUES ('OLD', ' PKG1'), ('OLD', 'OTHER')");
  Export(*ex, 3001);
  EXPECT_EQ(DumpRows(target, "SELECT * FROM ostrel_results", {}),
            (std::vector<std::string>{"ntc_id=<null>; ntwk_pack='OTHER'; ", "ntc_id=<null>; ntwk_pack='PKG1'; "}));
  EXPECT_EQ(DumpRows(target, "SELECT * FROM sat_sys_provn", {}),
            (std::vector<std::string>{"ntwk_pack='OTHER'; plan_id='OLD'; ", "ntwk_pack='PKG1'; plan_id='A30B'; "}));
}

TEST_P(ExportTest, DeleteNoticeFromTargetIsAllOrNothing) {
  auto ex = NewExport(SourceFile());
  Export(*ex, 1001);
  Export(*ex, 2001);
  Connection& target = *ex->TargetCN();
  const auto with_both = DumpDatabase(target);

  ex->ntc_id(Value(1001));
  EXPECT_TRUE(ex->IsNoticeInTarget());
  EXPECT_EQ(ex->target_st(), "07");
  FailInsertsInto("grp", "DELETE");
  const Error e = CaughtError([&] { ex->DeleteNoticeFromTarget(); });
  EXPECT_NE(e.Number(), 0);
  EXPECT_EQ(DumpDatabase(target), with_both);
  EXPECT_EQ(Tamblin().gCn, ex->SourceCN());

  RemoveInjectedFailure(*target_setup_, GetParam(), "grp");
  ex->DeleteNoticeFromTarget();
  EXPECT_FALSE(ex->IsNoticeInTarget());
  EXPECT_EQ(Tamblin().gCn, ex->SourceCN());
  for (const std::string& t : kByNotice) {
    EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM " + t + " WHERE ntc_id = 1001")), 0) << t;
  }
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM assgn WHERE grp_id IN (1101, 1102)")), 0);
  auto source = SqliteConnection::Open(ex->SourceCN()->Name(), false, true);
  ExpectSameNotice(*source, 2001, target, 2001);
}

// Notice 1001 (groups 1101 emitting, 1102 receiving) is replaced in a
// target where notice 2001 (group 2101) names its groups: C/I rows, an
// up-link value and planned straps. Groups that come back
// under their ids keep those rows (the export copies no C/I rows, so nothing
// else would put them back); groups that come back under new ids take them,
// as a plain removal does. 1001's own C/I row goes either way.
TEST_P(ExportTest, ReplacingANoticeUnderItsGroupIdsKeepsOtherNoticesRowsNamingThem) {
  const char* const others_rows[] = {
      "INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, oepm) "
      "VALUES (2101, 1102, 0, 1, 1, 1, 1, 0.5)",
      "INSERT INTO c2i_aggr (grp_id_up, grp_id_dn, seq_e_as, aggr_c2i) VALUES (1102, 2101, 0, 20.5)",
      "INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn, seq_e_as, se_c2i) "
      "VALUES (1102, 2101, 1102, 1101, 0, 30)",
      "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (2001, 1102, 2101, 14225, 14225)",
      "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (2001, 2101, 1101, 14225, 10950)",
  };
  const char* const others_selects[] = {
      "SELECT * FROM ovrl_epm WHERE grp_id = 2101", "SELECT * FROM c2i_aggr WHERE grp_id_dn = 2101",
      "SELECT * FROM c2i_se WHERE grp_id_adn = 2101", "SELECT * FROM pl_strap WHERE ntc_id = 2001"};
  const std::string source_file = SourceFile();
  for (const bool keep_ids : {true, false}) {
    SCOPED_TRACE(keep_ids ? "group ids kept" : "new group ids");
    auto ex = NewExport(source_file);
    ex->Keepgrp_ids(true);
    Export(*ex, 1001);
    Export(*ex, 2001);
    Connection& target = *ex->TargetCN();
    for (const char* sql : others_rows) target.Execute(sql);
    target.Execute("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn, seq_e_as, aggr_c2i) VALUES (1102, 1101, 0, 9)");
    std::vector<std::vector<std::string>> others_before;
    for (const char* sql : others_selects) others_before.push_back(DumpRows(target, sql, {}));

    ex->Keepgrp_ids(keep_ids);
    ex->ntc_id(Value(1001));
    ASSERT_TRUE(ex->IsNoticeInTarget());
    ex->DeleteNoticeFromTarget();
    EXPECT_EQ(Export(*ex, 1001), 1001);

    EXPECT_EQ(GroupIds(target, 1001) == (std::vector<int32_t>{1101, 1102}), keep_ids);
    auto source = SqliteConnection::Open(source_file, false, true);
    ExpectSameNotice(*source, 1001, target, 1001);
    for (size_t i = 0; i < std::size(others_selects); ++i) {
      EXPECT_EQ(DumpRows(target, others_selects[i], {}), keep_ids ? others_before[i] : std::vector<std::string>{})
          << others_selects[i];
    }
    EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM c2i_aggr WHERE grp_id_dn IN (1101, 1102)")), 0);
  }
}

// A target of an older layout lacks tables and a column the removal names
// (the links and references of other notices, the package results' column):
// the notice goes all the same.
TEST_P(ExportTest, DeleteNoticeFromTargetPassesOverWhatAnOlderTargetLacks) {
  auto ex = NewExport(SourceFile());
  Export(*ex, 3001);  // a plan notice with its network package
  Export(*ex, 1001);
  Connection& target = *ex->TargetCN();
  for (const char* sql : {"DROP TABLE ap30b_tr_res", "DROP TABLE tr_aff_ntw", "DROP TABLE ntc_lnk",
                          "DROP INDEX ix_ostrel_results_ntwk_pack", "ALTER TABLE ostrel_results DROP COLUMN ntwk_pack"}) {
    target_setup_->Execute(sql);
  }
  ex->ntc_id(Value(3001));
  ex->DeleteNoticeFromTarget();
  EXPECT_FALSE(ex->IsNoticeInTarget());
  EXPECT_EQ(basic::CLng(target.Scalar("SELECT count(*) FROM grp WHERE ntc_id = 3001")), 0);
  ex->ntc_id(Value(1001));
  EXPECT_TRUE(ex->IsNoticeInTarget());
  EXPECT_EQ(GroupIds(target, 1001).size(), 2u) << "the other notice stays";
}

TEST_P(ExportTest, TargetQueries) {
  auto ex = NewExport(SourceFile());
  Connection& target = *ex->TargetCN();
  target.Execute("INSERT INTO notice (ntc_id, st_cur, tgt_ntc_id) VALUES (77, NULL, NULL)");
  ex->ntc_id(Value(77));
  EXPECT_TRUE(ex->IsNoticeInTarget());
  EXPECT_EQ(ex->target_st(), "");
  ex->ntwk_id(Value(12));
  EXPECT_FALSE(ex->IsNtwkSystInTarget());
  target.Execute("INSERT INTO ntwk_syst (rs49ntc_id) VALUES (12)");
  EXPECT_TRUE(ex->IsNtwkSystInTarget());
  target.Execute("INSERT INTO notice (ntc_id, st_cur, tgt_ntc_id) VALUES (300000500, '06', 9)");
  EXPECT_TRUE(ex->IntModCfex(200000600, 9));
  EXPECT_FALSE(ex->IntModCfex(500000500, 9));
}

TEST_P(ExportTest, TheExportUserDefaultsToTheSharedAccountOfTheSettings) {
  std::ofstream(settings_.Path()) << "[ServerLogin]\nSharedUser=exporter\n";
  cExport ex;
  ex.SourceDbName(SourceFile());
  ex.TargetDbName(SourceFile());
  ex.InitExportODBC();
  EXPECT_EQ(ex.export_userid(), "exporter");
  Tamblin().gUserId = "SOMEONE";
  cExport known_user;
  known_user.SourceCN(ex.SourceCN());
  known_user.TargetDbName(SourceFile());
  known_user.InitExportODBC();
  EXPECT_EQ(known_user.export_userid(), "") << "the library's user opens the data sources";
}

TEST_P(ExportTest, GetNewgrpIdOnAServerCountsByYearAndHighIds) {
  auto ex = NewExport(SourceFile());
  Connection& target = *ex->TargetCN();
  target.Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (50, 1)");
  const int32_t low = ex->GetNewgrpId(target, 126500001);
  const int32_t high = ex->GetNewgrpId(target, 226500001);
  if (ServerTarget()) {
    EXPECT_EQ(low, 26600000);
    EXPECT_EQ(high, 200000000 + 26600001);
  } else {
    EXPECT_EQ(low, 51);
    EXPECT_EQ(high, 51);
  }
}

TEST_P(ExportTest, CompareMaskDetailLooksAtTheTablesColumns) {
  auto ex = NewExport(SourceFile());
  Connection& target = *ex->TargetCN();
  target.Execute("INSERT INTO mask_eirp (mask_id, theta, eirp) VALUES (7, 0, 50)");
  EXPECT_TRUE(ex->CompareMaskDetail("mask_eirp", 7));
  target.Execute("UPDATE mask_eirp SET eirp = 51 WHERE mask_id = 7");
  EXPECT_FALSE(ex->CompareMaskDetail("mask_eirp", 7));
  EXPECT_FALSE(ex->CompareMaskDetail("mask_pfd", 7)) << "no rows on either side";
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
