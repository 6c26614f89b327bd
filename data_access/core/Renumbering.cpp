#include "Renumbering.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "EngineFailure.h"
#include "Error.h"
#include "NoticeTables.h"
#include "StoredRowOrder.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

bool Among(std::string_view table, std::initializer_list<std::string_view> names) {
  const std::string lower = LowerAscii(table);
  for (std::string_view name : names) {
    if (lower == name) return true;
  }
  return false;
}

// How one row of a table is found again for writing: the engine's row
// identity, else the table's primary key.
struct RowIdentity {
  std::string columns;  // to select, comma-separated
  std::string match;    // WHERE condition, one "?" per column
  size_t count = 0;
};

RowIdentity IdentityOf(Connection& cn, std::string_view table) {
  if (!cn.RowIdColumn().empty()) return {std::string(cn.RowIdColumn()), cn.RowIdMatch(), 1};
  RowIdentity identity;
  for (const std::string& column : cn.PrimaryKey(LowerAscii(table))) {
    if (identity.count++ > 0) {
      identity.columns += ", ";
      identity.match += " AND ";
    }
    identity.columns += QuoteIdent(column);
    identity.match += QuoteIdent(column) + " = ?";
  }
  if (identity.count == 0) {
    throw Error(err::kNotSupported, "Renumbering", "No way to tell the rows of " + std::string(table) + " apart.");
  }
  return identity;
}

// The identities of the rows where key_column = key.
std::vector<std::vector<Value>> SelectRows(Connection& cn, const RowIdentity& identity, const std::string& table,
                                           const char* key_column, int32_t key) {
  auto st = cn.Prepare("SELECT " + identity.columns + " FROM " + table + " WHERE " + key_column + " = ?");
  const Value params[] = {Value(key)};
  st->Bind(params);
  std::vector<std::vector<Value>> rows;
  while (st->Step()) {
    std::vector<Value>& row = rows.emplace_back();
    for (size_t i = 0; i < identity.count; ++i) row.push_back(st->Get(static_cast<int>(i)));
  }
  return rows;
}

// A group's row in another table that belongs to a numbered row of the
// group by its number. Besides the rows the classic carry moved (power
// control, modulation, frequency and station-class rows), carriers,
// diagrams and mask links hang on the same numbers: left behind when a gap
// closes, they would name another emission or station. The link values
// that name the same rows are ties (below).
struct NumberRef {
  std::string_view table;
  const char* column;
  bool may_lack = false;  // a table older databases lack
};
constexpr NumberRef kEmissionRefs[] = {{"pwr_ctrl", "seq_emiss"},
                                       {"mod_char", "seq_emiss"},
                                       {"carrier_fr", "seq_emiss", true},
                                       {"diag_mod_char", "seq_emiss", true}};
constexpr NumberRef kAssignmentRefs[] = {{"freq", "seq_no"}};
constexpr NumberRef kStationRefs[] = {{"e_srvcls", "seq_e_as"},
                                      {"diag_e_as_stn", "seq_e_as", true},
                                      {"mask_lnk2", "seq_e_as", true}};

std::span<const NumberRef> RefsOf(std::string_view parent) {
  if (parent == "emiss") return kEmissionRefs;
  if (parent == "assgn") return kAssignmentRefs;
  if (parent == "e_as_stn") return kStationRefs;
  return {};
}

// Rows that name a numbered row of a group together with other rows (link
// values per station, assignment and emission of one group; ovrl_epm's also
// name an assignment and an emission of the up-link group), by the group
// column and the number column that name the moved row. A move within the
// group takes them to its new number; a move to another group would leave
// them naming rows that stay behind, or, moved along, rows of the new group
// they were never about, so they go.
struct TiedRef {
  std::string_view table;
  const char* group_column;
  const char* number_column;
};
constexpr TiedRef kEmissionTies[] = {{"link_epm", "grp_id", "seq_emiss"},
                                     {"ovrl_epm", "grp_id", "seq_emi_dn"},
                                     {"ovrl_epm", "grp_id_up", "seq_emi_up"}};
constexpr TiedRef kAssignmentTies[] = {{"link_epm", "grp_id", "seq_assgn"},
                                       {"ovrl_epm", "grp_id", "seq_asn_dn"},
                                       {"ovrl_epm", "grp_id_up", "seq_asn_up"}};
