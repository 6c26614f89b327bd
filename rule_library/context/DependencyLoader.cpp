#include "DependencyLoader.h"

#include "BasicRuntime.h"
#include "Error.h"
#include "LoaderRowReader.h"
#include "RuleStore.h"

namespace nimbrel {
namespace {

constexpr char kDependencyCount[] = "SELECT count(*) AS n FROM vr_dpnd WHERE spa_earth = ?";
constexpr char kDependencyRows[] =
    "SELECT spa_earth, val_no, rul_id, seq_no, bool_op, provid_chk, ntc_code, emi_rcp, rel_val_no"
    " FROM vr_dpnd WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no";

constexpr char kStructureCount[] = "SELECT count(*) AS n FROM vr_ntc_str WHERE spa_earth = ?";
constexpr char kStructureRows[] =
    "SELECT spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt"
    " FROM vr_ntc_str WHERE spa_earth = ? ORDER BY spa_earth, val_no, val_table, rul_id, seq_no";

constexpr char kDuplicateCount[] = "SELECT count(*) AS n FROM vr_dupl WHERE spa_earth = ?";
constexpr char kDuplicateRows[] =
    "SELECT spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp"
    " FROM vr_dupl WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no";

// A key column: trimmed; Null stored as " " and the load marked failed.
std::string KeyText(LoaderRowReader& rows, int col, std::string& ErrFlag) {
  if (rows.IsNull(col)) {
    ErrFlag = "E";
    return " ";
  }
  return basic::Trim(rows.Text(col));
}

// The count as the count query gave it (16-bit 0 without a row) and as a
// number of rows.
Value VariantCount(Connection& cn, const char* sql, std::span<const Value> kind, int32_t& rows) {
  Value n = LoaderRowReader::CountValue(cn, sql, kind);
  if (n.IsNull()) n = Value(int16_t{0});
  rows = basic::CLng(n);
  return n;
}

}  // namespace

void GetVrDpndAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  store.RecreateVrDpnd(0);
  store.VrDpndCount = 0;
  try {
    Connection& cn = LoaderConnection(rules_db, "vr_dpnd");
    const Value kind[] = {Value(spa_earth)};
    const int16_t n = LoaderRowReader::Count(cn, kDependencyCount, kind);
    store.VrDpndCount = n;
    if (n == 0) {
      ErrFlag = "E";
      return;
    }
    store.RecreateVrDpnd(n);
    RuleStore::VrDpndArrays& a = store.VrDpnd;
    LoaderRowReader rows(cn, kDependencyRows, kind, "vr_dpnd", n);
    while (rows.Next()) {
      const size_t i = static_cast<size_t>(rows.Index());
      a.spa_earth[i] = rows.Text(0);
      a.val_no[i] = rows.Int16(1);
      a.rul_id[i] = rows.Text(2);
      a.seq_no[i] = rows.Int16(3);
      a.bool_op[i] = rows.Text(4);
      a.provid_chk[i] = rows.Text(5);
      a.ntc_code[i] = KeyText(rows, 6, ErrFlag);
      a.emi_rcp[i] = KeyText(rows, 7, ErrFlag);
      const std::string rel_val_no = basic::Trim(rows.Text(8));
      try {
        a.rel_val_no[i] = basic::CInt(Value(rel_val_no));
      } catch (const Error& e) {
        throw Error(e.Number(), "vr_dpnd.rel_val_no", e.Description() + " (rel_val_no '" + rel_val_no + "')");
      }
    }
  } catch (const std::exception& e) {
    ReportLoadFailure(e, "", ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
  store.IndexVrDpnd();
}

void GetVrNtcStrAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  store.RecreateVrNtcStr(0);
  store.VrNtcStrCount = Value(int16_t{0});
  try {
    Connection& cn = LoaderConnection(rules_db, "vr_ntc_str");
    const Value kind[] = {Value(spa_earth)};
    int32_t n = 0;
    store.VrNtcStrCount = VariantCount(cn, kStructureCount, kind, n);
    if (n == 0) {
      ErrFlag = "E";
      return;
    }
    store.RecreateVrNtcStr(n);
    RuleStore::VrNtcStrArrays& a = store.VrNtcStr;
    LoaderRowReader rows(cn, kStructureRows, kind, "vr_ntc_str", n);
    while (rows.Next()) {
      const size_t i = static_cast<size_t>(rows.Index());
      a.spa_earth[i] = rows.Variant(0);
      a.val_no[i] = rows.Variant(1);
      a.val_table[i] = rows.Variant(2);
      a.rul_id[i] = rows.Variant(3);
      a.seq_no[i] = rows.Variant(4);
      a.ntc_code[i] = Value(KeyText(rows, 5, ErrFlag));
      a.emi_rcp[i] = Value(KeyText(rows, 6, ErrFlag));
      a.sql_stmt[i] = rows.Variant(7);
      if (a.sql_stmt[i].IsNull()) ErrFlag = "E";
    }
  } catch (const std::exception& e) {
    ReportLoadFailure(e, "", ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
  store.IndexVrNtcStr();
}

void GetVrDuplAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  store.RecreateVrDupl(0);
  store.VrDuplCount = Value(int16_t{0});
  try {
    Connection& cn = LoaderConnection(rules_db, "vr_dupl");
    const Value kind[] = {Value(spa_earth)};
    int32_t n = 0;
    store.VrDuplCount = VariantCount(cn, kDuplicateCount, kind, n);
    if (n == 0) {
      ErrFlag = "E";
      return;
    }
    store.RecreateVrDupl(n);
    RuleStore::VrDuplArrays& a = store.VrDupl;
    LoaderRowReader rows(cn, kDuplicateRows, kind, "vr_dupl", n);
    while (rows.Next()) {
      const size_t i = static_cast<size_t>(rows.Index());
      a.spa_earth[i] = rows.Variant(0);
      a.val_no[i] = rows.Variant(1);
      a.rul_id[i] = rows.Variant(2);
      a.seq_no[i] = rows.Variant(3);
      a.ntc_code[i] = Value(KeyText(rows, 4, ErrFlag));
      a.emi_rcp[i] = Value(KeyText(rows, 5, ErrFlag));
    }
  } catch (const std::exception& e) {
    ReportLoadFailure(e, "", ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
}

}  // namespace nimbrel
