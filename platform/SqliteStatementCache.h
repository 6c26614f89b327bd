#pragma once
// SqliteStatementCache: the prepared statements of one SqliteConnection that
// are not in use, kept by their SQL text so that a statement run again (the
// same look-up for every group, field or finding of a run) is not parsed
// and planned again. A SqliteStatement takes its compiled form from here
// when one is idle and gives it back, reset and with its bindings cleared,
// when it is destroyed; a statement in use is never handed out twice.
//
// The connection owns the cache and clears it before it closes; statements
// hold it weakly, so a statement that outlives its connection finalizes its
// handle itself. The cache keeps at most kCapacity idle statements and
// empties itself when full. A statement that changes the schema (CREATE,
// DROP, ALTER) empties it too, so a column list cached with a statement
// never outlives the table it was read from.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Statement.h"

struct sqlite3_stmt;

namespace nimbrel {

class SqliteStatementCache {
 public:
  static constexpr size_t kCapacity = 256;

  // A compiled statement and the result columns read from it when prepared.
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    std::vector<ColumnInfo> columns;
    uint64_t schema_generation = 0;  // SchemaGeneration() when it was prepared
    std::atomic<int64_t>* rows_read = nullptr;  // RowsRead's counter of its table
  };

  SqliteStatementCache() = default;
  ~SqliteStatementCache() { Clear(); }
  SqliteStatementCache(const SqliteStatementCache&) = delete;
  SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

  // An idle statement of that text, taken out of the cache; stmt is null
  // when there is none.
  Entry Take(std::string_view sql);
  // Keeps a statement for the next Take of the same text (it must be
  // reset); one prepared before the schema last changed is finalized.
  void Give(std::string sql, Entry entry);
  // Finalizes every idle statement.
  void Clear() noexcept;
  // Called before a statement that changes the schema runs: every idle
  // statement goes, and those in use are not taken back.
  void SchemaChanging() noexcept;
  uint64_t SchemaGeneration() const noexcept { return generation_; }

  // Statements compiled and statements taken from the cache, for the
  // benchmarks' figures.
  int64_t Prepared() const noexcept { return prepared_; }
  int64_t Reused() const noexcept { return reused_; }
  void CountPrepared() noexcept { ++prepared_; }

  // True for statements after which cached column lists may be stale
  // (CREATE, DROP, ALTER, and ROLLBACK, which may undo one; after any
  // leading blanks and comments).
  static bool ChangesSchema(std::string_view sql) noexcept;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  std::unordered_multimap<std::string, Entry, Hash, std::equal_to<>> idle_;
  uint64_t generation_ = 0;
  int64_t prepared_ = 0;
  int64_t reused_ = 0;
};

}  // namespace nimbrel