constexpr TiedRef kStationTies[] = {{"link_epm", "grp_id", "seq_e_as"}, {"ovrl_epm", "grp_id", "seq_e_as_dn"}};

std::span<const TiedRef> TiesOf(std::string_view parent) {
  if (parent == "emiss") return kEmissionTies;
  if (parent == "assgn") return kAssignmentTies;
  if (parent == "e_as_stn") return kStationTies;
  return {};
}

// The ties of parent in the tables the database holds, asked once and
// first: inside a caller's transaction a failed statement would spoil the
// rest of it on a server.
std::vector<TiedRef> HeldTies(Connection& cn, std::string_view parent) {
  std::vector<TiedRef> held;
  for (const TiedRef& tie : TiesOf(parent)) {
    if (cn.TableExists(tie.table)) held.push_back(tie);
  }
  return held;
}

}  // namespace

void RenumChildSeqRef(std::string_view table, int32_t grp_id, int16_t old_seq, int16_t new_seq) {
  const char* source = "RenumChildSeqRef";
  const std::string name = LowerAscii(table);
  const std::string ident = NoticeTableIdent(name, source);
  // The classic one-table form: the column a table names its parent by.
  for (std::string_view parent : {"emiss", "e_as_stn", "assgn"}) {
    for (const NumberRef& ref : RefsOf(parent)) {
      if (ref.table != name) continue;
      Connection& cn = SharedConnection(source);
      // Asked first, as MoveNumberedChildren asks.
      if (ref.may_lack && !cn.TableExists(ref.table)) return;
      // One statement, so the rows move together or not at all; a failure
      // is the caller's to hear: passed over, it would leave the rows
      // naming a number their parent no longer holds.
      cn.Execute("UPDATE " + ident + " SET " + ref.column + " = ? WHERE grp_id = ? AND " + ref.column + " = ?",
                 {Value(new_seq), Value(grp_id), Value(old_seq)});
      return;
    }
  }
}

void MoveNumberedChildren(std::string_view parent, int32_t old_grp_id, int16_t old_seq, int32_t new_grp_id,
                          int16_t new_seq) {
  const char* source = "MoveNumberedChildren";
  Connection& cn = SharedConnection(source);
  const std::string parent_table = LowerAscii(parent);
  for (const NumberRef& ref : RefsOf(parent_table)) {
    // Asked first: inside a caller's transaction a failed statement would
    // spoil the rest of it on a server.
    if (ref.may_lack && !cn.TableExists(ref.table)) continue;
    const std::string column = ref.column;
    cn.Execute("UPDATE " + NoticeTableIdent(ref.table, source) + " SET grp_id = ?, " + column +
                   " = ? WHERE grp_id = ? AND " + column + " = ?",
               {Value(new_grp_id), Value(new_seq), Value(old_grp_id), Value(old_seq)});
  }
  for (const TiedRef& tie : TiesOf(parent_table)) {
    if (!cn.TableExists(tie.table)) continue;  // older databases lack both tables
    const std::string table = NoticeTableIdent(tie.table, source);
    const std::string where = std::string(" WHERE ") + tie.group_column + " = ? AND " + tie.number_column + " = ?";
    if (new_grp_id == old_grp_id) {
      cn.Execute("UPDATE " + table + " SET " + tie.number_column + " = ?" + where,
                 {Value(new_seq), Value(old_grp_id), Value(old_seq)});
    } else {
      cn.Execute("DELETE FROM " + table + where, {Value(old_grp_id), Value(old_seq)});
    }
  }
}

void DeleteNumberedChildren(std::string_view parent, int32_t grp_id, int16_t seq,
                            const std::function<void(std::string_view table)>& tell_missing) {
  const char* source = "DeleteNumberedChildren";
  Connection& cn = SharedConnection(source);
  const std::string parent_table = LowerAscii(parent);
  const Value key[] = {Value(grp_id), Value(seq)};
  auto remove = [&](std::string_view table, std::string_view group_column, std::string_view number_column) {
    cn.Execute("DELETE FROM " + NoticeTableIdent(table, source) + " WHERE " + std::string(group_column) +
                   " = ? AND " + std::string(number_column) + " = ?",
               key);
  };
  for (const NumberRef& ref : RefsOf(parent_table)) {
    // Asked first, as MoveNumberedChildren asks.
    if (!cn.TableExists(ref.table)) {
      if (ref.may_lack) continue;
      if (tell_missing) {
        tell_missing(ref.table);
        continue;
      }
    }
    remove(ref.table, "grp_id", ref.column);
  }
  for (const TiedRef& tie : TiesOf(parent_table)) {
    if (cn.TableExists(tie.table)) remove(tie.table, tie.group_column, tie.number_column);
  }
}

