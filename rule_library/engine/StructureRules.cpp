#include "StructureRules.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "CellCodec.h"
#include "Connection.h"
#include "CountStatementShape.h"
#include "DatabaseFaults.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "FloatingColumns.h"
#include "KeptGroupRows.h"
#include "NoticeContext.h"
#include "NoticeReadViews.h"
#include "NoticeWideRead.h"
#include "PeerSession.h"
#include "RuleStore.h"
#include "SqlReader.h"
#include "SqlText.h"
#include "Statement.h"
#include "TransactionStamp.h"

namespace nimbrel {

bool WholeGrpId(const Value& id, int32_t& grp_id) {
  if (id.Type() == VType::Long) grp_id = id.RawLong();
  else if (id.Type() == VType::Integer) grp_id = id.RawInteger();
  else return false;
  return true;
}

namespace {

using Engine = SqlReader::Engine;
using Kind = SqlReader::Kind;

// A statement as the inside of a larger one: ending in a new line, so that
// a line comment at its end cannot reach what follows it. The statement
// holds no ";" by then (CountStatementShape::Body).
std::string InnerStatement(std::string_view sql) {
  std::string inner(sql);
  inner += '\n';
  return inner;
}

// The value a statement's placeholder &1 to &4 binds: the notice's id, the
// beam's name, its emission/reception code, the group's id.
Value KeyValue(char key, int32_t ntc_id, const std::string& beam, const std::string& emi_rcp, int32_t grp_id) {
  switch (key) {
    case '1': return Value(ntc_id);
    case '2': return Value(beam);
    case '3': return Value(emi_rcp);
    default: return Value(grp_id);
  }
}

// The read-only peer of the notice connection, opened on first use and
// again whenever the run's notice connection has changed or the peer was
// let go (OnFreshSession).
Connection& ReadOnlyNoticeConnection(NoticeContext& ctx) {
  if (!ctx.NtcDbReadCn || ctx.NtcDbReadOf.lock() != ctx.NtcDbCn) {
    ctx.NtcDbReadCn.reset();
    ctx.NtcDbReadCn = ctx.NtcDbCn->OpenReadOnlyPeer();
    ctx.NtcDbReadOf = ctx.NtcDbCn;
  }
  return *ctx.NtcDbReadCn;
}

// The refusal (3027) of the statement of `table` for `problem`; "" for a
// read of the program's own around the rules statements.
Error Refusal(std::string_view table, std::string_view problem) {
  std::string text = table.empty() ? std::string("A statement of the rules database")
                                   : std::string("The notice-structure statement of table ").append(table);
  text.append(" is refused: ").append(problem);
  return Error(err::kReadOnly, "Routine EvalNtcStrRules", std::move(text));
}

// Why the engine would put a statement's values elsewhere than the run
// binds them: it finds another number of values to fill in in its text
// than the run binds ("" when it finds as many). On a server the ODBC
// driver counts the "?"s it reads as code, by its own reading of the text
// before the server reads it: one that counts otherwise reads a quoted
// text or a comment otherwise than the check and the server do, and would
// send another statement than the one checked, the values where it reads
// them. A file takes a name after a ":" or "@" for a value too.
std::string ValueCountProblem(const Connection& cn, const Statement& st, size_t bound) {
  const int found = st.ParameterCount();
  if (std::cmp_equal(found, bound)) return "";
  const bool server = cn.SqlDialect().server;
  std::string problem = server ? "the server's ODBC driver finds " : "the database file finds ";
  problem.append(std::to_string(found)).append(found == 1 ? " value" : " values");
  problem.append(" to fill in, where the run binds ").append(std::to_string(bound));
  problem.append(server ? ": it reads a quoted text or a comment otherwise than the server does, so the server would "
                          "run another statement than the one checked"
                        : ": a file takes a name after a \":\" or \"@\" for a value too");
  return problem;
}

// The statement prepared on cn, nothing bound or run; problem := why the
// run refuses to bind `values` values to it (ValueCountProblem).
std::unique_ptr<Statement> PrepareCounted(Connection& cn, const std::string& sql, size_t values,
                                          std::string& problem) {
  auto st = cn.Prepare(sql);
  problem = ValueCountProblem(cn, *st, values);
  return st;
}

// A statement on the read-only peer with its values bound; refused (3027,
// as the statement of `table`) before anything runs where the engine finds
// another number of values in its text (ValueCountProblem).
std::unique_ptr<Statement> ReadOnlyStatement(Connection& cn, const std::string& sql, std::span<const Value> params,
                                             std::string_view table) {
  std::string problem;
  auto st = PrepareCounted(cn, sql, params.size(), problem);
  if (!problem.empty()) throw Refusal(table, problem);
  st->Bind(params);
  return st;
}

// A rules statement (its placeholders made "?": bound_sql) prepared as
// RulesStatement sends it on cn, nothing bound or run: on a file as it is;
// on a server inside a query of ours, with at least one value (params :=
// a Null of ours where it has none). problem := why the run refuses it,
// its values counted against params (ValueCountProblem). What the run
// sends, and what the start of a run judges.
std::unique_ptr<Statement> PrepareAsSent(Connection& cn, const std::string& bound_sql, std::span<const Value>& params,
                                         std::string& problem) {
  if (!cn.SqlDialect().server) return PrepareCounted(cn, bound_sql, params.size(), problem);
  std::string sql("SELECT nimbrel_q.* FROM (");
  sql.append(InnerStatement(bound_sql)).append(") nimbrel_q");
  if (params.empty()) {
    static const Value kOwnNull[] = {Value::Null()};
    params = kOwnNull;
    sql.append(" WHERE CAST(? AS INTEGER) IS NULL");
  }
  return PrepareCounted(cn, sql, params.size(), problem);
}

// The values a statement's placeholders bind, one per key in text order.
std::vector<Value> KeyValues(std::string_view keys, int32_t ntc_id, const std::string& beam,
                             const std::string& emi_rcp, int32_t grp_id) {
  std::vector<Value> values;
  values.reserve(keys.size());
  for (char key : keys) values.push_back(KeyValue(key, ntc_id, beam, emi_rcp, grp_id));
  return values;
}

}  // namespace

// On a server two means make what the server runs the one statement that
// was checked, neither resting on the check's reading of the text:
// - it stands inside a query of our own, so that the server reads anything
//   but one query (a second statement, a SET, a COPY, a COMMIT) as a
//   syntax error;
// - it goes by the server's extended protocol, whose parse takes one
//   statement and whose values travel apart from its text. The driver
//   sends a statement so only when it has values and the session's driver
//   settings have it prepare on the server and read results whole
//   (OdbcLogin); a statement without values gets one of ours, a Null that
//   changes nothing, where the driver would send it as a script.
// Both hold only where the driver itself takes the text for one statement
// with these values: where its own reading finds a ";" in what it takes
// for code, a "?" or an escape in braces, it splits the text, fills it in
// or rewrites it before the server sees it, pasting the values into it.
// The check refuses those characters anywhere in the text for that, and
// the bytes that make the driver end a quoted text or the statement
// elsewhere than the server (CountStatementShape); the count of values
// the driver finds, compared with ours before anything is sent, holds
// where its reading parts from the server's all the same. The start of a
// run judges the statements it may take so too (PrepareAsSent).
std::unique_ptr<Statement> RulesStatement(Connection& cn, const std::string& bound_sql, std::span<const Value> params,
                                          std::string_view table) {
  std::string problem;
  auto st = PrepareAsSent(cn, bound_sql, params, problem);
  if (!problem.empty()) throw Refusal(table, problem);
  st->Bind(params);
  return st;
}

namespace {

constexpr char kFreshSession[] = "ntc_str_session";

// Whether a failure says the session is gone (a lost connection, a session
// ended by the server).
bool SessionEnded(const Error& e) {
  return std::any_of(e.EngineErrors().begin(), e.EngineErrors().end(), [](const EngineError& x) {
    return x.sqlstate.starts_with("08") || x.sqlstate.starts_with("57P0");
  });
}

// Why a read on the read-only peer is refused (the reason and what the
// server said), as the refusal says it.
std::string SessionRefusal(std::string_view why, std::string_view detail) {
  std::string text(why);
  text.append(" (").append(detail).append("): its answer is not taken, and the session was let go.");
  return text;
}

// What a failure says, with the engine's own text where it has one.
std::string FailureText(const std::exception& e) {
  const auto* error = dynamic_cast<const Error*>(&e);
  return error != nullptr ? error->DescriptionWithEngineText() : e.what();
}

// Whether a read on the read-only peer failed by OnFreshSession's refusal
// (3027): its session was let go, and its answer is the refusal. A caller
// that would answer another way on a failure (each unit's own statement)
// would run on the peer it still holds, in the session refused.
bool SessionRefused(const std::exception& e) {
  const auto* error = dynamic_cast<const Error*>(&e);
  return error != nullptr && error->Number() == err::kReadOnly;
}

// Runs `read` (statements on the read-only peer cn, prepared, stepped and
// released inside it) so that every statement starts from the session's
// settings as its login set them. A statement of the rules database may
// change the session for the ones after it (set_config: the statement
// limit off, the transaction's read-only default off); on a server each
// read runs in a transaction of its own (a savepoint when the peer has one
// open) that is rolled back after it, which takes such changes back. A
// lock it takes for the session (pg_advisory_lock), which no rollback lets
// go, would hold off every other session asking for it (another run's
// statements, the site's own programs) for as long as the peer lives: the
// peer lets go of all such locks after each read. In the same round trip
// the session's settings are read and compared with the login's
// (PeerSession): a read after which they differ had a statement leave its
// transaction and set them outside it, which one statement the server
// parses cannot; its answer is refused (3027) and the session let go, so
// that no statement after it runs there. So is the answer of a read whose
// transaction cannot be rolled back after it, or whose session's settings
// cannot be read (a statement ended its session, say): what the session
// keeps is then unknown. The next statement opens a new one; so it does
// after a read that failed in a session a statement ended (a lost
// connection, a session ended by the server), whose rollback the driver
// may not even report as failed. Letting go marks the peer as no longer
// the notice connection's (ReadOnlyNoticeConnection replaces it when the
// next statement asks), so that callers still holding it meet its failures
// rather than a connection gone. A file's peer keeps no session settings a
// statement can change (query_only is fixed by the open).
template <typename Read>
auto OnFreshSession(NoticeContext& ctx, Connection& cn, Read read) -> decltype(read()) {
  if (!cn.SqlDialect().server) return read();
  const auto let_go = [&] {
    if (ctx.NtcDbReadCn.get() == &cn) ctx.NtcDbReadOf.reset();
  };
  PeerSession& session = PeerSession::OfThread();
  try {
    session.Know(cn);
  } catch (const Error& e) {
    if (SessionEnded(e)) let_go();
    throw;
  }
  const bool nested = cn.InTransaction();
  // Ends the read's transaction; why its answer is refused ("" when it is
  // not): the session's settings differ from the login's, or it cannot be
  // taken back or read. Such a session is let go.
  const auto undo = [&]() noexcept -> std::string {
    std::string refused;
    try {
      if (nested) {
        cn.RollbackToSavepoint(kFreshSession);
        cn.ReleaseSavepoint(kFreshSession);
      } else {
        cn.Rollback();
      }
    } catch (const std::exception& e) {
      refused = SessionRefusal("The transaction a statement of the rules database ran in could not be rolled back",
                               FailureText(e));
    }
    if (refused.empty()) {
      try {
        if (const std::string changed = session.Changed(cn); !changed.empty()) {
          refused = SessionRefusal(
              "A statement of the rules database left the read-only session it ran in otherwise than its login "
              "set it",
              changed);
        }
      } catch (const std::exception& e) {
        refused = SessionRefusal(
            "The settings of the session a statement of the rules database ran in could not be read after it",
            FailureText(e));
      }
    }
    if (!refused.empty()) let_go();
    return refused;
  };
  if (nested) {
    cn.Savepoint(kFreshSession);
  } else {
    cn.BeginTrans();
  }
  std::optional<decltype(read())> result;
  try {
    result.emplace(read());
  } catch (const Error& e) {
    undo();
    if (SessionEnded(e)) let_go();
    throw;
  } catch (...) {
    undo();
    throw;
  }
  if (std::string refused = undo(); !refused.empty()) {
    throw Error(err::kReadOnly, "Routine EvalNtcStrRules", std::move(refused));
  }
  return std::move(*result);
}

// Runs a counting statement where the engine refuses every write (a
// connection of its own, opened read-only); the column "n" of its first
// row, or 0 without a row. Read as a snapshot record set reads it, without
// buffering one: every row is stepped (a failure on a later row fails the
// count), then "n" is found in any case, a missing one raising 3265.
int32_t RunReadOnlyCount(NoticeContext& ctx, Connection& cn, const std::string& sql, std::span<const Value> params,
                         std::string_view table) {
  return OnFreshSession(ctx, cn, [&] {
    auto st = RulesStatement(cn, sql, params, table);
    bool any_row = false;
    int column = -1;
    Value first;
    while (st->Step()) {
      if (any_row) continue;
      any_row = true;
      column = st->ColumnIndex("n");
      if (column >= 0) first = st->Get(column);
    }
    if (!any_row) return int32_t{0};
    if (column < 0) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
    return basic::CLng(first);
  });
}

// A statement as it runs: the text with its placeholders made "?", which
// key each one binds ('1' to '4', in text order), why it may not run (""
// when it may) and, for a plain count of a table's rows of one group, that
// table's name. All follow from the text alone.
struct BoundNtcStr {
  std::string sql;
  std::string bound_sql;
  std::string keys;
  std::string problem;
  std::string group_table;
  // The statement's read for every beam or group of a notice, when each of
  // its values is one of the unit's keys (NoticeWideCounts).
  std::optional<NoticeWideRead> wide;
  // The notice tables the statement reads through the peer's views
  // (Connection::ShowNoticeTablesAsRead; TablesReadAsTheProgram).
  std::vector<std::string> tables;
};

// The names of notice tables a statement holds (words and quoted names, as
// the server or a file reads them, in any case), each once, in lower case.
std::vector<std::string> NoticeTablesNamed(std::string_view sql) {
  std::vector<std::string> tables;
  for (const Engine engine : {Engine::kServer, Engine::kFile}) {
    const SqlReader r(sql, engine);
    for (size_t i = 0; i < r.Size(); ++i) {
      std::string name = basic::LCase(r.Name(i));
      if (name.empty() || FloatingColumns::ColumnsOf(name).empty()) continue;
      if (std::find(tables.begin(), tables.end(), name) == tables.end()) tables.push_back(std::move(name));
    }
  }
  return tables;
}

// Whether a bound statement reads no column that the peer's views show
// otherwise than stored: "select count(*) as n from T [where C = ? [and
// C = ? ...]]" (any case, spacing and comments; T and each C a name, no C
// a column the view of T shows otherwise on either engine). Its count is
// the same through the view as on the table, so it needs none: the
// statements of most rules databases are such, and a view costs a server
// catalog writes in every session.
bool CountsByStoredColumns(std::string_view bound_sql) {
  static constexpr std::string_view kHead[] = {"select", "count", "(", "*", ")", "as", "n", "from"};
  constexpr size_t kTable = std::size(kHead);
  const SqlReader r(bound_sql, Engine::kServer);
  if (!r.Readable() || r.Size() <= kTable || r.At(kTable).kind != Kind::kWord) return false;
  for (size_t i = 0; i < kTable; ++i) {
    if (!SqlReader::SameWord(r.Text(i), kHead[i])) return false;
  }
  const std::string table = r.Name(kTable);
  if (r.Size() == kTable + 1) return true;
  if (!r.IsWord(kTable + 1, "where")) return false;
  for (size_t i = kTable + 2;; i += 4) {
    if (i + 3 > r.Size() || r.At(i).kind != Kind::kWord || r.Text(i + 1) != "=" ||
        r.At(i + 2).kind != Kind::kPlaceholder || NoticeReadViews::Shown(table, r.Name(i), /*server=*/false)) {
      return false;
    }
    if (i + 3 == r.Size()) return true;
    if (!r.IsWord(i + 3, "and")) return false;
  }
}

// The notice tables a bound statement reads through the peer's views:
// those it names, unless it needs none (CountsByStoredColumns).
std::vector<std::string> TablesReadAsTheProgram(const std::string& bound_sql) {
  if (CountsByStoredColumns(bound_sql)) return {};
  return NoticeTablesNamed(bound_sql);
}

// Has the peer read the notice tables `bound` reads through its views as
// the program reads them. The first statement that needs a view the peer
// lacks has the views made for every statement of the rules at once: on a
// server that is a few round trips for the whole session, where each
// table would take as many.
void ShowTablesAsRead(Connection& peer, const BoundNtcStr& bound, const RuleStore& store) {
  if (peer.ShowsNoticeTablesAsRead(bound.tables)) return;
  std::vector<std::string> tables = bound.tables;
  std::string bound_sql;
  std::vector<Value> params;
  for (const Value& stmt : store.VrNtcStr.sql_stmt) {
    if (!stmt.IsString()) continue;
    BindNtcStrPlaceholders(CountStatementShape::Body(engine::TrimView(stmt.RawString())), 0, "", "", 0, bound_sql, params);
    for (std::string& table : TablesReadAsTheProgram(bound_sql)) {
      if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(std::move(table));
    }
  }
  peer.ShowNoticeTablesAsRead(tables);
}

// The table T of a bound statement that reads exactly
// "select count(*) as n from T where grp_id = ?" (any case, spacing and
// comments, an optional ";" after it; T a plain name), else "". Such a
// statement counts the rows of T whose grp_id is the group's, which one
// statement can count for every group of a beam.
std::string GroupCountTable(std::string_view bound_sql) {
  static constexpr std::string_view kShape[] = {"select", "count", "(", "*",     ")", "as", "n", "from",
                                                "",       "where", "grp_id", "=", "?"};
  constexpr size_t kTable = 8;
  const SqlReader r(bound_sql, SqlReader::Engine::kServer);
  size_t size = r.Size();
  if (size > 0 && r.At(size - 1).kind == SqlReader::Kind::kEnd) --size;
  if (!r.Readable() || size != std::size(kShape)) return "";
  for (size_t i = 0; i < size; ++i) {
    const bool word = r.At(i).kind == SqlReader::Kind::kWord;
    if (i == kTable ? !word : !SqlReader::SameWord(r.Text(i), kShape[i])) return "";
  }
  std::string table = r.Name(kTable);
  return PlainName(table) ? table : "";
}

// The notice-wide read of a bound statement whose placeholders (keys, in
// text order) each stand for what the wide read puts in its place: in a
// beam's read the notice, the beam's name and its code where it compares
// ntc_id, beam_name and emi_rcp; in a group's the group's id first and no
// other placeholder of the group's. A "?" that binds nothing makes the two
// counts differ: no wide read then (the check refuses a statement that
// holds a "?" of its own before it gets here).
std::optional<NoticeWideRead> WideReadOf(const std::string& bound_sql, const std::string& keys) {
  using Role = NoticeWideRead::Role;
  std::optional<NoticeWideRead> wide = NoticeWideRead::Of(InnerStatement(bound_sql));
  if (!wide || wide->Roles().size() != keys.size()) return std::nullopt;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Role role = wide->Roles()[i];
    const char key = keys[i];
    const bool stands = role == Role::Group      ? key == '4'
                        : role == Role::Notice   ? key == '1'
                        : role == Role::BeamName ? key == '2'
                        : role == Role::EmiRcp   ? key == '3'
                                                 : key != '4';
    if (!stands) return std::nullopt;
  }
  return wide;
}

// BoundNtcStr of a statement text, worked out at its first use on this
// thread and kept by the text itself: every group asks with the same few
// texts, and a text that changes in the rules database is another key, so
// nothing kept can stand for a statement it is not.
const BoundNtcStr& BoundOf(std::string_view sql) {
  thread_local std::vector<BoundNtcStr> known;
  for (const BoundNtcStr& b : known) {
    if (b.sql == sql) return b;
  }
  constexpr size_t kMostKept = 64;
  if (known.size() >= kMostKept) known.clear();
  BoundNtcStr b;
  b.sql = std::string(sql);
  std::vector<Value> params;
  // Placeholder keys as values of their own kind, to read back which is which.
  BindNtcStrPlaceholders(CountStatementShape::Body(sql), 1, "2", "3", 4, b.bound_sql, params);
  for (const Value& v : params) {
    b.keys += v.IsString() ? v.RawString()[0] : static_cast<char>('0' + basic::CLng(v));
  }
  b.problem = CountStatementShape::Problem(sql, b.bound_sql);
  if (b.problem.empty() && b.keys == "4") b.group_table = GroupCountTable(b.bound_sql);
  if (b.problem.empty()) b.wide = WideReadOf(b.bound_sql, b.keys);
  if (b.problem.empty()) b.tables = TablesReadAsTheProgram(b.bound_sql);
  known.push_back(std::move(b));
  return known.back();
}

// What the answers a structure check keeps of the read-only peer rest on:
// one transaction of the notice connection (TransactionStamp), one peer
// and one notice.
class PeerFooting {
 public:
  // How the notice connection's transaction holds; same := whether it and
  // the peer and notice are those what was kept was read on (false: it
  // must go, and the footing is the current ones from now on).
  TransactionStamp::Holds Check(NoticeContext& ctx, Connection& peer, bool& same) {
    const TransactionStamp::Holds holds = stamp_.Check(*ctx.NtcDbCn);
    same = holds == TransactionStamp::Holds::kKept && peer_address_ == &peer && !peer_.expired() &&
           ntc_id_ == ctx.CurNtcId;
    if (!same) {
      peer_ = peer.weak_from_this();
      peer_address_ = &peer;
      ntc_id_ = ctx.CurNtcId;
    }
    return holds;
  }
  // The next Check stamps anew.
  void Clear() noexcept { stamp_.Clear(); }
  int32_t NtcId() const noexcept { return ntc_id_; }

