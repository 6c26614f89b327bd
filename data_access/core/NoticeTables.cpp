/*
 * Guards the table names that go into SQL text. NoticeTableIdent passes a name through
 * IsNoticeTable, which searches the constant list, and only then lower-cases and quotes it. The
 * only shared data is that constant list, so no setup call is needed.
 */
#include "NoticeTables.h"

#include <algorithm>
#include <iterator>

#include "Connection.h"
#include "Error.h"

namespace nimbrel {
namespace {

// Every table of the notice database.
constexpr std::string_view kTables[] = {
    "adm_assoc", "alloc_id", "ant_type", "ap30b_ref_agg", "ap30b_ref_se", "ap30b_tr_res", "assgn",
    "attch", "beam_tr", "c2i_aggr", "c2i_se", "c_pfd", "carrier_fr", "cmr_grp_lnk", "cmr_syst",
    "com_el", "cost_recov", "diag_e_as_stn", "diag_grp", "diag_mod_char", "e_ant", "e_ant_elev",
    "e_as_stn", "e_srvcls", "e_stn", "emiss", "ex_op_grp", "fdg_ref", "freq", "geo", "gpub", "grp",
    "grp_lnk", "hist_del", "history", "hor_elev", "kadrix_ooak", "link_epm", "manufact",
    "mask_eirp", "mask_info", "mask_lnk1", "mask_lnk2", "mask_pfd", "mod_char", "ngma", "non_geo",
    "notice", "ntc_lnk", "ntc_memo", "ntwk_syst", "orbit", "orbit_lnk", "ostrel_a30b_results",
    "ostrel_results", "overlap", "ovrl_epm", "phase", "pl_strap", "provider", "provn", "pub_ssn",
    "pwr_ctrl", "s_as_stn", "s_beam", "sat_oper", "sat_sys_provn", "srv_area", "srv_cls", "strap",
    "tr_aff_ntw", "tr_provn", "vr_rep_com", "vr_rep_det", "vrs_ntwk",
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const std::string_view> NoticeTableNames() noexcept { return kTables; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only A to Z change; other bytes, such as those of UTF-8 text, pass through whatever the
    // locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool IsNoticeTable(std::string_view table) noexcept {
  // The limit keeps the copy below within its 33-byte buffer. A listed name longer than 32
  // characters would never be found unless both sizes grew.
  if (table.empty() || table.size() > 32) return false;
  // A local buffer is used instead of LowerAscii because building a string may throw, which this
  // noexcept function must not let out.
  char lower[33] = {};
  for (size_t i = 0; i < table.size(); ++i) {
    const char c = table[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view key(lower, table.size());
  // The whole name must match: "GRP" is found as "grp", but "grp " with a blank is not.
  return std::find(std::begin(kTables), std::end(kTables), key) != std::end(kTables);
}

std::string NoticeTableIdent(std::string_view table, const std::string& source) {
  if (!IsNoticeTable(table)) {
    throw Error(err::kInvalidCall, source,
                "'" + std::string(table) + "' is not a table of the notice database.");
  }
  return QuoteIdent(LowerAscii(table));
}

}  // namespace nimbrel
