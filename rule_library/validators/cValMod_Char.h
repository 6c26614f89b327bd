#pragma once
// cValMod_Char: the validator of the modulation characteristics of one group
// of a space notice (table mod_char, one row per emission, keyed by
// seq_emiss). What it validates depends on the notice:
//   - a plan notice: every one of the twelve characteristics, through the
//     rules, with checks on range_agc (missing in a receiving group of plan
//     category 1 or 2: rule "1") and i_nrgy_dsp (missing in category 1 or 2
//     unless the emission is digital, design_emi's fifth character "G", or
//     the modulation type is "3": rule "3");
//   - a non-geostationary group in a 9.11A band of its station class whose
//     sr_type is neither "A" nor "P": i_mod_typ only, which must be given
//     (rule "3");
//   - otherwise i_mod_typ is only stored as a current value.
// In mode "B", in plan category 1 or 2 or a 9.11A group, every emission of
// the group without a mod_char row gets a finding (770, field i_mod_typ,
// rule "1" under notice code "plan", rule "3" under "ngr46").
//
// The cross-check results are reported up to the first one, which ends the
// field; dependency rules are never evaluated. Findings carry the row's
// seq_emiss as their row number.
//
// Each row starts from empty current values of table mod_char, so no rule
// reads a characteristic of an earlier row or group.
//
// Errors: ValModChar records a finding and raises an EntryError numbered
// 7700: administrative message 16 or 17 (not the run's notice or group),
// run-time message 53 (the group row unreadable, mode "O") or 54 (rows
// unreadable or a value not stored), run-time message 44 and the lookup's
// error when the group's sr_type is not stored (9.11A test of a
// non-geostationary notice), or a field's administrative message 760, 762
// to 772 with the field validator's error. A failed search for emissions
// without characteristics is recorded as run-time message 96 and the
// validator ends normally.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "GroupSubTableEntry.h"
#include "Value.h"
#include "cMOD_CHAR.h"

namespace nimbrel {

class cValMod_Char : public FieldValidatorFrame {
 public:
  cValMod_Char();

  // ---- properties (nothing in the system calls them) ----------------------
  const Value& RangeAgc() const { return current_[0]; }
  void RangeAgc(Value v) { current_[0] = std::move(v); }
  const Value& FreqDevTV() const { return current_[1]; }
  void FreqDevTV(Value v) { current_[1] = std::move(v); }
  const Value& IPreEmph() const { return current_[2]; }
  void IPreEmph(Value v) { current_[2] = std::move(v); }
  const Value& IMplxTyp() const { return current_[3]; }
  void IMplxTyp(Value v) { current_[3] = std::move(v); }
  const Value& FreqDevFm() const { return current_[4]; }
  void FreqDevFm(Value v) { current_[4] = std::move(v); }
  const Value& FreqSwp() const { return current_[5]; }
  void FreqSwp(Value v) { current_[5] = std::move(v); }
  const Value& NrgDspType() const { return current_[6]; }
  void NrgDspType(Value v) { current_[6] = std::move(v); }
  const Value& INrgyDsp() const { return current_[7]; }
  void INrgyDsp(Value v) { current_[7] = std::move(v); }
  const Value& ITvSys() const { return current_[8]; }
  void ITvSys(Value v) { current_[8] = std::move(v); }
  const Value& IModTyp() const { return current_[9]; }
  void IModTyp(Value v) { current_[9] = std::move(v); }
  const Value& IBaseband() const { return current_[10]; }
  void IBaseband(Value v) { current_[10] = std::move(v); }
  const Value& ISoundBc() const { return current_[11]; }
  void ISoundBc(Value v) { current_[11] = std::move(v); }

  // ---- entries ---------------------------------------------------------------
  void ValModChar(int32_t GrpId);
  // Fills the row lists in seq_emiss order; FreqNbr := rows read. "E" in
  // ErrFlag on a failure (the triple as the failure left it); ErrFlag is
  // untouched otherwise.
  void GetModCharData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag);

  static constexpr int kColumns = 12;  // the validated columns, seq_emiss aside

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValModCharChecks;  // the tests' window on the private checks

  void XtendValOfRangeAgc(CheckCall& call);
  void XtendValOfINrgyDsp(CheckCall& call);
  void XtendValOfIModTyp(CheckCall& call);
  // The group is a non-geostationary 9.11A group (band of its class, sr_type
  // neither "A" nor "P"). A group whose sr_type is not stored raises.
  bool IsNgR46Grp();
  // Every emission of the group without a mod_char row: one finding each.
  void ValidateNtcStrModChar();

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  int16_t rows_ = 0;
  // The rows' records as loaded, in seq_emiss order (element 0 is row 1):
  // a row's columns go to current_ as its turn comes.
  std::vector<std::shared_ptr<cMOD_CHAR>> records_;
  Value current_[kColumns];
};

}  // namespace nimbrel
