#pragma once
// SqliteStatementCache: the prepared statements of one SqliteConnection that
// are not in use, kept by their SQL text so that a statement run again (the
// same look-up for every group, field or finding of a run) is not parsed
// and planned again. A SqliteStatement takes its compiled form from here
// when one is idle and gives it back, reset, when it is destroyed; a
// statement in use is never handed out twice. Its parameters are cleared
// when the next user runs it without binding them all anew.
//
// The connection owns the cache and clears it before it closes; statements
// hold it weakly, so a statement that outlives its connection finalizes its
// handle itself. The cache keeps at most kCapacity idle statements and
// empties itself when full. A statement that changes the schema (CREATE,
// DROP, ALTER, or a ROLLBACK that may undo one) empties it too, and a
// statement prepared before that is not taken back, so a column list cached
// with a statement never outlives the table it was read from.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SqliteStatementClock.h"
#include "Statement.h"

struct sqlite3_stmt;

namespace nimbrel {

class SqliteStatementCache {
 public:
  static constexpr size_t kCapacity = 256;

  // A compiled statement and what was read from it when it was prepared.
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    std::vector<ColumnInfo> columns;
    std::atomic<int64_t>* rows_read = nullptr;  // RowsRead's counter of its table
    // The last user's parameters are still bound: the next user binds all
    // of them anew or clears them before it runs the statement.
    bool bound = false;
  };
  // Where a statement of one text goes back to: valid while the cache has
  // not been emptied since (epoch).
  struct Slot {
    std::vector<Entry>* idle = nullptr;
    uint64_t epoch = 0;
  };

  SqliteStatementCache() = default;
  ~SqliteStatementCache() { Clear(); }
  SqliteStatementCache(const SqliteStatementCache&) = delete;
  SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

  // The slot of that text, and an idle statement of it moved into `entry`
  // (entry.stmt stays null when there is none).
  Slot Take(std::string_view sql, Entry& entry);
  // Keeps a statement (reset) for the next Take of its text; one whose slot
  // is gone is finalized.
  void Give(const Slot& slot, Entry entry) noexcept;
  // Finalizes every idle statement.
  void Clear() noexcept;
  // Called before a statement that changes the schema runs.
  void SchemaChanging() noexcept {
    ++schema_epoch_;
    Clear();
  }
  // Changes whenever the cache is emptied (schema change or full).
  uint64_t Epoch() const noexcept { return epoch_; }
  // Changes only before a statement that may change the schema: what was
  // read from the catalog or from a statement's columns in one schema epoch
  // holds for all of it, however often the cache empties itself when full.
  uint64_t SchemaEpoch() const noexcept { return schema_epoch_; }

  // True for statements after which cached column lists may be stale
  // (CREATE, DROP, ALTER, and ROLLBACK, which may undo one; after any
  // leading blanks and comments).
  static bool ChangesSchema(std::string_view sql) noexcept;

  // The transaction the connection began and has not ended (from its
  // BeginTrans to its CommitTrans or Rollback), shared with its statements:
  // the engine may end it by itself (see SqliteConnection), and then none
  // of them may run outside it.
  void HoldTransaction(bool held) noexcept {
    transaction_held_ = held;
    transaction_end_.clear();
  }
  bool TransactionHeld() const noexcept { return transaction_held_; }
  // The engine's text of the failure after which it ended the held
  // transaction; "" while it has not, or when no statement saw it.
  void TransactionEnded(std::string why) { transaction_end_ = std::move(why); }
  const std::string& TransactionEnd() const noexcept { return transaction_end_; }

  // The connection's statement limit, which its statements keep time by
  // (shared, so that a statement outliving the connection still has it).
  const std::shared_ptr<SqliteStatementClock>& Clock() const noexcept { return clock_; }

 private:
  // A statement text is hashed at every Prepare: eight bytes a step, which
  // costs a third of the library's byte-wise hash on texts of a hundred
  // characters and spreads them as well for a table of a few hundred.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept;
  };
  std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>> idle_;
  size_t idle_count_ = 0;
  uint64_t epoch_ = 1;
  uint64_t schema_epoch_ = 1;
  bool transaction_held_ = false;
  std::string transaction_end_;
  std::shared_ptr<SqliteStatementClock> clock_ = std::make_shared<SqliteStatementClock>();
};

}  // namespace nimbrel
