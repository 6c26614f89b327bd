#pragma once
// cValNotice: the notice validator. ValNotice validates the notice row and
// the administrations of its adm_assoc rows, and sets the notice-wide state
// that every later validator reads: the API flags (IsApiNtc, IsApiIb,
// IsApiIa, ApiIbOverlapCount 0), NgR46Ntc, NgFssData, CurNtcAdm, and on its
// way CurNtfRsn and NtcActCode. The front end creates one object per run and
// calls ValNotice once; creating it resets the current values of table
// "notice".
//
// Errors: ValNotice records a finding and raises a nimbrel::Error (an
// EntryError) when the run cannot go on: 7100 "Notice Class" for a notice id
// that is not the run's; the field's administrative message (400 to 415,
// 413 for an associated administration) and the field validator's error,
// 7100 when that has no number; 85 for an API notice modifying a
// coordination date (f_mod_type "A"), after which the front end still ends
// the run normally; 50 and 51 for a plan notice without a usable validation
// category; the reader's error after run-time message 1 or 78; the
// structure evaluation's error after run-time message 81. An unexpected
// error before the ntc_id field is validated goes to the caller as it is;
// from then on it is passed over and the entry goes on.
//
// The notice database is NtcDbCn of the run (borrowed); hard-coded checks
// bind the notice and group ids as parameters.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValNotice : public FieldValidatorFrame {
 public:
  cValNotice();

  // ---- properties (nothing in the system calls them) ----------------------
  int32_t NoticeId() const { return notice_id_; }
  void NoticeId(int32_t v) { notice_id_ = v; }
  Value NtcType() const { return ntc_type_; }
  void NtcType(Value v) { ntc_type_ = std::move(v); }
  Value DAdm() const { return d_adm_; }
  void DAdm(const Value& v);  // not a date: Null
  Value NtcProv() const { return prov_; }
  void NtcProv(Value v) { prov_ = std::move(v); }
  Value ActCode() const { return act_code_; }
  void ActCode(Value v) { act_code_ = std::move(v); }
  Value NtcAdm() const { return adm_; }
  void NtcAdm(Value v) { adm_ = std::move(v); }
  Value NtwkOrg() const { return ntwk_org_; }
  void NtwkOrg(Value v) { ntwk_org_ = std::move(v); }
  Value DRcv() const { return d_rcv_; }
  void DRcv(const Value& v);  // not a date: Null
  Value FintExt() const { return f_int_ext_; }
  void FintExt(Value v) { f_int_ext_ = std::move(v); }
  Value NtfRsn() const { return ntf_rsn_; }
  void NtfRsn(Value v) { ntf_rsn_ = std::move(v); }
  Value NtcStatus() const { return st_cur_; }
  void NtcStatus(Value v) { st_cur_ = std::move(v); }
  Value TgtNoticeId() const { return tgt_ntc_id_; }
  void TgtNoticeId(Value v) { tgt_ntc_id_ = std::move(v); }
  Value PlanId() const { return plan_id_; }
  void PlanId(Value v) { plan_id_ = std::move(v); }
  // One member behind two spellings.
  void NtwkpPack(Value v) { ntwk_pack_ = std::move(v); }
  Value NtwkPack() const { return ntwk_pack_; }
  Value FlagAaType() const { return f_aa_type_; }
  void FlagAaType(Value v) { f_aa_type_ = std::move(v); }
  Value FlagFAdmProxi() const { return f_adm_proxi_; }
  void FlagFAdmProxi(Value v) { f_adm_proxi_ = std::move(v); }
  Value FlagFAesChar() const { return f_aes_char_; }
  void FlagFAesChar(Value v) { f_aes_char_ = std::move(v); }
  Value FlagFModType() const { return f_mod_type_; }
  void FlagFModType(Value v) { f_mod_type_ = std::move(v); }
  Value FlagFValCat() const { return f_val_cat_; }
  void FlagFValCat(Value v) { f_val_cat_ = std::move(v); }

  // ---- entry and public checks ---------------------------------------------
  void ValNotice(int32_t ntcId);

  // ValNtcType := "Y" when an EC group of the notice has a freq row (its
  // first) overlapping an rf_ngfss band of the same direction (edges that
  // touch do not overlap); unchanged otherwise. Failure: ErrFlag "E".
  void FixNgFsstcType(int32_t ntcId, std::string& ValNtcType, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);

  // Act code "M" or "S" needs the satellite name (geostationary: and the
  // nominal longitude) or the station name: no row R 62 (space) / R 89
  // (earth station); a Null name V "4" 1. Failure: ErrFlag "E".
  void XtendValOfActCode(const std::string& CurrBeamName, const std::string& CurrEmiRcp, int32_t CurrGrpId,
                         const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                         const std::string& NtcCode, const std::string& EmiRcp, int16_t ValNo, std::string& RulId,
                         std::string& MsgType, int16_t& MsgSeqNo, int16_t& RulIdNo, int32_t& ErrNbr,
                         std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  // Make-up and serial range of the notice id: rules "3" (length, serial),
  // "4" (lead digit against the year of receipt), "5" (year digits), "6.x"
  // (serial range of the notification reason, plan and non-plan). Results
  // 1..RulIdNo in the lists (index 0 unused). Nothing when the field already
  // has a fatal finding. Failure: ErrFlag "F" (ErrSrc kept).
  void XtendValOfNoticeId(int32_t ntcId, const std::string& CurrBeamName, const std::string& CurrEmiRcp,
                          int32_t CurrGrpId, const std::string& TableName, const std::string& FieldName,
                          const Value& FieldValue, const std::string& NtcCode, const std::string& EmiRcp,
                          int16_t ValNo, std::vector<std::string>& RulId, std::vector<std::string>& MsgType,
                          std::vector<int16_t>& MsgSeqNo, int16_t& RulIdNo, int32_t& ErrNbr, std::string& ErrSrc,
                          std::string& ErrDscr, std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;
  void FieldStarts(const FieldRule& rule) override;
  void FieldPassed(const FieldRule& rule) override;

 private:
  friend class ValNoticeChecks;  // the tests' window on the private checks

  // Provision 9.17 is a finding (V "2" 2) unless prov already has a fatal
  // finding. Failure: ErrFlag "F".
  void XtendValOfProv(int32_t ntcId, const std::string& TableName, const std::string& FieldName,
                      const Value& FieldValue, int16_t ValNo, std::string& RulId, std::string& MsgType,
                      int16_t& MsgSeqNo, int16_t& RulIdNo, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);
  // f_aes_char against the notice's EJ (space) or TJ groups touching 14000
  // to 14500 MHz, for reasons C and N: "Y" missing V "3" 1, "Y" without
  // such groups V "3" 2. Failure: ErrFlag "F".
  void XtendValOfFAesChar(int32_t ntcId, const std::string& TableName, const std::string& FieldName,
                          const Value& FieldValue, int16_t ValNo, std::string& RulId, std::string& MsgType,
                          int16_t& MsgSeqNo, int16_t& RulIdNo, int32_t& ErrNbr, std::string& ErrSrc,
                          std::string& ErrDscr, std::string& ErrFlag);
  // The notice's administration must belong to the organisation (V "3" 1).
  void OrgMemberCheck(CheckCall& call);
  // The notification reason must be A, C, D or N (V "4" 1, fatal).
  void NtfRsnCheck(CheckCall& call);

  void GetNtcData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
  void GetAdmAssocData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag);
  void ValidateAdmAssocs();
  void NoticeStructure();

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  int32_t notice_id_ = 0;
  Value ntc_type_, d_adm_, prov_, act_code_, adm_, ntwk_org_, ntf_occurs_, ntf_rsn_, tgt_ntc_id_, d_rcv_,
      f_int_ext_, st_cur_, f_aa_type_, f_adm_proxi_, f_aes_char_, plan_id_, f_mod_type_;
  Value ntwk_pack_, f_val_cat_;  // behind their properties only; never loaded

  std::vector<Value> adm_assoc_adm_;  // 1..AdmAssocCount (element 0 unused)
  int16_t adm_assoc_count_ = 0;
};

}  // namespace nimbrel