namespace {

// A column that names the numbered rows of an owner (a group; a notice for
// rows numbered within one): its table, the column that holds the owner and
// the one that holds the number.
struct NamingColumn {
  std::string_view table;
  std::string owner_column;
  std::string number_column;
};

// The parent's own numbers first, then, for rows numbered within a group,
// every column that names them in the tables the database holds (a table
// older databases lack is passed over, asked first as MoveNumberedChildren
// asks).
std::vector<NamingColumn> NamingColumns(Connection& cn, std::string_view parent, std::string_view owner_column) {
  std::vector<NamingColumn> columns{{parent, std::string(owner_column), "seq_no"}};
  if (owner_column != "grp_id") return columns;
  for (const NumberRef& ref : RefsOf(parent)) {
    if (ref.may_lack && !cn.TableExists(ref.table)) continue;
    columns.push_back({ref.table, "grp_id", ref.column});
  }
  for (const TiedRef& tie : HeldTies(cn, parent)) columns.push_back({tie.table, tie.group_column, tie.number_column});
  return columns;
}

using NumberMoves = std::vector<std::pair<int16_t, int16_t>>;  // from, to

// The moves that give the rows numbered order[0], order[1], ... the numbers
// 1, 2, ...; a number of 1..n that no row holds goes, in ascending order, to
// the numbers beyond 1..n that rows leave, so that what names a number no
// row holds still names none afterwards and no row given a number meets it.
NumberMoves MovesOf(std::span<const int16_t> order) {
  const char* source = "Renumbering";
  if (order.size() > 32767) Raise(err::kOverflow, source);  // the numbers are 16-bit
  const auto n = static_cast<int16_t>(order.size());
  std::set<int16_t> held;
  NumberMoves moves;
  std::vector<int16_t> left;  // held numbers outside 1..n, ascending below
  for (size_t i = 0; i < order.size(); ++i) {
    const int16_t from = order[i];
    if (!held.insert(from).second) Raise(err::kInvalidCall, source);  // a number listed twice
    const auto to = static_cast<int16_t>(i + 1);
    if (from != to) moves.emplace_back(from, to);
    if (from < 1 || from > n) left.push_back(from);
  }
  std::sort(left.begin(), left.end());
  auto next_left = left.begin();
  for (int32_t gap = 1; gap <= n && next_left != left.end(); ++gap) {
    if (held.count(static_cast<int16_t>(gap)) == 0) moves.emplace_back(static_cast<int16_t>(gap), *next_left++);
  }
  return moves;
}

// Every number the columns hold for the owner.
std::set<int64_t> HeldNumbers(Connection& cn, const std::vector<NamingColumn>& columns, int32_t owner) {
  std::set<int64_t> held;
  for (const NamingColumn& c : columns) {
    // A file's empty text in the column reads as Null: no number held.
    const std::string column = cn.SqlDialect().EmptyAsNull(QuoteIdent(c.number_column));
    auto st = cn.Prepare("SELECT DISTINCT " + column + " FROM " + NoticeTableIdent(c.table, "Renumbering") +
                         " WHERE " + QuoteIdent(c.owner_column) + " = ? AND " + column + " IS NOT NULL");
    const Value key[] = {Value(owner)};
    st->Bind(key);
    while (st->Step()) held.insert(static_cast<int64_t>(st->Get(0).NumberAsDouble()));
  }
  return held;
}

// Numbers none of the columns holds for the owner, one per move: where the
// rows wait between their old number and their new one, so that no two
// rows of a key meet on the way.
std::vector<int16_t> WaitingNumbers(const std::set<int64_t>& held, size_t count) {
  std::vector<int16_t> waiting;
  for (int32_t k = -1; waiting.size() < count; --k) {
    if (k < -32768) Raise(err::kOverflow, "Renumbering");
    if (held.count(k) == 0) waiting.push_back(static_cast<int16_t>(k));
  }
  return waiting;
}

// Sets the column's numbers of the owner from each move's first to its
// second, a batch of moves per statement (one statement moves each row
// once, whatever the order of its rows); the rows changed.
int64_t ApplyMoves(Connection& cn, const NamingColumn& c, int32_t owner, const NumberMoves& moves) {
  constexpr size_t kBatch = 100;
  int64_t changed = 0;
  const std::string table = NoticeTableIdent(c.table, "Renumbering");
  const std::string column = QuoteIdent(c.number_column);
  for (size_t first = 0; first < moves.size(); first += kBatch) {
    const size_t last = std::min(moves.size(), first + kBatch);
    std::string cases;
    std::string list;
    std::vector<Value> params;
    for (size_t i = first; i < last; ++i) {
      cases += " WHEN ? THEN CAST(? AS SMALLINT)";
      params.emplace_back(moves[i].first);
      params.emplace_back(moves[i].second);
    }
    params.emplace_back(owner);
    for (size_t i = first; i < last; ++i) {
      list += i == first ? "?" : ", ?";
      params.emplace_back(moves[i].first);
    }
    changed += cn.Execute("UPDATE " + table + " SET " + column + " = CASE " + column + cases + " END WHERE " +
                              QuoteIdent(c.owner_column) + " = ? AND " + column + " IN (" + list + ")",
                          params);
  }
  return changed;
}

// Sets the column's numbers of the owner from each move's first to its
// second through waiting[i], the i-th move's waiting number.
void ApplyThroughWaiting(Connection& cn, const NamingColumn& c, int32_t owner, const NumberMoves& moves,
                         const std::vector<int16_t>& waiting) {
  NumberMoves out;
  NumberMoves in;
  for (size_t i = 0; i < moves.size(); ++i) {
    out.emplace_back(moves[i].first, waiting[i]);
    in.emplace_back(waiting[i], moves[i].second);
  }
  ApplyMoves(cn, c, owner, out);
  ApplyMoves(cn, c, owner, in);
}

// The one engine of sorting and renumbering: the owner's rows of parent
// take the moves, and every column that names them follows, each row
// through a waiting number.
void Reorder(Connection& cn, std::string_view parent, std::string_view owner_column, int32_t owner,
             const NumberMoves& moves) {
  if (moves.empty()) return;
  const std::vector<NamingColumn> columns = NamingColumns(cn, parent, owner_column);
  const std::vector<int16_t> waiting = WaitingNumbers(HeldNumbers(cn, columns, owner), moves.size());
  for (const NamingColumn& c : columns) ApplyThroughWaiting(cn, c, owner, moves, waiting);
}

// One row of an owner as a renumbering reads it: how to find it again, its
// number (Null when it holds none), and what it is ordered by.
struct PresentRow {
  std::vector<Value> identity;
  Value seq_no;
  std::vector<Value> key;
};

// Holds the owner's rows until the renumbering's transaction ends, so that
// another session's change of one waits for the renumbering, or is
// committed before the rows are read: a row changed between the read and
// the write would have moved to a new identity on a server, and the write
// by the old one would change nothing. On a server each row is locked
// (FOR UPDATE); a file's writer holds the whole file from its
// transaction's start (BEGIN IMMEDIATE), and a savepoint stands inside
// such a transaction. A connection that cannot write has nothing to lock:
// its renumbering fails at its first write, as it always did.
void LockOwnerRows(Connection& cn, const std::string& table_ident, std::string_view owner_column, int32_t owner) {
  if (!cn.SqlDialect().server || !cn.Updatable()) return;
  auto st = cn.Prepare("SELECT 1 FROM " + table_ident + " WHERE " + QuoteIdent(owner_column) + " = ? FOR UPDATE");
  const Value key[] = {Value(owner)};
  st->Bind(key);
  while (st->Step()) {
  }
}

// Where a row's ordering values stand in a read of the owner's rows whose
// own columns begin at `first`: column `by` (when named), then those
// StoredRowOrder orders rows of one number by.
struct KeyPlaces {
  std::optional<int> by;
  std::vector<int> stored;
};

KeyPlaces KeyPlacesOf(const Statement& st, int first, std::string_view parent, std::string_view owner_column,
                      std::string_view by) {
  std::vector<std::string> names;
  for (int i = first; i < st.ColumnCount(); ++i) names.push_back(st.Column(i).name);
  const std::string owner_name = LowerAscii(owner_column);
  const std::string_view alike[] = {owner_name, "seq_no"};
  KeyPlaces places;
  for (const size_t place : StoredOrderColumns(parent, names, alike)) {
    places.stored.push_back(first + static_cast<int>(place));
  }
  if (by.empty()) return places;
  for (size_t i = 0; i < names.size(); ++i) {
    if (LowerAscii(names[i]) != by) continue;
    places.by = first + static_cast<int>(i);
    return places;
  }
  Raise(err::kInvalidCall, "Renumbering");  // no such column
}

// The owner's rows, locked and then read as committed, in the order they
// are numbered: by the value of column `by` first when one is named, then
// by number, rows without one first, and rows of one number by their
// stored values (StoredRowOrder), which a file and a server keep alike
// whatever was updated or vacuumed. The engine's identity only finds a row
// again.
std::vector<PresentRow> PresentRows(Connection& cn, std::string_view parent, const std::string& table_ident,
                                    const RowIdentity& identity, std::string_view owner_column, int32_t owner,
                                    std::string_view by) {
  LockOwnerRows(cn, table_ident, owner_column, owner);
  auto st = cn.Prepare("SELECT seq_no, " + identity.columns + ", * FROM " + table_ident + " WHERE " +
                       QuoteIdent(owner_column) + " = ?");
  const Value owner_key[] = {Value(owner)};
  st->Bind(owner_key);
  const int first = 1 + static_cast<int>(identity.count);  // the row's own columns
  KeyPlaces places;
  std::vector<PresentRow> rows;
  while (st->Step()) {
    if (rows.empty()) places = KeyPlacesOf(*st, first, parent, owner_column, by);
    PresentRow& row = rows.emplace_back();
    row.seq_no = st->Get(0);
    for (int i = 1; i < first; ++i) row.identity.push_back(st->Get(i));
    if (places.by) row.key.push_back(st->Get(*places.by));
    row.key.push_back(row.seq_no);
    for (const int place : places.stored) row.key.push_back(st->Get(place));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PresentRow& a, const PresentRow& b) { return StoredBefore(a.key, b.key); });
  return rows;
}

