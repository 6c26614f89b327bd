#include "ReportScope.h"

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "FatalFindingCache.h"
#include "NoticeContext.h"

namespace nimbrel {
namespace {

// The scope conditions after "ntc_id = ? AND table_name = ?" (clearing) or
// "ntc_id = ? AND val_no = ?" (testing).
constexpr std::string_view kBeam = " AND beam_name = ? AND emi_rcp = ?";
constexpr std::string_view kGrp = " AND grp_id = ?";
constexpr std::string_view kGrpRec = " AND grp_id = ? AND seq_no_rec = ?";
// The recorder stores the findings of group 0 (none) without a group.
constexpr std::string_view kNoGrp = " AND grp_id IS NULL";
constexpr std::string_view kNoGrpRec = " AND grp_id IS NULL AND seq_no_rec = ?";

Connection& NoticeDb() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "NtcDbCn");
  return *cn;
}

// The statements clearing one scope, composed once.
struct ClearSql {
  std::string any;     // 1 when the scope has a row, else 0
  std::string remove;  // deletes the scope's rows
};

ClearSql ClearTexts(std::string_view scope) {
  const std::string where = "WHERE ntc_id = ? AND table_name = ?" + std::string(scope);
  return {.any = "SELECT count(*) FROM (SELECT 1 FROM vr_rep_det " + where + " LIMIT 1) first_row",
          .remove = "DELETE FROM vr_rep_det " + where};
}

