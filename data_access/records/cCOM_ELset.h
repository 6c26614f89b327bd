#pragma once
// cCOM_ELset: a read-only selection of the notice summary table com_el,
// either one notice's row (Init with its id) or the rows an index option
// chooses (Init with Null):
//   "A"  st_cur equal to sn_index_value (Null value: st_cur is Null),
//        ordered by st_cur, d_rcv, ntc_id
//   "R"  tgt_ntc_id equal to the value, ordered by tgt_ntc_id, d_rcv
//   "L"  long_nom at or above the value; with stn_type set, the space types
//        G and N for "S", else S and T; ordered by long_nom, adm, ntwk_org,
//        sat_name, ntf_rsn
//   "S"  sat_name equal to the value; "E" stn_name equal to it; ordered by adm, ntc_id
//   other or none: every row by ntc_id.
// Options compare exactly. The selection is always a snapshot. Reposition
// reads the leading number of its text rounded to a 32-bit id and searches
// ntc_id; it keeps the current record until it loads another.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: kInvalidIndexValue (base + 1053) "Invalid Index Value." with
// source "ccom_el:Init" for options R, S, E and L with a Null value, before
// anything is opened; otherwise as RecordSetBase.h with the sources
// "ccom_el:Init" and "ccom_el:Reposition".

#include <cstdint>
#include <string>
#include <string_view>

#include "RecordSet.h"
#include "cCOM_EL.h"

namespace nimbrel {

class cCOM_ELset : public RecordSet<cCOM_EL, SetFamily::Own> {
 public:
  cCOM_ELset();

  void Init(const Value& ntc_id);
  int16_t NoMatch() const noexcept { return no_match_; }
  // The row count as a 32-bit number (no 16-bit limit here).
  int32_t count() const { return Count32(); }
  void Reposition(std::string& Dir) { RepositionAs(Dir, "Reposition"); }
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }

  const Value& sn_index_option() const noexcept { return index_option_; }
  void sn_index_option(Value v) { index_option_ = std::move(v); }
  const Value& sn_index_value() const noexcept { return index_value_; }
  void sn_index_value(Value v) { index_value_ = std::move(v); }
  // Stored only; the selection does not use it.
  const Value& ntc_type() const noexcept { return ntc_type_; }
  void ntc_type(Value v) { ntc_type_ = std::move(v); }
  // Stored upper-cased (Null and Empty as they come).
  const Value& stn_type() const noexcept { return stn_type_; }
  void stn_type(Value v);

 private:
  void OpenByOption();

  Value index_option_;
  Value index_value_;
  Value ntc_type_;
  Value stn_type_;
};

}  // namespace nimbrel