// The rows' numbers in their order, when each row holds a number of its
// own; none when two hold one number or a row holds none.
std::optional<std::vector<int16_t>> OwnNumbers(const std::vector<PresentRow>& rows) {
  std::vector<int16_t> numbers;
  std::set<int16_t> held;
  for (const PresentRow& row : rows) {
    if (row.seq_no.IsNull()) return std::nullopt;
    const int16_t number = basic::CInt(row.seq_no);
    if (!held.insert(number).second) return std::nullopt;
    numbers.push_back(number);
  }
  return numbers;
}

// Where the numbers that name the rows go when the rows, read in order,
// take 1, 2, 3 ...: a number to the place of the first row that holds it;
// a number of 1..n that no row holds but something names (of `held`, every
// number the naming columns hold), out of the way: to a number outside
// 1..n that rows leave, else to one beyond that nothing holds, so that no
// row given it inherits what names it.
NumberMoves NamingMovesOf(const std::vector<PresentRow>& rows, const std::set<int64_t>& held) {
  const auto n = static_cast<int32_t>(rows.size());
  std::set<int16_t> by_rows;
  NumberMoves moves;
  for (int32_t place = 1; place <= n; ++place) {
    const Value& seq_no = rows[static_cast<size_t>(place - 1)].seq_no;
    if (seq_no.IsNull()) continue;
    const int16_t number = basic::CInt(seq_no);
    if (by_rows.insert(number).second && number != place) moves.emplace_back(number, static_cast<int16_t>(place));
  }
  std::vector<int16_t> left;  // by the rows, outside 1..n: ascending
  for (const int16_t number : by_rows) {
    if (number < 1 || number > n) left.push_back(number);
  }
  auto next_left = left.begin();
  int32_t beyond = n;
  for (int32_t gap = 1; gap <= n; ++gap) {
    if (by_rows.count(static_cast<int16_t>(gap)) != 0 || held.count(gap) == 0) continue;
    if (next_left != left.end()) {
      moves.emplace_back(static_cast<int16_t>(gap), *next_left++);
      continue;
    }
    do {
      if (++beyond > 32767) Raise(err::kOverflow, "Renumbering");
    } while (held.count(beyond) != 0);
    moves.emplace_back(static_cast<int16_t>(gap), static_cast<int16_t>(beyond));
  }
  return moves;
}

