#pragma once
// EngineState: the rule engine's own state within a run, one per thread
// (reached through Engine(), cleared by ResetEngineState()):
// - the working copy of the basic rule last looked up (GetValRules),
// - the working sets that one evaluation fills and reads: the cross-checks
//   of the field, the list and relation rows of one check with the related
//   values, the dependency rows and rule ids of the field, the rows of one
//   dependency rule and its presence list,
// - the two outputs of the reference-list tests that validators read after
//   EvalBasicRules: RefCtryAdm and RefOrgAdms.
//
// Working sets have fixed capacities, as the rule tables are written for;
// filling one past its capacity is subscript error 9, which the routine
// filling it reports as its failure. Each set keeps its elements between
// uses (only the count goes back to 0) so that refilling reuses their text
// buffers. Nothing here survives a run on purpose except RefCtryAdm and
// RefOrgAdms, which keep their content until the next test writes them.
//
// What a check carries from one call to the next within a run (the last
// beam it saw, a count over the notice) is a member here too: cValInit.Init
// clears the whole state, so nothing of an earlier run reaches the next.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Value.h"
#include "WorkingSet.h"

namespace nimbrel {

struct EngineState {
  // The columns of the basic rule row that GetValRules copied.
  struct BasicRuleRow {
    std::string ntc_code, emi_rcp, f_adm_qx, chk_type, data_type, mand_opt, f_inc_fr, f_inc_to;
    Value value_fr, value_to, d_fr, d_to;  // Null or Empty: no bound
    std::string bool_expr, like_patt, rf_table;
    bool cx_chk = false, dupl_chk = false, dpnd_chk = false, xtend_chk = false;
  };

  struct CxChkEntry {
    std::string rul_id;
    int16_t seq_no = 0;
    int16_t val_no = 0;
    std::string chk_type, ntc_code, emi_rcp, cmp_op, value_cx, relbool_op, cxbool_op, bool_expr;
  };

  struct CxLstEntry {
    std::string cmp_op;
    Value value_cx;
    bool outcome = false;
  };

  struct CxRelEntry {
    int16_t rel_val_no = 0;
    std::string cmp_op, bool_op;
    Value value_rel;  // a placeholder x(n) already replaced by field n's value
    bool outcome = false;
  };

  struct DpndRow {
    std::string rul_id;
    int16_t val_no = 0, seq_no = 0, rel_val_no = 0;
    std::string bool_op, provid_chk, ntc_code, emi_rcp;
  };

  BasicRuleRow BasicRule;
  std::vector<std::string> Symbols;        // allowed symbols of the rule, 1..count (GetVrBasLst)

  WorkingSet<CxChkEntry, 15> CxChk;        // cross-checks of the field (GetValNoVrCxChk)
  WorkingSet<CxLstEntry, 30> CxLst;        // list rows of one check (GetValNoVrCxLst)
  WorkingSet<CxRelEntry, 300> CxRel;       // relation rows of one check (GetValNoVrCxRel)
  WorkingSet<std::string, 300> CxRelValues;  // related values, one per relation row (GetCxRelValues)

  WorkingSet<DpndRow, 50> DpndRows;        // dependency rows of the field (GetValNoVrDpnd)
  WorkingSet<std::string, 15> DpndRuleIds; // their distinct rule ids, in row order
  WorkingSet<DpndRow, 15> DpndRuleRows;    // rows of one rule (GetDataForCurrDpndVal)
  WorkingSet<int, 15> Presence;            // 1 provided, 0 not, per related value (GetFieldValuesInDpnd)

  // Outputs of ChkRefTable for the validators.
  std::string RefCtryAdm;                  // administration of the country last found
  std::array<std::string, 11> RefOrgAdms;  // 1..10: administrations of the organisation last tested
};

// The state of the calling thread.
EngineState& Engine();

// Gives the calling thread a clean engine state.
void ResetEngineState();

}  // namespace nimbrel
