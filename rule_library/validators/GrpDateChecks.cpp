#include "GrpDateChecks.h"

#include <string>

#include "BasicRuntime.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "StoredValueError.h"

namespace nimbrel {
namespace {

constexpr int16_t kRefDateValNo = 11;   // the notice's reference date of the dates in use
constexpr int16_t kNtfRsnValNo = 13;    // the notice's notification reason
constexpr int16_t kValCatValNo = 21;    // the plan notice's validation category

// A date n calendar months after (before, for n below 0) `date`; the day of
// the month stays, or becomes the target month's last day.
double Months(double date, int n) { return basic::DateAdd("m", n, date); }

// The notice's reference date as read from the current values; one that is
// no date (a text a file's column holds) names its place.
double RefDate(const Value& ref) {
  return ConvertStored("notice", "d_rcv", ref, [](const Value& v) { return basic::CDate(v); });
}

}  // namespace

void GrpDateChecks::XtendValOfDInUse(GroupCheck& check) {
  const NoticeContext& ctx = CurNtc();
  const double d_in = basic::CDate(check.FieldValue());
  if (check.FatalOnNotice(kRefDateValNo) || check.FatalOnNotice(kNtfRsnValNo)) return;
  Value ref;
  if (!check.ReadNotice(kRefDateValNo, ref)) return;
  // A notice without its reference date (a stored Null reads back blank) is
  // judged against today, except by the administration.
  const double a = GroupCheck::Blank(ref) && !ctx.QXAdm ? basic::Today() : RefDate(ref);
  Value reason;
  if (!check.ReadNotice(kNtfRsnValNo, reason)) return;
  const std::string r = GroupCheck::Trimmed(reason);

  if (r == "N" && d_in > Months(a, 36)) check.Find("3.1", 1);
  if (r == "N" && ctx.IsEarthNtc && d_in < Months(a, -3)) check.Find("3.2", 1);
  if (r == "C" && d_in > Months(a, 78)) check.Find("4.1", 1);
  if (r == "D" && d_in > basic::DateAdd("d", 15, Months(a, 66))) check.Find("4.1", 1);
  if ((r == "C" || r == "D") && ctx.IsEarthNtc && d_in < a) check.Find("4.2", 1);
  if (r == "A" && d_in > Months(a, 84)) check.Find("5.1", 1);
  if (r == "A" && d_in < Months(a, -24)) check.Find("5.2", 1);
}

void GrpDateChecks::plan_XtendValOfDInUse(GroupCheck& check) {
  const double d_in = basic::CDate(check.FieldValue());
  if (check.FatalOnNotice(kRefDateValNo) || check.FatalOnNotice(kNtfRsnValNo)) return;
  Value ref;
  if (!check.ReadNotice(kRefDateValNo, ref)) return;
  const double a = RefDate(ref);
  Value reason;
  if (!check.ReadNotice(kNtfRsnValNo, reason)) return;
  const std::string r = GroupCheck::Trimmed(reason);
  // A category that cannot be read is none of "1" to "6": no finding.
  Value category;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo(" ", " ", 0, kValCatValNo, category, nbr, src, dscr, flag);
  const std::string c = flag == "S" || flag == "E" ? std::string() : GroupCheck::Trimmed(category);

  if (c == "1") {
    if (d_in < a) check.Find("3.1", 1);
    if (d_in > Months(a, 96)) check.Find("3.2", 1);
  } else if (c == "2") {
    if (d_in < Months(a, 3) || d_in > Months(a, 36)) check.Find("3.3", d_in < a ? 1 : 2);
  } else if (c == "3" || c == "4") {
    if (r == "N" && d_in > Months(a, 36)) check.Find("5.1", 1);
    if (r == "N" && d_in < Months(a, -3)) check.Find("5.2", 1);
    if (r == "B" && d_in > Months(a, 78)) check.Find("5.3", 1);
    if (r == "B" && d_in < a) check.Find("5.4", 1);
  } else if (c == "5") {
    if (d_in < Months(a, 24) || d_in > Months(a, 96)) check.Find("4.1", 1);
  } else if (c == "6") {
    if (d_in > Months(a, 36)) check.Find("4.2", 1);
  }
}

void GrpDateChecks::XtendValOfFAp30bArt6(GroupCheck& check) {
  if (check.FatalOnGroup(check.ValNo())) return;
  if (CurNtc().NtcProv == "A30B#6.25" && !GroupCheck::IsText(check.FieldValue(), "Y")) check.Find("3", 1);
}

}  // namespace nimbrel
