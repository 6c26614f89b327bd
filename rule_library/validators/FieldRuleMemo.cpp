#include "FieldRuleMemo.h"

#include "EngineText.h"
#include "NoticeContext.h"
#include "RuleStore.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel {

void FieldRuleMemo::Slot::ResolveAnew() {
  // The generation is read first: a re-load while this runs moves it past
  // the one kept, and the answers are worked out again.
  const uint64_t now = RuleStoreNumberIndex::Generation();
  generation = 0;
  const RuleStore& store = Rules();
  const int element = store.FirstVrDbStr(table, field);
  if (element != 0) {
    const auto i = static_cast<size_t>(element);
    val_no = store.VrDbStr.val_no.at(i);
    emi_rcp = store.VrDbStr.emi_rcp.at(i);
    ntc_code = store.VrDbStr.ntc_code.at(i);
  }
  vr_db_str = element;
  generation = now;
}

FieldRuleMemo::FieldRuleMemo() : context_(&CurNtc()) {}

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
  return &slot;
}

}  // namespace nimbrel
