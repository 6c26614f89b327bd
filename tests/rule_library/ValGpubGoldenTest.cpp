// The publication-reference validator on the demo notices, as delivered and
// with deliberate errors: the exact findings of table gpub and the error it
// raises, on both backends. The cases hold the group check of pub_ref: the
// references a notification or coordination needs by notification reason
// and provision, the pair of Resolution 46 references, the nominal
// longitude of an earth station with a coordination reference, and the
// station classes and assignment bands behind AP30-30A/F/C.
#include <gtest/gtest.h>

#include "GroupTableFixture.h"
#include "cValGpub.h"

namespace nimbrel {
namespace {

using validator_test::kEarthNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

// Ties the table fixture to one validator. Tests change the demo database through notices_, call
// Init for a notice, call Run, and then compare what FindingsOf reads back. The fixture is
// parameterised by backend, so a test body has to hold for SQLite as well as for a server engine.
class ValGpubGoldenTest : public validator_test::GroupTableFixture {
 protected:
  // The optional callback receives a group id during the run. A test can use it to alter the
  // database halfway through, which changes made before Init cannot do. With the default empty
  // function the run goes through undisturbed.
  int32_t Run(int32_t ntc_id, const std::function<void(int32_t)>& before = {}) {
    return RunGroups(ntc_id, "ValGPub", before);
  }
};

// One scenario: the notice to validate, the SQL that prepares it, and the exact outcome. The
// findings are written as lines joined by bars: validation number, rule, severity, message, beam,
// direction, group, table, field, offending value and a closing tilde.
struct Case {
  const char* name;
  int32_t ntc_id;
  // Run in the order given on freshly built demo data, so a later statement may rely on an earlier
  // one. An empty list validates the notice as delivered.
  std::vector<const char*> changes;
  int32_t raised;  // 0: none
  // Compared as a whole vector, so a lacking line, an extra line or a changed order fails the
  // case. An empty list asserts that nothing is reported for gpub.
  std::vector<std::string> findings;
};

// Holds the group check of pub_ref by complete output rather than by single findings, so a change
// to one rule also shows where it disturbs another. A change of message wording in the rules has
// to be carried over to these lines too.
TEST_P(ValGpubGoldenTest, FindingsOfTheDemoReferences) {
  // The delivered HESPERIA-13E already yields 5.1 for group 126500102 and 6.1 for group 126500103,
  // so those lines return in later cases unless the change removes their cause. Two cases differ
  // only in width: 10 kHz around 14505 MHz draws no 6.2, while 20000 kHz reaches from 14495 to
  // 14515 MHz and does. Blanks around RES46/C do not matter to 5.3, but one blank after
  // AP30-30A/F/C ends the 6.1 finding. A fatal pub_ref finding silences 5.1 in its own group,
  // while group 126500103 is still judged.
  const Case cases[] = {
      {"HESPERIA-13E as delivered",
       kGeoNotice,
       {},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"ALTAIR-NG as delivered", kNonGeoNotice, {}, 0, {}},
      {"KERLAN-1 as delivered", kEarthNotice, {}, 0, {}},
      {"an original notification under Resolution 46 with RES46/A and API/A",
       kGeoNotice,
       {"UPDATE notice SET prov = 'RS46' WHERE ntc_id = 126500001",
        "UPDATE gpub SET pub_ref = 'RES46/A' WHERE grp_id = 126500101 AND seq_no = 1"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.3|F|Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution "
        "46|HES13E-DL|E|126500101|gpub|pub_ref|API/A|~",
        "611|5.3|F|Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution "
        "46|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.3|F|Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution "
        "46|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~",
        "611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"RES46/A, RES46/C and API/A, one with blanks around it",
       kGeoNotice,
       {"UPDATE notice SET prov = 'RS46' WHERE ntc_id = 126500001",
        "UPDATE gpub SET pub_ref = 'RES46/A' WHERE grp_id = 126500101 AND seq_no = 1",
        "INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (126500101, 3, ' RES46/C ', 4790)"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.3|F|Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution "
        "46|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.3|F|Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution "
        "46|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~",
        "611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"coordination under 9.11A with CR/C only",
       kGeoNotice,
       {"UPDATE notice SET ntf_rsn = 'C', prov = '9.11A' WHERE ntc_id = 126500001"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.2|F|Reference RES46/A or API/A needed for coordination under 9.11A or Resolution "
        "46|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|5.2|F|Reference RES46/A or API/A needed for coordination under 9.11A or Resolution "
        "46|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~",
        "611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"notification reason A: only AP30-30A/F/C is judged",
       kGeoNotice,
       {"UPDATE notice SET ntf_rsn = 'A' WHERE ntc_id = 126500001"},
       0,
       {"611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"AP30-30A/F/C for an earth-station class whose assignment fits the band",
       kGeoNotice,
       {"UPDATE srv_cls SET stn_cls = 'ET' WHERE grp_id = 126500103",
        "UPDATE assgn SET freq_assgn = 14505, freq_mhz = 14505 WHERE grp_id = 126500103",
        "UPDATE grp SET bdwdth = 10 WHERE grp_id = 126500103"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~"}},
      {"the same assignment 20000 kHz wide",
       kGeoNotice,
       {"UPDATE srv_cls SET stn_cls = 'ET' WHERE grp_id = 126500103",
        "UPDATE assgn SET freq_assgn = 14505, freq_mhz = 14505 WHERE grp_id = 126500103",
        "UPDATE grp SET bdwdth = 20000 WHERE grp_id = 126500103"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|6.2|F|Reference AP30-30A/F/C given but no assignment of the group lies in the bands of that "
        "procedure|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"the assignment given in kHz and in GHz",
       kGeoNotice,
       {"UPDATE srv_cls SET stn_cls = 'ET' WHERE grp_id = 126500103",
        "UPDATE assgn SET freq_assgn = 14505000, freq_sym = 'K', freq_mhz = 14505 WHERE grp_id = 126500103",
        "UPDATE grp SET bdwdth = 10 WHERE grp_id IN (126500101, 126500103)",
        "UPDATE gpub SET pub_ref = 'AP30-30A/F/C' WHERE grp_id = 126500101 AND seq_no = 2",
        "UPDATE srv_cls SET stn_cls = 'ED' WHERE grp_id = 126500101",
        "DELETE FROM assgn WHERE grp_id = 126500101 AND seq_no > 1",
        "UPDATE assgn SET freq_assgn = 11.7005, freq_sym = 'G', freq_mhz = 11700.5 WHERE grp_id = 126500101"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~"}},
      {"a group without station classes",
       kGeoNotice,
       {"DELETE FROM srv_cls WHERE grp_id = 126500103"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~",
        "611|6.2|F|Reference AP30-30A/F/C given but no assignment of the group lies in the bands of that "
        "procedure|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"AP30-30A/F/C followed by a blank",
       kGeoNotice,
       {"UPDATE gpub SET pub_ref = 'AP30-30A/F/C ' WHERE grp_id = 126500103 AND seq_no = 2"},
       0,
       {"611|5.1|F|Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) "
        "missing|HES13E-DL|E|126500102|gpub|pub_ref|CR/C|~"}},
      {"a fatal finding of pub_ref in the group",
       kGeoNotice,
       {"INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (126500102, 0, 'XX/Y', 5112)"},
       0,
       {"610|2|F|gpub.seq_no (sequence number of the publication): value must be a number from 1 to "
        "999|HES13E-DL|E|126500102|gpub|seq_no|0|~",
        "611|2|F|gpub.pub_ref (publication reference): value not allowed (allowed: API/A, CR/C, CR/D, AR11/A, AR11/C, "
        "RES46/A, RES46/C, RES49)|HES13E-DL|E|126500102|gpub|pub_ref|XX/Y|~",
        "611|6.1|F|Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and "
        "ET|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~"}},
      {"an earth station notified under Resolution 46",
       kEarthNotice,
       {"UPDATE notice SET prov = 'RS46' WHERE ntc_id = 126500003",
        "UPDATE gpub SET pub_ref = 'RES46/A' WHERE grp_id = 126500301",
        "INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (126500301, 2, 'RES46/C', 5140)"},
       0,
       {"1611|4.1|W|Publication references RES46/A and RES46/C are needed|KER1-RX|R|126500302|gpub|pub_ref|CR/C|~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The SQL of the previous case has altered the shared demo tables, and gtest rebuilds the
    // fixture only between tests. Without this pair a case would inherit the edits and findings of
    // the one before it.
    TearDown();
    SetUp();
    // The changes go in ahead of Init, because several of them alter the notice row itself (prov,
    // ntf_rsn) and the run must start from the altered values.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id);
    // A raised value of 0 goes together with fatal findings in these cases: a broken rule is
    // reported as a row, and does not count as a failure of the validator.
    EXPECT_EQ(Run(c.ntc_id), c.raised);
    EXPECT_EQ(FindingsOf(c.ntc_id, {"gpub"}), c.findings);
  }
}

// The nominal longitude of the earth station as its validator stores it
// from the station's row: the coordination references ask for it only
// where the stored value is an empty text, and a Null (stored, and read as
// a blank) is not one. A database file's empty text in the number column
// is read as the Null a server holds there, so neither engine reports it.
TEST_P(ValGpubGoldenTest, ACoordinationReferenceNeedsTheNominalLongitude) {
  for (const bool empty : {true, false}) {
    // SQLite keeps a text that is not a number as text even in a number column, so the empty text
    // can be stored there. The pass is left out on other backends, and the Null pass runs on all
    // of them.
    if (empty && GetParam() != TestBackend::Sqlite) continue;
    SCOPED_TRACE(empty ? "empty" : "Null");
    TearDown();
    SetUp();
    // AR11/C is the coordination reference that brings the longitude rule into play. It is added
    // as a second row, so the group's delivered reference stays in place.
    notices_->Execute("INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (126500301, 2, 'AR11/C', 5140)");
    // The two literals differ in SQL: '' is a text of length zero, NULL is no value. Both passes
    // expect the same empty list of findings.
    notices_->Execute(std::string("UPDATE e_stn SET long_nom = ") + (empty ? "''" : "NULL") +
                      " WHERE ntc_id = 126500003");
    Init(kEarthNotice);
    EXPECT_EQ(Run(kEarthNotice), 0);
    EXPECT_EQ(FindingsOf(kEarthNotice, {"gpub"}), std::vector<std::string>{});
  }
}

// Station classes that cannot be read end the validator with a run-time
// finding; no finding is drawn from half an answer.
TEST_P(ValGpubGoldenTest, StationClassesThatCannotBeReadAreARunTimeFinding) {
  Init(kGeoNotice);
  // The table disappears when group 126500103 comes up, not before the run. Init and the start of
  // the run therefore still find it, and the failure falls inside the check of that group.
  const int32_t raised = Run(kGeoNotice, [this](int32_t grp_id) {
    if (grp_id == 126500103) notices_->Execute("DROP TABLE srv_cls");
  });
  // Only the sign is asserted. In contrast to the broken rules above, which leave 0, a query that
  // fails must show in the returned value as well as in the report.
  EXPECT_GT(raised, 0);
  // The database's own error text differs between engines: the lines are
  // compared up to it.
  const std::vector<std::string> findings = FindingsOf(kGeoNotice, {"gpub"});
  // An assertion that stops the test, because the lines below index the vector up to entry 3 and
  // would read past its end if fewer findings came back.
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[0],
            "0|A|F|Validation of the group stopped: fatal error in "
            "gpub.pub_ref|HES13E-UL|R|126500103|gpub|pub_ref|AP30-30A/F/C|~");
  // The lengths 45, 12 and 8 are those of the expected prefixes. A finding shorter than its prefix
  // does not throw, since substr from position 0 returns what there is, and the comparison then
  // fails normally.
  EXPECT_EQ(findings[1].substr(0, 45), "611||F|Data of the group or beam could not be");
  EXPECT_EQ(findings[2].substr(0, 12), "611||F|Error");
  // The ordinary 5.1 finding is still in the report, so stopping one group does not discard what
  // the rules found elsewhere.
  EXPECT_EQ(findings[3].substr(0, 8), "611|5.1|");
}

// Parameterised tests run only through an instantiation. This one repeats the suite for each entry
// of AllBackends and puts the backend into the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ValGpubGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