 private:
  TransactionStamp stamp_;
  std::weak_ptr<Connection> peer_;
  const Connection* peer_address_ = nullptr;
  int32_t ntc_id_ = 0;
};

// Whether each group of the notice has rows by a plain per-group statement
// (BoundNtcStr::group_table), for a caller that asks only whether a
// group's count is 0: each table's answers read by one statement on the
// read-only peer when the notice's first group asks, where each group
// would count its rows by its own; the structure check asks group after
// group, beam after beam. A look-up of one row per group, not a walk of
// all its rows. Per notice rather than per beam: on a server every read of
// the peer is a round trip and a transaction of its own (OnFreshSession),
// and a notice has many beams.
//
// The notice's statement gives, per grp row of the notice, whether T has a
// row whose grp_id equals that group's id compared as the bound id is ("+"
// takes the grp column's own affinity off): exactly when the group's own
// statement counts more than 0, which depends on the group's id alone, not
// on the beam it is asked under. A group the statement did not list
// (another notice, an id that is no whole number) and a notice whose
// statement failed get their own statement, which meets its fault as ever;
// a statement whose session is refused (OnFreshSession) answers with that
// refusal.
//
// The tables the previous notice (or the same notice in an earlier
// transaction) asked about are read with the first one asked about next,
// in one statement (a column per table): each group's row is then found
// once, not once per table, and the statements start once. Each column
// answers as its table's own statement would. Where that statement fails
// (a table of the list gone, say), the table asked about is read on its
// own as above and each other one when it is asked about.
//
// Kept for one transaction of the notice connection (TransactionStamp) and
// one peer: the peer sees only what is committed, and nothing commits while
// the run's transaction lasts (the run's own writes, report rows, stay
// unseen until its end; fix_things writes notice rows before the run's
// transaction begins); a peer on a file must be inside its read
// transaction too, whose snapshot no other writer changes. Emptied when the
// stamp, the peer or the notice is another; outside a transaction nothing
// is kept. A group's answer is a bit, so a notice's is small beside the
// rows the run reads of it. One per thread, as the run's NoticeContext.
class NoticeGroupRows {
 public:
  static NoticeGroupRows& OfThread() {
    thread_local NoticeGroupRows kept;
    return kept;
  }