// A write of the renumbering's own rows that changed another count of rows
// than it meant: a row was not as the renumbering read it (a trigger may
// pass a row over without an error). Raised as the engine's refusal of a
// write is (3146, the engine's first error 3197 with the counts), so that
// the renumbering is undone whole and the set raises it under its own
// source with that number and text.
void RequireRowsMoved(int64_t changed, size_t meant, std::string_view table) {
  if (changed == static_cast<int64_t>(meant)) return;
  const std::string text = Error::StandardText(err::kDataChanged) + " The renumbering of table " +
                           std::string(table) + " changed " + std::to_string(changed) + " rows where it meant " +
                           std::to_string(meant) + ": a row was not as it was read (a trigger may pass a row over)";
  throw Error(err::kOdbcCallFailed, "Renumbering", Error::StandardText(err::kOdbcCallFailed),
              {EngineError{err::kDataChanged, text, ""}});
}

// Gives each row its place (1, 2, 3 ... in the order read), found by its
// identity: first to a waiting number, then, by that number, to its place.
// Each write by identity must change its one row, and the second step every
// row the first moved.
void MoveRowsToTheirPlaces(Connection& cn, const NamingColumn& own, const std::string& table_ident,
                           const RowIdentity& identity, int32_t owner, const std::vector<PresentRow>& rows,
                           const std::vector<int16_t>& waiting) {
  const std::string out = "UPDATE " + table_ident + " SET seq_no = ? WHERE " + QuoteIdent(own.owner_column) +
                          " = ? AND " + identity.match;
  NumberMoves in;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto place = static_cast<int16_t>(i + 1);
    if (basic::Equal(rows[i].seq_no, Value(place))) continue;
    const int16_t wait = waiting[in.size()];
    std::vector<Value> params{Value(wait), Value(owner)};
    params.insert(params.end(), rows[i].identity.begin(), rows[i].identity.end());
    RequireRowsMoved(cn.Execute(out, params), 1, own.table);
    in.emplace_back(wait, place);
  }
  RequireRowsMoved(ApplyMoves(cn, own, owner, in), in.size(), own.table);
}

