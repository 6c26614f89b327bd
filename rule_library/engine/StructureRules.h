#pragma once
// Notice-structure rules (vr_ntc_str): per kind of notice and table, a
// SELECT on the notice database that counts, in a column named "n", the
// rows the table holds below a notice, beam or group. EvalNtcStrRules runs
// the table's statement for the keys of the row being validated and hands
// back the count; the validator decides what a count of 0 means.
//
// The statements come from the rules database and run as they are written,
// with these safeguards:
// - Placeholders are bound, never pasted: &1 the run's notice id, &2 the
//   beam name, &3 the emission/reception code, &4 the group id. A
//   placeholder is the "&" that ends an operator and one digit 1 to 4, a
//   number of its own, right behind it (&12, &1x are none), in the code as
//   the server reads it (SqlReader's tokens: not in a quoted text or a
//   comment); every occurrence becomes a "?" bound in text order. Another
//   "&" in code is refused (below); one in a quoted text or a comment stays.
// - The statement is sent only when it has the shape of a count of the
//   notice's rows, told by the program's own reading of its text, one for
//   both engines (CountStatementShape, whose header gives the grammar):
//   one SELECT (or WITH ... SELECT) of the notice schema's tables and
//   columns, plain texts and numbers, the placeholders, and a short list
//   of functions that only compute; anything else is refused (3027) by
//   name where it stands, alike on both engines. So are, wherever they
//   stand, the bytes the server's ODBC driver reads by rules of its own
//   (";" but a last one, "?", "{", "}", "\", "$", "@@", "/*/", control
//   bytes) and a text the two engines read otherwise (a comment or quoted
//   text each ends elsewhere, one left open).
// - Before it runs, the number of values the engine finds in the text as
//   it is sent (on a server the ODBC driver, by its own reading) must be
//   the number the run binds: one that finds another reads the text
//   otherwise than the check, and would put the values elsewhere. Refused
//   (3027) naming both numbers, on both engines (RulesStatement).
// - The statement is run with the engine in read-only mode (SQLite
//   query_only, and the engine compiles one statement of a text only, the
//   rest read and refused, never compiled; on a server a read-only
//   session, inside a query of our own so that the server reads anything
//   but one query as a syntax error, sent with values by the extended
//   protocol, whose parse takes one statement only). A statement that
//   would write fails there with the engine's error.
// - On a server the session's login may not reach past reading: the
//   reader's login when the notice connection names one (a role that may
//   only read the notice tables, so that functions such as
//   pg_terminate_backend cannot reach other logins' sessions), else the
//   run's own, which is refused (3027, naming the setting) when it is a
//   superuser or may act as one or as a role that reaches the server's
//   files, programs or other sessions (OdbcConnection::OpenReadOnlyPeer).
// - On a server each statement starts from the session's settings as its
//   login set them: it runs in a transaction of its own (a savepoint
//   inside an open one) that is rolled back after it, which takes back
//   whatever it set there (set_config of the statement limit, say); one
//   statement the server parses cannot end that transaction. After it the
//   session lets go of its advisory locks and its settings are compared
//   with the login's (PeerSession): a statement after which they differ,
//   or whose transaction cannot be rolled back or session's settings read,
//   is refused (3027) and the session let go, so that no later statement
//   runs in a session one has changed.
// The check, the one statement the server parses and the read-only session
// each rest on a reading of the text (ours, the driver's, the server's): a
// text two of them read otherwise may pass one and meet the next. The
// reader role's grants alone hold whatever the text says.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Statement.h"
#include "Value.h"

