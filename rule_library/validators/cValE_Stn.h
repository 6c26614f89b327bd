#pragma once
// cValE_Stn: the earth-station validator. ValEstn validates the one e_stn
// row of an earth-station notice (types S, T and R) field by field, checks
// that the tables below the station have rows (e_ant always; hor_elev and
// e_ant_elev where the notice needs them), then validates the notice's
// hor_elev rows one by one. The front end creates one object per call;
// creating it resets the current values of table "e_stn".
//
// Hard-coded checks of the station: seconds at 180 degrees of longitude and
// 90 of latitude must be zero; the nominal longitude against the satellite
// list; the azimuth presence by notice type and the operating arc (at most
// 180 degrees, modulo 360); the decimal co-ordinates against degrees,
// minutes, seconds and hemisphere; the pfd flag of a small transmitting
// antenna in 13750-14000 MHz. The first horizon row must start at azimuth 0
// unless a horizon diagram is given, and rows and diagram exclude each other.
//
// Errors: ValEstn records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "Estn Class" after administrative message 4 (not the
// run's notice) or 800 (not an earth-station notice type); the loader's
// error after run-time message 801 (no e_stn row among them); the field's
// administrative message (1000 to 1021, 1025 to 1027 for the horizon rows)
// and the field validator's error; the structure evaluation's error after
// run-time message 94; the horizon loader's after run-time message 90 (an
// azimuth that is no number or past 16 bits among them, named as stored; a
// text in an elevation or a distance is kept for that field's rule).
// Action code "S" ends ValEstn normally after stn_name and sat_name.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValE_Stn : public FieldValidatorFrame {
 public:
  cValE_Stn();

  // ---- properties (nothing in the system calls them) ----------------------
  Value StnName() const { return stn_name_; }
  Value Ctry() const { return ctry_; }
  Value LongDeg() const { return long_deg_; }
  Value LongEw() const { return long_ew_; }
  Value LongMin() const { return long_min_; }
  Value LongSec() const { return long_sec_; }
  Value LatDeg() const { return lat_deg_; }
  Value LatNs() const { return lat_ns_; }
  Value LatMin() const { return lat_min_; }
  Value LatSec() const { return lat_sec_; }
  Value DiagHor() const { return diag_hor_; }
  Value ElevMin() const { return elev_min_; }
  Value AzmFr() const { return azm_fr_; }
  Value AzmTo() const { return azm_to_; }
  Value AntAlt() const { return ant_alt_; }
  Value LongDec() const { return long_dec_; }
  Value LatDec() const { return lat_dec_; }
  Value Azm() const { return azm_; }
  Value ElevAng() const { return elev_ang_; }
  Value HorDist() const { return hor_dist_; }
  Value ElevMax() const { return elev_max_; }
  Value FPfdSe() const { return f_pfd_se_; }

  // ---- entries ---------------------------------------------------------------
  void ValEstn(int32_t ntcId);
  // The notice's ntc_id as text (" " when Null); raises what reading a
  // notice without a row raises.
  std::string GetNtcId(int32_t ntcId);

  // What the notice's type and provision (trimmed) leave open of the
  // structure check: the horizon (hor_elev) of a station of type S and the
  // antennas' minimum elevations (e_ant_elev), neither under 9.7A. The
  // station's own values and the action code decide the rest as it runs.
  // The start of a run asks them too, to judge only the rules statements
  // the run may take.
  static bool MayCountHorizon(const std::string& ntc_type, const std::string& prov) {
    return ntc_type == "S" && MayCountAntennaElevations(prov);
  }
  static bool MayCountAntennaElevations(const std::string& prov) { return prov != "9.7A"; }

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValEStnChecks;  // the tests' window on the private checks

  void GetEstnData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
  void GetHorElevData(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag);
  // e_ant always, hor_elev and e_ant_elev where the notice needs them: a
  // table without rows is a finding (9999, rule "1"). "E": TableName is the
  // table whose statement failed, the triple its error.
  void ValidateNtcStrEStn(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& ErrFlag);
  void ValidateHorizon(int32_t ntcId);

  // The hard-coded checks: results in call.results, "F" on a run-time error.
  void XtendValOfLongSec(CheckCall& call);
  void XtendValOfLatSec(CheckCall& call);
  void XtendValOfLongNom(CheckCall& call);
  void XtendValOfAzmTo(CheckCall& call);
  void XtendValOfLatDec(CheckCall& call);
  void XtendValOfLongDec(CheckCall& call);
  void XtendValOfFPfdSe(CheckCall& call);
  void XtendValOfHorAzm(CheckCall& call);
  void XtendValOfHorElevAng(CheckCall& call);
  // The country's administration must be the notice's (rule "4").
  void CtryAdmCheck(CheckCall& call);
  // elev_min and azm_fr: present for types S with a nominal longitude and
  // R, absent for type T and for S without one (rules "4" and "3").
  void PresenceCheck(CheckCall& call, const Value& own);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;
  int16_t row_ = 0;  // the horizon row being validated, 1 for the first

  Value stn_name_, ctry_, long_deg_, long_ew_, long_min_, long_sec_, lat_deg_, lat_ns_, lat_min_, lat_sec_, sat_name_,
      long_nom_, diag_hor_, elev_min_, azm_fr_, azm_to_, ant_alt_, elev_max_, lat_dec_, long_dec_, f_pfd_se_;
  Value azm_, elev_ang_, hor_dist_;

  std::vector<int16_t> hor_azm_;   // 1..n (element 0 unused), ascending
  std::vector<Value> hor_elev_ang_;
  std::vector<Value> hor_dist_list_;
};

}  // namespace nimbrel
