#pragma once
// cValProvn: the validator of the coordination provisions of one group
// (table provn: seq_no, coord_prov, agree_st, adm, ntwk_org). ValProvn loads
// the group's rows in the order coord_prov, agree_st, seq_no, adm, stores
// each row's columns as current values and validates them field by field;
// in an earth-station notice a field that must stay empty is tested first
// (code "axra"). Findings carry the row's seq_no.
//
// Checks of its own, each where the field's basic rule asks for it:
//   seq_no   - a notice notified for coordination reason "C" outside
//              administration mode: rule "4" on the first row the object
//              validates (the front end creates one object per group);
//   coord_prov - before any rule: a notice whose ntf_occurs is "R" needs no
//              rule, only a provision (rule "2", message 2, when empty);
//   agree_st - in a space notice outside administration mode only "O" and
//              "R" are accepted (rule "3");
//   adm      - a row repeating an earlier one in provision, status,
//              administration and organisation (rule "4", under dupl_chk),
//              or, with neither administration nor organisation, in
//              provision and status (rule "5"); rows with a fatal finding
//              are not compared;
//   ntwk_org - the administration must be a member of the organisation, as
//              the reference test of the field listed them (rule "3").
//
// Creating an object resets the current values of table "provn".
//
// Errors: ValProvn records a finding and raises an EntryError numbered 7700:
// administrative message 16 or 17 (not the run's notice or group), run-time
// message 53 (the group row unreadable, mode "O") or 54 (rows unreadable or
// a value not stored), or a field's administrative message 620 to 624 with
// the field validator's error.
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

class cValProvn : public FieldValidatorFrame {
 public:
  cValProvn();

  // ---- properties (nothing in the system calls them) ----------------------
  const Value& GrpId() const { return grp_id_prop_; }
  void GrpId(Value v) { grp_id_prop_ = std::move(v); }
  const Value& SeqNo() const { return seq_no_; }
  void SeqNo(Value v) { seq_no_ = std::move(v); }
  const Value& AgreeSt() const { return agree_st_; }
  void AgrreSt(Value v) { agree_st_ = std::move(v); }
  const Value& CoordProvn() const { return coord_prov_; }
  void CoordProvn(Value v) { coord_prov_ = std::move(v); }
  const Value& Adm() const { return adm_; }
  void Adm(Value v) { adm_ = std::move(v); }
  const Value& NtwkOrg() const { return ntwk_org_; }
  void NtwkOrg(Value v) { ntwk_org_ = std::move(v); }

  // ---- entries ---------------------------------------------------------------
  void ValProvn(int32_t GrpId);
  // Fills the row lists; ProvnNbr := rows read. "E" in ErrFlag on a failure
  // (the triple as the failure left it); ErrFlag is untouched otherwise.
  void GetAllProvnData(int32_t GrpId, int16_t& ProvnNbr, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;
  void DuplicateCheck(CheckCall& call) override;
  bool BeforeRules(CheckCall& call) override;
  void FieldStarts(const FieldRule& rule) override;

 private:
  friend class ValProvnChecks;  // the tests' window on the private checks

  void DuplValOfAdm(CheckCall& call);
  void XtendValOfAdm(CheckCall& call);
  // The notice's ntf_occurs is "R". A failed read answers false and leaves
  // its error in the context's CurErrNbr/CurErrSrc/CurErrDscr.
  void IsNtfOccursR(int32_t ntcId, bool& result);
  // Steps shared by the two duplicate checks: the position of the current
  // row among the loaded rows, 0 when it is not to be compared (one row,
  // a fatal finding of the row, or the first row).
  int16_t ComparablePosition();

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  int16_t rows_ = 0;
  std::vector<Value> seq_nos_;    // 1..rows_ (element 0 unused); Integer, or Null for a row without one
  std::vector<Value> coord_provs_, agree_sts_, adms_, ntwk_orgs_;
  int16_t seq_no_calls_ = 0;      // seq_no fields this object began to validate

  Value seq_no_, coord_prov_, agree_st_, adm_, ntwk_org_;
  Value grp_id_prop_;
};

}  // namespace nimbrel
