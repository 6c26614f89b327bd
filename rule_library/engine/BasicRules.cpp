#include "BasicRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "BasicRuleTable.h"
#include "BasicRuntime.h"
#include "Connection.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "Recordset.h"
#include "ReferenceTests.h"
#include "RuleLookup.h"
#include "RuleStore.h"
#include "ThreadPointer.h"

namespace nimbrel {

using engine::IsBlank;
using engine::IsLetter;
using engine::SetText;
using engine::SetLetter;
using engine::TrimView;

namespace {

// The validation number whose current notice-level value is the plan
// category of the notice.
constexpr int16_t kPlanCategoryValNo = 21;

std::optional<double> DateOf(const Value& v) {
  if (v.IsDate()) return v.RawDouble();
  if (!v.IsString()) return std::nullopt;
  Value text{basic::Trim(v.RawString())};
  if (!basic::IsDate(text)) return std::nullopt;
  return basic::CDate(text);
}

// The plan category stored for the notice, then its plan option for the
// field. Flag " " or the failing lookup's letter with its triple.
void ReadPlanOption(int16_t ValNo, Value& plan_option, int32_t& nbr, std::string& src, std::string& dscr,
                    std::string& flag) {
  flag = ' ';
  Value category;
  GetValueDefinedByValNo(" ", " ", 0, kPlanCategoryValNo, category, nbr, src, dscr, flag);
  if (IsLetter(flag, 'S') || IsLetter(flag, 'E')) return;
  GetPlanMandOpt(ValNo, basic::ToText(category), plan_option, nbr, src, dscr, flag);
}

// The element of the first basic rule of the kind and number; NtcCode and
// MsgEmiRcp receive its ntc_code and emi_rcp. 0 with "S" and the triple
// when there is none; 0 with "E" on a run-time error.
int FindValRule(const std::string& SpaEarth, int16_t ValNo, std::string& MsgEmiRcp, std::string& NtcCode,
                int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  ErrNbr = 0;
  ErrSrc = ' ';
  ErrDscr = ' ';
  try {
    const RuleStore& store = Rules();
    const int i = store.FirstVrBasic(SpaEarth, ValNo);
    if (i == 0) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = " subroutine GetValRules ";
      ErrDscr = "field name not found in the table vr_basic; field number:  " + std::to_string(ValNo);
      return 0;
    }
    const auto row = static_cast<size_t>(i);
    NtcCode = store.VrBasic.ntc_code.at(row);
    MsgEmiRcp = store.VrBasic.emi_rcp.at(row);
    return i;
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
    return 0;
  }
}

// The digits, sign and decimal sign test of IsNumericText on the text.
bool NumericText(std::string_view text, std::string_view decimal) {
  if (TrimView(text).empty()) return false;
  int digits = 0;
  int decimals = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
      ++i;
    } else if (c == '+' || c == '-') {
      if (i != 0) return false;  // a sign only in front
      ++i;
    } else if (text.compare(i, decimal.size(), decimal) == 0) {
      ++decimals;
      i += decimal.size();
    } else {
      return false;  // blanks and every other character
    }
  }
  return digits > 0 && decimals <= 1;
}

// A field value's text as the numeric tests read it (engine::RegionalText),
// made at most once per evaluation: a text is read where it is, any other
// value is written once for every test that reads it.
class ValueText {
 public:
  explicit ValueText(const Value& value) : value_(value) {}
  std::string_view Get() {
    if (value_.IsString()) return value_.RawString();
    if (!made_) {
      text_ = engine::RegionalText(value_);
      made_ = true;
    }
    return text_;
  }

 private:
  const Value& value_;
  bool made_ = false;
  std::string text_;
};

// The decimal sign is one character that is no digit and no sign.
bool PlainDecimalSign(std::string_view decimal) {
  return decimal.size() == 1 && !std::isdigit(static_cast<unsigned char>(decimal[0])) && decimal[0] != '+' &&
         decimal[0] != '-';
}

// IsNumericText over the value's text. A 16- or 32-bit integer is written as
// digits with a leading "-" at most, which is always numeric. So is a Double
// from 1E-4 up to below 1E+14 (a Single: below 1E+6) or 0, which the run
// writes without an exponent (basic::CStr: plain digits for decimal
// exponents -4 up to the digits shown, 15 or 7, less one; the rounding to
// those digits cannot leave these ranges), as long as the decimal sign put
// in for the "." is one character that is no digit and no sign.
bool IsNumericValue(const Value& value, ValueText& text, std::string_view decimal) {
  if (value.IsNull()) return false;
  const VType type = value.Type();
  if (type == VType::Integer || type == VType::Long) return true;
  if (PlainDecimalSign(decimal) && (type == VType::Double || type == VType::Single)) {
    const double x = std::fabs(value.NumberAsDouble());
    if (x == 0 || (x >= 1e-4 && x < (type == VType::Double ? 1e14 : 1e6))) return true;
  }
  return NumericText(text.Get(), decimal);
}

