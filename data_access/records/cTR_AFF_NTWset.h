#pragma once
// cTR_AFF_NTWset: the networks affected by a notice (table tr_aff_ntw),
// CoordinationRecordSet.h. Init(ntc_id, coord_prov, agree_st, aff_ntc_id)
// orders by coord_prov, agree_st, aff_ntc_id, adm unless orderby holds an
// "ORDER BY" clause of its own (the words included: a text without them is
// refused). Reposition searches aff_ntc_id for its text read as a 32-bit
// id (13 for a text that is no number). AddNew opens the notice's rows when
// nothing is open; the new row is written by Save, after which the set
// stands on its last row.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "ctr_aff_ntwset:<member>"; merge
// refusals ":AddNew", ":REMOVE"; 5 under ":Init" for an ordering text that is
// not ORDER BY and a list of the table's columns.

#include <cstdint>

#include "CoordinationRecordSet.h"
#include "cTR_AFF_NTW.h"

namespace nimbrel {

class cTR_AFF_NTWset : public CoordinationRecordSet<cTR_AFF_NTW> {
 public:
  cTR_AFF_NTWset();
  void Init(const Value& ntc_id, const Value& coord_prov, const Value& agree_st, const Value& aff_ntc_id);
  void AddNew(int32_t thentc_id);

 protected:
  std::string OrderByList() override;
};

}  // namespace nimbrel
