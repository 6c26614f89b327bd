/*
 * Runs one table-driven validation per field and turns its results into recorded findings and a
 * one-letter status. RunFields walks a class's rules in table order, reads each value and hands it
 * to ValidateField, which goes through gate, lookup, basic rules, cross-checks, dependency rules
 * and checks, and leaves as soon as one step settles the field. The steps talk through the
 * thread's notice context (validation number, notice code, message emi_rcp), so the lookup has to
 * come before the evaluators. A failed field leaves RunFields as an EntryError, which GoOn passes
 * on while it records other errors and continues.
 */
#include "FieldValidatorFrame.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "BasicRuntime.h"
#include "BasicRules.h"
#include "CrossChecks.h"
#include "DependencyRules.h"
#include "EarthStationGate.h"
#include "EngineText.h"
#include "ErrorTriple.h"
#include "FieldRuleMemo.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "ThreadPointer.h"
#include "cErrMsg.h"

namespace nimbrel {

using engine::IsLetter;

namespace {

// FieldValidatorFrame::Holds with its common answer in line: most fields
// and steps hold always, and the frame asks for every field.
inline bool HoldsNow(When when) { return when == kAlways || FieldValidatorFrame::Holds(when); }

// An entry's table and field made for one validation, where the memo's slot
// is held by another entry.
struct OwnTexts {
  // ValidateField binds references to these two strings, so the object has to live until the
  // field's last finding is recorded.
  std::string table;
  std::string field;
};

}  // namespace

// Each set bit adds one condition, and the first that fails answers false. For example kModeB |
// kNotApi is 1 + 8 = 9: ValMode must be "B" and IsApiNtc must be false, while the other flags are
// not looked at.
bool FieldValidatorFrame::Holds(When when) {
  if (when == kAlways) return true;  // most fields and steps: no need to reach the context
  const NoticeContext& ctx = CurNtc();
  if ((when & kModeB) && ctx.ValMode != "B") return false;
  if ((when & kQXAdm) && !ctx.QXAdm) return false;
  if ((when & kPlanMode) && !ctx.PlanMode) return false;
  if ((when & kNotApi) && ctx.IsApiNtc) return false;
  if ((when & kNgFss) && !ctx.NgFssData) return false;
  if ((when & kNgR46) && !ctx.NgR46Ntc) return false;
  if ((when & kSpaceNtc) && !ctx.IsSpaceNtc) return false;
  if ((when & kEarthNtc) && !ctx.IsEarthNtc) return false;
  return true;
}

// Gate id 0 means the table alone decides. GateHolds is asked only once applies_when holds, so a
// class gate may rely on those conditions.
bool FieldValidatorFrame::Applies(const FieldRule& rule) {
  return HoldsNow(rule.applies_when) && (rule.gate == 0 || GateHolds(rule));
}

// The reference points into the caller's keys or into the context. In the second case it shows
// what the last lookup stored there, so after a skipped lookup it is still the text of an earlier
// field.
const std::string& FieldValidatorFrame::MsgEmiRcp(const RowKeys& keys) const {
  return traits_.msg_emi_rcp_of_row ? keys.emi_rcp : CurNtc().CurMsgEmiRcp;
}

// A blank value returns with Status untouched; ValidateField has already set it to " ", so the
// field passes without a finding. A text of blanks only counts as blank too.
void FieldValidatorFrame::GateFinding(const FieldRule& rule, const RowKeys& keys, const Value& value, int32_t& ErrNbr,
                                      std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  // A number or a Boolean is never written blank; only a date's text is
  // made to tell (writing it may fail as it always did).
  if (value.IsNullOrEmpty() || (value.IsString() && engine::TrimView(value.RawString()).empty()) ||
      (value.IsDate() && basic::Trim(basic::ToText(value)).empty())) {
    return;
  }
  NoticeContext& ctx = CurNtc();
  std::string local = " ";
  const std::string& emi_rcp = traits_.gate_finding_cur_emi_rcp ? ctx.CurEmiRcp : keys.emi_rcp;
  const std::string ntc_code = rule.gate_ntc_code.empty() ? ctx.CurNtcCode : std::string(rule.gate_ntc_code);
  cErrMsg().CreateValMsgParam(keys.ntc_id, ctx.CurValNo, ntc_code, "0", MsgEmiRcp(keys), 1, keys.beam_name,
                              emi_rcp, keys.grp_id, std::string(rule.table), std::string(rule.field), value,
                              keys.seq_no_bgrp, std::string(rule.gate_reason), ErrNbr, ErrSrc, ErrDscr, local);
  // The finding alone does not fail the field: Status becomes "E" only when the recorder answers
  // "E".
  Status = local == "E" ? 'E' : ' ';
}

// Records one result and overwrites Status with its outcome. An entry whose type is neither "R"
// nor "V" records nothing and leaves Status alone. The callers test local for "F" before they come
// here, because the run-time branch hands local to the recorder and it may no longer hold the
// evaluator's letter afterwards.
void FieldValidatorFrame::Report(const RuleResults::Entry& entry, const std::string& table, const std::string& field,
                                 const RowKeys& keys, const Value& value, int32_t& ErrNbr, std::string& ErrSrc,
                                 std::string& ErrDscr, std::string& local, std::string& Status,
                                 const std::string* param) {
  NoticeContext& ctx = CurNtc();
  // An optional is used so that 0 remains a usable group id. With grp_id 5 and findings_grp_id 2
  // the rules are evaluated for group 5 and the finding is recorded under 2.
  const int32_t grp_id = keys.findings_grp_id.value_or(keys.grp_id);
  if (entry.MsgType == "R") {
    ctx.CurMsgSeqNo = entry.MsgSeqNo;
    cErrMsg().CreateRunTimeMsg(keys.ntc_id, ctx.CurValNo, entry.RulId, entry.MsgSeqNo, keys.beam_name,
                               keys.emi_rcp, grp_id, table, field, value, ErrNbr, ErrSrc, ErrDscr, local);
    Status = 'E';
  } else if (entry.MsgType == "V") {
    // Kept in the context because GoOn names this rule when it records a step's unexpected error
    // later.
    ctx.CurRulId = entry.RulId;
    // The recorder's own answer: "E" with its error when the finding could
    // not be stored, which ends the field and its class.
    std::string recorded = " ";
    // The pointer decides, not the text: an empty parameter is still recorded through the call
    // that takes one.
    if (param != nullptr) {
      cErrMsg().CreateValMsgParam(keys.ntc_id, ctx.CurValNo, ctx.CurNtcCode, entry.RulId, MsgEmiRcp(keys),
                                  entry.MsgSeqNo, keys.beam_name, keys.emi_rcp, grp_id, table, field, value,
                                  keys.seq_no_bgrp, *param, ErrNbr, ErrSrc, ErrDscr, recorded);
    } else {
      cErrMsg().CreateValMsg(keys.ntc_id, ctx.CurValNo, ctx.CurNtcCode, entry.RulId, MsgEmiRcp(keys),
                             entry.MsgSeqNo, keys.beam_name, keys.emi_rcp, grp_id, table, field, value,
                             keys.seq_no_bgrp, ErrNbr, ErrSrc, ErrDscr, recorded);
    }
    Status = recorded == "E" ? 'E' : ' ';
  }
}

// The value is taken by copy: a check that changes it through CheckCall affects the later steps of
// this field, but not the caller's block. Only Status and lookup_failed_ are reset on entry; the
// error triple keeps what the caller passed until a step writes it.
void FieldValidatorFrame::ValidateField(const FieldRule& rule, const RowKeys& keys, Value value, int32_t& ErrNbr,
                                        std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  engine::SetLetter(Status, ' ');
  lookup_failed_ = false;
  std::string local = " ";
  // The entry's texts and field definition as kept for it; an entry whose
  // slot another validation holds makes its own.
  FieldRuleMemo& memo = engine::ThreadPointer<FieldRuleMemo, &FieldRuleMemo::OfThread>();
  // The hold must outlive the table and field references below. A check may validate another field
  // meanwhile, and without the hold an entry that hashes to the same slot would reassign the
  // strings they point to. A nested validation of the same entry shares the slot and raises its
  // count to 2.
  const FieldRuleMemo::Hold kept(memo.Of(rule));
  std::optional<OwnTexts> own;
  if (kept.get() == nullptr) own.emplace(std::string(rule.table), std::string(rule.field));
  const std::string& table = kept.get() != nullptr ? kept.get()->table : own->table;
  const std::string& field = kept.get() != nullptr ? kept.get()->field : own->field;
  try {
    NoticeContext& ctx = memo.Context();
    // The steps below are taken in line where they are used ([[gnu::always_inline]]):
    // a closure called out of line is built for every field, and most fields
    // reach none of them.
    const auto fatal = [&] [[gnu::always_inline]] {
      Status = "F";
      ErrNbr = ctx.ErrBase;
      ErrSrc = std::string(traits_.fatal_source);
      ErrDscr = std::string(rule.no_rule_text);
    };

    // Worked out before the lookup, since LookupSkipped needs the answer, and used again after it
    // for fields that do make the lookup.
    const bool applies = Applies(rule);
    if (LookupSkipped(rule, applies)) {
      // Set before GateFinding, which records the finding under CurValNo. CurNtcCode is not
      // changed here, so without a fixed gate_ntc_code the finding carries the code of an earlier
      // lookup.
      ctx.CurValNo = 9999;
      GateFinding(rule, keys, value, ErrNbr, ErrSrc, ErrDscr, Status);
      return;
    }
    // A class whose findings name the row's emi_rcp does not keep the rule's;
    // the lookup writes it to a text of its own, made only then.
    std::optional<std::string> rule_emi_rcp;
    if (traits_.msg_emi_rcp_of_row) rule_emi_rcp.emplace();
    std::string& lookup_emi_rcp = traits_.msg_emi_rcp_of_row ? *rule_emi_rcp : ctx.CurMsgEmiRcp;
    if (kept.get() != nullptr) {
      // GetValNo's answers as the entry's slot keeps them.
      FieldRuleMemo::Slot& slot = *kept.get();
      // Any failure to resolve the slot is reduced to the letter "E"; its own text is dropped, and
      // the failure raised below describes the field with no_rule_text instead.
      try {
        slot.Resolve();
        if (slot.vr_db_str == 0) {
          local = "S";
          ctx.MissingRule = {.table = table, .field = field};
        } else {
          ctx.CurValNo = slot.val_no;
          engine::SetText(lookup_emi_rcp, slot.emi_rcp);
          engine::SetText(ctx.CurNtcCode, slot.ntc_code);
        }
      } catch (const std::exception&) {
        local = "E";
      }
    } else {
      GetValNo(rule.table, rule.field, ctx.CurValNo, lookup_emi_rcp, local);
    }
    if (IsLetter(local, 'S') || IsLetter(local, 'E')) {
      // Set before the throw because RunFields reads it after the handler below has turned the
      // error into "F". This happens before the gate's answer is used, so a field without a rule
      // fails even where it does not apply, unless its lookup was skipped.
      lookup_failed_ = true;
      throw Error(ctx.ErrBase, "Error in GetValNo routine", std::string(rule.no_rule_text));
    }
    // Comes after the lookup so that the gate's finding carries the field's own validation number.
    if (!applies) {
      if (rule.gate_quiet) return;
      GateFinding(rule, keys, value, ErrNbr, ErrSrc, ErrDscr, Status);
      return;
    }
    // The evaluators take the MsgEmiRcp by reference: a class whose findings
    // name the row's emi_rcp hands them a copy of it.
    std::optional<std::string> row_emi_rcp;
    if (traits_.msg_emi_rcp_of_row) row_emi_rcp.emplace(keys.emi_rcp);
    std::string& msg_emi_rcp = traits_.msg_emi_rcp_of_row ? *row_emi_rcp : ctx.CurMsgEmiRcp;

    if (!rule.ax_code.empty() && ctx.IsEarthNtc) {
      std::string param;
      std::string gate = " ";
      // An "E" from this gate fails the field. A "V", or "NO" in param, ends it with the blank
      // Status set at the start, so it passes and no rule is evaluated.
      Ax97rValidation(std::string(rule.ax_code), ctx.CurValNo, ctx.CurNtcCode, keys.beam_name, keys.emi_rcp,
                      keys.grp_id, table, field, value, keys.seq_no_bgrp, param, ErrNbr, ErrSrc, ErrDscr, gate);
      if (IsLetter(gate, 'E')) {
        Status = "F";
        return;
      }
      if (IsLetter(gate, 'V') || param == "NO") return;
    }

    // Walks entries from 1 up to the smaller of nMsg and Size, so nMsg 3 with Size 2 reads entries
    // 1 and 2. Answers true when at least one validation finding was among them; run-time results
    // are reported but do not count. Without a check no parameter text is attached and the table's
    // check policies do not apply.
    const auto report_all = [&] [[gnu::always_inline]] (const RuleResults& results, const CheckCall* check = nullptr) {
      bool finding = false;
      for (int k = 1; k <= results.nMsg && k <= results.Size; ++k) {
        if (!results.IsResult(k)) continue;
        const RuleResults::Entry& entry = results[k];
        finding = finding || entry.MsgType == "V";
        const std::string* param = nullptr;
        if (check != nullptr) {
          // With param_rule "X" and results of rules "X" and "Y", kOnlyRule gives the text to the
          // first, kAllButRule to the second and kAll to both.
          const bool of_rule = entry.RulId == check->rule.param_rule;
          const CheckParam use = check->rule.check_param;
          if (use == CheckParam::kAll || (use == CheckParam::kOnlyRule && of_rule) ||
              (use == CheckParam::kAllButRule && !of_rule)) {
            param = &check->param;
          }
        }
        // Saved because Report overwrites Status. If an earlier result left "E", a run-time result
        // keeps that "E" under check_runtime_keeps_status but ends " " under
        // check_runtime_recorded_only, which is applied last and so wins when both are set.
        const std::string before = Status;
        Report(entry, table, field, keys, value, ErrNbr, ErrSrc, ErrDscr, local, Status, param);
        if (check != nullptr && entry.MsgType == "R" && check->rule.check_runtime_keeps_status) Status = before;
        if (check != nullptr && entry.MsgType == "R" && check->rule.check_runtime_recorded_only) Status = " ";
      }
      return finding;
    };
    // Runs one class step and reports its results; false means that the field has ended with "F"
    // and the caller must return.
    const auto run_check = [&] [[gnu::always_inline]] (auto&& routine) {
      second_.Recreate(0);
      // second_ is shared by the steps after the basic rules, so each step's results have to be
      // reported before the next one starts. The count goes back to 0 so that a routine that
      // writes nothing is not reported with the results of the step before.
      second_.nMsg = 0;
      CheckCall call{rule, keys, value, second_, ErrNbr, ErrSrc, ErrDscr, local};
      routine(call);
      if (IsLetter(local, 'F')) {
        Status = "F";
        return false;
      }
      // Most checks find nothing: their empty results are not walked.
      if (second_.nMsg > 0 && report_all(second_, &call) && rule.check_finding_fatal) {
        fatal();
        return false;
      }
      return true;
    };

    if (rule.before_rules) {
      bool settled = false;
      // run_check only answers whether the field may go on, so the routine's own answer is carried
      // out through settled. Results are already reported when it is tested, and a settled field
      // keeps the status they left.
      if (!run_check([&](CheckCall& call) { settled = BeforeRules(call); })) return;
      if (settled) return;
    }

    // Filled by the basic evaluation, these say which later stages the rule asks for:
    // cross-checks, duplicate check, dependency rules and hard-coded check. The class's table can
    // only narrow them further.
    bool cx = false, dupl = false, dpnd = false, xtend = false;
    EvalBasicRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode, msg_emi_rcp,
                   ctx.CurValNo, basic_, cx, dupl, dpnd, xtend, ErrNbr, ErrSrc, ErrDscr, local);
    if (IsLetter(local, 'F')) {
      Status = "F";
      return;
    }
    // The rules' validation findings under the field's own message number
    // where it has one for this notice.
    const auto renumber = [&](RuleResults& results) {
      if (rule.api_ia_ngso_msg == 0 || !ctx.IsApiIa || !ctx.IsNonGeoNtc) return;
      for (int k = 1; k <= results.nMsg && k <= results.Size; ++k) {
        if (results.IsResult(k) && results[k].MsgType == "V") results[k].MsgSeqNo = rule.api_ia_ngso_msg;
      }
    };
    renumber(basic_);
    for (int k = 1; k <= basic_.nMsg && k <= basic_.Size; ++k) {
      if (!basic_.IsResult(k)) continue;
      Report(basic_[k], table, field, keys, value, ErrNbr, ErrSrc, ErrDscr, local, Status);
      if (basic_[k].MsgType == "V" && rule.basic_finding_fatal) {
        fatal();
        return;
      }
      // By default the first result ends the field. With all_basic_findings, results V, V, R are
      // all reported and the field ends at the R with "E", while V, V alone lets the later steps
      // run.
      if (basic_[k].MsgType == "R" || !rule.all_basic_findings) return;
    }

    if (rule.basic_follow_up) {
      second_.Recreate(0);
      second_.nMsg = 0;
      CheckCall call{rule, keys, value, second_, ErrNbr, ErrSrc, ErrDscr, local};
      BasicFollowUp(call);
      if (IsLetter(local, 'F')) {
        Status = "F";
        return;
      }
      // Called without the check, so these findings carry no parameter text and the status
      // policies for run-time results do not apply to them.
      if (report_all(second_)) return;
    }

    if (rule.steps != Steps::kBasic && cx && HoldsNow(rule.cx_when)) {
      EvalCxRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode, msg_emi_rcp,
                  ctx.CurValNo, second_, ErrNbr, ErrSrc, ErrDscr, local);
      if (IsLetter(local, 'F')) {
        Status = "F";
        return;
      }
      renumber(second_);
      // Ends the field at the first entry that is a result, skipping those that are not; when
      // there is none, the later stages still run. In the other branch the answer of report_all is
      // ignored, so cross-check findings do not stop the dependency rules or the checks.
      if (rule.cx_first_result_ends) {
        for (int k = 1; k <= second_.nMsg && k <= second_.Size; ++k) {
          if (!second_.IsResult(k)) continue;
          Report(second_[k], table, field, keys, value, ErrNbr, ErrSrc, ErrDscr, local, Status);
          return;
        }
      } else {
        report_all(second_);
      }
    }
    // Fields of these two kinds never reach the duplicate or hard-coded check, even if their table
    // entry names one. kNoDpnd goes on and only misses the dependency stage.
    if (rule.steps == Steps::kBasic || rule.steps == Steps::kBasicCx) return;

