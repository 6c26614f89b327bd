/*
 * Loads the rule and reference tables by walking one constant table of steps, and empties them
 * again. Loaders with three different parameter lists are wrapped by adapter templates, so each
 * row of kSteps carries a plain function pointer of the one type that LoadStoreTables calls. The
 * same row gives the caller the label and message number for a failure. UnloadStoreTables works on
 * the stores directly and does not consult kSteps.
 */
#include "StoreLoader.h"

#include <array>

#include "CrossCheckLoader.h"
#include "DependencyLoader.h"
#include "FieldMapLoader.h"
#include "FrequencyListLoader.h"
#include "ReferenceLoader.h"
#include "ReferenceStore.h"
#include "RuleStore.h"

namespace nimbrel {
namespace {

using Cn = const std::shared_ptr<Connection>&;
using Kind = std::string_view;

// Adapters to the one step signature: each loader takes only what it reads.
template <void (*F)(Cn, Kind, Kind, int32_t&, std::string&, std::string&, std::string&)>
void RulesWithDecimal(Cn rules_db, Cn, Kind spa_earth, Kind reg_decimal, int32_t& n, std::string& s,
                      std::string& d, std::string& f) {
  F(rules_db, spa_earth, reg_decimal, n, s, d, f);
}

// F is a template argument, so each instantiation is a separate function whose address fits
// StoreLoadStep::Loader; the unnamed parameters are those this kind of loader does not take.
template <void (*F)(Cn, Kind, int32_t&, std::string&, std::string&, std::string&)>
void RulesOnly(Cn rules_db, Cn, Kind spa_earth, Kind, int32_t& n, std::string& s, std::string& d, std::string& f) {
  F(rules_db, spa_earth, n, s, d, f);
}

template <void (*F)(Cn, int32_t&, std::string&, std::string&, std::string&)>
void Reference(Cn, Cn reference_db, Kind, Kind, int32_t& n, std::string& s, std::string& d, std::string& f) {
  F(reference_db, n, s, d, f);
}

// Row order is load order. Change the 25 along with the rows: an extra row fails to compile, but a
// missing one leaves a last row with a null load pointer for LoadStoreTables to call. Message
// number 48 occurs twice, so the number alone does not identify the table.
constexpr std::array<StoreLoadStep, 25> kSteps = {{
    {"GetVrBasLstAll", "vr_bas_lst", 25, RulesWithDecimal<GetVrBasLstAll>},
    {"GetVrCxChkAll", "vr_cx_chk", 22, RulesWithDecimal<GetVrCxChkAll>},
    {"GetVrCxLstAll", "vr_cx_lst", 22, RulesWithDecimal<GetVrCxLstAll>},
    {"GetVrCxRelAll", "vr_cx_rel", 23, RulesWithDecimal<GetVrCxRelAll>},
    {"GetVrDpndAll", "vr_dpnd", 29, RulesOnly<GetVrDpndAll>},
    {"GetVrNtcStrAll", "vr_ntc_str", 30, RulesOnly<GetVrNtcStrAll>},
    {"GetVrDuplAll", "vr_dupl", 31, RulesOnly<GetVrDuplAll>},
    {"GetRfTableStnCls", "rf_stn_cls", 32, Reference<GetRfTableStnCls>},
    {"GetRfTableAdm", "rf_adm", 26, Reference<GetRfTableAdm>},
    {"GetRfTableNtwkOrg", "rf_sat_org", 27, Reference<GetRfTableNtwkOrg>},
    {"GetRfTableStatus", "rf_status", 21, Reference<GetRfTableStatus>},
    {"GetRfTableSatName", "rf_sat_name", 48, Reference<GetRfTableSatName>},
    {"GetRfTableEStnName", "rf_stn_name", 48, Reference<GetRfTableEStnName>},
    {"GetRfTablePolar", "rf_polar", 59, Reference<GetRfTablePolar>},
    {"GetRfTableCty", "rf_ctry", 60, Reference<GetRfTableCty>},
    {"GetRfTableStnClsX", "rf_stnclsx", 66, Reference<GetRfTableStnClsX>},
    {"GetRfTableGain", "rf_gain", 69, Reference<GetRfTableGain>},
    {"GetRfTableFreqBiD", "rf_freqbid", 70, Reference<GetRfTableFreqBiD>},
    {"GetRfTableOpAgcy", "rf_op_agcy", 71, Reference<GetRfTableOpAgcy>},
    {"GetRfTableAdmResp", "rf_adm_resp", 72, Reference<GetRfTableAdmResp>},
    {"GetRfTableBdwdth", "rf_bdwdth", 73, Reference<GetRfTableBdwdth>},
    {"GetRfTableCtryArea", "rf_ctry_area", 76, Reference<GetRfTableCtryArea>},
    {"GetRfTableNgfss", "rf_ngfss", 84, Reference<GetRfTableNgfss>},
    {"GetRfTable911A", "rf_freq_9_11A", 87, Reference<GetRfTable911A>},
    {"GetRfTableCharact", "rf_charact", 88, Reference<GetRfTableCharact>},
}};

}  // namespace

std::span<const StoreLoadStep> StoreLoadSteps() { return kSteps; }

const StoreLoadStep* LoadStoreTables(const std::shared_ptr<Connection>& rules_db,
                                     const std::shared_ptr<Connection>& reference_db, std::string_view spa_earth,
                                     std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc,
                                     std::string& ErrDscr, std::string& ErrFlag) {
  for (const StoreLoadStep& step : kSteps) {
    step.load(rules_db, reference_db, spa_earth, reg_decimal, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
    // The letter is tested after the call and not cleared before it, so an E left from earlier
    // still lets the first loader run. step is a reference, so the address returned points into
    // kSteps and outlives the call. If vr_dpnd fails, the fifth row comes back with number 29.
    if (ErrFlag == "E") return &step;
  }
  return nullptr;
}

void UnloadStoreTables() {
  // The seven tables emptied here match the first seven rows of kSteps; a rule table added there
  // needs its own pair of lines here, whereas the reference lists share the one reset at the end.
  RuleStore& r = Rules();
  r.RecreateVrBasLst(0);
  r.VrBasLstCount = 0;
  r.RecreateVrCxChk(0);
  r.VrCxChkCount = 0;
  r.RecreateVrCxLst(0);
  r.VrCxLstCount = 0;
  r.RecreateVrCxRel(0);
  r.VrCxRelCount = 0;
  r.RecreateVrDpnd(0);
  r.VrDpndCount = 0;
  r.RecreateVrNtcStr(0);
  r.VrNtcStrCount = Value(int16_t{0});
  r.RecreateVrDupl(0);
  r.VrDuplCount = Value(int16_t{0});
  ResetReferenceStore();
}

}  // namespace nimbrel
