#include "RunNeeds.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Error.h"
#include "OdbcConnection.h"
#include "RunTransaction.h"
#include "ShownText.h"

namespace nimbrel {
namespace {

// The tables the start of a run reads; the report tables are created when
// missing, so they are not needed here.
constexpr std::string_view kRulesTables[] = {"vr_db_str", "vr_basic",   "vr_bas_lst", "vr_cx_chk",
                                             "vr_cx_lst", "vr_cx_rel",  "vr_dpnd",    "vr_ntc_str",
                                             "vr_dupl",   "vr_val_msg"};
constexpr std::string_view kReferenceTables[] = {
    "rf_morvik", "rf_adm",    "rf_sat_org", "rf_status",  "rf_sat_name", "rf_stn_name", "rf_polar",
    "rf_ctry",   "rf_stn_cls", "rf_stnclsx", "rf_gain",    "rf_freqbid",  "rf_op_agcy",  "rf_adm_resp",
    "rf_bdwdth", "rf_ctry_area", "rf_ngfss", "rf_charact"};
// Every table that the run or one of its validators reads, for some notice
// or for all: a run that meets a missing one half way would end abnormally
// and blame a field of the notice. Tables the run does without when an
// older database lacks them (diag_mod_char, ex_op_grp among them) are not
// listed.
constexpr std::string_view kNoticeTables[] = {
    "kadrix_ooak", "notice",   "com_el",  "history",  "adm_assoc", "sat_oper", "c_pfd",    "ntc_lnk",
    "s_beam",      "beam_tr",  "grp",     "freq",     "assgn",     "emiss",    "pwr_ctrl", "mod_char",
    "provn",       "gpub",     "srv_cls", "srv_area", "s_as_stn",  "e_as_stn", "e_srvcls", "geo",
    "non_geo",     "orbit",    "phase",   "orbit_lnk", "e_stn",    "e_ant",    "hor_elev", "e_ant_elev",
    "strap",       "pl_strap", "ngma"};

// The tables of the list that cn lacks, joined by ", ".
std::string Absent(Connection& cn, std::span<const std::string_view> tables) {
  std::string absent;
  for (const std::string& table : cn.AbsentTables(tables)) absent += (absent.empty() ? "" : ", ") + table;
  return absent;
}

std::string Check(Connection& cn, std::span<const std::string_view> tables, const std::string& what) {
  try {
    const std::string absent = Absent(cn, tables);
    if (!absent.empty()) return fmt::format("The {} lacks the table(s) {}.", what, absent);
  } catch (const Error& e) {
    return fmt::format("The {} cannot be read: {}", what, RunTransaction::Why(e));
  }
  return {};
}

// A rules database without message texts would record every finding with
// an empty severity and a text of question marks, and its summary would
// count none of them.
std::string CheckMessages(Connection& rules, const std::string& rules_name) {
  try {
    if (rules.Scalar("SELECT 1 FROM vr_val_msg LIMIT 1").IsNull()) {
      return fmt::format("The rules database {} holds no message texts (its table vr_val_msg is empty): every "
                         "finding would lose its severity and text.",
                         rules_name);
    }
  } catch (const Error& e) {
    return fmt::format("The rules database {} cannot be read: {}", rules_name, RunTransaction::Why(e));
  }
  return {};
}

// The login the statements of the rules database run under on a server:
// one that cannot log in, or that the read-only session refuses (a
// superuser, say, when no reader is named), would fail every structure
// check of the run.
std::string CheckReader(Connection& notice, const std::string& notice_name, const RunNeeds::PeerSource& reader_peer) {
  auto* server = dynamic_cast<OdbcConnection*>(&notice);
  if (server == nullptr) return {};
  try {
    if (reader_peer) {
      reader_peer();
    } else {
      server->OpenReadOnlyPeer();
    }
  } catch (const Error& e) {
    if (e.Number() == err::kReadOnly) return e.Description();
    if (!server->HasReaderLogin()) {
      return fmt::format("The statements of the rules database cannot run on the notice database {}: {}", notice_name,
                         RunTransaction::Why(e));
    }
    return fmt::format("The role that [ServerLogin] StructureReader names cannot log in to the notice database {}: {}",
                       notice_name, RunTransaction::Why(e));
  }
  return {};
}

}  // namespace

std::span<const std::string_view> RunNeeds::NoticeTables() { return kNoticeTables; }

std::string RunNeeds::FileProblem(const std::string& path, const std::string& what) {
  // The path may hold any byte, and this goes to a terminal.
  const std::string shown = ShownText::Escaped(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return fmt::format("The {} {} does not exist.", what, shown);
    return fmt::format("The {} {} cannot be read: {}.", what, shown, std::strerror(error));
  }
  if (S_ISDIR(st.st_mode)) return fmt::format("The {} {} is a folder, not a database file.", what, shown);
  if (!S_ISREG(st.st_mode)) return fmt::format("The {} {} is not a database file.", what, shown);
  if (st.st_size == 0) return fmt::format("The {} {} is empty (0 bytes): it is not a database.", what, shown);
  std::ifstream in(path, std::ios::binary);
  if (!in) return fmt::format("The {} {} cannot be read: {}.", what, shown, std::strerror(errno));
  constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);
  std::array<char, 16> head{};
  in.read(head.data(), head.size());
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      std::string_view(head.data(), head.size()) != kSqliteHeader) {
    return fmt::format("The {} {} is not a SQLite database file.", what, shown);
  }
  return {};
}

std::string RunNeeds::Missing(Connection& notice, const std::string& notice_name, Connection& rules,
                              const std::string& rules_name, Connection& reference,
                              const PeerSource& reader_peer) {
  if (std::string problem = Check(rules, kRulesTables, "rules database " + rules_name); !problem.empty()) {
    return problem;
  }
  if (std::string problem = CheckMessages(rules, rules_name); !problem.empty()) return problem;
  if (std::string problem = Check(reference, kReferenceTables, "reference database " + reference.Name());
      !problem.empty()) {
    return problem;
  }
  if (std::string problem = Check(notice, kNoticeTables, "notice database " + notice_name); !problem.empty()) {
    return problem;
  }
  if (!notice.Updatable()) {
    return "The notice database " + notice_name + " is read only: this account may not write it.";
  }
  return CheckReader(notice, notice_name, reader_peer);
}

}  // namespace nimbrel
