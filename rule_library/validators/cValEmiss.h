#pragma once
// cValEmiss: the validator of a group's emissions (table emiss). ValEmiss
// validates every row of the group in seq_no order, field by field, under
// the gates of the notice (advance publication, plan run, earth station).
// seq_no, design_emi and pwr_ds_nbw report only the first result of their
// basic rule, every other field all its validation findings.
//
// The designation of emission (design_emi) is tested position by position
// and its necessary bandwidth decoded (NecessaryBandwidthKhz) and compared
// with the group's bandwidth; a designation of other than nine characters
// is a finding of its own (rule "2"). The row's necessary bandwidth is
// cleared before each row, so the power checks never see another
// emission's. The power checks (mode "B") tie the power densities to the
// peak powers through the necessary bandwidth (P - 36 up to 4 kHz below
// 15 GHz, P - 60 up to 1 MHz above, P - (10 log10 b + 30) beyond; in plan
// runs PEP - 10 log10 B), require one of each pair of stated and attached
// values where the group states no sensor type, and hold plan densities to
// the plan's limits. A run-time result of the checks of pwr_ds_max, pep_min,
// pwr_ds_min, c_to_n and the attachments is recorded and validation goes on.
//
// Errors: ValEmiss records a finding and raises an EntryError 7600: "Emiss
// Class" after administrative message 18 (not the run's notice) or 19 (not
// the current group); the loader's texts after run-time message 55 (the rows
// could not be read, or a value could not be stored); run-time message 53
// when the group's keys cannot be read in mode "O"; the field's
// administrative message (668 to 675, 677 to 679, 778, 779) and the field
// validator's error.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"
#include "cEMISS.h"

namespace nimbrel {

class cValEmiss : public FieldValidatorFrame {
 public:
  cValEmiss();

  // ---- properties (nothing in the system calls them) ----------------------
  Value SeqNo() const { return seq_no_; }
  Value designemi() const { return design_emi_; }
  Value PepMax() const { return pep_max_; }
  Value PwrDsMax() const { return pwr_ds_max_; }
  Value PepMin() const { return pep_min_; }
  Value PwrDsMin() const { return pwr_ds_min_; }
  Value CToN() const { return c_to_n_; }
  Value PwrDsNbw() const { return pwr_ds_nbw_; }
  Value AttchPep() const { return attch_pep_; }
  Value AttchMpd() const { return attch_mpd_; }
  Value AttchC2n() const { return attch_c2n_; }
  Value PulseLength() const { return pulse_length_; }
  Value PulseRep() const { return pulse_rep_; }
  // The necessary bandwidth (kHz) of the row in hand, Null until decoded.
  Value NecBdwdth() const { return nec_bdwdth_; }

  // ---- entries ---------------------------------------------------------------
  void ValEmiss(int32_t GrpId);
  // The group's rows in seq_no order; ErrFlag "0" after success, "E" when
  // they cannot be read. The triple is left as it was; a value the load
  // could not convert is noted (NoteUnconvertedRead) as its error.
  void GetAllEmissData(int32_t GrpId, int16_t& EmissNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;
  void BasicFollowUp(CheckCall& call) override;
  bool GateHolds(const FieldRule& rule) override;

 private:
  friend class ValEmissChecks;  // the tests' window on the private checks

  // Designation of emission.
  void XtendValidationOfEmiss(CheckCall& call);
  void plan_XtendValidationOfEmiss(CheckCall& call);
  // Position tests and bandwidth decode shared by both.
  void TestDesignation(CheckCall& call, const std::string& designation, bool no_f_at_5,
                       std::vector<std::pair<std::string, int16_t>>& found);
  // Power and level checks.
  void XtendValOfPepMax(CheckCall& call);
  void XtendValOfPwrDsMax(CheckCall& call);
  void XtendValOfPepMin(CheckCall& call);
  void XtendValOfPwrDsMin(CheckCall& call);
  void XtendValOfPwrDsNbw(CheckCall& call);
  // XtendValOfCToN, XtendValOfAttchPep, XtendValOfAttchMpd, XtendValOfAttchC2n.
  void EitherOr(CheckCall& call, const Value& member, int16_t partner_val_no);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  Value seq_no_, design_emi_, pep_max_, pwr_ds_nbw_, pwr_ds_max_, pep_min_, pwr_ds_min_, c_to_n_, attch_pep_,
      attch_mpd_, attch_c2n_, pulse_length_, pulse_rep_;
  Value nec_bdwdth_;

  int16_t count_ = 0;
  // 1..count_ (element 0 unused): each row's seq_no and its record as
  // loaded (element 0 of rows_ is row 1's), whose columns go to the
  // members as the row's turn comes.
  std::vector<int16_t> seq_nos_;
  std::vector<std::shared_ptr<cEMISS>> rows_;
};

// The power-density relations of the emission checks (dBW and dBW/Hz
// figures as single precision): the density a peak power x gives over
// necessary bandwidth b kHz and the highest assigned frequency (MHz):
// x - 36 up to 4 kHz below 15000 MHz, x - 60 up to 1000 kHz from 15000 MHz,
// else x - (10 log10 b + 30). `fixed` tells whether one of the first two
// (compared within 1 dB) applies.
struct DensityOfPeak {
  float density = 0;
  bool fixed = false;
};
DensityOfPeak DensityOfPeakPower(float x, double b_khz, double assgn_max_mhz);

// The density in the necessary bandwidth of a plan emission: PEP - 10
// log10(bandwidth in Hz), the bandwidth decoded from the designation.
double PlanDensityInBandwidth(const Value& pep_max, const Value& designation);

}  // namespace nimbrel
