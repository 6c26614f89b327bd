#include "CurrentValues.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "EngineText.h"
#include "RuleStore.h"
#include "RuleStoreNumberIndex.h"

namespace nimbrel {

using engine::TrimView;

namespace {

// The slots SetCurrValue found lately, by the addresses of the texts it was
// given (and the first bytes of the field's): a data reader stores the same
// columns, named by the same constant texts, row after row, so a column's
// name finds its slot in line, without hashing the whole texts or calling
// into the store's memo. An address is only a hint: the texts are kept
// beside the answer and compared by content at every use, so a buffer reused
// for other text is asked the long way.
//
// Each answer is the store's FirstCurValSlot for the texts, which comes from
// the slot index; that index changes only where the store's number indexes
// are rebuilt, cleared or the store is replaced (RecreateVrDbStr,
// IndexVrDbStr, ResetRuleStore, a kept store copied back), and each of these
// moves RuleStoreNumberIndex::Generation: hints of another generation are
// dropped before use, so nothing stale is read.
//
// Per thread, as the store; the store of a thread stays where it is for the
// thread's life (a reset assigns it in place), so it is reached once.
// Trivially made, so a look-up reaches it without a thread-local guard.
struct SlotHints {
  static constexpr size_t kTextBytes = 30;
  // Sets of two: a group's row stores its own columns and those of the rows
  // below it, a hundred names and more in turn.
  static constexpr int kSetBits = 8;
  struct alignas(64) Hint {
    const char* table = nullptr;
    const char* field = nullptr;
    int32_t slot = 0;
    uint8_t table_size = 0;
    uint8_t field_size = 0;
    char text[kTextBytes] = {};

    bool Holds(std::string_view t, std::string_view f) const noexcept {
      return table == t.data() && field == f.data() && table_size == t.size() && field_size == f.size() &&
             engine::SameText(std::string_view(text, t.size()), t) &&
             engine::SameText(std::string_view(text + t.size(), f.size()), f);
    }
  };
  uint64_t generation = 0;
  RuleStore* store = nullptr;
  Hint hints[size_t{2} << kSetBits];  // set k: hints 2k (used later) and 2k + 1
};

constinit thread_local SlotHints slot_hints{};

// The first slot of the texts (RuleStore::FirstCurValSlot), through the hints.
int CurValSlot(RuleStore& store, std::string_view table, std::string_view field) {
  SlotHints& h = slot_hints;
  const uint64_t generation = RuleStoreNumberIndex::Generation();
  if (h.generation != generation) {
    for (SlotHints::Hint& hint : h.hints) hint.table = hint.field = nullptr;
    h.generation = generation;
  }
  // The field's address, and some of its text: a caller that builds each
  // column's name in one buffer gives one address for all of them.
  const uint64_t mixed = (reinterpret_cast<uintptr_t>(field.data()) ^ engine::HeadBytes(field) ^ field.size() << 56 ^
                          reinterpret_cast<uintptr_t>(table.data()) >> 4) *
                         0x9e3779b97f4a7c15ULL;
  SlotHints::Hint* set = &h.hints[2 * (mixed >> (64 - SlotHints::kSetBits))];
  if (set[0].Holds(table, field)) return set[0].slot;
  if (set[1].Holds(table, field)) {
    std::swap(set[0], set[1]);
    return set[0].slot;
  }
  set[1] = set[0];
  SlotHints::Hint& hint = set[0];
  const int slot = store.FirstCurValSlot(table, field);
  if (table.size() + field.size() <= SlotHints::kTextBytes) {
    hint.table = table.data();
    hint.field = field.data();
    hint.table_size = static_cast<uint8_t>(table.size());
    hint.field_size = static_cast<uint8_t>(field.size());
    if (!table.empty()) std::memcpy(hint.text, table.data(), table.size());
    if (!field.empty()) std::memcpy(hint.text + table.size(), field.data(), field.size());
    hint.slot = slot;
  }
  return slot;
}

// The thread's store, reached once (see SlotHints).
RuleStore& ThreadStore() {
  RuleStore* known = slot_hints.store;
  if (known == nullptr) known = slot_hints.store = &Rules();
  return *known;
}

// The stores of SetCurrValue into a slot of the store; raises what the
// slot arrays raise.
void StoreInSlot(RuleStore& store, int i, int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp,
                 int32_t GrpId, const Value& FieldValue) {
  const auto slot = static_cast<size_t>(i);
  store.CurValNtcId.at(slot) = ntcId;
  // The rows of a table come beam by beam: the keys are mostly the slot's already.
  engine::SetText(store.CurValBeam.at(slot), TrimView(BeamName));
  engine::SetText(store.CurValEmiRcp.at(slot), TrimView(EmiRcp));
  store.CurValGrpId.at(slot) = GrpId;
  store.CurValValue.at(slot) = FieldValue;
  store.CurValSet.at(slot) = 1;
}

}  // namespace

void SetCurrValue(int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                  std::string_view TableName, std::string_view FieldName, const Value& FieldValue,
                  std::string& Flag) {
  engine::SetText(Flag, " ");
  try {
    RuleStore& store = ThreadStore();
    const int i = CurValSlot(store, TableName, FieldName);
    if (i == 0) return;
    StoreInSlot(store, i, ntcId, BeamName, EmiRcp, GrpId, FieldValue);
  } catch (const std::exception&) {
    Flag = "E";
  }
}

int FindCurValSlot(std::string_view TableName, std::string_view FieldName) {
  try {
    return ThreadStore().FirstCurValSlot(TableName, FieldName);
  } catch (const std::exception&) {
    return -1;
  }
}

bool SetCurrValueAt(int slot, int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                    const Value& FieldValue) {
  if (slot == 0) return true;
  if (slot < 0) return false;
  try {
    StoreInSlot(ThreadStore(), slot, ntcId, BeamName, EmiRcp, GrpId, FieldValue);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void ResetCurrValues(std::string_view TableName) {
  RuleStore& store = Rules();
  for (int i : store.CurValSlotsOfTable(TableName)) {
    const auto slot = static_cast<size_t>(i);
    engine::SetText(store.CurValBeam[slot], " ");
    engine::SetText(store.CurValEmiRcp[slot], " ");
    store.CurValGrpId[slot] = 0;
    Value& value = store.CurValValue[slot];
    if (!value.IsString() || !engine::SameText(value.RawString(), " ")) value = Value(" ");
    store.CurValSet[slot] = 0;
  }
}

}  // namespace nimbrel
