// Loads a large generated rules database (20,000 basic rules of one kind,
// 50,000 cross-check rows, dependency, structure and duplicate rules) and the
// demo reference lists with a format row per field into the rule and
// reference stores, as the start of a run does, and reads the same rows bare
// in the same run: the same statements, as often and in the same order
// (each table's count, its rows, the format look-up per field), straight
// from sqlite3_step, every column of every row once. A trace of both sides
// checks that they run the same statements. Prints both times and their
// ratio. Goal: the load, with its conversions and indexes, costs at most 1.3
// times the bare read.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DdlScript.h"
#include "FieldMapLoader.h"
#include "ReferenceStore.h"
#include "RuleStore.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "StoreLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBasicRules = 20000;  // of kind S; the field map and formats have as many
constexpr int kChecks = 25000;      // vr_cx_chk
constexpr int kListRows = 12500;    // vr_cx_lst
constexpr int kRelations = 12500;   // vr_cx_rel
constexpr int kRounds = 5;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Rows made by a recursive count 1..n inside the engine: quick to fill.
std::string Series(int n) {
  return "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(n) + ") ";
}

void FillRules(nimbrel::Connection& cn) {
  nimbrel::RunDdl(cn, nimbrel::RulesSchemaDdl());
  cn.BeginTrans();
  for (const char* kind : {"S", "E"}) {
    const int n = kind[0] == 'S' ? kBasicRules : 2000;  // the other kind is filtered out
    const std::string k = std::string("'") + kind + "'";
    cn.Execute(Series(n) + "INSERT INTO vr_basic SELECT " + k +
               ", 'all', 'B', i, 'E', CASE i % 4 WHEN 0 THEN 'L' WHEN 1 THEN 'R' ELSE 'T' END,"
               " CASE i % 2 WHEN 0 THEN 'N' ELSE 'C' END, 'O', 'I', 0, 'I', i * 10.5, NULL, NULL, NULL,"
               " '[A-Z]##', 'rf_adm', -1, 0, i % 3 = 0, i % 5 = 0 FROM k");
    cn.Execute(Series(n) + "INSERT INTO vr_db_str SELECT " + k +
               ", i, 'table_' || (i / 40), 'field_' || i, 'B', CASE i % 3 WHEN 0 THEN 'grp' ELSE 'all' END, NULL"
               " FROM k");
  }
  cn.Execute(Series(kBasicRules / 4) +
             "INSERT INTO vr_bas_lst SELECT 'S', 'all', 'B', i * 4, s.j, 'sym.' || s.j FROM k,"
             " (SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3) s");
  cn.Execute(Series(kChecks) +
             "INSERT INTO vr_cx_chk SELECT 'S', 1 + (i - 1) % 20000, 'r' || (i / 20000), 1, 'all', 'B',"
             " CASE i % 3 WHEN 0 THEN 'L' WHEN 1 THEN 'F' ELSE 'B' END, '<=', CASE i % 4 WHEN 0 THEN 'NULL'"
             " WHEN 1 THEN 'x(' || (i % 300 + 1) || ')' ELSE ' 12.5 ' END, 'O', 'A', 'x1 + x2 > 0' FROM k");
  cn.Execute(Series(kListRows) +
             "INSERT INTO vr_cx_lst SELECT 'S', 1 + (i - 1) % 20000, 'r0', 1, 1 + i / 20000, 'all', 'B', 'IN',"
             " '[0.5-' || i || ')' FROM k");
  cn.Execute(Series(kRelations) +
             "INSERT INTO vr_cx_rel SELECT 'S', 1 + (i - 1) % 20000, 'r0', 1, 1 + (i * 7) % 20000, 1, 'all', 'B',"
             " '<>', 'O', 'blank' FROM k");
  cn.Execute(Series(10000) +
             "INSERT INTO vr_dpnd SELECT 'S', i, '1', 1, 'A', 'Y', 'all', 'B', ' ' || (i + 1) || ' ' FROM k");
  cn.Execute(Series(200) +
             "INSERT INTO vr_ntc_str SELECT 'S', 9999, 'table_' || i, '1', 1, 'all', 'B',"
             " 'select count(*) as n from table_' || i || ' where ntc_id = &1' FROM k");
  cn.Execute(Series(1000) + "INSERT INTO vr_dupl SELECT 'S', i, '51', 1, 'all', 'B' FROM k");
  cn.CommitTrans();
}

