/*
 * Answers single-value questions about notices, groups, beams and antenna patterns with short
 * queries. Most routines fetch the shared connection under their own name, run one Scalar query
 * and turn a Null result into "" or 0. Two take the connection from their caller and raise when
 * the pointer is null. No result is kept here between calls, so a repeated call queries again.
 */
#include "Lookups.h"

#include <vector>

#include "BasicRuntime.h"
#include "EngineFailure.h"
#include "Error.h"
#include "NoticeTables.h"
#include "Recordset.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

std::string TextOf(const Value& v) { return basic::ToText(v); }

// The table name goes into the SQL as it stands, so it must be a fixed literal, as both callers
// pass. The beam name is compared untrimmed, unlike in GetBeamSrType.
std::string ActCodeOf(const char* table, int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp,
                      const char* source) {
  const std::string sql = std::string("SELECT act_code FROM ") + table +
                          " WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?";
  try {
    return TextOf(SharedConnection(source).Scalar(sql, {Value(ntc_id), Value(beam_name), Value(emi_rcp)}));
  } catch (const Error& e) {
    RaiseWithEngineError(e, "errDBAccess");
  }
}

}  // namespace

std::string GetNoticeStCur(int32_t ntc_id) {
  return TextOf(SharedConnection("GetNoticeStCur").Scalar("SELECT st_cur FROM notice WHERE ntc_id = ?", {Value(ntc_id)}));
}

Value GetNoticeCategory(int32_t ntc_id) {
  Connection& cn = SharedConnection("GetNoticeCategory");
  const Value params[] = {Value(ntc_id)};
  auto rs = cn.OpenRecordset("SELECT ntc_type, ntf_rsn, prov, plan_id FROM notice WHERE ntc_id = ?",
                             RecordsetType::Snapshot, LockType::ReadOnly, params);
  std::string ntf_rsn;
  std::string ntc_type;
  std::string prov;
  std::string plan_id;
  // Without a row the four strings stay empty, no test below matches and the result is "".
  if (!rs->Eof()) {
    // Both conversions run before any test, so a Null ntc_type raises even where ntf_rsn alone
    // would settle the category.
    ntc_type = basic::CStr(rs->Field("ntc_type"));  // Null raises 94
    ntf_rsn = basic::CStr(rs->Field("ntf_rsn"));
    prov = TextOf(rs->Field("prov"));
    plan_id = TextOf(rs->Field("plan_id"));
  }
  if (ntf_rsn == "A") return Value("ADVP");
  if (ntf_rsn == "B" || ntf_rsn == "P") return Value(prov == "A30-30A" ? "AR2A" : "PLAN");
  if (ntf_rsn == "C" || ntf_rsn == "D") return Value("APS4");
  if (ntf_rsn == "N") {
    // A plan_id wins over the type: reason "N" with type "R" gives "PLAN_NOTIF" when plan_id is
    // filled and "ASTRO" when it is empty.
    if (!plan_id.empty()) return Value("PLAN_NOTIF");
    return Value(ntc_type == "R" ? "ASTRO" : "APS4");
  }
  if (ntf_rsn == "U") return Value("RS49");
  return Value("");
}

std::string GetBeamActCode(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp) {
  return ActCodeOf("s_beam", ntc_id, beam_name, emi_rcp, "GetBeamActCode");
}

std::string GetEAntActCode(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp) {
  return ActCodeOf("e_ant", ntc_id, beam_name, emi_rcp, "GetEAntActCode");
}

std::string GetBeamSrType(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp) {
  try {
    // The name is trimmed on both sides, in SQL for the column and here for the argument, so
    // padding on either does not prevent a match. emi_rcp must match as given.
    return TextOf(SharedConnection("GetBeamSrType")
                      .Scalar("SELECT sr_type FROM s_beam WHERE ntc_id = ? AND trim(beam_name) = ? AND emi_rcp = ?",
                              {Value(ntc_id), Value(basic::Trim(beam_name)), Value(emi_rcp)}));
  } catch (const Error& e) {
    RaiseWithEngineError(e, "errDBAccess");
  }
}

int32_t CountGrpRows(int32_t grp_id, std::string_view table) {
  const std::string source = "CountGrpRows";
  // A table name cannot be bound as a parameter, so NoticeTableIdent checks and quotes it. It
  // accepts any case, so "EMISS" passes too but skips the sensor condition below.
  std::string sql = "SELECT count(grp_id) AS reccount FROM " + NoticeTableIdent(table, source) + " WHERE grp_id = ?";
  // Only the lower-case name leaves the sensors out, as callers have always relied on.
  if (table == "emiss") sql += " AND trim(design_emi) <> 'SENSOR'";
  const Value count = SharedConnection(source).Scalar(sql, {Value(grp_id)});
  return count.IsNull() ? 0 : basic::CLng(count);
}

