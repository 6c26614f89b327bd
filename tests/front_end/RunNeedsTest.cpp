/*
 * Checks which message RunNeeds::Missing gives when a database lacks something a run needs, and
 * that it gives an empty text when nothing is lacking. The fixture copies three demo databases
 * into a temporary directory, and its helper opens them and passes them on with a scope that
 * describes the notice. Both tests then work through a table of cases: damage one copy, ask again,
 * compare the text, and write the saved bytes back. That last step keeps the cases independent,
 * since they share the same files.
 */
#include "RunNeeds.h"

#include <gtest/gtest.h>

#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

class RunNeedsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"demo_notices.db3", "demo_rules.db3", "demo_reference.db3"}) test::CopyDemo(dir_, name);
  }
  std::shared_ptr<Connection> Open(const char* name, bool read_only = false) {
    return SqliteConnection::Open(dir_.File(name), false, read_only);
  }
  // The names passed on for messages differ from the file names on disk, so expected texts say
  // notices.db3 although the file is demo_notices.db3. The reference database is passed without a
  // name.
  std::string Missing(bool notice_read_only = false, const RunNeeds::Scope& scope = Geostationary()) {
    return RunNeeds::Missing(*Open("demo_notices.db3", notice_read_only), "notices.db3", *Open("demo_rules.db3"),
                             "rules.db3", *Open("demo_reference.db3"), scope);
  }

  // Static because a default argument of Missing calls it, which a non-static member function
  // could not do.
  static RunNeeds::Scope Geostationary() {
    return {.ntc_type = "G", .prov = "11.2", .plan_notice = false, .straps = false};
  }

  TempDir dir_;
};

TEST_F(RunNeedsTest, EachMissingPieceIsNamed) {
  // With the untouched copies nothing may be reported, so a message in the cases below comes from
  // the change made there.
  EXPECT_EQ(Missing(), "");
  EXPECT_EQ(Missing(/*notice_read_only=*/true),
            "The notice database notices.db3 is read only: this account may not write it.");
  struct Case {
    const char* database;
    const char* drop;
    std::string message;
  };
  const Case cases[] = {
      {"demo_rules.db3", "DROP TABLE vr_dpnd", "The rules database rules.db3 lacks the table(s) vr_dpnd."},
      {"demo_rules.db3", "DELETE FROM vr_val_msg",
       "The rules database rules.db3 holds no message texts (its table vr_val_msg is empty)"},
      {"demo_reference.db3", "DROP TABLE rf_morvik", "lacks the table(s) rf_morvik."},
      {"demo_notices.db3", "DROP TABLE com_el", "The notice database notices.db3 lacks the table(s) com_el."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    const std::string kept = test::ReadFile(dir_.File(c.database));
    // The returned pointer is dropped at the end of the statement, so the test holds no connection
    // of its own when the file is written back.
    Open(c.database)->Execute(c.drop);
    const std::string missing = Missing();
    // A search, not an equality, because some expected texts are only part of the message.
    EXPECT_NE(missing.find(c.message), std::string::npos) << missing;
    test::WriteFile(dir_.File(c.database), kept);
  }
}

// A notice table is needed where the notice's kind and options make its run
// read it, and only there.
TEST_F(RunNeedsTest, ANoticeTableIsNeededWhereTheNoticesRunReadsIt) {
  using Scope = RunNeeds::Scope;
  const Scope earth{.ntc_type = "S", .prov = "11.2", .plan_notice = false, .straps = false};
  const Scope geo = Geostationary();
  const Scope geo_straps{.ntc_type = "G", .prov = "11.2", .plan_notice = false, .straps = true};
  const Scope plan{.ntc_type = "G", .prov = "AP30B", .plan_notice = true, .straps = false};
  const Scope plan_straps{.ntc_type = "G", .prov = "AP30B", .plan_notice = true, .straps = true};
  const Scope non_geo{.ntc_type = "N", .prov = "11.2", .plan_notice = false, .straps = false};
  // Differs from geo in the provision alone.
  const Scope article7{.ntc_type = "G", .prov = "7.2", .plan_notice = false, .straps = false};
  struct Case {
    const char* table;
    Scope scope;
    bool needed;
  };
  // Tables recur under several scopes to show what decides: strap is needed for geo, not for plan,
  // and again for plan_straps.
  const Case cases[] = {
      {"pl_strap", earth, false},        {"pl_strap", geo, false},        {"pl_strap", non_geo, false},
      {"pl_strap", plan, true},          {"beam_tr", plan, true},         {"ntc_lnk", geo, false},
      // A non-plan notice counts its straps even when they are not validated.
      {"strap", geo, true},              {"ngma", geo_straps, true},      {"strap", plan, false},
      {"strap", plan_straps, true},      {"strap", earth, false},         {"strap", non_geo, false},
      {"geo", geo, true},                {"geo", non_geo, false},         {"geo", earth, false},
      {"orbit", non_geo, true},          {"sat_oper", geo, false},        {"e_stn", earth, true},
      {"e_ant", geo, false},             {"hor_elev", earth, true},       {"s_as_stn", earth, false},
      {"mod_char", earth, false},        {"mod_char", geo, true},         {"e_srvcls", non_geo, true},
      {"assgn", earth, true},            {"freq", non_geo, true},         {"adm_assoc", article7, false},
      {"e_as_stn", article7, true},      {"s_beam", article7, true},      {"grp", earth, true},
      {"history", article7, true},       {"srv_cls", article7, true},     {"srv_area", article7, false},
  };
  const std::string kept = test::ReadFile(dir_.File("demo_notices.db3"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " for a notice of type " + c.scope.ntc_type + ", provision " + c.scope.prov +
                 (c.scope.plan_notice ? ", plan" : "") + (c.scope.straps ? ", straps" : ""));
    Open("demo_notices.db3")->Execute(std::string("DROP TABLE ") + c.table);
    // Equality also proves that no second table is named. EXPECT_EQ lets the loop go on after a
    // mismatch, so the file is still restored for the next case.
    EXPECT_EQ(Missing(false, c.scope),
              c.needed ? "The notice database notices.db3 lacks the table(s) " + std::string(c.table) + "." : "");
    test::WriteFile(dir_.File("demo_notices.db3"), kept);
  }
}

}  // namespace
}  // namespace nimbrel
