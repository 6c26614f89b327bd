// Findings of single checks, reached through whole runs of the demo notices
// on both backends, each with a small change of the demo that shows what
// the check does with it. Expected rows: val_no|rul_id|seq_no|sever_code|
// beam|grp_id|seq_no_rec|value|message.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "DemoRunFixture.h"
#include "TamblinState.h"
#include "ValidationReport.h"
#include "cE_STNset.h"

namespace nimbrel {
namespace {

using Expected = std::vector<std::string>;

// A change that puts a value into one row of a demo notice and stops the
// run where that value stands.
struct StopCase {
  const char* what;
  const char* ntc_id;
  const char* change;
  const char* table;  // the value's
  const char* field;
  bool server_holds;       // false: the server's typed column refuses the value
  std::string reason;      // the run's end, as it always was
  std::string stopped_at;  // where it stopped, up to the message
  Expected rows;           // the value's findings from their sequence number on
};

class DemoRunFindingsTest : public test::DemoRunFixture {
 protected:
  // Each case's run ends abnormally with its report kept, its reason and
  // where it stopped, and the value's field holds the case's rows (from the
  // sequence number on; in any order where run-time findings, whose numbers
  // the run left, stand among the value's own). The notices with straps are
  // validated with their straps, as the demo does.
  void ExpectEachStopsWhereItsValueStands(std::span<const StopCase> cases, bool in_any_order) {
    const bool file = GetParam() == TestBackend::Sqlite;
    const auto from_seq_no = [&](Expected rows) {
      for (std::string& row : rows) row.erase(0, row.find('|', row.find('|') + 1) + 1);
      if (in_any_order) std::sort(rows.begin(), rows.end());
      return rows;
    };
    for (const StopCase& c : cases) {
      SCOPED_TRACE(c.what);
      if (!file && !c.server_holds) continue;
      const std::string ntc_id = c.ntc_id;
      const bool with_straps = ntc_id == "126500005" || ntc_id == "126500008";
      options_.strap_opt.assign(1, with_straps ? 'Y' : 'N');
      const RunResult result = Run(c.ntc_id, {.notices = {c.change}});
      ASSERT_EQ(result.end, RunEnd::Abnormal);
      EXPECT_TRUE(result.report_kept);
      EXPECT_EQ(result.reason, c.reason);
      EXPECT_TRUE(result.stopped_at.starts_with(c.stopped_at)) << result.stopped_at;
      Expected expected = c.rows;
      if (in_any_order) std::sort(expected.begin(), expected.end());
      EXPECT_EQ(from_seq_no(FieldRows(c.ntc_id, c.table, c.field)), expected);
    }
  }
};

// The emission checks read the group's sr_type from the current values: a
// Null one comes back as a single blank and counts as given; an empty text
// is empty. Only an empty one asks for the minimum powers or their
// attachments (rule "3" of each either-or pair).
TEST_P(DemoRunFindingsTest, TheEmissionChecksTakeANullSensorTypeAsGivenAndAnEmptyOneAsEmpty) {
  const std::string either_or = "val_no IN (672, 673, 674, 677, 678, 679) AND rul_id = '3'";
  ASSERT_EQ(Run("126500001").end, RunEnd::Completed);
  EXPECT_EQ(Rows("126500001", either_or), Expected{}) << "sr_type Null in every group as delivered";

  ASSERT_EQ(Run("126500001", {.notices = {"UPDATE grp SET sr_type = '' WHERE grp_id = 126500101"}}).end,
            RunEnd::Completed);
  // Emission 2 of the group gives neither minimum power nor an attachment;
  // emission 1 gives both minimum powers. The density's own check asks
  // nothing of a row without a minimum peak power (pwr_ds_min's 673 "3"
  // needs pep_min), but its partner, the attachment's check, does.
  EXPECT_EQ(Rows("126500001", either_or),
            (Expected{"672|3|1|F|HES13E-DL|126500101|2| |Minimum peak envelope power or its attachment must be given",
                  "677|3|1|F|HES13E-DL|126500101|2| |Attachment of the minimum peak power or the power itself must "
                  "be given",
                  "678|3|1|F|HES13E-DL|126500101|2| |Attachment of the minimum power density or the density itself "
                  "must be given"}));
}

// The beam and planned-strap checks ask whether their field already has a
// fatal finding of group 0, which the report stores without a group: once
// one is there, the check passes the later beams and rows over.
TEST_P(DemoRunFindingsTest, AFatalFindingOfNoGroupClosesTheGateOfLaterBeamsAndStraps) {
  // Each axis below its beam's least (0.8 emitting, 0.6 receiving).
  ASSERT_EQ(Run("126500005", {.notices = {"UPDATE s_beam SET maj_axis = 0.7 WHERE beam_name = 'ALD7W-BSS'",
                                          "UPDATE s_beam SET maj_axis = 0.3 WHERE beam_name = 'ALD7W-FL'"}})
                .end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500005", "s_beam", "maj_axis"),
            Expected{"533|5.2|1|F|ALD7W-BSS|||0.7|Major axis below 0.8 degrees for this plan"})
      << "the receiving beam after it is not checked";

  ASSERT_EQ(Run("126500005", {.notices = {"UPDATE pl_strap SET freq_dn = 11111 WHERE ntc_id = 126500005"}}).end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500005", "pl_strap", "freq_dn"),
            Expected{"781|3|1|F||||11111|Planned down-link frequency is no assignment of the emitting down-link group"})
      << "the four straps after the first are not checked";
}

// The beamwidth of an associated earth station in the advance publication
// of a non-geostationary system (9.1/IA) is reported with the rules' texts
// for such a notice (message 2); elsewhere with their first.
TEST_P(DemoRunFindingsTest, TheStationBeamwidthOfANonGeostationaryAdvancePublicationHasItsOwnText) {
  const std::string wide = "UPDATE e_as_stn SET bmwdth = 200 WHERE grp_id = 126500201";
  const std::string range = "e_as_stn.bmwdth (beamwidth): value must be a number from 0.01 to 180";
  // The receiving group's station as delivered: its own check's finding
  // keeps its number in either notice.
  const std::string window =
      "695|4|1|W|ALT-KU-UL|126500202|1|3|Beamwidth outside the range that the gain allows (1.83 - 2.33)";
  ASSERT_EQ(Run("126500002", {.notices = {wide}}).end, RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500002", "e_as_stn", "bmwdth"),
            (Expected{"695|2|1|W|ALT-KU-DL|126500201|1|200|" + range, window}));

  ASSERT_EQ(Run("126500002", {.notices = {"UPDATE notice SET ntf_rsn = 'A', prov = '9.1/IA' WHERE ntc_id = 126500002",
                                          wide}})
                .end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500002", "e_as_stn", "bmwdth"),
            (Expected{"695|2|1|W|ALT-KU-DL|126500201|1|200|" + range +
                          " in the advance publication of a non-geostationary system",
                      window}));
}

// The decimal longitude of an earth station is the degrees, minutes and
// seconds rounded to 4 places before it is taken in single precision:
// 128 0' 2" is 128.000556, so 128.0006 (past 128 degrees a single keeps no
// more than 4 decimals, which rounding the single itself got wrong).
TEST_P(DemoRunFindingsTest, TheDecimalLongitudeOfAnEarthStationIsRoundedBeforeItIsASingle) {
  const std::string position = "UPDATE e_stn SET long_deg = 128, long_min = 0, long_sec = 2 WHERE ntc_id = 126500007";
  for (const auto& [long_dec, rows] :
       {std::pair<std::string, Expected>{"128.0006", {}},
        {"128.0005", {"1020|5|1|W||||128.0005|Decimal longitude does not match the degrees, minutes and seconds"}}}) {
    SCOPED_TRACE(long_dec);
    ASSERT_EQ(Run("126500007", {.notices = {position, "UPDATE e_stn SET long_dec = " + long_dec}}).end,
              RunEnd::Completed);
    EXPECT_EQ(FieldRows("126500007", "e_stn", "long_dec"), rows);
  }
}

// A station saved through its record set holds the decimal co-ordinates
// that its check expects, however its seconds round: 128 0' 2" is
// 128.000556, written 128.0006 (a single sum rounded would give 128.0005).
TEST_P(DemoRunFindingsTest, AnEarthStationSavedThroughItsSetPassesItsDecimalCheck) {
  struct Position {
    int16_t long_deg, long_min, long_sec;
    const char* long_ew;
    int16_t lat_deg, lat_min, lat_sec;
    const char* lat_ns;
  };
  const Position positions[] = {
      {128, 0, 2, "E", 45, 30, 0, "N"},
      {128, 0, 2, "W", 10, 20, 30, "S"},
      {179, 59, 58, "E", 89, 59, 58, "N"},
  };
  for (const Position& p : positions) {
    SCOPED_TRACE(std::to_string(p.long_deg) + " " + std::to_string(p.long_sec) + " " + p.long_ew);
    std::shared_ptr<Connection> cn = Notices();
    Tamblin().gCn = cn;
    {
      cE_STNset set;
      set.Init(Value(126500007));
      auto stn = set.CurrentObject();
      ASSERT_NE(stn, nullptr);
      stn->long_deg(Value(p.long_deg));
      stn->long_min(Value(p.long_min));
      stn->long_sec(Value(p.long_sec));
      stn->long_ew(Value(p.long_ew));
      stn->lat_deg(Value(p.lat_deg));
      stn->lat_min(Value(p.lat_min));
      stn->lat_sec(Value(p.lat_sec));
      stn->lat_ns(Value(p.lat_ns));
      set.Save();
    }
    Tamblin().gCn.reset();
    // The row as saved, carried into the run (which starts from the demo).
    auto saved = cn->OpenRecordset(
        "SELECT long_deg, long_min, long_sec, long_ew, long_dec, lat_deg, lat_min, lat_sec, lat_ns, lat_dec "
        "FROM e_stn WHERE ntc_id = 126500007",
        RecordsetType::Snapshot, LockType::ReadOnly);
    ASSERT_FALSE(saved->Eof());
    const auto number = [&](int i) { return fmt::format("{:.9g}", basic::CSng(saved->Field(i))); };
    const auto text = [&](int i) { return '\'' + basic::ToText(saved->Field(i)) + '\''; };
    const std::string as_saved =
        "UPDATE e_stn SET long_deg = " + number(0) + ", long_min = " + number(1) + ", long_sec = " + number(2) +
        ", long_ew = " + text(3) + ", long_dec = " + number(4) + ", lat_deg = " + number(5) +
        ", lat_min = " + number(6) + ", lat_sec = " + number(7) + ", lat_ns = " + text(8) +
        ", lat_dec = " + number(9) + " WHERE ntc_id = 126500007";
    saved.reset();
    cn.reset();
    ASSERT_EQ(Run("126500007", {.notices = {as_saved}}).end, RunEnd::Completed);
    EXPECT_EQ(Rows("126500007", "table_name = 'e_stn' AND field_name IN ('long_dec', 'lat_dec')"), Expected{})
        << as_saved;
  }
}

// A designation of emission is nine characters, counted as such: an en
// dash is one (and no detail of the signal), a euro sign in a text of seven
// leaves it two short.
TEST_P(DemoRunFindingsTest, ADesignationOfEmissionCountsCharactersNotBytes) {
  for (const auto& [designation, rows] :
       {std::pair<std::string, Expected>{
            "36M0G7W\u2013-",
            {"669|4.4|1|F|HES13E-DL|126500101|1|36M0G7W\u2013-|Designation of emission: character 8 is no detail of "
             "the signal"}},
        {"3\u20acM0G7W",
         {"669|2|1|F|HES13E-DL|126500101|1|3\u20acM0G7W|emiss.design_emi (designation of emission): must have nine "
          "characters"}}}) {
    SCOPED_TRACE(designation);
    ASSERT_EQ(Run("126500001", {.notices = {"UPDATE emiss SET design_emi = '" + designation +
                                            "' WHERE grp_id = 126500101 AND seq_no = 1"}})
                  .end,
              RunEnd::Completed);
    EXPECT_EQ(Rows("126500001", "val_no = 669 AND grp_id = 126500101 AND seq_no_rec = 1"), rows);
  }
}

// A nominal-longitude test that cannot run (the reference list holds no
// longitude for the satellite) ends the position's validation: run-time
// finding 49 with the test's error, the administrative finding of
// long_nom, and the run stops there, keeping them.
TEST_P(DemoRunFindingsTest, ANominalLongitudeTestThatCannotRunStopsThePosition) {
  const RunResult result =
      Run("126500001", {.rules = {"UPDATE vr_basic SET cx_chk = 0 WHERE val_no = 101"},
                        .reference = {"UPDATE rf_sat_name SET long_nom = NULL WHERE sat_name = 'HESPERIA-13E'"}});
  ASSERT_EQ(result.end, RunEnd::Abnormal) << result.reason;
  EXPECT_TRUE(result.report_kept);
  EXPECT_EQ(result.reason, "Error no:13; Type mismatch");
  EXPECT_EQ(Rows("126500001"), (Expected{"0|A|1|F||||13|Validation of the notice data stopped: fatal error in "
                                         "geo.long_nom",
                                         "101|3|1|F||||13|Fixed test of the nominal longitude failed",
                                         "101|3|2|F||||13|Error:13;Type mismatch"}));
}

// The epfd flag of a non-geostationary system: a group of class EC whose
// lowest frequency is missing reaches from 0 MHz, and so into 10700-11700.
TEST_P(DemoRunFindingsTest, AnEcGroupWithoutItsLowestFrequencyStillNeedsTheEpfdFlag) {
  ASSERT_EQ(Run("126500002", {.notices = {"UPDATE grp SET freq_min = NULL WHERE grp_id = 126500201"}}).end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500002", "non_geo", "f_epfd"),
            Expected{"210|3|1|F||||N|Epfd flag must be Y: EC groups in 10700-11700 MHz"});
}

// A station class numbered beyond 16 bits (a file's column takes it) is
// reported with its number by the range rule, never as a wrapped one.
TEST_P(DemoRunFindingsTest, AStationClassNumberBeyondSixteenBitsIsReportedAsStored) {
  if (GetParam() == TestBackend::Postgres) GTEST_SKIP() << "the server's SMALLINT column refuses it";
  ASSERT_EQ(Run("126500001", {.notices = {"UPDATE srv_cls SET seq_no = 40000 WHERE grp_id = 126500101"}}).end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500001", "srv_cls", "seq_no"),
            Expected{"630|2|1|F|HES13E-DL|126500101||40000|srv_cls.seq_no (sequence number of the class of "
                     "station): value must be a number from 1 to 99"});
}

// A plan whose rf_plan row is missing (or gives no channel spacing) numbers
// no channel: the strap checks that need channels end with a run-time
// finding naming the plan, and the straps are validated one by one as ever.
TEST_P(DemoRunFindingsTest, APlanWithoutChannelsIsReportedAndTheRunGoesOn) {
  const std::string plan = "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005";
  ASSERT_EQ(Run("126500005", {.notices = {plan}}).end, RunEnd::Completed);
  EXPECT_EQ(Rows("126500005", "rul_id = 'R'"), Expected{}) << "the demo reference has the plan";

  for (const char* without : {"DELETE FROM rf_plan WHERE plan_id = '00DN'",
                              "UPDATE rf_plan SET chan_space = 0 WHERE plan_id = '00DN'"}) {
    SCOPED_TRACE(without);
    const RunResult result = Run("126500005", {.notices = {plan}, .reference = {without}});
    ASSERT_EQ(result.end, RunEnd::Completed) << result.reason;
    EXPECT_EQ(Rows("126500005", "rul_id = 'R'"),
              Expected{"0|R|1|F||||00DN|Channel plan of the notice not usable: its rf_plan row is missing or gives no "
                       "channel spacing (plan_id 00DN)"});
    EXPECT_EQ(Rows("126500005", "table_name = 'pl_strap' AND val_no = 781").size(), 1u)
        << "the straps' own fields are validated";
  }
}

// A site's rules database made before the program added its own run-time
// messages runs all the same, and a finding of one of them has the
// program's severity and text, not question marks.
TEST_P(DemoRunFindingsTest, TheProgramsOwnRunTimeMessagesNeedNoRowOfTheSitesRules) {
  const RunResult result =
      Run("126500005", {.notices = {"UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005"},
                        .rules = {"DELETE FROM vr_val_msg WHERE val_no = 0 AND rul_id = 'R' AND seq_no IN (96, 97, 98)"},
                        .reference = {"DELETE FROM rf_plan WHERE plan_id = '00DN'"}});
  ASSERT_EQ(result.end, RunEnd::Completed) << result.reason;
  EXPECT_EQ(Rows("126500005", "rul_id = 'R'"),
            Expected{"0|R|1|F||||00DN|Channel plan of the notice not usable: its rf_plan row is missing or gives no "
                     "channel spacing (plan_id 00DN)"});
}

// A pattern id that is no whole number (a file's column holds it as
// given) is compared, looked up and reported as it is stored, by the
// associated earth station, the earth-station antenna and the beam alike:
// no pattern has id 1.4 or 2.6, and a station is the same as itself. The
// server's columns store the id whole (rounded), and that is then the id.
TEST_P(DemoRunFindingsTest, APatternIdIsComparedLookedUpAndShownAsStored) {
  const bool file = GetParam() == TestBackend::Sqlite;
  struct Case {
    const char* ntc_id;
    const char* change;
    const char* where;
    Expected on_file, on_server;
  };
  // The station's namesake in group 126500102 has another gain: the
  // comparison passes the station itself and names the gain.
  const std::string station = "table_name = 'e_as_stn' AND grp_id = 126500101 AND val_no IN (680, 708)";
  const std::string same_name =
      "680|5|1|F|HES13E-DL|126500101|1|TYPICAL-TC-1|An associated earth station of the same name in this beam has "
      "other data (gain)";
  const auto not_found = [](const char* id) {
    return "708|4|1|F|HES13E-DL|126500101|1|" + std::string(id) + "|Antenna pattern not in the reference list";
  };
  const Case cases[] = {
      {"126500001", "UPDATE e_as_stn SET pattern_id = 1.4 WHERE grp_id = 126500101", station.c_str(),
       {same_name, not_found("1.4")}, {same_name}},
      {"126500001", "UPDATE e_as_stn SET pattern_id = 2.6 WHERE grp_id = 126500101", station.c_str(),
       {same_name, not_found("2.6")}, {same_name, not_found("3")}},
      {"126500003", "UPDATE e_ant SET pattern_id = 1.4 WHERE beam_name = 'KER1-TX'", "val_no = 1045",
       {"1045|4|1|F|KER1-TX|||1.4|Antenna pattern not in the reference list"}, {}},
      {"126500002", "UPDATE s_beam SET pattern_id = 1.4 WHERE beam_name = 'ALT-KU-DL'", "val_no = 514",
       {"514|5|1|F|ALT-KU-DL|||1.4|Antenna pattern not found in the reference patterns"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ASSERT_EQ(Run(c.ntc_id, {.notices = {c.change}}).end, RunEnd::Completed);
    EXPECT_EQ(Rows(c.ntc_id, c.where), file ? c.on_file : c.on_server);
  }
}

// A beam or an antenna whose first field (emi_rcp) has no rule ends with
// no administrative finding: the run stops before anything of the beam is
// told. From the second field on the field's administrative finding is
// recorded before the run stops. Either way the run says that the rules
// database lacks the rule, not that the notice is at fault; the report
// holds no finding of its own for that (its counts stay those of the
// validators' findings), and its header, read alone, says only that the
// run ended abnormally.
TEST_P(DemoRunFindingsTest, AFieldWithoutARuleIsRecordedFromTheSecondFieldOn) {
  struct Case {
    const char* ntc_id;
    const char* table;
    const char* field;
    Expected administrative;
  };
  const Case cases[] = {
      {"126500001", "s_beam", "emi_rcp", {}},
      {"126500003", "e_ant", "emi_rcp", {}},
      {"126500003", "e_ant", "beam_name",
       {"0|A|1|F|KER1-TX|||KER1-TX|Validation of the beam stopped: fatal error in s_beam.beam_name or "
        "e_ant.beam_name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.field);
    const RunResult result = Run(c.ntc_id, {.rules = {std::string("DELETE FROM vr_db_str WHERE \"table\" = '") +
                                                      c.table + "' AND field = '" + c.field + "'"}});
    ASSERT_EQ(result.end, RunEnd::Abnormal);
    EXPECT_TRUE(result.reason.starts_with("Error no:7300; The rules database ")) << result.reason;
    EXPECT_TRUE(result.reason.ends_with(fmt::format(" has no rule for table {}, field {}: the run cannot validate "
                                                    "that field. Add the rule to the rules database and validate "
                                                    "again", c.table, c.field)))
        << result.reason;
    EXPECT_TRUE(result.stopped_at.starts_with(fmt::format("at table {}, field {}", c.table, c.field)))
        << result.stopped_at;
    EXPECT_EQ(Rows(c.ntc_id, "rul_id = 'A'"), c.administrative);
    EXPECT_EQ(Rows(c.ntc_id, fmt::format("rul_id <> 'A' AND (table_name = '{}' AND field_name = '{}' OR value_val "
                                         "LIKE '%rules%' OR msg_txt LIKE '%rules database%')", c.table, c.field)),
              Expected{}) << "no finding of the run's own";
    const std::string header = ValidationReport::Read(*Notices(), std::stoi(c.ntc_id)).HeaderText();
    EXPECT_NE(header.find("ENDED ABNORMALLY: no end time, no summary; the findings are those written before it "
                          "stopped\nFindings: "),
              std::string::npos) << header;
  }
}

// An antenna field whose rule asks for dependency rules that the rules
// database lacks records the failure as a run-time finding (message 38,
// no rule id) before its administrative finding; diag_crdn, which handles
// its own failures, records the administrative finding alone.
TEST_P(DemoRunFindingsTest, AnAntennaFieldRecordsItsMissingDependencyRulesButTheCoordinationDiagram) {
  const std::string antenna = "|KER1-TX||| |";
  for (const auto& [val_no, rows] : {
           std::pair<const char*, Expected>{
               "1033",
               {"0|A|1|F" + antenna + "Validation of the earth station stopped: fatal error in e_ant.beam_old",
                "1033||1|F" + antenna + "Dependency check requested but no dependency rule found for the field",
                "1033||2|F" + antenna + "Error:7300;Requested data not found"}},
           {"1043", {"0|A|1|F" + antenna + "Validation of the earth station stopped: fatal error in e_ant.diag_crdn"}}}) {
    SCOPED_TRACE(val_no);
    const RunResult result =
        Run("126500003", {.rules = {std::string("UPDATE vr_basic SET dpnd_chk = -1 WHERE spa_earth = 'E' AND val_no = ") +
                                    val_no}});
    ASSERT_EQ(result.end, RunEnd::Abnormal);
    EXPECT_EQ(result.reason, "Error no:7300; Requested data not found");
    EXPECT_EQ(Rows("126500003", "table_name = 'e_ant'"), rows);
  }
}

// The beam-name check of a modified beam in administration mode reads the
// notice it refers to (val_no 10); when that cannot be read it reports
// run-time message 1 with the read's error, and the beam stops there.
TEST_P(DemoRunFindingsTest, TheBeamNameCheckThatCannotReadTheReferredNoticeReportsMessageOne) {
  options_.qx_user = "Y";
  const RunResult result =
      Run("126500001", {.notices = {"UPDATE s_beam SET act_code = 'M' WHERE ntc_id = 126500001"},
                        .rules = {"UPDATE vr_db_str SET val_no = 9990 WHERE val_no = 10",
                                  "UPDATE vr_basic SET val_no = 9990 WHERE val_no = 10"}});
  ASSERT_EQ(result.end, RunEnd::Abnormal);
  EXPECT_EQ(result.reason, "Error no:7300; Requested field not found");
  const std::string beam = "|HES13E-DL|||HES13E-DL|";
  EXPECT_EQ(Rows("126500001", "table_name = 's_beam'"),
            (Expected{"0|A|1|F" + beam + "Validation of the beam stopped: fatal error in s_beam.beam_name or "
                                         "e_ant.beam_name",
                      "501||1|F" + beam + "Notice data could not be read",
                      "501||2|F" + beam + "Error:7300;Requested field not found"}));
}

// A run-time result of the group's bandwidth check is recorded and the
// group goes on, also after a run-time finding of the field's cross-checks:
// here neither can read the group's sensor type (the rules number it
// otherwise), and the group goes on to its noise temperature, whose check
// needs the sensor type too and ends the run. (The cross-check's message
// is a warning here, so that the check, which passes a group with a fatal
// bandwidth finding over, still runs.)
TEST_P(DemoRunFindingsTest, ARunTimeResultOfTheBandwidthCheckIsRecordedOnly) {
  const RunResult result = Run(
      "126500002",
      {.rules = {"UPDATE vr_db_str SET val_no = 6660 WHERE val_no = 666",
                 "UPDATE vr_basic SET val_no = 6660 WHERE val_no = 666",
                 "UPDATE vr_bas_lst SET val_no = 6660 WHERE val_no = 666",
                 "UPDATE vr_val_msg SET sever_code = 'W' WHERE rul_id = 'R' AND seq_no = 44",
                 "UPDATE vr_basic SET cx_chk = -1 WHERE spa_earth = 'S' AND val_no = 642",
                 "INSERT INTO vr_cx_chk (spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp, chk_type, cmp_op, "
                 "value_cx) VALUES ('S', 642, '9', 1, 'all', 'B', 'F', '=', 'x(666)')"}});
  ASSERT_EQ(result.end, RunEnd::Abnormal);
  EXPECT_EQ(result.reason, "Error no:7500; Requested field not found");
  const std::string group = "|ALT-KU-DL|126500201||";
  EXPECT_EQ(Rows("126500002", "table_name = 'grp' AND val_no IN (0, 642)"),
            (Expected{"0|A|1|F" + group + " |Validation of the group stopped: fatal error in grp.noise_t",
                      "642||1|F" + group + "250000|Notice data could not be read",
                      "642||2|F" + group + "250000|Error:7500;Requested field not found",
                      "642|9|1|W" + group + "250000|Value of a related field could not be read",
                      "642|9|2|W" + group + "250000|Error:7500;Requested field not found"}));
}

// A value that its reader cannot convert (a text in a number column, a
// number past 16 bits, a date before the year 100) stops the run where it
// is met first: by a loader, a shared query of the notice, a list of the
// run's own or a check reading another column. The run ends with the
// error it always ended with, and the finding that records the stop and
// the line that says where the run stopped name the value's table, field,
// value, group and row (the row's number within its group, for a table
// that numbers its rows), never the place the reader stood. A database
// file holds any of them; the server's typed columns hold only a date
// before the year 100 and a number its column takes but the reader does
// not. The validation number and rule of a run-time finding are those the
// run left, so the rows below start at the finding's sequence number.
TEST_P(DemoRunFindingsTest, AValueItsReaderCannotConvertIsNamedWhereTheRunStops) {
  const std::string dl = "|F|HES13E-DL|126500101|";
  const std::string art7 = "|F|MER33W-DL|126500401|";
  const std::string group_unread = "Error no:7700; Invalid GrpId - as parameter - in assgn class ";
  const std::string at_group = "at table grp, field ";
  const StopCase cases[] = {
      // The beam's gain check reads the range of its groups' assignments.
      {"a text in an assignment's frequency in MHz", "126500001",
       "UPDATE assgn SET freq_mhz = 'abc' WHERE grp_id = 126500101 AND seq_no = 2", "assgn", "freq_mhz", false,
       "Error no:13; Type mismatch",
       "at table assgn, field freq_mhz, value 'abc', beam HES13E-DL, group 126500101, row 2: ",
       {"1" + dl + "2|abc|Validation of the beam stopped: fatal error in assgn.freq_mhz"}},
      // The beam's orbit-diagram check reads the bands of its groups.
      {"a text in a band's lower edge", "126500001",
       "UPDATE freq SET freq_min = 'abc' WHERE grp_id = 126500101 AND seq_no = 2", "freq", "freq_min", false,
       "Error no:13; Type mismatch",
       "at table freq, field freq_min, value 'abc', beam HES13E-DL, group 126500101, row 2: ",
       {"1" + dl + "2|abc|Validation of the beam stopped: fatal error in freq.freq_min"}},
      // The pointing accuracy's check reads the beam's gain.
      {"a text in a beam's gain", "126500001", "UPDATE s_beam SET gain = 'abc' WHERE beam_name = 'HES13E-DL'",
       "s_beam", "gain", false, "Error no:13; Type mismatch",
       "at table s_beam, field gain, value 'abc', beam HES13E-DL: ",
       {"1|F|HES13E-DL|||abc|Validation of the beam stopped: fatal error in s_beam.gain",
        "1|W|HES13E-DL|||abc|s_beam.gain (maximum antenna gain): value must be a number from -20 to 80"}},
      // The group's row cannot be read: the validators of its tables refuse
      // the group, and the value that kept it unread is where.
      {"a text in the group's lowest frequency", "126500001",
       "UPDATE grp SET freq_min = 'abc' WHERE grp_id = 126500101", "grp", "freq_min", false, group_unread,
       at_group + "freq_min, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Notice data could not be read", "2" + dl + "|abc|Error:13;Type mismatch"}},
      {"a date before the year 100 in the group", "126500001",
       "UPDATE grp SET d_inuse = '0050-01-01 00:00:00' WHERE grp_id = 126500101", "grp", "d_inuse", true,
       group_unread, at_group + "d_inuse, value '0050-01-01 00:00:00', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|0050-01-01 00:00:00|Notice data could not be read",
        "2" + dl + "|0050-01-01 00:00:00|Error:13;Type mismatch"}},
      // An Article-7 group whose row cannot be read: its first station
      // stops on the group's error, and names the group's value too.
      {"a text in an Article-7 group's lowest frequency", "126500004",
       "UPDATE grp SET freq_min = 'abc' WHERE grp_id = 126500401", "grp", "freq_min", false,
       "Error no:13; Type mismatch", at_group + "freq_min, value 'abc', beam MER33W-DL, group 126500401: ",
       {"1" + art7 + "|abc|Notice data could not be read", "2" + art7 + "|abc|Error:13;Type mismatch",
        "3" + art7 + "|abc|Data of the validator could not be read", "4" + art7 + "|abc|Error:13;Type mismatch"}},
      {"a date before the year 100 in an Article-7 group", "126500004",
       "UPDATE grp SET d_inuse = '0050-01-01 00:00:00' WHERE grp_id = 126500401", "grp", "d_inuse", true,
       "Error no:13; Type mismatch",
       at_group + "d_inuse, value '0050-01-01 00:00:00', beam MER33W-DL, group 126500401: ",
       {"1" + art7 + "|0050-01-01 00:00:00|Notice data could not be read",
        "2" + art7 + "|0050-01-01 00:00:00|Error:13;Type mismatch",
        "3" + art7 + "|0050-01-01 00:00:00|Data of the validator could not be read",
        "4" + art7 + "|0050-01-01 00:00:00|Error:13;Type mismatch"}},
      // The emission check reads the group's bandwidth.
      {"a text in the group's bandwidth", "126500001", "UPDATE grp SET bdwdth = 'abc' WHERE grp_id = 126500101", "grp",
       "bdwdth", false, "Error no:13; Type mismatch",
       at_group + "bdwdth, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Validation of the group stopped: fatal error in grp.bdwdth",
        "1|W|HES13E-DL|126500101||abc|grp.bdwdth (assigned bandwidth (kHz)): value must be a number from 0.1 to "
        "9999999"}},
      // The loaders of the group's tables, whose failures keep the texts
      // they always had and now say where.
      {"a text in an emission's peak power", "126500001",
       "UPDATE emiss SET pep_max = 'abc' WHERE grp_id = 126500101 AND seq_no = 1", "emiss", "pep_max", false,
       "Error no:7600; Emiss data couldn't be taken; Routine name GetAllEmissData in Emiss class ",
       "at table emiss, field pep_max, value 'abc', beam HES13E-DL, group 126500101, row 1: ",
       {"2" + dl + "1|abc|Emission data could not be read"}},
      {"a text in an assignment's frequency", "126500001",
       "UPDATE assgn SET freq_assgn = 'abc' WHERE grp_id = 126500101 AND seq_no = 1", "assgn", "freq_assgn", false,
       "Error no:7700; assgn data couldn't be taken; Routine name GetAllAssgnData in assgn class ",
       "at table assgn, field freq_assgn, value 'abc', beam HES13E-DL, group 126500101, row 1: ",
       {"1" + dl + "1|abc|Rows of the validator could not be read"}},
      // An emission's power control, read with the emission.
      {"a text as an emission's power control", "126500001",
       "INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn, pwr_ctrl) VALUES (126500101, 1, 1, 'abc')", "pwr_ctrl",
       "pwr_ctrl", false, "Error no:7600; Emiss data couldn't be taken; Routine name GetAllEmissData in Emiss class ",
       "at table pwr_ctrl, field pwr_ctrl, value 'abc', beam HES13E-DL, group 126500101, row 1: ",
       {"2" + dl + "1|abc|Emission data could not be read"}},
      {"a text as a provision's number", "126500001",
       "UPDATE provn SET seq_no = 'abc' WHERE grp_id = 126500101 AND seq_no = 2", "provn", "seq_no", false,
       "Error no:7700; Provn data couldn't be taken; Routine name GetAllProvnData in Provn class ",
       "at table provn, field seq_no, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Rows of the validator could not be read", "2" + dl + "|abc|Error:13;Type mismatch"}},
      {"a text as a publication's number", "126500001",
       "UPDATE gpub SET seq_no = 'abc' WHERE grp_id = 126500101 AND seq_no = 1", "gpub", "seq_no", false,
       "Error no:7720; GPub data couldn't be taken; Routine name GetAllGPubData in GPub class ",
       "at table gpub, field seq_no, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Rows of the validator could not be read", "2" + dl + "|abc|Error:13;Type mismatch"}},
      {"a text as a station class's number", "126500001",
       "UPDATE srv_cls SET seq_no = 'abc' WHERE grp_id = 126500101", "srv_cls", "seq_no", false,
       "Error no:7500; Error when getting SrvCls data ",
       "at table srv_cls, field seq_no, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Classes of station of the group could not be read"}},
      {"a text in a space station's longitude", "126500001",
       "UPDATE s_as_stn SET long_nom = 'abc' WHERE grp_id = 126500103", "s_as_stn", "long_nom", false,
       "Error no:7700; SAsStn data couldn't be taken; Routine name GetAllSAsStnData in SAsStn class ",
       "at table s_as_stn, field long_nom, value 'abc', beam HES13E-UL, group 126500103: ",
       {"1|F|HES13E-UL|126500103||abc|Rows of the validator could not be read"}},
      {"a text as a pfd row's number", "126500001",
       "UPDATE c_pfd SET seq_no = 'abc' WHERE ntc_id = 126500001 AND seq_no = 2", "c_pfd", "seq_no", false,
       "Error no:7200; Pfd data couldn't be taken; Routine name GetAllAPfdData in APfd class ",
       "at table c_pfd, field seq_no, value 'abc': ",
       {"1|F||||abc|Aggregate pfd data could not be read", "2|F||||abc|Error:13;Type mismatch"}},
      // The run's own list of the group's stations, and the station
      // validator's read of its station.
      {"a station number past 16 bits", "126500001",
       "UPDATE e_as_stn SET seq_no = 40000 WHERE grp_id = 126500101", "e_as_stn", "seq_no", false,
       "Error no:6; Overflow", "at table e_as_stn, field seq_no, value '40000', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|40000|Notice data could not be read", "2" + dl + "|40000|Error:6;Overflow"}},
      {"a pattern id past 16 bits", "126500001",
       "UPDATE e_as_stn SET pattern_id = 40000 WHERE grp_id = 126500101", "e_as_stn", "pattern_id", false,
       "Error no:6; Overflow",
       "at table e_as_stn, field pattern_id, value '40000', beam HES13E-DL, group 126500101, row 1: ",
       {"1" + dl + "1|40000|Data of the validator could not be read", "2" + dl + "1|40000|Error:6;Overflow"}},
      // The group's date check reads the notice's date of receipt.
      {"a text in the notice's date of receipt", "126500001",
       "UPDATE notice SET d_rcv = 'abc' WHERE ntc_id = 126500001", "notice", "d_rcv", false,
       "Error no:13; Type mismatch", "at table notice, field d_rcv, value 'abc', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|abc|Validation of the group stopped: fatal error in notice.d_rcv"}},
      {"a date before the year 100 as the notice's date of receipt", "126500001",
       "UPDATE notice SET d_rcv = '0050-01-01 00:00:00' WHERE ntc_id = 126500001", "notice", "d_rcv", true,
       "Error no:13; Type mismatch",
       "at table notice, field d_rcv, value '0050-01-01 00:00:00', beam HES13E-DL, group 126500101: ",
       {"1" + dl + "|0050-01-01 00:00:00|Validation of the group stopped: fatal error in notice.d_rcv"}},
      // An earth station: its antenna's loader, the decimal latitude's
      // check of the seconds, the horizon's azimuths, which its loader
      // reads the rows by (a server's REAL column holds 40000, a file's
      // also a text).
      {"a text in an antenna's gain", "126500007", "UPDATE e_ant SET gain = 'abc' WHERE emi_rcp = 'E'", "e_ant",
       "gain", false,
       "Error no:7300; e_ant data couldn't be taken; Routine name GetBeamData in EAnt class ",
       "at table e_ant, field gain, value 'abc', beam SKB2-TX: ",
       {"1|F|SKB2-TX|||abc|Data of the validator could not be read"}},
      {"a text in the station's seconds of latitude", "126500007",
       "UPDATE e_stn SET lat_sec = 'abc' WHERE ntc_id = 126500007", "e_stn", "lat_sec", false,
       "Error no:13; Type mismatch", "at table e_stn, field lat_sec, value 'abc': ",
       {"1|F||||abc|Validation of the earth station stopped: fatal error in e_stn.lat_sec",
        "1|W||||abc|e_stn.lat_sec (latitude, seconds): value must be a number from 0 to 60"}},
      {"a horizon azimuth past 16 bits", "126500007",
       "UPDATE hor_elev SET azm = 40000 WHERE ntc_id = 126500007 AND azm = 30", "hor_elev", "azm", true,
       "Error no:6; Overflow", "at table hor_elev, field azm, value '40000': ",
       {"1|F||||40000|Horizon elevations could not be read", "2|F||||40000|Error:6;Overflow"}},
      {"a text as a horizon azimuth", "126500007",
       "UPDATE hor_elev SET azm = 'abc' WHERE ntc_id = 126500007 AND azm = 0", "hor_elev", "azm", false,
       "Error no:13; Type mismatch", "at table hor_elev, field azm, value 'abc': ",
       {"1|F||||abc|Horizon elevations could not be read", "2|F||||abc|Error:13;Type mismatch"}},
  };
  ExpectEachStopsWhereItsValueStands(cases, false);
}

