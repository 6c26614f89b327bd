#pragma once
// cValStrap: the validator of a notice's strap rows (which up-link beam and
// frequency feeds which down-link beam and frequency). It applies the rules
// database only, column by column (StrapRowsValidator); a finding carries
// the row's strp_id as its row number, no beam and group 0. The front end
// runs it for a geostationary notice when the straps option is on; creating
// it resets the current values of table "strap".
//
// Errors (ErrBase 7160, EntryError): administrative message 21 and "Strap
// Class" for a notice other than the run's; run-time message 56 and "Strap
// class" when the rows cannot be read; administrative messages 150 to 157
// for the columns strp_id .. freq_dn and the field validator's error.

#include <cstdint>

#include "StrapRowsValidator.h"

namespace nimbrel {

class cValStrap : public StrapRowsValidator {
 public:
  cValStrap();

  // ---- properties: the row last validated (nothing in the system calls them)
  Value StrapId() const { return Column(0); }
  Value ActCode() const { return Column(1); }
  Value BeamUp() const { return Column(2); }
  Value BeamDn() const { return Column(3); }
  Value FreqSymUp() const { return Column(4); }
  Value FreqUp() const { return Column(5); }
  Value FreqSymDn() const { return Column(6); }
  Value FreqDn() const { return Column(7); }

  void ValStrap(int32_t ntcId) { Validate(ntcId); }
  void GetAllStrapData(int32_t ntcId, int16_t& StrapNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag) {
    LoadRows(ntcId, StrapNbr, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }

 protected:
  void ReadRows(int32_t ntcId, std::vector<std::vector<Value>>& rows) override;
};

}  // namespace nimbrel
