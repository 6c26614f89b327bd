#pragma once
// FieldRuleMemo: what a field validator's rule entry (a FieldRule of a
// class's table) resolves to, kept per entry instead of being worked out for
// every row: the entry's table and field as the evaluators take them, and the
// element of its field definition (RuleStore::FirstVrDbStr, which GetValNo
// starts with).
//
// Keyed by the entry's address, and a slot is taken only when the entry's
// texts equal the slot's (compared by content at every look-up), so an entry
// made at an address where another lived before gets its own answers. The
// element is the store index's answer for the texts; the index changes only
// when the store's vr_db_str is re-created or re-indexed, or the store is
// replaced, and each of these moves RuleStoreNumberIndex::Generation (the
// number index of vr_db_str goes with it): an element kept under another
// generation is looked up again. The fields of the element (val_no, emi_rcp,
// ntc_code) are read from the store at every use, never kept.
//
// Bounded: a fixed number of slots, one entry each; an entry whose slot holds
// another is asked the long way. A slot in use by a field validation (a check
// may validate another field inside one) is not taken over until that
// validation ends (Hold).
//
// One per thread (OfThread), as the rule store it answers from. It also
// gives the thread's notice context and rule store, reached once when it is
// made: an object of a thread stays where it is for the thread's life (a
// reset assigns it in place), so a field validation reaches both without a
// thread-local look-up of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "EngineText.h"
#include "FieldValidatorFrame.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel {

struct NoticeContext;
struct RuleStore;

class FieldRuleMemo {
 public:
  struct Slot {
    const FieldRule* rule = nullptr;
    std::string table;
    std::string field;
    int held = 0;             // field validations using the slot now
    uint64_t generation = 0;  // of vr_db_str; 0: the element is not known
    int vr_db_str = 0;

    // FirstVrDbStr(table, field) of the thread's store. Raises what the
    // look-up raises. The answer kept is read in line.
    int VrDbStr() { return generation == RuleStoreNumberIndex::Generation() ? vr_db_str : VrDbStrAnew(); }
    int VrDbStrAnew();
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

  // The thread's CurNtc() and Rules().
  NoticeContext& Context() const noexcept { return *context_; }
  RuleStore& Store() const noexcept { return *store_; }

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
  RuleStore* store_;
};

}  // namespace nimbrel
