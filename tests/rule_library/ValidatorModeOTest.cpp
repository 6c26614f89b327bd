// Validation mode "O", in which a client validates part of a notice again
// and keeps the rest of its report: each validator first deletes the
// earlier findings of its own scope (its tables, and the beam, group or
// station it validates) and no other, and a few validators say again in
// this mode what the notice validator would otherwise have said. The
// earlier findings are those of a report a run has left; the run starts
// with Init in mode "O", which keeps them, and calls the validator alone.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ValidatorDemoFixture.h"
#include "cValAPfd.h"
#include "cValArt7.h"
#include "cValAssgn.h"
#include "cValE_Ant.h"
#include "cValE_Ant_Elev.h"
#include "cValE_As_Stn.h"
#include "cValE_Stn.h"
#include "cValEmiss.h"
#include "cValGeo.h"
#include "cValGpub.h"
#include "cValGrp.h"
#include "cValMod_Char.h"
#include "cValNgma.h"
#include "cValNon_Geo.h"
#include "cValNotice.h"
#include "cValNtcLnk.h"
#include "cValOrbit.h"
#include "cValOrbitLnk.h"
#include "cValPl_strap.h"
#include "cValProvn.h"
#include "cValS_Beam.h"
#include "cValS_as_Stn.h"
#include "cValStrap.h"
#include "cValStrapXtend.h"

namespace nimbrel {
namespace {

using validator_test::kArt7Notice;
using validator_test::kConstellationNotice;
using validator_test::kEarthAntennaNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;
using validator_test::kPlanNotice;

// One finding of the earlier report, named by its label.
struct Earlier {
  const char* label;
  const char* table;
  const char* beam = " ";
  const char* emi_rcp = " ";
  int32_t grp_id = 0;
  int16_t seq_no_rec = 0;
};

// A mode "O" test of one case on one backend: the test's parameter is
// (backend, case[, more]), the demo run set up on that backend.
template <class... Case>
class ModeOTest : public validator_test::ValidatorDemoRun,
                  public ::testing::WithParamInterface<std::tuple<TestBackend, Case...>> {
 protected:
  void SetUp() override { SetUpOn(std::get<0>(this->GetParam())); }
  const auto& TheCase() const { return std::get<1>(this->GetParam()); }

  void PutEarlier(int32_t ntc_id, const std::vector<Earlier>& earlier) {
    int16_t seq_no = 0;
    for (const Earlier& e : earlier) {
      auto st = notices_->Prepare(
          "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp, grp_id, "
          "table_name, field_name, value_val, seq_no_rec) VALUES (?, 1, 'Z', ?, 'W', ?, ?, ?, ?, ?, 'x', 'x', ?)");
      st->Bind(std::vector<Value>{Value(ntc_id), Value(++seq_no), Value(std::string("earlier ") + e.label),
                                  Value(e.beam), Value(e.emi_rcp), Value(e.grp_id), Value(e.table),
                                  Value(e.seq_no_rec)});
      st->Step();
    }
  }
  // The labels of the earlier findings still in the report, in the order they were put.
  std::vector<std::string> Kept(int32_t ntc_id) {
    std::vector<std::string> out;
    auto st = notices_->Prepare(
        "SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ? AND rul_id = 'Z' AND val_no = 1 ORDER BY seq_no");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) out.push_back(basic::ToText(st->Get(0)).substr(8));
    return out;
  }
  // How many findings of a validation number the run wrote.
  int Count(int32_t ntc_id, int16_t val_no) {
    auto st = notices_->Prepare("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no = ?");
    st->Bind(std::vector<Value>{Value(ntc_id), Value(val_no)});
    st->Step();
    return static_cast<int>(basic::CLng(st->Get(0)));
  }
};

// A case's name as a part of a test name: its words run together, each
// capitalised ("orbit links: nothing" is "OrbitLinksNothing").
std::string NamePart(std::string_view name) {
  std::string out;
  bool word_start = true;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      word_start = true;
      continue;
    }
    out += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return out;
}

// A case shown by its name where a test's parameter is printed.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Backend, then the case (and the mode where a case runs in both).
template <class Param>
std::string CaseName(const ::testing::TestParamInfo<Param>& info) {
  std::string name = BackendName(std::get<0>(info.param)) + "_" + NamePart(std::get<1>(info.param).name);
  if constexpr (std::tuple_size_v<Param> > 2) name += "_Mode" + std::get<2>(info.param);
  return name;
}

