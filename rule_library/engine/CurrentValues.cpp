#include "CurrentValues.h"

#include <exception>

#include "EngineText.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::TrimView;

void SetCurrValue(int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                  std::string_view TableName, std::string_view FieldName, const Value& FieldValue,
                  std::string& Flag) {
  engine::SetText(Flag, " ");
  try {
    RuleStore& store = Rules();
    const int i = store.FirstCurValSlot(TableName, FieldName);
    if (i == 0) return;
    const auto slot = static_cast<size_t>(i);
    store.CurValNtcId.at(slot) = ntcId;
    // The rows of a table come beam by beam: the keys are mostly the slot's already.
    engine::SetText(store.CurValBeam.at(slot), TrimView(BeamName));
    engine::SetText(store.CurValEmiRcp.at(slot), TrimView(EmiRcp));
    store.CurValGrpId.at(slot) = GrpId;
    store.CurValValue.at(slot) = FieldValue;
    store.CurValSet.at(slot) = 1;
  } catch (const std::exception&) {
    Flag = "E";
  }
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
