/*
 * Builds the rules and current values in the global stores that an evaluator reads, so that a test
 * needs no rules database. A test calls ResetRun first, then the setters for the tables it needs,
 * then Store for the field values, and turns the answer into text with Shown. The order matters
 * because the setters stamp their rows with the SpaEarth that ResetRun puts in the notice context.
 * Each setter sizes its table, sets the count, fills rows 1 to n and builds the index last.
 */
#pragma once
// Small rule stores for the rule-engine tests, filled in memory the way the
// loaders leave them (texts trimmed, a missing text " ", tables indexed),
// and the helpers that show an evaluator's answer as one line per entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CurrentValues.h"
#include "EngineState.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleResults.h"
#include "RuleStore.h"
#include "Value.h"

namespace nimbrel::engine_test {

// ResetRun puts this in the context's ErrBase, so a test can compare an error number with it
// instead of repeating the figure.
constexpr int32_t kErrBase = 7100;

struct FieldDef {
  int16_t val_no = 0;
  std::string table;
  std::string field;
  std::string format = " ";
};

// The defaults give an optional field with no check type, Null bounds and the further checks
// switched off, so a test names only the members its rule is about.
struct BasicDef {
  int16_t val_no = 0;
  std::string mand_opt = "O";
  std::string chk_type = " ";
  std::string data_type = " ";
  std::string f_inc_fr = "I";
  Value value_fr = Value::Null();
  std::string f_inc_to = "I";
  Value value_to = Value::Null();
  Value d_fr = Value::Null();
  Value d_to = Value::Null();
  std::string like_patt = " ";
  std::string f_adm_qx = "E";
  bool cx_chk = false;
  bool dpnd_chk = false;
  bool xtend_chk = false;
};

struct SymbolDef {
  int16_t val_no = 0;
  std::string sym_lst;
};

// Unlike the list and relation rows, which are given sequence number 1 by their setters, a check
// carries the seq_no the test gives it, and that is 0 when left out.
struct CxChkDef {
  int16_t val_no = 0;
  std::string rul_id;
  int16_t seq_no = 0;
  std::string chk_type;
  std::string cmp_op = " ";
  std::string value_cx = " ";
  std::string relbool_op = " ";
  std::string cxbool_op = " ";
  std::string bool_expr = " ";
};

struct CxLstDef {
  int16_t val_no = 0;
  std::string rul_id;
  std::string cmp_op;
  std::string value_cx;
};

struct CxRelDef {
  int16_t val_no = 0;
  std::string rul_id;
  int16_t rel_val_no = 0;
  std::string cmp_op;
  std::string bool_op;
  std::string value_rel = " ";
};

struct DpndDef {
  int16_t val_no = 0;
  std::string rul_id;
  int16_t seq_no = 0;
  std::string bool_op;
  std::string provid_chk;
  int16_t rel_val_no = 0;
};

// A clean run of kind "S" in mode "B" with the usual separators.
inline void ResetRun() {
  // The resets run before the assignments below, so that none of them can undo a setting made
  // here.
  ResetNoticeContext();
  ResetRuleStore();
  ResetReferenceStore();
  ResetEngineState();
  NoticeContext& ctx = CurNtc();
  ctx.SpaEarth = 'S';
  ctx.ValMode = 'B';
  ctx.ErrBase = kErrBase;
  ctx.RangeSep = '-';
  ctx.ListSep = Value(";");
  ctx.RegDecimal = '.';
  ctx.CurNtcId = 4711;
}

// Field map and current-value slots, in the given (ascending val_no) order.
inline void SetFields(const std::vector<FieldDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrDbStr(n);
  // The count is a member of its own beside the arrays. An empty list gives count 0 and skips the
  // loop.
  s.VrDbStrCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    // The store's rows start at 1 and the vector at 0, so defs[0] fills row 1 and row 0 is left
    // alone.
    const FieldDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    s.VrDbStr.val_no[k] = d.val_no;
    s.VrDbStr.table[k] = d.table;
    s.VrDbStr.field[k] = d.field;
    s.VrDbStr.emi_rcp[k] = 'B';
    s.VrDbStr.ntc_code[k] = "all";
    s.VrDbStr.format[k] = d.format;
    s.CurValTable[k] = d.table;
    s.CurValField[k] = d.field;
    s.CurValValNo[k] = d.val_no;
    // Copied at the time of the call: a test that changes SpaEarth afterwards has to call the
    // setter again for its rows to carry the new kind.
    s.CurValSpaEarth[k] = CurNtc().SpaEarth;
    s.CurValBeam[k] = ' ';
    s.CurValEmiRcp[k] = ' ';
    // Each slot starts with a blank value until Store gives the field one, so a test can leave a
    // field out to try a missing value.
    s.CurValValue[k] = Value(" ");
  }
  // Indexing comes after the loop because it has to see the finished rows; a row changed by hand
  // later needs the index built again.
  s.IndexVrDbStr();
}

