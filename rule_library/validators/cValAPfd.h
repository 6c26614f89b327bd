#pragma once
// cValAPfd: the aggregate power-flux-density validator. ValAPfd validates
// the notice's c_pfd rows (seq_no, freq_min, freq_max, pfd), row by row in
// seq_no order. A notice without c_pfd rows gets the pfd field once with the
// value 0, whose hard-coded check (mode "B") tells which rows the notice's
// station classes and frequency ranges call for. The position validators
// (geostationary and non-geostationary) create one object and call
// ValAPfd; the front end never does. Creating it resets the current values
// of table "c_pfd".
//
// Errors: ValAPfd records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "Pfd Class" after administrative message 27 (not the
// run's notice); 7200 "Pfd Class" after run-time message 82 (rows not
// read); the field's administrative message (270 to 273) and the field
// validator's error. The recorder's own error when a message cannot be
// recorded.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValAPfd : public FieldValidatorFrame {
 public:
  cValAPfd();

  // ---- properties (nothing in the system calls them) ----------------------
  Value SeqNo() const { return seq_no_; }
  void SeqNo(const Value& v) { seq_no_ = v; }
  Value FreqMin() const { return freq_min_; }
  void FreqMin(const Value& v) { freq_min_ = v; }
  Value FreqMax() const { return freq_max_; }
  void FreqMax(const Value& v) { freq_max_ = v; }
  Value Pfd() const { return pfd_; }
  void Pfd(const Value& v) { pfd_ = v; }

  // ---- entries ---------------------------------------------------------------
  void ValAPfd(int32_t ntcId);
  std::string GetNtcId(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;

 private:
  friend class ValAPfdChecks;  // the tests' window on the private check

  void GetAllAPfdData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& Status);
  // The pfd field of a notice without rows: its rule is looked up and
  // evaluated but not reported; in mode "B" under the rule's xtend_chk the
  // expected-rows check runs and its findings are reported.
  void ValidatePfdWithoutRows(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                              std::string& Status);
  // The c_pfd rows the notice's groups call for and the notice lacks:
  // rule ids "6", "5", "9", "7", "8" in that order.
  void XtendValOfPfd(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;

  Value seq_no_, freq_min_, freq_max_, pfd_;
  // Loaded rows, 1..count (element 0 unused).
  int16_t count_ = 0;
  std::vector<int16_t> row_seq_no_;
  std::vector<Value> row_freq_min_, row_freq_max_, row_pfd_;
};

}  // namespace nimbrel
