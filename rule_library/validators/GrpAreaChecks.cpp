#include "GrpAreaChecks.h"

#include <string>

#include "BasicRuntime.h"
#include "NoticeContext.h"

namespace nimbrel {
namespace {

constexpr int16_t kSrTypeValNo = 666;  // the group's sr_type

}  // namespace

void GrpAreaChecks::XtendValOfDiagArea(GroupCheck& check) {
  check.Call().param.clear();
  if (check.FatalOnGroup(check.ValNo())) return;
  // The group's areas as its validator counted them, read once per group
  // (the run writes no srv_area row); counted here when it did not.
  int32_t areas = 0;
  if (const GroupRow& grp = check.Grp(); grp.SrvAreaCount >= 0 && grp.GrpId == check.GrpId()) {
    areas = grp.SrvAreaCount;
  } else {
    const Value n = GroupCheck::NoticeDb().Scalar("SELECT count(*) AS n FROM srv_area WHERE grp_id = ?",
                                                  {Value(check.GrpId())});
    areas = n.IsNullOrEmpty() ? 0 : basic::CLng(n);
  }
  const bool diagram = !GroupCheck::NoValue(check.FieldValue());
  if (areas == 0 && !diagram) {
    Value sr;
    if (!check.ReadGroup(kSrTypeValNo, sr, GroupCheck::kRelatedFailed)) return;
    const std::string sr_type = GroupCheck::Trimmed(sr);
    if (CurNtc().QXAdm && sr_type != "P" && sr_type != "A") check.Find("3", 1);
  }
  if (areas > 0 && diagram) check.Find("4", 1);
}

void GrpAreaChecks::plan_XtendValOfDiagArea(GroupCheck& check) {
  check.Call().param.clear();
}

void GrpAreaChecks::XtendValOfAreaNo(GroupCheck& check) {
  const int16_t val_no = check.ValNo();
  // The val_no just below the field's is diag_area's.
  if (check.FatalOnGroup(val_no) || check.FatalOnGroup(static_cast<int16_t>(val_no - 1))) return;
  if (GroupCheck::NoValue(check.FieldValue())) return;
  if (CurNtc().QXAdm || !GroupCheck::IsText(check.Grp().ActCode, "M")) check.Find("3", 1);
}

}  // namespace nimbrel