// The Article-7 path reads the notice row as the notice validator does: a
// date its record cannot convert (a text in a file's column, a date before
// the year 100 on either backend) is kept as stored and the columns after
// it are read, the provision among them, which is given. This path checks
// only the date of receipt, in administration mode, whose rule then sees
// the value as stored.
TEST_P(DemoRunFindingsTest, TheArticle7PathReadsTheNoticeRowAsStored) {
  const bool file = GetParam() == TestBackend::Sqlite;
  ASSERT_EQ(Run("126500004").end, RunEnd::Completed);
  const Expected delivered = Rows("126500004");
  for (const char* field : {"d_rcv", "d_adm", "d_wic"}) {
    for (const std::string value : {"abc", "0050-01-01 00:00:00"}) {
      if (!file && value == "abc") continue;  // the server's date column refuses a text
      const std::string change = fmt::format("UPDATE notice SET {} = '{}' WHERE ntc_id = 126500004", field, value);
      SCOPED_TRACE(change);
      const RunResult result = Run("126500004", {.notices = {change}});
      ASSERT_EQ(result.end, RunEnd::Completed) << result.stopped_at;
      EXPECT_EQ(Rows("126500004"), delivered);
    }
  }

  options_.qx_user = "Y";
  const std::string value = file ? "abc" : "0050-01-01 00:00:00";
  ASSERT_EQ(Run("126500004", {.notices = {"UPDATE notice SET d_rcv = '" + value + "' WHERE ntc_id = 126500004"}}).end,
            RunEnd::Completed);
  EXPECT_EQ(FieldRows("126500004", "notice", "d_rcv"),
            Expected{"11|2|1|F||||" + value + "|notice.d_rcv (date of receipt): not a date, or date outside the "
                     "allowed period"});
  EXPECT_EQ(FieldRows("126500004", "notice", "prov"), Expected{});
}

