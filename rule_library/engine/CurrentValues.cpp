#include "CurrentValues.h"

#include <cstdint>
#include <exception>

#include "EngineText.h"
#include "ThreadPointer.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::TrimView;

namespace {

// The thread's store, reached once per call.
inline RuleStore& ThreadStore() { return engine::ThreadPointer<RuleStore, &Rules>(); }

// The stores of SetCurrValue into a slot of the store; raises what the
// slot arrays raise. Its one caller, SetCurrValueAt, takes it in line: the
// readers store every column of every row through it.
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
  engine::SetLetter(Flag, ' ');
  int i = 0;
  try {
    i = ThreadStore().FirstCurValSlot(TableName, FieldName);
  } catch (const std::exception&) {
    Flag = 'E';
    return;
  }
  if (!SetCurrValueAt(i, ntcId, BeamName, EmiRcp, GrpId, FieldValue)) Flag = 'E';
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
    engine::SetLetter(store.CurValBeam[slot], ' ');
    engine::SetLetter(store.CurValEmiRcp[slot], ' ');
    store.CurValGrpId[slot] = 0;
    Value& value = store.CurValValue[slot];
    if (!value.IsString() || !engine::SameText(value.RawString(), " ")) value = Value(" ");
    store.CurValSet[slot] = 0;
  }
}

}  // namespace nimbrel
