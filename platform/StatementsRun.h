#pragma once
// StatementsRun: how many statements this process has sent to its
// databases, by backend and kind: a statement run (each execution of a
// prepared statement counts, however often the statement is reused), a
// catalog question (a data source answers each with a query of its own)
// and a transaction's end (commit or rollback). On a server each is at
// least one round trip, which is what a run on a server pays for most; the
// statements a driver sends of its own accord are not seen here.
//
// It is how a measurement tells how many statements a validation run made:
// reset before the run, read after it. One relaxed atomic add per statement.

#include <atomic>
#include <cstdint>

namespace nimbrel {

enum class Backend : uint8_t;

class StatementsRun {
 public:
  enum class Kind : uint8_t { Execute, Catalog, TransactionEnd };

  struct Counts {
    int64_t executes = 0;
    int64_t catalog = 0;
    int64_t transaction_ends = 0;
    int64_t Total() const noexcept { return executes + catalog + transaction_ends; }
  };

  static void Note(Backend backend, Kind kind) noexcept;
  // Counted so far on that backend.
  static Counts Of(Backend backend) noexcept;
  // Sets every counter back to zero.
  static void Reset() noexcept;
};

}  // namespace nimbrel
