#pragma once
// cC2I_AGGRset: the aggregate C/I rows (table c2i_aggr) of the key
// properties grp_id_up, grp_id_dn and seq_e_as: KeyPropertyRecordSet.h.
// Default order seq_e_as; Reposition searches seq_e_as for the leading
// number of its text. Save stores aggr_c2i rounded to two decimals (the
// record keeps the value as stored).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cc2i_aggrset:<member>", a failed
// write under "cc2i_aggrset:UpdateRecord"; merge refusals
// "cC2IAGGRset:AddNew", "cc2i_aggrset:REMOVE".

#include "KeyPropertyRecordSet.h"
#include "cC2I_AGGR.h"

namespace nimbrel {

class cC2I_AGGRset : public KeyPropertyRecordSet<cC2I_AGGR> {
 public:
  cC2I_AGGRset();

  const Value& grp_id_up() const noexcept { return Key(0); }
  void grp_id_up(Value v) { Key(0, std::move(v)); }
  const Value& grp_id_dn() const noexcept { return Key(1); }
  void grp_id_dn(Value v) { Key(1, std::move(v)); }
  const Value& seq_e_as() const noexcept { return Key(2); }
  void seq_e_as(Value v) { Key(2, std::move(v)); }

 protected:
  void BeforeWrite(Record& rec) override;
};

}  // namespace nimbrel