// ChkNumFormat over the value's text.
void CheckNumFormat(int16_t ValNo, ValueText& value_text, bool& Ok, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  Ok = false;
  try {
    // GetFieldFormat's answer read in place: no field definition (or none
    // readable) leaves the format empty.
    const std::vector<std::string>& formats = Rules().VrDbStr.format;
    const auto i = static_cast<size_t>(Rules().FirstVrDbStrOfValNo(ValNo));
    const std::string_view format = i == 0 || i >= formats.size() ? std::string_view() : formats[i];
    if (format.find('.') == std::string_view::npos) {
      Ok = true;
      return;
    }
    const int decimals = engine::FormatDecimals(format, 0);
    const std::string_view text = value_text.Get();
    const size_t d = text.find(engine::RegionalDecimal());
    if (d == std::string_view::npos) {
      Ok = true;
      return;
    }
    Ok = static_cast<int>(TrimView(text).size()) - static_cast<int>(d + 1) <= decimals;
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

// A Double that the run writes (basic::CStr: 15 significant digits, plain
// digits for decimal exponents -4 to 14) with at most `decimals` digits after
// the point, told without writing it; false when that is not plain (the
// caller then counts the written digits). |x| * 10^decimals rounding to a
// whole n below 10^15 puts x within a relative 2^-53 of n / 10^decimals, a
// number of at most 15 significant digits, well inside half a unit of its
// 15th digit (a relative 5e-16 at least): x is written as that number, whose
// digits after the point are at most `decimals`. Between 1E-3 and 1E+14 the
// written number stays within the plain exponents.
bool WithinDecimals(double x, int decimals) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
  if (decimals < 0 || decimals >= static_cast<int>(std::size(kPowersOfTen))) return false;
  const double magnitude = std::fabs(x);
  if (!(magnitude >= 1e-3 && magnitude < 1e14)) return false;
  const double scaled = magnitude * kPowersOfTen[decimals];
  return scaled < 1e15 && scaled == static_cast<double>(static_cast<int64_t>(scaled));
}

// basic::Round(x, decimals), a whole x below whole_limit (the rule's
// range_whole_limit, 2^52 / 10^decimals) taken as it is: x * 10^decimals is
// then an exact whole number below 2^53, which the rounding keeps, and
// dividing it by the scale gives x back exactly. Other values are rounded.
double RoundForRange(double x, int decimals, double whole_limit) {
  if (std::fabs(x) < whole_limit && x == static_cast<double>(static_cast<int64_t>(x))) return x;
  return basic::Round(x, decimals);
}

// CheckNumFormat with the field's format read once (rule.format_ready).
bool FormatAllows(const engine::BasicRuleTable::Rule& rule, const Value& value, ValueText& value_text,
                  std::string_view decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr) {
  if (!rule.format_has_point) return true;
  try {
    // A number's decimals counted without writing it, where the text would
    // have one decimal sign of one character that no digit or sign can be
    // taken for (the text is then digits, a leading "-" and that sign).
    if (PlainDecimalSign(decimal) && (value.Type() == VType::Double || value.Type() == VType::Single)) {
      if (value.Type() == VType::Double && WithinDecimals(value.RawDouble(), rule.format_decimals)) return true;
      if (value.Type() == VType::Single &&
          engine::BasicRuleTable::SingleWithinDecimals(value.RawSingle(), rule.format_decimals)) {
        return true;
      }
      // No decimals written: no decimal sign to count from.
      if (const std::optional<int> decimals = basic::WrittenDecimals(value)) {
        return *decimals == 0 || *decimals <= rule.format_decimals;
      }
    }
    const std::string_view text = value_text.Get();
    const size_t d = text.find(decimal);
    if (d == std::string_view::npos) return true;
    return static_cast<int>(TrimView(text).size()) - static_cast<int>(d + 1) <= rule.format_decimals;
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    return false;
  }
}

// The entries EvalBasicRules re-creates: the most results one evaluation
// can record.
constexpr int kBasicResults = 10;

// IsNumericValue of the field's value, worked out once for the tests that
// ask (the number-format and the range test); asked again where working it
// out raised, as each test then skips itself.
class NumericAnswer {
 public:
  bool Of(const Value& value, ValueText& text, std::string_view decimal) {
    if (!known_) {
      numeric_ = IsNumericValue(value, text, decimal);
      known_ = true;
    }
    return numeric_;
  }

 private:
  bool known_ = false;
  bool numeric_ = false;
};

}  // namespace