  // any := whether the group has rows by `bound`; false when that is not
  // kept and cannot be, and the caller runs the group's own statement.
  bool Any(NoticeContext& ctx, Connection& peer, const BoundNtcStr& bound, int32_t grp_id, bool& any) {
    bool same = false;
    const TransactionStamp::Holds holds = footing_.Check(ctx, peer, same);
    const bool keepable = holds != TransactionStamp::Holds::kNone &&
                          (peer.SqlDialect().server || peer.InTransaction());
    if (!same || !keepable) {
      tables_.clear();
      if (!asked_.empty()) previous_ = std::move(asked_);
      asked_.clear();
    }
    if (!keepable) {
      footing_.Clear();
      return false;
    }
    Table* table = Find(bound.bound_sql);
    if (table == nullptr) table = &Read(ctx, peer, bound);
    // A table its statement could not read is not read with the next notice's.
    if (table->read &&
        std::none_of(asked_.begin(), asked_.end(), [&](const Asked& a) { return a.bound_sql == bound.bound_sql; })) {
      asked_.push_back({bound.bound_sql, bound.group_table});
    }
    if (!table->read) return false;
    const auto it = table->any.find(grp_id);
    if (it == table->any.end()) return false;
    any = it->second;
    return true;
  }

 private:
  struct Table {
    std::string bound_sql;
    bool read = false;  // false: the notice's statement failed
    std::unordered_map<int32_t, bool> any;
  };

