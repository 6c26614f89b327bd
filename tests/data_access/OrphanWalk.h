#pragma once
// Test helpers for whole-notice operations: FillWholeNotice puts one row
// into every table that hangs on a notice (or on its first group), and
// FindOrphans walks the database for rows that hang on nothing: a notice,
// group or mask id that no longer exists; FindNumberOrphans for rows that
// name a station, an emission or an assignment their group does not hold.
// TableCounts takes a census of every table, so that a test can tell that
// an operation touched exactly the rows it should; DumpTables takes every
// row, so that it can tell that a failed one changed nothing.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Recordset.h"
#include "Value.h"

namespace nimbrel {

// The ids a filled notice uses. other_ntc_id/other_grp_id are what its links
// and references point at (the notice itself when it has no partner).
struct FilledNotice {
  int32_t ntc_id;
  int32_t grp_id;   // the group every group-level row hangs on
  int32_t grp_id2;  // a second group, for ordering and pairs
  int32_t other_ntc_id;
  int32_t other_grp_id;
  std::string ntwk_pack;  // of plan "P1"
};

namespace orphan_walk {

// Statements with the tokens :n :g :h :o :x :p for the ids above.
inline constexpr std::string_view kWholeNotice[] = {
    "INSERT INTO notice (ntc_id, ntc_type, ntf_rsn, plan_id, ntwk_pack) VALUES (:n, 'G', 'N', 'P1', :p)",
    "INSERT INTO grp (grp_id, ntc_id, emi_rcp, beam_name, freq_min, freq_max) VALUES (:g, :n, 'E', 'B1', 10, 20)",
    "INSERT INTO grp (grp_id, ntc_id, emi_rcp, beam_name, freq_min, freq_max) VALUES (:h, :n, 'R', 'B2', 15, 30)",
    "INSERT INTO ex_op_grp (grp_id) VALUES (:g)",
    "INSERT INTO assgn (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) VALUES (:g, 1, :n, 'E', 'B1', "
    "10, 20)",
    "INSERT INTO overlap (ntc_id) VALUES (:n)",
    "INSERT INTO emiss (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn) VALUES (:g, 1, 1)",
    "INSERT INTO mod_char (grp_id, seq_emiss) VALUES (:g, 1)",
    "INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no) VALUES (:g, 1, 1)",
    "INSERT INTO provn (grp_id) VALUES (:g)",
    "INSERT INTO gpub (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO fdg_ref (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO srv_cls (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO srv_area (grp_id) VALUES (:g)",
    "INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no) VALUES (:g, 1, 1)",
    "INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id) VALUES (:g, :x, :n, :o)",
    "INSERT INTO ovrl_epm (grp_id, grp_id_up) VALUES (:g, :h)",
    "INSERT INTO link_epm (grp_id) VALUES (:g)",
    "INSERT INTO diag_grp (grp_id) VALUES (:g)",
    "INSERT INTO diag_mod_char (grp_id) VALUES (:g)",
    "INSERT INTO diag_e_as_stn (grp_id) VALUES (:g)",
    "INSERT INTO cost_recov (grp_id) VALUES (:g)",
    "INSERT INTO c2i_aggr (grp_id_up, grp_id_dn) VALUES (:h, :g)",
    "INSERT INTO c2i_se (grp_id_adn) VALUES (:g)",
    "INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (:h, :g)",
    "INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (:g, :h)",
    "INSERT INTO ap30b_tr_res (ntc_id, ntc_id_i, ntc_id_a) VALUES (:n, :o, :o)",
    "INSERT INTO ostrel_results (ntc_id, ntwk_pack) VALUES (:n, :p)",
    "INSERT INTO ostrel_a30b_results (ntc_id, ntwk_pack) VALUES (:n, :p)",
    "INSERT INTO sat_sys_provn (plan_id, ntwk_pack) VALUES ('P1', :p)",
    "INSERT INTO vrs_ntwk (ntc_id) VALUES (:n)",
    "INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (:n, 'E', 'B1')",
    "INSERT INTO e_ant (ntc_id, emi_rcp, beam_name) VALUES (:n, 'R', 'A1')",
    "INSERT INTO beam_tr (ntc_id, grp_id) VALUES (:n, :g)",
    "INSERT INTO e_stn (ntc_id) VALUES (:n)",
    "INSERT INTO hor_elev (ntc_id, azm) VALUES (:n, 0)",
    "INSERT INTO e_ant_elev (ntc_id, azm) VALUES (:n, 0)",
    "INSERT INTO s_as_stn (grp_id) VALUES (:g)",
    "INSERT INTO e_as_stn (grp_id, seq_no) VALUES (:g, 1)",
    "INSERT INTO geo (ntc_id) VALUES (:n)",
    "INSERT INTO non_geo (ntc_id) VALUES (:n)",
    "INSERT INTO orbit (ntc_id, orb_id) VALUES (:n, 1)",
    "INSERT INTO phase (ntc_id, orb_id, orb_sat_id) VALUES (:n, 1, 1)",
    "INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (:n, 'E', 'B1', 1, 1)",
    "INSERT INTO strap (ntc_id, strp_id) VALUES (:n, 1)",
    "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (:n, :g, :h)",
    "INSERT INTO ngma (ntc_id, ngma_id) VALUES (:n, 1)",
    "INSERT INTO vr_rep_com (ntc_id) VALUES (:n)",
    "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, grp_id) VALUES (:n, 1, 'R1', 1, :g)",
    "INSERT INTO com_el (ntc_id, ntc_type) VALUES (:n, 'G')",
    "INSERT INTO history (ntc_id, seq_no) VALUES (:n, 1)",
    "INSERT INTO ntc_memo (ntc_id) VALUES (:n)",
    "INSERT INTO adm_assoc (ntc_id, adm) VALUES (:n, 'F')",
    "INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, lnkntf_rsn) VALUES (:n, :o, 'N')",
    "INSERT INTO pub_ssn (ntc_id, seq_no) VALUES (:n, 1)",
    "INSERT INTO sat_oper (ntc_id, lat_fr, lat_to) VALUES (:n, 0, 10)",
    "INSERT INTO c_pfd (ntc_id, seq_no) VALUES (:n, 1)",
    "INSERT INTO attch (ntc_id, attch_no) VALUES (:n, 1)",
    "INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id) VALUES (:n, :o)",
    "INSERT INTO tr_provn (ntc_id, seq_no) VALUES (:n, 1)",
    "INSERT INTO cmr_syst (ntc_id, seq_no) VALUES (:n, 1)",
    "INSERT INTO cmr_grp_lnk (ntc_id, grp_id, seq_cmr) VALUES (:n, :g, 1)",
    "INSERT INTO mask_lnk1 (grp_id, seq_no, ntc_id, mask_id) VALUES (:g, 1, :n, 1)",
    "INSERT INTO mask_lnk2 (grp_id, seq_e_as, seq_no, ntc_id, mask_id) VALUES (:g, 1, 1, :n, 1)",
};

// Every table the walk and the census look at.
inline constexpr std::string_view kTables[] = {"notice",
                                               "com_el",
                                               "history",
                                               "ntc_memo",
                                               "adm_assoc",
                                               "ntc_lnk",
                                               "pub_ssn",
                                               "sat_oper",
                                               "c_pfd",
                                               "attch",
                                               "tr_aff_ntw",
                                               "tr_provn",
                                               "cmr_syst",
                                               "cmr_grp_lnk",
                                               "mask_info",
                                               "mask_eirp",
                                               "mask_pfd",
                                               "mask_lnk1",
                                               "mask_lnk2",
                                               "grp",
                                               "ex_op_grp",
                                               "assgn",
                                               "freq",
                                               "overlap",
                                               "emiss",
                                               "pwr_ctrl",
                                               "mod_char",
                                               "carrier_fr",
                                               "provn",
                                               "gpub",
                                               "fdg_ref",
                                               "srv_cls",
                                               "srv_area",
                                               "e_srvcls",
                                               "grp_lnk",
                                               "ovrl_epm",
                                               "link_epm",
                                               "diag_grp",
                                               "diag_mod_char",
                                               "diag_e_as_stn",
                                               "cost_recov",
                                               "c2i_aggr",
                                               "c2i_se",
                                               "ap30b_ref_agg",
                                               "ap30b_ref_se",
                                               "ap30b_tr_res",
                                               "ostrel_results",
                                               "ostrel_a30b_results",
                                               "sat_sys_provn",
                                               "vrs_ntwk",
                                               "s_beam",
                                               "e_ant",
                                               "beam_tr",
                                               "e_stn",
                                               "hor_elev",
                                               "e_ant_elev",
                                               "s_as_stn",
                                               "e_as_stn",
                                               "geo",
                                               "non_geo",
                                               "orbit",
                                               "phase",
                                               "orbit_lnk",
                                               "strap",
                                               "pl_strap",
                                               "ngma",
                                               "vr_rep_com",
                                               "vr_rep_det"};

struct Reference {
  std::string_view table;
  std::string_view column;
  std::string_view parent;  // "notice", "grp" or "mask_info"
  bool owner;               // the row belongs to what the column names
};

// Owner columns first; then the references of one notice or group to
// another that deleting the named notice or group clears.
inline constexpr Reference kReferences[] = {
    {"ntc_lnk", "lnk_ntc_id", "notice", false},    {"grp_lnk", "lnk_ntc_id", "notice", false},
    {"grp_lnk", "lnk_grp_id", "grp", false},       {"tr_aff_ntw", "aff_ntc_id", "notice", false},
    {"ap30b_tr_res", "ntc_id_i", "notice", false}, {"ap30b_tr_res", "ntc_id_a", "notice", false},
    {"c2i_aggr", "grp_id_dn", "grp", true},        {"c2i_se", "grp_id_adn", "grp", true},
    {"ap30b_ref_agg", "grp_id_dn", "grp", true},   {"ap30b_ref_agg", "grp_id_up", "grp", true},
    {"ap30b_ref_se", "grp_id_a", "grp", true},     {"ap30b_ref_se", "grp_id_i", "grp", true},
    {"c2i_aggr", "grp_id_up", "grp", true},        {"c2i_se", "grp_id_aup", "grp", true},
    {"c2i_se", "grp_id_iup", "grp", true},         {"c2i_se", "grp_id_idn", "grp", true},
    {"ovrl_epm", "grp_id_up", "grp", false},       {"pl_strap", "grp_id_up", "grp", false},
    {"pl_strap", "grp_id_dn", "grp", false},
    {"mask_eirp", "mask_id", "mask_info", true},   {"mask_pfd", "mask_id", "mask_info", true},
    {"mask_lnk1", "mask_id", "mask_info", true},   {"mask_lnk2", "mask_id", "mask_info", true},
};

// Columns that name an associated earth station (e_as_stn), an emission
// (emiss) or an assignment (assgn) by its group and its number within the
// group.
struct NumberReference {
  std::string_view table;
  std::string_view group_column;
  std::string_view number_column;
  std::string_view parent;
};

inline constexpr NumberReference kNumberReferences[] = {
    {"e_srvcls", "grp_id", "seq_e_as", "e_as_stn"},     {"diag_e_as_stn", "grp_id", "seq_e_as", "e_as_stn"},
    {"mask_lnk2", "grp_id", "seq_e_as", "e_as_stn"},    {"link_epm", "grp_id", "seq_e_as", "e_as_stn"},
    {"ovrl_epm", "grp_id", "seq_e_as_dn", "e_as_stn"},  {"pwr_ctrl", "grp_id", "seq_emiss", "emiss"},
    {"mod_char", "grp_id", "seq_emiss", "emiss"},       {"carrier_fr", "grp_id", "seq_emiss", "emiss"},
    {"diag_mod_char", "grp_id", "seq_emiss", "emiss"},  {"link_epm", "grp_id", "seq_emiss", "emiss"},
    {"ovrl_epm", "grp_id", "seq_emi_dn", "emiss"},      {"ovrl_epm", "grp_id_up", "seq_emi_up", "emiss"},
    {"freq", "grp_id", "seq_no", "assgn"},              {"link_epm", "grp_id", "seq_assgn", "assgn"},
    {"ovrl_epm", "grp_id", "seq_asn_dn", "assgn"},      {"ovrl_epm", "grp_id_up", "seq_asn_up", "assgn"},
};

inline std::string ParentColumn(std::string_view parent) {
  return parent == "notice" ? "ntc_id" : parent == "grp" ? "grp_id" : "mask_id";
}

}  // namespace orphan_walk

// Tables the database lacks are passed over.
inline void FillWholeNotice(Connection& cn, const FilledNotice& n) {
  for (std::string_view statement : orphan_walk::kWholeNotice) {
    const std::string_view table = statement.substr(12, statement.find(' ', 12) - 12);
    if (!cn.TableExists(table)) continue;
    std::string sql;
    std::vector<Value> params;
    for (size_t i = 0; i < statement.size(); ++i) {
      const char next = i + 1 < statement.size() ? statement[i + 1] : '\0';
      if (statement[i] != ':' || std::string_view("nghoxp").find(next) == std::string_view::npos) {
        sql += statement[i];
        continue;
      }
      sql += '?';
      switch (next) {
        case 'n':
          params.emplace_back(n.ntc_id);
          break;
        case 'g':
          params.emplace_back(n.grp_id);
          break;
        case 'h':
          params.emplace_back(n.grp_id2);
          break;
        case 'o':
          params.emplace_back(n.other_ntc_id);
          break;
        case 'x':
          params.emplace_back(n.other_grp_id);
          break;
        default:
          params.emplace_back(n.ntwk_pack);
          break;
      }
      ++i;
    }
    cn.Execute(sql, params);
  }
}

// "table.column = id" for every row whose notice, group or mask is gone.
// Tables named in `keep` are passed over (rows that an operation leaves
// under an old id on purpose); with_references adds the links and
// references of other notices and groups.
inline std::vector<std::string> FindOrphans(Connection& cn, const std::set<std::string>& keep = {},
                                            bool with_references = true) {
  using namespace orphan_walk;
  std::vector<Reference> checks;
  for (std::string_view table : kTables) {
    if (table == "notice" || !cn.TableExists(table)) continue;
    const auto columns = cn.TableColumns(table);
    const auto has = [&](std::string_view c) {
      for (const auto& column : columns) {
        if (column == c) return true;
      }
      return false;
    };
    if (has("ntc_id")) checks.push_back({table, "ntc_id", "notice", true});
    if (has("grp_id") && table != "grp") checks.push_back({table, "grp_id", "grp", true});
  }
  for (const Reference& r : kReferences) {
    if ((r.owner || with_references) && cn.TableExists(r.table)) checks.push_back(r);
  }
  std::vector<std::string> orphans;
  for (const Reference& r : checks) {
    if (keep.count(std::string(r.table)) != 0) continue;
    const std::string column = QuoteIdent(r.column);
    auto rs = cn.OpenRecordset("SELECT DISTINCT " + column + " FROM " + QuoteIdent(r.table) + " WHERE " + column +
                                   " IS NOT NULL AND " + column + " NOT IN (SELECT " + ParentColumn(r.parent) +
                                   " FROM " + QuoteIdent(r.parent) + ")",
                               RecordsetType::Snapshot, LockType::ReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
      orphans.push_back(std::string(r.table) + "." + std::string(r.column) + " = " + rs->Field(0).Debug());
    }
  }
  return orphans;
}

// "table.column = group/number" for every row that names a station, an
// emission or an assignment its group does not hold.
inline std::vector<std::string> FindNumberOrphans(Connection& cn) {
  std::vector<std::string> orphans;
  for (const orphan_walk::NumberReference& r : orphan_walk::kNumberReferences) {
    if (!cn.TableExists(r.table)) continue;
    const std::string group = "t." + QuoteIdent(r.group_column);
    const std::string number = "t." + QuoteIdent(r.number_column);
    auto rs = cn.OpenRecordset("SELECT DISTINCT " + group + ", " + number + " FROM " + QuoteIdent(r.table) +
                                   " t WHERE " + group + " IS NOT NULL AND " + number + " IS NOT NULL AND NOT EXISTS "
                                   "(SELECT 1 FROM " + QuoteIdent(r.parent) + " p WHERE p.grp_id = " + group +
                                   " AND p.seq_no = " + number + ") ORDER BY 1, 2",
                               RecordsetType::Snapshot, LockType::ReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
      orphans.push_back(std::string(r.table) + "." + std::string(r.number_column) + " = " + rs->Field(0).Debug() +
                        "/" + rs->Field(1).Debug());
    }
  }
  return orphans;
}

// The rows a query selects, each as its values' debug texts in column
// order, sorted: a comparable picture of part of a database.
inline std::vector<std::string> SortedRows(Connection& cn, const std::string& sql) {
  std::vector<std::string> rows;
  auto rs = cn.OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly);
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->FieldCount(); ++i) row += rs->Field(i).Debug() + "|";
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Every row of every table, for "nothing changed" (each row's values in
// column order, the rows sorted).
inline std::map<std::string, std::vector<std::string>> DumpTables(Connection& cn) {
  std::map<std::string, std::vector<std::string>> dump;
  for (std::string_view table : orphan_walk::kTables) {
    if (!cn.TableExists(table)) continue;
    dump[std::string(table)] = SortedRows(cn, "SELECT * FROM " + QuoteIdent(table));
  }
  return dump;
}

// The number of rows of every table.
inline std::map<std::string, int64_t> TableCounts(Connection& cn) {
  std::map<std::string, int64_t> counts;
  for (std::string_view table : orphan_walk::kTables) {
    if (!cn.TableExists(table)) continue;
    const Value v = cn.Scalar("SELECT COUNT(*) FROM " + QuoteIdent(table));
    counts[std::string(table)] = v.IsNull() ? 0 : static_cast<int64_t>(v.NumberAsDouble());
  }
  return counts;
}

}  // namespace nimbrel