inline void SetBasics(const std::vector<BasicDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrBasic(n);
  s.VrBasicCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const BasicDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    auto& b = s.VrBasic;
    b.spa_earth[k] = CurNtc().SpaEarth;
    b.ntc_code[k] = "all";
    b.emi_rcp[k] = "B";
    b.val_no[k] = Value(d.val_no);
    b.f_adm_qx[k] = d.f_adm_qx;
    b.chk_type[k] = d.chk_type;
    b.data_type[k] = d.data_type;
    b.mand_opt[k] = d.mand_opt;
    b.f_inc_fr[k] = d.f_inc_fr;
    b.value_fr[k] = d.value_fr;
    b.f_inc_to[k] = d.f_inc_to;
    b.value_to[k] = d.value_to;
    b.d_fr[k] = d.d_fr;
    b.d_to[k] = d.d_to;
    // This column, rf_table and dupl_chk are fixed for every row, since BasicDef has no member for
    // them; a test that needs one must set it in the store itself.
    b.bool_expr[k] = " ";
    b.like_patt[k] = d.like_patt;
    b.rf_table[k] = " ";
    b.cx_chk[k] = d.cx_chk;
    b.dupl_chk[k] = false;
    b.dpnd_chk[k] = d.dpnd_chk;
    b.xtend_chk[k] = d.xtend_chk;
  }
  s.IndexVrBasic();
}

inline void SetSymbols(const std::vector<SymbolDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrBasLst(n);
  s.VrBasLstCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<size_t>(i);
    s.VrBasLst.spa_earth[k] = CurNtc().SpaEarth;
    s.VrBasLst.val_no[k] = Value(defs[k - 1].val_no);
    // The sequence runs over the whole list and does not restart per field: symbols for fields 5,
    // 5 and 7 get 1, 2 and 3.
    s.VrBasLst.seq_no[k] = Value(static_cast<int16_t>(i));
    s.VrBasLst.sym_lst[k] = defs[k - 1].sym_lst;
  }
  s.IndexVrBasLst();
}

inline void SetCxChks(const std::vector<CxChkDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrCxChk(n);
  s.VrCxChkCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const CxChkDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    auto& c = s.VrCxChk;
    c.spa_earth[k] = CurNtc().SpaEarth;
    c.val_no[k] = d.val_no;
    c.rul_id[k] = d.rul_id;
    c.seq_no[k] = d.seq_no;
    c.ntc_code[k] = "all";
    c.emi_rcp[k] = "B";
    c.chk_type[k] = d.chk_type;
    c.cmp_op[k] = d.cmp_op;
    c.value_cx[k] = d.value_cx;
    c.relbool_op[k] = d.relbool_op;
    c.cxbool_op[k] = d.cxbool_op;
    c.bool_expr[k] = d.bool_expr;
  }
  s.IndexVrCxChk();
}

