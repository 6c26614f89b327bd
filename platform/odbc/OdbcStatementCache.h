#pragma once
// OdbcStatementCache: the prepared statements of one OdbcConnection that are
// not in use, kept by their SQL text for the rest of the open transaction,
// so that a statement run again (the same look-up for every group, field or
// finding of a run) is neither prepared on the server again nor
// deallocated there after each use: each of those is a round trip. An
// OdbcStatement takes its handle (and the columns described from it) from
// here when one is idle and gives it back, its cursor closed and its
// parameters unbound, when it is destroyed; a handle in use is never handed
// out twice.
//
// Only inside a transaction: another session cannot change a table the
// transaction has read before it ends, so a kept statement cannot meet a
// changed table there; outside one nothing is kept. The cache empties at
// the transaction's end, before a statement of the connection that may
// change the schema, and when full (kCapacity idle handles); a handle taken
// before it emptied is not taken back.
//
// Freeing a handle makes the driver deallocate its server statement, with
// one of its own statements, which a transaction that a failed statement
// ended refuses, leaving the server's statement in place under a name (the
// handle's address) the driver may give to a new handle. Handles freed
// while the transaction is in that state are therefore kept aside and
// freed when it has ended. The driver does not deallocate the server
// statement of a handle whose own run failed inside a transaction at all,
// nor, after a rollback to a savepoint, that of any handle prepared before
// it, or of the rollback's own: such handles are kept until their server
// statements are gone (the connection closes, or it deallocates them all
// before a transaction while no other prepared handle lives), so that
// their names are never given again, and an idle one is not used again.
//
// It also counts, for the same span, how often each text was sent with its
// values and no prepared statement (OdbcStatement's first runs, see there):
// a text sent often enough is prepared from then on.
//
// The connection owns the cache and empties it before it disconnects.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "OdbcApi.h"
#include "Statement.h"

namespace nimbrel {

class OdbcStatementCache {
 public:
  static constexpr size_t kCapacity = 256;

  // A prepared handle and what was described of its result columns.
  struct Entry {
    odbc::StatementHandle stmt;
    bool described = false;
    std::vector<ColumnInfo> columns;
    std::vector<uint8_t> fetch;  // how each column is read (OdbcStatement's)
  };

  OdbcStatementCache() = default;
  OdbcStatementCache(const OdbcStatementCache&) = delete;
  OdbcStatementCache& operator=(const OdbcStatementCache&) = delete;

  // An idle statement of that text moved into `entry`; false (entry
  // untouched) when there is none.
  bool Take(std::string_view sql, Entry& entry);
  // Keeps a statement for the next Take of its text, when it was taken or
  // made in this epoch; otherwise lets it go (Discard).
  void Give(std::string_view sql, uint64_t epoch, Entry entry);
  // How long a handle let go is kept before it is freed (see above).
  enum class Keep : uint8_t { None, UntilEnded, UntilClosed };
  // Lets a handle go: freed now, or kept as `keep` says.
  void Discard(odbc::StatementHandle stmt, Keep keep);
  // Lets every idle handle go, kept as `keep` says; the epoch moves on.
  void Clear(Keep keep);
  // The transaction has ended: the idle handles and what was kept until
  // then go.
  void Ended();
  // The connection is closing: everything goes.
  void Closing();
  uint64_t Epoch() const noexcept { return epoch_; }
  // How often a statement of that text was sent unprepared in this epoch.
  int Sent(std::string_view sql) const;
  // Counts one such sending, when it was in this epoch.
  void NoteSent(std::string_view sql, uint64_t epoch);
  // How many handles are kept until the connection closes.
  size_t Retired() const noexcept { return retired_.size(); }
  // Frees the handles kept until the connection closes, once the caller
  // has deallocated their server statements (OdbcConnection's BeginTrans).
  void FreeRetired() noexcept { retired_.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>> idle_;
  size_t idle_count_ = 0;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> sent_;
  std::vector<odbc::StatementHandle> held_;    // until the transaction ends
  std::vector<odbc::StatementHandle> retired_;  // until the connection closes
  uint64_t epoch_ = 1;
};

}  // namespace nimbrel
