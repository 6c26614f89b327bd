#pragma once
// RuleStore: the validation rules of one notice kind ("S" space, "E" earth
// station) held in memory for a run: the field map with its current-value
// slots, the basic rules, the allowed symbols, the cross-checks with their
// list entries and related fields, the dependency, notice-structure and
// duplicate rules. One store per thread, reached through Rules(); the loaders
// of FieldMapLoader.h, CrossCheckLoader.h and DependencyLoader.h fill it at
// the start of every run, the engine and the validators read it, and only
// the current-value slots' values change during a run.
//
// Layout: per rules table one array per kept column, named after the column,
// all of one length; element i of every array of a table belongs to the i-th
// row that the loader read, in the order of its query. Element 0 is unused:
// an array holds count + 1 elements, so after a load with no rows (and before
// the first load) it holds element 0 only and its bounds give no stale row.
// Beside each table its row count (VrBasicCount ...).
//
// Indexes: every table that the engine searches by key has an index built by
// its loader. A look-up gives the element numbers that a scan from element 1
// to the count would match, in that order (First...: the element the scan
// stops at, 0 for none; All...: every match). The arguments are compared as
// the scans compare them (trimmed, exact case unless said); the index covers
// every element from 1 to the count, including elements that a load left
// with their fresh values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FieldLookupMemo.h"
#include "RuleStoreIndex.h"
#include "RuleStoreNumberIndex.h"
#include "Value.h"

namespace nimbrel {

struct RuleStore {
  RuleStore();

