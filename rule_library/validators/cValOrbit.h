#pragma once
// cValOrbit: the orbit validator. ValOrbit validates the orbital planes of a
// non-geostationary notice (ntc_type "N"): each orbit row field by field, in
// ascending orb_id, then the satellites of that plane (its phase rows, in
// ascending orb_sat_id). The front end creates one object per run, after
// the non-geostationary system validator; creating it resets the current
// values of table "orbit", and each phase row starts from empty "phase"
// values. An advance publication under 9.1/IB (or 9.1/IA,IB) is passed
// over; any other advance publication has only its orbital elements
// (orb_id to perig_exp) validated.
//
// Each orbit column is stored as a current value just before its own
// validator runs, so a cross-check of an early column sees the later
// columns of the previous plane; the three phase columns of a satellite are
// all stored before the first of them is validated. Findings of an orbit
// column carry the plane (seq_no_rec = orb_id); findings of a phase column
// carry the satellite (seq_no_rec = orb_sat_id), and those of the rules of
// orb_sat_id and phase_ang the plane as grp_id as well.
//
// Gates: right_asc, perig_arg, orb_sat_id and phase_ang apply only under
// Resolution 46 (NgR46Ntc, reason "ngr46"); the operating height, station
// keeping, repeat period, precession, ascending node, keeping range and
// d_ref columns only to a notice with fixed-satellite data (NgFssData,
// reason "ngfss"). In mode "O" NgFssData is set again from each plane.
//
// Hard-coded checks (under the rule's xtend_chk):
//   perig_exp  XtendValidationOfApoPeri: apog·10^apog_exp below
//              perig·10^perig_exp (rule "4"); keeps both for the plane
//   perig_arg  an elliptical plane (kept apogee and perigee differ) without
//              an argument of perigee (rule "3"; not in mode "O")
//   op_ht      XtendValidationOfOpHt: the height op_ht·10^op_ht_exp, in
//              single precision, outside 700 <= h < 36000 (rule "2")
//   op_ht_exp  XtendValidationOfOpHtExp: the height not strictly between
//              the kept perigee and apogee, a height whose text (7 digits)
//              equals a bound's (15 digits) counting as inside (rule "5")
//   rpt_prd_ss XtendValidationOfRptPrdSs: station keeping "Y" without a
//              repeat period (rule "3"); a repeat period given in part
//              (rule "4")
// The kept apogee and perigee carry over to later planes where the check of
// perig_exp does not run for them. A check skips itself once the notice has
// a fatal finding of the fields it relies on.
//
// Errors: ValOrbit records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "Orbit Class" after administrative message 13 (not the
// run's notice) or 14 (not non-geostationary); 7200 "Notice in orbit class"
// after run-time message 20 (orbit rows not read); 7200 "Orbit Class" after
// administrative message 52 (a plane's phase rows not read); the field's
// administrative message (230 to 252, 260 to 262) and the field validator's
// error. The recorder's own error when a message cannot be recorded.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValOrbit : public FieldValidatorFrame {
 public:
  cValOrbit();

  // ---- properties of the row in hand (nothing in the system calls them) ---
  Value NbrSatPl() const { return nbr_sat_pl_; }
  void NbrSatPl(const Value& v) { nbr_sat_pl_ = v; }
  Value RightAsc() const { return right_asc_; }
  void RightAsc(const Value& v) { right_asc_ = v; }
  Value InclinAng() const { return inclin_ang_; }
  void InclinAng(const Value& v) { inclin_ang_ = v; }
  Value PrdDdd() const { return prd_ddd_; }
  void PrdDdd(const Value& v) { prd_ddd_ = v; }
  Value PrdHh() const { return prd_hh_; }
  void PrdHh(const Value& v) { prd_hh_ = v; }
  Value PrdMm() const { return prd_mm_; }
  void PrdMm(const Value& v) { prd_mm_ = v; }
  Value Apog() const { return apog_; }
  void Apog(const Value& v) { apog_ = v; }
  Value ApogExp() const { return apog_exp_; }
  void ApogExp(const Value& v) { apog_exp_ = v; }
  Value Perig() const { return perig_; }
  void Perig(const Value& v) { perig_ = v; }
  Value PerigExp() const { return perig_exp_; }
  void PerigExp(const Value& v) { perig_exp_ = v; }
  Value PerigArg() const { return perig_arg_; }
  void PerigArg(const Value& v) { perig_arg_ = v; }
  Value OPHT() const { return op_ht_; }
  void OPHT(const Value& v) { op_ht_ = v; }
  Value OpHtExp() const { return op_ht_exp_; }
  void OpHtExp(const Value& v) { op_ht_exp_ = v; }
  Value FStnKeep() const { return f_stn_keep_; }
  void FStnKeep(const Value& v) { f_stn_keep_ = v; }
  Value RptPrdDd() const { return rpt_prd_dd_; }
  void RptPrdDd(const Value& v) { rpt_prd_dd_ = v; }
  Value RptPrdHh() const { return rpt_prd_hh_; }
  void RptPrdHh(const Value& v) { rpt_prd_hh_ = v; }
  Value RptPrdMm() const { return rpt_prd_mm_; }
  void RptPrdMm(const Value& v) { rpt_prd_mm_ = v; }
  Value RptPrdSs() const { return rpt_prd_ss_; }
  void RptPrdSs(const Value& v) { rpt_prd_ss_ = v; }
  Value FPrecess() const { return f_precess_; }
  void FPrecess(const Value& v) { f_precess_ = v; }
  Value Precession() const { return precession_; }
  void Precession(const Value& v) { precession_ = v; }
  Value LongAsc() const { return long_asc_; }
  void LongAsc(const Value& v) { long_asc_ = v; }
  Value KeepRnge() const { return keep_rnge_; }
  void KeepRnge(const Value& v) { keep_rnge_ = v; }
  Value OrbSatId() const { return Value(orb_sat_id_); }
  // Raises the conversion error of a value that is no 16-bit integer (Null included).
  void OrbSatId(const Value& v);
  Value PhaseAng() const { return phase_ang_; }
  void PhaseAng(const Value& v) { phase_ang_ = v; }
  Value Dref() const { return d_ref_; }
  void Dref(const Value& v) { d_ref_ = v; }

  // What XtendValidationOfApoPeri last kept (0 until it ran).
  double KeptApogee() const { return kept_apogee_; }
  double KeptPerigee() const { return kept_perigee_; }

  // ---- entries ---------------------------------------------------------------
  std::string GetNtcId(int32_t ntcId);
  void ValOrbit(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValOrbitChecks;  // the tests' window on the checks

  // One orbit row as read: its orb_id and its other columns, as read.
  struct Plane {
    int16_t orb_id = 0;
    std::vector<Value> columns;  // in the order of kColumns (cValOrbit.cpp)
  };
  // One phase row as read: trimmed texts, " " for a Null column.
  struct Satellite {
    int16_t orb_sat_id = 0;
    Value phase_ang;
    Value d_ref;
  };

  void GetOrbitData(int32_t ntcId, int16_t& OrbitCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& Status);
  void GetPhaseData(int32_t ntcId, int16_t CurrOrbId, int16_t& PhaseCount, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Status);
  // The plane's fields of `rules`, each loaded and stored just before it runs.
  void ValidatePlaneFields(std::span<const FieldRule> rules, const Plane& plane);
  void ValidateSatellites(int32_t ntcId, const Plane& plane);

  // The checks of the orbit columns. Each answers in call.results; a
  // run-time error inside one is the caller's "F" with its number and text.
  void XtendValidationOfApoPeri(CheckCall& call);
  void XtendValidationOfRptPrdSs(CheckCall& call);
  void XtendValidationOfOpHtExp(CheckCall& call);
  void XtendValidationOfOpHt(CheckCall& call);
  void PerigArgCheck(CheckCall& call);

  Value* Member(std::string_view field);

  MessageBlock block_;
  ErrorBlock error_;

  Value orb_id_;  // the plane's orb_id as validated (a 16-bit integer)
  Value nbr_sat_pl_, right_asc_, inclin_ang_, prd_ddd_, prd_hh_, prd_mm_, apog_, apog_exp_, perig_, perig_exp_,
      perig_arg_, op_ht_, op_ht_exp_, f_stn_keep_, rpt_prd_dd_, rpt_prd_hh_, rpt_prd_mm_, rpt_prd_ss_, f_precess_,
      precession_, long_asc_, keep_rnge_;
  int16_t orb_sat_id_ = 0;
  Value phase_ang_, d_ref_;

  double kept_apogee_ = 0;
  double kept_perigee_ = 0;

  std::vector<Plane> planes_;
  std::vector<Satellite> satellites_;
};

}  // namespace nimbrel
