// The demo databases agree with the checks that read them: every finding
// the validators can record has a text and a severity, the lists of the
// rules agree with the hard-coded checks switched on beside them, and the
// reference lists hold what those checks name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

std::shared_ptr<SqliteConnection> OpenDemo(const std::string& name) {
  return SqliteConnection::Open(test::DemoFile(name), /*create=*/false, /*read_only=*/true);
}

int64_t Count(Connection& cn, const std::string& sql) { return basic::CLng(cn.Scalar(sql)); }

TEST(DemoDataTest, EveryGateAndAdministrativeFindingHasATextAndASeverity) {
  for (const char* rules : {"demo_rules.db3", "demo_plan_rules.db3"}) {
    SCOPED_TRACE(rules);
    auto cn = OpenDemo(rules);
    // A value in a field that does not apply: rule id 0, message 1, under
    // the field's own number and its rule's notice code.
    EXPECT_EQ(Count(*cn,
                    "SELECT count(*) FROM (SELECT DISTINCT spa_earth, ntc_code, val_no FROM vr_basic) b "
                    "WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg m WHERE m.\"language\" = 'E' "
                    "AND m.spa_earth = b.spa_earth AND m.ntc_code = b.ntc_code AND m.val_no = b.val_no "
                    "AND m.rul_id = '0' AND m.seq_no = 1 AND m.sever_code IN ('F', 'W') AND m.msg_txt <> '')"),
              0);
    EXPECT_EQ(Count(*cn,
                    "SELECT count(*) FROM vr_val_msg WHERE \"language\" = 'E' AND spa_earth = 'B' "
                    "AND ntc_code = 'all' AND val_no = 0 AND rul_id = 'A' AND seq_no = 9999 "
                    "AND sever_code = 'F' AND msg_txt <> ''"),
              1);
  }
}

// The notification reason's hard-coded check accepts A, C, D and N: where it
// is switched on, the rule's list may hold no other reason.
TEST(DemoDataTest, NotificationReasonListsAgreeWithTheirCheck) {
  for (const char* rules : {"demo_rules.db3", "demo_plan_rules.db3"}) {
    SCOPED_TRACE(rules);
    auto cn = OpenDemo(rules);
    EXPECT_EQ(Count(*cn,
                    "SELECT count(*) FROM vr_bas_lst l JOIN vr_basic b ON b.spa_earth = l.spa_earth "
                    "AND b.val_no = l.val_no JOIN vr_db_str s ON s.spa_earth = b.spa_earth AND s.val_no = b.val_no "
                    "WHERE s.\"table\" = 'notice' AND s.field = 'ntf_rsn' AND b.xtend_chk <> 0 "
                    "AND l.sym_lst NOT IN ('A', 'C', 'D', 'N')"),
              0);
  }
}

TEST(DemoDataTest, HardCodedNoticeChecksAreSwitchedOnInTheDemoRules) {
  auto cn = OpenDemo("demo_rules.db3");
  for (const char* field : {"ntc_id", "prov", "act_code", "ntwk_org", "ntf_rsn", "f_aes_char"}) {
    SCOPED_TRACE(field);
    EXPECT_GT(Count(*cn, std::string("SELECT count(*) FROM vr_basic b JOIN vr_db_str s ON s.spa_earth = b.spa_earth "
                                     "AND s.val_no = b.val_no WHERE s.\"table\" = 'notice' AND s.field = '") +
                             field + "' AND b.xtend_chk <> 0"),
              0);
  }
}

// The organisation-member check lets CUB and BLR notify under IK.
TEST(DemoDataTest, AdministrationsNamedByTheChecksAreInTheReferenceList) {
  auto cn = OpenDemo("demo_reference.db3");
  EXPECT_EQ(Count(*cn, "SELECT count(*) FROM rf_adm WHERE adm IN ('CUB', 'BLR') AND d_to IS NULL"), 2);
}

}  // namespace
}  // namespace nimbrel