void FillReference(nimbrel::Connection& cn) {
  nimbrel::RunDdl(cn, nimbrel::ReferenceSchemaDdl());
  // The demo lists of the source tree (this file's own path may be made
  // relative by the compiler cache, so the build names the tree).
  const std::string root = NIMBREL_SOURCE_DIR;
  std::ifstream in(root + "/examples/demo_reference.sql");
  if (!in) std::fprintf(stderr, "cannot read %s/examples/demo_reference.sql\n", root.c_str());
  std::stringstream demo;
  demo << in.rdbuf();
  cn.BeginTrans();
  cn.ExecuteScript(demo.str());
  cn.Execute(Series(kBasicRules) +
             "INSERT INTO rf_morvik SELECT 'table_' || (i / 40), 'field_' || i, '999.99' FROM k WHERE i % 2 = 0");
  cn.CommitTrans();
}

// The statements of the load in the order the loaders run them, as the
// bare read runs them: each table's count and then its rows (a kind-filtered
// rules table with the kind bound); the field map's format look-up runs per
// field (FieldMapRows), the characteristics per field code.
struct Query {
  bool rules;                       // rules database, else reference
  std::string sql;
  std::vector<std::string> params;  // bound as text
};

constexpr char kFieldMapRows[] =
    "SELECT DISTINCT a.spa_earth, a.val_no, a.\"table\", a.field, a.emi_rcp, a.ntc_code, a.format,"
    " b.spa_earth, b.val_no, b.ntc_code, b.emi_rcp FROM vr_db_str a, vr_basic b"
    " WHERE a.val_no = b.val_no AND a.spa_earth = b.spa_earth AND a.emi_rcp = b.emi_rcp AND b.spa_earth = ?"
    " ORDER BY a.val_no";
constexpr char kFieldFormat[] = "SELECT format FROM rf_morvik WHERE table_name = ? AND field_name = ?";

