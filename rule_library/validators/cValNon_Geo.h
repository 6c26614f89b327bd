#pragma once
// cValNon_Geo: the non-geostationary system validator. ValNonGeo validates
// the one non_geo row of a non-geostationary notice (ntc_type "N") field by
// field, then its sat_oper rows (latitude bands with a number of operating
// satellites) one by one, checks in mode "B" that the tables below the
// system have rows (orbit and phase under provisions 9.11A and RS46,
// s_beam always), and hands over to the aggregate pfd validator
// (cValAPfd) unless the notice is an advance publication. The front end
// creates one object per run; creating it resets the current values of
// table "non_geo".
//
// The fields of the constellation's fixed-satellite data (nbr_sat_td,
// density, avg_dist, f_x_zone, x_zone, f_epfd, attch_x_zone and the
// sat_oper rows) apply only to a notice with such data (NgFssData): a value
// given elsewhere is one finding "0" with the reason "ngfss".
//
// Hard-coded checks: the system name against the satellite list and, for
// the bureau, an advance publication of it in status "50" in the production
// database (passed over with a run-time finding naming the data source
// where the site has none; the field fails naming it where it cannot be
// reached); the numbers of satellites per hemisphere for EC groups in
// 3400-4200 MHz; the epfd flag for EC groups in 10700-12750 MHz; the
// pfd-limit flag for EN, EO and EQ groups in 1164-1215 MHz.
//
// Errors: ValNonGeo records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "Nongeo Class" after administrative message 5 (not the
// run's notice); 7200 "NonGeo Class" after 7 (not non-geostationary); 7200
// "Notice NonGeo" after run-time message 51 (row not read); the field's
// administrative message (200 to 212, 310 to 312) and the field validator's
// error; 7200 "NonGeo Class" after run-time message 79 (sat_oper rows not
// read); 7200 "NonGeo class" after run-time message 81 (structure check).
// What ValAPfd raises reaches the caller unchanged.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValNon_Geo : public FieldValidatorFrame {
 public:
  cValNon_Geo();

  // ---- properties (nothing in the system calls them) ----------------------
  Value SatName() const { return sat_name_; }
  Value RefBody() const { return ref_body_; }
  Value NbrSatNh() const { return nbr_sat_nh_; }
  Value NbrSatSh() const { return nbr_sat_sh_; }
  Value NbrPlane() const { return nbr_plane_; }
  Value NbrSatTd() const { return nbr_sat_td_; }
  Value Density() const { return density_; }
  Value AvgDist() const { return avg_dist_; }
  Value FXZone() const { return f_x_zone_; }
  Value XZone() const { return x_zone_; }
  Value FEpfd() const { return f_epfd_; }
  Value AttchXZone() const { return attch_x_zone_; }

  // ---- entries ---------------------------------------------------------------
  std::string GetNtcId(int32_t ntcId);
  void ValNonGeo(int32_t ntcId);
  // Sets HasEcGroup (a group of station class EC) and
  // HasEcGroupIn3400To4200 (one that meets 3400-4200 MHz, bounds
  // included) for the run's notice. A failure: ErrFlag "E" with the triple.
  void FixBmFSSBand(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  bool HasEcGroup() const { return has_ec_group_; }
  bool HasEcGroupIn3400To4200() const { return has_ec_group_in_c_; }

  // Whether the structure check counts the system's planes and their
  // satellites (orbit, phase): under the provisions 9.11A and RS46 (`prov`
  // as the run holds it, trimmed). The group's structure check asks it of
  // a non-geostationary group's provisions, and the start of a run, to
  // judge only the rules statements the run may take.
  static bool CountsOrbits(const std::string& prov) { return prov == "9.11A" || prov == "RS46"; }

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValNonGeoChecks;  // the tests' window on the private checks

  void GetNonGeoData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status);
  void GetSatOperData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& Status);
  void ValidateNtcStrNGeo(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& Status);
  void ValidateSatOper(int32_t ntcId);

  void XtendValidationOfSatName(CheckCall& call);
  // A blank number of satellites in a hemisphere with EC groups in
  // 3400-4200 MHz (rule "3").
  void HemisphereCheck(CheckCall& call);
  void XtendValidationOfFEpfd(CheckCall& call);
  void XtendValidationOfFPfdLim(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  bool has_ec_group_ = false;
  bool has_ec_group_in_c_ = false;

  Value sat_name_, ref_body_, nbr_sat_nh_, nbr_sat_sh_, nbr_plane_, nbr_sat_td_, density_, avg_dist_, f_x_zone_,
      x_zone_, f_epfd_, attch_x_zone_, f_pfd_lim_;
  Value lat_fr_, lat_to_, nbr_op_sat_;
  // sat_oper rows, 1..count (element 0 unused).
  std::vector<Value> oper_lat_fr_, oper_lat_to_, oper_nbr_op_sat_;
  int16_t oper_count_ = 0;
};

}  // namespace nimbrel
