#pragma once
// cValNgma: the validator of a notice's ngma rows (a range of straps, its
// noise temperatures and gains, and the station they were measured at). It
// applies the rules database only, column by column (StrapRowsValidator);
// stn_name is read but never validated. A finding carries the row's
// position in ngma_id order as its row number, no beam and group 0. The
// front end runs it after the strap validator; creating it resets the
// current values of table "ngma".
//
// Errors (ErrBase 7160, EntryError): administrative message 16 and "Ngma
// Class" for a notice other than the run's; run-time message 54 and "Ngma
// class" when the rows cannot be read; administrative messages 160 to 167
// for the columns ngma_id .. gain_as_hr and the field validator's error.

#include <cstdint>

#include "StrapRowsValidator.h"

namespace nimbrel {

class cValNgma : public StrapRowsValidator {
 public:
  cValNgma();

  // ---- properties: the row last validated (nothing in the system calls them)
  Value NgmaId() const { return Column(0); }
  Value ActCode() const { return Column(1); }
  Value StrpIdFr() const { return Column(2); }
  Value StrpIdTo() const { return Column(3); }
  Value NoiseTLo() const { return Column(4); }
  Value GainAsLo() const { return Column(5); }
  Value NoiseTHr() const { return Column(6); }
  Value GainAsHr() const { return Column(7); }
  Value StnName() const { return {}; }  // never set by a run

  void ValNgma(int32_t ntcId) { Validate(ntcId); }
  void GetAllNgmaData(int32_t ntcId, int16_t& NgmaNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag) {
    LoadRows(ntcId, NgmaNbr, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }

 protected:
  void ReadRows(int32_t ntcId, std::vector<std::vector<Value>>& rows) override;
};

}  // namespace nimbrel
