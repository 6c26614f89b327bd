#include "RunNeeds.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "NoticeTables.h"
#include "OdbcConnection.h"
#include "Recordset.h"
#include "RunTransaction.h"
#include "ShownText.h"
#include "SqlReader.h"
#include "ValidatorSequence.h"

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
// The notice tables a run reads, by what decides that it reads them: a run
// that meets a missing one half way would end abnormally and blame a field
// of the notice, while a table no step of this notice's run reads is no
// reason to refuse it. Tables the run does without when an older database
// lacks them (diag_mod_char, ex_op_grp among them) are not listed.
//
// Every run: the run's own reads, the validation context, the history, and
// the groups with the station classes that every read of a group takes.
constexpr std::string_view kEveryRun[] = {"kadrix_ooak", "notice", "com_el", "history", "grp", "srv_cls"};
// The short path of an Article-7 submission: its beams, read as space
// beams, their groups and the groups' associated earth stations.
constexpr std::string_view kArticle7[] = {"s_beam", "e_as_stn"};
// The full path of any kind: the notice validator (its associations and
// the frequencies its checks read) and every group's tables.
constexpr std::string_view kFullPath[] = {"adm_assoc", "srv_area", "freq", "assgn", "emiss", "pwr_ctrl", "provn",
                                          "gpub"};
// A space notice: its beams, the modulation and the associated stations of
// its groups, the aggregate power-flux-density limits of its position.
constexpr std::string_view kSpace[] = {"s_beam", "mod_char", "s_as_stn", "e_as_stn", "e_srvcls", "c_pfd"};
// A geostationary notice's position; a plan notice's planned straps, their
// planned beams and the links between notices; the straps and NGMA rows,
// which a non-plan notice counts even when they are not validated.
constexpr std::string_view kGeo[] = {"geo"};
constexpr std::string_view kPlan[] = {"pl_strap", "beam_tr", "ntc_lnk"};
constexpr std::string_view kStraps[] = {"strap", "ngma"};
// A non-geostationary system, its satellite operators, planes and links.
constexpr std::string_view kNonGeo[] = {"non_geo", "sat_oper", "orbit", "phase", "orbit_lnk"};
// An earth station, its horizon, antennas and their minimum elevations. The
// notice validator reads the station of any notice that is neither kind of
// space notice, so a notice of an unknown type needs it too.
constexpr std::string_view kEarthStation[] = {"e_stn"};
constexpr std::string_view kEarth[] = {"hor_elev", "e_ant", "e_ant_elev"};
constexpr std::span<const std::string_view> kEveryPart[] = {kEveryRun, kArticle7, kFullPath, kSpace,
                                                            kGeo,      kPlan,     kStraps,   kNonGeo,
                                                            kEarthStation, kEarth};

void AddTables(std::vector<std::string_view>& tables, std::span<const std::string_view> more) {
  for (std::string_view table : more) {
    if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
  }
}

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

// The notice tables that the statements of the rules database for the
// notice's kind name: what the run reads under the reader role, whichever
// table that is (a statement may read a table no step of the run reads
// itself). A word or quoted name of a statement that is a table's name
// counts, wherever it stands; the names kept are those of the schema's
// fixed list, never the statement's text. In the order of the run's list
// of the tables it reads, then the others in the schema's order.
std::vector<std::string_view> TablesOfStatements(Connection& rules, const RunNeeds::Scope& scope) {
  const std::span<const std::string_view> notice_tables = NoticeTableNames();
  std::vector<bool> named(notice_tables.size(), false);
  // The kind as the validation context takes it from the notice's type.
  const std::string kind = ValidatorSequence::IsSpaceType(scope.ntc_type) ? "S" : "E";
  auto rs = rules.OpenRecordset("SELECT sql_stmt FROM vr_ntc_str WHERE spa_earth = ?", RecordsetType::Snapshot,
                                LockType::ReadOnly, std::vector<Value>{Value(kind)});
  for (; !rs->Eof(); rs->MoveNext()) {
    const Value stmt = rs->Field(0);
    if (stmt.IsNull()) continue;
    const std::string sql = basic::ToText(stmt);
    const SqlReader reader(sql, SqlReader::Engine::kServer);
    for (size_t i = 0; i < reader.Size(); ++i) {
      const auto at = std::find(notice_tables.begin(), notice_tables.end(), reader.Name(i));
      if (at != notice_tables.end()) named[static_cast<size_t>(at - notice_tables.begin())] = true;
    }
  }
  const auto is_named = [&](std::string_view table) {
    const auto at = std::find(notice_tables.begin(), notice_tables.end(), table);
    return at != notice_tables.end() && named[static_cast<size_t>(at - notice_tables.begin())];
  };
  std::vector<std::string_view> tables;
  for (std::string_view table : RunNeeds::NoticeTables(scope)) {
    if (is_named(table)) tables.push_back(table);
  }
  for (std::string_view table : notice_tables) {
    if (is_named(table)) AddTables(tables, std::span(&table, 1));
  }
  return tables;
}

