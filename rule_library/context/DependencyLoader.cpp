/*
 * Loads the dependency, notice structure and duplicate rules of one notice kind into a RuleStore
 * through LoadKindTable. Each loader gives it a count query, a row query and callbacks that size
 * the arrays, copy one row and index the result. Problems take two ways: a Null in a key column
 * only sets ErrFlag and reading goes on, while an unusable related field number is thrown as an
 * Error out of the row callback.
 */
#include "DependencyLoader.h"

#include "BasicRuntime.h"
#include "Error.h"
#include "LoaderRowReader.h"
#include "RuleStore.h"

namespace nimbrel {
namespace {

// Count and row query have the same table and condition and no join, so both speak of the same
// rows. A condition added to one must be added to the other, or the arrays no longer fit the rows.
constexpr char kDependencyCount[] = "SELECT count(*) AS n FROM vr_dpnd WHERE spa_earth = ?";
constexpr char kDependencyRows[] =
    "SELECT spa_earth, val_no, rul_id, seq_no, bool_op, provid_chk, ntc_code, emi_rcp, rel_val_no"
    " FROM vr_dpnd WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no";

constexpr char kStructureCount[] = "SELECT count(*) AS n FROM vr_ntc_str WHERE spa_earth = ?";
// The row callback reads these columns by position, with sql_stmt as number 7, so the order here
// and the numbers there must change together.
constexpr char kStructureRows[] =
    "SELECT spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt"
    " FROM vr_ntc_str WHERE spa_earth = ? ORDER BY spa_earth, val_no, val_table, rul_id, seq_no";

constexpr char kDuplicateCount[] = "SELECT count(*) AS n FROM vr_dupl WHERE spa_earth = ?";
constexpr char kDuplicateRows[] =
    "SELECT spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp"
    " FROM vr_dupl WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no";

}  // namespace

void GetVrDpndAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_dpnd", kDependencyCount, kDependencyRows, ""},
      [&](const Value& count) {
        store.VrDpndCount = basic::CInt(count);
        store.RecreateVrDpnd(store.VrDpndCount);
        return static_cast<int>(store.VrDpndCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrDpndArrays& a = store.VrDpnd;
        a.spa_earth[i] = rows.Text(0);
        a.val_no[i] = rows.Int16(1);
        a.rul_id[i] = rows.Text(2);
        a.seq_no[i] = rows.Int16(3);
        a.bool_op[i] = rows.Text(4);
        a.provid_chk[i] = rows.Text(5);
        a.ntc_code[i] = KeyText(rows, 6, ErrFlag);
        a.emi_rcp[i] = KeyText(rows, 7, ErrFlag);
        // Read as text and converted here, so that a value that does not convert can still be
        // quoted in the error.
        const std::string rel_val_no = basic::Trim(rows.Text(8));
        try {
          a.rel_val_no[i] = basic::CInt(Value(rel_val_no));
        } catch (const Error& e) {
          // Keeps the error's number but names the column as its source and adds the text: for a
          // stored 'x1' the description ends in "(rel_val_no 'x1')", which lets the rule be found
          // in the table.
          throw Error(e.Number(), "vr_dpnd.rel_val_no", e.Description() + " (rel_val_no '" + rel_val_no + "')");
        }
      },
      [&] { store.IndexVrDpnd(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// Fills the thread's own store by passing Rules() to the overload below.
void GetVrNtcStrAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  GetVrNtcStrAll(rules_db, spa_earth, Rules(), ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

// Sizes, fills and indexes the store the caller gives, leaving the choice of store to the caller.
// The callbacks hold it by reference, so it must outlive the call.
void GetVrNtcStrAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, RuleStore& store,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  LoadKindTable(
      rules_db, spa_earth, {"vr_ntc_str", kStructureCount, kStructureRows, ""},
      [&](const Value& count) {
        // The count is kept as the Value that was read, and only its converted copy sizes the
        // arrays.
        store.VrNtcStrCount = count;
        const int n = basic::CLng(count);
        store.RecreateVrNtcStr(n);
        return n;
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrNtcStrArrays& a = store.VrNtcStr;
        a.spa_earth[i] = rows.Variant(0);
        a.val_no[i] = rows.Variant(1);
        a.val_table[i] = rows.Variant(2);
        a.rul_id[i] = rows.Variant(3);
        a.seq_no[i] = rows.Variant(4);
        a.ntc_code[i] = Value(KeyText(rows, 5, ErrFlag));
        a.emi_rcp[i] = Value(KeyText(rows, 6, ErrFlag));
        a.sql_stmt[i] = rows.Variant(7);
        // A rule without a statement is stored with its Null and fails the load, but nothing is
        // thrown, so the rows after it are still read. Assigning the character replaces the whole
        // text, giving "E".
        if (a.sql_stmt[i].IsNull()) ErrFlag = 'E';
      },
      [&] { store.IndexVrNtcStr(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetVrDuplAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_dupl", kDuplicateCount, kDuplicateRows, ""},
      [&](const Value& count) {
        store.VrDuplCount = count;
        const int n = basic::CLng(count);
        store.RecreateVrDupl(n);
        return n;
      },
      [&](LoaderRowReader& rows, size_t i) {
        // Columns 0 to 3 are kept as Variant gives them; only ntc_code and emi_rcp go through
        // KeyText, so only a Null in those two sets ErrFlag here.
        RuleStore::VrDuplArrays& a = store.VrDupl;
        a.spa_earth[i] = rows.Variant(0);
        a.val_no[i] = rows.Variant(1);
        a.rul_id[i] = rows.Variant(2);
        a.seq_no[i] = rows.Variant(3);
        a.ntc_code[i] = Value(KeyText(rows, 4, ErrFlag));
        a.emi_rcp[i] = Value(KeyText(rows, 5, ErrFlag));
      },
      [] {},  // duplicate rules are scanned, not looked up
      ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

}  // namespace nimbrel
