#pragma once
// cFREQset: the frequency rows of groups (table freq) and their builders.
// A class of its own shape (close to family E): Reposition keeps the last
// row's record when it lands on no row, and there is no public Remove.
//
//   BuildFreq(g)            one row per assignment with a frequency: the band
//                           freq_mhz -/+ bdwdth/2000 (bdwdth of the group in kHz)
//   BuildAPIfreqforGrp(g)   notices of category "ADVP": one row per pair of
//                           assignments, the pair giving the band's edges
//                           (lower first, whatever order they were entered in)
//   BuildFreqforNotice(n,t) every group of a notice, "ADVP" or ordinary by t
//   BuildOverLap(n)         the notice's distinct bands into overlap
// AddNew stores the group's next row at once and stands on it, turning a
// set open on another group's rows to the group it adds for.
// Init with a Null grp_id selects the rows whose freq_min lies in
// [freq_fr, freq_to], narrowed by stn_type ("S" space, "E" earth) and emi_rcp.
// RemoveALL deletes every selected row, all of them or none.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cFREQset:Init",
// ":Reposition", ":AddNew", "cfreqset:Save", ":BuildFreq", ":BuildOverlap",
// ":BuildfreqforNotice", ":BuildAPIfreqforGrp", ":BuildAPIFreqRow";
// "cFREQ:Init" base + 1054 "Missing Init Parameters."; merge refusals
// "cFREQset:AddNew" and "cFREQset:REMOVE" (RemoveALL, and so the "ADVP" build).

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cFREQ.h"

namespace nimbrel {

class cFREQset : public RecordSet<cFREQ, SetFamily::Own> {
 public:
  cFREQset();

  void Init(const Value& grp_id, const Value& seq_no);
  void Reposition(std::string& Dir) { RepositionAs(Dir, "Reposition"); }
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  void AddNew(int32_t thegrp_id);
  void Save();
  void RemoveALL();
  int16_t NoMatch() const noexcept { return no_match_; }

  void BuildFreq(int32_t thegrp_id);
  void BuildOverLap(int32_t thentc_id);
  void BuildFreqforNotice(int32_t ntc_id, const Value& thetemplate);
  void BuildAPIfreqforNotice(int32_t ntc_id) { BuildFreqforNotice(ntc_id, Value("ADVP")); }
  void BuildAPIfreqforGrp(int32_t grp_id);
  void BuildAPIFreqRow();

  Value freq_fr = Value::Null();
  Value freq_to = Value::Null();
  Value stn_type = Value::Null();
  Value emi_rcp = Value::Null();
};

}  // namespace nimbrel