// The tables below a group are validated once the group validator has made
// the group current, as in a run.
void InGroup101(const std::function<void()>& validate) {
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
  validate();
}

struct ModeOCase {
  const char* name;
  int32_t ntc_id;
  std::function<void()> validate;
  std::vector<Earlier> earlier;
  std::vector<std::string> kept;
};

std::vector<ModeOCase> ScopeCases() {
  const auto entry = [](auto&& call) { return std::function<void()>(call); };
  return {
      {"notice", kGeoNotice, entry([] { cValNotice().ValNotice(kGeoNotice); }),
       {{"notice", "notice"}, {"geo", "geo"}}, {"geo"}},
      // The position validator and the pfd rows it validates at its end.
      {"geo", kGeoNotice, entry([] { cValGeo().ValGeo(kGeoNotice); }),
       {{"geo", "geo"}, {"c_pfd", "c_pfd"}, {"notice", "notice"}, {"strap", "strap"}}, {"notice", "strap"}},
      {"pfd rows", kGeoNotice, entry([] { cValAPfd().ValAPfd(kGeoNotice); }),
       {{"c_pfd", "c_pfd"}, {"geo", "geo"}}, {"geo"}},
      // Only table non_geo: the sat_oper findings stay.
      {"non_geo", kNonGeoNotice, entry([] { cValNon_Geo().ValNonGeo(kNonGeoNotice); }),
       {{"non_geo", "non_geo"}, {"sat_oper", "sat_oper"}, {"c_pfd", "c_pfd"}, {"orbit", "orbit"}},
       {"sat_oper", "orbit"}},
      {"orbit", kConstellationNotice, entry([] { cValOrbit().ValOrbit(kConstellationNotice); }),
       {{"orbit", "orbit", " ", " ", 0, 1}, {"phase", "phase", " ", " ", 2, 1}, {"orbit_lnk", "orbit_lnk"}},
       {"orbit_lnk"}},
      {"orbit links: nothing", kConstellationNotice, entry([] { cValOrbitLnk().ValOrbitLnk(kConstellationNotice); }),
       {{"orbit_lnk", "orbit_lnk"}}, {"orbit_lnk"}},
      {"beam", kGeoNotice, entry([] { cValS_Beam().ValSBeam(kGeoNotice, "HES13E-DL", "E"); }),
       {{"this beam", "s_beam", "HES13E-DL", "E"},
        {"other beam", "s_beam", "HES13E-UL", "R"},
        {"its group", "grp", "HES13E-DL", "E", 126500101}},
       {"other beam", "its group"}},
      {"group", kGeoNotice, entry([] { cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101); }),
       {{"this group", "grp", "HES13E-DL", "E", 126500101},
        {"other group", "grp", "HES13E-DL", "E", 126500102},
        {"its assignments", "assgn", "HES13E-DL", "E", 126500101},
        {"its beam", "s_beam", "HES13E-DL", "E"}},
       {"other group", "its assignments", "its beam"}},
      {"assignments", kGeoNotice, entry([] { InGroup101([] { cValAssgn().ValAssgn(126500101); }); }),
       {{"this group", "assgn", "HES13E-DL", "E", 126500101, 1},
        {"other group", "assgn", "HES13E-DL", "E", 126500102, 1},
        {"its emissions", "emiss", "HES13E-DL", "E", 126500101, 1}},
       {"other group", "its emissions"}},
      {"emissions", kGeoNotice, entry([] { InGroup101([] { cValEmiss().ValEmiss(126500101); }); }),
       {{"this group", "emiss", "HES13E-DL", "E", 126500101, 2},
        {"other group", "emiss", "HES13E-DL", "E", 126500102, 1},
        {"its assignments", "assgn", "HES13E-DL", "E", 126500101}},
       {"other group", "its assignments"}},
      {"modulation", kGeoNotice, entry([] { InGroup101([] { cValMod_Char().ValModChar(126500101); }); }),
       {{"this group", "mod_char", "HES13E-DL", "E", 126500101}, {"other group", "mod_char", "HES13E-DL", "E", 126500102}},
       {"other group"}},
      {"provisions", kGeoNotice, entry([] { InGroup101([] { cValProvn().ValProvn(126500101); }); }),
       {{"this group", "provn", "HES13E-DL", "E", 126500101}, {"other group", "provn", "HES13E-DL", "E", 126500102}},
       {"other group"}},
      {"publications", kGeoNotice, entry([] { InGroup101([] { cValGpub().ValGPub(126500101); }); }),
       {{"this group", "gpub", "HES13E-DL", "E", 126500101}, {"other group", "gpub", "HES13E-DL", "E", 126500102}},
       {"other group"}},
      {"associated space stations", kGeoNotice, entry([] {
         cValGrp().ValGrp(kGeoNotice, "HES13E-UL", "R", 126500103);
         cValS_as_Stn().ValSAsStn(126500103);
       }),
       {{"this group", "s_as_stn", "HES13E-UL", "R", 126500103}, {"other group", "s_as_stn", "HES13E-DL", "E", 126500101}},
       {"other group"}},
      // One station: the group's other stations keep theirs.
      {"associated earth station", kGeoNotice, entry([] { cValE_As_Stn().ValEAsStn(126500101, 1, 1); }),
       {{"this station", "e_as_stn", "HES13E-DL", "E", 126500101, 1},
        {"next station", "e_as_stn", "HES13E-DL", "E", 126500101, 2},
        {"other group", "e_as_stn", "HES13E-DL", "E", 126500102, 1}},
       {"next station", "other group"}},
      {"earth station", kEarthAntennaNotice, entry([] { cValE_Stn().ValEstn(kEarthAntennaNotice); }),
       {{"e_stn", "e_stn"}, {"hor_elev", "hor_elev", " ", " ", 0, 2}, {"e_ant_elev", "e_ant_elev"}}, {"e_ant_elev"}},
      {"minimum elevations", kEarthAntennaNotice, entry([] { cValE_Ant_Elev().ValEAntElev(kEarthAntennaNotice); }),
       {{"e_ant_elev", "e_ant_elev"}, {"e_stn", "e_stn"}}, {"e_stn"}},
      {"antenna", kEarthAntennaNotice, entry([] { cValE_Ant().ValEAnt(kEarthAntennaNotice, "SKB2-TX", "E"); }),
       {{"this antenna", "e_ant", "SKB2-TX", "E"}, {"other antenna", "e_ant", "SKB2-RX", "R"}}, {"other antenna"}},
      {"straps", kPlanNotice, entry([] { cValStrap().ValStrap(kPlanNotice); }),
       {{"strap", "strap"}, {"ngma", "ngma"}}, {"ngma"}},
      {"ngma", kPlanNotice, entry([] { cValNgma().ValNgma(kPlanNotice); }), {{"strap", "strap"}, {"ngma", "ngma"}},
       {"strap"}},
      // The validators that do not consult the mode delete nothing.
      {"straps against the notice: nothing", kPlanNotice, entry([] { cValStrapXtend().ValStrapXtend(kPlanNotice); }),
       {{"strap", "strap"}}, {"strap"}},
      {"planned straps: nothing", kPlanNotice, entry([] { cValPl_strap().ValPlStrap(kPlanNotice); }),
       {{"pl_strap", "pl_strap"}}, {"pl_strap"}},
      {"notice links: nothing", kPlanNotice, entry([] { cValNtcLnk().ValNtcLnk(kPlanNotice); }),
       {{"ntc_lnk", "ntc_lnk"}}, {"ntc_lnk"}},
      // The Article-7 notice entry deletes nothing; its group entry the
      // group's grp findings.
      {"Article 7", kArt7Notice, entry([] {
         cValArt7 art7;
         art7.ValArt7(kArt7Notice);
         art7.ValArt7Grp(kArt7Notice, "MER33W-DL", "E", 126500401);
       }),
       {{"notice", "notice"}, {"this group", "grp", "MER33W-DL", "E", 126500401},
        {"other group", "grp", "MER33W-DL", "E", 126500402}},
       {"notice", "other group"}},
  };
}