// Of `tables` (names of the fixed lists above), those the role may not
// read, asked of the server: SELECT on the table and USAGE on its schema.
// A table the database does not hold is none: a statement that names one
// (an older layout's, or a word that is also a column's name) meets no
// grant of it.
constexpr char kUnreadableSql[] =
    "SELECT t.name FROM unnest(string_to_array(CAST(? AS text), ',')) AS t(name) "
    "WHERE to_regclass(t.name) IS NOT NULL AND "
    "NOT (has_table_privilege(CAST(? AS name), CAST(to_regclass(t.name) AS oid), 'SELECT') AND "
    "has_schema_privilege(CAST(? AS name), (SELECT c.relnamespace FROM pg_class c "
    "WHERE c.oid = to_regclass(t.name)), 'USAGE'))";

std::string Unreadable(Connection& notice, const std::string& role, std::span<const std::string_view> tables) {
  std::string list;
  for (std::string_view table : tables) {
    if (!list.empty()) list += ',';
    list += table;
  }
  std::vector<std::string> refused;
  auto rs = notice.OpenRecordset(kUnreadableSql, RecordsetType::Snapshot, LockType::ReadOnly,
                                 std::vector<Value>{Value(list), Value(role), Value(role)});
  for (; !rs->Eof(); rs->MoveNext()) refused.push_back(basic::ToText(rs->Field(0)));
  std::string unreadable;
  for (std::string_view table : tables) {
    if (std::find(refused.begin(), refused.end(), table) != refused.end()) {
      if (!unreadable.empty()) unreadable += ", ";
      unreadable += table;
    }
  }
  return unreadable;
}

// The reader role's leave to read what the run reads under it: a role that
// may log in but not read a table would end the run half way, at the first
// statement that reads it. Asked on PostgreSQL only, whose privilege
// functions answer it.
std::string CheckReaderReads(Connection& notice, const std::string& notice_name, Connection& rules,
                             const std::string& rules_name, const RunNeeds::Scope& scope) {
  auto* server = dynamic_cast<OdbcConnection*>(&notice);
  if (server == nullptr || !server->HasReaderLogin() || server->DbmsName() != "PostgreSQL") return {};
  std::vector<std::string_view> tables;
  try {
    tables = TablesOfStatements(rules, scope);
  } catch (const Error& e) {
    return fmt::format("The rules database {} cannot be read: {}", rules_name, RunTransaction::Why(e));
  }
  if (tables.empty()) return {};
  std::string unreadable;
  try {
    unreadable = Unreadable(notice, server->ReaderLogin(), tables);
  } catch (const Error& e) {
    return fmt::format("The notice database {} cannot be read: {}", notice_name, RunTransaction::Why(e));
  }
  if (unreadable.empty()) return {};
  return fmt::format("The role {} that [ServerLogin] StructureReader names may not read the table(s) {} of the "
                     "notice database {}, which the statements of the rules database read under it: grant it "
                     "SELECT on the notice tables and USAGE on their schema, as docs/server.md shows.",
                     ShownText::Escaped(server->ReaderLogin()), unreadable, notice_name);
}

// The functions of a PostgreSQL server (pg_catalog's) that PUBLIC may
// execute on a default server and whose effect the rollback of the statement
// that calls them does not take back, each with that effect. The read-only
// session stops writes to tables, not these: a statement, however its text
// hides the call (query_to_xml runs a query held in a string), would act
// past its transaction.
struct OutsideTransactionFunction {
  std::string_view name;
  std::string_view effect;
};
constexpr OutsideTransactionFunction kOutsideTransaction[] = {
    {"pg_logical_emit_message",
     "it writes a message into the server's write-ahead log at once, as large as the statement makes it, which "
     "can fill the server's disk or reach a logical-decoding stream"},
    {"pg_cancel_backend", "it cancels the statement of another session of the role, another run's among them"},
    {"pg_terminate_backend", "it ends another session of the role, another run's among them"},
};

