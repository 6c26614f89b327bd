#pragma once
// FieldValidatorFrame: the field-validator protocol, written once for every
// validator class of the rule library, and the steps of a class's entry
// around it.
//
// A field validator checks one column of one row: it tests the field's
// applicability gate (a field that does not apply to the notice or group
// gets one finding "0" with the gate's reason when it holds a value, and no
// rule; a gate on the notice's kind skips even the lookup, val_no 9999),
// looks up the column's validation number, gates an earth-station field that
// does not apply to the notice (Ax97rValidation), evaluates the basic rule,
// then, where the basic rule asks for them and the class's table allows
// them, the cross-checks, the dependency rules, the class's duplicate check
// (under dupl_chk) and its hard-coded check (under xtend_chk), and records
// what they found through a cErrMsg of its own. The first basic result is
// the only one reported and it ends the field, unless the table asks for
// every basic validation finding (a run-time one still ends the field);
// every cross-check (unless the table asks for the first only, which then
// ends the field), dependency, duplicate and hard-coded result is
// reported, and the last one reported decides the status: " " after a
// validation finding, "E" after a run-time one (a table may keep the status
// as it was after a run-time result of the check). A check's validation
// findings carry its parameter text where the table says so. "F": the field
// could not be validated (no rule, an evaluator or a check answered "F", a
// run-time error, or a finding the table declares fatal). A field validator
// never raises.
//
// The findings' emi_rcp for the messages (MsgEmiRcp) is the rule's, as the
// lookup gives it, or, for a class whose traits say so, the row's own
// (keys.emi_rcp); the rule's is then not kept.
//
// How a validator class declares itself:
//   1. Derive from FieldValidatorFrame, passing its ClassTraits (the source
//      of its fatal findings, "Error in Grp class").
//   2. Declare, per validated table, a FieldRule array in the order in
//      which the fields run: table and column, the text of the no-rule
//      failure, the administrative message that ends the class's run, the
//      gate (When flags: mode "B", administration mode, plan mode, not an
//      API notice), the protocol steps (basic only, basic and cross-checks,
//      all, or all but the dependency rules), when the cross-checks and the
//      hard-coded check may run, the reporting policy (a basic or
//      hard-coded finding that is fatal), the hard-coded check's id and the
//      earth-station applicability code.
//   3. Override FieldValue (the value of a rule's column in the row in
//      hand) and, for rules with a check id, HardCodedCheck; GateHolds for
//      rules with a class gate, DuplicateCheck for rules with dupl_check,
//      BeforeRules for rules with before_rules;
//      FieldStarts and FieldPassed where the class keeps notice-wide state
//      of a field.
//   4. In the entry, once the row is read and stored with SetCurrValue:
//      RunFields(table, keys, block, error) validates every field whose gate
//      holds; "E" or "F" records the rule's administrative message and ends
//      the entry with an EntryError (never number 0: the front end takes 0
//      for success, so a failure without a number raises the class's error
//      base); a failed rule lookup of a field that says so ends it
//      unrecorded.
//
// An entry's steps that must not end it on an unexpected error run under
// GoOn: the error is recorded as a run-time finding (message 96, with the
// error's number and text) and the entry goes on.
//
// State: the frame keeps only its two result sets between calls (to reuse
// their buffers); everything else is the run's context (CurNtc()).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "AddedRunTimeMessages.h"
#include "Error.h"
#include "RuleResults.h"
#include "Value.h"