    if (dpnd && rule.steps == Steps::kFull && HoldsNow(rule.dpnd_when)) {
      EvalDpndRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode, msg_emi_rcp,
                    ctx.CurValNo, second_, ErrNbr, ErrSrc, ErrDscr, local);
      if (IsLetter(local, 'F')) {
        if (traits_.record_dpnd_failure && !rule.dpnd_failure_quiet) {
          constexpr int16_t kNoDependencyRule = 38;
          // Size is tested before entry 1 is read. A first entry numbered 12 is recorded as
          // message 12; with no entry, or a number of 0, message 38 is used.
          const int16_t msg = second_.Size >= 1 && second_[1].MsgSeqNo != 0 ? second_[1].MsgSeqNo : kNoDependencyRule;
          ctx.CurMsgSeqNo = msg;
          cErrMsg().CreateRunTimeMsg(keys.ntc_id, ctx.CurValNo, "", msg, keys.beam_name, keys.emi_rcp, keys.grp_id,
                                     table, field, value, ErrNbr, ErrSrc, ErrDscr, local);
        }
        Status = "F";
        return;
      }
      report_all(second_);
    }

    // Goes through run_check, so check_param and check_finding_fatal apply to duplicate findings
    // as well. When it answers false the hard-coded check is not run.
    if (rule.dupl_check && dupl && !run_check([this](CheckCall& call) { DuplicateCheck(call); })) return;
    if (rule.check != 0 && xtend && HoldsNow(rule.check_when)) run_check([this](CheckCall& call) { HardCodedCheck(call); });
  } catch (const std::exception& e) {
    Status = "F";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void FieldValidatorFrame::RunFields(std::span<const FieldRule> rules, const RowKeys& keys, MessageBlock& block,
                                    ErrorBlock& error) {
  for (const FieldRule& rule : rules) {
    // A field whose run conditions fail is passed over entirely: no value is read, no gate finding
    // is made and neither FieldStarts nor FieldPassed is called. This differs from applies_when,
    // which can still produce a finding.
    if (!HoldsNow(rule.runs)) continue;
    // Name and value go into the block before validation because FailField records them; set
    // later, the message would name the previous field.
    block.FieldName.assign(rule.field);
    block.FieldValue = FieldValue(rule);
    FieldStarts(rule);
    ValidateField(rule, keys, block.FieldValue, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
    if (IsLetter(error.ErrFlag, 'E') || IsLetter(error.ErrFlag, 'F')) {
      // Both calls in this branch leave by exception, so FieldPassed is reached only by a field
      // that did not end "E" or "F". RaiseBlock comes first because FailField would record the
      // administrative message that such a field must not leave behind.
      if (lookup_failed_ && rule.lookup_failure_unrecorded) RaiseBlock(error);
      FailField(rule, block, error.ErrNbr, error.ErrSrc, error.ErrDscr);
    }
    FieldPassed(rule);
  }
}

// Works on copies of the triple, since the recorder takes it by reference and may put its own
// error there; whatever stands in the copies after recording is raised. A number of 0 is replaced
// by the context's error base.
void FieldValidatorFrame::FailField(const FieldRule& rule, const MessageBlock& block, int32_t ErrNbr,
                                    const std::string& ErrSrc, const std::string& ErrDscr) {
  int32_t nbr = ErrNbr;
  std::string src = ErrSrc;
  std::string dscr = ErrDscr;
  std::string flag = " ";
  cErrMsg().CreateAdmMsg(block.ntcId, block.BeamName, block.EmiRcp, block.GrpId, block.TableName, block.FieldName,
                         block.FieldValue, rule.adm_msg, nbr, src, dscr, flag);
  throw EntryError(nbr != 0 ? nbr : CurNtc().ErrBase, src, dscr);
}

// These defaults let a class override only the hooks its table uses. An empty check leaves nMsg at
// 0, so run_check reports nothing and goes on.
void FieldValidatorFrame::HardCodedCheck(CheckCall&) {}
void FieldValidatorFrame::DuplicateCheck(CheckCall&) {}
void FieldValidatorFrame::BasicFollowUp(CheckCall&) {}
// False means not settled, so the rules still run.
bool FieldValidatorFrame::BeforeRules(CheckCall&) { return false; }
// A gate id in the table has no effect until the class overrides this.
bool FieldValidatorFrame::GateHolds(const FieldRule&) { return true; }
void FieldValidatorFrame::FieldStarts(const FieldRule&) {}
void FieldValidatorFrame::FieldPassed(const FieldRule&) {}
bool FieldValidatorFrame::LookupSkipped(const FieldRule& rule, bool applies) {
  return !applies && rule.gate_skips_lookup;
}

void GoOn(const MessageBlock& block, ErrorBlock& error, const std::function<void()>& step) {
  try {
    // This handler must stay ahead of the general one: the first match is taken, and a deliberate
    // end of the entry would otherwise be recorded and passed over.
    step();
  } catch (const EntryError&) {
    throw;
  } catch (const std::exception& e) {
    // The entry goes on past the step, but the report must show that the
    // step did not run to its end: a passed-over error is never a success.
    NoticeContext& ctx = CurNtc();
    int32_t nbr = 0;
    std::string src, dscr;
    FillErrorTriple(e, "", nbr, src, dscr);
    // Negative numbers are replaced as well as 0, so both 0 and -5 are recorded as the context's
    // error base.
    if (nbr <= 0) nbr = ctx.ErrBase;
    std::string flag = " ";
    cErrMsg().CreateRunTimeMsg(block.ntcId, ctx.CurValNo, ctx.CurRulId, kPassedOverMsg, block.BeamName,
                               block.EmiRcp, block.GrpId, block.TableName, block.FieldName, block.FieldValue, nbr,
                               src, dscr, flag);
    // The recorder could not store the finding, so going on would leave no trace of the failed
    // step; the entry ends here instead.
    if (flag == "E") throw EntryError(nbr != 0 ? nbr : ctx.ErrBase, src, dscr);
    error.ErrNbr = nbr;
    error.ErrSrc = src;
    error.ErrDscr = dscr;
    // Only the flag keeps an earlier "F"; number, source and description are those of the latest
    // passed-over error.
    if (error.ErrFlag != "F") error.ErrFlag = "E";
  }
}

// Null, Empty and "" become " ", while other values, a text of several blanks included, come back
// unchanged.
Value BlankIfNull(const Value& v) {
  return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty()) ? Value(" ") : v;
}

void RaiseBlock(const ErrorBlock& error) { throw EntryError(error.ErrNbr, error.ErrSrc, error.ErrDscr); }

namespace {

// Records the block as administrative message adm_msg and raises the
// context's error base with source and description, or the recorder's own
// error when the message cannot be recorded.
[[noreturn]] void RefuseEntry(int32_t ntcId, const MessageBlock& block, ErrorBlock& error, int16_t adm_msg,
                              const char* source, const char* description) {
  cErrMsg recorder;
  recorder.CreateAdmMsg(ntcId, block.BeamName, block.EmiRcp, block.GrpId, block.TableName, block.FieldName,
                        block.FieldValue, adm_msg, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
  if (error.ErrFlag != "E") {
    error.ErrNbr = CurNtc().ErrBase;
    error.ErrSrc = source;
    error.ErrDscr = description;
  }
  RaiseBlock(error);
}

}  // namespace

// The message is recorded under the id passed in, not block.ntcId. When the ids match, neither
// block is touched.
void RequireRunNotice(int32_t ntcId, const MessageBlock& block, ErrorBlock& error, int16_t adm_msg,
                      const char* source, const char* description) {
  if (ntcId != CurNtc().CurNtcId) RefuseEntry(ntcId, block, error, adm_msg, source, description);
}

// Takes the notice id from the block, so its keys and field have to be filled in before the call.
void RequireNoticeType(bool accepted, const MessageBlock& block, ErrorBlock& error, int16_t adm_msg,
                       const char* source, const char* description) {
  if (!accepted) RefuseEntry(block.ntcId, block, error, adm_msg, source, description);
}

}  // namespace nimbrel