namespace nimbrel {

class RuleStore;
class Connection;

// The first statement of the kind and table (trimmed) and its seq_no.
// Status is written only when there is none or it is blank: "E", 9999,
// "Sql statement not found in vr_ntc_str table".
void GetNtcStrSql(const std::string& SpaEarth, const std::string& TableName, std::string& SqlStmt, int16_t& SeqNo,
                  int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// A grp_id as read names a group only as a whole number: the number of an
// Integer or Long into grp_id; false (grp_id as it was) for any other value.
bool WholeGrpId(const Value& id, int32_t& grp_id);

// Runs the table's statement on a read-only second connection to NtcDbCn's
// database (NtcDbReadCn: the engine refuses its writes whatever the run's
// transaction; it sees what is committed). RowCount := column "n" of the
// first row (0 when there is none), written only when the statement ran.
// No statement: Status "F", MsgType "R" and GetNtcStrSql's triple; any
// failure to prepare, check, run or read it: "E" with the error's triple.
// Never raises. The statement counts a missing number or date as Null, as
// the program reads it on either engine: the notice tables it names are
// read through the peer's views (Connection::ShowNoticeTablesAsRead),
// made before it runs for the tables of every statement of the rules that
// needs them (a plain count by columns the views show as stored needs
// none); a failure to make them is the statement's ("E").
// With ZeroOrNot, for a caller that only asks whether the count is 0, a
// count above 0 may come as 1: a statement that plainly counts a table's
// rows of the group ("select count(*) as n from T where grp_id = &4") is
// then answered, inside the run's transaction, by whether the group has a
// row there, read for the whole beam at once. Before that, KnownRows(T,
// GrpId) may answer that the group has a row in T (1 without a
// statement): the caller read it in the run's transaction on the notice
// connection, and nothing the run writes is a row of T.
using GroupRowsKnown = bool (*)(std::string_view table, int32_t grp_id);
void EvalNtcStrRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, int32_t& RowCount, int16_t& SeqNo, std::string& MsgType,
                     int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status,
                     bool ZeroOrNot = false, GroupRowsKnown KnownRows = nullptr);

// BoundSql := the statement with its placeholders turned into "?";
// Params := the values to bind, in order.
void BindNtcStrPlaceholders(std::string_view SqlStmt, int32_t NtcId, const std::string& BeamName,
                            const std::string& EmiRcp, int32_t GrpId, std::string& BoundSql,
                            std::vector<Value>& Params);

// The statement of the kind and table in `store` as GetNtcStrSql takes it:
// the sql_stmt of the first row of SpaEarth (exactly) and the table
// (trimmed) in load order, trimmed of spaces; "" when there is none or it
// is blank, which the run counts as no statement. Row := that row (0 for
// none).
std::string NtcStrStatement(const RuleStore& store, std::string_view SpaEarth, std::string_view TableName, int& Row);

// Why EvalNtcStrRules refuses to run the statement as NtcStrStatement gives
// it (the reason its refusal gives); "" when it runs it. It is told by the
// text alone, so the start of a run asks it of every statement the run may
// take before it touches the notice database: a statement refused half way
// would end the run after the earlier report was replaced.
std::string NtcStrProblem(std::string_view SqlStmt);
// Why EvalNtcStrRules refuses the statement as NtcStrStatement gives it
// when it comes to send it on cn, the notice database's read-only peer:
// NtcStrProblem's reason, else RulesStatement's, told by the statement as
// RulesStatement sends it with a value per placeholder: the engine finds
// another number of values to fill in in it than the run binds. "" when it
// sends it. The start of a run asks it of every statement the run may
// take, as NtcStrProblem. It only prepares: on a file the engine reads the
// schema, on a server the ODBC driver counts on the client; nothing is
// run, written or sent. Raises what preparing raises.
std::string NtcStrValueProblem(Connection& cn, std::string_view SqlStmt);
// A statement of the rules database, its placeholders made "?"
// (BindNtcStrPlaceholders), prepared on cn, the notice database's
// read-only peer, with params bound, as every such statement is sent: on a
// server inside a query of ours, with at least one value (a Null of ours
// when it has none). Refused with 3027, "The notice-structure statement of
// table <table> is refused: ..." ("A statement of the rules database" for
// table ""), naming both numbers, before anything runs, where the engine
// finds another number of values to fill in in the text than the run
// binds: on a server the ODBC driver by its own reading of the text, on a
// file the engine, which takes other forms for values too. Raises what
// preparing raises.
std::unique_ptr<Statement> RulesStatement(Connection& cn, const std::string& bound_sql, std::span<const Value> params,
                                          std::string_view table);

}  // namespace nimbrel
