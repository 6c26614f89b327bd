// The findings that an empty value of each column that once ended a run
// now gives, through the run core on the demo notices of both backends:
// each column set to Null in every row of its table, the run completes,
// and the report's rows about that column are the ones listed. A column
// that the rules make mandatory gives its basic rule's "mandatory value
// missing" once per row; an optional one gives nothing, since the checks
// that read it see a missing value; the steerable-beam gain check counts a
// missing gain as too low. The optional boresight of a plan beam is
// tested only where the satellite's longitude gave no fatal finding, so its
// cases put the plan notice inside its orbital arc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRunFixture.h"

namespace nimbrel {
namespace {

struct NullCase {
  const char* ntc_id;
  const char* table;
  const char* column;
  std::vector<std::string> rows;  // val_no|rul_id|seq_no|sever_code|beam|grp_id|seq_no_rec|value|message
  std::vector<const char*> also = {};  // further changes of the demo, made first
};

constexpr char kSeqNoMissing[] =
    "provn.seq_no (sequence number of the provision): mandatory value missing, or value given where none is allowed";
constexpr char kFreqMhzMissing[] =
    "assgn.freq_mhz (assigned frequency in MHz): mandatory value missing, or value given where none is allowed";
constexpr char kPlanesMissing[] =
    "non_geo.nbr_plane (number of orbital planes): mandatory value missing, or value given where none is allowed";
constexpr char kSatellitesMissing[] =
    "orbit.nbr_sat_pl (satellites in the plane): mandatory value missing, or value given where none is allowed";

// At 60 west the 12.2-12.5 GHz band of plan 30_2 is inside its orbital arc
// (-175.2 to -44): the satellite's longitude has no fatal finding.
constexpr char kInsideTheArc[] = "UPDATE geo SET long_nom = -60 WHERE ntc_id = 126500005";
// A boresight at 120 east, 180 degrees from that satellite.
constexpr char kFarBoresight[] = "UPDATE s_beam SET bore_long = 120 WHERE beam_name = 'ALD7W-BSS'";

std::string Row(const char* head, const char* beam, const char* grp, const char* rec, const char* text) {
  return std::string(head) + "|" + beam + "|" + grp + "|" + rec + "| |" + text;
}

const std::vector<NullCase>& Cases() {
  static const std::vector<NullCase> cases = {
      // Optional in the rules: the checks that read them find no value.
      {"126500001", "grp", "adm_resp", {}},
      {"126500001", "grp", "op_agcy", {}},
      {"126500001", "grp", "bdwdth", {}},
      {"126500001", "emiss", "pep_max", {}},
      {"126500001", "emiss", "pwr_ds_max", {}},
      {"126500001", "s_beam", "gain", {}},
      {"126500001", "e_as_stn", "gain", {}},
      {"126500001", "s_as_stn", "stn_type", {}},
      {"126500003", "e_stn", "sat_name", {}},
      {"126500005", "beam_tr", "grp_id", {}},
      // A steerable beam without a gain: below the least gain of such a beam.
      {"126500001", "s_beam", "gain",
       {Row("504|3|1|W", "HES13E-DL", "", "", "Steerable beam: the maximum antenna gain must be at least 24.2 dBi")},
       {"UPDATE s_beam SET f_steer = 'Y' WHERE beam_name = 'HES13E-DL'"}},
      // An optional boresight: without its longitude or latitude there is
      // nothing to hold against the horizon.
      {"126500005", "s_beam", "bore_long", {}, {kInsideTheArc}},
      {"126500005", "s_beam", "bore_lat", {}, {kInsideTheArc, kFarBoresight}},
      // Mandatory: missing in every row, each row once.
      {"126500001", "provn", "seq_no",
       {Row("620|1|1|F", "HES13E-DL", "126500101", "", kSeqNoMissing),
        Row("620|1|2|F", "HES13E-DL", "126500101", "", kSeqNoMissing),
        Row("620|1|3|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|4|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|5|F", "HES13E-DL", "126500102", "", kSeqNoMissing),
        Row("620|1|6|F", "HES13E-UL", "126500103", "", kSeqNoMissing),
        Row("620|1|7|F", "HES13E-UL", "126500103", "", kSeqNoMissing)}},
      {"126500001", "assgn", "freq_mhz",
       {Row("753|1|1|F", "HES13E-DL", "126500101", "1", kFreqMhzMissing),
        Row("753|1|2|F", "HES13E-DL", "126500101", "2", kFreqMhzMissing),
        Row("753|1|3|F", "HES13E-DL", "126500101", "3", kFreqMhzMissing),
        Row("753|1|4|F", "HES13E-DL", "126500102", "1", kFreqMhzMissing),
        Row("753|1|5|F", "HES13E-DL", "126500102", "2", kFreqMhzMissing),
        Row("753|1|6|F", "HES13E-UL", "126500103", "1", kFreqMhzMissing),
        Row("753|1|7|F", "HES13E-UL", "126500103", "2", kFreqMhzMissing)}},
      // The plan notice's straps find no frequency to hold against a channel.
      {"126500005", "assgn", "freq_mhz",
       {Row("753|1|1|F", "ALD7W-BSS", "126500501", "1", kFreqMhzMissing),
        Row("753|1|2|F", "ALD7W-BSS", "126500502", "1", kFreqMhzMissing),
        Row("753|1|3|F", "ALD7W-FL", "126500503", "1", kFreqMhzMissing),
        Row("753|1|4|F", "ALD7W-FL", "126500503", "2", kFreqMhzMissing)}},
      {"126500006", "non_geo", "nbr_plane", {Row("204|1|1|F", "", "", "", kPlanesMissing)}},
      {"126500006", "orbit", "nbr_sat_pl",
       {Row("231|1|1|F", "", "", "1", kSatellitesMissing), Row("231|1|2|F", "", "", "2", kSatellitesMissing),
        Row("231|1|3|F", "", "", "3", kSatellitesMissing)}},
  };
  return cases;
}

class EmptyValueGoldenTest : public test::DemoRunFixture {};

TEST_P(EmptyValueGoldenTest, EachColumnThatOnceEndedARunGivesItsMissingValueFindings) {
  for (const NullCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.ntc_id) + " " + c.table + "." + c.column + (c.also.empty() ? "" : " (also changed)"));
    test::DemoChanges changes;
    for (const char* sql : c.also) changes.notices.emplace_back(sql);
    changes.notices.push_back("UPDATE " + QuoteIdent(c.table) + " SET " + QuoteIdent(c.column) + " = NULL");
    const RunResult result = Run(c.ntc_id, changes);
    EXPECT_EQ(result.end, RunEnd::Completed) << result.reason << " " << result.stopped_at;
    EXPECT_EQ(FieldRows(c.ntc_id, c.table, c.column), c.rows);
  }
}

// The boresight check runs on the plan notice inside its arc: a boresight
// from which the satellite is below the horizon is found; the same beam
// without its latitude is not tested, and the run completes.
TEST_P(EmptyValueGoldenTest, TheBoresightCheckSkipsAMissingLatitudeInsideThePlanArc) {
  const std::string below =
      "531|2|1|W|ALD7W-BSS|||120|s_beam.bore_long (boresight longitude): value outside -180 to 180, or the "
      "satellite is below the horizon seen from the boresight";
  struct BoresightCase {
    const char* name;
    std::vector<std::string> changes;
    std::vector<std::string> rows;
  };
  const BoresightCase cases[] = {
      {"far boresight", {kInsideTheArc, kFarBoresight}, {below}},
      {"far boresight without its latitude",
       {kInsideTheArc, kFarBoresight, "UPDATE s_beam SET bore_lat = NULL WHERE beam_name = 'ALD7W-BSS'"}, {}},
  };
  for (const BoresightCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = Run("126500005", {.notices = c.changes});
    EXPECT_EQ(result.end, RunEnd::Completed) << result.reason << " " << result.stopped_at;
    EXPECT_EQ(FieldRows("126500005", "s_beam", "bore_long"), c.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, EmptyValueGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