// Every signature of those functions that the role may execute, each with the
// holders of the grant it draws on: PUBLIC, the role itself, or a role it is
// a member of, inheriting or not (a member may take the role on in a
// statement, set_config('role'), before it calls the function). Read from
// the server's catalog, so every signature the server's version has is
// found; the names are the fixed list above, the role a bound value.
constexpr char kOutsideTransactionSql[] =
    "SELECT DISTINCT CAST(p.proname AS text), pg_catalog.oidvectortypes(p.proargtypes), "
    "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_catalog.quote_ident(CAST(r.rolname AS text)) END "
    "FROM pg_catalog.pg_proc p "
    "CROSS JOIN LATERAL pg_catalog.aclexplode(COALESCE(p.proacl, pg_catalog.acldefault('f', p.proowner))) a "
    "LEFT JOIN pg_catalog.pg_roles r ON r.oid = a.grantee "
    "WHERE p.pronamespace = CAST('pg_catalog' AS regnamespace) "
    "AND CAST(p.proname AS text) = ANY (pg_catalog.string_to_array(CAST(? AS text), ',')) "
    "AND a.privilege_type = 'EXECUTE' "
    "AND (a.grantee = 0 OR pg_catalog.pg_has_role(CAST(? AS name), a.grantee, 'MEMBER')) "
    "ORDER BY 1, 2, 3";

// One signature the role may execute and the holders of its grant, PUBLIC
// first.
struct ExecutableSignature {
  std::string name;
  std::string arguments;
  std::vector<std::string> holders;
};

std::vector<ExecutableSignature> ExecutableOutsideTransaction(Connection& notice, const std::string& role) {
  std::string names;
  for (const OutsideTransactionFunction& f : kOutsideTransaction) {
    if (!names.empty()) names += ',';
    names += f.name;
  }
  std::vector<ExecutableSignature> found;
  auto rs = notice.OpenRecordset(kOutsideTransactionSql, RecordsetType::Snapshot, LockType::ReadOnly,
                                 std::vector<Value>{Value(names), Value(role)});
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string name = basic::ToText(rs->Field(0));
    std::string arguments = basic::ToText(rs->Field(1));
    const std::string holder = basic::ToText(rs->Field(2));
    if (found.empty() || found.back().name != name || found.back().arguments != arguments) {
      found.push_back({std::move(name), std::move(arguments), {}});
    }
    auto& holders = found.back().holders;
    if (holder == "PUBLIC") {
      holders.insert(holders.begin(), holder);
    } else if (!holder.empty()) {
      holders.push_back(holder);
    }
  }
  // In the order of the fixed list, which the message follows.
  const auto rank = [](const ExecutableSignature& s) {
    return std::find_if(std::begin(kOutsideTransaction), std::end(kOutsideTransaction),
                        [&](const OutsideTransactionFunction& f) { return f.name == s.name; }) -
           std::begin(kOutsideTransaction);
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const ExecutableSignature& a, const ExecutableSignature& b) { return rank(a) < rank(b); });
  return found;
}

// The reader role may not reach past the transaction of a rules statement:
// a role that may execute one of the functions above would let a statement
// write into the server's log or end other sessions whatever its rollback
// takes back. A REVOKE from PUBLIC alone leaves a grant to the role or to a
// role it belongs to, so the REVOKEs the message gives name every holder
// that the role draws on. Asked on PostgreSQL only.
std::string CheckReaderOutsideTransaction(Connection& notice, const std::string& notice_name) {
  auto* server = dynamic_cast<OdbcConnection*>(&notice);
  if (server == nullptr || !server->HasReaderLogin() || server->DbmsName() != "PostgreSQL") return {};
  std::vector<ExecutableSignature> executable;
  try {
    executable = ExecutableOutsideTransaction(notice, server->ReaderLogin());
  } catch (const Error& e) {
    return fmt::format("The notice database {} cannot be read: {}", notice_name, RunTransaction::Why(e));
  }
  if (executable.empty()) return {};
  std::string functions;
  for (const OutsideTransactionFunction& f : kOutsideTransaction) {
    const bool found = std::any_of(executable.begin(), executable.end(),
                                   [&](const ExecutableSignature& s) { return s.name == f.name; });
    if (!found) continue;
    if (!functions.empty()) functions += "; ";
    functions.append(f.name).append(" (").append(f.effect).append(")");
  }
  std::string revokes;
  for (const ExecutableSignature& s : executable) {
    std::string holders;
    for (const std::string& holder : s.holders) {
      if (!holders.empty()) holders += ", ";
      holders += holder;
    }
    if (!revokes.empty()) revokes += ' ';
    revokes += fmt::format("REVOKE EXECUTE ON FUNCTION pg_catalog.{}({}) FROM {};", s.name, s.arguments, holders);
  }
  return fmt::format("The role {} that [ServerLogin] StructureReader names may execute, on the notice database {}, "
                     "functions whose effect the rollback of a rules statement does not take back: {}. Take them "
                     "from it as a superuser of that database (after FROM, every holder of a grant the role draws "
                     "on: PUBLIC, the role, or a role it is a member of), as docs/server.md shows: {}",
                     ShownText::Escaped(server->ReaderLogin()), notice_name, functions, ShownText::Escaped(revokes));
}

