#pragma once
// Basic rules: the one vr_basic row of a field (by the run's SpaEarth and
// the field's validation number) applied to one value. The row says whether
// the field must (M), may (O, C) or must not (N) hold a value, or that the
// plan category decides (P); which value test applies (L symbol list, R
// numeric range, D date range, T reference list, P patterns); whether the
// value must be a number (data_type N); and which further steps the field
// validator runs (the four flags).
//
// EvalBasicRules answers through RuleResults (re-created with ten entries),
// results of rule id "1" (presence) and "2" (value):
//   "1"  19 R  status F  no basic rule for the field
//   ""   44 R  status E  plan category or plan option unreadable
//   "1"   1 V            mandatory value missing (Null, blank, date before
//                        1900, which also turns FieldValue into Null);
//                        value given for a not-applicable field
//   "2"  35 R  status E  the rule's symbol list missing or unreadable
//   "2"  36 R  status E  symbol test failed
//   "2"  34 R  status E  reference-list test failed
//   "2"   1 V            not in the symbols, not a number, out of range, not
//                        a date or out of the date range, not in the
//                        reference list, matching no pattern
//   "2"   2 V            more decimals than the field's format allows (the
//                        range test still runs: two results are possible)
//   "2"  37 R  status E  range test failed
// Every other result stops the evaluation. A failing step without a result
// of its own is skipped. The caller's NtcCode and MsgEmiRcp receive the
// rule row's ntc_code and emi_rcp.
//
// Choices where the rules leave the behaviour open:
// - A not-applicable field (N) that is Null or blank passes; only a given
//   value is a finding.
// - A numeric range bound that is Null leaves that side open.
// - A reference-list test that fails records run-time result 34 instead of
//   letting the field pass unnoticed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EngineState.h"
#include "RuleResults.h"
#include "Value.h"

namespace nimbrel {

// The run-time message of a failing reference-list test.
constexpr int16_t kRefTestFailedMsg = 34;

// BeamName, EmiRcp and GrpId are not used; TableName and FieldName select
// the reference list of a "T" rule.
void EvalBasicRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                    const std::string& TableName, const std::string& FieldName, Value& FieldValue,
                    std::string& NtcCode, std::string& MsgEmiRcp, int16_t ValNo, RuleResults& Results, bool& CxChk,
                    bool& DuplChk, bool& DpndChk, bool& XtendChk, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Status);

// Copies the first basic rule of the kind and number into Rule (bounds and
// dates as stored, Null when the table has none). None: "S" with ErrBase,
// " subroutine GetValRules " and the number; a run-time error: "E".
void GetValRules(const std::string& SpaEarth, int16_t ValNo, std::string& MsgEmiRcp, std::string& NtcCode,
                 EngineState::BasicRuleRow& Rule, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                 std::string& Flag);

// The allowed symbols of the rule, in load order, in Symbols(1..Count)
// (element 0 unused). None: "S" with ErrBase and "Requested data not found".
void GetVrBasLst(const std::string& SpaEarth, int16_t ValNo, std::vector<std::string>& Symbols, int16_t& Count,
                 int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// The plan option of the field for the plan category, from vr_plan_mand_opt
// of the rules database (ValDbCn): empty text when there is no row, Null
// when the row holds Null. A database failure: "E" with its triple.
void GetPlanMandOpt(int16_t ValNo, const std::string& FValCat, Value& MandOpt, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// A number as a field value writes it: digits, at most one decimal sign
// (the regional one) and a sign only in front; no blanks around it. Null
// and blank are not numbers.
bool IsNumericText(const Value& FieldValue);

// The value has no more decimals than the format of the field allows (any
// number when the format has no "." or the field has none).
void ChkNumFormat(int16_t ValNo, const Value& FieldValue, bool& Ok, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag);

// The non-empty parts of Text between separators, in order (Limit -1: no
// limit; Compare is accepted for the classic call and ignored: the split is
// exact).
std::vector<std::string> SplitNonEmpty(std::string_view Text, std::string_view Separator, int32_t Limit,
                                       int32_t Compare);

// The presence (mand_opt, a plan option resolved through the plan category
// and "O" when the plan gives none) and data type of the field's basic
// rule. No rule: "S" with 0 and the field number in the source. Flag is not
// preset.
void ChkIfFieldIsMandatory(const std::string& SpaEarth, int16_t ValNo, std::string& MandOpt,
                           std::string& DataType, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                           std::string& Flag);

}  // namespace nimbrel
