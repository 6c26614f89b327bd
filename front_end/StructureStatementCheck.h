#pragma once
// StructureStatementCheck: the notice-structure statements of the rules
// database (vr_ntc_str) that a run may take, judged before the run touches
// the notice database. The run judges a statement when it reaches it
// (EvalNtcStrRules) and a refusal there ends the run half way, after its
// earlier report was replaced by the findings so far; so every statement
// the run may take is judged at its start, by the run's own judgements:
// its text (NtcStrProblem), then the number of values the engine finds in
// it as it is sent, on the connection the run sends it on
// (NtcStrValueProblem). The first one refused refuses the run, nothing
// written.
//
// Which statements: those of the notice's kind ("S" for a geostationary or
// non-geostationary notice, "E" for any other, as the validation context
// takes it), read by the run's own loader (GetVrNtcStrAll, into a store of
// the check's own) and taken as the run takes them (NtcStrStatement: the
// first row of the kind and each table in load order), for each table
// whose structure a validator the run calls may check. Which validators
// run, and which tables their checks count, follows from what the start
// knows of the notice, as the validators' own gates decide it (cValGeo,
// cValNon_Geo, cValE_Stn, cValGrpChecks): its type, its provision, whether
// it is a plan notice, whether it takes the Article-7 path (which checks no
// structure). So a plan notice's s_beam is not judged, nor the orbit,
// phase and provn of a non-geostationary notice outside 9.11A and RS46,
// nor the emiss, provn and gpub of a station of type R. A check that a
// validator makes only for some other values of the notice or the run,
// which the start does not foresee (the notice's action code or
// notification reason, the validation mode, the horizon of a station
// without its diagram, a group's associated stations), counts as one the
// run may make. Rows the run never takes are not judged: another kind's,
// a later row of a table, a table no validator of this run checks.
//
// Reads the rules database only (the loader's two statements) and the text
// of each statement, and prepares the statements as they are sent on the
// notice database's read-only peer, the one the run's structure checks
// use: on a file the engine reads the schema, on a server the ODBC driver
// counts the values on the client; nothing is run or written, and nothing
// goes to a server. A load that fails (a Null statement or key, a kind
// without rows, a rules database that cannot be read) passes: the run's
// start meets it as ever, before it takes any statement. So do a peer that
// cannot be opened and a statement that cannot be prepared: the run meets
// them where it did, as failures of the database.

#include <memory>
#include <string>

#include "RunNeeds.h"

namespace nimbrel {

class Connection;

class StructureStatementCheck {
 public:
  // "" when the run of a notice of `scope` may take every statement it may
  // reach; else one sentence naming the rules database `rules_name`, the
  // row (vr_ntc_str, its table, kind and seq_no) and the reason the run
  // would give. notice_peer gives the notice database's read-only peer, the
  // run's own; it is asked only once a statement's text passes.
  static std::string Refusal(const std::shared_ptr<Connection>& rules, const std::string& rules_name,
                             const RunNeeds::Scope& scope, const RunNeeds::PeerSource& notice_peer);
};

}  // namespace nimbrel