// A renumbering of rows that cannot all be told apart by number (two hold
// one number, or a row holds none): each row moves by its identity, and
// what names a number follows the first row in `rows` (their new order)
// that held it (the rows below and the link values cannot tell which of
// the rows they belonged to; none is lost or doubled); a later row of the
// same number, or a row without one, takes its new number without any.
// Rows of one number stand in `rows` in their stored values' order, so the
// row that keeps what names the number is one on every engine. Through
// waiting numbers, as a reorder moves.
void RenumberRowByRow(Connection& cn, std::string_view parent, const std::string& table_ident,
                      const RowIdentity& identity, std::string_view owner_column, int32_t owner,
                      const std::vector<PresentRow>& rows) {
  if (rows.size() > 32767) Raise(err::kOverflow, "Renumbering");  // the numbers are 16-bit
  const std::vector<NamingColumn> columns = NamingColumns(cn, parent, owner_column);
  const std::set<int64_t> held = HeldNumbers(cn, columns, owner);
  const NumberMoves named = NamingMovesOf(rows, held);
  const std::vector<int16_t> waiting = WaitingNumbers(held, std::max(rows.size(), named.size()));
  MoveRowsToTheirPlaces(cn, columns.front(), table_ident, identity, owner, rows, waiting);
  for (size_t c = 1; c < columns.size(); ++c) ApplyThroughWaiting(cn, columns[c], owner, named, waiting);
}

// The owner's rows numbered 1, 2, 3 ... in the order PresentRows gives them
// (by column `by` first when named), whole or not at all: a statement that
// fails part way (another session's lock, a trigger) would otherwise leave
// rows and what names them at different numbers, for the caller to commit.
// Rows that each hold a number of their own move by number; otherwise each
// row moves by its identity, once locked.
void NumberInOrder(std::string_view table, std::string_view owner_column, int32_t owner, std::string_view by,
                   const std::string& source) {
  const std::string ident = NoticeTableIdent(table, source);
  const std::string parent = LowerAscii(table);
  Connection& cn = SharedConnection(source);
  WholeOrNothing(cn, "renumbering", [&] {
    const RowIdentity identity = IdentityOf(cn, parent);
    const std::vector<PresentRow> rows = PresentRows(cn, parent, ident, identity, owner_column, owner, by);
    if (const std::optional<std::vector<int16_t>> numbers = OwnNumbers(rows)) {
      Reorder(cn, parent, owner_column, owner, MovesOf(*numbers));
    } else {
      RenumberRowByRow(cn, parent, ident, identity, owner_column, owner, rows);
    }
  });
}

}  // namespace

