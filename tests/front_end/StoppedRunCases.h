#pragma once
// Runs of the demo notices that a validator ends by its own error handling,
// one for each stage of a run: the rules copy lacks the field row of one
// column, so the validator of that column records its administrative
// finding and raises. Each case names a finding that an earlier validator
// of the same run writes, which the stopped run keeps.
#include <cstdint>
#include <string>

#include "SqliteConnection.h"

namespace nimbrel::test {

struct StoppedRunCase {
  const char* stage;
  int32_t ntc_id;
  const char* table;   // the column whose field row the rules lack
  const char* field;
  const char* earlier_table;  // a finding written before the stop
  const char* earlier_field;
};

inline constexpr StoppedRunCase kStoppedRunCases[] = {
    // The notice validator after its finding on the unknown administration.
    {"notice", 126500002, "notice", "ntf_rsn", "notice", "adm"},
    // The group validator after the position's findings.
    {"group", 126500001, "grp", "adm_resp", "geo", "f_off_axis"},
    // An associated earth station after its group's own tables.
    {"station", 126500001, "e_as_stn", "gain", "assgn", "freq_mhz"},
};

// Takes the field row of the case's column out of a rules file.
inline void DropFieldRow(const std::string& rules, const StoppedRunCase& c) {
  SqliteConnection::Open(rules, false, false)
      ->Execute("DELETE FROM vr_db_str WHERE \"table\" = ? AND field = ?", {Value(c.table), Value(c.field)});
}

}  // namespace nimbrel::test