  // A table the notice asked about: its statement and the table it counts.
  struct Asked {
    std::string bound_sql;
    std::string group_table;
  };

  Table* Find(const std::string& bound_sql) {
    for (Table& t : tables_) {
      if (t.bound_sql == bound_sql) return &t;
    }
    return nullptr;
  }

  Table& Read(NoticeContext& ctx, Connection& peer, const BoundNtcStr& bound) {
    std::vector<const Asked*> with;
    for (const Asked& a : previous_) {
      if (a.bound_sql != bound.bound_sql && Find(a.bound_sql) == nullptr) with.push_back(&a);
    }
    if (!with.empty() && ReadTogether(ctx, peer, bound, with)) return *Find(bound.bound_sql);
    return ReadOne(ctx, peer, bound);
  }

  // The notice's rows of `bound` and of `with` by one statement; false (and
  // nothing kept) when it fails.
  bool ReadTogether(NoticeContext& ctx, Connection& peer, const BoundNtcStr& bound,
                    const std::vector<const Asked*>& with) {
    std::vector<const std::string*> names{&bound.group_table};
    for (const Asked* a : with) names.push_back(&a->group_table);
    std::vector<std::unordered_map<int32_t, bool>> any(names.size());
    std::string columns;
    for (const std::string* name : names) columns += ", " + Exists(*name);
    try {
      ReadGroups(ctx, peer, columns, [&](int32_t id, Statement& st) {
        for (size_t i = 0; i < names.size(); ++i) any[i][id] = basic::CLng(st.Get(static_cast<int>(i) + 1)) != 0;
      });
    } catch (const std::exception& e) {  // each table is read on its own
      if (SessionRefused(e)) throw;
      return false;
    }
    const auto keep = [&](const std::string& bound_sql, std::unordered_map<int32_t, bool>& rows) {
      Table& t = tables_.emplace_back();
      t.bound_sql = bound_sql;
      t.read = true;
      t.any = std::move(rows);
    };
    keep(bound.bound_sql, any[0]);
    for (size_t i = 0; i < with.size(); ++i) keep(with[i]->bound_sql, any[i + 1]);
    return true;
  }