namespace nimbrel {

// Conditions of the run that a field or a step of it needs; all must hold.
enum When : uint8_t {
  kAlways = 0,
  kModeB = 1,      // ValMode "B"
  kQXAdm = 2,      // administration mode
  kPlanMode = 4,   // plan notice
  kNotApi = 8,     // not an advance-publication notice
  kNgFss = 16,     // non-geostationary notice with FSS data (NgFssData)
  kNgR46 = 32,     // non-geostationary notice under Resolution 46 (NgR46Ntc)
  kSpaceNtc = 64,  // space notice
  kEarthNtc = 128, // earth-station notice
};
constexpr When operator|(When a, When b) { return static_cast<When>(static_cast<uint8_t>(a) | b); }

// The protocol steps a field runs.
enum class Steps : uint8_t {
  kBasic,    // basic rule only
  kBasicCx,  // basic rule, then cross-checks
  kFull,     // basic rule, cross-checks, dependency rules, hard-coded check
  kNoDpnd,   // basic rule, cross-checks, hard-coded check; never dependency rules
};

// Which validation findings of the hard-coded check carry its parameter text.
enum class CheckParam : uint8_t {
  kNone,        // CreateValMsg for all
  kAll,         // CreateValMsgParam for all
  kOnlyRule,    // for those of rule param_rule only
  kAllButRule,  // for all but those of rule param_rule
};

// One field of a class's table.
struct FieldRule {
  std::string_view table = {};
  std::string_view field = {};
  std::string_view no_rule_text = {};  // description of the failure when the field has no rule
  int16_t adm_msg = 0;             // administrative message that ends the class's run
  When runs = kAlways;             // when the field is validated at all
  Steps steps = Steps::kFull;
  When cx_when = kAlways;          // besides the rule's CxChk
  int check = 0;                   // the class's hard-coded check (0: none)
  When check_when = kAlways;       // besides the rule's XtendChk
  bool basic_finding_fatal = false;  // a basic validation finding ends the class's run
  bool check_finding_fatal = false;  // so does one of the hard-coded check
  std::string_view ax_code = {};   // earth-station applicability code ("ax97", "axra", "ra", "ax97r")
  // The applicability gate: the field is validated by the rules only where
  // applies_when holds and, with a gate id, the class's GateHolds. Where it
  // does not, a value present gets one finding (rule "0", message 1, the
  // reason as parameter) and the field ends " "; an absent one nothing.
  When applies_when = kAlways;
  int gate = 0;
  std::string_view gate_reason = {};
  bool gate_skips_lookup = false;  // gate first: a field that does not apply makes no lookup (val_no 9999)
  bool all_basic_findings = false; // every basic validation finding is reported, then the later steps run
  bool dupl_check = false;         // the class's DuplicateCheck runs under dupl_chk, before the hard-coded check
  CheckParam check_param = CheckParam::kNone;
  std::string_view param_rule = {};
  bool check_runtime_keeps_status = false;  // a run-time result of the check leaves the status as it was
  bool cx_first_result_ends = false;  // the first cross-check result is the only one reported and ends the field
  // The message number of the validation findings of the basic rules and
  // cross-checks on a non-geostationary advance publication under 9.1/IA
  // (IsApiIa and IsNonGeoNtc): their texts say so; 0 keeps the rule's own.
  int16_t api_ia_ngso_msg = 0;
  // A run-time result of the check is recorded only: it sets the status to
  // " " as a validation finding does, and the class goes on.
  bool check_runtime_recorded_only = false;
  // After a basic rule that reported nothing, the class's BasicFollowUp
  // runs; when it reports a result the field ends there (" " after a
  // validation finding), before the cross-checks.
  bool basic_follow_up = false;
  // Where the gate does not hold (after the rule lookup) the field ends " "
  // with no finding at all, a value present or not.
  bool gate_quiet = false;
  // The class's BeforeRules step runs after the rule lookup and the
  // earth-station gate; its results are reported like a check's, and when
  // it answers that it settled the field no rule runs.
  bool before_rules = false;
  // The notice code of the gate's finding when it is a fixed one ("all");
  // empty: the code of the last lookup (CurNtcCode).
  std::string_view gate_ntc_code = {};
  When dpnd_when = kAlways;        // besides the rule's DpndChk
  // A field without a rule (or whose rule lookup fails) ends the entry
  // with the lookup's error as it stands, recording nothing: the first
  // field of an entry that answers for nothing before that field returns.
  bool lookup_failure_unrecorded = false;
  // A dependency stage that answers "F" is not recorded, whatever the
  // class's traits say (a field that handles its own failures).
  bool dpnd_failure_quiet = false;
};

struct ClassTraits {
  std::string_view fatal_source;   // source of a fatal finding's error, "Error in Notice class"
  bool msg_emi_rcp_of_row = false; // the findings' MsgEmiRcp is the row's emi_rcp, not the rule's
  bool gate_finding_cur_emi_rcp = false;  // a gate finding names the current beam's emi_rcp (CurEmiRcp)
  // A dependency stage that answers "F" is recorded as a run-time finding
  // (its first message, no rule id: the evaluator names no rule then).
  bool record_dpnd_failure = false;
};

// The keys of the row a field belongs to.
struct RowKeys {
  int32_t ntc_id = 0;
  std::string beam_name = " ";
  std::string emi_rcp = " ";
  int32_t grp_id = 0;
  Value seq_no_bgrp = {};          // the finding's group-row number; Empty for none
  // The grp_id of the rules' findings where it is not the one the rules
  // are evaluated with (grp_id, which a gate finding also names): a row
  // below a parent that the report names in grp_id.
  std::optional<int32_t> findings_grp_id = {};
};

// The message block of an entry: keys, table, field and value handed to
// the findings recorder for the entry's own findings.
struct MessageBlock {
  int32_t ntcId = 0;
  std::string BeamName = " ";
  std::string EmiRcp = " ";
  int32_t GrpId = 0;
  std::string TableName;
  std::string FieldName;
  Value FieldValue = {};
};

// The error block of an entry: what it raises, and the status of its last step.
struct ErrorBlock {
  int32_t ErrNbr = 0;
  std::string ErrSrc;
  std::string ErrDscr;
  std::string ErrFlag = " ";
};

// What a hard-coded check gets and answers: results in `results` (entries
// 1..nMsg; the check re-creates them), "F" in `status` ends the field.
// A check with parameter texts sets `param`.
struct CheckCall {
  const FieldRule& rule;
  const RowKeys& keys;
  Value& value;
  RuleResults& results;
  int32_t& ErrNbr;
  std::string& ErrSrc;
  std::string& ErrDscr;
  std::string& status;
  std::string param = {};
};

// The error an entry raises on purpose. GoOn lets it through; the front end
// sees a nimbrel::Error.
class EntryError : public Error {
 public:
  using Error::Error;
};

class FieldValidatorFrame {
 public:
  explicit FieldValidatorFrame(ClassTraits traits) : traits_(traits) {}
  virtual ~FieldValidatorFrame() = default;
  FieldValidatorFrame(const FieldValidatorFrame&) = delete;
  FieldValidatorFrame& operator=(const FieldValidatorFrame&) = delete;

