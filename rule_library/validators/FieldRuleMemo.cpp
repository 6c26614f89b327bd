#include "FieldRuleMemo.h"

#include "EngineText.h"
#include "NoticeContext.h"
#include "RuleStore.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel {

int FieldRuleMemo::Slot::VrDbStrAnew() {
  const uint64_t now = RuleStoreNumberIndex::Generation();
  vr_db_str = Rules().FirstVrDbStr(table, field);
  generation = now;
  return vr_db_str;
}

FieldRuleMemo::FieldRuleMemo() : context_(&CurNtc()), store_(&Rules()) {}

FieldRuleMemo& FieldRuleMemo::OfThread() {
  thread_local FieldRuleMemo memo;
  return memo;
}

FieldRuleMemo::Slot* FieldRuleMemo::Of(const FieldRule& rule) {
  if (slots_.empty()) slots_.resize(size_t{1} << kSlotBits);
  // The entries of one table lie next to each other: the address bits above
  // an entry's size spread them.
  const auto address = reinterpret_cast<uintptr_t>(&rule);
  const uint64_t hash = (static_cast<uint64_t>(address) / sizeof(FieldRule)) * 0x9e3779b97f4a7c15ULL;
  Slot& slot = slots_[hash >> (64 - kSlotBits)];
  if (slot.rule == &rule && engine::SameText(slot.table, rule.table) && engine::SameText(slot.field, rule.field)) {
    return &slot;
  }
  if (slot.held != 0) return nullptr;
  slot.rule = &rule;
  slot.table.assign(rule.table);
  slot.field.assign(rule.field);
  slot.generation = 0;
  slot.vr_db_str = 0;
  return &slot;
}

}  // namespace nimbrel
