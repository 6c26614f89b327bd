#pragma once
// Lookups of single values in the notice database. Values are bound as
// parameters; table and column names come from fixed lists. The routines
// without a connection argument read the shared connection (91, object not
// set, before one is set). Unless a routine says otherwise, engine failures
// reach the caller unchanged (3146); Null text reads as "".

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Connection.h"
#include "Value.h"

namespace nimbrel {

// st_cur of the notice; "" when there is no such notice.
std::string GetNoticeStCur(int32_t ntc_id);

// The notice's category from ntf_rsn (and prov, plan_id, ntc_type): "ADVP",
// "AR2A", "PLAN", "APS4", "PLAN_NOTIF", "ASTRO", "RS49", or "" (no notice, or
// another reason). A notice row with a Null ntf_rsn or ntc_type raises 94.
Value GetNoticeCategory(int32_t ntc_id);

// act_code of the notice's s_beam (e_ant) row of that beam and emi_rcp;
// sr_type of its s_beam row whose trimmed beam name matches. "" when none.
// Engine failures are raised with the engine's first error under "errDBAccess".
std::string GetBeamActCode(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp);
std::string GetEAntActCode(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp);
std::string GetBeamSrType(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp);

// The group's rows in table; for "emiss" (spelled so) sensor emissions do
// not count. 5 (invalid call) for a table off the notice database's list.
int32_t CountGrpRows(int32_t grp_id, std::string_view table);
// Each distinct stn_cls of the group's srv_cls rows followed by ","; "" when none.
std::string GetGrpStnClsList(int32_t grp_id);
// spl_grp_id of the group; 0 when there is no such group or it is Null.
int32_t GetSplGrpId(int32_t grp_id);

// One condition "column = value" on ant_type.
struct ColumnEquals {
  std::string column;
  Value value;
};
// pattern_id of the first ant_type row meeting every condition (16-bit); 0
// when none. A column ant_type does not have raises 5 (invalid call).
int16_t GetPatternIdWhere(const std::shared_ptr<Connection>& cn, std::span<const ColumnEquals> conditions);
// ntc_id of the notice's com_el row; 0 when there is none.
int32_t GetComElNtcId(const std::shared_ptr<Connection>& cn, int32_t ntc_id);
// The highest version_no of kadrix_ooak; 0 when none or on any failure.
int16_t GetDbVersionNo() noexcept;

// "A" for a notice whose ntf_rsn is "A"; otherwise GetCrSsnLetter.
std::string GetCrdLetter(int32_t ntc_id);
// "D" when the notice has a pub_ssn row with ssn_ref "CR/D", else "E" for
// "CR/E", else "".
std::string GetCrSsnLetter(int32_t ntc_id);

}  // namespace nimbrel
