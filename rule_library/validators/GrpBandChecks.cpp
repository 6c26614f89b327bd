/*
 * Judges one field of a group per method, taking the value from the GroupCheck and reporting
 * breaches through its Find. The run's context supplies direction, upper frequency and category
 * flags, so it must already describe the group in hand. Other stored fields are fetched through
 * ReadGroup or ReadNotice, and a failed read ends the method at that point. The methods keep no
 * state between calls and need no order among themselves.
 */
#include "GrpBandChecks.h"

#include <optional>
#include <string>
#include <vector>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "Statement.h"

namespace nimbrel {
namespace {

constexpr int16_t kValCatValNo = 21;         // the plan notice's validation category
constexpr int16_t kSrTypeValNo = 666;        // the group's sr_type
constexpr int16_t kSrvClsStnClsValNo = 631;  // srv_cls.stn_cls

// The plan's channels of category 5: the bandwidth (kHz) that a group whose
// first assignment lies at the channel's frequency (MHz) must have.
struct Channel {
  double freq_mhz;
  int32_t bdwdth;
  // The rule under which a wrong bandwidth at this frequency is reported.
  const char* rul_id;
};
// Each frequency appears once, so a group gets at most one channel finding. The frequencies are
// whole numbers, which a double holds exactly, so they can be compared with ==.
constexpr Channel kCat5Channels[] = {
    {13000, 500000, "6.1"}, {10825, 250000, "6.2"}, {11325, 250000, "6.2"}, {12875, 250000, "6.2"},
    {13125, 250000, "6.2"}, {4650, 300000, "6.3"},  {6875, 300000, "6.3"},
};

// The frequency (MHz) of the group's assignment number 1; 0 without one.
double FirstAssignment(int32_t grp_id) {
  auto st = GroupCheck::NoticeDb().Prepare("SELECT freq_mhz FROM assgn WHERE grp_id = ? AND seq_no = 1");
  st->Bind(std::vector<Value>{Value(grp_id)});
  return st->Step() ? basic::CDbl(st->Get(0)) : 0;
}

// False also when Compare gives no result, so AtMost and AtLeast can both fail for one value and
// neither may be replaced by the negation of the other.
bool AtMost(const Value& v, double limit) {
  const auto c = basic::Compare(v, Value(limit));
  return c && *c <= 0;
}

bool AtLeast(const Value& v, double limit) {
  const auto c = basic::Compare(v, Value(limit));
  return c && *c >= 0;
}

}  // namespace

void GrpBandChecks::plan_XtendValOfBdwdth(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  if (check.FatalOnGroup(check.ValNo())) return;
  if (GroupCheck::NoValue(check.FieldValue())) return;
  const int32_t b = basic::CLng(check.FieldValue());

  // Both ends are allowed: 1 and 54000 pass, 0 and 54001 are reported.
  if (ctx.ValCat12 && (b < 1 || b > 54000)) check.Find("4", 1);
  if (ctx.ValCat34 && (b < 1000 || b > 14000)) check.Find("3", 1);
  if (ctx.ValCat56) {
    Value category;
    if (!check.ReadNotice(kValCatValNo, category, GroupCheck::kRelatedFailed)) return;
    const double c = basic::CDbl(category);  // a category that is no number is a run-time error
    if (c == 5) {
      const double f = FirstAssignment(check.GrpId());
      // An assignment at 10825 requires exactly 250000, and 249999 is reported under "6.2". A
      // frequency outside the table, including the 0 that stands for no assignment, matches no
      // channel and gives no finding.
      for (const Channel& channel : kCat5Channels) {
        if (f == channel.freq_mhz && b != channel.bdwdth) check.Find(channel.rul_id, 1);
      }
    } else if (c == 6 && (b < 1 || b > 500000)) {
      check.Find("5", 1);
    }
  }
}

void GrpBandChecks::XtendValOfBdwdth(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  if (check.FatalOnGroup(check.ValNo())) return;
  if (GroupCheck::NoValue(ctx.CurGrpFreqMax) || GroupCheck::NoValue(check.FieldValue())) return;
  const int32_t b = basic::CLng(check.FieldValue());

  // Earth notices skip the sr_type ranges but still meet the reference limit below. An sr_type
  // other than "A", "P" or empty has no range here either.
  if (!ctx.IsEarthNtc) {
    Value sr;
    if (!check.ReadGroup(kSrTypeValNo, sr, GroupCheck::kReadFailed)) return;
    const std::string sr_type = GroupCheck::Trimmed(sr);
    if (sr_type == "A" && (b < 100 || b > 600000)) check.Find("2.2", 1);
    if ((sr_type.empty() || sr_type == "P") && (b < 1 || b > 3000000)) check.Find("2.1", 1);
  }

  // The limit of the first listed upper frequency that the group reaches;
  // above the last one no bandwidth is allowed.
  const double f_max = basic::CDbl(ctx.CurGrpFreqMax);
  // Entries are numbered from 1, and the search stops at the first match, so the list must ascend
  // by freq_hi for the nearest limit to be chosen. With upper frequencies 1000 and 3000, an f_max
  // of 1000 takes the first entry and 1001 the second.
  const ReferenceStore& refs = Refs();
  std::optional<int32_t> limit;
  for (int i = 1; i <= refs.RfBdwdthCount && !limit; ++i) {
    const auto k = static_cast<size_t>(i);
    if (refs.RfBdwdth.freq_hi[k] >= f_max) limit = refs.RfBdwdth.bdwdth_max[k];
  }
  if (!limit || b > *limit) check.Find("3", 1);
}

void GrpBandChecks::XtendValOfPwrMax(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  if (check.FatalOnGroup(check.ValNo())) return;
  const bool given = !GroupCheck::NoValue(check.FieldValue());
  // A missing power is excused when the group has an sr_type, so that field is read only in this
  // case.
  if (ctx.CurEmiRcp == "E" && !given) {
    Value sr;
    if (!check.ReadGroup(kSrTypeValNo, sr, GroupCheck::kRelatedFailed)) return;
    if (GroupCheck::Blank(sr)) check.Find("3", 1);
    return;
  }
  if (ctx.CurEmiRcp == "R" && ctx.IsIssBeam && given) check.Find("4", 1);
}

void GrpBandChecks::XtendValOfPfdPk7g(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  if (!GroupCheck::NoValue(check.FieldValue())) return;
  if (ctx.CurEmiRcp == "R") return;
  // The class list decides the result below, so a fatal finding on the classes stops the check as
  // well.
  if (check.FatalOnGroup(check.ValNo()) || check.FatalOnGroup(kSrvClsStnClsValNo)) return;
  bool ec = false;
  for (const Value& cls : check.Grp().SrvClsStnCls) ec = ec || GroupCheck::IsText(cls, "EC");
  if (!ec) return;
  // The group's range touches 6700-7075 MHz.
  if (AtMost(ctx.CurGrpFreqMin, 7075) && AtLeast(ctx.CurGrpFreqMax, 6700)) check.Find("3", 1);
}

void GrpBandChecks::XtendValOfFreqEdge(GroupCheck& check) {
  // The direction is the group row's own.
  const Value& emi_rcp = check.Grp().RowEmiRcp;
  const bool receiving = GroupCheck::IsText(emi_rcp, "R");
  if (!receiving && !GroupCheck::IsText(emi_rcp, "E")) return;
  // Stays false for a missing value, which is therefore reported like a frequency outside the
  // bands.
  bool inside = false;
  if (!GroupCheck::NoValue(check.FieldValue())) {
    const double f = basic::CDbl(check.FieldValue());
    for (const FreqBand& band : PlanBandsOf(emi_rcp.RawString())) inside = inside || band.Holds(f);
  }
  if (!inside) check.Find(receiving ? "3" : "4", 1);
}

}  // namespace nimbrel