void SortGrpChildSeqNo(std::string_view table, int32_t grp_id, std::string_view by) {
  NumberInOrder(table, "grp_id", grp_id, by, "SortGrpChildSeqNo");
}

void RenumGrpChildSeqNo(std::string_view table, int32_t grp_id) {
  NumberInOrder(table, "grp_id", grp_id, {}, "RenumGrpChildSeqNo");
}

void RenumNtcSeqNo(std::string_view table, int32_t ntc_id) {
  NumberInOrder(table, "ntc_id", ntc_id, {}, "RenumNtcSeqNo");
}

void RenumGrpIdInChildTables(int32_t old_grp_id, int32_t new_grp_id) {
  for (std::string_view table :
       {"emiss", "pwr_ctrl", "grp_lnk", "assgn", "freq", "e_as_stn", "e_srvcls", "s_as_stn", "srv_area", "srv_cls",
        "provn", "gpub", "fdg_ref", "ex_op_grp", "link_epm", "ovrl_epm", "mod_char", "cmr_grp_lnk", "diag_e_as_stn",
        "diag_grp", "diag_mod_char"}) {
    RenumGrpIdInTable(table, old_grp_id, new_grp_id);
  }
}

void RenumGrpIdInTable(std::string_view table, int32_t old_grp_id, int32_t new_grp_id) {
  const std::string source = "cgrpset:Renumgrp_id";
  const std::string ident = NoticeTableIdent(table, source);
  try {
    SharedConnection(source).Execute("UPDATE " + ident + " SET grp_id = ? WHERE grp_id = ?",
                                     {Value(new_grp_id), Value(old_grp_id)});
  } catch (const Error& e) {
    if (!IsOdbcFailure(e)) throw;
    // Tables that older databases lack.
    if (Among(table, {"ex_op_grp", "link_epm", "ovrl_epm", "diag_e_as_stn", "diag_grp", "diag_mod_char"})) return;
    RaiseWithEngineError(e, source);
  }
}

void RenumNoticeLevelNtcId(int32_t old_ntc_id, int32_t new_ntc_id) {
  for (std::string_view table :
       {"attch", "com_el", "c_pfd", "grp", "grp_lnk", "hor_elev", "e_ant_elev", "orbit", "phase", "ngma", "ntc_memo",
        "history", "pl_strap", "pub_ssn", "strap", "freq", "tr_provn", "tr_aff_ntw", "adm_assoc", "ntc_lnk", "beam_tr",
        "orbit_lnk", "cmr_syst", "cmr_grp_lnk"}) {
    RenumTableNtcId(table, old_ntc_id, new_ntc_id);
  }
}

void RenumTableNtcId(std::string_view table, int32_t old_ntc_id, int32_t new_ntc_id) {
  const std::string source = "RenumNetworkLevel";
  const std::string ident = NoticeTableIdent(table, source);
  Connection& cn = SharedConnection(source);
  if (Among(table, {"tr_aff_ntw", "tr_provn", "adm_assoc", "ntc_lnk", "e_ant_elev"})) {
    // Row by row, a row that cannot move (its key is taken) staying behind.
    try {
      const RowIdentity identity = IdentityOf(cn, table);
      const std::string update = "UPDATE " + ident + " SET ntc_id = ? WHERE " + identity.match;
      for (const std::vector<Value>& row : SelectRows(cn, identity, ident, "ntc_id", old_ntc_id)) {
        try {
          std::vector<Value> params{Value(new_ntc_id)};
          params.insert(params.end(), row.begin(), row.end());
          cn.Execute(update, params);
        } catch (const std::exception&) {
        }
      }
    } catch (const std::exception&) {  // every failure is passed over
    }
    return;
  }
  // Elsewhere all the notice's rows move, or none.
  try {
    cn.Execute("UPDATE " + ident + " SET ntc_id = ? WHERE ntc_id = ?", {Value(new_ntc_id), Value(old_ntc_id)});
  } catch (const Error& e) {
    RaiseWithEngineError(e, source);
  }
}

}  // namespace nimbrel
