#pragma once
// cE_AS_STNset: the associated earth stations of a group (table e_as_stn),
// record-set shape B with its own selection, moves, adding and removal; its
// Save is shape B's and passes over an empty engine error. Init selects a group's stations of the
// kind in stn_type (Null or "": the kinds "S" and "T"), ordered by seq_no (or
// orderby), or one station by seq_no. Reposition passes over every failure
// and searches seq_no (a key that is no number looks for 0). AddNew inserts
// a row with the group's next seq_no (and stn_type when set) and moves to it,
// turning a set open on another group's stations to the group's first.
// A station's e_srvcls, diag_e_as_stn and mask_lnk2 rows follow it:
// Remove, RemoveALL and RemoveJustTpnts delete them, SplitRow moves them
// with the station, Renumseq_no renumbers them with the stations. The
// station's link values (link_epm, ovrl_epm), which also name an assignment
// and an emission of its group, go with a removed station, follow a
// SplitRow within the group and are deleted by one to another group: the
// next station given the number finds none of them. Remove, RemoveALL,
// RemoveJustTpnts, SplitRow and Renumseq_no take effect whole or not at all.
//
// Save derives the degrees, minutes and seconds from lat_dec and long_dec
// when lat_deg is not set, at full precision (Dms.h).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init, RemoveALL, GetNewSeq, RemoveJustTpnts and ConvertgeoCoords
// raise errors unchanged; AddNew, Save, Remove, SplitRow and Renumseq_no
// raise an engine failure under "ce_as_stnset:<member>"; merge refusals
// "ce_as_stnset:AddNew" and ":REMOVE". A station's service classes the
// database lacks are told through the notifier and do not stop Remove; any
// other failed delete stops it with nothing changed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordSet.h"
#include "cE_AS_STN.h"

namespace nimbrel {

class cE_AS_STNset : public RecordSet<cE_AS_STN, SetFamily::B> {
 public:
  cE_AS_STNset();

  void Init(const Value& grp_id, const Value& seq_no);
  // The record Init loads (its selection's first row; nullptr for none),
  // read plainly (RecordSetBase::ReadRowsPlain); false when that read cannot
  // stand for Init, which the caller then calls.
  bool ReadFirst(const Value& grp_id, const Value& seq_no, std::shared_ptr<cE_AS_STN>& row);
  // Every station of group grp_id, whatever its type, in seq_no order, read
  // plainly as ReadFirst reads one; false, rows empty, when that read cannot
  // stand for the set's. The first read of this selection on a connection,
  // once a station's own selection has opened there, opens it as a record
  // set (a failure there passed over) so that the plain read learns its
  // shape; before that it declines.
  bool ReadGroup(int32_t grp_id, std::vector<std::shared_ptr<cE_AS_STN>>& rows);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  void RemoveALL();
  void AddNew(int32_t thegrp_id);
  int16_t GetNewSeq(int32_t thegrp_id);
  void RemoveJustTpnts();
  void ConvertgeoCoords();
  void SplitRow(int32_t newgrp_id, int16_t newseq_no);
  void Renumseq_no(int32_t grp_id);

  const Value& stn_type() const noexcept { return stn_type_; }
  void stn_type(Value v) { stn_type_ = std::move(v); }

 protected:
  void BeforeWrite(Record& rec) override;
  void RemoveDependants() override;

 private:
  void Selection(const Value& grp_id, const Value& seq_no, std::string& sql, std::vector<Value>& params);
  cE_AS_STN& Current() const;
  Value stn_type_ = Value::Null();
};

}  // namespace nimbrel