void EvalBasicRules(const std::string& /*BeamName*/, const std::string& /*EmiRcp*/, int32_t /*GrpId*/,
                    const std::string& TableName, const std::string& FieldName, Value& FieldValue,
                    std::string& NtcCode, std::string& MsgEmiRcp, int16_t ValNo, RuleResults& Results, bool& CxChk,
                    bool& DuplChk, bool& DpndChk, bool& XtendChk, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Status) {
  using Presence = engine::BasicRuleTable::Presence;
  using Bound = engine::BasicRuleTable::Bound;
  SetLetter(Status, ' ');
  Results.Recreate(kBasicResults);
  Results.nMsg = 0;

  const NoticeContext& ctx = engine::ThreadPointer<NoticeContext, &CurNtc>();
  const std::string_view decimal = ctx.RegDecimal.empty() ? std::string_view(".") : std::string_view(ctx.RegDecimal);
  int32_t nbr = 0;
  std::string src = " ", dscr = " ", flag = " ";
  // The rule as prepared once for the kind and number; a rule the table
  // cannot keep is prepared here, after the look-up that reports its absence.
  // The scratch rule is made only then, on the heap: most fields never need
  // it, and an empty one in the frame would be cleared for every field.
  engine::BasicRuleTable::Rule* rule = nullptr;
  std::unique_ptr<engine::BasicRuleTable::Rule> scratch;
  try {
    rule = engine::ThreadPointer<engine::BasicRuleTable, &engine::BasicRuleTable::OfThread>().Find(
        ctx.SpaEarth, decimal, ValNo);
  } catch (const std::exception&) {
    rule = nullptr;
  }
  if (rule == nullptr) {
    const int row = FindValRule(ctx.SpaEarth, ValNo, MsgEmiRcp, NtcCode, nbr, src, dscr, flag);
    if (IsLetter(flag, 'E') || IsLetter(flag, 'S')) {
      Results.nMsg = 1;
      Results[1].RulId = "1";
      Results[1].MsgType = "R";
      Results[1].MsgSeqNo = 19;
      ErrNbr = nbr;
      ErrSrc = src;
      ErrDscr = dscr;
      Status = "F";
      return;
    }
    scratch = std::make_unique<engine::BasicRuleTable::Rule>();
    rule = scratch.get();
    engine::BasicRuleTable::Prepare(*rule, ctx.SpaEarth, row, ValNo);
  } else {
    SetText(NtcCode, rule->ntc_code);
    SetText(MsgEmiRcp, rule->emi_rcp);
  }
  const auto row = static_cast<size_t>(rule->row);
  CxChk = rule->cx_chk;
  DuplChk = rule->dupl_chk;
  DpndChk = rule->dpnd_chk;
  XtendChk = rule->xtend_chk;
  ValueText value_text(FieldValue);  // read only once FieldValue is final (after the presence tests)
  NumericAnswer numeric;             // likewise

  // Taken in line where a result is recorded ([[gnu::always_inline]]): called
  // out of line, its closure would be built for every field, and most fields
  // record nothing.
  auto record = [&] [[gnu::always_inline]] (const char* rul_id, int16_t number, const char* kind) {
    Results.nMsg = static_cast<int16_t>(Results.nMsg + 1);
    RuleResults::Entry& entry = Results[Results.nMsg];
    entry.RulId = rul_id;
    entry.MsgSeqNo = number;
    entry.MsgType = kind;
    if (kind[0] == 'R') {
      Status = "E";
      ErrNbr = nbr;
      ErrSrc = src;
      ErrDscr = dscr;
    } else {
      SetLetter(Status, ' ');
    }
  };

  if (rule->qx_only && !ctx.QXAdm) return;

  Presence presence = rule->presence;
  // ---- presence -------------------------------------------------------------
  try {
    if (presence == Presence::kPlan) {
      Value plan_option;
      ReadPlanOption(ValNo, plan_option, nbr, src, dscr, flag);
      if (IsLetter(flag, 'S') || IsLetter(flag, 'E')) {
        record("", 44, "R");
        return;
      }
      if (IsBlank(plan_option)) {
        // The field has no place in a notice of this plan category.
        CxChk = DuplChk = DpndChk = XtendChk = false;
        return;
      }
      presence = engine::BasicRuleTable::PresenceOf(basic::Trim(basic::ToText(plan_option)));
    }
  } catch (const std::exception&) {
    // a failing step is skipped
  }
  try {
    if (presence == Presence::kMandatory) {
      if (FieldValue.IsNull()) {
        record("1", 1, "V");
        return;
      }
      if (rule->chk_type == 'D' && basic::IsDate(FieldValue) && basic::Year(basic::CDate(FieldValue)) < 1900) {
        FieldValue = Value::Null();  // the zero date of an empty date column
        record("1", 1, "V");
        return;
      }
      if (IsBlank(FieldValue)) {
        record("1", 1, "V");
        return;
      }
    } else if (presence == Presence::kOptional) {
      if (IsBlank(FieldValue)) return;
    } else if (presence == Presence::kNotApplicable) {
      if (IsBlank(FieldValue)) return;
      record("1", 1, "V");
      return;
    }
  } catch (const std::exception&) {
  }
  const bool present = !IsBlank(FieldValue);

  // ---- value tests ------------------------------------------------------------
  if (rule->chk_type == 'L' && present) {
    try {
      bool found = false;
      if (rule->symbols_ready) {
        // ChkSymbolList against the symbols folded once.
        SetLetter(flag, ' ');
        try {
          if (!FieldValue.IsNull()) {
            const std::string_view text = TrimView(value_text.Get());
            if (!rule->few_symbols.empty()) {
              found = std::any_of(rule->few_symbols.begin(), rule->few_symbols.end(), [&](const std::string& symbol) {
                return engine::BasicRuleTable::SameFolded(text, symbol);
              });
            } else {
              std::string folded;
              engine::BasicRuleTable::Fold(text, folded);
              found = rule->symbols.count(folded) != 0;
            }
          }
        } catch (const std::exception& e) {
          FillErrorTriple(e, "", nbr, src, dscr);
          flag = "E";
        }
      } else {
        std::vector<std::string>& symbols = Engine().Symbols;
        int16_t count = 0;
        flag = " ";
        GetVrBasLst(ctx.SpaEarth, ValNo, symbols, count, nbr, src, dscr, flag);
        if (IsLetter(flag, 'E') || IsLetter(flag, 'S')) {
          record("2", 35, "R");
          return;
        }
        flag = " ";
        ChkSymbolList(FieldValue, symbols, count, found, nbr, src, dscr, flag);
      }
      if (IsLetter(flag, 'E')) {
        record("2", 36, "R");
        return;
      }
      if (!found) {
        record("2", 1, "V");
        return;
      }
    } catch (const std::exception&) {
    }
  }

  if (rule->numeric) {
    try {
      if (!numeric.Of(FieldValue, value_text, decimal)) {
        record("2", 1, "V");
        return;
      }
      bool ok = false;
      if (rule->format_ready) {
        ok = FormatAllows(*rule, FieldValue, value_text, decimal, nbr, src, dscr);
      } else {
        CheckNumFormat(ValNo, value_text, ok, nbr, src, dscr, flag);
      }
      if (!ok) record("2", 2, "V");
    } catch (const std::exception&) {
    }
  }

  if (rule->chk_type == 'R') {
    try {
      if (!numeric.Of(FieldValue, value_text, decimal)) {
        record("2", 1, "V");
        return;
      }
      bool in_range = false;
      SetLetter(flag, ' ');
      try {
        // A number is read where it is (NumberOfValue's answer for it).
        const double value =
            FieldValue.IsNumber() ? FieldValue.NumberAsDouble() : engine::NumberOfValue(FieldValue);
        if (rule->range_ready) {
          // ChkRange with the bounds and decimals read once.
          const double r = RoundForRange(value, rule->range_decimals, rule->range_whole_limit);
          const bool above = rule->low_flag == Bound::kInclusive ? rule->low <= r : rule->low < r;
          const bool below = rule->high_flag == Bound::kInclusive ? r <= rule->high : r < rule->high;
          in_range = rule->low_flag != Bound::kOther && rule->high_flag != Bound::kOther && above && below;
        } else {
          constexpr double kInfinity = std::numeric_limits<double>::infinity();
          const RuleStore::VrBasicArrays& stored = Rules().VrBasic;
          const std::string& f_inc_fr = stored.f_inc_fr[row];
          const std::string& f_inc_to = stored.f_inc_to[row];
          const Value& value_fr = stored.value_fr[row];
          const Value& value_to = stored.value_to[row];
          // A bound the rule leaves Null does not limit that side.
          const bool open_low = value_fr.IsNullOrEmpty();
          const bool open_high = value_to.IsNullOrEmpty();
          const double low = open_low ? -kInfinity : engine::NumberOfValue(value_fr);
          const double high = open_high ? kInfinity : engine::NumberOfValue(value_to);
          ChkRange(ValNo, value, open_low ? std::string("I") : f_inc_fr, low, open_high ? std::string("I") : f_inc_to,
                   high, in_range, nbr, src, dscr, flag);
        }
      } catch (const std::exception& e) {
        FillErrorTriple(e, "", nbr, src, dscr);
        flag = "E";
      }
      if (IsLetter(flag, 'E')) {
        record("2", 37, "R");
        return;
      }
      if (!in_range) {
        record("2", 1, "V");
        return;
      }
    } catch (const std::exception&) {
    }
  }

  if (rule->chk_type == 'D' && present) {
    try {
      const std::optional<double> value = DateOf(FieldValue);
      if (!value) {
        record("2", 1, "V");
        return;
      }
      const RuleStore::VrBasicArrays& stored = Rules().VrBasic;
      const Value& d_fr = stored.d_fr[row];
      const Value& d_to = stored.d_to[row];
      if (!(IsBlank(d_fr) && IsBlank(d_to))) {
        const std::optional<double> low = DateOf(d_fr);
        std::optional<double> high = DateOf(d_to);
        if (!high) high = basic::Now();
        if (low && *value < *low) {
          record("2", 1, "V");
          return;
        }
        if (*value > *high) {
          record("2", 1, "V");
          return;
        }
      }
    } catch (const std::exception&) {
    }
  }

  if (rule->chk_type == 'T') {
    try {
      bool found = false;
      SetLetter(flag, ' ');
      EngineState& state = Engine();
      // ChkRefTable trims the names and the text itself; a text value is
      // passed where it is, any other as ToText writes it.
      const std::string other = FieldValue.IsString() ? std::string() : basic::ToText(FieldValue);
      const std::string& text = FieldValue.IsString() ? FieldValue.RawString() : other;
      ChkRefTable(TableName, FieldName, text, state.RefCtryAdm, state.RefOrgAdms, found, nbr, src, dscr, flag);
      if (IsLetter(flag, 'E')) {
        // Unreported, the field would pass untested.
        record("2", kRefTestFailedMsg, "R");
        return;
      }
      if (!found) {
        record("2", 1, "V");
        return;
      }
    } catch (const std::exception&) {
    }
  }

  if (rule->chk_type == 'P') {
    try {
      const std::string separator = engine::PatternSeparator();
      if (!rule->patterns_made || rule->patterns_separator != separator) {
        engine::BasicRuleTable::MakePatterns(*rule, Rules().VrBasic.like_patt[row], separator);
      }
      const std::string value = basic::Trim(basic::ToText(FieldValue));
      bool matched = false;
      for (const std::string& pattern : rule->patterns) {
        if (basic::Like(value, pattern)) {
          matched = true;
          break;
        }
      }
      if (!matched) record("2", 1, "V");
    } catch (const std::exception&) {
    }
  }
}

