/*
 * Keeps one process-wide atomic counter per pair of backend and kind; Note, Of and Reset all reach
 * the counters through Counter.
 */
#include "StatementsRun.h"

#include "Connection.h"

namespace nimbrel {
namespace {

// The enum values index the table directly, so each must stay below its size here.
constexpr int kBackends = 2;
constexpr int kKinds = 3;

std::atomic<int64_t>& Counter(Backend backend, StatementsRun::Kind kind) noexcept {
  static std::atomic<int64_t> counters[kBackends][kKinds];
  return counters[static_cast<int>(backend)][static_cast<int>(kind)];
}

}  // namespace

void StatementsRun::Note(Backend backend, Kind kind) noexcept {
  Counter(backend, kind).fetch_add(1, std::memory_order_relaxed);
}

StatementsRun::Counts StatementsRun::Of(Backend backend) noexcept {
  // Three separate loads: while other threads call Note, the figures may belong to slightly
  // different moments.
  return {.executes = Counter(backend, Kind::Execute).load(std::memory_order_relaxed),
          .catalog = Counter(backend, Kind::Catalog).load(std::memory_order_relaxed),
          .transaction_ends = Counter(backend, Kind::TransactionEnd).load(std::memory_order_relaxed)};
}

void StatementsRun::Reset() noexcept {
  for (Backend b : {Backend::Sqlite, Backend::Odbc}) {
    for (Kind k : {Kind::Execute, Kind::Catalog, Kind::TransactionEnd}) {
      Counter(b, k).store(0, std::memory_order_relaxed);
    }
  }
}

}  // namespace nimbrel
