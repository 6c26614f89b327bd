/*
 * Reads a notice's header texts by id and sorts notices by comparing whole provision, reason and
 * type texts. CheckNtcId hands out its texts untrimmed, with a single space for Null.
 * IsPlanListProv and IsNgR46Prov trim the provision themselves, but GetValCat compares it as
 * given, so a provision with a trailing blank gets category 0 there. The functions keep no state
 * of their own; CheckNtcId takes its connection from the thread's NoticeContext, which must be set
 * first.
 */
#include "NoticeClassification.h"

#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <string_view>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "NoticeContext.h"
#include "Statement.h"

namespace nimbrel {
namespace {

// Compares whole texts, not prefixes: "4.1.2" does not match an entry "4.1.26".
bool OneOf(std::string_view s, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A text value equal to text; Null never is.
bool TextIs(const Value& v, std::string_view text) { return v.IsString() && v.RawString() == text; }

}  // namespace

bool CheckNtcId(int32_t ntcId, std::string& ntc_type, std::string& act_code, std::string& prov,
                std::string& st_cur, std::string& f_aa_type, std::string& ntf_rsn, std::string& plan_id,
                std::string& Flag) {
  // Blanked before anything can fail, so a false result with " " means no such row and one with
  // "E" means a failure.
  Flag = ' ';
  try {
    // A missing connection raises inside the try, so the caller gets Flag "E" and no exception.
    auto& cn = CurNtc().NtcDbCn;
    if (!cn) Raise(err::kObjectNotSet, "CheckNtcId");
    // The column order here fixes the numbers passed to text() below: 1 is act_code and 2 is
    // ntc_type, the reverse of the parameter order.
    auto st = cn->Prepare(
        "SELECT ntc_id, act_code, ntc_type, prov, ntf_rsn, st_cur, f_aa_type, plan_id FROM notice"
        " WHERE ntc_id = ?");
    const std::array<Value, 1> params{Value(ntcId)};
    st->Bind(params);
    if (!st->Step()) return false;
    auto text = [&](int column) {
      const Value v = st->Get(column);
      return v.IsNull() ? std::string(" ") : basic::ToText(v);
    };
    // Read all before assigning, so that a failure leaves the caller's texts whole.
    std::string type = text(2), code = text(1), provision = text(3), status = text(5), aa_type = text(6),
                reason = text(4), plan = text(7);
    // Moving a string does not throw, so from here on all seven outputs change together.
    ntc_type = std::move(type);
    act_code = std::move(code);
    prov = std::move(provision);
    st_cur = std::move(status);
    f_aa_type = std::move(aa_type);
    ntf_rsn = std::move(reason);
    plan_id = std::move(plan);
    return true;
  } catch (const std::exception&) {
    Flag = 'E';
    return false;
  }
}

bool IsPlanListProv(const std::string& Prov) {
  return OneOf(basic::Trim(Prov), {"4.1.26", "4.1.3", "4.1.27", "4.1.12", "4.1.23", "5.1.2", "5.3.2", "4.2.6",
                                   "4.2.16", "4.2.24", "6.2", "6.12", "6.24", "6.43", "6.58", "7.3", "8.2"});
}

bool IsNgR46Prov(const std::string& Prov, const Value& AaType) {
  // AaType counts only when the provision does not match; a Null or non-text AaType then gives
  // false.
  if (OneOf(basic::Trim(Prov), {"RS46", "S9.11A", "9.11A"})) return true;
  return TextIs(AaType, "R");
}

int16_t GetValCat(const Value& NtfRsn, const Value& Prov) {
  // The reasons' provision lists do not overlap, so the first match decides.
  if (!NtfRsn.IsString() || !Prov.IsString()) return 0;
  const std::string& reason = NtfRsn.RawString();
  const std::string& prov = Prov.RawString();
  // The reason picks the branch before the provision is looked at: "8.1" gives 6 under "N" and
  // under "P", but 0 under "B".
  if (reason == "B") {
    if (OneOf(prov, {"4.1.3", "4.1.23", "4.2.6", "4.1.12", "4.2.16", "4.2.24", "4.1.26", "4.1.27", "RS548",
                     "RES42"})) {
      return 1;
    }
    if (prov == "A30-30A") return 3;
  } else if (reason == "N") {
    if (OneOf(prov, {"5.1.2", "5.1.6", "5.3.2", "30-30A#5.2.2", "A30#5.2.2", "A30A#5.2.2", "5.1.2/5.1.6"})) {
      return 2;
    }
    if (prov == "11.2") return 4;
    if (OneOf(prov, {"8.1", "A30B#8.1"})) return 6;
  } else if (reason == "P") {
    if (OneOf(prov, {"6.1", "6.38", "6.57", "6.54", "6.25", "A30B#6.1A", "A30B#6.1M", "A30B#6.1C", "A30B#6.1T",
                     "A30B#6.17", "A30B#6.25", "A30B#6.30"})) {
      return 5;
    }
    if (OneOf(prov, {"8.1", "A30B#8.1"})) return 6;
    if (OneOf(prov, {"7.2", "A30B#7.2"})) return 7;
  }
  return 0;
}

std::string NoticeFieldText(const std::string& field, const Value& value) {
  // Null is tested before the conversion, and trimming comes before the empty test, so a value of
  // blanks only is also reported as empty.
  const std::string text = value.IsNullOrEmpty() ? std::string() : basic::Trim(basic::ToText(value));
  if (text.empty()) return " (notice." + field + " is empty)";
  return " (notice." + field + " '" + text + "')";
}

}  // namespace nimbrel