inline void SetCxLsts(const std::vector<CxLstDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrCxLst(n);
  s.VrCxLstCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const CxLstDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    auto& l = s.VrCxLst;
    l.spa_earth[k] = Value(CurNtc().SpaEarth);
    l.val_no[k] = Value(d.val_no);
    l.rul_id[k] = Value(d.rul_id);
    // Every list entry gets sequence number 1, whatever its rule, and its place in the list goes
    // to cx_seq_no. Entries of one rule are thus told apart by cx_seq_no alone.
    l.seq_no[k] = Value(int16_t{1});
    l.cx_seq_no[k] = Value(static_cast<int16_t>(i));
    l.ntc_code[k] = Value("all");
    l.emi_rcp[k] = Value("B");
    l.cmp_op[k] = Value(d.cmp_op);
    l.value_cx[k] = d.value_cx;
  }
  s.IndexVrCxLst();
}

inline void SetCxRels(const std::vector<CxRelDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrCxRel(n);
  s.VrCxRelCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const CxRelDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    auto& r = s.VrCxRel;
    r.spa_earth[k] = CurNtc().SpaEarth;
    r.val_no[k] = d.val_no;
    r.rul_id[k] = d.rul_id;
    r.seq_no[k] = 1;
    r.rel_val_no[k] = d.rel_val_no;
    // The position in the given list, as seq_no is 1 on every row; two relations of the same rule
    // to the same field still differ here.
    r.lst_seq_no[k] = static_cast<int16_t>(i);
    r.ntc_code[k] = "all";
    r.emi_rcp[k] = "B";
    r.cmp_op[k] = d.cmp_op;
    r.bool_op[k] = d.bool_op;
    r.value_rel[k] = d.value_rel;
  }
  s.IndexVrCxRel();
}

inline void SetDpnds(const std::vector<DpndDef>& defs) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(defs.size());
  s.RecreateVrDpnd(n);
  s.VrDpndCount = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const DpndDef& d = defs[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    auto& p = s.VrDpnd;
    p.spa_earth[k] = CurNtc().SpaEarth;
    p.val_no[k] = d.val_no;
    p.rul_id[k] = d.rul_id;
    // Taken from the definition and not from the position, so a test can give steps of a rule in
    // an order other than their numbering.
    p.seq_no[k] = d.seq_no;
    p.bool_op[k] = d.bool_op;
    p.provid_chk[k] = d.provid_chk;
    p.ntc_code[k] = "all";
    p.emi_rcp[k] = "B";
    p.rel_val_no[k] = d.rel_val_no;
  }
  s.IndexVrDpnd();
}

// Stores a value as a validator's data reader does.
inline void Store(const std::string& table, const std::string& field, const Value& value,
                  const std::string& beam = " ", int32_t grp = 0, const std::string& emi_rcp = " ") {
  std::string flag;
  // The value is filed under the context's current notice, so a test that changes CurNtcId must do
  // so before it stores.
  SetCurrValue(CurNtc().CurNtcId, beam, emi_rcp, grp, table, field, value, flag);
  ASSERT_EQ(flag, " ");
}

// Entries 1..nMsg as "rul_id/number/kind", or "rul_id/-" for no result.
inline std::vector<std::string> Shown(const RuleResults& results) {
  std::vector<std::string> shown;
  // Entries count from 1 up to and including nMsg. Those without a result are listed too, so
  // shown[k - 1] is entry k and a test can compare the whole vector at once.
  for (int k = 1; k <= results.nMsg; ++k) {
    const RuleResults::Entry& e = results[k];
    if (results.IsResult(k)) {
      shown.push_back(e.RulId + "/" + std::to_string(e.MsgSeqNo) + "/" + e.MsgType);
    } else {
      shown.push_back(e.RulId + "/-");
    }
  }
  return shown;
}

}  // namespace nimbrel::engine_test