void Clear(int32_t ntcId, std::string& TableName, const ClearSql& sql, std::vector<Value> scope_params,
           int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  TableName = basic::Trim(TableName);
  // Deleting can make a known answer false.
  FatalFindingCache::OfThread().Forget();
  try {
    Connection& cn = NoticeDb();
    std::vector<Value> params{Value(ntcId), Value(TableName)};
    params.insert(params.end(), scope_params.begin(), scope_params.end());
    // Looking first keeps a read-only database without such rows usable;
    // the look stops at the first row, whatever the size of the report.
    if (basic::CDbl(cn.Scalar(sql.any, params)) > 0) cn.Execute(sql.remove, params);
  } catch (const std::exception& e) {
    Flag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// The question for one scope, composed once: "is there one fatal finding".
// The count stops at the first, so the answer costs the same however many
// findings the report holds. The severity is written into the text, not
// bound: the report's indexes for these questions hold the fatal findings
// only, and an engine can use such an index only for a query whose own text
// says it asks for fatal findings.
std::string FatalSql(std::string_view scope) {
  return "SELECT count(*) FROM (SELECT 1 FROM vr_rep_det WHERE ntc_id = ? AND val_no = ?" + std::string(scope) +
         " AND sever_code = 'F' LIMIT 1) first_fatal";
}

// Asks the database about one question: ntc_id, val_no, then the scope's
// values, bound to the scope's composed text.
bool AskDatabase(Connection& cn, const FatalFindingCache::Question& q) {
  using Scope = FatalFindingCache::Scope;
  static const std::string sql_notice = FatalSql("");
  static const std::string sql_beam = FatalSql(kBeam);
  static const std::string sql_grp = FatalSql(kGrp);
  static const std::string sql_grp_rec = FatalSql(kGrpRec);
  static const std::string sql_no_grp = FatalSql(kNoGrp);
  static const std::string sql_no_grp_rec = FatalSql(kNoGrpRec);
  const Value ntc(q.ntc_id), val(q.val_no);
  switch (q.scope) {
    case Scope::Notice: {
      const Value params[] = {ntc, val};
      return basic::CDbl(cn.Scalar(sql_notice, params)) > 0;
    }
    case Scope::Beam: {
      const Value params[] = {ntc, val, Value(std::string(q.beam_name)), Value(std::string(q.emi_rcp))};
      return basic::CDbl(cn.Scalar(sql_beam, params)) > 0;
    }
    case Scope::Group: {
      if (q.grp_id == 0) {
        const Value params[] = {ntc, val};
        return basic::CDbl(cn.Scalar(sql_no_grp, params)) > 0;
      }
      const Value params[] = {ntc, val, Value(q.grp_id)};
      return basic::CDbl(cn.Scalar(sql_grp, params)) > 0;
    }
    case Scope::GroupRow: {
      if (q.grp_id == 0) {
        const Value params[] = {ntc, val, Value(q.seq_no_rec)};
        return basic::CDbl(cn.Scalar(sql_no_grp_rec, params)) > 0;
      }
      const Value params[] = {ntc, val, Value(q.grp_id), Value(q.seq_no_rec)};
      return basic::CDbl(cn.Scalar(sql_grp_rec, params)) > 0;
    }
  }
  return false;
}

// Inside the run's transaction the cache answers from the notice's fatal
// findings; otherwise, or for what it cannot tell, the database does.
void CountFatal(const FatalFindingCache::Question& q, bool& Exists, int32_t& ErrNbr, std::string& ErrSrc,
                std::string& ErrDscr, std::string& Flag) {
  Exists = false;
  try {
    Connection& cn = NoticeDb();
    const std::optional<bool> known = FatalFindingCache::OfThread().Answer(cn, q);
    Exists = known ? *known : AskDatabase(cn, q);
  } catch (const std::exception& e) {
    Exists = false;
    Flag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

}  // namespace

void ClearRepDetScopeTable(int32_t ntcId, std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag) {
  static const ClearSql sql = ClearTexts("");
  Clear(ntcId, TableName, sql, {}, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void ClearRepDetScopeBeam(int32_t ntcId, std::string& TableName, const std::string& BeamName,
                          const std::string& EmiRcp, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& Flag) {
  static const ClearSql sql = ClearTexts(kBeam);
  Clear(ntcId, TableName, sql, {Value(BeamName), Value(EmiRcp)}, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void ClearRepDetScopeGrp(int32_t ntcId, std::string& TableName, int32_t GrpId, int32_t& ErrNbr,
                         std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  static const ClearSql sql = ClearTexts(kGrp);
  Clear(ntcId, TableName, sql, {Value(GrpId)}, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void ClearRepDetScopeGrpRec(int32_t ntcId, std::string& TableName, int32_t GrpId, int16_t SeqNoRec,
                            int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  static const ClearSql sql = ClearTexts(kGrpRec);
  Clear(ntcId, TableName, sql, {Value(GrpId), Value(SeqNoRec)}, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void CountFatalFindingsNtc(int32_t ntcId, int16_t ValNo, bool& Exists, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag) {
  CountFatal({.ntc_id = ntcId, .val_no = ValNo}, Exists, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void CountFatalFindingsBeam(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int16_t ValNo,
                            bool& Exists, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& Flag) {
  CountFatal({.scope = FatalFindingCache::Scope::Beam,
              .ntc_id = ntcId,
              .val_no = ValNo,
              .beam_name = BeamName,
              .emi_rcp = EmiRcp},
             Exists, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void CountFatalFindingsGrp(int32_t ntcId, int32_t GrpId, int16_t ValNo, bool& Exists, int32_t& ErrNbr,
                           std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  CountFatal({.scope = FatalFindingCache::Scope::Group, .ntc_id = ntcId, .val_no = ValNo, .grp_id = GrpId},
             Exists, ErrNbr, ErrSrc, ErrDscr, Flag);
}

void CountFatalFindingsGrpRec(int32_t ntcId, int32_t GrpId, int16_t SeqNoRec, int16_t ValNo, bool& Exists,
                              int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  CountFatal({.scope = FatalFindingCache::Scope::GroupRow,
              .ntc_id = ntcId,
              .val_no = ValNo,
              .grp_id = GrpId,
              .seq_no_rec = SeqNoRec},
             Exists, ErrNbr, ErrSrc, ErrDscr, Flag);
}

}  // namespace nimbrel
