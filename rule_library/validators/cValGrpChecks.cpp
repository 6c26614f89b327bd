#include "cValGrpChecks.h"

#include <exception>
#include <string_view>

#include "BasicRuntime.h"
#include "GroupCheck.h"
#include "GrpAdminChecks.h"
#include "GrpAreaChecks.h"
#include "GrpBandChecks.h"
#include "GrpDateChecks.h"
#include "GrpNoiseTChecks.h"
#include "GrpStnClsChecks.h"
#include "NoticeContext.h"
#include "SharedNoticeQueries.h"
#include "StructureRules.h"
#include "cErrMsg.h"
#include "cValNon_Geo.h"

namespace nimbrel {
namespace {

using Routine = void (*)(GroupCheck&);

// Whether rows the run has read already show that the group has a row in
// the table (false when they do not tell): a group whose assignments the
// beam's reading found (BeamAssgnRanges, on the notice connection in the
// run's transaction; the run writes no assignment).
bool KeptRowsOfGroup(std::string_view table, int32_t grp_id) { return table == "assgn" && GroupHasKeptAssgn(grp_id); }

// The routine of check `id` for the run: the plan form in plan mode where
// the check has one, nullptr where the run's mode has none.
Routine RoutineFor(int id) {
  const NoticeContext& ctx = CurNtc();
  const bool mode_b = ctx.ValMode == "B";
  const bool plan = ctx.PlanMode;
  switch (id) {
    case cValGrpChecks::kDInUse:
      if (!mode_b) return nullptr;
      if (!plan) return GrpDateChecks::XtendValOfDInUse;
      // Plan notices' dates are checked in administration mode only.
      return ctx.QXAdm ? GrpDateChecks::plan_XtendValOfDInUse : nullptr;
    case cValGrpChecks::kFAp30bArt6:
      return mode_b ? GrpDateChecks::XtendValOfFAp30bArt6 : nullptr;
    case cValGrpChecks::kStnCls:
      if (!mode_b) return nullptr;
      return plan ? GrpStnClsChecks::plan_XtendValOfStnCls : GrpStnClsChecks::XtendValOfStnCls;
    case cValGrpChecks::kNatSrv:
      return GrpStnClsChecks::DuplValOfNatSrv;
    case cValGrpChecks::kOpAgcy:
      return mode_b ? GrpAdminChecks::XtendValOfOpAgcy : nullptr;
    case cValGrpChecks::kAdmResp:
      return mode_b ? GrpAdminChecks::XtendValOfAdmResp : nullptr;
    case cValGrpChecks::kAttchReg:
      return mode_b ? GrpAdminChecks::XtendValOfAttchReg : nullptr;
    case cValGrpChecks::kGrpActCode:
      return mode_b ? GrpAdminChecks::XtendValOfGrpActCode : nullptr;
    case cValGrpChecks::kGrpNoiseT:
      if (!mode_b) return nullptr;
      return plan ? GrpNoiseTChecks::plan_XtendValOfGrpNoiseT : GrpNoiseTChecks::XtendValOfGrpNoiseT;
    case cValGrpChecks::kBdwdth:
      return plan ? GrpBandChecks::plan_XtendValOfBdwdth : GrpBandChecks::XtendValOfBdwdth;
    case cValGrpChecks::kPwrMax:
      return mode_b ? GrpBandChecks::XtendValOfPwrMax : nullptr;
    case cValGrpChecks::kPfdPk7g:
      return GrpBandChecks::XtendValOfPfdPk7g;
    case cValGrpChecks::kFreqMin:
    case cValGrpChecks::kFreqMax:
      return GrpBandChecks::XtendValOfFreqEdge;
    case cValGrpChecks::kDiagArea:
      if (!mode_b) return nullptr;
      return plan ? GrpAreaChecks::plan_XtendValOfDiagArea : GrpAreaChecks::XtendValOfDiagArea;
    case cValGrpChecks::kAreaNo:
      return GrpAreaChecks::XtendValOfAreaNo;
    default:
      return nullptr;
  }
}

// One section of the tables below a group.
struct Section {
  const char* table;
  const char* word;  // the finding's parameter text
};

}  // namespace

void cValGrpChecks::Run(int id, CheckCall& call) {
  call.results.nMsg = 0;
  const Routine routine = RoutineFor(id);
  if (routine == nullptr) return;
  GroupCheck check(call, grp_);
  try {
    routine(check);
    check.Finish();
  } catch (const std::exception& e) {
    check.Fail(e);
  }
}

bool cValGrpChecks::MayRequireProvisions(const NoticeKind& notice) {
  if (!notice.space) return !notice.type_r;
  return notice.ntc_type != "N" || cValNon_Geo::CountsOrbits(notice.prov);
}

void cValGrpChecks::ValidateNtcStrGrp(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                                      std::string& ErrDscr, std::string& ErrFlag) {
  const NoticeContext& ctx = CurNtc();
  const Value& sr_type = grp_.GrpSrType;
  const auto ntf_rsn = [&](const char* reason) { return GroupCheck::IsText(ctx.CurNtfRsn, reason); };
  const bool space = ctx.IsSpaceNtc;
  const NoticeKind notice{.space = space, .type_r = ctx.IsTypeR, .ntc_type = ctx.NtcType, .prov = ctx.NtcProv};

  // A missing sr_type waives nothing.
  const bool sensor_without_emissions =
      GroupCheck::IsText(sr_type, "P") || (grp_.EmiRcp == "R" && GroupCheck::IsText(sr_type, "A"));
  const bool needs_emissions = MayRequireEmissions(notice) && !ctx.IsApiIb && !sensor_without_emissions;
  // A non-geostationary group needs its provisions only in the bands of
  // 9.11A and RS46.
  const bool band_needs_provisions = !space || ctx.NtcType != "N" || grp_.GrpInNgR46Bands;
  const bool needs_provisions = ntf_rsn("N") && MayRequireProvisions(notice) && band_needs_provisions;
  const bool needs_publications =
      MayRequirePublications(notice) && (space ? ntf_rsn("N") || ntf_rsn("C") : ntf_rsn("N"));
  const bool stations = space && !ctx.IsApiIb;
  const bool needs_space_stations = stations && ctx.GrpHasEsClass;
  const bool needs_earth_stations =
      stations && !ctx.GrpHasEsClass && GroupCheck::Blank(sr_type) && !grp_.GrpHasEdErClass;

  const struct {
    bool required;
    Section section;
  } steps[] = {
      {true, {"assgn", "frequencies"}},
      {needs_emissions, {"emiss", "emissions"}},
      {needs_provisions, {"provn", "provisions"}},
      {needs_publications, {"gpub", "grpSpecSect"}},
      {needs_space_stations, {"s_as_stn", "SAssocStn"}},
      {needs_earth_stations, {"e_as_stn", "EAssocStn"}},
  };
  // A modifying group's missing tables are warnings, except to the administration.
  const int16_t msg = GroupCheck::IsText(ctx.CurGrpActCode, "M") && !ctx.QXAdm ? 2 : 1;
  for (const auto& step : steps) {
    if (!step.required) continue;
    const std::string table = step.section.table;
    int32_t count = 99999;
    int16_t seq_no = 0;
    std::string kind;
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    // Only whether the table has rows of the group matters here; the
    // beam's reading of its assignments (the gain check's) may tell it.
    EvalNtcStrRules(grp_.BeamName, grp_.EmiRcp, grp_.GrpId, table, count, seq_no, kind, nbr, src, dscr, flag,
                    /*ZeroOrNot=*/true, KeptRowsOfGroup);
    if (flag == "E") {
      ErrFlag = flag;
      TableName = table;
      ErrNbr = nbr;
      ErrSrc = src;
      ErrDscr = dscr;
      return;
    }
    // No rule for the table leaves the count as it was: nothing to require.
    if (count != 0) continue;
    int32_t rec_nbr = 0;
    std::string rec_src, rec_dscr, rec_flag = " ";
    cErrMsg().CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", msg, grp_.BeamName, grp_.EmiRcp, grp_.GrpId,
                                table, " ", Value(" "), Value(" "), step.section.word, rec_nbr, rec_src, rec_dscr,
                                rec_flag);
  }
  ErrFlag.assign(1, ' ');
}

}  // namespace nimbrel
