#include "FieldValidatorFrame.h"

#include <exception>

#include "BasicRules.h"
#include "CrossChecks.h"
#include "DependencyRules.h"
#include "EarthStationGate.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "cErrMsg.h"

namespace nimbrel {

bool FieldValidatorFrame::Holds(When when) {
  const NoticeContext& ctx = CurNtc();
  if ((when & kModeB) && ctx.ValMode != "B") return false;
  if ((when & kQXAdm) && !ctx.QXAdm) return false;
  if ((when & kPlanMode) && !ctx.PlanMode) return false;
  if ((when & kNotApi) && ctx.IsApiNtc) return false;
  return true;
}

void FieldValidatorFrame::Report(const RuleResults::Entry& entry, const std::string& table, const std::string& field,
                                 const RowKeys& keys, const Value& value, int32_t& ErrNbr, std::string& ErrSrc,
                                 std::string& ErrDscr, std::string& local, std::string& Status) {
  NoticeContext& ctx = CurNtc();
  if (entry.MsgType == "R") {
    ctx.CurMsgSeqNo = entry.MsgSeqNo;
    cErrMsg().CreateRunTimeMsg(keys.ntc_id, ctx.CurValNo, entry.RulId, entry.MsgSeqNo, keys.beam_name,
                               keys.emi_rcp, keys.grp_id, table, field, value, ErrNbr, ErrSrc, ErrDscr, local);
    Status = "E";
  } else if (entry.MsgType == "V") {
    ctx.CurRulId = entry.RulId;
    // The recorder's own answer: "E" with its error when the finding could
    // not be stored, which ends the field and its class.
    std::string recorded = " ";
    cErrMsg().CreateValMsg(keys.ntc_id, ctx.CurValNo, ctx.CurNtcCode, entry.RulId, ctx.CurMsgEmiRcp,
                           entry.MsgSeqNo, keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value,
                           keys.seq_no_bgrp, ErrNbr, ErrSrc, ErrDscr, recorded);
    Status = recorded == "E" ? "E" : " ";
  }
}

void FieldValidatorFrame::ValidateField(const FieldRule& rule, const RowKeys& keys, Value value, int32_t& ErrNbr,
                                        std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  Status = " ";
  std::string local = " ";
  const std::string table(rule.table);
  const std::string field(rule.field);
  try {
    NoticeContext& ctx = CurNtc();
    const auto fatal = [&] {
      Status = "F";
      ErrNbr = ctx.ErrBase;
      ErrSrc = std::string(traits_.fatal_source);
      ErrDscr = std::string(rule.no_rule_text);
    };

    GetValNo(table, field, ctx.CurValNo, ctx.CurMsgEmiRcp, local);
    if (local == "S" || local == "E") {
      throw Error(ctx.ErrBase, "Error in GetValNo routine", std::string(rule.no_rule_text));
    }

    if (!rule.ax_code.empty() && ctx.IsEarthNtc) {
      std::string param;
      std::string gate = " ";
      Ax97rValidation(std::string(rule.ax_code), ctx.CurValNo, ctx.CurNtcCode, keys.beam_name, keys.emi_rcp,
                      keys.grp_id, table, field, value, keys.seq_no_bgrp, param, ErrNbr, ErrSrc, ErrDscr, gate);
      if (gate == "E") {
        Status = "F";
        return;
      }
      if (gate == "V" || param == "NO") return;
    }

    bool cx = false, dupl = false, dpnd = false, xtend = false;
    EvalBasicRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode,
                   ctx.CurMsgEmiRcp, ctx.CurValNo, basic_, cx, dupl, dpnd, xtend, ErrNbr, ErrSrc, ErrDscr, local);
    if (local == "F") {
      Status = "F";
      return;
    }
    for (int k = 1; k <= basic_.nMsg && k <= basic_.Size; ++k) {
      if (!basic_.IsResult(k)) continue;
      Report(basic_[k], table, field, keys, value, ErrNbr, ErrSrc, ErrDscr, local, Status);
      if (basic_[k].MsgType == "V" && rule.basic_finding_fatal) fatal();
      return;
    }

    const auto report_all = [&](const RuleResults& results) {
      bool finding = false;
      for (int k = 1; k <= results.nMsg && k <= results.Size; ++k) {
        if (!results.IsResult(k)) continue;
        finding = finding || results[k].MsgType == "V";
        Report(results[k], table, field, keys, value, ErrNbr, ErrSrc, ErrDscr, local, Status);
      }
      return finding;
    };

    if (rule.steps != Steps::kBasic && cx && Holds(rule.cx_when)) {
      EvalCxRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode,
                  ctx.CurMsgEmiRcp, ctx.CurValNo, second_, ErrNbr, ErrSrc, ErrDscr, local);
      if (local == "F") {
        Status = "F";
        return;
      }
      report_all(second_);
    }
    if (rule.steps != Steps::kFull) return;