  Table& ReadOne(NoticeContext& ctx, Connection& peer, const BoundNtcStr& bound) {
    Table& t = tables_.emplace_back();
    t.bound_sql = bound.bound_sql;
    try {
      ReadGroups(ctx, peer, ", " + Exists(bound.group_table) + " AS n",
                 [&](int32_t id, Statement& st) { t.any[id] = basic::CLng(st.Get(1)) != 0; });
      t.read = true;
    } catch (const std::exception& e) {  // each group's own statement meets it
      if (SessionRefused(e)) throw;
      t.any.clear();
    }
    return t;
  }

  // Whether the table has a row of the notice's group, as a column.
  static std::string Exists(const std::string& name) {
    return "CASE WHEN EXISTS (SELECT 1 FROM " + name + " WHERE " + name +
           ".grp_id = +ntc_grp.grp_id) THEN 1 ELSE 0 END";
  }

  // Each grp row of the notice whose id is a whole number, with `columns`
  // after its id, handed to `row`; throws what the statement meets.
  template <typename Row>
  void ReadGroups(NoticeContext& ctx, Connection& peer, const std::string& columns, Row row) {
    const std::string sql = "SELECT ntc_grp.grp_id" + columns + " FROM grp ntc_grp WHERE ntc_grp.ntc_id = ?";
    const Value params[] = {Value(footing_.NtcId())};
    OnFreshSession(ctx, peer, [&] {
      auto st = ReadOnlyStatement(peer, sql, params, "");
      while (st->Step()) {
        int32_t id = 0;
        if (WholeGrpId(st->Get(0), id)) row(id, *st);
      }
      return true;
    });
  }

