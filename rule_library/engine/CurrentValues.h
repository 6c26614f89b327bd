#pragma once
// The current-value store: one slot per field definition of the rule store
// (RuleStore::CurVal...), holding the value of that field in the row being
// validated, with the notice, beam, emission/reception code and group it
// was stored with. A validator's data reader stores every column of a row
// with SetCurrValue before the row's field validators run; cross-checks,
// dependency rules and hard-coded checks read the values back through
// GetValueDefinedByValNo (RuleLookup.h). A slot holds one value at a time.
// A reader that stores the same columns row after row keeps their slots in
// a CurValSlots and stores with SetCurrValueAt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RuleStoreNumberIndex.h"
#include "Value.h"

namespace nimbrel {

// Stores FieldValue (a copy; Null stays Null) into the first slot whose
// table equals TableName without regard to case and whose field equals
// FieldName exactly, both trimmed, with the trimmed beam and code; marks the
// slot set. No such slot: nothing is stored and Flag stays " ". A run-time
// error gives "E". Never raises.
void SetCurrValue(int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                  std::string_view TableName, std::string_view FieldName, const Value& FieldValue,
                  std::string& Flag);

// The slot SetCurrValue stores the texts in (0: none), found in the calling
// thread's store; -1 where the look-up itself failed (SetCurrValue's "E").
int FindCurValSlot(std::string_view TableName, std::string_view FieldName);

// SetCurrValue into the slot FindCurValSlot gave for its texts, under the
// same rules; slot 0 stores nothing, slot -1 nothing and fails. False where
// SetCurrValue would answer "E" (nothing, or not all, stored); true
// otherwise. Never raises.
bool SetCurrValueAt(int slot, int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                    const Value& FieldValue);

// The slots of a data reader's N columns: a reader stores the same columns
// row after row, so each column's slot is found once (FindCurValSlot) and
// kept. Column k must always be asked with the same texts.
//
// The slots come from the store's slot index, which changes only where the
// store's number indexes are rebuilt, cleared or the store is replaced; each
// of these moves RuleStoreNumberIndex::Generation, and slots of another
// generation are dropped before use, so nothing stale is read. The slots are
// those of one thread's store: keep one per thread (constinit thread_local;
// it is trivially made and dropped, so it needs no guard).
template <size_t N>
class CurValSlots {
 public:
  int Of(size_t k, std::string_view TableName, std::string_view FieldName) {
    const uint64_t generation = RuleStoreNumberIndex::Generation();
    if (!filled_ || generation_ != generation) {
      slots_.fill(kUnknown);
      generation_ = generation;
      filled_ = true;
    }
    if (k >= N) return FindCurValSlot(TableName, FieldName);
    int& slot = slots_[k];
    if (slot == kUnknown) slot = FindCurValSlot(TableName, FieldName);  // a failed look-up is asked again
    return slot;
  }

 private:
  static constexpr int kUnknown = -1;
  uint64_t generation_ = 0;
  bool filled_ = false;
  std::array<int, N> slots_{};
};

// A validator class's reset of its table's slots (table compared exactly):
// beam and code " ", group 0, value " " and not set; the notice id stays.
// Other tables' slots keep their values, so later validators still read
// the notice's values.
void ResetCurrValues(std::string_view TableName);

}  // namespace nimbrel
