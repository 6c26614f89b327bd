#include "SharedNoticeQueries.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "Statement.h"

namespace nimbrel {
namespace {

std::unique_ptr<Statement> Query(const std::string& sql, std::vector<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(params);
  return st;
}

void KeepInContext(const std::exception& e) {
  NoticeContext& ctx = CurNtc();
  FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
}

using Window = std::pair<double, double>;
constexpr std::array<Window, 5> kReceptionWindows = {
    {{14500, 14511.8}, {14788.14, 14800}, {17300, 17314}, {17788, 17800}, {18089, 18100}}};
constexpr std::array<Window, 5> kEmissionWindows = {
    {{11700, 11714}, {12189, 12200}, {12200, 12212}, {12489, 12500}, {12688, 12700}}};

}  // namespace

bool HasSrvClsES(int32_t GrpId) {
  try {
    return Query("SELECT grp_id FROM srv_cls WHERE grp_id = ? AND stn_cls = 'ES'", {Value(GrpId)})->Step();
  } catch (const std::exception& e) {
    KeepInContext(e);
    return false;
  }
}

bool HasOtherSrvCls(int32_t GrpId) {
  try {
    return !Query(
                "SELECT grp_id FROM srv_cls WHERE grp_id = ? AND stn_cls <> 'ED' AND stn_cls <> 'EK' "
                "AND stn_cls <> 'ER' AND stn_cls <> 'ET'",
                {Value(GrpId)})
                ->Step();
  } catch (const std::exception& e) {
    KeepInContext(e);
    return false;
  }
}

bool GetAssgnBdwdth(int32_t GrpId, const std::string& EmiRcp) {
  bool result = false;
  try {
    auto st = Query(
        "SELECT assgn.freq_sym, assgn.freq_assgn, grp.bdwdth FROM assgn INNER JOIN grp ON assgn.grp_id = grp.grp_id "
        "WHERE assgn.grp_id = ?",
        {Value(GrpId)});
    while (st->Step()) {
      const double freq = basic::CDbl(st->Get(1));
      const std::string sym = basic::ToText(st->Get(0));
      const Value bdwdth = st->Get(2);
      if (bdwdth.IsNull()) return result;
      const double half = basic::CDbl(bdwdth) / 2000;  // kHz to MHz, halved
      const double centre = sym == "K" ? basic::Round(freq / 1000, 5) : sym == "G" ? basic::Round(freq * 1000, 5) : freq;
      const double lower = centre - half, upper = centre + half;
      const auto inside = [&](const auto& windows) {
        for (const Window& w : windows) {
          if (lower >= w.first && upper <= w.second) return true;
        }
        return false;
      };
      if ((EmiRcp == "R" && inside(kReceptionWindows)) || (EmiRcp == "E" && inside(kEmissionWindows))) result = true;
    }
  } catch (const std::exception& e) {
    KeepInContext(e);
  }
  return result;
}

void FixNgR46NtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     std::string& Result, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status) {
  Result = " ";
  if (ntcId == 0) {
    Result = "E";
    return;
  }
  try {
    std::string sql =
        "SELECT srv_cls.stn_cls, freq.freq_min, freq.freq_max, grp.emi_rcp "
        "FROM (grp INNER JOIN srv_cls ON grp.grp_id = srv_cls.grp_id) INNER JOIN freq ON grp.grp_id = freq.grp_id ";
    std::vector<Value> params;
    if (GrpId != 0) {
      sql += "WHERE grp.grp_id = ?";
      params = {Value(GrpId)};
    } else if (BeamName != " ") {
      sql += "WHERE grp.ntc_id = ? AND grp.beam_name = ? AND grp.emi_rcp = ?";
      params = {Value(ntcId), Value(BeamName), Value(EmiRcp)};
    } else {
      sql += "WHERE grp.ntc_id = ?";
      params = {Value(ntcId)};
    }
    sql += " ORDER BY freq.freq_min";
    auto st = Query(sql, std::move(params));
    const ReferenceStore& refs = Refs();
    while (st->Step()) {
      const Value lo = st->Get(1), hi = st->Get(2);
      if (lo.IsNull() || hi.IsNull()) continue;
      const double freq_min = basic::CDbl(lo), freq_max = basic::CDbl(hi);
      const std::string stn_cls = basic::ToText(st->Get(0));
      const std::string emi_rcp = basic::ToText(st->Get(3));
      for (int i = 1; i <= refs.RfFreq911ACount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (refs.RfFreq911A.freq_fr[k] > freq_max) break;  // bands ordered by their lower edge
        if (freq_max > refs.RfFreq911A.freq_fr[k] && freq_min < refs.RfFreq911A.freq_to[k] &&
            emi_rcp == refs.RfFreq911A.emi_rcp[k] && stn_cls == refs.RfFreq911A.cls_stn[k]) {
          Result = "Y";
          return;
        }
      }
    }
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

}  // namespace nimbrel