  PeerFooting footing_;
  std::vector<Table> tables_;
  std::vector<Asked> asked_;     // by this notice, in the order asked
  std::vector<Asked> previous_;  // by the notice before
};

// The count of a statement keyed by a beam (placeholders &1, &2 and &3
// in "ntc_id = &1", "beam_name = &2" and "emi_rcp = &3", each there) or by
// a group (its first placeholder &4 in "where grp_id = &4" of a read of
// one table, the group's id nowhere else) for every beam or group of the
// notice, on a server: read by one statement on the read-only peer, the
// notice-wide read the run's own group and beam reads are answered by
// (NoticeWideRead), where each unit would run its own statement (each a
// transaction of its own there, so three round trips). That read runs the
// statement per s_beam or grp row of the notice, each unit's keys taken
// from its row there (never pasted into the text), which shows the
// statement nothing else: so each unit's answer is its own statement's,
// compared and typed as the server does it. It stands inside a query of
// our own and goes with values, as every rules statement on the peer does
// (RulesStatement). Kept per text and the values that do not name the
// unit: a unit's count is the column "n" of its first row, 0 without a
// row. A unit the read did not list (a beam asked with values s_beam does
// not hold byte for byte, a group of no grp row of the notice), a read
// with a row but no column "n", and a read that fails get the unit's own
// statement, which meets its fault as ever; a read whose session is
// refused (OnFreshSession) answers with that refusal. Kept on the footing of
// NoticeGroupRows (one transaction of the notice connection, one peer, one
// notice). Files run each unit's statement: it costs no round trip there.
class NoticeWideCounts {
 public:
  static NoticeWideCounts& OfThread() {
    thread_local NoticeWideCounts kept;
    return kept;
  }

