/*
 * Loads the field map with its current-value slots, the basic rules and the symbol lists of one
 * notice kind into the calling thread's RuleStore. GetNtcFieldsValNo runs its own count, recreate,
 * read and index sequence, because each of its rows also needs a look-up on a second connection.
 * The other two loaders hand LoadKindTable their queries and three callbacks: one sizes the arrays
 * from the count, one stores row i, one indexes the result. Columns are read by position, so each
 * SELECT list and the numbers in its row code must change together.
 */
#include "FieldMapLoader.h"

#include "BasicRuntime.h"
#include "Error.h"
#include "LoaderRowReader.h"
#include "RuleStore.h"

namespace nimbrel {
namespace {

// Also sizes the field map, although that map's rows come from vr_db_str: the number of basic
// rules is the most map rows a load accepts.
constexpr char kBasicCount[] = "SELECT count(*) AS n FROM vr_basic WHERE spa_earth = ?";

// The columns of vr_basic a field-map row needs come along so that the
// DISTINCT keeps one row per pair of field and basic rule.
constexpr char kFieldMapRows[] =
    "SELECT DISTINCT a.spa_earth, a.val_no, a.\"table\", a.field, a.emi_rcp, a.ntc_code, a.format,"
    " b.spa_earth, b.val_no, b.ntc_code, b.emi_rcp"
    " FROM vr_db_str a, vr_basic b"
    " WHERE a.val_no = b.val_no AND a.spa_earth = b.spa_earth AND a.emi_rcp = b.emi_rcp AND b.spa_earth = ?"
    " ORDER BY a.val_no";

// rf_morvik is reached through the reference connection, not the rules one, so the format comes
// from one look-up per field-map row instead of a join.
constexpr char kFieldFormat[] = "SELECT format FROM rf_morvik WHERE table_name = ? AND field_name = ?";

// GetVrBasic reads these columns as 0 (spa_earth) to 20 (xtend_chk). A column put in the middle
// shifts every number after it; one added at the end shifts none.
constexpr char kBasicRows[] =
    "SELECT spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx, chk_type, data_type, mand_opt, f_inc_fr, value_fr,"
    " f_inc_to, value_to, d_fr, d_to, bool_expr, like_patt, rf_table, cx_chk, dupl_chk, dpnd_chk, xtend_chk"
    " FROM vr_basic WHERE spa_earth = ? ORDER BY val_no";

// Counts vr_bas_lst alone, while kSymbolRows joins vr_basic, so the two can differ: a symbol whose
// val_no has no basic rule of the kind is counted but not returned, and one that meets two basic
// rules is returned twice.
constexpr char kSymbolCount[] = "SELECT count(*) AS n FROM vr_bas_lst WHERE spa_earth = ?";

constexpr char kSymbolRows[] =
    "SELECT l.spa_earth, l.ntc_code, l.emi_rcp, l.val_no, l.seq_no, l.sym_lst, b.data_type"
    " FROM vr_bas_lst l INNER JOIN vr_basic b ON l.val_no = b.val_no AND l.spa_earth = b.spa_earth"
    " WHERE l.spa_earth = ? ORDER BY l.val_no, l.seq_no";

std::string Prefix(std::string_view loader) { return "Routine " + std::string(loader) + " in Init class;  "; }

}  // namespace

void GetNtcFieldsValNo(const std::shared_ptr<Connection>& rules_db, const std::shared_ptr<Connection>& reference_db,
                       std::string_view spa_earth, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag) {
  RuleStore& store = Rules();
  store.RecreateVrDbStr(0);
  store.VrDbStrCount = 0;
  int rows_read = 0;
  try {
    Connection& cn = LoaderConnection(rules_db, "vr_db_str");
    const Value kind[] = {Value(spa_earth)};
    // Count yields a 16-bit number, and a count that does not fit raises inside this try, so it
    // ends as a reported load failure.
    const int16_t n = LoaderRowReader::Count(cn, kBasicCount, kind);
    store.VrDbStrCount = n;
    if (n == 0) {
      ErrFlag = 'E';
      return;
    }
    store.RecreateVrDbStr(n);
    // One prepared look-up, bound per field: the table and field come from
    // the rules database and reach SQL only as parameters.
    auto format_lookup = LoaderConnection(reference_db, "rf_morvik").Prepare(kFieldFormat);
    // The count is the reader's capacity. With 3 basic rules, a fourth field-map row makes Next
    // raise, before anything is stored past the arrays.
    LoaderRowReader rows(cn, kFieldMapRows, kind, "vr_db_str", n);
    while (rows.Next()) {
      const int i = rows.Index();
      const int16_t val_no = rows.Int16(1);
      std::string table = rows.Text(2);
      std::string field = rows.Text(3);
      std::string emi_rcp = rows.TextOr(4, " ");
      std::string ntc_code = rows.TextOr(5, " ");

      const Value key[] = {Value(table), Value(field)};
      format_lookup->Bind(key);
      // Stays " " when rf_morvik has no row for the field. Of several matching rows only the first
      // is used, as Step runs once per field.
      std::string format = " ";
      if (format_lookup->Step() && !format_lookup->GetString(0, format)) {
        Value f = format_lookup->Get(0);
        if (f.IsNull()) Raise(err::kInvalidUseOfNull, "rf_morvik.format");
        format = basic::CStr(f);
      }

      store.VrDbStr.val_no[i] = val_no;
      // Copied here because the same two strings are moved into the current-value slot below;
      // moving them already here would leave the slot's table and field without their text.
      store.VrDbStr.table[i] = table;
      store.VrDbStr.field[i] = field;
      store.VrDbStr.emi_rcp[i] = std::move(emi_rcp);
      store.VrDbStr.ntc_code[i] = std::move(ntc_code);
      store.VrDbStr.format[i] = std::move(format);

      store.CurValNtcId[i] = 0;
      store.CurValSpaEarth[i] = std::string(spa_earth);
      store.CurValValNo[i] = val_no;
      store.CurValTable[i] = std::move(table);
      store.CurValField[i] = std::move(field);
      store.CurValBeam[i] = ' ';
      store.CurValEmiRcp[i] = ' ';
      store.CurValGrpId[i] = 0;
      store.CurValValue[i] = Value(" ");
      store.CurValSet[i] = 0;
      // Elements are filled from 1, so the last index is also the number of rows read, and 0 after
      // the loop means that the join matched nothing.
      rows_read = i;
    }
    // An exception jumps past this test, so a load that failed on its first row reports "E" and
    // not "S".
    if (rows_read == 0) ErrFlag = 'S';
  } catch (const std::exception& e) {
    ReportLoadFailure(e, Prefix("GetNtcFieldsValNo"), ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
  // Stands after the catch so that a load that stopped part-way is indexed too, over the arrays as
  // it left them.
  store.IndexVrDbStr();
}

void GetVrBasic(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_basic", kBasicCount, kBasicRows, Prefix("GetVrBasic")},
      [&](const Value& count) {
        // The count is narrowed to 16 bits before the arrays are made, so the stored count and the
        // array size come from the same number.
        store.VrBasicCount = basic::CInt(count);
        store.RecreateVrBasic(store.VrBasicCount);
        return static_cast<int>(store.VrBasicCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrBasicArrays& a = store.VrBasic;
        a.spa_earth[i] = rows.Text(0);
        a.ntc_code[i] = rows.Text(1);
        a.emi_rcp[i] = rows.Text(2);
        a.val_no[i] = rows.Variant(3);
        a.f_adm_qx[i] = rows.Text(4);
        a.chk_type[i] = rows.TextOr(5, " ");
        a.data_type[i] = rows.TextOr(6, " ");
        a.mand_opt[i] = rows.TextOr(7, " ");
        a.f_inc_fr[i] = rows.TextOr(8, " ");
        a.value_fr[i] = rows.Variant(9);
        a.f_inc_to[i] = rows.TextOr(10, " ");
        a.value_to[i] = rows.Variant(11);
        a.d_fr[i] = rows.Variant(12);
        a.d_to[i] = rows.Variant(13);
        a.bool_expr[i] = rows.TextOr(14, " ");
        a.like_patt[i] = rows.TextOr(15, " ");
        a.rf_table[i] = rows.TextOr(16, " ");
        a.cx_chk[i] = rows.BooleanOr(17, false);
        a.dupl_chk[i] = rows.BooleanOr(18, false);
        a.dpnd_chk[i] = rows.BooleanOr(19, false);
        a.xtend_chk[i] = rows.BooleanOr(20, false);
      },
      [&] { store.IndexVrBasic(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void GetVrBasLstAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                    std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& ErrFlag) {
  RuleStore& store = Rules();
  LoadKindTable(
      rules_db, spa_earth, {"vr_bas_lst", kSymbolCount, kSymbolRows, Prefix("GetVrBasLstAll")},
      [&](const Value& count) {
        store.VrBasLstCount = basic::CInt(count);
        store.RecreateVrBasLst(store.VrBasLstCount);
        return static_cast<int>(store.VrBasLstCount);
      },
      [&](LoaderRowReader& rows, size_t i) {
        RuleStore::VrBasLstArrays& a = store.VrBasLst;
        a.spa_earth[i] = rows.Text(0);
        a.ntc_code[i] = rows.Text(1);
        a.emi_rcp[i] = rows.Text(2);
        a.val_no[i] = rows.Variant(3);
        a.seq_no[i] = rows.Variant(4);
        a.sym_lst[i] = rows.TextOr(5, " ");
        // Column 6 is the joined rule's data_type, compared exactly: "n" or a Null (read as " ")
        // leaves the symbol alone. With "," as the regional sign, "1.5" of an "N" field is stored
        // as "1,5". The element is moved out and assigned back, so it is good again once the
        // statement ends.
        if (rows.TextOr(6, " ") == "N") a.sym_lst[i] = WithDecimalSign(std::move(a.sym_lst[i]), reg_decimal);
      },
      [&] { store.IndexVrBasLst(); }, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

}  // namespace nimbrel