void GetValRules(const std::string& SpaEarth, int16_t ValNo, std::string& MsgEmiRcp, std::string& NtcCode,
                 EngineState::BasicRuleRow& Rule, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                 std::string& Flag) {
  const int i = FindValRule(SpaEarth, ValNo, MsgEmiRcp, NtcCode, ErrNbr, ErrSrc, ErrDscr, Flag);
  if (i == 0) return;
  const auto row = static_cast<size_t>(i);
  const RuleStore::VrBasicArrays& b = Rules().VrBasic;
  Rule.ntc_code = b.ntc_code[row];
  Rule.emi_rcp = b.emi_rcp[row];
  Rule.f_adm_qx = b.f_adm_qx[row];
  Rule.chk_type = b.chk_type[row];
  Rule.data_type = b.data_type[row];
  Rule.mand_opt = b.mand_opt[row];
  Rule.f_inc_fr = b.f_inc_fr[row];
  Rule.value_fr = b.value_fr[row];
  Rule.f_inc_to = b.f_inc_to[row];
  Rule.value_to = b.value_to[row];
  Rule.d_fr = b.d_fr[row];
  Rule.d_to = b.d_to[row];
  Rule.bool_expr = b.bool_expr[row];
  Rule.like_patt = b.like_patt[row];
  Rule.rf_table = b.rf_table[row];
  Rule.cx_chk = b.cx_chk[row];
  Rule.dupl_chk = b.dupl_chk[row];
  Rule.dpnd_chk = b.dpnd_chk[row];
  Rule.xtend_chk = b.xtend_chk[row];
}