  // count := the statement's count for the unit its values name; false
  // when that is not kept and cannot be, and the caller runs the unit's
  // own statement.
  bool Count(NoticeContext& ctx, Connection& peer, const BoundNtcStr& bound, std::span<const Value> params,
             int32_t& count) {
    if (!peer.SqlDialect().server || !bound.wide) return false;
    const NoticeWideRead& wide = *bound.wide;
    bool same = false;
    const TransactionStamp::Holds holds = footing_.Check(ctx, peer, same);
    if (!same) reads_.clear();
    if (holds == TransactionStamp::Holds::kNone) {
      footing_.Clear();
      return false;
    }
    const std::optional<std::string> unit = wide.UnitKey(params);
    if (!unit) return false;
    std::string key = bound.bound_sql;
    key += '\0';
    for (const Value& v : wide.OtherParams(params)) cells::Put(key, v);
    Read& read = reads_[key];
    if (!read.tried) {
      read.tried = true;
      read.taken = Take(ctx, peer, wide, params, read.first);
      if (!read.taken) read.first.clear();
    }
    if (!read.taken) return false;
    const auto it = read.first.find(*unit);
    if (it == read.first.end()) return false;
    count = it->second ? basic::CLng(*it->second) : 0;
    return true;
  }

 private:
  // One wide read: each unit's "n" of its first row, nothing for a unit
  // without rows.
  struct Read {
    bool tried = false;
    bool taken = false;
    std::unordered_map<std::string, std::optional<Value>> first;
  };

  // Reads every unit's first "n"; false when the read fails, or has a row
  // but no such column.
  bool Take(NoticeContext& ctx, Connection& peer, const NoticeWideRead& wide, std::span<const Value> params,
            std::unordered_map<std::string, std::optional<Value>>& first) {
    const std::vector<Value> wide_params = wide.WideParams(params);
    const int keys = wide.KeyColumns();
    // A failure recovered from (each unit runs its own statement, which
    // meets any fault that lasts) is no fault of the database.
    const DatabaseFaults::Noted faults = DatabaseFaults::Current();
    try {
      return OnFreshSession(ctx, peer, [&] {
        auto st = RulesStatement(peer, wide.Sql(), wide_params, "");
        int column = -1;
        while (st->Step()) {
          const std::optional<std::string> unit =
              keys == 1 ? KeptGroupRows::GroupKey(st->Get(0)) : KeptGroupRows::BeamKey(st->Get(0), st->Get(1));
          if (!unit) continue;
          const Value place = st->Get(keys);
          if (place.IsNull()) {  // a unit without rows
            first.try_emplace(*unit);
            continue;
          }
          if (basic::CLng(place) != 1) continue;
          if (column < 0) {
            for (int c = wide.FirstColumn(); c < st->ColumnCount() && column < 0; ++c) {
              if (basic::LCase(st->Column(c).name) == "n") column = c;
            }
            if (column < 0) return false;
          }
          first[*unit] = st->Get(column);
        }
        return true;
      });
    } catch (const std::exception& e) {
      // A refusal is no failure recovered from: the unit's own statement
      // would run in the session refused.
      if (SessionRefused(e)) throw;
      DatabaseFaults::Withdraw(faults);
      return false;
    }
  }

  PeerFooting footing_;
  std::unordered_map<std::string, Read> reads_;
};

}  // namespace

std::string NtcStrStatement(const RuleStore& store, std::string_view SpaEarth, std::string_view TableName, int& Row) {
  Row = store.FirstVrNtcStr(SpaEarth, TableName);
  if (Row == 0) return "";
  return basic::Trim(basic::ToText(store.VrNtcStr.sql_stmt.at(static_cast<size_t>(Row))));
}

std::string NtcStrProblem(std::string_view SqlStmt) { return BoundOf(SqlStmt).problem; }

std::string NtcStrValueProblem(Connection& cn, std::string_view SqlStmt) {
  const BoundNtcStr& bound = BoundOf(SqlStmt);
  if (!bound.problem.empty()) return bound.problem;
  // Only how many values there are counts: any notice's keys will do.
  const std::vector<Value> values = KeyValues(bound.keys, 0, "", "", 0);
  std::span<const Value> params = values;
  std::string problem;
  PrepareAsSent(cn, bound.bound_sql, params, problem);
  return problem;
}

