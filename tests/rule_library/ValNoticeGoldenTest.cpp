// The notice validator on the demo notices, as delivered and with
// deliberate errors: the exact findings it records (number, rule id,
// severity, text, keys, table, field, value) and the error it raises, on
// both backends.
#include "cValNotice.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kEarthNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

// Pins what the notice validator records and raises, on each backend. A case rebuilds the fixture,
// applies its SQL edits, prepares the run with Init and calls ValNotice; then the error number and
// the whole list of findings are compared with the expected ones.
class ValNoticeGoldenTest : public validator_test::ValidatorDemoFixture {};

TEST_P(ValNoticeGoldenTest, FindingsOfTheDemoNotices) {
  struct Case {
    const char* name;
    int32_t ntc_id;
    std::vector<const char*> changes;
    bool qx_adm;
    int32_t raised;  // 0: none
    // One string per finding. In 9|2|F|...|notice|ntf_occurs|7|~ the number is 9, the rule 2 and
    // the severity F; table, field and value come last.
    std::vector<std::string> findings;
  };
  // Severity F does not by itself end a run: the five F findings of the fourth case go with raised
  // 0, the unknown provision with 7100. The fifth case replaces the delivered XYZ by USA, so that
  // only the missing non_geo row is left to report.
  const Case cases[] = {
      {"geostationary, no notice-level error", kGeoNotice, {}, false, 0, {}},
      {"earth station, no notice-level error", kEarthNotice, {}, true, 0, {}},
      {"non-geostationary with administration XYZ",
       kNonGeoNotice,
       {},
       true,
       0,
       {"7|2|F|notice.adm (notifying administration): value not found in the reference list rf_adm|~|x|~|notice|adm|"
        "XYZ|~"}},
      {"geostationary with errors that do not stop the run",
       kGeoNotice,
       {"UPDATE notice SET adm = 'USA', ntf_occurs = '7', tgt_ntc_id = 0",
        "INSERT INTO adm_assoc (ntc_id, adm) VALUES (126500001, ' ')",
        "INSERT INTO adm_assoc (ntc_id, adm) VALUES (126500001, 'QQQ')"},
       true,
       0,
       {"8|3|F|Notifying administration is not a member of the organisation|~|x|~|notice|ntwk_org|EUT|~",
        "9|2|F|notice.ntf_occurs (occurrence of the notification): value not allowed (allowed: 1, 2, 3)|~|x|~|notice|"
        "ntf_occurs|7|~",
        "10|2|F|notice.tgt_ntc_id (target notice id): value must be a number from 1 to 999999999|~|x|~|notice|"
        "tgt_ntc_id|0|~",
        "50|1|F|adm_assoc.adm (associated administration): mandatory value missing, or value given where none is "
        "allowed|~|x|~|adm_assoc|adm| |~",
        "50|2|F|adm_assoc.adm (associated administration): value not found in the reference list rf_adm|~|x|~|"
        "adm_assoc|adm|QQQ|~"}},
      {"non-geostationary without its satellite row",
       kNonGeoNotice,
       {"UPDATE notice SET adm = 'USA'", "DELETE FROM non_geo"},
       false,
       0,
       {"9999|1|F|Missing rows in table (non_geo)|~|~|~|non_geo| | |~"}},
      {"a provision outside the list ends the run",
       kGeoNotice,
       {"UPDATE notice SET prov = '99.9'"},
       false,
       7100,
       {"0|A|F|Validation of the notice stopped: fatal error in prov|~|~|~|notice|prov|99.9|~",
        "5|2|F|notice.prov (provision): value not allowed (allowed: 9.1, 9.1/IA, 9.1/IB, 9.1/IA,IB, 9.6, 9.11A, 11.2, "
        "11.12, RS46, 7.2, A30B#7.2, 6.24)|~|x|~|notice|prov|99.9|~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest sets the fixture up once per test, not per case. Without this pair a case would
    // run on the rows the previous one edited.
    TearDown();
    SetUp();
    // The edits come before Init, so that the whole run, its preparation included, meets the
    // edited rows.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id, c.qx_adm);
    int32_t raised = 0;
    try {
      cValNotice().ValNotice(c.ntc_id);
    } catch (const Error& e) {
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.raised);
    // Order and length count too: for provision 99.9 the stop message, number 0, stands before the
    // field's own finding, number 5.
    EXPECT_EQ(Findings(c.ntc_id), c.findings);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValNoticeGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