  // The protocol for one field. Status " ", "E" or "F" with the triple as
  // the protocol leaves it.
  void ValidateField(const FieldRule& rule, const RowKeys& keys, Value value, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

  // The conditions hold for the run.
  static bool Holds(When when);

 protected:
  // Validates the fields of `rules` whose gate holds, in order, each with
  // FieldName and FieldValue of the block set to it (the block's table
  // stays). A field that ends "E" or "F" records its administrative message
  // and raises the error block (FailField).
  void RunFields(std::span<const FieldRule> rules, const RowKeys& keys, MessageBlock& block, ErrorBlock& error);

  // Records administrative message rule.adm_msg with the block and raises
  // the triple as an EntryError; a triple without a number raises the
  // class's error base.
  [[noreturn]] void FailField(const FieldRule& rule, const MessageBlock& block, int32_t ErrNbr,
                              const std::string& ErrSrc, const std::string& ErrDscr);

  // The value of a rule's column in the row in hand.
  virtual Value FieldValue(const FieldRule& rule) = 0;
  // The class's hard-coded check rule.check.
  virtual void HardCodedCheck(CheckCall& call);
  // The class's duplicate check of a rule with dupl_check.
  virtual void DuplicateCheck(CheckCall& call);
  // The class's step after the basic rule of a rule with basic_follow_up.
  virtual void BasicFollowUp(CheckCall& call);
  // The class's step of a rule with before_rules: true when it settled the
  // field (no rule runs after it).
  virtual bool BeforeRules(CheckCall& call);
  // The class's applicability gate rule.gate holds for the row in hand.
  virtual bool GateHolds(const FieldRule& rule);
  // Before the rule lookup of a field that RunFields validates.
  virtual void FieldStarts(const FieldRule& rule);
  // After a field that RunFields validated passed.
  virtual void FieldPassed(const FieldRule& rule);
  // The field makes no rule lookup (val_no 9999) and goes to its gate's
  // finding; `applies` is what the gate answered. By default a field whose
  // table says gate_skips_lookup and whose gate does not hold.
  virtual bool LookupSkipped(const FieldRule& rule, bool applies);

 private:
  void Report(const RuleResults::Entry& entry, const std::string& table, const std::string& field,
              const RowKeys& keys, const Value& value, int32_t& ErrNbr, std::string& ErrSrc,
              std::string& ErrDscr, std::string& local, std::string& Status, const std::string* param = nullptr);
  bool Applies(const FieldRule& rule);
  void GateFinding(const FieldRule& rule, const RowKeys& keys, const Value& value, int32_t& ErrNbr,
                   std::string& ErrSrc, std::string& ErrDscr, std::string& Status);
  // The MsgEmiRcp of the field's evaluations and findings.
  const std::string& MsgEmiRcp(const RowKeys& keys) const;

  ClassTraits traits_;
  RuleResults basic_;
  RuleResults second_;
  bool lookup_failed_ = false;  // the last field's rule lookup failed
};

// Runs a step of an entry that must not end the entry on an unexpected
// error: an EntryError goes through; any other error is recorded with the
// block as run-time finding kPassedOverMsg carrying the error's number
// (the context's ErrBase when it has none) and text, the block's flag
// becomes "E" unless it is "F", and the entry goes on. A finding that
// cannot be written raises the recorder's error as an EntryError.
void GoOn(const MessageBlock& block, ErrorBlock& error, const std::function<void()>& step);

// Raises the block as an EntryError.
[[noreturn]] void RaiseBlock(const ErrorBlock& error);

// An entry's first step: a notice id that is not the run's notice records
// the class's administrative message adm_msg with the block and raises the
// context's error base with source and description (the recorder's own
// error when the message cannot be recorded).
void RequireRunNotice(int32_t ntcId, const MessageBlock& block, ErrorBlock& error, int16_t adm_msg,
                      const char* source, const char* description);

// An entry's check of the notice type: when `accepted` is false the block
// (its field "ntc_type") is recorded as administrative message adm_msg and
// the context's error base is raised with source and description, as
// RequireRunNotice does.
void RequireNoticeType(bool accepted, const MessageBlock& block, ErrorBlock& error, int16_t adm_msg,
                       const char* source, const char* description);

// A column read as Null (or as "" from a text column) validated and stored
// as the one-blank text, as the readers of the notice classes do.
Value BlankIfNull(const Value& v);

}  // namespace nimbrel