std::vector<Query> StoreQueries() {
  std::vector<Query> q;
  auto kind_table = [&](const std::string& table, const std::string& rows) {
    q.push_back({true, "SELECT count(*) AS n FROM " + table + " WHERE spa_earth = ?", {"S"}});
    q.push_back({true, rows, {"S"}});
  };
  auto reference = [&](const std::string& count_from, const std::string& rows) {
    q.push_back({false, "SELECT count(*) AS n FROM " + count_from, {}});
    q.push_back({false, rows, {}});
  };
  q.push_back({true, "SELECT count(*) AS n FROM vr_basic WHERE spa_earth = ?", {"S"}});
  q.push_back({true, kFieldMapRows, {"S"}});
  kind_table("vr_basic",
             "SELECT spa_earth, ntc_code, emi_rcp, val_no, f_adm_qx, chk_type, data_type, mand_opt, f_inc_fr,"
             " value_fr, f_inc_to, value_to, d_fr, d_to, bool_expr, like_patt, rf_table, cx_chk, dupl_chk, dpnd_chk,"
             " xtend_chk FROM vr_basic WHERE spa_earth = ? ORDER BY val_no");
  kind_table("vr_bas_lst",
             "SELECT l.spa_earth, l.ntc_code, l.emi_rcp, l.val_no, l.seq_no, l.sym_lst, b.data_type"
             " FROM vr_bas_lst l INNER JOIN vr_basic b ON l.val_no = b.val_no AND l.spa_earth = b.spa_earth"
             " WHERE l.spa_earth = ? ORDER BY l.val_no, l.seq_no");
  kind_table("vr_cx_chk",
             "SELECT c.spa_earth, c.val_no, c.rul_id, c.seq_no, c.ntc_code, c.emi_rcp, c.chk_type, c.cmp_op,"
             " b.data_type, c.value_cx, c.relbool_op, c.cxbool_op, c.bool_expr"
             " FROM vr_cx_chk c INNER JOIN vr_basic b ON c.val_no = b.val_no AND c.spa_earth = b.spa_earth"
             " WHERE c.spa_earth = ? ORDER BY c.spa_earth, c.val_no, c.rul_id, c.seq_no");
  kind_table("vr_cx_lst",
             "SELECT l.spa_earth, l.val_no, l.rul_id, l.seq_no, l.cx_seq_no, l.ntc_code, l.emi_rcp, l.cmp_op,"
             " b.data_type, l.value_cx"
             " FROM vr_cx_lst l INNER JOIN vr_basic b ON l.val_no = b.val_no AND l.spa_earth = b.spa_earth"
             " WHERE l.spa_earth = ? ORDER BY l.spa_earth, l.val_no, l.rul_id, l.seq_no, l.cx_seq_no");
  kind_table("vr_cx_rel",
             "SELECT r.spa_earth, r.val_no, r.rul_id, r.seq_no, r.rel_val_no, r.lst_seq_no, r.ntc_code, r.emi_rcp,"
             " r.cmp_op, r.bool_op, b.data_type, r.value_rel"
             " FROM vr_cx_rel r INNER JOIN vr_basic b ON r.rel_val_no = b.val_no AND r.spa_earth = b.spa_earth"
             " WHERE r.spa_earth = ? ORDER BY r.spa_earth, r.val_no, r.rul_id, r.seq_no, r.rel_val_no,"
             " r.lst_seq_no");
  kind_table("vr_dpnd",
             "SELECT spa_earth, val_no, rul_id, seq_no, bool_op, provid_chk, ntc_code, emi_rcp, rel_val_no"
             " FROM vr_dpnd WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no");
  kind_table("vr_ntc_str",
             "SELECT spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt"
             " FROM vr_ntc_str WHERE spa_earth = ? ORDER BY spa_earth, val_no, val_table, rul_id, seq_no");
  kind_table("vr_dupl",
             "SELECT spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp"
             " FROM vr_dupl WHERE spa_earth = ? ORDER BY spa_earth, val_no, rul_id, seq_no");
  reference("rf_stn_cls", "SELECT stn_cls FROM rf_stn_cls");
  reference("rf_adm WHERE d_to IS NULL", "SELECT adm FROM rf_adm WHERE d_to IS NULL");
  reference("rf_sat_org", "SELECT org_sym, adm FROM rf_sat_org ORDER BY org_sym, adm");
  reference("rf_status", "SELECT st_code FROM rf_status");
  reference("rf_sat_name", "SELECT sat_name, sat_type, long_nom FROM rf_sat_name ORDER BY sat_name");
  reference("rf_stn_name", "SELECT stn_name FROM rf_stn_name ORDER BY stn_name");
  reference("rf_polar", "SELECT polar_type FROM rf_polar ORDER BY polar_type");
  reference("rf_ctry WHERE d_to IS NULL", "SELECT ctry, adm FROM rf_ctry WHERE d_to IS NULL");
  reference("rf_stnclsx", "SELECT e_stn_cls, s_stn_cls, freq_fr, freq_to FROM rf_stnclsx ORDER BY e_stn_cls");
  reference("rf_gain",
            "SELECT freq_lo_fr, freq_lo_to, gain_min, freq_hi_fr, freq_hi_to, gain_max, gain_type FROM rf_gain"
            " ORDER BY seq_no");
  reference("rf_freqbid", "SELECT freq_fr, freq_to FROM rf_freqbid ORDER BY freq_fr");
  reference("rf_op_agcy", "SELECT adm, op_agcy FROM rf_op_agcy ORDER BY adm, op_agcy");
  reference("rf_adm_resp", "SELECT adm, adm_resp FROM rf_adm_resp ORDER BY adm, adm_resp");
  reference("rf_bdwdth", "SELECT freq_hi, bdwdth_max FROM rf_bdwdth ORDER BY freq_hi");
  reference("rf_ctry_area", "SELECT ctry, adm FROM rf_ctry_area ORDER BY ctry");
  reference("rf_ngfss", "SELECT freq_fr, freq_to, emi_rcp FROM rf_ngfss");
  const std::string from_911a =
      " FROM rf_cr_freq_rnge_482 INNER JOIN rf_cr_rnge_cls_482"
      " ON rf_cr_freq_rnge_482.rnge_id = rf_cr_rnge_cls_482.rnge_id WHERE rf_cr_freq_rnge_482.provn = '9.11A'";
  q.push_back({false, "SELECT count(*) AS n" + from_911a, {}});
  q.push_back({false,
               "SELECT rf_cr_freq_rnge_482.freq_fr, rf_cr_freq_rnge_482.freq_to, rf_cr_rnge_cls_482.cls_stn,"
               " rf_cr_rnge_cls_482.emi_rcp" + from_911a +
                   " ORDER BY rf_cr_freq_rnge_482.freq_fr, rf_cr_freq_rnge_482.freq_to",
               {}});
  for (std::string_view code : nimbrel::ReferenceStore::kRfCharactFieldCodes) {
    q.push_back({false, "SELECT count(*) AS n FROM rf_charact WHERE field_code = ? AND lang = 'E'", {std::string(code)}});
    q.push_back({false, "SELECT option_no FROM rf_charact WHERE field_code = ? AND lang = 'E' ORDER BY option_no",
                 {std::string(code)}});
  }
  return q;
}

