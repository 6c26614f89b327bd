#include "NoticeQueries.h"

#include "BasicRuntime.h"
#include "Connection.h"
#include "Recordset.h"

namespace nimbrel {
namespace {

std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

}  // namespace

bool NoticeQueries::IsPlanKind(const Value& plan_id, const std::string& prov) {
  if (!plan_id.IsNullOrEmpty()) return true;
  return prov == "A30-30A" || prov == "A30B#8.1" || prov == "7.2" || prov == "A30B#7.2";
}

bool NoticeQueries::ValidateNtcID(int32_t ntc_id) const {
  const Value n = cn_->Scalar("SELECT count(ntc_id) FROM notice WHERE ntc_id = ?", {Value(ntc_id)});
  return !n.IsNullOrEmpty() && basic::CDbl(n) > 0;
}

bool NoticeQueries::GetNtcData(int32_t ntc_id, NoticeData& data) const {
  const std::vector<Value> params = {Value(ntc_id)};
  auto rs = cn_->OpenRecordset("SELECT ntc_type, prov, st_cur, act_code, plan_id FROM notice WHERE ntc_id = ?",
                               RecordsetType::Snapshot, LockType::ReadOnly, params);
  if (rs->Eof()) return false;
  data.ntc_type = Text(rs->Field("ntc_type"));
  data.st_cur = Text(rs->Field("st_cur"));
  data.act_code = Text(rs->Field("act_code"));
  data.prov = Text(rs->Field("prov"));
  data.plan_notice = IsPlanKind(rs->Field("plan_id"), data.prov);
  return true;
}

std::vector<BeamEntry> NoticeQueries::GetBeamNameEmiRcp(int32_t ntc_id, bool is_space) const {
  const std::vector<Value> params = {Value(ntc_id)};
  auto rs = cn_->OpenRecordset(is_space ? "SELECT beam_name, emi_rcp, act_code, f_fdg_reqd FROM s_beam WHERE ntc_id = ?"
                                        : "SELECT beam_name, emi_rcp, act_code, f_fdg_reqd FROM e_ant WHERE ntc_id = ?",
                               RecordsetType::Snapshot, LockType::ReadOnly, params);
  std::vector<BeamEntry> beams;
  for (; !rs->Eof(); rs->MoveNext()) {
    beams.push_back({basic::CStr(rs->Field("beam_name")), basic::CStr(rs->Field("emi_rcp")),
                     rs->Field("act_code"), rs->Field("f_fdg_reqd")});
  }
  return beams;
}

std::vector<GroupEntry> NoticeQueries::GetGrpIds(int32_t ntc_id, const std::string& beam_name,
                                                 const std::string& emi_rcp) const {
  const std::vector<Value> params = {Value(ntc_id), Value(beam_name), Value(emi_rcp)};
  auto rs = cn_->OpenRecordset(
      "SELECT grp_id, act_code, f_fdg_reqd FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?",
      RecordsetType::Snapshot, LockType::ReadOnly, params);
  std::vector<GroupEntry> groups;
  for (; !rs->Eof(); rs->MoveNext()) {
    groups.push_back({basic::CLng(rs->Field("grp_id")), rs->Field("act_code"), rs->Field("f_fdg_reqd")});
  }
  return groups;
}

std::vector<int16_t> NoticeQueries::GetEAsStnSeqNosForGrpId(int32_t grp_id) const {
  const std::vector<Value> params = {Value(grp_id)};
  auto rs = cn_->OpenRecordset("SELECT seq_no FROM e_as_stn WHERE grp_id = ? ORDER BY seq_no",
                               RecordsetType::Snapshot, LockType::ReadOnly, params);
  std::vector<int16_t> seq_nos;
  for (; !rs->Eof(); rs->MoveNext()) seq_nos.push_back(basic::CInt(rs->Field("seq_no")));
  return seq_nos;
}

bool NoticeQueries::CountReportRows(int32_t ntc_id) const {
  const Value n = cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?", {Value(ntc_id)});
  return !n.IsNullOrEmpty() && basic::CDbl(n) == 1;
}

int32_t NoticeQueries::CountSeverity(int32_t ntc_id, const std::string& sever_code) const {
  const Value n = cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = ?",
                              {Value(ntc_id), Value(sever_code)});
  return n.IsNullOrEmpty() ? 0 : basic::CLng(n);
}

}  // namespace nimbrel