// A value a check computes with but cannot take (a frequency of 1e300 that
// no single or channel number holds, a temperature that gives no whole
// number, axes that give no logarithm) stops the run where it always
// stopped, with the error it always ended with; the finding that records
// the stop and the line that says where the run stopped name that value's
// table, field, value, group and row, not the field whose check used it,
// nor no place at all; so does the administrative finding of the field
// that stopped, whose text, the rules' words for that field's stop, names
// the value's field as the row does. A
// file's column holds every one of them; a server's DOUBLE PRECISION column
// holds 1e300, its REAL column a negative axis. A run-time finding carries
// the validation number and rule the run left, so the rows are compared
// from their sequence numbers on.
TEST_P(DemoRunFindingsTest, AValueACheckCannotComputeWithIsNamedWhereItStands) {
  const std::string unread = "Notice data could not be read";
  const std::string overflow = "Error:6;Overflow";
  const std::string huge = "1E+300";
  const std::string compared = "Comparison of a cross-check failed";
  const std::string notice_data_stopped = "Validation of the notice data stopped: fatal error in ";
  const std::string lowest_latitude =
      "|sat_oper.lat_fr (lowest latitude of the operator row): value must be a number from -90 to 90";
  const StopCase cases[] = {
      // The highest frequency's cross-check compares it with the lowest
      // in single precision: the comparison's run-time finding names the
      // lowest, and so does the stop of the highest, in its message 272's
      // words.
      {"the lowest frequency of a pfd row", "126500001",
       "UPDATE c_pfd SET freq_min = 1e300 WHERE ntc_id = 126500001 AND seq_no = 1", "c_pfd", "freq_min", true,
       "Error no:6; Overflow", "at table c_pfd, field freq_min, value '1E+300': " + compared,
       {"1|F|||1|" + huge + "|c_pfd.freq_min (lowest frequency of the pfd row): value must be a number from 0.009 to "
                           "300000",
        "1|F||||" + huge + "|" + compared, "2|F||||" + huge + "|" + overflow,
        "1|F||||" + huge + "|" + notice_data_stopped + "c_pfd.freq_min"}},
      {"the lowest frequency of a pfd row past single precision", "126500001",
       "UPDATE c_pfd SET freq_min = 9.999e307 WHERE ntc_id = 126500001 AND seq_no = 1", "c_pfd", "freq_min", true,
       "Error no:6; Overflow", "at table c_pfd, field freq_min, value '9.999E+307': " + compared,
       {"1|F|||1|9.999E+307|c_pfd.freq_min (lowest frequency of the pfd row): value must be a number from 0.009 to "
        "300000",
        "1|F||||9.999E+307|" + compared, "2|F||||9.999E+307|" + overflow,
        "1|F||||9.999E+307|" + notice_data_stopped + "c_pfd.freq_min"}},
      // The highest latitude of an operator row is compared with its lowest
      // (cross-check 311 "21", x(310)) in single precision, which 1e300
      // passes; the lowest's own range finding (310 "2") is fatal but
      // goes on. A server's REAL column refuses 1e300.
      {"the lowest latitude of a non-geostationary notice's operator row", "126500002",
       "UPDATE sat_oper SET lat_fr = 1e300 WHERE ntc_id = 126500002", "sat_oper", "lat_fr", false,
       "Error no:6; Overflow", "at table sat_oper, field lat_fr, value '1E+300': " + compared,
       {"1|F||||" + huge + lowest_latitude, "1|F||||" + huge + "|" + compared, "2|F||||" + huge + "|" + overflow,
        "1|F||||" + huge + "|" + notice_data_stopped + "sat_oper.lat_fr"}},
      {"the lowest latitude of one of two operator rows, now read last", "126500006",
       "UPDATE sat_oper SET lat_fr = 1e300 WHERE ntc_id = 126500006 AND lat_fr = -80", "sat_oper", "lat_fr", false,
       "Error no:6; Overflow", "at table sat_oper, field lat_fr, value '1E+300': " + compared,
       {"1|F||||" + huge + lowest_latitude, "1|F||||" + huge + "|" + compared, "2|F||||" + huge + "|" + overflow,
        "1|F||||" + huge + "|" + notice_data_stopped + "sat_oper.lat_fr"}},
      // The decimal co-ordinates' checks add up the seconds.
      {"the seconds of the station's latitude", "126500007",
       "UPDATE e_stn SET lat_sec = 1e300 WHERE ntc_id = 126500007", "e_stn", "lat_sec", false,
       "Error no:6; Overflow", "at table e_stn, field lat_sec, value '1E+300': ",
       {"1|F||||" + huge + "|Validation of the earth station stopped: fatal error in e_stn.lat_sec",
        "1|W||||" + huge + "|e_stn.lat_sec (latitude, seconds): value must be a number from 0 to 60"}},
      {"the seconds of the station's longitude", "126500007",
       "UPDATE e_stn SET long_sec = 1e300 WHERE ntc_id = 126500007", "e_stn", "long_sec", false,
       "Error no:6; Overflow", "at table e_stn, field long_sec, value '1E+300': ",
       {"1|F||||" + huge + "|Validation of the earth station stopped: fatal error in e_stn.long_sec",
        "1|W||||" + huge + "|e_stn.long_sec (longitude, seconds): value must be a number from 0 to 60"}},
      // The plan gain check's ellipse: the beam's earlier administrative
      // findings are the three of its planned straps.
      {"a negative minor axis of a plan beam", "126500005",
       "UPDATE s_beam SET min_axis = -1.765 WHERE beam_name = 'ALD7W-BSS'", "s_beam", "min_axis", true,
       "Error no:5; Invalid procedure call or argument",
       "at table s_beam, field min_axis, value '-1.765', beam ALD7W-BSS: ",
       {"4|F|ALD7W-BSS|||-1.765|Validation of the beam stopped: fatal error in s_beam.min_axis"}},
      {"a negative major axis of a plan beam", "126500005",
       "UPDATE s_beam SET maj_axis = -2.5 WHERE beam_name = 'ALD7W-BSS'", "s_beam", "maj_axis", true,
       "Error no:5; Invalid procedure call or argument",
       "at table s_beam, field maj_axis, value '-2.5', beam ALD7W-BSS: ",
       {"4|F|ALD7W-BSS|||-2.5|Validation of the beam stopped: fatal error in s_beam.maj_axis"}},
      // The planned straps' check of the assignments' channels.
      {"an assignment's frequency in MHz of a plan notice", "126500005",
       "UPDATE assgn SET freq_mhz = 1e300 WHERE grp_id = 126500501 AND seq_no = 1", "assgn", "freq_mhz", true,
       "Error no:6; Overflow", "at table assgn, field freq_mhz, value '1E+300', group 126500501, row 1: ",
       {"1|F||126500501|1|" + huge + "|" + unread, "2|F||126500501|1|" + huge + "|" + overflow}},
      // The strap checks: the straps' frequencies against the assignments'
      // in single precision, the ngma row's noise temperatures from the
      // up-link group's and the station's.
      {"an assignment's frequency of a strapped group", "126500008",
       "UPDATE assgn SET freq_assgn = 1e300 WHERE grp_id = 126500801 AND seq_no = 1", "assgn", "freq_assgn", true,
       "Error no:6; Overflow", "at table assgn, field freq_assgn, value '1E+300', group 126500801, row 1: ",
       {"1|F||126500801|1|" + huge + "|" + unread, "2|F||126500801|1|" + huge + "|" + overflow}},
      {"a strap's up-link frequency", "126500008",
       "UPDATE strap SET freq_up = 1e300 WHERE ntc_id = 126500008 AND strp_id = 1", "strap", "freq_up", true,
       "Error no:6; Overflow", "at table strap, field freq_up, value '1E+300', row 1: ",
       {"1|F|||1|" + huge + "|" + unread,
        "1|F|||1|" + huge + "|strap.freq_up (up-link frequency): value must be a number from 0.001 to 999999.999",
        "2|F|||1|" + huge + "|" + overflow}},
      {"a strap's down-link frequency", "126500008",
       "UPDATE strap SET freq_dn = 1e300 WHERE ntc_id = 126500008 AND strp_id = 1", "strap", "freq_dn", true,
       "Error no:6; Overflow", "at table strap, field freq_dn, value '1E+300', row 1: ",
       {"1|F|||1|" + huge + "|" + unread,
        "1|F|||1|" + huge + "|strap.freq_dn (down-link frequency): value must be a number from 0.001 to 999999.999",
        "2|F|||1|" + huge + "|" + overflow}},
      {"the up-link group's noise temperature", "126500008",
       "UPDATE grp SET noise_t = 1e300 WHERE grp_id = 126500803", "grp", "noise_t", false, "Error no:6; Overflow",
       "at table grp, field noise_t, value '1E+300', group 126500803: ",
       {"1|F||126500803||" + huge + "|" + unread, "2|F||126500803||" + huge + "|" + overflow}},
      {"the station's noise temperature", "126500008",
       "UPDATE e_as_stn SET noise_t = 1e300 WHERE grp_id = 126500801 AND seq_no = 1", "e_as_stn", "noise_t", false,
       "Error no:6; Overflow", "at table e_as_stn, field noise_t, value '1E+300', group 126500801, row 1: ",
       {"1|F||126500801|1|" + huge + "|" + unread, "2|F||126500801|1|" + huge + "|" + overflow}},
      // The operating height is compared in single precision as mantissa
      // x 10^exponent: the exponent's check stops on the mantissa, whose
      // own range finding is fatal.
      {"an orbit's operating height", "126500006",
       "UPDATE orbit SET op_ht = 1e300 WHERE ntc_id = 126500006 AND orb_id = 1", "orbit", "op_ht", false,
       "Error no:6; Overflow", "at table orbit, field op_ht, value '1E+300', row 1: ",
       {"1|F|||1|" + huge + "|orbit.op_ht (operating height): mantissa outside 0 to 999999, or height op_ht x "
                            "10^op_ht_exp outside 700 to 36000 km",
        "1|F|||1|" + huge + "|Validation of the notice data stopped: fatal error in orbit.op_ht"}},
  };
  ExpectEachStopsWhereItsValueStands(cases, true);
}

