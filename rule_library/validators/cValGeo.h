#pragma once
// cValGeo: the geostationary position validator. ValGeo validates the one
// geo row of a geostationary notice (ntc_type "G") field by field, checks in
// mode "B" that the tables below the notice have the rows the rules ask for
// (strap and ngma, whose rows the straps option asks for or refuses, then
// s_beam; none of them on a plan notice), and hands
// over to the aggregate pfd validator (cValAPfd). The front end creates one
// object per run; creating it resets the current values of table "geo".
// Action code "S" and advance-publication notices end after sat_name and
// long_nom.
//
// Hard-coded checks: the satellite name against the satellite list and, for
// the bureau, the production database (an API, or a coordination, notice of
// the name in status "50"); the nominal longitude against the list and, for
// plan notices of category 1 or 2, the plan's longitude windows, exact
// positions and the transmitting beams' power (ValidEIRP); the off-axis and
// pfd-limit flags against the notice's groups.
//
// The production database: where the data source of the settings is not
// defined at all, its look-up is passed over with a run-time finding that
// names it and the run goes on; where it is defined and cannot be reached,
// sat_name fails (administrative message 100) naming the data source.
//
// Errors: ValGeo records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "geo Class" after administrative message 4 (not the
// run's notice); 7200 "Geo Class" after 12 (not geostationary); the
// loader's error after run-time message 20; the field's administrative
// message (100 to 104, 109, 110) and the field validator's error; the
// structure evaluation's error after run-time message 81. What ValAPfd
// raises reaches the caller unchanged.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <string>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValGeo : public FieldValidatorFrame {
 public:
  cValGeo();

  // ---- properties (nothing in the system calls them) ----------------------
  Value SatName() const { return sat_name_; }
  void SatName(const Value& v) { sat_name_ = v; }
  Value LongNom() const { return long_nom_; }
  void LongNom(const Value& v) { long_nom_ = v; }
  Value TolEast() const { return tol_east_; }
  void TolEast(const Value& v) { tol_east_ = v; }
  Value TolWest() const { return tol_west_; }
  void TolWest(const Value& v) { tol_west_ = v; }
  Value InclinExc() const { return inclin_exc_; }
  void InclinExc(const Value& v) { inclin_exc_ = v; }
  Value FOffAxis() const { return f_off_axis_; }
  void FOffAxis(const Value& v) { f_off_axis_ = v; }

  // ---- entries ---------------------------------------------------------------
  std::string GetNtcId(int32_t ntcId);
  void ValGeo(int32_t ntcId);
  // No transmitting beam of the notice has gain + pep_max, rounded half to
  // even, above 56 or either of them missing. Raises what the query raises.
  bool ValidEIRP(int32_t ntcId);
  // Whether the structure check counts the tables below the notice (strap,
  // ngma, s_beam): not on a plan notice, which gives its straps as planned
  // ones. The start of a run asks it too, to judge only the rules
  // statements the run may take.
  static bool CountsTablesBelow(bool plan_mode) { return !plan_mode; }

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValGeoChecks;  // the tests' window on the private checks

  void GetGeoData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
  void ValidateNtcStrGeo(int32_t ntcId, std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                         std::string& ErrDscr, std::string& ErrFlag);

  void XtendValidationOfSatName(CheckCall& call);
  void plan_XtendValidationOfSatName(CheckCall& call);
  void XtendValidationOfLongNom(CheckCall& call);
  // Outside plan mode: the satellite list holds the satellite under this
  // nominal longitude.
  void NominalLongitudeTest(CheckCall& call);
  void XtendValidationOfFOffAxis(CheckCall& call);
  void XtendValidationOfFPfdLim(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  Value sat_name_, long_nom_, tol_east_, tol_west_, inclin_exc_, f_off_axis_, f_pfd_lim_;
};

// The plan's longitude test of a nominal longitude in the 11.7-12.2 GHz
// band (plan identifier "00DN"): the rule id and message number of its
// finding ("4.1" 1, "4.2" 1 or 2), "" when the longitude passes, and
// "eirp" when only the transmitting beams' power can tell (ValidEIRP).
struct LongitudeVerdict {
  std::string rul_id;
  int16_t seq_no = 0;
};
LongitudeVerdict PlanLongitudeWindows(float L);

// The plan band 12.2-12.5 or 12.2-12.7 GHz (plan identifier "30_2"): the
// rule id of the finding ("5.1" or "5.2"), "" when the longitude passes.
std::string PlanArcOfBand(const std::string& Band, float L);

}  // namespace nimbrel
