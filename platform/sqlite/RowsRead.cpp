/*
 * Counts are kept per distinct table list and split into single tables only when read; the mutex
 * guards the map, while the counts are atomics reached through handed-out pointers.
 */
#include "RowsRead.h"

#include <mutex>
#include <unordered_map>

namespace nimbrel {
namespace {

struct Counters {
  std::mutex mutex;
  // Nodes of an unordered_map never move, so the counters' addresses hold.
  std::unordered_map<std::string, std::atomic<int64_t>> by_table;
};

Counters& All() {
  static Counters counters;
  return counters;
}

}  // namespace

std::atomic<int64_t>* RowsRead::Counter(std::string_view table) {
  Counters& c = All();
  std::lock_guard lock(c.mutex);
  auto it = c.by_table.find(std::string(table));
  // try_emplace builds the atomic in place, since it can be neither copied nor moved.
  if (it == c.by_table.end()) it = c.by_table.try_emplace(std::string(table), 0).first;
  return &it->second;
}

std::map<std::string, int64_t> RowsRead::ByTable() {
  Counters& c = All();
  std::lock_guard lock(c.mutex);
  std::map<std::string, int64_t> out;
  for (const auto& [tables, n] : c.by_table) {
    const int64_t rows = n.load(std::memory_order_relaxed);
    std::string_view rest = tables;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      // With 5 rows under "a,b" and 2 under "b", a gets 5 and b 7.
      out[std::string(rest.substr(0, comma))] += rows;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  return out;
}

void RowsRead::Reset() {
  Counters& c = All();
  std::lock_guard lock(c.mutex);
  // Zeroed rather than erased, because pointers from Counter must stay valid.
  for (auto& [table, n] : c.by_table) n.store(0, std::memory_order_relaxed);
}

}  // namespace nimbrel
