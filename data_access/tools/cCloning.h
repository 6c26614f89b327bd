#pragma once
// cCloning: copies a notice, or a part of one (a group, a group's children,
// a beam, the plan rows of a group, an associated earth station, a network
// or a network system), to new keys inside the notice database of the
// library's shared connection. Other programs create it; the group splitters
// create one per split and clone groups in split mode.
//
// The switches decide what a copy takes (see the members below); they, the
// texts and the outputs persist between calls, and so do the values the
// copies write into them (clone_emiss after a change of direction,
// clone_template after the first group, split_grp after CloneBeam with
// keep_processing_data, the notice state of CloneNotice) and the list of
// (old, new) group ids that a notice copy builds for its plan remaps. A
// caller that wants the defaults again creates a new object.
//
// Rows are copied by column name: each source row is read with bound values,
// the step's overrides are applied, and the row is inserted with the
// target's column names from its catalog and every value bound.
//
// All or nothing: each public copy is one transaction on the shared
// connection (a savepoint when the caller already holds a transaction open
// there, as a splitter does), so a failure anywhere leaves the database as
// it was and is raised to the caller. The tables a copy tolerates failing
// (the diagram and multi-beam tables of a group, the optional notice-level
// tables) undo only their own step and the copy goes on.
//
// Errors (nimbrel::Error): an engine failure (3146) is raised with the
// engine's first error number and description under the source of the
// innermost copy step ("cCloning:ClonegrpCommon", "cCloning:CloneNotice",
// "CloneNetworkLevel", ...); CloneGroupChildren into an earth-station notice
// with a station switch set raises the object-error base + 1151; a notice
// without a com_el row raises 3021 where its type is needed; 91 without a
// shared connection.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ComObject.h"
#include "Remapping.h"
#include "Value.h"

namespace nimbrel {

class Connection;
struct ClonedRow;

class cCloning : public ComObject {
 public:
  cCloning() = default;
  std::string_view ClassName() const noexcept override { return "cCloning"; }

  // ---- groups ----
  // Copies group clonegrpid of notice clonentcid into notice newntcid under
  // the beam key (newbeamname, newemircp) and a new grp_id (newgrp_id).
  void CloneGroup(int32_t clonentcid, int32_t newntcid, int32_t clonegrpid, const std::string& newbeamname,
                  const std::string& newemircp);
  // Copies the child rows of group clonegrpid into the existing group
  // newgrpid; the target's grp row stays as it is.
  void CloneGroupChildren(int32_t clonegrpid, int32_t newgrpid);
  // BuildFreq changes nothing; BuildOverLap rebuilds the notice's overlap rows.
  void BuildFreq(int32_t thegrp_id);
  void BuildOverLap(int32_t thentc_id);

  // ---- notices ----
  // Copies a notice; each Variant is Null to take the source's value:
  // the new id (Null allocates one, published in newntc_id), act_code,
  // ntf_rsn, d_rcv and st_cur.
  void CloneNotice(int32_t clonentc_id, const Value& pntc_id, const Value& pact_code, const Value& pntf_rsn,
                   const Value& pd_rcv, const Value& pst_cur);
  void CloneStrap(int32_t clonentcid, int32_t newntcid);
  void CloneNGMA(int32_t clonentcid, int32_t newntcid);

  // ---- beams ----
  void CloneBeam(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                 const std::string& cloneemircp, const std::string& newbeamname, const std::string& newemircp);
  void CloneBeamInfo(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                     const std::string& cloneemircp, const std::string& newbeamname, const std::string& newemircp);

  // ---- plan data ----
  void ClonePLStrap(int32_t newntc_id, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp);
  // Points spl_grp_id of the groups of the last notice copies at the copies;
  // one pair per element of arrgrp_id_up, never past the recorded pairs.
  void Fix30BSplGrpId(std::span<const Value> arrgrp_id_up);
  // Kept for callers: they change nothing.
  void Clone30Bc2i_aggr(int32_t, int32_t, int32_t, const std::string&) {}
  void Clone30Bc2i_se(int32_t, int32_t, int32_t, const std::string&) {}
  void CloneC2I_seforSplit(int32_t, int32_t, int32_t, const std::string&) {}