// The roles with REPLICATION that the role is or may take on: itself first
// when it has it, then those it is a member of, inheriting or not (a
// statement may take one on, set_config('role'), before it calls a
// function). Each as an identifier quoted for a command; the role a bound
// value.
constexpr char kReplicationRolesSql[] =
    "SELECT pg_catalog.quote_ident(CAST(r.rolname AS text)), r.rolname = CAST(? AS name) "
    "FROM pg_catalog.pg_roles r "
    "WHERE r.rolreplication AND pg_catalog.pg_has_role(CAST(? AS name), r.oid, 'MEMBER') "
    "ORDER BY 2 DESC, 1";
// The roles the role is granted directly through which it reaches a role
// with REPLICATION: the memberships a REVOKE takes to close each path.
constexpr char kReplicationPathsSql[] =
    "SELECT DISTINCT pg_catalog.quote_ident(CAST(g.rolname AS text)) "
    "FROM pg_catalog.pg_auth_members m "
    "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
    "JOIN pg_catalog.pg_roles u ON u.oid = m.member "
    "WHERE u.rolname = CAST(? AS name) AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles r "
    "WHERE r.rolreplication AND pg_catalog.pg_has_role(g.oid, r.oid, 'MEMBER')) "
    "ORDER BY 1";

// What the role has of REPLICATION: whether it has it itself, the roles
// with it that it may take on, the direct memberships that lead to them.
struct ReplicationReach {
  std::string role;  // the role itself, quoted
  bool own = false;
  std::vector<std::string> roles;
  std::vector<std::string> memberships;
};

ReplicationReach ReplicationOf(Connection& notice, const std::string& role) {
  ReplicationReach reach;
  reach.role = basic::ToText(notice.Scalar("SELECT pg_catalog.quote_ident(CAST(? AS text))", {Value(role)}));
  auto rs = notice.OpenRecordset(kReplicationRolesSql, RecordsetType::Snapshot, LockType::ReadOnly,
                                 std::vector<Value>{Value(role), Value(role)});
  for (; !rs->Eof(); rs->MoveNext()) {
    if (basic::CBool(rs->Field(1))) {
      reach.own = true;
    } else {
      reach.roles.push_back(basic::ToText(rs->Field(0)));
    }
  }
  if (reach.roles.empty()) return reach;
  auto paths = notice.OpenRecordset(kReplicationPathsSql, RecordsetType::Snapshot, LockType::ReadOnly,
                                    std::vector<Value>{Value(role)});
  for (; !paths->Eof(); paths->MoveNext()) reach.memberships.push_back(basic::ToText(paths->Field(0)));
  return reach;
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// The reader role may not make a replication slot: a role with REPLICATION,
// or one that may take such a role on inside a statement, can call
// pg_create_physical_replication_slot in a read-only transaction, and the
// slot outlives the statement's rollback, keeping every later segment of
// the server's write-ahead log until someone drops it. Asked on PostgreSQL
// only, as the superuser and the built-in roles are at the reader's login.
std::string CheckReaderReplication(Connection& notice, const std::string& notice_name) {
  auto* server = dynamic_cast<OdbcConnection*>(&notice);
  if (server == nullptr || !server->HasReaderLogin() || server->DbmsName() != "PostgreSQL") return {};
  ReplicationReach reach;
  try {
    reach = ReplicationOf(notice, server->ReaderLogin());
  } catch (const Error& e) {
    return fmt::format("The notice database {} cannot be read: {}", notice_name, RunTransaction::Why(e));
  }
  if (!reach.own && reach.roles.empty()) return {};
  // What the role has, and the commands that take it away: REPLICATION of
  // its own, then the memberships that lead to a role with it (or, in
  // their place, REPLICATION taken from those roles, which other logins
  // may share).
  std::vector<std::string> what;
  std::vector<std::string> commands;
  if (reach.own) {
    what.push_back("has REPLICATION");
    commands.push_back(fmt::format("ALTER ROLE {} NOREPLICATION;", reach.role));
  }
  if (!reach.roles.empty()) {
    const bool one = reach.roles.size() == 1;
    what.push_back(fmt::format("may take on {} {}, which {} REPLICATION", one ? "the role" : "the roles",
                               Joined(reach.roles, ", "), one ? "has" : "have"));
    std::vector<std::string> revokes;
    for (const std::string& via : reach.memberships) {
      revokes.push_back(fmt::format("REVOKE {} FROM {};", via, reach.role));
    }
    std::vector<std::string> alters;
    for (const std::string& role : reach.roles) alters.push_back(fmt::format("ALTER ROLE {} NOREPLICATION;", role));
    commands.push_back(revokes.empty() ? Joined(alters, " ")
                                       : fmt::format("{} (or, in place of {}, {})", Joined(revokes, " "),
                                                     revokes.size() == 1 ? "the REVOKE" : "the REVOKEs",
                                                     Joined(alters, " ")));
  }
  return fmt::format("The role {} that [ServerLogin] StructureReader names {}, on the notice database {}: a rules "
                     "statement under it can make a replication slot (pg_create_physical_replication_slot), which the "
                     "rollback of the statement does not take back and which keeps every later segment of the "
                     "server's write-ahead log until it is dropped. Take that from it as a superuser, as "
                     "docs/server.md shows: {}",
                     ShownText::Escaped(server->ReaderLogin()), Joined(what, " and "), notice_name,
                     ShownText::Escaped(Joined(commands, " ")));
}

}  // namespace