void GetVrBasLst(const std::string& SpaEarth, int16_t ValNo, std::vector<std::string>& Symbols, int16_t& Count,
                 int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  Count = 0;
  try {
    const RuleStore& store = Rules();
    const std::vector<int>& rows = store.AllVrBasLst(SpaEarth, ValNo);
    if (Symbols.size() < rows.size() + 1) Symbols.resize(rows.size() + 1);
    for (int i : rows) {
      ++Count;
      Symbols[static_cast<size_t>(Count)] = store.VrBasLst.sym_lst.at(static_cast<size_t>(i));
    }
    if (Count == 0) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine GetVrBasLst";
      ErrDscr = "Requested data not found";
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetPlanMandOpt(int16_t ValNo, const std::string& FValCat, Value& MandOpt, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  try {
    const std::shared_ptr<Connection>& cn = CurNtc().ValDbCn;
    if (!cn) Raise(err::kObjectNotSet, "GetPlanMandOpt");
    const std::array<Value, 2> params = {Value(ValNo), Value(FValCat)};
    auto rs = cn->OpenRecordset("SELECT mand_opt FROM vr_plan_mand_opt WHERE val_no = ? AND f_val_cat = ?",
                                RecordsetType::ForwardOnly, LockType::ReadOnly, params);
    MandOpt = rs->Eof() ? Value(std::string()) : rs->Field("mand_opt");
    rs->Close();
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

bool IsNumericText(const Value& FieldValue) {
  ValueText text(FieldValue);
  return IsNumericValue(FieldValue, text, engine::RegionalDecimal());
}

void ChkNumFormat(int16_t ValNo, const Value& FieldValue, bool& Ok, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag) {
  ValueText text(FieldValue);
  CheckNumFormat(ValNo, text, Ok, ErrNbr, ErrSrc, ErrDscr, Flag);
}

std::vector<std::string> SplitNonEmpty(std::string_view Text, std::string_view Separator, int32_t Limit,
                                       int32_t /*Compare*/) {
  std::vector<std::string> parts;
  if (Separator.empty()) {
    if (!Text.empty()) parts.emplace_back(Text);
    return parts;
  }
  size_t start = 0;
  int32_t made = 0;
  while (true) {
    const bool last = Limit >= 0 && made + 1 >= Limit;
    const size_t at = last ? std::string_view::npos : Text.find(Separator, start);
    const std::string_view part = Text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    ++made;
    // A part that still holds the separator (the rest after the limit) is dropped too.
    if (!part.empty() && part.find(Separator) == std::string_view::npos) parts.emplace_back(part);
    if (at == std::string_view::npos) break;
    start = at + Separator.size();
  }
  return parts;
}

void ChkIfFieldIsMandatory(const std::string& SpaEarth, int16_t ValNo, std::string& MandOpt,
                           std::string& DataType, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                           std::string& Flag) {
  try {
    const RuleStore& store = Rules();
    const int i = store.FirstVrBasic(SpaEarth, ValNo);
    if (i == 0) {
      Flag = 'S';
      ErrNbr = 0;
      ErrSrc = "Error in routine ChkIfFieldIsMandatory for the field defined by  " + std::to_string(ValNo);
      ErrDscr = "ValNo not found in arrays corresponding to VrBasic table";
      return;
    }
    MandOpt = store.VrBasic.mand_opt.at(static_cast<size_t>(i));
    DataType = store.VrBasic.data_type.at(static_cast<size_t>(i));
    if (MandOpt != "P") return;
    Value plan_option;
    std::string flag;
    ReadPlanOption(ValNo, plan_option, ErrNbr, ErrSrc, ErrDscr, flag);
    if (IsLetter(flag, 'S') || IsLetter(flag, 'E')) {
      Flag = 'E';
      return;
    }
    MandOpt = IsBlank(plan_option) ? std::string("O") : basic::ToText(plan_option);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

}  // namespace nimbrel
