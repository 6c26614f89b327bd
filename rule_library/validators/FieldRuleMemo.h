#pragma once
// FieldRuleMemo: what a field validator's rule entry (a FieldRule of a
// class's table) resolves to, kept per entry instead of being worked out for
// every row: the entry's table and field as the evaluators take them, the
// element of its field definition (RuleStore::FirstVrDbStr, which GetValNo
// starts with) and the element's val_no, emi_rcp and ntc_code, the answers
// GetValNo gives from it.
//
// Keyed by the entry's address, and a slot is taken only when the entry's
// texts equal the slot's (compared by content at every look-up), so an entry
// made at an address where another lived before gets its own answers. The
// element and its columns are what the store's vr_db_str holds for the texts;
// that table changes only when it is re-created or re-indexed (a loader
// indexes it once its rows are in), or the store is replaced, and each of
// these moves RuleStoreNumberIndex::Generation: what was kept under another
// generation is worked out again before use, so nothing kept outlives the
// rows it was read from. A field's columns are kept next to the slot's other
// answers: the store's separate arrays would cost a field a cache line each,
// and the database reads between fields evict them.
//
// Bounded: a fixed number of slots, one entry each; an entry whose slot holds
// another is asked the long way. A slot in use by a field validation (a check
// may validate another field inside one) is not taken over until that
// validation ends (Hold).
//
// One per thread (OfThread), as the rule store it answers from. It also
// gives the thread's notice context, reached once when it is made: an object
// of a thread stays where it is for the thread's life (a reset assigns it in
// place), so a field validation reaches it without a thread-local look-up of
// its own.

#include <cstdint>
#include <string>
#include <vector>

#include "EngineText.h"
#include "FieldValidatorFrame.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel {

struct NoticeContext;

class FieldRuleMemo {
 public:
  struct Slot {
    // Read by every look-up and every field, so they come first, with the
    // texts compared at every look-up right behind them.
    const FieldRule* rule = nullptr;
    uint64_t generation = 0;  // of vr_db_str; 0: nothing below is known
    int held = 0;             // field validations using the slot now
    int vr_db_str = 0;        // the element; 0: the texts have none
    int16_t val_no = 0;       // the element's columns (when it is not 0)
    std::string table;
    std::string field;
    std::string emi_rcp;
    std::string ntc_code;

    // Makes vr_db_str, val_no, emi_rcp and ntc_code those of the thread's
    // store. Raises what the look-up or reading the element raises, and then
    // keeps nothing. The answers already kept are found in line.
    void Resolve() {
      if (generation != RuleStoreNumberIndex::Generation()) ResolveAnew();
    }
    void ResolveAnew();
  };

  // Keeps a slot for one field validation; empty when the entry's slot is
  // held by another entry's validation.
  class Hold {
   public:
    explicit Hold(Slot* slot) noexcept : slot_(slot) {
      if (slot_ != nullptr) ++slot_->held;
    }
    ~Hold() {
      if (slot_ != nullptr) --slot_->held;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Slot* get() const noexcept { return slot_; }

   private:
    Slot* slot_;
  };

  static FieldRuleMemo& OfThread();

  // The thread's CurNtc().
  NoticeContext& Context() const noexcept { return *context_; }

  // The slot of the entry, its texts set (taken over from another entry when
  // that one is not held); nullptr when another entry holds it. The slot
  // already kept for the entry is found in line, every other the long way.
  Slot* Of(const FieldRule& rule) {
    if (!slots_.empty()) {
      Slot& slot = slots_[SlotIndex(rule)];
      if (slot.rule == &rule && engine::SameText(slot.table, rule.table) && engine::SameText(slot.field, rule.field)) {
        return &slot;
      }
    }
    return OfAnew(rule);
  }

 private:
  static constexpr int kSlotBits = 9;
  FieldRuleMemo();

  // The entries of one table lie next to each other: the address bits above
  // an entry's size spread them.
  static size_t SlotIndex(const FieldRule& rule) noexcept {
    const auto address = reinterpret_cast<uintptr_t>(&rule);
    const uint64_t hash = (static_cast<uint64_t>(address) / sizeof(FieldRule)) * 0x9e3779b97f4a7c15ULL;
    return static_cast<size_t>(hash >> (64 - kSlotBits));
  }
  Slot* OfAnew(const FieldRule& rule);

  std::vector<Slot> slots_;  // 1 << kSlotBits, made on the first look-up
  NoticeContext* context_;
};

}  // namespace nimbrel
