/*
 * Works out which antenna diagrams a beam needs, keeps them in BeamInfoCol2 and later turns the
 * unmatched entries of either diagram list into findings. RegisterBeamsForHalvex chooses by notice
 * facts, frequency bands and service areas, and each choice goes through RegisterDiagram, which
 * builds the key, asks the checker and adds the entry. The reports read the same lists and empty
 * them, so they belong after the last registration. The database connection, the current notice id
 * and the mode flags come from CurNtc().
 */
#include "BeamRegistration.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "DiagramLists.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "Statement.h"
#include "cErrMsg.h"
#include "cHalvexChecker.h"

namespace nimbrel {
namespace {

// Message numbers in pairs: Report takes the Adm one when QXAdm is set, otherwise the other.
constexpr int16_t kUnusedAdm = 4, kUnused = 7;
constexpr int16_t kMissingAdm = 8, kMissing = 9;

Connection& NoticeDb() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "NtcDbCn");
  return *cn;
}

double NumberOrZero(const Value& v) {
  if (v.IsNullOrEmpty()) return 0;
  // Blank text is answered here so that it counts as 0 and does not reach CDbl.
  if (v.IsString() && basic::Trim(basic::ToText(v)).empty()) return 0;
  return basic::CDbl(v);
}

void RegisterDiagram(const std::string& beam_name, const std::string& emi_rcp, const char* polariz,
                     const char* diag_type, int32_t area_no) {
  cBeamInfo info;
  info.BeamName = beam_name;
  info.coCross = polariz;
  info.DiagType = diag_type;
  info.EmiRcp = emi_rcp;
  info.SrvAreNo = std::to_string(area_no);
  const std::string key = DiagramKey(beam_name, polariz, diag_type, emi_rcp, area_no);
  cHalvexChecker checker;
  // The entry joins BeamInfoCol2 only after this lookup, so its own flag has to be set here.
  if (checker.FindDiagEx(key)) info.f_exist = '1';
  Diagrams().BeamInfoCol2.Add(key, std::move(info));
}

// The distinct service areas of the beam's groups in the notice, ascending;
// an empty area_no counts as 0.
std::set<int32_t> ServiceAreas(const std::string& beam_name, const std::string& emi_rcp) {
  auto st = NoticeDb().Prepare("SELECT area_no FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?");
  st->Bind(std::vector<Value>{Value(CurNtc().CurNtcId), Value(beam_name), Value(emi_rcp)});
  // Groups that share an area must collapse into one: registering an area twice would repeat the
  // diagram key and make Add raise 457.
  std::set<int32_t> areas;
  while (st->Step()) areas.insert(basic::CLng(Value(NumberOrZero(st->Get(0)))));
  return areas;
}

void Report(BeamInfoList& list, int16_t adm_msg, int16_t msg) {
  const int16_t msg_seq_no = CurNtc().QXAdm ? adm_msg : msg;
  for (const auto& entry : list.Entries()) {
    const cBeamInfo& info = entry.info;
    if (info.f_exist == "1") continue;
    std::string text = "beam_name:" + info.BeamName + " / emi_rcp:" + info.EmiRcp + " / diag_type:" + info.DiagType +
                       " / polariz:" + info.coCross;
    // CO and GSO diagrams are registered with area 0, as is a group without an area, so the text
    // names an area only when it is another number.
    if (info.SrvAreNo != "0") text += " / area_no:" + info.SrvAreNo;
    std::string status;
    RecordDiagramCheckFinding(msg_seq_no, text, status);
  }
  // Reached only when the loop has finished; an exception while recording leaves the list filled.
  list.Clear();
}

}  // namespace

void RegisterBeamsForHalvex(const std::string& beam_name, const Value& emi_rcp, const Value& pattern_id) {
  const NoticeContext& ctx = CurNtc();
  const std::string code = basic::ToText(emi_rcp);
  RegisterDiagram(beam_name, code, "C", "CO", 0);

  const bool cross_polar = ctx.ValCat12 && ctx.NtcProv != "RS548" && ctx.NtcProv != "RES42";
  // Only Null means that no pattern is given; an empty text counts as a pattern.
  const bool no_pattern = pattern_id.IsNull();
  if (no_pattern && cross_polar) RegisterDiagram(beam_name, code, "X", "CO", 0);

  bool lower_hit = false;
  const bool band_hit = ChkBeamFreqBands(emi_rcp, beam_name, lower_hit);
  if (ctx.PlanMode) {
    // At most one of the two hits is set, because the scan stops at the first row that gives
    // either. Outside plan mode the pattern and the polarization facts play no part, and a band
    // hit alone is enough.
    if (no_pattern && band_hit && (cross_polar || ctx.ValCat34)) {
      RegisterDiagram(beam_name, code, "C", "GSO", 0);
    } else if (no_pattern && lower_hit && ((ctx.NtcPlanId == "30_2" && cross_polar) || ctx.ValCat34)) {
      RegisterDiagram(beam_name, code, "C", "GSO", 0);
    }
  } else if (band_hit) {
    RegisterDiagram(beam_name, code, "C", "GSO", 0);
  }

  for (int32_t area : ServiceAreas(beam_name, code)) RegisterDiagram(beam_name, code, "C", "SA", area);
}

