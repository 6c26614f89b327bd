#pragma once
// cTR_PROVNset: the coordination provisions of a notice (table tr_provn),
// CoordinationRecordSet.h. Init(ntc_id, coord_prov, agree_st, wic_no,
// seq_no) orders by orderby (a column list) or coord_prov, agree_st, wic_no,
// seq_no, adm. Reposition searches seq_no for the leading number of its
// text.
//   AddNew(ntc_id)       a row with the notice's next seq_no over all its rows
//   AddNewProvn(ntc_id, wic_no, coord_prov, agree_st)
//                        a row with the next seq_no within that wic_no,
//                        provision and status
//   ReNumberSeq(ntc_id)  numbers the notice's rows 1, 2, 3 ... within each
//                        run of equal wic_no, coord_prov, agree_st, in the
//                        order wic_no, coord_prov, agree_st, adm, ntwk_org
// New rows are written by Save. ReNumberSeq works on rows of its own, in one
// transaction when the caller has none open, so a failure leaves the
// numbers as they were; it does not touch the set's own selection.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "ctr_provnset:<member>" and
// "trprovnset:AddNew" (AddNewProvn); merge refusals ":AddNew", ":REMOVE".
// ReNumberSeq raises unchanged, 94 for a row whose wic_no, coord_prov or
// agree_st is Null.

#include <cstdint>
#include <string>

#include "CoordinationRecordSet.h"
#include "cTR_PROVN.h"

namespace nimbrel {

class cTR_PROVNset : public CoordinationRecordSet<cTR_PROVN> {
 public:
  cTR_PROVNset();
  void Init(const Value& ntc_id, const Value& coord_prov, const Value& agree_st, const Value& wic_no,
            const Value& seq_no);
  void AddNew(int32_t thentc_id);
  void AddNewProvn(int32_t thentc_id, int16_t wic_no, const std::string& coord_prov, const std::string& agree_st);
  void ReNumberSeq(int32_t ntc_id);
};

}  // namespace nimbrel