  // ---- networks ----
  void CloneNetwork(int32_t clonentc_id);
  void CloneNetworkSystem(int32_t clonentc_id);

  // ---- associated earth stations ----
  void CloneE_as_stn(int32_t newgrpid, int32_t clonegrpid, int16_t cloneseq_no);
  void CloneTestpnts(int32_t newgrpid, int32_t clonegrpid);

  // ---- switches (True is -1 where a caller passes 16-bit Booleans) ----
  // clone_beams: true (-1) all beams, 2 emitting only, 3 receiving only,
  // anything else none (a network copy then takes all).
  int16_t clone_beams() const noexcept { return clone_beams_; }
  void clone_beams(int16_t v) noexcept { clone_beams_ = v; }
#define NIMBREL_SWITCH(name, default_value)        \
  bool name() const noexcept { return name##_; }    \
  void name(bool v) noexcept { name##_ = v; }
  NIMBREL_SWITCH(clone_groups, true)
  NIMBREL_SWITCH(clone_straps, true)
  NIMBREL_SWITCH(clone_ngmas, true)
  NIMBREL_SWITCH(clone_grp_common, true)
  NIMBREL_SWITCH(clone_links, false)
  NIMBREL_SWITCH(clone_srv_cls, true)
  NIMBREL_SWITCH(clone_emiss, true)
  NIMBREL_SWITCH(clone_assgn, true)
  NIMBREL_SWITCH(clone_ssns, true)
  NIMBREL_SWITCH(clone_ssns_QX, false)
  NIMBREL_SWITCH(clone_e_as_stn, true)
  NIMBREL_SWITCH(clone_s_as_stn, true)
  NIMBREL_SWITCH(clone_provn, true)
  NIMBREL_SWITCH(clone_provn_QX, false)
  NIMBREL_SWITCH(clone_findings, false)
  NIMBREL_SWITCH(clone_plan, false)
  NIMBREL_SWITCH(cloneforTRUVWiz, false)
  NIMBREL_SWITCH(cloneAPItoNotif, false)
  NIMBREL_SWITCH(keepact_code, false)
  NIMBREL_SWITCH(keep30B_prov, false)
  NIMBREL_SWITCH(split_grp, false)
  NIMBREL_SWITCH(keep_processing_data, false)
#undef NIMBREL_SWITCH

  const std::string& clone_f_int_ext() const noexcept { return clone_f_int_ext_; }
  void clone_f_int_ext(std::string v) { clone_f_int_ext_ = std::move(v); }
  const std::string& clone_template() const noexcept { return clone_template_; }
  void clone_template(std::string v) { clone_template_ = std::move(v); }
  const std::string& plan_id() const noexcept { return plan_id_; }
  void plan_id(std::string v) { plan_id_ = std::move(v); }

  // Outputs.
  int32_t newntc_id() const noexcept { return newntc_id_; }
  void newntc_id(int32_t v) noexcept { newntc_id_ = v; }
  int32_t newgrp_id() const noexcept { return newgrp_id_; }
  void newgrp_id(int32_t v) noexcept { newgrp_id_ = v; }
  int32_t newrs49ntc_id() const noexcept { return newrs49ntc_id_; }
  void newrs49ntc_id(int32_t v) noexcept { newrs49ntc_id_ = v; }

  // The (old, new) group ids recorded by the notice copies, in copy order.
  const std::vector<GrpIdPair>& grp_id_pairs() const noexcept { return grp_id_pairs_; }

 private:
  // Runs `work` as one transaction on the shared connection, or as a
  // savepoint of the caller's; a failure also puts back what the object
  // had written into itself.
  void Atomically(const std::function<void()>& work);
  struct Memory;
  Memory Remember() const;
  void Restore(Memory m);

  // Groups.
  void ClonegrpLevel(int32_t clonentcid, int32_t newntcid, int32_t clonegrpid, int32_t newgrpid,
                     const std::string& newbeamname, const std::string& newemircp, bool write_grp_row);
  void ClonegrpCommon(int32_t newntcid, int32_t clonegrpid, int32_t newgrpid, const std::string& newbeamname,
                      const std::string& newemircp, bool write_row);
  void ClonegrpTable(int32_t clonentcid, std::string_view table, int32_t clonegrpid, int32_t newgrpid,
                     const std::string& newemircp, int32_t newntcid);
  void CloneFilteredGroupRows(std::string_view table, std::string_view filter, int32_t clonegrpid,
                              int32_t newgrpid, const char* source);
  void ReBuildFreq(int32_t newgrpid, int32_t newntcid);

  // Notices and beams.
  void CloneNoticeRows(int32_t clonentc_id, const Value& pntc_id, const Value& pact_code, const Value& pntf_rsn,
                       const Value& pd_rcv, const Value& pst_cur);
  void CloneNetworkLevel(std::string_view table, int32_t old_id, int32_t new_id);
  void Writehistory(int32_t old_id, int32_t new_id, const Value& st_cur);
  void LinkAPItoNotif(int32_t old_id, int32_t new_id);
  void CloneBeamRow(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                    const std::string& cloneemircp, const std::string& newbeamname, const std::string& newemircp);
  void CloneNoticeBeams(int32_t old_id, int32_t new_id);
  void CloneBeamGroups(int32_t old_id, int32_t new_id, const std::string& beam_name, const std::string& emi_rcp,
                       const std::string& new_beam_name, const std::string& new_emi_rcp);
  void CloneBeamKids(std::string_view table, int32_t old_id, int32_t new_id, const std::string& beam_name,
                     const std::string& emi_rcp, const std::string& new_beam_name, const std::string& new_emi_rcp);

  // Plan data.
  void ClonePLStrapRows(int32_t newntc_id, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp);
  void Cloneap30b_ref_agg(int32_t newntcid, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp);
  void Cloneap30b_ref_se(int32_t newntcid, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp);
  void BuildPLStrap(int32_t old_id, int32_t new_id);
  int32_t GetClonedGrpId(int32_t old_grp_id) const;

  // Networks.
  void CloneSystemNotices(int32_t old_no, int32_t new_no);
  void CloneSystemNotice(int32_t new_no, int32_t member);
  void CloneRs49Rows(std::string_view table, int32_t old_no, int32_t new_no);
  void CloneSystemComEl(int32_t member, int32_t new_id, int32_t new_no);

  // Earth stations.
  void CloneEasstn_kids(int32_t new_grp, int32_t old_grp, int16_t new_no, int16_t old_no, std::string_view table);

  int16_t clone_beams_ = -1;
  bool clone_groups_ = true;
  bool clone_straps_ = true;
  bool clone_ngmas_ = true;
  bool clone_grp_common_ = true;
  bool clone_links_ = false;
  bool clone_srv_cls_ = true;
  bool clone_emiss_ = true;
  bool clone_assgn_ = true;
  bool clone_ssns_ = true;
  bool clone_ssns_QX_ = false;
  bool clone_e_as_stn_ = true;
  bool clone_s_as_stn_ = true;
  bool clone_provn_ = true;
  bool clone_provn_QX_ = false;
  bool clone_findings_ = false;
  bool clone_plan_ = false;
  bool cloneforTRUVWiz_ = false;
  bool cloneAPItoNotif_ = false;
  bool keepact_code_ = false;
  bool keep30B_prov_ = false;
  bool split_grp_ = false;
  bool keep_processing_data_ = false;
  std::string clone_f_int_ext_;
  std::string clone_template_;
  std::string plan_id_;
  int32_t newntc_id_ = 0;
  int32_t newgrp_id_ = 0;
  int32_t newrs49ntc_id_ = 0;

  std::vector<GrpIdPair> grp_id_pairs_;
  bool actcode_M_ = false;
  bool actcode_S_ = false;
  double new_d_rcv_ = 0;  // 0: none given to the last CloneNotice
  std::string new_ntf_rsn_;
};

// The ntc_type of the notice's com_el row ("" when Null); 3021 when the
// notice has none. On the shared connection.
std::string GetNtcType(int32_t ntc_id);
// True when the group's emi_rcp differs from emi_rcp.
bool GrpEmiRcpDiffers(int32_t grp_id, std::string_view emi_rcp);
// The pattern_id of the ant_type row describing the same pattern as
// pattern_id for the direction emi_rcp; 0 when there is none.
int16_t GetMatchingPatternId(const Value& pattern_id, std::string_view emi_rcp);

}  // namespace nimbrel
