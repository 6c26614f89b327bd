/*
 * Validates the pl_strap rows of a notice in two stages: checks over all straps together, then the
 * four columns of each row through RunFields. The second stage runs whether or not the first
 * reported anything. Rows are read into rows_, and the row in hand sits in current_, from which
 * FieldValue and the cross-checks read. rows_, current_ and kFields share one column order, and a
 * whole row is loaded before its first field is validated, because a frequency is checked against
 * the group of the same row.
 */
#include "cValPl_strap.h"

#include <exception>

#include "AddedRunTimeMessages.h"
#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "PlanStrapChecks.h"
#include "ReportScope.h"
#include "Statement.h"
#include "cErrMsg.h"
#include "cPL_STRAPset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kPlStrapErrBase = 7700;
constexpr const char* kNoRule = "Error when getting data in PlStrap class";

enum Check { kFreqDn = 1, kFreqUp, kGrpIdDn, kGrpIdUp };

// The position in this table is also the column index in rows_ and current_. A change of order
// must be made in GetPlStrapData and in the fixed indexes 2 and 3 of HardCodedCheck too.
constexpr FieldRule kFields[] = {
    {.table = "pl_strap", .field = "freq_dn", .no_rule_text = kNoRule, .adm_msg = 781, .steps = Steps::kNoDpnd,
     .check = kFreqDn, .check_when = kModeB, .cx_first_result_ends = true},
    {.table = "pl_strap", .field = "freq_up", .no_rule_text = kNoRule, .adm_msg = 782, .steps = Steps::kNoDpnd,
     .check = kFreqUp, .check_when = kModeB, .cx_first_result_ends = true},
    {.table = "pl_strap", .field = "grp_id_dn", .no_rule_text = kNoRule, .adm_msg = 783, .steps = Steps::kNoDpnd,
     .check = kGrpIdDn, .check_when = kModeB, .cx_first_result_ends = true},
    {.table = "pl_strap", .field = "grp_id_up", .no_rule_text = kNoRule, .adm_msg = 784, .steps = Steps::kNoDpnd,
     .check = kGrpIdUp, .check_when = kModeB, .cx_first_result_ends = true},
};

// The plan check number of each texts' findings.
constexpr int16_t kAssgnFreqsCheck = 300, kBeamCountsCheck = 301, kChannelOrderCheck = 302;

// A Null or empty value is neither zero nor non-zero: both helpers answer false, so the
// cross-checks pass over a missing value without a result.
bool IsZero(const Value& v) { return !v.IsNullOrEmpty() && basic::CDbl(v) == 0; }
bool IsNonZero(const Value& v) { return !v.IsNullOrEmpty() && basic::CDbl(v) != 0; }

// Tells only whether the query yields a row. Values are bound in the order of the question marks,
// and a database error passes on to the caller.
bool Found(const std::string& sql, std::vector<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(params);
  return st->Step();
}

}  // namespace

cValPl_strap::cValPl_strap() : FieldValidatorFrame(ClassTraits{"Error in PlStrap class"}) {}

