#pragma once
// cValE_Ant_Elev: the validator of an earth station's minimum elevations.
// ValEAntElev validates every e_ant_elev row of the notice (the antennas'
// minimum elevation angle by azimuth), in azimuth order, azm then elev_ang.
// Whether the notice must have such rows is the earth-station validator's
// structure check. The front end creates one object per call and ignores
// its outcome; creating it resets the current values of table "e_ant_elev",
// and each row starts from them reset again.
//
// Errors: ValEAntElev records a finding and raises a nimbrel::Error (an
// EntryError): 7270 "AntElev Class" after administrative message 802 (not
// the run's notice); the loader's error after run-time message 91 (a Null
// azimuth among them); administrative message 1060 (azm) or 1061
// (elev_ang) and the field validator's error.
//
// The notice database is NtcDbCn of the run (borrowed).

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValE_Ant_Elev : public FieldValidatorFrame {
 public:
  cValE_Ant_Elev();

  // ---- properties (nothing in the system calls them) ----------------------
  Value Azm() const { return azm_; }
  void Azm(Value v) { azm_ = std::move(v); }
  Value ElevAng() const { return elev_ang_; }
  void ElevAng(Value v) { elev_ang_ = std::move(v); }

  void ValEAntElev(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;

 private:
  void GetAntElevData(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;
  std::vector<double> azms_;      // 1..n (element 0 unused), ascending
  std::vector<Value> elev_angs_;  // same rows
  int16_t row_count_ = 0;
  Value azm_, elev_ang_;          // the row being validated
};

}  // namespace nimbrel
