#include "GrpAdminChecks.h"

#include <string>

#include "BasicRuntime.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"

namespace nimbrel {
namespace {

constexpr int16_t kAdmValNo = 7;             // the notice's administration
constexpr int16_t kBeamActCodeValNo = 502;   // the beam's act_code
constexpr int16_t kSrvAreaCtryValNo = 645;   // srv_area.ctry
constexpr int16_t kSrvClsStnClsValNo = 631;  // srv_cls.stn_cls

// The notice's administration, trimmed; false after the run-time result.
bool NoticeAdm(GroupCheck& check, std::string& adm) {
  if (check.FatalOnNotice(kAdmValNo) || check.FatalOnGroup(check.ValNo())) return false;
  Value v;
  if (!check.ReadNotice(kAdmValNo, v)) return false;
  adm = GroupCheck::Trimmed(v);
  return true;
}

bool LessThan(const Value& v, double limit) {
  const auto c = basic::Compare(v, Value(limit));
  return c && *c < 0;
}

bool MoreThan(const Value& v, double limit) {
  const auto c = basic::Compare(v, Value(limit));
  return c && *c > 0;
}

}  // namespace

void GrpAdminChecks::XtendValOfOpAgcy(GroupCheck& check) {
  std::string adm;
  if (!NoticeAdm(check, adm)) return;
  // No agency given is a missing value, which the field's basic rule reports.
  if (GroupCheck::NoValue(check.FieldValue())) return;
  const int16_t agency = basic::CInt(check.FieldValue());
  const ReferenceStore& refs = Refs();
  // Every listed agency of the administration is a whole number; one that
  // is not is a fault of the list and stops the check.
  for (int i : refs.AllRfOpAgcy(adm)) {
    if (basic::CInt(Value(refs.RfOpAgcy.op_agcy[static_cast<size_t>(i)])) == agency) return;
  }
  check.Find("3", agency == 999 ? 2 : 1);
}

void GrpAdminChecks::XtendValOfAdmResp(GroupCheck& check) {
  std::string adm;
  if (!NoticeAdm(check, adm)) return;
  // No administration given is a missing value, which the field's basic rule reports.
  if (GroupCheck::NoValue(check.FieldValue())) return;
  const std::string resp = basic::Trim(basic::CStr(check.FieldValue()));
  const ReferenceStore& refs = Refs();
  for (int i : refs.AllRfAdmResp(adm)) {
    if (basic::Trim(refs.RfAdmResp.adm_resp[static_cast<size_t>(i)]) == resp) return;
  }
  check.Find("3", resp == "XX" ? 2 : 1);
}

void GrpAdminChecks::XtendValOfAttchReg(GroupCheck& check) {
  if (!GroupCheck::NoValue(check.FieldValue())) return;
  if (check.FatalOnGroup(check.ValNo()) || check.FatalOnGroup(kSrvAreaCtryValNo) ||
      check.FatalOnGroup(kSrvClsStnClsValNo)) {
    return;
  }
  const NoticeContext& ctx = CurNtc();
  if (GroupCheck::NoValue(ctx.CurGrpFreqMax)) return;
  const GroupRow& grp = check.Grp();
  for (const Value& ctry : grp.SrvAreaCtry) {
    const std::string c = GroupCheck::Trimmed(ctry);
    if (c == "XAA" || c == "MWM") return;
  }
  bool needs = false;
  for (const Value& cls : grp.SrvClsStnCls) {
    needs = needs || GroupCheck::IsText(cls, "EG") || GroupCheck::IsText(cls, "EI") ||
            GroupCheck::IsText(cls, "EJ") || GroupCheck::IsText(cls, "EU");
  }
  if (!needs) return;
  if (LessThan(ctx.CurGrpFreqMin, 3000) && MoreThan(ctx.CurGrpFreqMax, 1000)) check.Find("3", 1);
}

void GrpAdminChecks::XtendValOfGrpActCode(GroupCheck& check) {
  if (check.FatalOnBeam(kBeamActCodeValNo) || check.FatalOnGroup(check.ValNo())) return;
  const NoticeContext& ctx = CurNtc();
  if (ctx.QXAdm) return;
  if (GroupCheck::NoValue(check.FieldValue()) && GroupCheck::IsText(ctx.CurBeamActCode, "M")) check.Find("5", 1);
}

}  // namespace nimbrel