// Reads every column of every row once, as any reader must at least.
size_t ReadColumns(sqlite3_stmt* st) {
  size_t bytes = 0;
  for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER: bytes += static_cast<size_t>(sqlite3_column_int64(st, c) & 1); break;
      case SQLITE_FLOAT: bytes += sqlite3_column_double(st, c) > 0 ? 1 : 0; break;
      case SQLITE_TEXT: bytes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size(); break;
      default: break;
    }
  }
  return bytes;
}

size_t Drain(sqlite3_stmt* st) {
  size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW) bytes += ReadColumns(st);
  return bytes;
}

// The field map's rows, each with its format looked up by one prepared
// statement bound per field, as the loader does.
size_t DrainFieldMap(sqlite3_stmt* fields, sqlite3_stmt* format) {
  size_t sink = 0;
  while (sqlite3_step(fields) == SQLITE_ROW) {
    sink += ReadColumns(fields);
    sqlite3_reset(format);
    sqlite3_bind_text(format, 1, reinterpret_cast<const char*>(sqlite3_column_text(fields, 2)), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(format, 2, reinterpret_cast<const char*>(sqlite3_column_text(fields, 3)), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(format) == SQLITE_ROW) sink += ReadColumns(format);
  }
  return sink;
}

double BareRead(sqlite3* rules, sqlite3* refs) {
  static const std::vector<Query> queries = StoreQueries();
  auto t0 = Clock::now();
  size_t sink = 0;
  sqlite3_stmt* format = nullptr;
  for (const Query& q : queries) {
    sqlite3* db = q.rules ? rules : refs;
    if (q.sql == kFieldMapRows) sqlite3_prepare_v2(refs, kFieldFormat, -1, &format, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, q.sql.c_str(), -1, &st, nullptr);
    for (size_t i = 0; i < q.params.size(); ++i) {
      sqlite3_bind_text(st, static_cast<int>(i + 1), q.params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    sink += q.sql == kFieldMapRows ? DrainFieldMap(st, format) : Drain(st);
    sqlite3_finalize(st);
  }
  sqlite3_finalize(format);
  auto t1 = Clock::now();
  if (sink == 0) std::puts("");
  return Seconds(t0, t1);
}

// Each statement run on either database, in the order they ran, to show
// that the bare read runs what the store load runs.
struct StatementLog {
  std::vector<std::string> run;

  static int Record(unsigned, void* log, void* statement, void*) {
    static_cast<StatementLog*>(log)->run.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
  }
  void Watch(sqlite3* db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::Record, this); }
  static void Unwatch(sqlite3* db) { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
};

double StoreLoad(const std::shared_ptr<nimbrel::Connection>& rules, const std::shared_ptr<nimbrel::Connection>& refs,
                 bool& ok) {
  // A run starts from empty stores (the run's start empties them, and a
  // batch run's are empty anyway): the previous round's tables are dropped
  // outside the time.
  nimbrel::ResetRuleStore();
  nimbrel::ResetReferenceStore();
  auto t0 = Clock::now();
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  nimbrel::GetNtcFieldsValNo(rules, refs, "S", nbr, src, dscr, flag);
  nimbrel::GetVrBasic(rules, "S", nbr, src, dscr, flag);
  const nimbrel::StoreLoadStep* failed = nimbrel::LoadStoreTables(rules, refs, "S", ",", nbr, src, dscr, flag);
  auto t1 = Clock::now();
  ok = failed == nullptr && flag == " ";
  if (!ok) std::fprintf(stderr, "load failed at %s: %d %s %s\n", failed ? failed->loader : "?", nbr, src.c_str(), dscr.c_str());
  return Seconds(t0, t1);
}

}  // namespace

int main() {
  char dir[] = "/tmp/nimbrel-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string rules_path = std::string(dir) + "/rules.db3";
  const std::string refs_path = std::string(dir) + "/reference.db3";
  auto rules = nimbrel::SqliteConnection::Open(rules_path, true, false);
  auto refs = nimbrel::SqliteConnection::Open(refs_path, true, false);
  FillRules(*rules);
  FillReference(*refs);

  // The two sides must run the same statements as often and in the same
  // order, or the ratio compares different work.
  bool ok = true;
  StatementLog store_log, bare_log;
  store_log.Watch(rules->Handle());
  store_log.Watch(refs->Handle());
  StoreLoad(rules, refs, ok);
  bare_log.Watch(rules->Handle());
  bare_log.Watch(refs->Handle());
  BareRead(rules->Handle(), refs->Handle());
  StatementLog::Unwatch(rules->Handle());
  StatementLog::Unwatch(refs->Handle());
  if (store_log.run != bare_log.run) {
    std::fprintf(stderr, "the bare read runs other statements than the store load (%zu against %zu runs)\n",
                 bare_log.run.size(), store_log.run.size());
    for (size_t i = 0; i < std::max(store_log.run.size(), bare_log.run.size()); ++i) {
      const std::string a = i < store_log.run.size() ? store_log.run[i] : "";
      const std::string b = i < bare_log.run.size() ? bare_log.run[i] : "";
      if (a != b) {
        std::fprintf(stderr, "first difference at run %zu:\n  store: %s\n  bare:  %s\n", i, a.c_str(), b.c_str());
        break;
      }
    }
    ok = false;
  }

  double bare = 1e9;
  double load = 1e9;
  for (int i = 0; i < kRounds && ok; ++i) {  // best of several rounds, alternating
    bare = std::min(bare, BareRead(rules->Handle(), refs->Handle()));
    load = std::min(load, StoreLoad(rules, refs, ok));
  }
  const nimbrel::RuleStore& s = nimbrel::Rules();
  std::printf("basic rules: %d, field map: %d, symbols: %d, cross-check rows: %d (%d + %d + %d), dependency: %d\n",
              s.VrBasicCount, s.VrDbStrCount, s.VrBasLstCount, s.VrCxChkCount + s.VrCxLstCount + s.VrCxRelCount,
              s.VrCxChkCount, s.VrCxLstCount, s.VrCxRelCount, s.VrDpndCount);
  std::printf("bare sqlite3_step read of the same rows: %.1f ms\nstore load with indexes:                 %.1f ms\n"
              "ratio: %.2f (goal <= 1.3)\n",
              bare * 1e3, load * 1e3, load / bare);
  rules.reset();
  refs.reset();
  unlink(rules_path.c_str());
  unlink(refs_path.c_str());
  rmdir(dir);
  return ok ? 0 : 1;
}
