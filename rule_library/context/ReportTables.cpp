#include "ReportTables.h"

#include <exception>

#include "BasicRuntime.h"
#include "Connection.h"
#include "DdlScript.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "FatalFindingCache.h"
#include "NoticeContext.h"
#include "RowsWritten.h"
#include "SchemaScripts.h"
#include "SqlReader.h"

namespace nimbrel {
namespace {

Connection& NoticeDb() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "NtcDbCn");
  return *cn;
}

// Whether the statement from token `first` to `end` makes `table` or one of
// its indexes: CREATE TABLE table, CREATE [UNIQUE] INDEX name ON table.
bool MakesTable(const SqlReader& r, size_t first, size_t end, std::string_view table) {
  size_t i = first;
  // Passes over the word w where it stands next.
  const auto take = [&](std::string_view w) {
    if (i >= end || !r.IsWord(i, w)) return false;
    ++i;
    return true;
  };
  if (!take("create")) return false;
  if (take("table")) return i < end && r.Name(i) == table;
  take("unique");
  if (!take("index") || i + 2 >= end || !r.IsWord(i + 1, "on")) return false;
  return r.Name(i + 2) == table;
}

void CreateTableWhenMissing(std::string_view table, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& Flag) {
  try {
    Connection& cn = NoticeDb();
    if (cn.TableExists(table)) return;
    const std::string ddl = TableDdl(NoticeSchemaDdl(), table);
    if (ddl.empty()) {
      throw Error(err::kItemNotFound, "CreateRepTable",
                  "The notice schema has no definition of " + std::string(table));
    }
    RunDdl(cn, ddl);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

// What a failed step of the report says of its cause: the engine's own text
// when it gave one.
std::string Why(const std::exception& e) {
  const auto* error = dynamic_cast<const Error*>(&e);
  if (error == nullptr) return e.what();
  return error->EngineErrors().empty() ? error->Description() : error->EngineErrors().front().description;
}

// Looking first keeps a read-only database without earlier rows usable;
// any_sql stops at the first row, whatever the size of the earlier report.
// Looking again after the delete, in the same transaction: a trigger may
// skip a delete without an error (SQLite's RAISE(IGNORE), a server's BEFORE
// trigger that returns no row), and the rows it kept would be counted with
// the new run's findings.
bool ClearNoticeRows(std::string_view any_sql, std::string_view delete_sql, int32_t ntcId, std::string* why) {
  try {
    Connection& cn = NoticeDb();
    const auto any_left = [&] { return basic::CDbl(cn.Scalar(any_sql, {Value(ntcId)})) > 0; };
    if (!any_left()) return true;
    cn.Execute(delete_sql, {Value(ntcId)});
    if (!any_left()) return true;
    if (why != nullptr) {
      *why = "its rows were still there after they were deleted (a trigger of the notice database may keep them)";
    }
    return false;
  } catch (const std::exception& e) {
    if (why != nullptr) *why = Why(e);
    return false;
  }
}

}  // namespace

std::string TableDdl(std::string_view schema, std::string_view table) {
  // The schema scripts are written for a file.
  const SqlReader r(schema, SqlReader::Engine::kFile);
  std::string result;
  for (const SqlReader::Statement& s : r.Statements()) {
    if (!MakesTable(r, s.first, s.end, table)) continue;
    const size_t begin = r.At(s.first).begin;
    result.append(schema.substr(begin, r.At(s.end - 1).end - begin)).push_back('\n');
  }
  return result;
}

void CreateRepCommTable(int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  CreateTableWhenMissing("vr_rep_com", ErrNbr, ErrSrc, ErrDscr, Flag);
}

void CreateRepDetTable(int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  // A run starts here: nothing known of an earlier report is kept.
  FatalFindingCache::OfThread().Forget();
  CreateTableWhenMissing("vr_rep_det", ErrNbr, ErrSrc, ErrDscr, Flag);
}

bool ClearRepComm(int32_t ntcId, std::string* why) {
  return ClearNoticeRows("SELECT count(*) FROM (SELECT 1 FROM vr_rep_com WHERE ntc_id = ? LIMIT 1) earlier",
                         "DELETE FROM vr_rep_com WHERE ntc_id = ?", ntcId, why);
}

Value SeverityCount(Connection& cn, int32_t ntcId, char severity) {
  // The severity is written into the text: bound as a value, compared where
  // the report's partial indexes compare theirs, it makes the file engine
  // plan the statement anew at each binding.
  const char* sql = severity == 'F' ? "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'F'"
                                    : "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'W'";
  return cn.Scalar(sql, {Value(ntcId)});
}

bool ClearRepDet(int32_t ntcId, std::string* why) {
  // Deleting can make a known answer false.
  FatalFindingCache::OfThread().Forget();
  return ClearNoticeRows("SELECT count(*) FROM (SELECT 1 FROM vr_rep_det WHERE ntc_id = ? LIMIT 1) earlier",
                         "DELETE FROM vr_rep_det WHERE ntc_id = ?", ntcId, why);
}

void CreateRepCommRec(int32_t ntcId, const std::string& OperId, std::string& Flag, std::string* why) {
  Flag = ' ';
  try {
    Connection& cn = NoticeDb();
    if (basic::CDbl(cn.Scalar("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?", {Value(ntcId)})) > 0) return;
    const Value now = Value::Date(basic::Now());
    RequireRowsWritten(
        cn.Execute("INSERT INTO vr_rep_com (ntc_id, \"language\", oper_id, d_val, d_start) VALUES (?, ?, ?, ?, ?)",
                   {Value(ntcId), Value(CurNtc().ValLanguage), Value(OperId), now, now}),
        1, "CreateRepCommRec", "vr_rep_com");
  } catch (const std::exception& e) {
    Flag = "E";
    if (why != nullptr) *why = Why(e);
  }
}

}  // namespace nimbrel