class ValidatorModeOScopeTest : public ModeOTest<ModeOCase> {};

TEST_P(ValidatorModeOScopeTest, EachValidatorDeletesTheEarlierFindingsOfItsOwnScope) {
  const ModeOCase& c = TheCase();
  PutEarlier(c.ntc_id, c.earlier);
  Init(c.ntc_id, false, "O");
  try {
    c.validate();
  } catch (const Error& e) {
    ADD_FAILURE() << e.Number() << " " << e.Source() << ": " << e.Description();
  }
  EXPECT_EQ(Kept(c.ntc_id), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidatorModeOScopeTest,
                         ::testing::Combine(AllBackends(), ::testing::ValuesIn(ScopeCases())),
                         CaseName<ValidatorModeOScopeTest::ParamType>);

// Mode "O" runs no structure check: the tables found empty below a notice
// or a beam, reported in mode "B", are not looked at.
struct StructureRun {
  const char* name;
  int32_t ntc_id;
  const char* change;
  std::function<void()> validate;
};

std::vector<StructureRun> StructureRuns() {
  return {
      {"geo", kGeoNotice, "", [] { cValGeo().ValGeo(kGeoNotice); }},
      {"non_geo without beams", kNonGeoNotice, "DELETE FROM s_beam WHERE ntc_id = 126500002",
       [] { cValNon_Geo().ValNonGeo(kNonGeoNotice); }},
      {"beam without groups", kGeoNotice, "DELETE FROM grp WHERE beam_name = 'HES13E-UL'",
       [] { cValS_Beam().ValSBeam(kGeoNotice, "HES13E-UL", "R"); }},
  };
}

class ValidatorModeOStructureTest : public ModeOTest<StructureRun, std::string> {};

TEST_P(ValidatorModeOStructureTest, NoStructureCheck) {
  const StructureRun& r = TheCase();
  const std::string& mode = std::get<2>(GetParam());
  if (*r.change) notices_->Execute(r.change);
  Init(r.ntc_id, false, mode);
  try {
    r.validate();
  } catch (const Error& e) {
    ADD_FAILURE() << e.Number() << " " << e.Source() << ": " << e.Description();
  }
  if (mode == "B") {
    EXPECT_GT(Count(r.ntc_id, 9999), 0);
  } else {
    EXPECT_EQ(Count(r.ntc_id, 9999), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ValidatorModeOStructureTest,
                         ::testing::Combine(AllBackends(), ::testing::ValuesIn(StructureRuns()),
                                            ::testing::Values(std::string("B"), std::string("O"))),
                         CaseName<ValidatorModeOStructureTest::ParamType>);

// In mode "O" the system validator says from its own row whether the notice
// has fixed-satellite data (any of six columns given), whatever the notice
// validator said; in mode "B" the notice validator's answer stands.
struct FssCase {
  const char* name;
  const char* change;
  std::string mode;
  bool before, after;
};

std::vector<FssCase> FssCases() {
  const char* kNoneGiven =
      "UPDATE non_geo SET nbr_sat_td = NULL, density = NULL, avg_dist = NULL, f_x_zone = NULL, x_zone = NULL, "
      "f_epfd = NULL WHERE ntc_id = 126500002";
  return {
      {"as delivered, mode O", "", "O", false, true},
      {"only the pfd-limit and attachment columns, mode O",
       "UPDATE non_geo SET nbr_sat_td = NULL, density = NULL, avg_dist = NULL, f_x_zone = NULL, x_zone = NULL, "
       "f_epfd = NULL, attch_x_zone = 1, f_pfd_lim = 'Y' WHERE ntc_id = 126500002",
       "O", true, false},
      {"only an empty epfd flag text, mode O",
       "UPDATE non_geo SET nbr_sat_td = NULL, avg_dist = NULL, f_x_zone = NULL, x_zone = NULL, f_epfd = ''"
       " WHERE ntc_id = 126500002",
       "O", false, true},
      {"none given, mode B", kNoneGiven, "B", true, true},
  };
}

class ValidatorModeOFssTest : public ModeOTest<FssCase> {};

TEST_P(ValidatorModeOFssTest, TheSystemRowSaysWhetherTheNoticeHasFixedSatelliteData) {
  const FssCase& c = TheCase();
  if (*c.change) notices_->Execute(c.change);
  Init(kNonGeoNotice, false, c.mode);
  CurNtc().NgFssData = c.before;
  try {
    cValNon_Geo().ValNonGeo(kNonGeoNotice);
  } catch (const Error& e) {
    ADD_FAILURE() << e.Number() << " " << e.Source() << ": " << e.Description();
  }
  EXPECT_EQ(CurNtc().NgFssData, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidatorModeOFssTest,
                         ::testing::Combine(AllBackends(), ::testing::ValuesIn(FssCases())),
                         CaseName<ValidatorModeOFssTest::ParamType>);

}  // namespace
}  // namespace nimbrel
