/*
 * Loads the cross-check rules of one notice kind from three tables into the arrays of the thread's
 * RuleStore. Each loader hands LoadKindTable a count query, a row query and three callbacks: one
 * sizes the arrays from the count, one copies a row into element i, and one builds the store's
 * index. The arrays must be sized before a row is copied, and filled before they are indexed. The
 * callbacks share the store and the caller's ErrFlag by reference.
 */
#include "CrossCheckLoader.h"

#include "BasicRuntime.h"
#include "LoaderRowReader.h"
#include "RuleStore.h"

namespace nimbrel {
namespace {

// Counts the table alone, whereas the row query joins vr_basic, so the two can differ: with 10
// checks, one of them without a basic rule, the arrays get 10 elements and only 9 rows arrive.
constexpr char kCheckCount[] = "SELECT count(*) AS n FROM vr_cx_chk WHERE spa_earth = ?";
// The row callback reads columns by their position in this list, from 0 for spa_earth to 12 for
// bool_expr. A column added or moved here shifts the numbers there. The join is there for
// data_type, which decides how value_cx is converted.
constexpr char kCheckRows[] =
    "SELECT c.spa_earth, c.val_no, c.rul_id, c.seq_no, c.ntc_code, c.emi_rcp, c.chk_type, c.cmp_op, b.data_type,"
    " c.value_cx, c.relbool_op, c.cxbool_op, c.bool_expr"
    " FROM vr_cx_chk c INNER JOIN vr_basic b ON c.val_no = b.val_no AND c.spa_earth = b.spa_earth"
    " WHERE c.spa_earth = ? ORDER BY c.spa_earth, c.val_no, c.rul_id, c.seq_no";

constexpr char kListCount[] = "SELECT count(*) AS n FROM vr_cx_lst WHERE spa_earth = ?";
constexpr char kListRows[] =
    "SELECT l.spa_earth, l.val_no, l.rul_id, l.seq_no, l.cx_seq_no, l.ntc_code, l.emi_rcp, l.cmp_op, b.data_type,"
    " l.value_cx"
    " FROM vr_cx_lst l INNER JOIN vr_basic b ON l.val_no = b.val_no AND l.spa_earth = b.spa_earth"
    " WHERE l.spa_earth = ? ORDER BY l.spa_earth, l.val_no, l.rul_id, l.seq_no, l.cx_seq_no";

constexpr char kRelationCount[] = "SELECT count(*) AS n FROM vr_cx_rel WHERE spa_earth = ?";
// Joined on rel_val_no, not val_no: value_rel is converted by the data type of the related field,
// not by that of the field the rule belongs to.
constexpr char kRelationRows[] =
    "SELECT r.spa_earth, r.val_no, r.rul_id, r.seq_no, r.rel_val_no, r.lst_seq_no, r.ntc_code, r.emi_rcp,"
    " r.cmp_op, r.bool_op, b.data_type, r.value_rel"
    " FROM vr_cx_rel r INNER JOIN vr_basic b ON r.rel_val_no = b.val_no AND r.spa_earth = b.spa_earth"
    " WHERE r.spa_earth = ? ORDER BY r.spa_earth, r.val_no, r.rul_id, r.seq_no, r.rel_val_no, r.lst_seq_no";

// A comparison value. The words null and blank are tested on the value as
// read, before trimming.
std::string ComparisonValue(LoaderRowReader& rows, int col, const std::string& data_type,
                            std::string_view reg_decimal) {
  // A single blank stands for "no value", the same result as for the words null and blank, so a
  // reader of the store cannot tell the three apart.
  if (rows.IsNull(col)) return " ";
  std::string text = rows.Text(col);
  const std::string lower = basic::LCase(text);
  // The text must match whole, blanks included: "NULL" becomes " ", but " null" with a leading
  // blank fails the test and is stored as the trimmed word "null".
  if (lower == "null" || lower == "blank") return " ";
  text = basic::Trim(text);
  // Only numeric fields get the regional sign; in a text value a point is part of the text and
  // must stay.
  return data_type == "N" ? WithDecimalSign(std::move(text), reg_decimal) : text;
}

}  // namespace

void GetVrCxChkAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_cx_chk", kCheckCount, kCheckRows, ""},
      [&](const Value& count) {
        store.VrCxChkCount = basic::CInt(count);
        store.RecreateVrCxChk(store.VrCxChkCount);
        return static_cast<int>(store.VrCxChkCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrCxChkArrays& a = store.VrCxChk;
        a.spa_earth[i] = rows.Text(0);
        a.val_no[i] = rows.Int16(1);
        a.rul_id[i] = rows.Text(2);
        a.seq_no[i] = rows.Int16(3);
        a.ntc_code[i] = KeyText(rows, 4, ErrFlag);
        a.emi_rcp[i] = KeyText(rows, 5, ErrFlag);
        a.chk_type[i] = KeyText(rows, 6, ErrFlag);
        // Not a key column here: TrimmedOr is not given ErrFlag, so a Null operator does not fail
        // the load, as it does for list entries and related fields.
        a.cmp_op[i] = TrimmedOr(rows, 7);
        // Read before the value because ComparisonValue needs it. A type other than "N", the " "
        // default included, leaves the decimal sign alone.
        const std::string data_type = rows.TextOr(8, " ");
        a.value_cx[i] = ComparisonValue(rows, 9, data_type, reg_decimal);
        a.relbool_op[i] = TrimmedOr(rows, 10);
        a.cxbool_op[i] = TrimmedOr(rows, 11);
        a.bool_expr[i] = TrimmedOr(rows, 12);
      },
      [&] { store.IndexVrCxChk(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetVrCxLstAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag) {
  RuleStore& store = Rules();
  // The closing false sets this table apart from the other two: a kind may have no list entries,
  // and the load then does not fail.
  LoadKindTable(
      rules_db, spa_earth, {"vr_cx_lst", kListCount, kListRows, "", false},
      [&](const Value& count) {
        store.VrCxLstCount = basic::CInt(count);
        store.RecreateVrCxLst(store.VrCxLstCount);
        return static_cast<int>(store.VrCxLstCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrCxLstArrays& a = store.VrCxLst;
        a.spa_earth[i] = rows.Variant(0);
        a.val_no[i] = rows.Variant(1);
        a.rul_id[i] = rows.Variant(2);
        a.seq_no[i] = rows.Variant(3);
        a.cx_seq_no[i] = rows.Variant(4);
        // The elements of this store are Values, so the text from KeyText is wrapped. A Null key
        // sets ErrFlag but does not throw, and the rest of the row is still copied.
        a.ntc_code[i] = Value(KeyText(rows, 5, ErrFlag));
        a.emi_rcp[i] = Value(KeyText(rows, 6, ErrFlag));
        a.cmp_op[i] = Value(KeyText(rows, 7, ErrFlag));
        const std::string data_type = rows.TextOr(8, " ");
        a.value_cx[i] = ComparisonValue(rows, 9, data_type, reg_decimal);
      },
      [&] { store.IndexVrCxLst(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetVrCxRelAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_cx_rel", kRelationCount, kRelationRows, ""},
      [&](const Value& count) {
        // The stored count is the table's own, taken before any row is read, so it can exceed the
        // number of elements that were filled.
        store.VrCxRelCount = basic::CInt(count);
        store.RecreateVrCxRel(store.VrCxRelCount);
        return static_cast<int>(store.VrCxRelCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrCxRelArrays& a = store.VrCxRel;
        a.spa_earth[i] = rows.Text(0);
        a.val_no[i] = rows.Int16(1);
        a.rul_id[i] = rows.Text(2);
        a.seq_no[i] = rows.Int16(3);
        a.rel_val_no[i] = rows.Int16(4);
        a.lst_seq_no[i] = rows.Int16(5);
        a.ntc_code[i] = KeyText(rows, 6, ErrFlag);
        a.emi_rcp[i] = KeyText(rows, 7, ErrFlag);
        // A key column, unlike bool_op below it: a Null here marks the load as failed.
        a.cmp_op[i] = KeyText(rows, 8, ErrFlag);
        a.bool_op[i] = TrimmedOr(rows, 9);
        const std::string data_type = rows.TextOr(10, " ");
        a.value_rel[i] = ComparisonValue(rows, 11, data_type, reg_decimal);
      },
      [&] { store.IndexVrCxRel(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

}  // namespace nimbrel
