/*
 * Checks the station class of a service-class row and looks for repeated rows within the group.
 * The plan check picks the permitted classes by validation category and plan. The other check also
 * records the classes it meets, in the run's context and in the group row, so its result for one
 * row can depend on rows handled before it. The duplicate check compares the row in hand with the
 * lists held in the group row, which must be filled beforehand.
 */
#include "GrpStnClsChecks.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "NoticeContext.h"
#include "Statement.h"

namespace nimbrel {
namespace {

constexpr int16_t kPlanIdValNo = 15;   // the plan notice's plan identifier
constexpr int16_t kValCatValNo = 21;   // the plan notice's validation category

bool OneOf(const Value& cls, std::initializer_list<const char*> classes) {
  for (const char* c : classes) {
    if (GroupCheck::IsText(cls, c)) return true;
  }
  return false;
}

// The group has a service-class row of class EC.
bool HasEcRow(int32_t grp_id) {
  // Counts over the whole group, so the row in hand need not be the EC row itself.
  const Value n = GroupCheck::NoticeDb().Scalar("SELECT count(*) AS cnt FROM srv_cls WHERE grp_id = ? AND stn_cls = 'EC'",
                                    {Value(grp_id)});
  return !n.IsNullOrEmpty() && basic::CLng(n) > 0;
}

}  // namespace

void GrpStnClsChecks::plan_XtendValOfStnCls(GroupCheck& check) {
  if (check.FatalOnGroup(check.ValNo())) return;
  Value category, plan;
  if (!check.ReadNotice(kValCatValNo, category, GroupCheck::kRelatedFailed) ||
      !check.ReadNotice(kPlanIdValNo, plan, GroupCheck::kRelatedFailed)) {
    return;
  }
  const std::string c = GroupCheck::Trimmed(category);
  const std::string p = GroupCheck::Trimmed(plan);
  const Value& emi_rcp = check.Grp().RowEmiRcp;
  const Value& s = check.FieldValue();
  // No comparison with a missing class holds: it gets none of the class findings.
  const bool known = !s.IsNullOrEmpty();

  if (c == "1" || c == "2") {
    // Plans "00DN" and "00UP" settle the direction by themselves, while "30_2" takes it from the
    // group row. A receiving group under "30_2" is thus up and must have class EC.
    const bool down = p == "00DN" || (GroupCheck::IsText(emi_rcp, "E") && p == "30_2");
    const bool up = p == "00UP" || (GroupCheck::IsText(emi_rcp, "R") && p == "30_2");
    if (down && known && !OneOf(s, {"EB", "EV"})) check.Find("3", 1);
    if (up && known && !GroupCheck::IsText(s, "EC")) check.Find("4", 1);
  } else if (c == "3" || c == "4") {
    if (known && !OneOf(s, {"ED", "EK", "ER"})) check.Find("5", 1);
  } else if (c == "5" || c == "6") {
    if (known && !OneOf(s, {"EC", "ED", "EK", "ER"})) {
      // A class that is not permitted gets message 1 and skips the count. A group whose sole row
      // is ED passes the class test but gets message 2, because no EC row exists.
      check.Find("6", 1);
    } else if (!HasEcRow(check.GrpId())) {
      check.Find("6", 2);
    }
  }
}

void GrpStnClsChecks::XtendValOfStnCls(GroupCheck& check) {
  if (check.FatalOnGroup(check.ValNo())) return;
  NoticeContext& ctx = CurNtc();
  GroupRow& grp = check.Grp();
  const Value& s = check.FieldValue();

  if (ctx.IsEarthNtc) {
    // On earth notices TC is the class that sets the EC flag.
    if (GroupCheck::IsText(s, "TC")) ctx.GrpHasEcClass = true;
    if (basic::Trim(ctx.NtcProv) == "9.7A" && !GroupCheck::IsText(s, "TC")) check.Find("4", 1);
    return;
  }

  // The flags are set before the returns below, so they are recorded for Ib and other API notices
  // too.
  if (GroupCheck::IsText(s, "EC")) ctx.GrpHasEcClass = true;
  if (GroupCheck::IsText(s, "ES")) ctx.GrpHasEsClass = true;
  if (OneOf(s, {"ED", "ER", "EK", "EN", "EH", "ET"})) grp.GrpHasEdErClass = true;

  if (ctx.IsApiIb && GroupCheck::IsText(s, "ES")) {
    // The first associated space station names the kind of the other end.
    auto st = GroupCheck::NoticeDb().Prepare("SELECT stn_type FROM s_as_stn WHERE grp_id = ? ORDER BY sat_name, beam_name");
    // The ordering makes the choice of the first station repeatable when the group has several.
    st->Bind(std::vector<Value>{Value(check.GrpId())});
    if (!st->Step()) {
      check.Find("8", 2);
      return;
    }
    const std::string type = basic::CStr(st->Get(0));  // a missing station type is a run-time error
    if (type != "N" && type != "G") check.Find("8", 1);
    return;
  }
  if (ctx.IsApiNtc) return;

  const bool has_area = !GroupCheck::NoValue(grp.DiagArea) || !grp.SrvAreaCtry.empty();
  if (GroupCheck::IsText(s, "ES") && (!ctx.IsIssBeam || has_area)) check.Find("4", 1);
  // Tests the group's flag, not this row's class, so once an ED row has set it, a later row of
  // another class is judged here as well. With an area IssNtcType must be "N", without one "Y";
  // any other value is reported in both cases.
  if (grp.GrpHasEdErClass) {
    if (has_area && ctx.IssNtcType != "N") check.Find("5", 1);
    if (!has_area && ctx.IssNtcType != "Y") check.Find("5", 2);
  }
}

void GrpStnClsChecks::DuplValOfNatSrv(GroupCheck& check) {
  // seq_no, stn_cls and nat_srv of srv_cls; earth-station numbers 1000 higher.
  const int16_t base = CurNtc().IsEarthNtc ? 1000 : 0;
  for (int16_t v : {630, 631, 632}) {
    if (check.FatalOnGroup(static_cast<int16_t>(v + base))) return;
  }
  const GroupRow& grp = check.Grp();
  const size_t count = grp.SrvClsSeqNos.size();
  if (count == 1) return;
  // Finds the position of the row in hand by its sequence number. If the number is not listed, k
  // ends at count and the loop below covers the whole list.
  size_t k = 0;
  while (k < count && grp.SrvClsSeqNos[k] != grp.CurSrvClsSeqNo) ++k;
  // Only an earlier row makes this one a duplicate.
  const std::string cls = basic::ToText(grp.CurStnCls);
  // The three lists run in parallel, and the size tests keep j inside the shorter ones. If rows 1
  // and 3 agree, row 1 has nothing before it and passes, while row 3 gets a single finding.
  for (size_t j = 0; j < k && j < grp.SrvClsStnCls.size() && j < grp.SrvClsNatSrv.size(); ++j) {
    if (basic::ToText(grp.SrvClsStnCls[j]) == cls && basic::Equal(grp.SrvClsNatSrv[j], grp.CurNatSrv)) {
      check.Find("3", 1);
      return;
    }
  }
}

}  // namespace nimbrel
