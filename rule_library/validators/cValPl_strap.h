#pragma once
// cValPl_strap: the validator of a plan notice's planned straps (pl_strap:
// which up-link group and frequency feeds which down-link group and
// frequency). ValPlStrap first runs the plan strapping checks on the notice
// as a whole (PlanStrapChecks: 300, then 301, then 302, stopping at the
// first that finds something; under validation category 5/6 only 300), each
// text one finding; then validates freq_dn, freq_up, grp_id_dn and grp_id_up
// of every row against the rules (basic rule, then the first cross-check
// result; never dependency rules) and, in mode "B", the field's own check:
// a frequency must be an assignment of its group, a down-link group an
// emission group, an up-link group a reception group. Categories 3/4 are not
// validated; categories 1/2 only when the notice has both emission and
// reception beams. Every finding carries no beam and group 0.
//
// Errors (EntryError): ErrBase 7700 from the row validation on;
// administrative message 16 and "PlStrap Class" for a notice other than the
// run's; run-time message 56 and "PlStrap class" when the rows cannot be
// read; administrative messages 781 to 784 and the field validator's error.
// A failing plan check or beam count raises its error unchanged; a current
// value that cannot be stored raises the shared error triple.
//
// The notice database is NtcDbCn of the run (borrowed); it is only read.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValPl_strap : public FieldValidatorFrame {
 public:
  cValPl_strap();

  // ---- properties: the row in hand ----------------------------------------
  Value FreqDn() const { return current_[0]; }
  void FreqDn(Value v) { current_[0] = std::move(v); }
  Value FreqUp() const { return current_[1]; }
  void FreqUp(Value v) { current_[1] = std::move(v); }
  Value GrpIdDn() const { return current_[2]; }
  void GrpIdDn(Value v) { current_[2] = std::move(v); }
  Value GrpIdUp() const { return current_[3]; }
  void GrpIdUp(Value v) { current_[3] = std::move(v); }

  void GetPlStrapData(int32_t ntcId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& ErrFlag);
  void ValPlStrap(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  bool HasEmiAndRcpBeams(int32_t ntcId);
  void RunPlanChecks(int32_t ntcId);

  int32_t ntc_id_ = 0;
  std::vector<std::vector<Value>> rows_;  // freq_dn, freq_up, grp_id_dn, grp_id_up per row
  Value current_[4];
};

}  // namespace nimbrel