// Under ValCat34 nothing is validated, and under ValCat12 only a notice with both "E" and "R"
// beams goes on. Errors that stop the validation leave as exceptions; findings do not stop it.
void cValPl_strap::ValPlStrap(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ntc_id_ = ntcId;
  if (ctx.ValCat34) return;
  if (ctx.ValCat12 && !HasEmiAndRcpBeams(ntcId)) return;

  RunPlanChecks(ntcId);

  ctx.ErrBase = kPlStrapErrBase;
  MessageBlock block{ntcId, "", "", 0, "notice", "ntc_id", Value(ntcId)};
  ErrorBlock error;
  RequireRunNotice(ntc_id_, block, error, 16, "PlStrap Class", "Invalid NtcId - as parameter - in PlStrap class ");

  int16_t count = 0;
  GetPlStrapData(ntcId, count, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
  if (error.ErrFlag == "E") {
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 56, "", "", 0, "pl_strap", "ntc_id", Value(ntcId),
                               error.ErrNbr, error.ErrSrc, error.ErrDscr, recorded);
    // The general 7700 error replaces the read error only when the message was recorded; otherwise
    // the triple is raised as it stands.
    if (recorded != "E") {
      error = ErrorBlock{kPlStrapErrBase, "PlStrap class",
                         "PlStrap data couldn't be taken; Routine name GetPlStrapData in PlStrap class ", "E"};
    }
    RaiseBlock(error);
  }
  // The row loop has nothing to visit for an empty table, so the absence of straps is reported
  // here. Under ValCat56 it is accepted without a finding.
  if (count == 0 && !ctx.ValCat56) {
    std::string flag = " ";
    cErrMsg().CreateValMsg(ntcId, 781, "plan", "1", "", 2, "", "", 0, "pl_strap", "pl_strap", Value(""), Value(),
                           ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, flag);
  }

  block.TableName = "pl_strap";
  const RowKeys keys{ntc_id_, "", "", 0, Value()};
  for (const std::vector<Value>& row : rows_) {
    // Loads all four columns before any field runs: the check of freq_dn already needs grp_id_dn,
    // which comes later in the row.
    for (size_t c = 0; c < 4; ++c) {
      std::string flag = " ";
      SetCurrValue(ntc_id_, "", "", 0, "pl_strap", std::string(kFields[c].field), row[c], flag);
      if (flag == "E") {
        ctx.CurErrNbr = ctx.ErrBase;
        ctx.CurErrSrc = " error in subroutine SetCurrValue in pl_strap class";
        ctx.CurErrDscr = " invalid index or invalid field name when processing " + std::string(kFields[c].field);
        throw EntryError(ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
      }
      current_[c] = row[c];
    }
    RunFields(kFields, keys, block, error);
  }
}

// The checks form a chain: each one runs only if those before it found nothing, and ValCat56 stops
// after the first. The variable check is moved on before each call, so it names the check that
// filled texts. If the beam counts fail, for example, the findings carry 301 and the channel order
// is not examined.
void cValPl_strap::RunPlanChecks(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  std::vector<std::string> texts;
  bool found = false;
  int16_t check = kAssgnFreqsCheck;
  try {
    CheckAssgnFreqsStrapped(ntcId, texts, found);
    if (!found && !ctx.ValCat56) {
      check = kBeamCountsCheck;
      CheckPlanBeamStrapCounts(ntcId, texts, found);
      if (!found) {
        check = kChannelOrderCheck;
        CheckStrapChannelOrder(ntcId, texts, found);
      }
    }
  } catch (const PlanWithoutChannels& plan) {
    // The checks that number channels cannot run: say so, and validate
    // the straps one by one all the same.
    std::string recorded = " ";
    int32_t nbr = 0;
    std::string src, dscr;
    cErrMsg().CreateRunTimeMsgParam(ntcId, 0, "R", kNoChannelPlanMsg, "", "", 0, "rf_plan", "chan_space",
                                    Value(plan.plan_id), "(plan_id " + plan.plan_id + ")", nbr, src, dscr, recorded);
    // Leaves without reporting texts, so this run-time message is the only outcome of the plan
    // checks.
    return;
  }
  if (!found) return;
  for (const std::string& text : texts) {
    std::string flag = " ";
    cErrMsg().CreateValMsgParam(ntcId, 0, ctx.CurNtcCode, "A", "", check, "", "", 0, "pl_strap", "", Value(""),
                                Value(), text, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, flag);
  }
}

bool cValPl_strap::HasEmiAndRcpBeams(int32_t ntcId) {
  // A count that cannot be made is not "no beams": the run stops on it.
  const auto beams = [&](const char* emi_rcp) {
    auto st = CurNtc().NtcDbCn->Prepare(
        "SELECT count(ntc_id) AS CountNtcId FROM s_beam WHERE ntc_id = ? AND emi_rcp = ?");
    st->Bind(std::vector<Value>{Value(ntcId), Value(emi_rcp)});
    return st->Step() ? basic::CInt(st->Get(0)) : int16_t{0};
  };
  try {
    // The second count is made only when the first is not zero.
    return beams("E") != 0 && beams("R") != 0;
  } catch (const std::exception& e) {
    NoticeContext& ctx = CurNtc();
    FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
    throw EntryError(ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
  }
}

void cValPl_strap::GetPlStrapData(int32_t ntcId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc,
                                  std::string& ErrDscr, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    auto st = CurNtc().NtcDbCn->Prepare("select count(*) as n from pl_strap where ntc_id = ?");
    st->Bind(std::vector<Value>{Value(ntcId)});
    FreqNbr = st->Step() ? basic::CInt(st->Get(0)) : int16_t{0};
    // Releases the count statement before the record set is opened.
    st.reset();
    // Emptied before the early return, so that a repeated call for a notice without straps does
    // not leave earlier rows for the caller's loop.
    rows_.clear();
    if (FreqNbr == 0) return;
    // The rules see what the rows hold: a value the record cannot convert
    // (a text in freq_up) is kept as it is, for the field's rule to report.
    cPL_STRAPset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId), Value::Null(), Value::Null());
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      // Same column order as kFields, on which the driver and FieldValue rely.
      rows_.push_back({row->freq_dn(), row->freq_up(), row->grp_id_dn(), row->grp_id_up()});
      std::string next = "NEXT";
      set.Reposition(next);
    }
    // The number of rows actually read replaces the earlier count.
    FreqNbr = static_cast<int16_t>(rows_.size());
  } catch (const std::exception& e) {
    // The failure's own number and text go with the run-time finding, so the
    // report says why the rows could not be read.
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value cValPl_strap::FieldValue(const FieldRule& rule) {
  // The index comes from the rule's address, so the argument must be an element of kFields itself,
  // not a copy. For the third rule the difference is 2, which selects grp_id_dn.
  return current_[static_cast<size_t>(&rule - kFields)];
}

void cValPl_strap::HardCodedCheck(CheckCall& call) {
  NoticeContext& ctx = CurNtc();
  try {
    // A question that fails counts as no fatal finding: the strap is checked.
    bool fatal_before = false;
    std::string flag = " ";
    CountFatalFindingsGrp(ntc_id_, 0, ctx.CurValNo, fatal_before, call.ErrNbr, call.ErrSrc, call.ErrDscr, flag);
    if (fatal_before) return;

    const Value& value = call.value;
    // Stays 0 when there is nothing to report; any other value becomes the message number of the
    // single result.
    int16_t result = 0;
    switch (call.rule.check) {
      case kFreqDn:
      case kFreqUp: {
        const bool up = call.rule.check == kFreqUp;
        // Pairs each frequency with the group of its own direction: freq_up with grp_id_up,
        // freq_dn with grp_id_dn.
        const Value& grp = up ? current_[3] : current_[2];
        if (IsZero(value)) {
          // A zero frequency gives 2 in general. Under ValCat56 it is accepted unless the row
          // still names a group, which gives 1.
          if (ctx.ValCat56) {
            if (IsNonZero(grp)) result = 1;
          } else {
            result = 2;
          }
        } else if (IsNonZero(grp) && IsNonZero(value)) {
          // The frequency must equal an assigned one exactly, without tolerance, in that very
          // group and direction. With freq_dn 12000.5 and grp_id_dn 15, an assgn row of 12000.5 in
          // group 15 is needed, and group 15 must have emi_rcp "E"; otherwise the result is 3.
          const bool assigned = Found(
              "SELECT assgn.grp_id FROM assgn WHERE assgn.freq_mhz = ? AND assgn.grp_id IN "
              "(SELECT grp_id FROM grp WHERE grp_id = ? AND emi_rcp = ?)",
              {Value(basic::CDbl(value)), Value(basic::CLng(grp)), Value(up ? "R" : "E")});
          if (!assigned) result = 3;
        }
        break;
      }
      case kGrpIdDn:
      case kGrpIdUp: {
        const bool up = call.rule.check == kGrpIdUp;
        if (IsZero(value)) {
          // A zero group gives 1, except under ValCat56, where it is accepted.
          if (!ctx.ValCat56) result = 1;
        } else if (IsNonZero(value)) {
          // The group must exist with the strap's direction: a grp_id_up whose group has emi_rcp
          // "E" gives 2, just like a group that does not exist. The query does not bind the notice
          // number.
          const bool of_direction = Found("SELECT grp_id FROM grp WHERE grp_id = ? AND emi_rcp = ?",
                                          {Value(basic::CLng(value)), Value(up ? "R" : "E")});
          if (!of_direction) result = 2;
        }
        break;
      }
      default: break;
    }
    if (result == 0) return;
    call.results.Recreate(1);
    call.results[1] = RuleResults::Entry{"3", "V", result};
    call.results.nMsg = 1;
  } catch (const std::exception& e) {
    call.status = "F";
    FillErrorTriple(e, "", call.ErrNbr, call.ErrSrc, call.ErrDscr);
  }
}

}  // namespace nimbrel