  // Field map: vr_db_str rows that have a basic rule of the kind, ascending
  // val_no. Holds VrDbStrCount elements, the number of basic rules of the
  // kind; elements past the rows of the join keep fresh values.
  struct VrDbStrArrays {
    std::vector<int16_t> val_no;
    std::vector<std::string> table, field, emi_rcp, ntc_code, format;
    template <typename F> void ForEachArray(F f) { f(val_no); f(table); f(field); f(emi_rcp); f(ntc_code); f(format); }
  };
  // Basic rules of the kind (vr_basic), ascending val_no.
  struct VrBasicArrays {
    std::vector<std::string> spa_earth, ntc_code, emi_rcp;
    std::vector<Value> val_no;
    std::vector<std::string> f_adm_qx, chk_type, data_type, mand_opt, f_inc_fr;
    std::vector<Value> value_fr;
    std::vector<std::string> f_inc_to;
    std::vector<Value> value_to, d_fr, d_to;
    std::vector<std::string> bool_expr, like_patt, rf_table;
    std::vector<bool> cx_chk, dupl_chk, dpnd_chk, xtend_chk;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(ntc_code); f(emi_rcp); f(val_no); f(f_adm_qx); f(chk_type); f(data_type); f(mand_opt);
      f(f_inc_fr); f(value_fr); f(f_inc_to); f(value_to); f(d_fr); f(d_to); f(bool_expr); f(like_patt);
      f(rf_table); f(cx_chk); f(dupl_chk); f(dpnd_chk); f(xtend_chk);
    }
  };
  // Allowed symbols (vr_bas_lst), by val_no, then seq_no. sym_lst of a
  // numeric field carries the regional decimal sign.
  struct VrBasLstArrays {
    std::vector<std::string> spa_earth, ntc_code, emi_rcp;
    std::vector<Value> val_no, seq_no;
    std::vector<std::string> sym_lst;
    template <typename F> void ForEachArray(F f) { f(spa_earth); f(ntc_code); f(emi_rcp); f(val_no); f(seq_no); f(sym_lst); }
  };
  // Cross-checks (vr_cx_chk) by spa_earth, val_no, rul_id, seq_no.
  struct VrCxChkArrays {
    std::vector<std::string> spa_earth;
    std::vector<int16_t> val_no;
    std::vector<std::string> rul_id;
    std::vector<int16_t> seq_no;
    std::vector<std::string> ntc_code, emi_rcp, chk_type, cmp_op, value_cx, relbool_op, cxbool_op, bool_expr;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(val_no); f(rul_id); f(seq_no); f(ntc_code); f(emi_rcp); f(chk_type); f(cmp_op);
      f(value_cx); f(relbool_op); f(cxbool_op); f(bool_expr);
    }
  };
  // Cross-check list entries (vr_cx_lst) by spa_earth, val_no, rul_id,
  // seq_no, cx_seq_no.
  struct VrCxLstArrays {
    std::vector<Value> spa_earth, val_no, rul_id, seq_no, cx_seq_no, ntc_code, emi_rcp, cmp_op;
    std::vector<std::string> value_cx;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(val_no); f(rul_id); f(seq_no); f(cx_seq_no); f(ntc_code); f(emi_rcp); f(cmp_op); f(value_cx);
    }
  };
  // Related fields of cross-checks (vr_cx_rel) by spa_earth, val_no, rul_id,
  // seq_no, rel_val_no, lst_seq_no.
  struct VrCxRelArrays {
    std::vector<std::string> spa_earth;
    std::vector<int16_t> val_no;
    std::vector<std::string> rul_id;
    std::vector<int16_t> seq_no, rel_val_no, lst_seq_no;
    std::vector<std::string> ntc_code, emi_rcp, cmp_op, bool_op, value_rel;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(val_no); f(rul_id); f(seq_no); f(rel_val_no); f(lst_seq_no); f(ntc_code); f(emi_rcp);
      f(cmp_op); f(bool_op); f(value_rel);
    }
  };
  // Dependency rules (vr_dpnd) by spa_earth, val_no, rul_id, seq_no.
  struct VrDpndArrays {
    std::vector<std::string> spa_earth;
    std::vector<int16_t> val_no;
    std::vector<std::string> rul_id;
    std::vector<int16_t> seq_no;
    std::vector<std::string> bool_op, provid_chk, ntc_code, emi_rcp;
    std::vector<int16_t> rel_val_no;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(val_no); f(rul_id); f(seq_no); f(bool_op); f(provid_chk); f(ntc_code); f(emi_rcp); f(rel_val_no);
    }
  };
  // Notice-structure rules (vr_ntc_str) by spa_earth, val_no, val_table,
  // rul_id, seq_no; sql_stmt as stored.
  struct VrNtcStrArrays {
    std::vector<Value> spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt;
    template <typename F> void ForEachArray(F f) {
      f(spa_earth); f(val_no); f(val_table); f(rul_id); f(seq_no); f(ntc_code); f(emi_rcp); f(sql_stmt);
    }
  };
  // Duplicate rules (vr_dupl): loaded, read by nothing.
  struct VrDuplArrays {
    std::vector<Value> spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp;
    template <typename F> void ForEachArray(F f) { f(spa_earth); f(val_no); f(rul_id); f(seq_no); f(ntc_code); f(emi_rcp); }
  };

  VrDbStrArrays VrDbStr;
  int16_t VrDbStrCount = 0;
  // Current-value slots, one per field-map element (same index and count).
  // The loader sets table, field, val_no and kind; SetCurrValue and the
  // validators' resets change the others during the run.
  std::vector<std::string> CurValTable, CurValField;
  std::vector<int16_t> CurValValNo;
  std::vector<std::string> CurValSpaEarth;
  std::vector<int32_t> CurValNtcId;
  std::vector<std::string> CurValBeam, CurValEmiRcp;
  std::vector<int32_t> CurValGrpId;
  std::vector<Value> CurValValue;
  std::vector<int16_t> CurValSet;

  VrBasicArrays VrBasic;
  int16_t VrBasicCount = 0;
  VrBasLstArrays VrBasLst;
  int16_t VrBasLstCount = 0;
  VrCxChkArrays VrCxChk;
  int16_t VrCxChkCount = 0;
  VrCxLstArrays VrCxLst;
  int16_t VrCxLstCount = 0;
  VrCxRelArrays VrCxRel;
  int16_t VrCxRelCount = 0;
  VrDpndArrays VrDpnd;
  int16_t VrDpndCount = 0;
  VrNtcStrArrays VrNtcStr;
  Value VrNtcStrCount;  // the count as the count query gave it
  VrDuplArrays VrDupl;
  Value VrDuplCount;

  // ---- re-creating tables (the loaders) ------------------------------------
  // Each gives its table count + 1 fresh elements (empty text, 0, false,
  // Empty) and clears its index; count 0 empties the table.
  void RecreateVrDbStr(int count);  // the current-value slots with it
  void RecreateVrBasic(int count);
  void RecreateVrBasLst(int count);
  void RecreateVrCxChk(int count);
  void RecreateVrCxLst(int count);
  void RecreateVrCxRel(int count);
  void RecreateVrDpnd(int count);
  void RecreateVrNtcStr(int count);
  void RecreateVrDupl(int count);
  // Builds a table's index over its elements 1 to count; a loader calls it
  // once the rows are in, whether the load succeeded or not.
  void IndexVrDbStr();
  void IndexVrBasic();
  void IndexVrBasLst();
  void IndexVrCxChk();
  void IndexVrCxLst();
  void IndexVrCxRel();
  void IndexVrDpnd();
  void IndexVrNtcStr();

  // ---- look-ups -------------------------------------------------------------
  // GetValNo: trimmed VrDbStr.table and field equal the trimmed arguments.
  // This and FirstCurValSlot keep their answers per (table, field) text in
  // a memo, which RecreateVrDbStr and IndexVrDbStr empty with the indexes.
  int FirstVrDbStr(std::string_view table, std::string_view field) const;
  // GetFieldFormat: VrDbStr.val_no equals val_no.
  int FirstVrDbStrOfValNo(int16_t val_no) const;
  // SetCurrValue: upper-cased trimmed CurValTable equals the upper-cased
  // trimmed table, trimmed CurValField equals the trimmed field.
  int FirstCurValSlot(std::string_view table, std::string_view field) const;
  // GetValueDefinedByValNo and the cross-check evaluator: the slots whose
  // CurValValNo is val_no; the caller tests beam, group or kind, which
  // change during the run.
  const std::vector<int>& CurValSlotsOfValNo(int16_t val_no) const;
  // A validator's reset of its table's slots: CurValTable equals table
  // exactly (no trimming, case counts).
  const std::vector<int>& CurValSlotsOfTable(std::string_view table) const;
  // GetValRules, ChkIfFieldIsMandatory: trimmed spa_earth and val_no.
  int FirstVrBasic(std::string_view spa_earth, int16_t val_no) const;
  // GetVrBasLst: trimmed spa_earth and val_no.
  const std::vector<int>& AllVrBasLst(std::string_view spa_earth, int16_t val_no) const;
  // GetValNoVrCxChk: trimmed spa_earth and val_no.
  const std::vector<int>& AllVrCxChk(std::string_view spa_earth, int16_t val_no) const;
  // GetValNoVrCxLst, GetValNoVrCxRel: trimmed spa_earth, val_no and trimmed rul_id.
  const std::vector<int>& AllVrCxLst(std::string_view spa_earth, int16_t val_no, std::string_view rul_id) const;
  const std::vector<int>& AllVrCxRel(std::string_view spa_earth, int16_t val_no, std::string_view rul_id) const;
  // GetValNoVrDpnd: trimmed spa_earth and val_no.
  const std::vector<int>& AllVrDpnd(std::string_view spa_earth, int16_t val_no) const;
  // The notice-structure rule of a table: spa_earth as stored equals
  // spa_earth exactly, trimmed val_table equals the trimmed table.
  int FirstVrNtcStr(std::string_view spa_earth, std::string_view val_table) const;

 private:
  // FirstCurValSlot without the memo.
  int FirstCurValSlotOfIndex(std::string_view table, std::string_view field) const;

  // Keys of a kind (or none) and a validation number, asked for every field
  // of every row, use the number index; the other keys hash.
  RuleStoreIndex vr_db_str_by_field_;
  RuleStoreNumberIndex vr_db_str_by_val_no_;
  RuleStoreIndex cur_val_by_field_;
  RuleStoreNumberIndex cur_val_by_val_no_;
  RuleStoreIndex cur_val_by_table_;
  RuleStoreNumberIndex vr_basic_by_val_no_;
  RuleStoreNumberIndex vr_bas_lst_by_val_no_;
  RuleStoreNumberIndex vr_cx_chk_by_val_no_;
  RuleStoreIndex vr_cx_lst_by_rule_;
  RuleStoreIndex vr_cx_rel_by_rule_;
  RuleStoreNumberIndex vr_dpnd_by_val_no_;
  RuleStoreIndex vr_ntc_str_by_table_;
  // The answers of FirstVrDbStr and FirstCurValSlot by the texts asked. They
  // come from vr_db_str_by_field_ and cur_val_by_field_, which change only
  // where the memo is emptied (RecreateVrDbStr, IndexVrDbStr) and go with it
  // when the store is replaced (ResetRuleStore): nothing stale is read. The
  // arrays the index was built from may change beside it (the slots' values
  // do during a run); the memo answers as the index does then.
  mutable FieldLookupMemo field_memo_;
};

// The store of the calling thread.
RuleStore& Rules();

// Gives the calling thread an empty store (every count 0, no rows).
void ResetRuleStore();

}  // namespace nimbrel
