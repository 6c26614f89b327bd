#pragma once

// GroupCheck: one call of a hard-coded check of the group validator, and
// the contract every such check keeps, written once here:
//
// - Skip tests. Before its tests a check asks the report whether a fatal
//   finding already exists for a validation number it depends on (of the
//   notice, the current beam or the group); a yes ends the check with no
//   result. A count that fails answers no: the check goes on.
// - Reads. Values of other fields come from the current-value store by
//   validation number (notice-level ones under beam " " and group 0). A read
//   that finds nothing ("S") or fails ("E") ends the check with one run-time
//   result: entry 1 of kind "R" with the check's own message number, the
//   call's status set to that check's letter ("R", or "E" for the checks
//   whose failed read stops the field at once) and the read's error triple.
//   The result arrays are sized to hold it first: the field validator hands
//   them over empty.
// - Findings. A check collects its findings (rule id, message number) in the
//   order it finds them; Finish writes them as entries 1..n of kind "V".
//   Without a finding the arrays stay as they were and the count is 0.
// - Failure. A run-time error inside a check (a value that cannot be
//   converted, a failed query) ends it: Fail sets the status "F", the error's
//   number and description, keeps the source and returns no result.
//
// The object borrows the CheckCall and the GroupRow for the one call.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "FieldValidatorFrame.h"
#include "GroupRow.h"
#include "RuleResults.h"
#include "Value.h"

namespace nimbrel {

class GroupCheck {
 public:
  // What a check returns when a value it needs cannot be read.
  struct ReadFailure {
    int16_t msg;         // the run-time message
    const char* status;  // the check's status afterwards
  };
  // The contract's own: run-time message 1, status "R".
  static constexpr ReadFailure kReadFailed{1, "R"};
  // A related field of the group or the plan: run-time message 44, status "E".
  static constexpr ReadFailure kRelatedFailed{44, "E"};

  GroupCheck(CheckCall& call, GroupRow& grp) : call_(call), grp_(grp) {}

  CheckCall& Call() { return call_; }
  GroupRow& Grp() { return grp_; }
  const Value& FieldValue() const { return call_.value; }
  // The keys the group validator was called with.
  const std::string& BeamName() const { return call_.keys.beam_name; }
  const std::string& EmiRcp() const { return call_.keys.emi_rcp; }
  int32_t GrpId() const { return call_.keys.grp_id; }
  // The field's validation number.
  int16_t ValNo() const;

  // ---- skip tests ------------------------------------------------------
  bool FatalOnNotice(int16_t val_no) const;
  bool FatalOnGroup(int16_t val_no) const;
  // Of the current beam (CurBeamName, CurEmiRcp).
  bool FatalOnBeam(int16_t val_no) const;

  // ---- reads -----------------------------------------------------------
  // The notice's value of val_no; false after the run-time result.
  bool ReadNotice(int16_t val_no, Value& out, ReadFailure failure = kReadFailed);
  // The group's value of val_no (the call's beam and group).
  bool ReadGroup(int16_t val_no, Value& out, ReadFailure failure);
  bool Read(const std::string& beam, int32_t grp_id, int16_t val_no, Value& out, ReadFailure failure);

  // ---- results ---------------------------------------------------------
  void Find(std::string_view rul_id, int16_t msg_seq_no);
  // Writes the findings (nothing after a run-time result).
  void Finish();
  // Ends the check on a run-time error.
  void Fail(const std::exception& e);

  // ---- values ----------------------------------------------------------
  // Missing: Null, unset, or a text of length 0.
  static bool NoValue(const Value& v);
  // Missing or only blanks, as a stored Null reads back (" ").
  static bool Blank(const Value& v);
  // The text with the blanks at both ends removed ("" for Null).
  static std::string Trimmed(const Value& v);
  // Exactly this text (Null and numbers never are).
  static bool IsText(const Value& v, std::string_view text);

  // The notice database of the run (NtcDbCn); error 91 when there is none.
  static Connection& NoticeDb();

 private:
  void RunTimeResult(ReadFailure failure, int32_t nbr, const std::string& src, const std::string& dscr);

  CheckCall& call_;
  GroupRow& grp_;
  std::vector<RuleResults::Entry> found_;
  bool run_time_ = false;
};

}  // namespace nimbrel
