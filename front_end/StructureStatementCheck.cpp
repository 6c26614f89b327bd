#include "StructureStatementCheck.h"

#include <fmt/format.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "DependencyLoader.h"
#include "Error.h"
#include "RuleStore.h"
#include "ShownText.h"
#include "StructureRules.h"
#include "ValidatorSequence.h"
#include "cValE_Stn.h"
#include "cValGeo.h"
#include "cValGrpChecks.h"
#include "cValNon_Geo.h"

namespace nimbrel {
namespace {

// The tables whose statements the run of a notice of `scope` may take, in
// the order it reaches them: the notice validator's (the table that
// describes the satellite or station), the position's or station's
// validator's, each beam's or antenna's groups, each group's tables. What
// the start knows decides, asked of the validators' own gates: the
// notice's type, its provision (trimmed, as the run holds it) and whether
// it is a plan notice. What a check asks of the notice's other values (its
// action code, its notification reason, a row's columns) is not foreseen:
// such a table is judged.
std::vector<std::string_view> TablesTaken(const RunNeeds::Scope& scope) {
  if (ValidatorSequence::TakesArticle7Path(scope.prov)) return {};
  const std::string& type = scope.ntc_type;
  const std::string prov = basic::Trim(scope.prov);
  const bool plan = scope.plan_notice;
  const bool space = ValidatorSequence::IsSpaceType(type);
  std::vector<std::string_view> tables;
  const auto add = [&tables](std::initializer_list<std::string_view> more) {
    tables.insert(tables.end(), more);
  };
  if (type == "G") {
    add({"geo"});
    if (cValGeo::CountsTablesBelow(plan)) add({"strap", "ngma", "s_beam"});
  } else if (type == "N") {
    add({"non_geo"});
    if (cValNon_Geo::CountsOrbits(prov)) add({"orbit", "phase"});
    add({"s_beam"});
  } else if (ValidatorSequence::IsEarthType(type)) {
    add({"e_stn", "e_ant"});
    if (cValE_Stn::MayCountHorizon(type, prov)) add({"hor_elev"});
    if (cValE_Stn::MayCountAntennaElevations(prov)) add({"e_ant_elev"});
  } else {
    return {};  // a type no run validates: the run stops at its start
  }
  add({"grp"});
  if (!cValGrpChecks::ChecksStructure(plan)) return tables;
  const cValGrpChecks::NoticeKind notice{.space = space, .type_r = type == "R", .ntc_type = type, .prov = prov};
  add({"assgn"});
  if (cValGrpChecks::MayRequireEmissions(notice)) add({"emiss"});
  if (cValGrpChecks::MayRequireProvisions(notice)) add({"provn"});
  if (cValGrpChecks::MayRequirePublications(notice)) add({"gpub"});
  if (space) add({"s_as_stn", "e_as_stn"});
  return tables;
}

// Why the run refuses the statement when it comes to send it on the
// notice database's read-only peer, by the values the engine finds in it
// (NtcStrValueProblem); "" when it sends it. A peer that cannot be opened
// or a statement that cannot be prepared is no refusal: the run meets that
// failure where it met it before, as the database's, alike on both engines
// (a server's driver prepares nothing before the statement runs).
std::string ValueProblem(const RunNeeds::PeerSource& notice_peer, std::shared_ptr<Connection>& peer,
                         const std::string& sql) {
  try {
    if (!peer) peer = notice_peer();
    return NtcStrValueProblem(*peer, sql);
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

std::string StructureStatementCheck::Refusal(const std::shared_ptr<Connection>& rules, const std::string& rules_name,
                                             const RunNeeds::Scope& scope, const RunNeeds::PeerSource& notice_peer) {
  const std::vector<std::string_view> tables = TablesTaken(scope);
  if (tables.empty()) return {};
  // The kind as the validation context takes it from the notice's type.
  const std::string kind = ValidatorSequence::IsSpaceType(scope.ntc_type) ? "S" : "E";
  RuleStore store;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetVrNtcStrAll(rules, kind, store, nbr, src, dscr, flag);
  if (flag == "E") return {};
  std::shared_ptr<Connection> peer;  // opened for the first statement whose text passes
  for (std::string_view table : tables) {
    int row = 0;
    const std::string sql = NtcStrStatement(store, kind, table, row);
    if (sql.empty()) continue;
    std::string problem = NtcStrProblem(sql);
    if (problem.empty()) problem = ValueProblem(notice_peer, peer, sql);
    if (problem.empty()) continue;
    return fmt::format(
        "The rules database {} holds a statement that the run would refuse, in the row of vr_ntc_str for table {} "
        "(spa_earth {}, seq_no {}): {}. Nothing was validated or changed: mend the statement and validate again.",
        ShownText::Escaped(rules_name), table, kind,
        ShownText::Escaped(basic::ToText(store.VrNtcStr.seq_no.at(static_cast<size_t>(row)))),
        ShownText::Escaped(problem));
  }
  return {};
}

}  // namespace nimbrel
