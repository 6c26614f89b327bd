// The basic rules and cross-checks of 100,000 field values, evaluated as the
// field validators call them (EvalBasicRules, then EvalCxRules when the rule
// asks for cross-checks), against a rule store of a realistic size: 1,500
// fields with every kind of basic rule, symbol lists, and cross-checks of
// the kinds F, L (with lists and relations) and B. The reference: a plain
// loop that only reads the same values from the current-value store. Prints
// the best of several runs of each, field evaluations per second, and the
// ratio of the two times.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BasicRules.h"
#include "BasicRuntime.h"
#include "CrossChecks.h"
#include "CurrentValues.h"
#include "EngineState.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleLookup.h"
#include "RuleResults.h"
#include "RuleStore.h"

namespace {

using nimbrel::Value;
using Clock = std::chrono::steady_clock;

// Kinds repeat every ten fields and the code divides by 10 for its groups, so keep this a multiple
// of 10. Field numbers are held in int16_t, so kFirstValNo + kFields - 1 must stay within 32767.
constexpr int kFields = 1500;
// Spread over 1,500 fields this makes 66 full passes (99,000 values) and then the first 1,000
// fields once more.
constexpr int kValues = 100000;
constexpr int kRuns = 5;
// A multiple of 10, so that the last digit of a val_no equals the field's position in its group of
// ten; the cross-check rows below count on it.
constexpr int16_t kFirstValNo = 100;

struct Field {
  int16_t val_no;
  std::string table, field;
};

// Takes up the sizes of the values read; main's exit code depends on it, so the reads of PlainRun
// can't be dropped as dead code.
size_t g_sink = 0;

// Fills the global stores in dependent steps: context, field map with basic rules, symbols,
// cross-checks with relations, reference list, and last the current values. The returned list is
// zero-based, while the store columns are one-based, so fields[i - 1] belongs to row i.
std::vector<Field> BuildStore() {
  nimbrel::ResetNoticeContext();
  nimbrel::ResetRuleStore();
  nimbrel::ResetReferenceStore();
  nimbrel::ResetEngineState();
  nimbrel::NoticeContext& ctx = nimbrel::CurNtc();
  // Matches the spa_earth of the rule rows written below.
  ctx.SpaEarth = "S";
  ctx.ValMode = "B";
  ctx.ErrBase = 7100;
  ctx.RangeSep = "-";
  ctx.ListSep = Value(";");
  ctx.RegDecimal = ".";
  ctx.CurNtcId = 1;

  std::vector<Field> fields;
  for (int i = 0; i < kFields; ++i) {
    const auto val_no = static_cast<int16_t>(kFirstValNo + i);
    // Index 9 alone gets this name. It is row 10 of the store, the one given chk_type T below and
    // the value F at the end.
    if (i % 10 == 9 && i == 9) {
      fields.push_back({val_no, "notice", "adm"});
    } else {
      // The first hundred fields share one table, then each hundred gets its own: index 250
      // becomes t2, f250. The index in the field name keeps names distinct.
      fields.push_back({val_no, i < 100 ? "notice" : "t" + std::to_string(i / 100), "f" + std::to_string(i)});
    }
  }

  nimbrel::RuleStore& s = nimbrel::Rules();
  s.RecreateVrDbStr(kFields);
  s.VrDbStrCount = kFields;
  s.RecreateVrBasic(kFields);
  s.VrBasicCount = kFields;
  for (int i = 1; i <= kFields; ++i) {
    const Field& f = fields[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    s.VrDbStr.val_no[k] = f.val_no;
    s.VrDbStr.table[k] = f.table;
    s.VrDbStr.field[k] = f.field;
    s.VrDbStr.emi_rcp[k] = "B";
    s.VrDbStr.ntc_code[k] = "all";
    // The same four positions (0, 1, 2 and 7) that get a numeric range in the switch below; change
    // the two together.
    s.VrDbStr.format[k] = (i - 1) % 10 <= 2 || (i - 1) % 10 == 7 ? "9999.99" : " ";
    s.CurValTable[k] = f.table;
    s.CurValField[k] = f.field;
    s.CurValValNo[k] = f.val_no;
    s.CurValSpaEarth[k] = "S";
    s.CurValBeam[k] = " ";
    s.CurValEmiRcp[k] = " ";
    // Only a blank start value; the real one is set through SetCurrValue at the end.
    s.CurValValue[k] = Value(" ");

    auto& b = s.VrBasic;
    b.spa_earth[k] = "S";
    b.ntc_code[k] = "all";
    b.emi_rcp[k] = "B";
    b.val_no[k] = Value(f.val_no);
    b.f_adm_qx[k] = "E";
    b.mand_opt[k] = "O";
    b.chk_type[k] = " ";
    b.data_type[k] = " ";
    b.f_inc_fr[k] = "I";
    b.f_inc_to[k] = "I";
    // Bounds start as Null, and the switch fills only those its kind needs.
    b.value_fr[k] = Value::Null();
    b.value_to[k] = Value::Null();
    b.d_fr[k] = Value::Null();
    b.d_to[k] = Value::Null();
    b.like_patt[k] = " ";
    b.bool_expr[k] = " ";
    b.rf_table[k] = " ";
    // Row i is one-based, so row 8 gives position 7: val_no 107, a numeric range that also asks
    // for cross-checks.
    switch ((i - 1) % 10) {
      case 0: case 1: case 2: case 7:
        b.chk_type[k] = "R";
        b.data_type[k] = "N";
        b.value_fr[k] = Value(0.0);
        b.value_to[k] = Value(5000.0);
        b.cx_chk[k] = (i - 1) % 10 == 7;
        break;
      case 3: b.chk_type[k] = "L"; b.mand_opt[k] = "M"; break;
      case 4:
        b.chk_type[k] = "D";
        b.d_fr[k] = Value::Date(nimbrel::basic::DateSerial(1960, 1, 1));
        b.d_to[k] = Value::Date(nimbrel::basic::DateSerial(2030, 12, 31));
        break;
      case 5: b.chk_type[k] = "P"; b.like_patt[k] = "A##;B*"; break;
      case 6: b.cx_chk[k] = true; break;
      case 8: b.mand_opt[k] = "M"; b.cx_chk[k] = true; break;
      // Only row 10 gets a check type here; the other fields at this position keep a blank one and
      // so hold free text.
      case 9: b.chk_type[k] = i == 10 ? "T" : " "; break;
    }
  }
  s.IndexVrDbStr();
  s.IndexVrBasic();

  // Six symbols for every symbol-list field.
  const int symbol_fields = kFields / 10;
  // 150 symbol-list fields with six symbols each make 900 rows, which fits the int16_t count.
  s.RecreateVrBasLst(symbol_fields * 6);
  s.VrBasLstCount = static_cast<int16_t>(symbol_fields * 6);
  for (int j = 0; j < symbol_fields * 6; ++j) {
    const auto k = static_cast<size_t>(j + 1);
    s.VrBasLst.spa_earth[k] = "S";
    // Six rows in turn share one field: j = 8 gives val_no 100 + 10 + 3 = 113, seq_no 3 and symbol
    // C.
    s.VrBasLst.val_no[k] = Value(static_cast<int16_t>(kFirstValNo + (j / 6) * 10 + 3));
    s.VrBasLst.seq_no[k] = Value(static_cast<int16_t>(j % 6 + 1));
    s.VrBasLst.sym_lst[k] = std::string(1, static_cast<char>('A' + j % 6));
  }
  s.IndexVrBasLst();

  // Cross-checks: F on the fields ending in 6, L (premise and two
  // relations) on those ending in 7, B on those ending in 8.
  const int groups = kFields / 10;
  s.RecreateVrCxChk(groups * 3);
  s.VrCxChkCount = static_cast<int16_t>(groups * 3);
  s.RecreateVrCxRel(groups * 2);
  s.VrCxRelCount = static_cast<int16_t>(groups * 2);
  for (int g = 0; g < groups; ++g) {
    // Group 1 has base 110: its checks sit on 116, 117 and 118, and its relations point to 110 and
    // 111.
    const int16_t base = static_cast<int16_t>(kFirstValNo + g * 10);
    for (int c = 0; c < 3; ++c) {
      const auto k = static_cast<size_t>(g * 3 + c + 1);
      auto& x = s.VrCxChk;
      x.spa_earth[k] = "S";
      x.val_no[k] = static_cast<int16_t>(base + 6 + c);
      x.rul_id[k] = "21";
      x.seq_no[k] = 1;
      x.ntc_code[k] = "all";
      x.emi_rcp[k] = "B";
      x.cmp_op[k] = " ";
      x.value_cx[k] = " ";
      x.relbool_op[k] = "O";
      x.cxbool_op[k] = " ";
      x.bool_expr[k] = " ";
      if (c == 0) {
        x.chk_type[k] = "F";
        x.cmp_op[k] = "<>";
        // Names the pattern field of the same group, x(105) for the first.
        x.value_cx[k] = "x(" + std::to_string(base + 5) + ")";
      } else if (c == 1) {
        x.chk_type[k] = "L";
        x.cmp_op[k] = "=";
        x.value_cx[k] = "5";
      } else {
        x.chk_type[k] = "B";
        // For the first group this reads: &108 <> Null OR &106 = Null.
        x.bool_expr[k] = "&" + std::to_string(base + 8) + " <> Null OR &" + std::to_string(base + 6) + " = Null";
      }
    }
    for (int r = 0; r < 2; ++r) {
      const auto k = static_cast<size_t>(g * 2 + r + 1);
      auto& x = s.VrCxRel;
      x.spa_earth[k] = "S";
      // val_no, rul_id and seq_no repeat those of the group's L check, which ties both relations
      // to it; lst_seq_no tells them apart.
      x.val_no[k] = static_cast<int16_t>(base + 7);
      x.rul_id[k] = "21";
      x.seq_no[k] = 1;
      x.rel_val_no[k] = static_cast<int16_t>(base + r);
      x.lst_seq_no[k] = static_cast<int16_t>(r + 1);
      x.ntc_code[k] = "all";
      x.emi_rcp[k] = "B";
      x.cmp_op[k] = "<>";
      x.bool_op[k] = "O";
      x.value_rel[k] = " ";
    }
  }
  s.IndexVrCxChk();
  s.IndexVrCxRel();

  nimbrel::ReferenceStore& refs = nimbrel::Refs();
  refs.Recreate(nimbrel::ReferenceStore::Table::RfAdm, 3);
  // The empty first entry fills slot 0, as entries count from 1; RfAdmCount leaves it out.
  refs.RfAdm.adm = {"", "D", "F", "USA"};
  refs.RfAdmCount = 3;
  refs.Index(nimbrel::ReferenceStore::Table::RfAdm);

  // The row's values, mostly valid, some failing their rule.
  for (int i = 0; i < kFields; ++i) {
    const Field& f = fields[static_cast<size_t>(i)];
    Value v;
    switch (i % 10) {
      // 6000 lies above the upper bound of 5000. Only indexes divisible by 50 get it, 30 fields in
      // all, always at position 0.
      case 0: case 1: case 2: v = Value(i % 50 == 0 ? "6000" : "123.45"); break;
      // X is not among the symbols A to F; it goes to every third field of this kind, 50 of 150.
      case 3: v = Value(i % 30 == 3 ? "X" : "c"); break;
      case 4: v = Value("2005-06-07"); break;
      // C1 fits neither A## nor B*, and goes to every other field of this kind; A12 fits the first
      // pattern.
      case 5: v = Value(i % 20 == 5 ? "C1" : "A12"); break;
      case 6: v = Value("abc"); break;
      case 7: v = Value("5"); break;
      case 8: v = Value("given"); break;
      case 9: v = Value(i == 9 ? "F" : "free text"); break;
    }
    std::string flag;
    nimbrel::SetCurrValue(1, " ", " ", 0, f.table, f.field, v, flag);
  }
  return fields;
}

// Times one pass of kValues evaluations. findings is reset on entry, so it holds the count of this
// pass alone and not a sum over runs.
double EngineRun(const std::vector<Field>& fields, int& findings) {
  nimbrel::NoticeContext& ctx = nimbrel::CurNtc();
  nimbrel::RuleResults basic_results;
  nimbrel::RuleResults cx_results;
  const std::string beam = " ";
  const std::string emi_rcp = " ";
  int32_t nbr = 0;
  std::string src, dscr, status;
  bool cx = false, dupl = false, dpnd = false, xtend = false;
  Value value;
  findings = 0;
  const auto start = Clock::now();
  for (int i = 0; i < kValues; ++i) {
    const Field& f = fields[static_cast<size_t>(i % kFields)];
    std::string flag = " ";
    // The read is timed here too, with the same arguments as in PlainRun, so the ratio compares
    // read plus rules with the read alone.
    nimbrel::GetValueDefinedByValNo(beam, emi_rcp, 0, f.val_no, value, nbr, src, dscr, flag);
    nimbrel::EvalBasicRules(beam, emi_rcp, 0, f.table, f.field, value, ctx.CurNtcCode, ctx.CurMsgEmiRcp, f.val_no,
                            basic_results, cx, dupl, dpnd, xtend, nbr, src, dscr, status);
    findings += basic_results.nMsg;
    // Cross-checks run only for a field that asks for them and whose basic rules gave no message,
    // so a value failing its basic rule costs less here.
    if (basic_results.nMsg == 0 && cx) {
      nimbrel::EvalCxRules(beam, emi_rcp, 0, f.table, f.field, value, ctx.CurNtcCode, ctx.CurMsgEmiRcp, f.val_no,
                           cx_results, nbr, src, dscr, status);
      // Results count from 1, and not each entry need be a finding, so IsResult decides what is
      // added.
      for (int k = 1; k <= cx_results.nMsg; ++k) findings += cx_results.IsResult(k) ? 1 : 0;
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Walks the fields in the same order and number as EngineRun, without the rules.
double PlainRun(const std::vector<Field>& fields) {
  const std::string beam = " ";
  const std::string emi_rcp = " ";
  int32_t nbr = 0;
  std::string src, dscr;
  Value value;
  const auto start = Clock::now();
  for (int i = 0; i < kValues; ++i) {
    const Field& f = fields[static_cast<size_t>(i % kFields)];
    std::string flag = " ";
    nimbrel::GetValueDefinedByValNo(beam, emi_rcp, 0, f.val_no, value, nbr, src, dscr, flag);
    g_sink += value.IsString() ? value.RawString().size() : 1;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// The store is built once, outside the timed part. Both sides alternate within a round, and the
// shortest time of each is kept.
int main() {
  const std::vector<Field> fields = BuildStore();
  double engine = 1e30;
  double plain = 1e30;
  int findings = 0;
  for (int run = 0; run < kRuns; ++run) {
    const double e = EngineRun(fields, findings);
    const double p = PlainRun(fields);
    if (e < engine) engine = e;
    if (p < plain) plain = p;
  }
  std::printf("rule store: %d fields, %d symbols, %d cross-checks, %d relations\n", kFields,
              static_cast<int>(nimbrel::Rules().VrBasLstCount), static_cast<int>(nimbrel::Rules().VrCxChkCount),
              static_cast<int>(nimbrel::Rules().VrCxRelCount));
  // findings comes from the last round, while the time is the best of all rounds.
  std::printf("basic rules + cross-checks: %d field values in %.4f s = %.0f field evaluations/s (%d results)\n",
              kValues, engine, kValues / engine, findings);
  std::printf("plain read of the same values from the current-value store: %.4f s = %.0f reads/s\n", plain,
              kValues / plain);
  std::printf("ratio evaluation / plain read: %.1f\n", engine / plain);
  // Using the sum here makes it part of the program's result; 1 would mean that the plain reads
  // added nothing.
  return g_sink == 0 ? 1 : 0;
}
