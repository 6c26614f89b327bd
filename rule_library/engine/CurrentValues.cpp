#include "CurrentValues.h"

#include <exception>

#include "EngineText.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::TrimView;

void SetCurrValue(int32_t ntcId, std::string_view BeamName, std::string_view EmiRcp, int32_t GrpId,
                  std::string_view TableName, std::string_view FieldName, const Value& FieldValue,
                  std::string& Flag) {
  Flag = " ";
  try {
    RuleStore& store = Rules();
    const int i = store.FirstCurValSlot(TableName, FieldName);
    if (i == 0) return;
    const auto slot = static_cast<size_t>(i);
    store.CurValNtcId.at(slot) = ntcId;
    store.CurValBeam.at(slot).assign(TrimView(BeamName));
    store.CurValEmiRcp.at(slot).assign(TrimView(EmiRcp));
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
    store.CurValBeam[slot] = " ";
    store.CurValEmiRcp[slot] = " ";
    store.CurValGrpId[slot] = 0;
    store.CurValValue[slot] = Value(" ");
    store.CurValSet[slot] = 0;
  }
}

}  // namespace nimbrel
