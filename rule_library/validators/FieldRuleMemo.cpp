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

FieldRuleMemo::Slot* FieldRuleMemo::OfAnew(const FieldRule& rule) {
  if (slots_.empty()) slots_.resize(size_t{1} << kSlotBits);
  Slot& slot = slots_[SlotIndex(rule)];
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
