#pragma once
// BasicRuleTable: the basic rules of the run's kind in the form the basic-rule
// evaluation tests with, made once per rule rather than once per field of
// every row: the presence and test letters read, the field's number format
// reduced to its decimals, the numeric range bounds as numbers, the allowed
// symbols trimmed and folded to lower case, the patterns split.
//
// What a prepared rule holds is derived from the store's vr_basic, vr_bas_lst
// and vr_db_str tables and from the run's regional decimal sign (the bounds
// are read with it). The table is emptied when any of them may have changed:
// the store's loaders rebuild a table's number index whenever they re-create
// the table (RuleStoreNumberIndex::Generation moves), and the decimal sign is
// compared at every look-up. The patterns also depend on the list separator,
// which the rule keeps beside them and the evaluation compares. Nothing else
// of a rule table changes during a run (only the current-value slots do), and
// a run writes its report to the notice database, never to these tables, so
// nothing stale is read.
//
// One table per thread (OfThread), as the rule store it derives from. A
// prepared rule stays valid until the next Find on the same thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "EngineText.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel::engine {

class BasicRuleTable {
 public:
  // The trimmed mand_opt of the rule (or the plan option).
  enum class Presence : uint8_t { kMandatory, kOptional, kNotApplicable, kPlan, kOther };
  static Presence PresenceOf(std::string_view trimmed_mand_opt) noexcept;

  enum class Bound : uint8_t { kInclusive, kExclusive, kOther };

  struct Rule {
    int row = 0;  // the rule's element in Rules().VrBasic; 0 when not prepared
    Presence presence = Presence::kOther;
    char chk_type = '\0';  // chk_type when it is exactly one of L R D T P, else '\0'
    bool numeric = false;  // data_type "N"
    bool qx_only = false;  // f_adm_qx "I"
    // Copies of the row's columns the caller receives, kept beside the rest
    // so that an evaluation reads one place.
    std::string ntc_code, emi_rcp;
    bool cx_chk = false, dupl_chk = false, dpnd_chk = false, xtend_chk = false;

    // The field's format (vr_db_str of the number; none when the field has
    // no definition): whether it has a "." and the decimals the number-format
    // test allows (FormatDecimals(format, 0)); format_ready is false when they
    // could not be found (the test then runs as stored).
    bool format_ready = false;
    bool format_has_point = false;
    int format_decimals = 0;
    // The bounds as numbers (an open side infinite, its flag inclusive) and
    // the decimals the value is rounded to (FormatDecimals(format, 5));
    // range_ready is false when a bound is no number or the decimals could
    // not be found (the range test then runs as stored and reports it).
    bool range_ready = false;
    int range_decimals = 0;
    double low = 0;
    double high = 0;
    Bound low_flag = Bound::kOther;
    Bound high_flag = Bound::kOther;
    // A whole value below this in magnitude is its own rounding to
    // range_decimals (2^52 / 10^range_decimals; 0: none is taken as such).
    double range_whole_limit = 0;

    // The allowed symbols, trimmed and folded (only whether a value is among
    // them counts); symbols_ready is false when the rule has none (the
    // evaluation reports that as stored).
    bool symbols_ready = false;
    std::unordered_set<std::string> symbols;
    // The same symbols when they are kFewSymbols or fewer (else empty): a
    // value is compared with each, folding as it goes, which costs less than
    // folding it into a text and hashing that.
    std::vector<std::string> few_symbols;

    // The trimmed non-empty patterns of like_patt split at patterns_separator.
    bool patterns_made = false;
    std::string patterns_separator;
    std::vector<std::string> patterns;
  };

  static BasicRuleTable& OfThread();

  // The prepared first basic rule of the kind and number; nullptr when there
  // is none (or the number is negative): the caller then goes the long way.
  // Raises what reading the store raises.
  // decimal: the run's decimal sign (RegionalDecimal).
  // The rule already prepared is found in line, every other the long way.
  Rule* Find(const std::string& spa_earth, std::string_view decimal, int16_t val_no) {
    const auto at = static_cast<size_t>(val_no);
    if (val_no >= 0 && at < slot_of_val_no_.size() && slot_of_val_no_[at] != 0 &&
        generation_ == RuleStoreNumberIndex::Generation() && SameShortText(spa_earth, spa_earth_) &&
        SameShortText(decimal, decimal_)) {
      return &rules_[static_cast<size_t>(slot_of_val_no_[at] - 1)];
    }
    return FindPreparing(spa_earth, decimal, val_no);
  }

  // Fills rule from the element row of Rules().VrBasic, the rule of the kind
  // and number (for a caller that cannot keep it in the table).
  static void Prepare(Rule& rule, const std::string& spa_earth, int row, int16_t val_no);

  // The trimmed non-empty patterns of the rule for the separator.
  static void MakePatterns(Rule& rule, const std::string& like_patt, const std::string& separator);

  // ASCII lower case, as the symbols compare.
  static void Fold(std::string_view text, std::string& out);

  // A Single that the run writes plainly (basic::CStr: 7 significant digits,
  // plain for decimal exponents -4 to 6) with at most `decimals` digits after
  // the point, told without writing it; false where that is not certain (the
  // caller then counts the written digits).
  static bool SingleWithinDecimals(float value, int decimals) noexcept;

  // The most symbols a rule keeps in few_symbols.
  static constexpr size_t kFewSymbols = 8;

  // text folded equals the folded symbol.
  static bool SameFolded(std::string_view text, std::string_view folded_symbol) noexcept {
    if (text.size() != folded_symbol.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (FoldAscii(text[i]) != folded_symbol[i]) return false;
    }
    return true;
  }

 private:
  // Find for a rule not prepared yet (or a table to be emptied first).
  Rule* FindPreparing(const std::string& spa_earth, std::string_view decimal, int16_t val_no);

  // Equal texts, compared in line: the kind and the decimal sign, compared at
  // every look-up, are a character or two, shorter than a call to compare them.
  static bool SameShortText(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  uint64_t generation_ = 0;
  std::string spa_earth_;
  std::string decimal_;
  std::vector<int32_t> slot_of_val_no_;  // 1 + the rule's place in rules_; 0: not prepared yet
  std::vector<Rule> rules_;
};

}  // namespace nimbrel::engine
