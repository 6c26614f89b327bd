#include "RuleStoreNumberIndex.h"

#include <algorithm>

namespace nimbrel {
namespace {

// Groups compared one by one up to this many texts; the notice kinds are two.
constexpr size_t kLinearGroups = 8;

const std::vector<int>& NoElements() {
  static const std::vector<int> none;
  return none;
}

// A group's numbers get an array when it costs at most a few slots per
// number with elements: the array is 4 bytes a slot, so a table of wildly
// spread numbers never takes more memory than its rows.
bool DenseFits(size_t range, size_t numbers) { return range <= 16 * numbers + 1024; }

}  // namespace

void RuleStoreNumberIndex::Clear() noexcept {
  Moved();
  groups_.clear();
  group_of_.clear();
  pending_.clear();
}

void RuleStoreNumberIndex::Add(std::string_view text, int16_t number, int element) {
  pending_.push_back(Pending{std::string(text), number, element});
}

void RuleStoreNumberIndex::Finish() {
  Moved();
  groups_.clear();
  group_of_.clear();
  // Stable: the elements of one key keep the ascending order they came in.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    if (a.text != b.text) return a.text < b.text;
    return a.number < b.number;
  });
  for (const Pending& p : pending_) {
    if (groups_.empty() || groups_.back().text != p.text) {
      groups_.emplace_back();
      groups_.back().text = p.text;
    }
    Group& g = groups_.back();
    if (g.numbers.empty() || g.numbers.back() != p.number) {
      g.numbers.push_back(p.number);
      g.lists.emplace_back();
    }
    g.lists.back().push_back(p.element);
  }
  std::vector<Pending>().swap(pending_);
  for (size_t k = 0; k < groups_.size(); ++k) {
    Group& g = groups_[k];
    const int low = g.numbers.front();
    const size_t range = static_cast<size_t>(g.numbers.back() - low) + 1;
    if (DenseFits(range, g.numbers.size())) {
      g.low = low;
      g.dense.assign(range, Group::Slot{});
      for (size_t j = 0; j < g.numbers.size(); ++j) {
        g.dense[static_cast<size_t>(g.numbers[j] - low)] = {g.lists[j].front(), static_cast<int32_t>(j + 1)};
      }
    }
    if (groups_.size() > kLinearGroups) group_of_.emplace(g.text, k);
  }
}

const RuleStoreNumberIndex::Group* RuleStoreNumberIndex::Find(std::string_view text) const {
  if (groups_.size() <= kLinearGroups) {
    for (const Group& g : groups_) {
      if (g.text == text) return &g;
    }
    return nullptr;
  }
  const auto it = group_of_.find(text);
  return it == group_of_.end() ? nullptr : &groups_[it->second];
}

const std::vector<int>& RuleStoreNumberIndex::All(std::string_view text, int16_t number) const {
  const Group* g = Find(text);
  if (g == nullptr) return NoElements();
  if (!g->dense.empty()) {
    const int j = number - g->low;
    if (j < 0 || static_cast<size_t>(j) >= g->dense.size()) return NoElements();
    const int32_t k = g->dense[static_cast<size_t>(j)].list;
    return k == 0 ? NoElements() : g->lists[static_cast<size_t>(k - 1)];
  }
  const auto at = std::lower_bound(g->numbers.begin(), g->numbers.end(), number);
  if (at == g->numbers.end() || *at != number) return NoElements();
  return g->lists[static_cast<size_t>(at - g->numbers.begin())];
}

int RuleStoreNumberIndex::First(std::string_view text, int16_t number) const {
  const Group* g = Find(text);
  if (g != nullptr && !g->dense.empty()) {
    const int j = number - g->low;
    return j < 0 || static_cast<size_t>(j) >= g->dense.size() ? 0 : g->dense[static_cast<size_t>(j)].first;
  }
  const std::vector<int>& elements = All(text, number);
  return elements.empty() ? 0 : elements.front();
}

}  // namespace nimbrel