    if (dpnd) {
      EvalDpndRules(keys.beam_name, keys.emi_rcp, keys.grp_id, table, field, value, ctx.CurNtcCode,
                    ctx.CurMsgEmiRcp, ctx.CurValNo, second_, ErrNbr, ErrSrc, ErrDscr, local);
      if (local == "F") {
        Status = "F";
        return;
      }
      report_all(second_);
    }

    if (rule.check != 0 && xtend && Holds(rule.check_when)) {
      second_.Recreate(0);
      second_.nMsg = 0;
      CheckCall call{rule, keys, value, second_, ErrNbr, ErrSrc, ErrDscr, local};
      HardCodedCheck(call);
      if (local == "F") {
        Status = "F";
        return;
      }
      if (report_all(second_) && rule.check_finding_fatal) fatal();
    }
  } catch (const std::exception& e) {
    Status = "F";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void FieldValidatorFrame::RunFields(std::span<const FieldRule> rules, const RowKeys& keys, MessageBlock& block,
                                    ErrorBlock& error) {
  for (const FieldRule& rule : rules) {
    if (!Holds(rule.runs)) continue;
    block.FieldName = std::string(rule.field);
    block.FieldValue = FieldValue(rule);
    FieldStarts(rule);
    ValidateField(rule, keys, block.FieldValue, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
    if (error.ErrFlag == "E" || error.ErrFlag == "F") FailField(rule, block, error.ErrNbr, error.ErrSrc, error.ErrDscr);
    FieldPassed(rule);
  }
}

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

void FieldValidatorFrame::HardCodedCheck(CheckCall&) {}
void FieldValidatorFrame::FieldStarts(const FieldRule&) {}
void FieldValidatorFrame::FieldPassed(const FieldRule&) {}

void GoOn(const std::function<void()>& step) {
  try {
    step();
  } catch (const EntryError&) {
    throw;
  } catch (const std::exception&) {
    // An unexpected error of one step does not end the entry.
  }
}

Value BlankIfNull(const Value& v) {
  return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty()) ? Value(" ") : v;
}

void RaiseBlock(const ErrorBlock& error) { throw EntryError(error.ErrNbr, error.ErrSrc, error.ErrDscr); }

void RequireRunNotice(int32_t ntcId, const MessageBlock& block, ErrorBlock& error, const char* source,
                      const char* description) {
  NoticeContext& ctx = CurNtc();
  if (ntcId == ctx.CurNtcId) return;
  cErrMsg recorder;
  recorder.CreateAdmMsg(ntcId, block.BeamName, block.EmiRcp, block.GrpId, block.TableName, block.FieldName,
                        block.FieldValue, 3, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
  if (error.ErrFlag != "E") {
    error.ErrNbr = ctx.ErrBase;
    error.ErrSrc = source;
    error.ErrDscr = description;
  }
  RaiseBlock(error);
}

}  // namespace nimbrel
