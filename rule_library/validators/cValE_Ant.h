#pragma once
// cValE_Ant: the validator of one antenna (beam) of an earth-station notice.
// ValEAnt makes the beam the current beam of the run (CurBeamName,
// CurEmiRcp, which the group validators read), validates the beam's e_ant
// row field by field and checks that the beam has groups. The front end
// creates one object per e_ant row; creating it resets the current values
// of table "e_ant". Findings carry the row's own emi_rcp.
//
// Hard-coded checks: a modified beam must exist in the notice it modifies
// unless a former name is given; no transmitting antenna under provisions
// 9.7A, 11.12 and RR1492; the beamwidth must lie in the window that the gain
// allows (the window is the finding's parameter); the pattern must be a
// known antenna type, whose type, coefficients and angle become the row's;
// a co-ordination diagram is needed; the diameter must be given for a
// transmitting beam with a TC group in 13750-14000 MHz and be at least 4.5 m
// (1.2 m with a nominal satellite longitude).
//
// Errors: ValEAnt records a finding and raises a nimbrel::Error (an
// EntryError): 7300 "Beam Class" after administrative message 803 (not the
// run's notice); 7300 "Beam" after run-time message 92 (no e_ant row for
// the beam); the field's administrative message (1030, 501, 1032 to 1035,
// 1045, 1037, 1043, 1044) and the field validator's error, or that error
// alone when emi_rcp, the first field, has no rule; the structure
// evaluation's error after run-time message 94. A field whose dependency
// rules cannot be found records run-time message 38 first (but diag_crdn).
// Action code "S" on the row ends ValEAnt normally before any field. The
// pattern is looked up by its id as stored (one that is no whole number
// names no pattern).
//
// The notice database is NtcDbCn, the reference database RefDbCn of the run
// (borrowed); beam names and every other value of a query are bound.

#include <cstdint>
#include <string>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValE_Ant : public FieldValidatorFrame {
 public:
  cValE_Ant();

  // ---- properties (nothing in the system calls them) ----------------------
  Value BeamName() const { return beam_name_; }
  Value EmiRcp() const { return emi_rcp_; }
  Value ActCode() const { return act_code_; }
  Value BeamOld() const { return beam_old_; }
  Value gain() const { return gain_; }
  Value Bmwdth() const { return bmwdth_; }
  Value AntType() const { return ant_type_; }
  Value DiagE() const { return diag_e_; }
  Value CoefA() const { return coefa_; }
  Value CoefB() const { return coefb_; }
  Value CoefC() const { return coefc_; }
  Value CoefD() const { return coefd_; }
  Value Phi1() const { return phi1_; }
  Value DiagCrdn() const { return diag_crdn_; }
  Value AntDiam() const { return ant_diam_; }

  // ---- entries ---------------------------------------------------------------
  void ValEAnt(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp);
  std::string GetNtcId(int32_t ntcId);
  // "Y" space stations only, "N" earth stations only, "E" both or none
  // among the associated stations of the beam's groups. Failure: ErrFlag
  // "E" with the triple, ValNtcType unchanged.
  void FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& ValNtcType,
                     int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  void GetBeamData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& Status);
  void BeamGroups();

  void XtendValOfEAntBeamName(CheckCall& call);
  void XtendValOfEmiRcp(CheckCall& call);
  void XtendValOfBmwdth(CheckCall& call);
  void XtendValOfPatternId(CheckCall& call);
  void XtendValOfDiagCrdn(CheckCall& call);
  void XtendValOfAntDiam(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  Value beam_name_, emi_rcp_, act_code_, beam_old_, gain_, bmwdth_, ant_type_, diag_e_, coefa_, coefb_, coefc_,
      coefd_, phi1_, diag_crdn_, pattern_id_, ant_diam_;
};

}  // namespace nimbrel