bool ChkBeamFreqBands(const Value& emi_rcp, const std::string& beam_name, bool& lower_hit) {
  const NoticeContext& ctx = CurNtc();
  bool band_hit = false;
  lower_hit = false;
  auto st = NoticeDb().Prepare(
      "SELECT grp_id, freq_min, freq_max FROM freq WHERE emi_rcp = ? AND beam_name = ? AND ntc_id = ?");
  st->Bind(std::vector<Value>{Value(basic::ToText(emi_rcp)), Value(beam_name), Value(ctx.CurNtcId)});
  const ReferenceStore& ref = Refs();
  while (!band_hit && !lower_hit && st->Step()) {
    const double lo = NumberOrZero(st->Get(1));
    const double hi = NumberOrZero(st->Get(2));
    if (ctx.PlanMode) {
      // Strict comparisons keep ranges that only touch an edge out: 18100-18300 fails lo < 18100.
      // A row of 12600-12750 fails the first test and sets lower_hit, since 12600 < 12700 and
      // 12750 > 12500. A row wide enough to overlap both bands counts as a band hit, because that
      // test comes first.
      if (hi > 17300 && lo < 18100) {
        band_hit = true;
      } else if (lo < 12700 && hi > 12500) {
        lower_hit = true;
      }
      continue;
    }
    // Bands are counted from 1 and element 0 is skipped, so the last usable index is size - 1. A
    // count of 5 with 4 elements scans 1 to 3. The empty case is handled apart because size() - 1
    // would wrap around to a huge number. Only freq_fr is measured, so freq_to must be at least as
    // long.
    const size_t bands = std::min<size_t>(ref.RfFreqBidCount < 0 ? 0 : ref.RfFreqBidCount,
                                          ref.RfFreqBid.freq_fr.empty() ? 0 : ref.RfFreqBid.freq_fr.size() - 1);
    for (size_t i = 1; i <= bands; ++i) {
      const double band_fr = ref.RfFreqBid.freq_fr[i];
      const double band_to = ref.RfFreqBid.freq_to[i];
      if (lo < band_to && hi > band_fr) {
        band_hit = true;
        break;
      }
      // Bands are in ascending order: none after this one can overlap.
      if (band_fr > hi) break;
    }
  }
  return band_hit;
}

void ChkHalvexNetwork(int32_t ntc_id, const std::string& sat_name, const std::string& ntf_rsn,
                      const std::string& adm, bool& found) {
  found = false;
  // NoticeDb is called inside the try, so a connection that is not set also answers false instead
  // of raising.
  try {
    auto st = NoticeDb().Prepare(
        "SELECT notice.ntc_id, adm, sat_name, ntf_rsn FROM notice INNER JOIN geo ON notice.ntc_id = geo.ntc_id "
        "WHERE notice.ntc_id = ? AND sat_name = ? AND adm = ? AND ntf_rsn = ?");
    st->Bind(std::vector<Value>{Value(ntc_id), Value(sat_name), Value(adm), Value(ntf_rsn)});
    found = st->Step();
  } catch (const std::exception&) {
    found = false;
  }
}

void RecordDiagramCheckFinding(int16_t msg_seq_no, const std::string& param_text, std::string& status) {
  NoticeContext& ctx = CurNtc();
  cErrMsg recorder;
  recorder.CreateValMsgParam(ctx.CurNtcId, kDiagramCheckValNo, "all", "1", "B", msg_seq_no, "", "", 0, "", " ",
                             Value(" "), Value(""), param_text, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr,
                             status);
}

void ReportUnusedDiagrams() { Report(Diagrams().BeamInfoCol1, kUnusedAdm, kUnused); }

void ReportMissingDiagrams() { Report(Diagrams().BeamInfoCol2, kMissingAdm, kMissing); }

}  // namespace nimbrel