void GetNtcStrSql(const std::string& SpaEarth, const std::string& TableName, std::string& SqlStmt, int16_t& SeqNo,
                  int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  SqlStmt = ' ';
  const RuleStore& store = Rules();
  int row = 0;
  std::string stmt = NtcStrStatement(store, SpaEarth, TableName, row);
  if (row != 0) {
    SqlStmt = std::move(stmt);
    SeqNo = basic::CInt(store.VrNtcStr.seq_no.at(static_cast<size_t>(row)));
  }
  if (engine::TrimView(SqlStmt).empty()) {
    Status = "E";
    ErrNbr = 9999;
    ErrSrc = "Sql statement not found in vr_ntc_str table";
    ErrDscr = " Either vr_ntc_str is not valid or data wrongly gotten from arrays related to this table";
  }
}

void EvalNtcStrRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, int32_t& RowCount, int16_t& SeqNo, std::string& MsgType,
                     int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status,
                     bool ZeroOrNot, GroupRowsKnown KnownRows) {
  Status = " ";
  try {
    NoticeContext& ctx = CurNtc();
    // The table's statement as GetNtcStrSql gives it, read in place when it
    // is a text (no copy per group); anything else takes the long way.
    std::string copied;
    std::string_view sql;
    const RuleStore& store = Rules();
    const int row = store.FirstVrNtcStr(ctx.SpaEarth, TableName);
    const Value* stored = row == 0 ? nullptr : &store.VrNtcStr.sql_stmt.at(static_cast<size_t>(row));
    if (stored != nullptr && stored->IsString() && !engine::TrimView(stored->RawString()).empty()) {
      sql = engine::TrimView(stored->RawString());
      SeqNo = basic::CInt(store.VrNtcStr.seq_no.at(static_cast<size_t>(row)));
    } else {
      int32_t nbr = 0;
      std::string src, dscr, status;
      GetNtcStrSql(ctx.SpaEarth, TableName, copied, SeqNo, nbr, src, dscr, status);
      if (status == "S" || status == "E") {
        MsgType = "R";
        ErrNbr = nbr;
        ErrSrc = src;
        ErrDscr = dscr;
        Status = "F";
        return;
      }
      sql = copied;
    }
    // The judgement NtcStrProblem gives the start of a run.
    const BoundNtcStr& bound = BoundOf(sql);
    if (!bound.problem.empty()) throw Refusal(TableName, bound.problem);
    if (!ctx.NtcDbCn) Raise(err::kObjectNotSet, "Routine EvalNtcStrRules");
    Connection& peer = ReadOnlyNoticeConnection(ctx);
    // The peer sees what is committed, the notice connection that and the
    // run's own writes: the same rows of a table the run does not write.
    if (ZeroOrNot && !bound.group_table.empty() && KnownRows != nullptr && KnownRows(bound.group_table, GrpId)) {
      RowCount = 1;
      return;
    }
    // A number or date the program reads as Null the statement counts as
    // Null, on both engines.
    ShowTablesAsRead(peer, bound, store);
    bool any = false;
    if (ZeroOrNot && !bound.group_table.empty() &&
        NoticeGroupRows::OfThread().Any(ctx, peer, bound, GrpId, any)) {
      RowCount = any ? 1 : 0;
      return;
    }
    const std::vector<Value> params = KeyValues(bound.keys, ctx.CurNtcId, BeamName, EmiRcp, GrpId);
    if (NoticeWideCounts::OfThread().Count(ctx, peer, bound, params, RowCount)) return;
    RowCount = RunReadOnlyCount(ctx, peer, bound.bound_sql, params, TableName);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = 'E';
  }
}

void BindNtcStrPlaceholders(std::string_view SqlStmt, int32_t NtcId, const std::string& BeamName,
                            const std::string& EmiRcp, int32_t GrpId, std::string& BoundSql,
                            std::vector<Value>& Params) {
  BoundSql.clear();
  Params.clear();
  BoundSql.reserve(SqlStmt.size());
  // A placeholder is the "&" that ends an operator and the one digit right
  // behind it, a number of its own; past where the text cannot be read,
  // nothing is one.
  const SqlReader r(SqlStmt, Engine::kServer);
  size_t copied = 0;
  for (size_t i = 1; i < r.Size(); ++i) {
    const std::string_view key = r.Text(i);
    const bool placeholder = r.At(i).kind == Kind::kNumber && key.size() == 1 && key[0] >= '1' && key[0] <= '4' &&
                             r.Adjacent(i) && r.At(i - 1).kind == Kind::kOperator && r.Text(i - 1).back() == '&';
    if (!placeholder) continue;
    BoundSql.append(SqlStmt.substr(copied, r.At(i).begin - 1 - copied));
    BoundSql += '?';
    Params.push_back(KeyValue(key[0], NtcId, BeamName, EmiRcp, GrpId));
    copied = r.At(i).end;
  }
  BoundSql.append(SqlStmt.substr(copied));
}

}  // namespace nimbrel