std::vector<std::string_view> RunNeeds::OutsideTransactionFunctions() {
  std::vector<std::string_view> names;
  for (const OutsideTransactionFunction& f : kOutsideTransaction) names.push_back(f.name);
  return names;
}

std::vector<std::string_view> RunNeeds::AnyRunsNoticeTables() {
  std::vector<std::string_view> tables;
  for (const std::span<const std::string_view> part : kEveryPart) AddTables(tables, part);
  return tables;
}

std::vector<std::string_view> RunNeeds::NoticeTables(const Scope& scope) {
  std::vector<std::string_view> tables;
  const auto add = [&tables](std::span<const std::string_view> more) { AddTables(tables, more); };
  add(kEveryRun);
  if (ValidatorSequence::TakesArticle7Path(scope.prov)) {
    add(kArticle7);
    return tables;
  }
  add(kFullPath);
  const bool geo = scope.ntc_type == "G";
  const bool non_geo = scope.ntc_type == "N";
  const bool space = ValidatorSequence::IsSpaceType(scope.ntc_type);
  if (space) add(kSpace);
  if (geo) {
    add(kGeo);
    if (scope.plan_notice) add(kPlan);
    if (!scope.plan_notice || scope.straps) add(kStraps);
  }
  if (non_geo) add(kNonGeo);
  if (!space) {
    add(kEarthStation);
    if (ValidatorSequence::IsEarthType(scope.ntc_type)) add(kEarth);
  }
  return tables;
}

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
                              const std::string& rules_name, Connection& reference, const Scope& scope,
                              const PeerSource& reader_peer) {
  if (std::string problem = Check(rules, kRulesTables, "rules database " + rules_name); !problem.empty()) {
    return problem;
  }
  if (std::string problem = CheckMessages(rules, rules_name); !problem.empty()) return problem;
  if (std::string problem = Check(reference, kReferenceTables, "reference database " + reference.Name());
      !problem.empty()) {
    return problem;
  }
  if (std::string problem = Check(notice, NoticeTables(scope), "notice database " + notice_name); !problem.empty()) {
    return problem;
  }
  if (!notice.Updatable()) {
    return "The notice database " + notice_name + " is read only: this account may not write it.";
  }
  if (std::string problem = CheckReader(notice, notice_name, reader_peer); !problem.empty()) return problem;
  if (std::string problem = CheckReaderReplication(notice, notice_name); !problem.empty()) return problem;
  if (std::string problem = CheckReaderOutsideTransaction(notice, notice_name); !problem.empty()) return problem;
  return CheckReaderReads(notice, notice_name, rules, rules_name, scope);
}

}  // namespace nimbrel