std::string GetGrpStnClsList(int32_t grp_id) {
  auto st = SharedConnection("GetGrpStnClsList")
                .Prepare("SELECT DISTINCT stn_cls FROM srv_cls WHERE grp_id = ? ORDER BY stn_cls");
  const Value params[] = {Value(grp_id)};
  st->Bind(params);
  // The classes EC and EK give "EC,EK,"; the last comma stays. The ORDER BY keeps the text the
  // same for the same set of classes.
  std::string list;
  while (st->Step()) list += TextOf(st->Get(0)) + ",";
  return list;
}

int32_t GetSplGrpId(int32_t grp_id) {
  const Value id =
      SharedConnection("GetSplGrpId").Scalar("SELECT spl_grp_id FROM grp WHERE grp_id = ?", {Value(grp_id)});
  return id.IsNull() ? 0 : basic::CLng(id);
}

int16_t GetPatternIdWhere(const std::shared_ptr<Connection>& cn, std::span<const ColumnEquals> conditions) {
  const char* source = "GetPatternIdWhere";
  if (!cn) Raise(err::kObjectNotSet, source);
  // Column names cannot be bound either, so each one is checked against the table's own columns
  // before it is quoted into the statement.
  const std::vector<std::string> columns = cn->TableColumns("ant_type");
  std::string sql = "SELECT pattern_id FROM ant_type";
  std::vector<Value> params;
  for (const ColumnEquals& c : conditions) {
    const std::string column = LowerAscii(c.column);
    bool known = false;
    for (const auto& name : columns) known = known || name == column;
    if (!known) throw Error(err::kInvalidCall, source, "ant_type has no column '" + c.column + "'.");
    // An empty params list marks the first condition: two conditions give WHERE ... = ? AND ... =
    // ?. Each value is pushed in the same pass as its placeholder, which keeps the two in the same
    // order.
    sql += params.empty() ? " WHERE " : " AND ";
    sql += QuoteIdent(column) + " = ?";
    params.push_back(c.value);
  }
  // With no conditions the statement has no WHERE and takes any row of ant_type. There is no ORDER
  // BY, so when several rows match, which one comes first is up to the engine. A Null condition
  // value matches no row, since = with Null is not true in SQL.
  const Value id = cn->Scalar(sql, params);
  return id.IsNull() ? 0 : basic::CInt(id);
}

int32_t GetComElNtcId(const std::shared_ptr<Connection>& cn, int32_t ntc_id) {
  if (!cn) Raise(err::kObjectNotSet, "GetComElNtcId");
  const Value id = cn->Scalar("SELECT ntc_id FROM com_el WHERE ntc_id = ?", {Value(ntc_id)});
  return id.IsNull() ? 0 : basic::CLng(id);
}

int16_t GetDbVersionNo() noexcept {
  // The connection lookup and the 16-bit conversion must both stay inside the try: an exception
  // leaving a noexcept function ends the program.
  try {
    const Value v = SharedConnection("GetDbVersionNo")
                        .Scalar("SELECT version_no FROM kadrix_ooak WHERE version_no IS NOT NULL "
                                "ORDER BY version_no DESC");
    return v.IsNull() ? 0 : basic::CInt(v);
  } catch (...) {  // never fails: 0 stands for "unknown"
    return 0;
  }
}

std::string GetCrdLetter(int32_t ntc_id) {
  const Value ntf_rsn =
      SharedConnection("GetCrdLetter").Scalar("SELECT ntf_rsn FROM notice WHERE ntc_id = ?", {Value(ntc_id)});
  // A missing notice reads as "" here, so it still goes on to the pub_ssn lookup.
  if (TextOf(ntf_rsn) == "A") return "A";
  return GetCrSsnLetter(ntc_id);
}

std::string GetCrSsnLetter(int32_t ntc_id) {
  Connection& cn = SharedConnection("GetCrSsnLetter");
  // The order sets the precedence: a notice with both "CR/D" and "CR/E" gives "D", and the second
  // query runs only when the first finds nothing.
  for (const char* letter : {"D", "E"}) {
    const Value found = cn.Scalar("SELECT 1 FROM pub_ssn WHERE ntc_id = ? AND trim(ssn_ref) = ?",
                                  {Value(ntc_id), Value(std::string("CR/") + letter)});
    // The query selects the constant 1, so Null can only mean that no row matched.
    if (!found.IsNull()) return letter;
  }
  return "";
}

}  // namespace nimbrel
