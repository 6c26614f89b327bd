#pragma once
// The boolean expressions of "B" cross-checks (vr_cx_chk.bool_expr), in two
// steps: RecreateBoolExpr puts the current values of the fields that the
// expression refers to into it, EvalBoolExpr evaluates the result. The
// language is described for rule authors in docs/rule-expressions.md:
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | operand comparison
//   comparison := ("=" | "<>" | "<" | ">" | "<=" | ">=") operand
//               | IN interval                       e.g. IN [0-360)
//   operand    := &n | number | 'text' | Null
//
// &n is the value of the field with validation number n (all its digits),
// read for the beam and group of the field being validated. Keywords ignore
// case. Values compare as CheckValueCmp compares them (numbers as numbers,
// other texts exactly); Null or a blank text is "empty": "=" holds when both
// sides are empty, "<>" when exactly one is, every other comparison and IN
// with an empty side is false.
//
// Status: " " done; "S" (with the triple, ErrBase) an expression that cannot
// be used: empty, without references, with a syntax error, or referring to
// a field that has no current value; "E" a run-time error.

#include <cstdint>
#include <string>

namespace nimbrel {

// Trims BoolExpr and replaces every reference &n, whole (&1 never touches
// &12) and outside quoted texts, by field n's value as a quoted text ('it''s'
// for it's), or by Null when the value is Null or blank. Each distinct field
// is read once, in the order of its last reference. At most 30 references.
void RecreateBoolExpr(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, std::string& BoolExpr,
                      int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Result := the rebuilt expression holds. Always sets Result (false unless
// the expression holds) so that no check inherits another's outcome.
void EvalBoolExpr(const std::string& BoolExpr, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag);

}  // namespace nimbrel