// A text in a column of a plan beam (a file's column holds it) is what the
// beam's rules see: the boresight longitude's rule reports it, and the
// columns after it in the row are read as they are, so the frequency
// limits of the beam, in their bands, report nothing. (Inside the plan's
// arc the longitude's own check would run after its rules.)
TEST_P(DemoRunFindingsTest, ATextInABeamColumnIsReportedByItsRuleAndTheRestOfTheRowIsRead) {
  if (GetParam() == TestBackend::Postgres) GTEST_SKIP() << "the server's REAL column refuses a text";
  const std::string inside_the_arc = "UPDATE geo SET long_nom = -50 WHERE ntc_id = 126500005";
  ASSERT_EQ(Run("126500005", {.notices = {inside_the_arc}}).end, RunEnd::Completed);
  ASSERT_EQ(Rows("126500005", "table_name = 's_beam'"), Expected{}) << "the beams as delivered";

  ASSERT_EQ(Run("126500005", {.notices = {inside_the_arc, "UPDATE s_beam SET bore_long = 'abc' WHERE beam_name = "
                                                          "'ALD7W-BSS'"}})
                .end,
            RunEnd::Completed);
  EXPECT_EQ(Rows("126500005", "table_name = 's_beam'"),
            Expected{"531|2|1|W|ALD7W-BSS|||abc|s_beam.bore_long (boresight longitude): value outside -180 to 180, "
                     "or the satellite is below the horizon seen from the boresight"});
}

