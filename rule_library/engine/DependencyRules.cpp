/*
 * Judges whether the fields that a dependency rule ties together are provided in the pattern the
 * rule asks for. EvalDpndRules drives the work: GetValNoVrDpnd loads the field's rows and rule
 * ids, then for each rule GetDataForCurrDpndVal picks out its rows, GetFieldValuesInDpnd turns the
 * stored related values into a list of 0s and 1s, and EvalDpndPresence tests that list. The steps
 * hand their data on through the thread's EngineState, so each needs the one before it to have run
 * on the same thread.
 */
#include "DependencyRules.h"

#include <exception>

#include "EngineState.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "RuleStore.h"

namespace nimbrel {

using engine::IsBlank;
using engine::TrimView;

void EvalDpndRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                   const std::string& TableName, const std::string& /*FieldName*/, Value& FieldValue,
                   const std::string& /*NtcCode*/, const std::string& /*MsgEmiRcp*/, int16_t ValNo,
                   RuleResults& Results, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& Status) {
  Status = ' ';
  const NoticeContext& ctx = CurNtc();
  EngineState& state = Engine();
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  Value row_count;
  int16_t rule_count = Results.nMsg;
  GetValNoVrDpnd(ctx.SpaEarth, ValNo, row_count, rule_count, nbr, src, dscr, flag);
  // A field without rows and a look-up that raised end alike here, with 38 and status "F"; only
  // the error triple tells them apart.
  if (flag == "S" || flag == "E") {
    Results.Recreate(1);
    Results[1].MsgType = 'R';
    Results[1].MsgSeqNo = 38;
    ErrNbr = nbr;
    ErrSrc = src;
    ErrDscr = dscr;
    Status = 'F';
    return;
  }
  Results.nMsg = rule_count;
  Results.Recreate(rule_count);

  try {
    for (int k = 1; k <= rule_count; ++k) {
      RuleResults::Entry& result = Results[k];
      // Entries count from 1, rule ids from 0. The id is set before any step can fail, so a failed
      // or passed-over rule still carries it.
      result.RulId = state.DpndRuleIds[k - 1];
      auto run_time = [&](int16_t number) {
        result.MsgType = 'R';
        result.MsgSeqNo = number;
        ErrNbr = nbr;
        ErrSrc = src;
        ErrDscr = dscr;
        Status = 'E';
      };
      auto failed = [&] { return flag == "S" || flag == "E"; };

      int16_t count = 0;
      // The helpers called in this loop write the flag only when they fail, so it has to be blank
      // before the first of them.
      flag = ' ';
      GetDataForCurrDpndVal(result.RulId, count, nbr, src, dscr, flag);
      if (failed()) return run_time(39);
      if (ctx.ValMode == "O") {
        bool in_table = false;
        ChkDpndRelInTable(TableName, count, in_table, nbr, src, dscr, flag);
        if (failed()) return run_time(40);
        if (!in_table) continue;
      }
      // The seq_no of the rule's row k, as the rule tables are written for;
      // a rule with fewer rows has its first row's.
      const int16_t seq_no = state.DpndRuleRows[k <= count ? k - 1 : 0].seq_no;
      // A separate copy, because GetFieldValuesInDpnd takes the number of rule rows in and gives
      // the number of presence entries back, and the pattern must be tested over the latter.
      int16_t entries = count;
      GetFieldValuesInDpnd(BeamName, EmiRcp, GrpId, entries, nbr, src, dscr, flag);
      if (failed()) return run_time(41);
      bool holds = false;
      EvalDpndPresence(FieldValue, entries, holds, nbr, src, dscr, flag);
      if (failed()) return run_time(42);
      if (!holds) {
        result.MsgType = 'V';
        result.MsgSeqNo = seq_no;
      }
    }
  } catch (const std::exception& e) {
    // The helpers turn their own exceptions into a flag, so this takes what the loop itself
    // raises; no entry is marked "R" for it.
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

void GetValNoVrDpnd(const std::string& SpaEarth, int16_t ValNo, Value& RowCount, int16_t& RuleCount,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  RowCount = Value(int16_t{0});
  try {
    const RuleStore& store = Rules();
    const RuleStore::VrDpndArrays& d = store.VrDpnd;
    EngineState& state = Engine();
    state.DpndRows.Clear();
    state.DpndRuleIds.Clear();
    for (int i : store.AllVrDpnd(SpaEarth, ValNo)) {
      const auto row = static_cast<size_t>(i);
      EngineState::DpndRow& e = state.DpndRows.Append();
      e.rul_id = d.rul_id.at(row);
      e.val_no = d.val_no[row];
      e.seq_no = d.seq_no[row];
      e.bool_op = d.bool_op[row];
      e.provid_chk = d.provid_chk[row];
      e.ntc_code = d.ntc_code[row];
      e.emi_rcp = d.emi_rcp[row];
      e.rel_val_no = d.rel_val_no[row];
      const int n = state.DpndRows.Count();
      // Compares with the previous row only, so the ids are distinct as long as the rows of one
      // rule are adjacent: A, A, B gives A, B, but A, B, A would list A twice.
      if (n == 1 || state.DpndRows[n - 2].rul_id != e.rul_id) state.DpndRuleIds.Append() = e.rul_id;
    }
    if (state.DpndRows.Count() == 0) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine GetValNoVrDpnd";
      ErrDscr = "Requested data not found";
      return;
    }
    RuleCount = static_cast<int16_t>(state.DpndRuleIds.Count());
    RowCount = Value(static_cast<int16_t>(state.DpndRows.Count()));
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetDataForCurrDpndVal(const std::string& RulId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag) {
  Count = 0;
  try {
    EngineState& state = Engine();
    state.DpndRuleRows.Clear();
    // Scans all the field's rows and keeps their order, so row 0 here, which supplies the pattern,
    // is the rule's first row in DpndRows.
    for (int i = 0; i < state.DpndRows.Count(); ++i) {
      if (state.DpndRows[i].rul_id == RulId) state.DpndRuleRows.Append() = state.DpndRows[i];
    }
    if (state.DpndRuleRows.Count() == 0) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine GetDataForCurrDpndVal";
      ErrDscr = "Requested data not found";
      return;
    }
    Count = static_cast<int16_t>(state.DpndRuleRows.Count());
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void ChkDpndRelInTable(const std::string& TableName, int16_t Count, bool& Result, int32_t& ErrNbr,
                       std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    Result = true;
    // Stops at the first related field outside the table; a Count of 0 would leave the result
    // true.
    for (int r = 0; r < Count && Result; ++r) Result = ValNoIsInTable(state.DpndRuleRows[r].rel_val_no, TableName);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetFieldValuesInDpnd(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t& Count,
                          int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    const RuleStore& store = Rules();
    EngineState& state = Engine();
    const std::string_view beam = TrimView(BeamName);
    const std::string_view code = TrimView(EmiRcp);
    state.Presence.Clear();
    bool any_found = false;
    for (int r = 0; r < Count; ++r) {
      bool found = false;
      for (int i : store.CurValSlotsOfValNo(state.DpndRuleRows[r].rel_val_no)) {
        const auto slot = static_cast<size_t>(i);
        if (TrimView(store.CurValBeam.at(slot)) != beam || store.CurValGrpId.at(slot) != GrpId) continue;
        // With code "B" a related field may match several slots and add an entry for each: one
        // rule row with an "E" and an "R" slot makes Count go from 1 to 2.
        if (code != "B" && TrimView(store.CurValEmiRcp.at(slot)) != code) continue;
        state.Presence.Append() = IsBlank(store.CurValValue.at(slot)) ? 0 : 1;
        found = true;
      }
      // Not stored for this beam and group: the field is not provided here.
      if (!found) state.Presence.Append() = 0;
      any_found = any_found || found;
    }
    // A slot that matches but holds a blank value counts as found and adds 0; the failure is kept
    // for a rule where no related field has a matching slot.
    if (!any_found) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine GetFieldValuesInDpnd ";
      ErrDscr = "Requested fields not found";
      return;
    }
    Count = static_cast<int16_t>(state.Presence.Count());
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void EvalDpndPresence(const Value& FieldValue, int16_t Count, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    // The field itself is counted with its related values, so the full number is Count + 1. Field
    // provided and presence 1, 0 gives sum 2, product 0, Count 2: "A"/"Y" fails, "O"/"Y" holds,
    // "X"/"Y" fails and "Y" fails.
    int sum = IsBlank(FieldValue) ? 0 : 1;
    int product = sum;
    for (int i = 0; i < Count; ++i) {
      sum += state.Presence[i];
      product *= state.Presence[i];
    }
    // Row 0 exists because GetDataForCurrDpndVal fails for a rule without rows.
    const std::string& op = state.DpndRuleRows[0].bool_op;
    const std::string& provided = state.DpndRuleRows[0].provid_chk;
    if (op == "A" && provided == "Y") {
      Result = product >= 1;
    } else if (op == "A" && provided == "N") {
      Result = sum == 0;
    } else if (op == "O" && provided == "Y") {
      Result = sum >= 1;
    } else if (op == "O" && provided == "N") {
      // At least one not provided: with Count 2, any sum below 3.
      Result = sum < Count + 1;
    } else if (op == "X" && provided == "Y") {
      Result = sum == 1;
    } else if (op == "X" && provided == "N") {
      // Exactly one of the Count + 1 fields is missing: with Count 2, a sum of 2.
      Result = sum == Count;
    } else if (op == "Y") {
      Result = sum == Count + 1 || sum == 0;
    } else {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine EvalDpndPresence";
      ErrDscr = "Unknown presence pattern bool_op '" + op + "', provid_chk '" + provided + "'";
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

}  // namespace nimbrel
