#pragma once
// The current-value store: one slot per field definition of the rule store
// (RuleStore::CurVal...), holding the value of that field in the row being
// validated, with the notice, beam, emission/reception code and group it
// was stored with. A validator's data reader stores every column of a row
// with SetCurrValue before the row's field validators run; cross-checks,
// dependency rules and hard-coded checks read the values back through
// GetValueDefinedByValNo (RuleLookup.h). A slot holds one value at a time.

#include <cstdint>
#include <string>
#include <string_view>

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

// A validator class's reset of its table's slots (table compared exactly):
// beam and code " ", group 0, value " " and not set; the notice id stays.
// Other tables' slots keep their values, so later validators still read
// the notice's values.
void ResetCurrValues(std::string_view TableName);

}  // namespace nimbrel
