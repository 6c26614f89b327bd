#include "NoticeQueries.h"

#include "BasicRuntime.h"
#include "Connection.h"
#include "EAsStnGroupRows.h"
#include "Recordset.h"
#include "ReportTables.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

// The lists a run walks are read once, front to back: a plain statement
// (reused by the connection), not a buffered record set.
std::unique_ptr<Statement> Select(Connection& cn, std::string_view sql, std::span<const Value> params) {
  auto st = cn.Prepare(sql);
  st->Bind(params);
  return st;
}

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
  const Value id(ntc_id);
  // In key order: the findings of a run are numbered in the order it walks
  // the beams and groups, which must not be whatever order an engine's
  // plan finds the rows in (a file reads them by its key, a server may read
  // them as they lie in the table). A file compares the names without case
  // by their bytes; a server compares them by its own collation unless told
  // to compare bytes too.
  const bool server = cn_->SqlDialect().server;
  const std::string sql = std::string("SELECT beam_name, emi_rcp, act_code, f_fdg_reqd FROM ") +
                          (is_space ? "s_beam" : "e_ant") + " WHERE ntc_id = ? ORDER BY " +
                          (server ? "emi_rcp COLLATE \"C\", beam_name COLLATE \"C\"" : "emi_rcp, beam_name");
  auto st = Select(*cn_, sql,
                   {&id, 1});
  std::vector<BeamEntry> beams;
  while (st->Step()) beams.push_back({basic::CStr(st->Get(0)), basic::CStr(st->Get(1)), st->Get(2), st->Get(3)});
  return beams;
}

std::vector<GroupEntry> NoticeQueries::GetGrpIds(int32_t ntc_id, const std::string& beam_name,
                                                 const std::string& emi_rcp) const {
  const std::vector<Value> params = {Value(ntc_id), Value(beam_name), Value(emi_rcp)};
  auto st = Select(*cn_, "SELECT grp_id, act_code, f_fdg_reqd FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?"
                   " ORDER BY grp_id",
                   params);
  std::vector<GroupEntry> groups;
  while (st->Step()) groups.push_back({basic::CLng(st->Get(0)), st->Get(1), st->Get(2)});
  return groups;
}

std::vector<int16_t> NoticeQueries::GetEAsStnSeqNosForGrpId(int32_t grp_id) const {
  // In a run the group's stations are read whole once for the station
  // validator (on the shared connection, when that is this one): the list
  // comes from that read when it can stand for this query's.
  std::vector<int16_t> seq_nos;
  if (cn_ && Tamblin().gCn == cn_ && EAsStnGroupRows::OfThread().SeqNos(*cn_, grp_id, seq_nos)) return seq_nos;
  const Value id(grp_id);
  auto st = Select(*cn_, "SELECT seq_no FROM e_as_stn WHERE grp_id = ? ORDER BY seq_no", {&id, 1});
  const auto as_int16 = [](const Value& v) { return basic::CInt(v); };
  while (st->Step()) seq_nos.push_back(ConvertStored("e_as_stn", "seq_no", st->Get(0), as_int16));
  return seq_nos;
}

bool NoticeQueries::CountReportRows(int32_t ntc_id) const {
  const Value n = cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?", {Value(ntc_id)});
  return !n.IsNullOrEmpty() && basic::CDbl(n) == 1;
}

int32_t NoticeQueries::CountSeverity(int32_t ntc_id, const std::string& sever_code) const {
  const Value n = sever_code == "F" || sever_code == "W"
                      ? SeverityCount(*cn_, ntc_id, sever_code[0])
                      : cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = ?",
                                    {Value(ntc_id), Value(sever_code)});
  return n.IsNullOrEmpty() ? 0 : basic::CLng(n);
}

}  // namespace nimbrel
