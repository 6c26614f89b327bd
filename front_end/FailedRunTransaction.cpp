/*
 * Ends a failed run's transaction while keeping the report rows of one notice. The rows are read
 * into memory inside the open transaction, the rollback then undoes the whole run, and a second,
 * short transaction writes the rows back. That order matters, because after the rollback the rows
 * exist only in memory.
 */
#include "FailedRunTransaction.h"

#include <array>
#include <vector>

#include "Connection.h"
#include "Error.h"
#include "Recordset.h"

namespace nimbrel {
namespace {

// A table's rows as read, with the column names in the same order as the values of each row.
struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

constexpr std::array<const char*, 2> kReportTables = {"vr_rep_com", "vr_rep_det"};

TableRows ReadRows(Connection& cn, const std::string& table, int32_t ntc_id) {
  TableRows out{table, {}, {}};
  // A missing table gives no columns, which makes WriteRows skip it. A table without rows for the
  // notice still has its columns, so its older rows are deleted on writing.
  if (!cn.TableExists(table)) return out;
  const std::vector<Value> params = {Value(ntc_id)};
  auto rs = cn.OpenRecordset("SELECT * FROM " + QuoteIdent(table) + " WHERE ntc_id = ?", RecordsetType::Snapshot,
                             LockType::ReadOnly, params);
  for (int i = 0; i < rs->FieldCount(); ++i) out.columns.push_back(rs->FieldName(i));
  for (; !rs->Eof(); rs->MoveNext()) {
    std::vector<Value> row;
    for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->Field(i));
    out.rows.push_back(std::move(row));
  }
  return out;
}

void WriteRows(Connection& cn, const TableRows& t, int32_t ntc_id) {
  if (t.columns.empty()) return;
  // The rollback brings back the notice's rows as last committed; without this delete they would
  // stand beside the kept ones.
  cn.Execute("DELETE FROM " + QuoteIdent(t.table) + " WHERE ntc_id = ?", {Value(ntc_id)});
  std::string names;
  std::string marks;
  for (const std::string& c : t.columns) {
    names += (names.empty() ? "" : ", ") + QuoteIdent(c);
    // Three columns give "?, ?, ?", one mark for each value of a row.
    marks += marks.empty() ? "?" : ", ?";
  }
  const std::string sql = "INSERT INTO " + QuoteIdent(t.table) + " (" + names + ") VALUES (" + marks + ")";
  for (const std::vector<Value>& row : t.rows) cn.Execute(sql, row);
}

}  // namespace

std::string FailedRunTransaction::End(Connection& cn, int32_t ntc_id) {
  if (!cn.InTransaction()) return {};
  std::vector<TableRows> kept;
  std::string problem;
  try {
    for (const char* table : kReportTables) kept.push_back(ReadRows(cn, table, ntc_id));
  } catch (const Error& e) {
    problem = e.Description();
    // Rows of the first table are dropped when the second cannot be read, but the rollback below
    // still takes place.
    kept.clear();
  }
  try {
    cn.Rollback();
  } catch (const Error& e) {
    return "rollback failed: " + e.Description();
  }
  if (!problem.empty()) return "report rows not kept: " + problem;
  try {
    cn.BeginTrans();
    for (const TableRows& t : kept) WriteRows(cn, t, ntc_id);
    cn.CommitTrans();
  } catch (const Error& e) {
    // A failure halfway would leave the new transaction open with the delete done; rolling back
    // restores the rows as last committed.
    if (cn.InTransaction()) {
      try {
        cn.Rollback();
      } catch (const Error&) {
      }
    }
    return "report rows not kept: " + e.Description();
  }
  return {};
}

}  // namespace nimbrel
