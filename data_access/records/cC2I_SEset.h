#pragma once
// cC2I_SEset: the single-entry C/I rows (table c2i_se) of the key
// properties grp_id_aup, grp_id_adn and seq_e_as: KeyPropertyRecordSet.h.
// Default order seq_e_as; Reposition searches seq_e_as for the leading
// number of its text. se_c2i is stored as it is.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cC2I_SEset:<member>", a failed write
// under "cC2I_SEset:UpdateRecord"; merge refusals "cC2I_SEset:AddNew",
// "cC2I_SEset:REMOVE".

#include "KeyPropertyRecordSet.h"
#include "cC2I_SE.h"

namespace nimbrel {

class cC2I_SEset : public KeyPropertyRecordSet<cC2I_SE> {
 public:
  cC2I_SEset();

  const Value& grp_id_aup() const noexcept { return Key(0); }
  void grp_id_aup(Value v) { Key(0, std::move(v)); }
  const Value& grp_id_adn() const noexcept { return Key(1); }
  void grp_id_adn(Value v) { Key(1, std::move(v)); }
  const Value& seq_e_as() const noexcept { return Key(2); }
  void seq_e_as(Value v) { Key(2, std::move(v)); }
};

}  // namespace nimbrel
