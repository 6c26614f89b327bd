#pragma once
// cValGpub: the validator of the publication references of one group (table
// gpub: seq_no, pub_ref, pub_no). ValGPub loads the group's rows in seq_no
// order, stores each row's columns as current values and validates them
// field by field; an earth-station field that must stay empty in the notice
// is tested first (code "axra"). The findings carry no row number.
//
// While the group's last row is validated (mode "B"), the pub_ref check
// judges the references of the whole group: in an earth-station notice the
// pair RES46/A and RES46/C of an original notice under 9.11A or
// Resolution 46 (rule "4.1") and a CR/C or AR11/C reference without a
// nominal longitude (rule "4.2"); in a space notice the advance-publication
// or coordination reference of an original or coordination notice (5.1),
// RES46/A or API/A of a coordination notice under 9.11A (5.2), the pair
// RES46/A and RES46/C of an original one (5.3), and for a last reference
// AP30-30A/F/C the station classes and assignment bands of the group (6.1,
// 6.2). Fatal findings already recorded for pub_ref in the group, or for the
// notice's provision or notification reason, switch the check off.
//
// The front end creates one object per group; creating it resets the
// current values of table "gpub".
//
// Errors: ValGPub records a finding and raises an EntryError numbered 7720:
// administrative message 16 or 17 (not the run's notice or group), run-time
// message 53 (the group row unreadable, mode "O") or 54 (rows unreadable or
// a value not stored), or a field's administrative message 610 to 612 with
// the field validator's error. The check's notice-level values that cannot
// be read give run-time message 65 or 95, station classes or assignments
// that cannot be read run-time message 50; each then ends the validator
// with administrative message 611.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "GroupSubTableEntry.h"
#include "Value.h"

namespace nimbrel {

class cValGpub : public FieldValidatorFrame {
 public:
  cValGpub();

  // ---- properties (nothing in the system calls them) ----------------------
  const Value& GrpId() const { return grp_id_prop_; }
  void GrpId(Value v) { grp_id_prop_ = std::move(v); }
  const Value& SeqNo() const { return seq_no_; }
  void SeqNo(Value v) { seq_no_ = std::move(v); }
  const Value& PubNo() const { return pub_no_; }
  void PubNo(Value v) { pub_no_ = std::move(v); }
  const Value& PubRef() const { return pub_ref_; }
  void PubRef(Value v) { pub_ref_ = std::move(v); }
  const Value& SsnType() const { return ssn_type_; }
  void SsnType(Value v) { ssn_type_ = std::move(v); }
  const Value& SsnRev() const { return ssn_rev_; }
  void SsnRev(Value v) { ssn_rev_ = std::move(v); }
  const Value& SsnRevNo() const { return ssn_rev_no_; }
  void SsnRevNo(Value v) { ssn_rev_no_ = std::move(v); }

  // ---- entries ---------------------------------------------------------------
  void ValGPub(int32_t GrpId);
  // Fills the row lists; FreqNbr := rows read. "E" in ErrFlag on a failure
  // (the triple as the failure left it); ErrFlag is untouched otherwise.
  void GetAllGPubData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValGpubChecks;  // the tests' window on the private check

  void XtendValOfPubRef(CheckCall& call);
  // Some loaded row's trimmed pub_ref is `ref` (a Null row matches nothing).
  bool HasRef(const char* ref) const;

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  int16_t rows_ = 0;
  std::vector<int16_t> seq_nos_;  // 1..rows_ (element 0 unused)
  std::vector<Value> pub_refs_;
  std::vector<Value> pub_nos_;

  Value seq_no_, pub_ref_, pub_no_;
  Value grp_id_prop_, ssn_type_, ssn_rev_, ssn_rev_no_;
};

}  // namespace nimbrel
