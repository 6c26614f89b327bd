#include "BasicRuleTable.h"

#include <cmath>
#include <exception>
#include <limits>

#include "BasicRuntime.h"
#include "BasicRules.h"
#include "EngineText.h"
#include "RuleStore.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel::engine {

namespace {

BasicRuleTable::Bound BoundOf(const std::string& flag) {
  if (flag == "I") return BasicRuleTable::Bound::kInclusive;
  if (flag == "E") return BasicRuleTable::Bound::kExclusive;
  return BasicRuleTable::Bound::kOther;
}

// The format of the field as the number-format and range tests read it: none
// when the field has no definition.
std::string_view FormatOf(const RuleStore& store, int16_t val_no) {
  const std::vector<std::string>& formats = store.VrDbStr.format;
  const auto i = static_cast<size_t>(store.FirstVrDbStrOfValNo(val_no));
  return i == 0 || i >= formats.size() ? std::string_view() : std::string_view(formats[i]);
}

}  // namespace

BasicRuleTable::Presence BasicRuleTable::PresenceOf(std::string_view mand_opt) noexcept {
  if (mand_opt == "M") return Presence::kMandatory;
  if (mand_opt == "O" || mand_opt == "C") return Presence::kOptional;
  if (mand_opt == "N") return Presence::kNotApplicable;
  if (mand_opt == "P") return Presence::kPlan;
  return Presence::kOther;
}

BasicRuleTable& BasicRuleTable::OfThread() {
  // Per thread, as the rule store it is made from.
  thread_local BasicRuleTable table;
  return table;
}

BasicRuleTable::Rule* BasicRuleTable::FindPreparing(const std::string& spa_earth, std::string_view decimal,
                                                    int16_t val_no) {
  if (val_no < 0) return nullptr;
  const uint64_t generation = RuleStoreNumberIndex::Generation();
  if (generation != generation_ || !SameShortText(spa_earth, spa_earth_) || !SameShortText(decimal, decimal_)) {
    slot_of_val_no_.clear();
    rules_.clear();
    generation_ = generation;
    spa_earth_ = spa_earth;
    decimal_ = decimal;
  }
  const auto at = static_cast<size_t>(val_no);
  if (at >= slot_of_val_no_.size()) slot_of_val_no_.resize(at + 1, 0);
  int32_t& slot = slot_of_val_no_[at];
  if (slot == 0) {
    const int row = Rules().FirstVrBasic(spa_earth, val_no);
    if (row == 0) return nullptr;  // asked again the long way, which reports it
    Rule rule;
    Prepare(rule, spa_earth, row, val_no);
    rules_.push_back(std::move(rule));
    slot = static_cast<int32_t>(rules_.size());
  }
  return &rules_[static_cast<size_t>(slot - 1)];
}

