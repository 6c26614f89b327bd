#pragma once
// FieldValidatorFrame: the field-validator protocol, written once for every
// validator class of the rule library, and the steps of a class's entry
// around it.
//
// A field validator checks one column of one row: it looks up the column's
// validation number, gates an earth-station field that does not apply to
// the notice (Ax97rValidation), evaluates the basic rule, then, where the
// basic rule asks for them and the class's table allows them, the
// cross-checks, the dependency rules and the class's hard-coded check, and
// records what they found through a cErrMsg of its own. The first basic
// result is the only one reported and it ends the field; every cross-check,
// dependency and hard-coded result is reported, and the last one reported
// decides the status: " " after a validation finding, "E" after a run-time
// one. "F": the field could not be validated (no rule, an evaluator or the
// check answered "F", a run-time error, or a finding the table declares
// fatal). A field validator never raises.
//
// How a validator class declares itself:
//   1. Derive from FieldValidatorFrame, passing its ClassTraits (the source
//      of its fatal findings, "Error in Grp class").
//   2. Declare, per validated table, a FieldRule array in the order in
//      which the fields run: table and column, the text of the no-rule
//      failure, the administrative message that ends the class's run, the
//      gate (When flags: mode "B", administration mode, plan mode, not an
//      API notice), the protocol steps (basic only, basic and cross-checks,
//      or all), when the cross-checks and the hard-coded check may run, the
//      reporting policy (a basic or hard-coded finding that is fatal), the
//      hard-coded check's id and the earth-station applicability code.
//   3. Override FieldValue (the value of a rule's column in the row in
//      hand) and, for rules with a check id, HardCodedCheck; FieldStarts and
//      FieldPassed where the class keeps notice-wide state of a field.
//   4. In the entry, once the row is read and stored with SetCurrValue:
//      RunFields(table, keys, block, error) validates every field whose gate
//      holds; "E" or "F" records the rule's administrative message and ends
//      the entry with an EntryError (never number 0: the front end takes 0
//      for success, so a failure without a number raises the class's error
//      base).
//
// State: the frame keeps only its two result sets between calls (to reuse
// their buffers); everything else is the run's context (CurNtc()).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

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
};
constexpr When operator|(When a, When b) { return static_cast<When>(static_cast<uint8_t>(a) | b); }

// The protocol steps a field runs.
enum class Steps : uint8_t {
  kBasic,    // basic rule only
  kBasicCx,  // basic rule, then cross-checks
  kFull,     // basic rule, cross-checks, dependency rules, hard-coded check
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
};

struct ClassTraits {
  std::string_view fatal_source;   // source of a fatal finding's error, "Error in Notice class"
};

// The keys of the row a field belongs to.
struct RowKeys {
  int32_t ntc_id = 0;
  std::string beam_name = " ";
  std::string emi_rcp = " ";
  int32_t grp_id = 0;
  Value seq_no_bgrp = {};          // the finding's group-row number; Empty for none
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
struct CheckCall {
  const FieldRule& rule;
  const RowKeys& keys;
  Value& value;
  RuleResults& results;
  int32_t& ErrNbr;
  std::string& ErrSrc;
  std::string& ErrDscr;
  std::string& status;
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
  // Before the rule lookup of a field that RunFields validates.
  virtual void FieldStarts(const FieldRule& rule);
  // After a field that RunFields validated passed.
  virtual void FieldPassed(const FieldRule& rule);

 private:
  void Report(const RuleResults::Entry& entry, const std::string& table, const std::string& field,
              const RowKeys& keys, const Value& value, int32_t& ErrNbr, std::string& ErrSrc,
              std::string& ErrDscr, std::string& local, std::string& Status);

  ClassTraits traits_;
  RuleResults basic_;
  RuleResults second_;
};

// Runs a step of an entry that must not end the entry on an unexpected
// error: the error is passed over; an EntryError goes through.
void GoOn(const std::function<void()>& step);

// Raises the block as an EntryError.
[[noreturn]] void RaiseBlock(const ErrorBlock& error);

// An entry's first step: a notice id that is not the run's notice records
// administrative message 3 with the block and raises the context's error
// base with source and description (the recorder's own error when the
// message cannot be recorded).
void RequireRunNotice(int32_t ntcId, const MessageBlock& block, ErrorBlock& error, const char* source,
                      const char* description);

// A column read as Null (or as "" from a text column) validated and stored
// as the one-blank text, as the readers of the notice classes do.
Value BlankIfNull(const Value& v);

}  // namespace nimbrel
