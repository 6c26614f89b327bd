#pragma once
// What the export and findings-transfer tests share: small notices of each
// kind written into a notice database, and dumps of a database's rows that
// compare across the two engines (values in one text form, ids mapped back
// to the source's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "NoticeTables.h"
#include "DdlScript.h"
#include "SchemaScripts.h"
#include "Statement.h"
#include "Transaction.h"

namespace nimbrel::testing_support {

// A geostationary space notice (1001) with an up-link and a down-link beam,
// groups with assignments, emissions, provisions, findings, an associated
// earth station and mask links (two groups share mask 7; one link names a
// mask that does not exist); an earth-station notice (2001) with its
// horizon; a plan notice (3001, plan "A30B") with planned straps, beam
// transitions, appendix 30B references, an EPM link and its network package.
inline constexpr char kTransferNotices[] = R"SQL(
INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_pack, st_cur, d_rcv, d_upd, f_mod_type) VALUES
    (1001, 'A', 'F', 'ALPHA-1', 'G', 'N', '1', '11.2', NULL, NULL, '07', '2024-03-14 00:00:00', '2024-04-02 00:00:00', 'C'),
    (2001, 'A', 'F', 'KER-1', 'S', 'N', '1', '11.2', NULL, NULL, NULL, '2024-06-03 00:00:00', '2024-06-11 00:00:00', NULL),
    (3001, 'A', 'F', 'PLAN-1', 'G', 'P', '1', 'A30B', 'A30B', ' PKG1 ', '20', '2024-07-01 00:00:00', '2024-07-09 00:00:00', NULL);
INSERT INTO com_el (ntc_id, act_code, adm, ntc_type, ntf_rsn, plan_id, st_cur, d_rcv, sat_name, long_nom) VALUES
    (1001, 'A', 'F', 'G', 'N', NULL, '07', '2024-03-14 00:00:00', 'ALPHA-1', 13.5),
    (2001, 'A', 'F', 'S', 'N', NULL, NULL, '2024-06-03 00:00:00', 'ALPHA-1', NULL),
    (3001, 'A', 'F', 'G', 'P', 'A30B', '20', '2024-07-01 00:00:00', 'PLANSAT', -33);
INSERT INTO history (ntc_id, seq_no, oper_id, d_hist, st_cur, hist_text) VALUES
    (1001, 1, 'OPS', '2024-03-15 10:30:00', '05', 'Cloned from 99'),
    (1001, 2, 'OPS', '2024-04-02 09:00:00', '07', 'Validated: 0 fatal'),
    (1001, 3, 'OPS', '2024-04-03 09:00:00', '07', 'Export to Morvik master'),
    (1001, 4, 'OPS', '2024-04-04 09:00:00', '07', 'Fixed by PALKO'),
    (1001, 5, 'OPS', '2024-04-05 09:00:00', '07', 'cloned by hand');
INSERT INTO geo (ntc_id, sat_name, long_nom, tol_east, tol_west) VALUES (1001, 'ALPHA-1', 13.5, 0.1, 0.1);
INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, gain, pnt_acc, pattern_id, f_steer) VALUES
    (1001, 'E', 'A1-DL', 'A', 32.5, 0.1, 12, 'N'),
    (1001, 'R', 'A1-UL', 'A', 30, 0.1, 12, 'N'),
    (3001, 'E', 'P-DL', 'A', 31, 0.1, NULL, 'N'),
    (3001, 'R', 'P-UL', 'A', 29, 0.1, NULL, 'N');
INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, d_rcv, freq_min, freq_max, noise_t, prov, fdg_reg, f_fdg_reqd, st_cur) VALUES
    (1101, 1001, 'A1-DL', 'E', 'A', 36000, '2024-03-14 00:00:00', 10950, 11200, NULL, '11.2', 'F', 'Y', '07'),
    (1102, 1001, 'A1-UL', 'R', 'A', 36000, '2024-03-14 00:00:00', 14225, 14225, 700, '11.2', NULL, NULL, '07'),
    (2101, 2001, 'K-TX', 'E', 'A', 36000, '2024-06-03 00:00:00', 14225, 14225, NULL, '11.2', NULL, NULL, NULL),
    (3101, 3001, 'P-UL', 'R', 'A', 27000, '2024-07-01 00:00:00', 13750, 14500, 600, 'A30B', NULL, NULL, '20'),
    (3102, 3001, 'P-DL', 'E', 'A', 27000, '2024-07-01 00:00:00', 10700, 10950, NULL, 'A30B', NULL, NULL, '20');
INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (1101, 1, 10950, 'M', 10950), (1101, 2, 11200, 'M', 11200), (1102, 1, 14225, 'M', 14225),
    (2101, 1, 14225, 'M', 14225), (3101, 1, 14000, 'M', 14000), (3102, 1, 10800, 'M', 10800);
INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_mhz, freq_min, freq_max, bdwdth, fdg_reg) VALUES
    (1101, 1, 1001, 'G', 'E', 'A1-DL', 10950, 10932, 10968, 36000, 'F'),
    (1101, 2, 1001, 'G', 'E', 'A1-DL', 11200, 11182, 11218, 36000, 'F'),
    (2101, 1, 2001, 'S', 'E', 'K-TX', 14225, 14207, 14243, 36000, NULL);
INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pwr_ds_max) VALUES
    (1101, 1, '36M0G7W', 13, -30.5), (2101, 1, '36M0G7W', 20, -22);
INSERT INTO mod_char (grp_id, seq_emiss) VALUES (1101, 1);
INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (1101, 1, '9.7', 'O', 'D', NULL, NULL, NULL), (1101, 2, '9.7', 'A', 'I', 'I', NULL, 'C');
INSERT INTO fdg_ref (grp_id, seq_no, d_fdg_rev, d_type, fdg_prov) VALUES (1101, 1, '2024-05-01 00:00:00', 'G', '11.32');
INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (1101, 1, 'EC', 'CV'), (2101, 1, 'TC', 'CV');
INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES (1101, 1, 'CR/C/100', 4100);
INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, ctry, gain, noise_t, pattern_id) VALUES
    (1102, 1, 'TYPICAL', 'T', 'F', 55, 200, 12);
INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES (1102, 1, 1, 'EC', 'CV');
INSERT INTO mask_info (mask_id, mask_type, freq_min, freq_max, f_mask) VALUES (7, 'PFD', 10700, 11700, 'A');
INSERT INTO mask_eirp (mask_id, theta, eirp) VALUES (7, 0, 50);
INSERT INTO mask_lnk1 (grp_id, seq_no, ntc_id, mask_id, orb_id) VALUES
    (1101, 1, 1001, 7, NULL), (1102, 1, 1001, 7, NULL), (1102, 2, 1001, 99, NULL);
INSERT INTO mask_lnk2 (grp_id, seq_e_as, seq_no, ntc_id, mask_id) VALUES (1102, 1, 1, 1001, 7);
INSERT INTO e_stn (ntc_id, stn_name, ctry, lat_dec, long_dec, ant_alt, elev_min) VALUES (2001, 'KERLAN', 'F', 48.2, -3.1, 120, 5);
INSERT INTO hor_elev (ntc_id, azm, elev_ang, hor_dist) VALUES (2001, 0, 2.5, 1.2), (2001, 90, 3, 0.8);
INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, act_code, bmwdth, gain, ant_diam, pattern_id) VALUES
    (2001, 'E', 'K-TX', 'A', 0.15, 60.2, 9, 12);
INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name) VALUES
    (3001, 3101, 3102, 14000, 10800, 'PB1'), (3001, 3101, 0, 14010, NULL, 'PB1');
INSERT INTO beam_tr (ntc_id, pbeam_name, grp_id, beam_name, emi_rcp) VALUES
    (3001, 'PB1', 3102, 'P-DL', 'E'), (3001, '42', 3102, 'P-DL', 'E');
INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (3102, 0, 1, 0, 1.5);
INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (3101, 3102), (3101, 0);
INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (3102, 555);
INSERT INTO tr_provn (ntc_id, seq_no, coord_prov, agree_st, adm) VALUES (3001, 1, 'A30B#6', 'O', 'G');
INSERT INTO ostrel_results (ntc_id, ntwk_pack) VALUES (NULL, 'PKG1');
INSERT INTO sat_sys_provn (plan_id, ntwk_pack) VALUES ('A30B', 'PKG1');
)SQL";

// The notice schema, and `script` when given, in one transaction (a file
// then syncs once, not once per table).
inline void BuildNoticeDb(Connection& cn, std::string_view script = {}) {
  Transaction build(cn);
  RunDdl(cn, NoticeSchemaDdl());
  if (!script.empty()) cn.ExecuteScript(script);
  build.Commit();
}

// One value in a form both engines give alike: numbers to single precision
// (REAL columns), dates to the second.
inline std::string Canonical(const Value& v) {
  if (v.IsNullOrEmpty()) return "<null>";
  char buf[64];
  switch (v.Type()) {
    case VType::Date:
      std::snprintf(buf, sizeof buf, "D%.0f", std::round(v.RawDouble() * 86400.0));
      return buf;
    case VType::String:
      return "'" + v.RawString() + "'";
    default:
      std::snprintf(buf, sizeof buf, "%.6g", basic::CDbl(v));
      return buf;
  }
}

// Maps an id column's value back to the source's; columns not in the map
// are kept.
using IdMap = std::map<std::string, std::map<long, long>>;

// The rows of a selection, each as one line of sorted "column=value" pairs,
// the lines sorted; `ignored` columns are left out.
inline std::vector<std::string> DumpRows(Connection& cn, const std::string& sql, std::initializer_list<Value> params,
                                         const IdMap& ids = {}, const std::vector<std::string>& ignored = {}) {
  std::vector<std::string> lines;
  auto st = cn.Prepare(sql);
  st->Bind(std::span<const Value>(params.begin(), params.size()));
  while (st->Step()) {
    std::vector<std::string> cells;
    for (int i = 0; i < st->ColumnCount(); ++i) {
      const std::string name = LowerAscii(st->Column(i).name);
      if (std::find(ignored.begin(), ignored.end(), name) != ignored.end()) continue;
      Value v = st->Get(i);
      auto map = ids.find(name);
      if (map != ids.end() && !v.IsNullOrEmpty()) {
        const long id = basic::CLng(v);
        auto to = map->second.find(id);
        v = Value(static_cast<int32_t>(to == map->second.end() ? id : to->second));
      }
      cells.push_back(name + "=" + Canonical(v));
    }
    std::sort(cells.begin(), cells.end());
    std::string line;
    for (const std::string& c : cells) line += c + "; ";
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every row of every table of a notice database, for "nothing changed".
inline std::map<std::string, std::vector<std::string>> DumpDatabase(Connection& cn) {
  static constexpr std::string_view kTables[] = {
      "adm_assoc", "alloc_id", "ap30b_ref_agg", "ap30b_ref_se", "assgn", "attch", "beam_tr", "com_el",
      "e_ant", "e_as_stn", "e_srvcls", "e_stn", "emiss", "fdg_ref", "freq", "geo", "gpub", "grp", "history",
      "hor_elev", "link_epm", "mask_info", "mask_lnk1", "mask_lnk2", "mod_char", "notice", "ostrel_results",
      "pl_strap", "provn", "s_as_stn", "s_beam", "sat_sys_provn", "srv_cls", "tr_aff_ntw", "tr_provn"};
  std::map<std::string, std::vector<std::string>> out;
  for (std::string_view t : kTables) out[std::string(t)] = DumpRows(cn, "SELECT * FROM " + std::string(t), {});
  return out;
}

}  // namespace nimbrel::testing_support