void BasicRuleTable::Prepare(Rule& rule, const std::string& spa_earth, int row, int16_t val_no) {
  const RuleStore& store = Rules();
  const RuleStore::VrBasicArrays& b = store.VrBasic;
  const auto r = static_cast<size_t>(row);
  rule.row = row;
  rule.presence = PresenceOf(TrimView(b.mand_opt.at(r)));
  const std::string& chk_type = b.chk_type[r];
  rule.chk_type = chk_type.size() == 1 && std::string_view("LRDTP").find(chk_type[0]) != std::string_view::npos
                      ? chk_type[0]
                      : '\0';
  rule.numeric = b.data_type[r] == "N";
  rule.qx_only = b.f_adm_qx[r] == "I";
  rule.ntc_code = b.ntc_code[r];
  rule.emi_rcp = b.emi_rcp[r];
  rule.cx_chk = b.cx_chk[r];
  rule.dupl_chk = b.dupl_chk[r];
  rule.dpnd_chk = b.dpnd_chk[r];
  rule.xtend_chk = b.xtend_chk[r];

  const std::string_view format = FormatOf(store, val_no);
  rule.format_has_point = format.find('.') != std::string_view::npos;
  try {
    rule.format_decimals = rule.format_has_point ? FormatDecimals(format, 0) : 0;
    rule.format_ready = true;
  } catch (const std::exception&) {
    rule.format_ready = false;
  }

  rule.range_ready = false;
  rule.range_whole_limit = 0;
  if (rule.chk_type == 'R') {
    try {
      constexpr double kInfinity = std::numeric_limits<double>::infinity();
      // A bound the rule leaves Null does not limit that side.
      const bool open_low = b.value_fr[r].IsNullOrEmpty();
      const bool open_high = b.value_to[r].IsNullOrEmpty();
      rule.low = open_low ? -kInfinity : NumberOfValue(b.value_fr[r]);
      rule.high = open_high ? kInfinity : NumberOfValue(b.value_to[r]);
      rule.low_flag = open_low ? Bound::kInclusive : BoundOf(b.f_inc_fr[r]);
      rule.high_flag = open_high ? Bound::kInclusive : BoundOf(b.f_inc_to[r]);
      rule.range_decimals = FormatDecimals(format, 5);
      // Rounding to fewer than no decimals raises: the test runs as stored.
      rule.range_ready = rule.range_decimals >= 0;
      // Half of 2^53 over the scale: a whole value times the scale stays an
      // exact whole number, with room to spare for the division's rounding.
      rule.range_whole_limit =
          rule.range_ready && rule.range_decimals <= 15 ? 0x1p52 / std::pow(10.0, rule.range_decimals) : 0;
    } catch (const std::exception&) {
      rule.range_ready = false;  // a bound that is no number: reported as the test runs
    }
  }

  rule.symbols.clear();
  if (rule.chk_type == 'L') {
    std::string folded;
    for (int i : store.AllVrBasLst(spa_earth, val_no)) {
      Fold(TrimView(store.VrBasLst.sym_lst.at(static_cast<size_t>(i))), folded);
      rule.symbols.insert(folded);
    }
  }
  rule.symbols_ready = !rule.symbols.empty();
  rule.few_symbols.clear();
  if (rule.symbols.size() <= kFewSymbols) rule.few_symbols.assign(rule.symbols.begin(), rule.symbols.end());
  rule.patterns_made = false;
}

void BasicRuleTable::MakePatterns(Rule& rule, const std::string& like_patt, const std::string& separator) {
  rule.patterns.clear();
  for (const std::string& pattern : SplitNonEmpty(like_patt, separator, -1, 0)) {
    rule.patterns.emplace_back(TrimView(pattern));
  }
  rule.patterns_separator = separator;
  rule.patterns_made = true;
}

// n = the whole number nearest |x| * 10^decimals, of D digits and no power of
// ten, and |x| * 10^decimals within 0.4 * 10^(D - 7) of it. Then y = n /
// 10^decimals lies at least 10^-decimals inside its decade, farther than x
// lies from y, so x has y's decimal exponent e = D - 1 - decimals; y is a
// multiple of 10^(e - 6), the unit of x's 7th digit (D <= 7), and x lies
// within 0.4 of that unit from y: rounded to 7 digits x is y, whose digits
// after the point are at most `decimals`. Between 1E-3 and 1E+6 e stays
// within the plain exponents. The product is exact to a relative 2^-53, far
// inside the margin of 0.1 unit left to the half.
bool BasicRuleTable::SingleWithinDecimals(float value, int decimals) noexcept {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  if (decimals < 0 || decimals > 7) return false;
  const double magnitude = std::fabs(static_cast<double>(value));
  if (!(magnitude >= 1e-3 && magnitude < 1e6)) return false;
  const double scaled = magnitude * kPowersOfTen[decimals];
  const double n = std::nearbyint(scaled);
  if (!(n >= 1 && n < 1e7)) return false;
  int digits = 1;
  while (digits < 7 && kPowersOfTen[digits] <= n) ++digits;
  if (n == kPowersOfTen[digits - 1]) return false;  // below it the digits are finer
  return std::fabs(scaled - n) < 0.4 * kPowersOfTen[digits] / 1e7;
}

void BasicRuleTable::Fold(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = FoldAscii(text[i]);
}

}  // namespace nimbrel::engine
