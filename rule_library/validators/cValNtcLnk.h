#pragma once
// cValNtcLnk: the notice-link validator of a geostationary plan notice. Each
// ntc_lnk row links the notice to another notice (lnk_ntc_id). ValNtcLnk
// first decides whether the notice must be linked at all (NtcLnkRequired):
//   category 1 or 2: provision 4.2.16, 4.1.12, 4.2.24, 5.1.2, 5.1.6,
//     5.1.2/5.1.6 or RS548; or plan identifier "00UP"/"00DN" with the
//     administration's memo remark exactly "Part A replacement";
//   category 5 or 6: provision 8.1, 6.54, A30B#6.1M, A30B#6.1C, A30B#6.17,
//     A30B#6.25, A30B#6.30 or A30B#8.1.
// Category 3 or 4 and runs outside plan mode (no category) never need one:
// nothing is read or recorded. A notice that needs a link and has none gets
// one finding (val_no 790, notice code "plan", rule "3" in category 1 or 2,
// "4" in 5 or 6, table and field "ntc_lnk", no value); otherwise every
// link's lnk_ntc_id, in lnk_ntc_id order, is stored as its current value
// and validated by its basic rule and the first result of its
// cross-checks. A link belongs to no beam: the findings carry the beam the
// run validated last (CurBeamName, CurEmiRcp; empty before any) and group
// 0. Creating the object leaves the current values of table "ntc_lnk" as
// they are.
//
// Errors: ValNtcLnk records a finding and raises a nimbrel::Error (an
// EntryError): 7700 "NtcLnk Class" after administrative message 16 (not
// the run's notice); 7700 "NtcLnk class" after run-time message 89 (links
// not read); administrative message 790 and the field validator's error
// (a field without a rule: 7700 "Error in GetValNo routine"); a link whose
// current value cannot be stored fails the same way, with 7700 " error in
// subroutine SetCurrValue in ntc_lnk class". The recorder's own error when
// a message cannot be recorded. A plan identifier or memo that cannot be
// read leaves the decision to the provision and its error in the context's
// CurErrNbr/CurErrSrc/CurErrDscr.
//
// The notice database is NtcDbCn of the run (borrowed); the notice id is
// bound in every query.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValNtcLnk : public FieldValidatorFrame {
 public:
  cValNtcLnk();

  // The link being validated.
  Value LnkNtcId() const { return lnk_ntc_id_; }
  void LnkNtcId(const Value& v) { lnk_ntc_id_ = v; }

  // The notice's links into the link list, FreqNbr of them; a failure gives
  // ErrFlag "E" (the triple untouched, the list maybe partly filled).
  void GetNtcLnkData(int32_t ntcId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& ErrFlag);
  void ValNtcLnk(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;

 private:
  bool NtcLnkRequired(int32_t ntcId);

  MessageBlock block_;
  ErrorBlock error_;
  Value lnk_ntc_id_;
  // The links, 1..count (element 0 unused).
  std::vector<Value> links_;
};

}  // namespace nimbrel