// A text in a number column of a notice's own row, of its pfd rows,
// horizon rows or planned straps, or of a group's modulation
// characteristics (a file's column holds it) is what that row's rules
// see, as for a beam: the field's rule reports the text, the columns after
// it in the row are read as they are, and no cross-check compares a number
// with it, so nothing else of the table is reported that the demo as
// delivered does not report (the highest frequency of the pfd row is not
// "below" a lowest one that is no number). An antenna elevation's azimuth,
// which its validator reads the rows by as a number, ends that read
// instead, with the finding that the rows could not be read naming the
// text (the run goes on; a horizon azimuth's stops the run, as any value
// its loader cannot take does).
TEST_P(DemoRunFindingsTest, ATextInANumberColumnIsReportedByItsRule) {
  if (GetParam() == TestBackend::Postgres) GTEST_SKIP() << "the server's number columns refuse a text";
  struct Case {
    const char* ntc_id;
    const char* table;
    const char* change;
    Expected findings;
  };
  const Case cases[] = {
      {"126500001", "geo", "UPDATE geo SET long_nom = 'abc' WHERE ntc_id = 126500001",
       {"101|2|1|F||||abc|geo.long_nom (nominal orbital longitude): value must be a number from -180 to 180"}},
      {"126500007", "e_stn", "UPDATE e_stn SET elev_min = 'abc' WHERE ntc_id = 126500007",
       {"1014|2|1|W||||abc|e_stn.elev_min (minimum elevation angle): value must be a number from -10 to 90"}},
      {"126500002", "orbit", "UPDATE orbit SET inclin_ang = 'abc' WHERE ntc_id = 126500002 AND orb_id = 1",
       {"233|2|1|F|||1|abc|orbit.inclin_ang (inclination angle): value must be a number from 0 to 180"}},
      {"126500007", "e_ant_elev", "UPDATE e_ant_elev SET elev_ang = 'abc' WHERE ntc_id = 126500007 AND azm = 0",
       {"1061|2|1|F||||abc|e_ant_elev.elev_ang (minimum elevation angle): value must be a number from -10 to 90"}},
      {"126500007", "e_ant_elev", "UPDATE e_ant_elev SET azm = 'abc' WHERE ntc_id = 126500007 AND azm = 0",
       {"1027|2|1|F||||abc|Antenna minimum elevations could not be read",
        "1027|2|2|F||||abc|Error:13;Type mismatch"}},
      {"126500007", "hor_elev", "UPDATE hor_elev SET elev_ang = 'abc' WHERE ntc_id = 126500007 AND azm = 0",
       {"1026|2|1|F||||abc|hor_elev.elev_ang (horizon elevation angle): value must be a number from -10 to 90"}},
      {"126500003", "hor_elev", "UPDATE hor_elev SET hor_dist = 'abc' WHERE ntc_id = 126500003 AND azm = 60",
       {"1027|2|1|W||||abc|hor_elev.hor_dist (horizon distance (km)): value must be a number from 0 to 999"}},
      {"126500001", "c_pfd", "UPDATE c_pfd SET pfd = 'abc' WHERE ntc_id = 126500001 AND seq_no = 1",
       {"273|2|1|W|||1|abc|c_pfd.pfd (aggregate pfd limit): value must be a number from -300 to 0"}},
      {"126500001", "c_pfd", "UPDATE c_pfd SET freq_min = 'abc' WHERE ntc_id = 126500001 AND seq_no = 1",
       {"271|2|1|F|||1|abc|c_pfd.freq_min (lowest frequency of the pfd row): value must be a number from 0.009 to "
       "300000"}},
      {"126500001", "c_pfd", "UPDATE c_pfd SET freq_max = 'abc' WHERE ntc_id = 126500001 AND seq_no = 1",
       {"272|2|1|F|||1|abc|c_pfd.freq_max (highest frequency of the pfd row): value must be a number from 0.009 to "
       "300000"}},
      {"126500005", "mod_char", "UPDATE mod_char SET range_agc = 'abc' WHERE grp_id = 126500501",
       {"760|2|1|W|ALD7W-BSS|126500501|1|abc|mod_char.range_agc (range of automatic gain control): value must be a "
       "number from 0 to 99"}},
      {"126500005", "mod_char", "UPDATE mod_char SET freq_dev_fm = 'abc' WHERE grp_id = 126500501",
       {"765|2|1|W|ALD7W-BSS|126500501|1|abc|mod_char.freq_dev_fm (FM frequency deviation): value must be a number "
       "from 0 to 99"}},
      {"126500005", "mod_char", "UPDATE mod_char SET freq_dev_tv = 'abc' WHERE grp_id = 126500501",
       {"762|2|1|W|ALD7W-BSS|126500501|1|abc|mod_char.freq_dev_tv (television frequency deviation): value must be a "
       "number from 0 to 99"}},
      {"126500005", "mod_char", "UPDATE mod_char SET freq_swp = 'abc' WHERE grp_id = 126500501",
       {"766|2|1|W|ALD7W-BSS|126500501|1|abc|mod_char.freq_swp (frequency sweep): value must be a number from 0 to 99"}},
      {"126500005", "pl_strap",
       "UPDATE pl_strap SET freq_up = 'abc' WHERE grp_id_up = 126500503 AND grp_id_dn = 126500501 AND freq_up = "
       "17345.36",
       {"782|2|1|F||||abc|pl_strap.freq_up (planned up-link frequency): value must be a number from 0.009 to 300000"}},
      {"126500005", "pl_strap",
       "UPDATE pl_strap SET freq_dn = 'abc' WHERE grp_id_up = 126500503 AND grp_id_dn = 126500501 AND freq_up = "
       "17345.36",
       {"781|2|1|F||||abc|pl_strap.freq_dn (planned down-link frequency): value must be a number from 0.009 to "
       "300000"}},
  };
  const auto sorted = [](Expected rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const std::string of_table = std::string("table_name = '") + c.table + "'";
    ASSERT_EQ(Run(c.ntc_id).end, RunEnd::Completed);
    Expected expected = Rows(c.ntc_id, of_table);
    expected.insert(expected.end(), c.findings.begin(), c.findings.end());
    ASSERT_EQ(Run(c.ntc_id, {.notices = {c.change}}).end, RunEnd::Completed);
    EXPECT_EQ(sorted(Rows(c.ntc_id, of_table)), sorted(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoRunFindingsTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
