/*
 * Evaluates the comparisons of cross-check rules and folds their outcomes into one Boolean.
 * CheckValueCmp and CheckValueRange do the comparing; EvalCxLst and EvalCxRelations run them over
 * the entries in the shared EngineState and store an outcome in each entry, which CombineCxLst and
 * EvalGlblRelBoolExp then combine. GetCxRelValues has to run before EvalCxRelations, and
 * EvalGlblRelBoolExp needs the stored outcomes as well as the count from CountRelFields. Routines
 * with a Flag turn exceptions into "E" plus the error triple, and Result may then hold its earlier
 * value.
 */
#include "Comparisons.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "BasicRules.h"
#include "EngineState.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::TrimView;

namespace {

// Decides whether CompareTexts may compare exactly. One leading sign is allowed, so "+12" passes,
// while "12.0", "1e3", a lone "-" and a blank do not.
bool IsWholeNumberText(std::string_view text) {
  text = TrimView(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    // The cast is required: isdigit is undefined for a negative char, which a non-ASCII byte can
    // be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// <0, 0, >0 for two trimmed texts by the comparison rule of the header.
int CompareTexts(std::string_view a, std::string_view b) {
  const std::optional<double> x = engine::RegionalNumber(a);
  const std::optional<double> y = engine::RegionalNumber(b);
  if (x && y) {
    // Both sides must be whole for the exact path; "10" against "10.0" goes through single
    // precision and is still equal. Doubles hold whole numbers exactly up to 2^53.
    if (IsWholeNumberText(a) && IsWholeNumberText(b)) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    // Rounding both sides makes "0.1" equal to "0.10000000149", which is the same single-precision
    // value. A number too large for single precision raises here, which BeyondNumberComparison
    // tests for.
    const float fx = basic::CSng(Value(*x));
    const float fy = basic::CSng(Value(*y));
    return fx < fy ? -1 : (fx > fy ? 1 : 0);
  }
  // One side that is no number makes both texts: "10" comes before "9a" because '1' sorts before
  // '9'.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Applies a relational operator to an order; nullopt for other operators.
std::optional<bool> ApplyOperator(std::string_view op, int order) {
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  if (op == ">=") return order >= 0;
  return std::nullopt;
}

}  // namespace

void CheckValueCmp(Value Value1, const std::string& CmpOp, Value Value2, bool& Result, int32_t& ErrNbr,
                   std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  try {
    const std::string_view op = TrimView(CmpOp);
    if (Value1.IsNull() && Value2.IsNull() && op == "=") {
      Result = true;
      return;
    }
    // The other side's text is taken first: two Nulls under another
    // operator are invalid use of Null.
    if (Value1.IsNull()) {
      const bool other_blank = TrimView(basic::CStr(Value2)).empty();
      // Against a single Null, all operators but "=" give false, so even "<>" with a filled value
      // is false. An unknown operator is false here too, whereas the text path below leaves Result
      // untouched.
      Result = op == "=" && other_blank;
      return;
    }
    if (Value2.IsNull()) {
      const bool other_blank = TrimView(basic::CStr(Value1)).empty();
      Result = op == "=" && other_blank;
      return;
    }
    const std::string text1 = basic::CStr(Value1);
    const std::string text2 = basic::CStr(Value2);
    if (auto result = ApplyOperator(op, CompareTexts(TrimView(text1), TrimView(text2)))) Result = *result;
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

namespace {

// The number CheckValueCmp reads the value as; none for a Null, a blank or
// a text that reads as no number. Raises what the value's text raises.
std::optional<double> ComparedNumber(const Value& v) {
  if (v.IsNull()) return std::nullopt;
  return engine::RegionalNumber(TrimView(basic::CStr(v)));
}

}  // namespace

bool ComparesAsNumber(const Value& v) noexcept {
  try {
    return ComparedNumber(v).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

bool BeyondNumberComparison(const Value& v) noexcept {
  try {
    const std::optional<double> x = ComparedNumber(v);
    // The conversion is run only for the exception it raises, and its result is dropped. A value
    // whose text cannot be taken raises in ComparedNumber and also ends as true.
    if (x) (void)basic::CSng(Value(*x));
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

void CheckValueRange(Value& FieldValue, const std::string& CmpOp, Value& Range, bool& Result, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  try {
    if (TrimView(CmpOp) != "IN") {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in subroutine CheckValueRange ";
      ErrDscr = "Invalid operator; should be IN";
      return;
    }
    if (FieldValue.IsNull() && Range.IsNull()) {
      Result = true;
      return;
    }
    if (FieldValue.IsNull()) {
      Result = TrimView(basic::CStr(Range)).empty();
      return;
    }
    if (Range.IsNull()) {
      Result = TrimView(basic::CStr(FieldValue)).empty();
      return;
    }
    FieldValue = Value(basic::Trim(basic::CStr(FieldValue)));
    Range = Value(basic::Trim(basic::CStr(Range)));

    // With "-" as the separator, "[5-10)" gives "[5" and "10)", so open is '[', close is ')' and
    // the bounds are 5 and 10. The value 10 then passes 5 <= 10 but fails 10 < 10, and Result is
    // false.
    const std::vector<std::string> parts = SplitNonEmpty(Range.RawString(), engine::RangeSeparator(), -1, 0);
    if (parts.empty()) {
      Flag = 'S';
      return;
    }
    std::string lo = basic::Trim(parts[0]);
    // A range such as "[5]" has one part only; this raise reaches the catch below and gives "E"
    // rather than "S".
    if (parts.size() < 2) Raise(err::kSubscript, "CheckValueRange");
    std::string hi = basic::Trim(parts[1]);
    // The NUL stands for a part that is blank after trimming; it matches no bracket, so the check
    // below answers "S".
    const char open = lo.empty() ? '\0' : lo.front();
    const char close = hi.empty() ? '\0' : hi.back();
    lo = basic::Trim(basic::Replace(lo, std::string(1, open), " "));
    hi = basic::Trim(basic::Replace(hi, std::string(1, close), " "));
    const std::optional<double> a = engine::RegionalNumber(lo);
    const std::optional<double> b = engine::RegionalNumber(hi);
    // Parts after the second are not read: "[1-5-9]" takes "5" as the upper part, close becomes
    // '5', and the result is "S". A range without brackets, such as "5-10", fails in the same way.
    if (!a || !b || (open != '[' && open != '(') || (close != ']' && close != ')')) {
      Flag = 'S';
      return;
    }
    const double x = engine::NumberOfValue(FieldValue);
    const bool above_low = open == '[' ? *a <= x : *a < x;
    const bool below_high = close == ']' ? x <= *b : x < *b;
    Result = above_low && below_high;
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void EvalCxLst(const Value& FieldValue, const std::string& ListKind, int16_t Count, int32_t& ErrNbr,
               std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  // From here on Flag is written only on failure, here and in the routines below, so the caller
  // must set it beforehand.
  try {
    EngineState& state = Engine();
    for (int i = 0; i < Count; ++i) {
      EngineState::CxLstEntry& entry = state.CxLst[i];
      bool outcome = false;
      int32_t nbr = 0;
      std::string src, dscr, flag;
      if (ListKind == "LV") {
        CheckValueCmp(FieldValue, entry.cmp_op, entry.value_cx, outcome, nbr, src, dscr, flag);
      } else if (ListKind == "LR") {
        // CheckValueRange replaces its value argument by trimmed text, so each entry gets a fresh
        // copy of FieldValue. The entry's own value_cx is passed directly and stays trimmed.
        Value value = FieldValue;
        CheckValueRange(value, entry.cmp_op, entry.value_cx, outcome, nbr, src, dscr, flag);
      }
      // The local flag starts as "" and becomes " " only when a comparison has run without
      // trouble. An unknown ListKind therefore ends as false, just like "S" and "E", and the
      // entry's error triple is dropped.
      entry.outcome = flag == " " && outcome;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void CombineCxLst(int16_t Count, const std::string& CxBoolOp, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    if (CxBoolOp == "O") {
      Result = false;
      for (int i = 0; i < Count; ++i) Result = Result || state.CxLst[i].outcome;
    } else if (CxBoolOp == "A") {
      // With a Count of 0 this gives true, while "O" gives false.
      Result = true;
      for (int i = 0; i < Count; ++i) Result = Result && state.CxLst[i].outcome;
    } else {
      Result = false;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetCxRelValues(const std::string& /*BeamName*/, const std::string& /*EmiRcp*/, int32_t /*GrpId*/,
                    int16_t RelCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& Flag) {
  try {
    EngineState& state = Engine();
    const RuleStore& store = Rules();
    state.CxRelValues.Clear();
    for (int r = 0; r < RelCount; ++r) {
      // One text is appended per relation entry even when nothing is stored for its field, because
      // EvalCxRelations pairs CxRelValues[r] with CxRel[r] by index.
      std::string& value = state.CxRelValues.Append();
      value.clear();
      const std::vector<int>& slots = store.CurValSlotsOfValNo(state.CxRel[r].rel_val_no);
      if (slots.empty()) continue;
      const Value& stored = store.CurValValue.at(static_cast<size_t>(slots.front()));
      if (!stored.IsNullOrEmpty()) value = basic::CStr(stored);
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void EvalCxRelations(int16_t RelCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Flag) {
  try {
    EngineState& state = Engine();
    for (int r = 0; r < RelCount; ++r) {
      EngineState::CxRelEntry& entry = state.CxRel[r];
      Value related(state.CxRelValues[r]);
      // A copy, so that the trimming in CheckValueRange does not reach the stored value_rel.
      Value against = entry.value_rel;
      bool outcome = false;
      int32_t nbr = 0;
      std::string src, dscr, flag;
      if (TrimView(entry.cmp_op) == "IN") {
        CheckValueRange(related, entry.cmp_op, against, outcome, nbr, src, dscr, flag);
      } else {
        CheckValueCmp(related, entry.cmp_op, against, outcome, nbr, src, dscr, flag);
      }
      entry.outcome = flag == " " && outcome;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void CountRelFields(int16_t RelCount, int16_t& FieldCount, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    int fields = 1;
    for (int r = 1; r < RelCount; ++r) {
      // Counts runs, not distinct numbers: 5, 5, 7, 5 gives 3. EvalGlblRelBoolExp starts its
      // groups by the same test, so the two must stay in step.
      if (state.CxRel[r].rel_val_no != state.CxRel[r - 1].rel_val_no) ++fields;
    }
    FieldCount = static_cast<int16_t>(fields);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void EvalGlblRelBoolExp(int16_t RelCount, int16_t FieldCount, const std::string& RelBoolOp, bool& Result,
                        int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    struct Group {
      int sum = 0;
      int product = 1;
      bool all = false;  // the group's first row is "A"
    };
    std::vector<Group> groups;
    groups.reserve(static_cast<size_t>(FieldCount > 0 ? FieldCount : 1));
    // The running sum or product after the latest "O" or "A" row; rows with another operator leave
    // it alone. It stays 0 without such rows, which makes the single-field result false.
    int last = 0;
    for (int r = 0; r < RelCount; ++r) {
      const EngineState::CxRelEntry& entry = state.CxRel[r];
      if (r == 0 || entry.rel_val_no != state.CxRel[r - 1].rel_val_no) {
        groups.push_back(Group{0, 1, entry.bool_op == "A"});
      }
      Group& g = groups.back();
      const int b = entry.outcome ? 1 : 0;
      if (entry.bool_op == "O") {
        g.sum += b;
        last = g.sum;
      } else if (entry.bool_op == "A") {
        g.product *= b;
        last = g.product;
      }
    }
    if (FieldCount <= 1) {
      // A single field goes by the last row's kind, not its first: a true "O" row followed by a
      // false "A" row leaves a sum of 1 but last = 0, so Result is false.
      Result = last >= 1;
      return;
    }
    // A field's value is decided by its own first row's operator.
    auto value_of = [&](int g) {
      // The checked access raises, and so gives "E", when FieldCount exceeds the number of runs
      // found above.
      const Group& group = groups.at(static_cast<size_t>(g));
      return group.all ? group.product : group.sum;
    };
    if (RelBoolOp == "O") {
      int total = 0;
      for (int g = 0; g < FieldCount; ++g) total += value_of(g);
      Result = total >= 1;
    } else if (RelBoolOp == "A") {
      int product = 1;
      for (int g = 0; g < FieldCount; ++g) product *= value_of(g);
      // Sums may exceed 1, hence >= 1: a field with two true "O" rows is 2, a field with a true
      // "A" row is 1, and their product 2 is true. One field at 0 makes the whole product 0.
      Result = product >= 1;
    } else {
      Result = last >= 1;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

}  // namespace nimbrel
