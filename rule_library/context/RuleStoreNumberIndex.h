#pragma once
// RuleStoreNumberIndex: the elements of one store table grouped by a text
// and a 16-bit validation number, built once when the table is loaded. It
// answers the questions that every field of every row asks ("the basic rule
// of kind S and field 112", "the format of field 112") without hashing: the
// texts of such keys are the notice kinds, a handful per table, and the
// numbers of one kind lie close together, so a look-up compares the text
// with each kind's and then indexes an array by the number.
//
// Like RuleStoreIndex it holds element numbers only and gives a key's
// elements in ascending element order; the caller applies the comparison
// the scan makes (trimming) to the texts before adding and asking.
//
// Filling: Add every element in ascending element order, then Finish once;
// look-ups before Finish find nothing. Clear empties it for the next load.
//
// Generation: a process-wide count that moves whenever any number index is
// made, cleared, finished, copied or assigned. A loader rebuilds a table's
// index every time it re-creates the table, so whoever keeps what it derived
// from the store's rule tables (the basic rules' prepared form) knows it is
// still what the tables hold while the count has not moved.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbrel {

class RuleStoreNumberIndex {
 public:
  static uint64_t Generation() noexcept { return generation_.load(std::memory_order_acquire); }

  void Clear() noexcept;
  void Reserve(size_t elements) { pending_.reserve(elements); }

  // Adds element to the key (text, number); elements come in ascending order.
  void Add(std::string_view text, int16_t number, int element);
  // Builds the look-up structure from what was added.
  void Finish();

  // The first element of the key, 0 when it has none.
  int First(std::string_view text, int16_t number) const;
  // Every element of the key in ascending order; empty when none.
  const std::vector<int>& All(std::string_view text, int16_t number) const;

  bool Empty() const noexcept { return groups_.empty(); }

 private:
  // The elements of one text, by number.
  struct Group {
    std::string text;
    std::vector<int16_t> numbers;         // ascending, each once
    std::vector<std::vector<int>> lists;  // lists[k]: the elements of numbers[k]
    // dense[number - low] holds the first element of the number and k + 1
    // for numbers[k] (both 0 for a number without elements), so the first
    // element takes one read; left empty where the numbers are too sparse
    // for an array (a look-up then searches numbers).
    struct Slot {
      int32_t first = 0;
      int32_t list = 0;
    };
    int low = 0;
    std::vector<Slot> dense;
  };
  struct Pending {
    std::string text;
    int16_t number;
    int element;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const Group* Find(std::string_view text) const;

  static void Moved() noexcept { generation_.fetch_add(1, std::memory_order_acq_rel); }
  // Moves the generation whenever an index comes into being or takes
  // another's contents, which the defaulted copies and moves do not say.
  struct Stamp {
    Stamp() noexcept { Moved(); }
    Stamp(const Stamp&) noexcept { Moved(); }
    Stamp(Stamp&&) noexcept { Moved(); }
    Stamp& operator=(const Stamp&) noexcept { Moved(); return *this; }
    Stamp& operator=(Stamp&&) noexcept { Moved(); return *this; }
  };
  inline static std::atomic<uint64_t> generation_{1};

  std::vector<Group> groups_;
  // Beyond a few texts a look-up finds the group by hash instead of comparing
  // with every text.
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> group_of_;
  std::vector<Pending> pending_;
  Stamp stamp_;
};

}  // namespace nimbrel
