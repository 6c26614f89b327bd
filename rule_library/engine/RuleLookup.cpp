/*
 * Answers lookups from the store that Rules() returns. GetValNo and GetFieldFormat take the first
 * matching field definition, where index 0 means none. The other functions walk the slots of a
 * validation number; one slot index serves both the current-value arrays and the definition
 * arrays, which ties a value to its table and field. GetValNo also writes to the notice context,
 * so calling it changes more than its arguments.
 */
#include "RuleLookup.h"

#include <exception>

#include "EngineText.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::TrimView;

void GetValNo(std::string_view TableName, std::string_view FieldName, int16_t& ValNo, std::string& MsgEmiRcp,
              std::string& Flag) {
  engine::SetLetter(Flag, ' ');
  try {
    const RuleStore& store = Rules();
    const int element = store.FirstVrDbStr(TableName, FieldName);
    if (element == 0) {
      Flag = 'S';
      // Assigns the whole record, so members not named here go back to their defaults instead of
      // keeping an earlier miss.
      CurNtc().MissingRule = {.table = std::string(TrimView(TableName)), .field = std::string(TrimView(FieldName))};
      return;
    }
    const auto i = static_cast<size_t>(element);
    ValNo = store.VrDbStr.val_no.at(i);
    engine::SetText(MsgEmiRcp, store.VrDbStr.emi_rcp.at(i));
    engine::SetText(CurNtc().CurNtcCode, store.VrDbStr.ntc_code.at(i));
  } catch (const std::exception&) {
    Flag = "E";
  }
}

void GetFieldFormat(int16_t ValNo, std::string& Format, std::string& Flag) {
  Flag = ' ';
  try {
    const RuleStore& store = Rules();
    const int i = store.FirstVrDbStrOfValNo(ValNo);
    if (i == 0) {
      Flag = 'S';
      return;
    }
    Format = store.VrDbStr.format.at(static_cast<size_t>(i));
  } catch (const std::exception&) {
    Flag = "E";
  }
}

// Success leaves Flag alone, so a caller must set it to blank beforehand, as RecreateBoolExpr
// does, or it may read an old letter as a failure.
void GetValueDefinedByValNo(const std::string& BeamName, const std::string& /*EmiRcp*/, int32_t GrpId,
                            int16_t ValNo, Value& FieldValue, int32_t& ErrNbr, std::string& ErrSrc,
                            std::string& ErrDscr, std::string& Flag) {
  try {
    const RuleStore& store = Rules();
    const std::string_view beam = TrimView(BeamName);
    for (int i : store.CurValSlotsOfValNo(ValNo)) {
      const auto slot = static_cast<size_t>(i);
      if (store.CurValGrpId.at(slot) != GrpId || TrimView(store.CurValBeam.at(slot)) != beam) continue;
      const Value& stored = store.CurValValue.at(slot);
      if (stored.IsNull()) {
        // Callers therefore cannot tell a stored Null from a blank text.
        FieldValue = Value(" ");
      } else {
        FieldValue = stored;
      }
      return;
    }
    Flag = 'S';
    ErrNbr = CurNtc().ErrBase;
    ErrSrc = "Routine GetValueDefinedByValNo ";
    ErrDscr = "Requested field not found";
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

// Being noexcept, it must catch here: an exception that got out would end the program.
bool CurrentValuePlace(const std::string& BeamName, int32_t GrpId, int16_t ValNo, std::string& TableName,
                       std::string& FieldName) noexcept {
  try {
    const RuleStore& store = Rules();
    const std::string_view beam = TrimView(BeamName);
    for (int i : store.CurValSlotsOfValNo(ValNo)) {
      const auto slot = static_cast<size_t>(i);
      // The same match as in GetValueDefinedByValNo; the two must change together, or the place
      // reported would not be where the value was read.
      if (store.CurValGrpId.at(slot) != GrpId || TrimView(store.CurValBeam.at(slot)) != beam) continue;
      TableName = std::string(TrimView(store.VrDbStr.table.at(slot)));
      FieldName = std::string(TrimView(store.VrDbStr.field.at(slot)));
      return true;
    }
  } catch (const std::exception&) {
  }
  return false;
}

bool ValNoIsInTable(int16_t ValNo, std::string_view TableName) {
  const RuleStore& store = Rules();
  const std::string_view table = TrimView(TableName);
  for (int i : store.CurValSlotsOfValNo(ValNo)) {
    // One number can have slots in several tables, so the search goes on past slots of other
    // tables.
    if (TrimView(store.VrDbStr.table.at(static_cast<size_t>(i))) == table) return true;
  }
  return false;
}

}  // namespace nimbrel
