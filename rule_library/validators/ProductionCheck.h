#pragma once
// The production look-up of the satellite-name checks of the bureau
// (geostationary and non-geostationary): whether the production database
// holds a notice of the name in status "50" (GetProdDbNtcData).
//
// A site without a production data source validates all the same: where
// the data source of the settings is not defined at all, the look-up is
// passed over and a run-time result (message kProductionUndefined, the
// check's rule id) names the data source in the call's error triple. Where
// it is defined and cannot be reached, the call's status becomes "F" and
// its description names the data source, so the field fails.

#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "RuleResults.h"

namespace nimbrel {

// ntf_rsn of the notice, trimmed ("" when Null).
std::string NtfRsnText();

// True when the look-up ran: FoundA, FoundC as GetProdDbNtcData answers.
// False when it was passed over (a run-time result appended to Results) or
// failed (call.status "F").
bool ProductionLookup(CheckCall& call, const std::string& SatName, bool& FoundA, bool& FoundC,
                      std::vector<RuleResults::Entry>& Results, const char* RulId);

}  // namespace nimbrel
