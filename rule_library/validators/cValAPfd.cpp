/*
 * Validates the c_pfd rows of a notice, or, when it has none, works out which frequency ranges it
 * should have carried. ValAPfd checks the notice, loads the rows into parallel vectors and then
 * takes one of two paths. With rows, each one is copied into the single-value members, from which
 * FieldValue serves the field validators. Without rows, ValidatePfdWithoutRows evaluates the pfd
 * rule on 0 and may call XtendValOfPfd, whose results it records itself. block_ and error_ are
 * shared by the steps and describe the current position and failure.
 */
#include "cValAPfd.h"

#include <exception>

#include "BasicRules.h"
#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "StoredValueError.h"
#include "cC_PFDset.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kPfdErrBase = 7200;
constexpr const char* kNoRule = "Error when getting data in AggrPfd class";

// The order matters: ValAPfd stores and validates the fields in this sequence for each row. Each
// field also needs its branch in FieldValue, where an unknown name falls through to pfd.
constexpr FieldRule kPfdFields[] = {
    {.table = "c_pfd", .field = "seq_no", .no_rule_text = kNoRule, .adm_msg = 270},
    {.table = "c_pfd", .field = "freq_min", .no_rule_text = kNoRule, .adm_msg = 271},
    {.table = "c_pfd", .field = "freq_max", .no_rule_text = kNoRule, .adm_msg = 272},
    {.table = "c_pfd", .field = "pfd", .no_rule_text = kNoRule, .adm_msg = 273},
};
// Refers to the pfd entry by position, so inserting or reordering entries above it means changing
// this index.
constexpr const FieldRule& kPfdRule = kPfdFields[3];

// The expected rows: a rule id, the family condition that calls for it, and
// the range the notice must carry.
struct ExpectedRow {
  const char* rul_id;
  double freq_min;
  double freq_max;
};

}  // namespace

cValAPfd::cValAPfd() : FieldValidatorFrame(ClassTraits{"Error in AggrPfd class"}) { ResetCurrValues("c_pfd"); }

// The namespace qualifier is needed: the bare name would find this member again and recurse
// without end.
std::string cValAPfd::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

void cValAPfd::ValAPfd(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kPfdErrBase;
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  // Both blocks start afresh on each call, so an object used for a second notice carries no error
  // over from the first.
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 27, "Pfd Class", "Invalid NtcId - as parameter - in Pfd class ");
  if (ctx.ValMode == "O") {
    std::string table = "c_pfd", flag = " ";
    ClearRepDetScopeTable(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }

  block_.TableName = "c_pfd";
  block_.FieldName = "seq_no";
  block_.FieldValue = seq_no_;
  GetAllAPfdData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 82, " ", " ", 0, block_.TableName, block_.FieldName,
                              block_.FieldValue, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // The general load error replaces the read's own error only when the finding was recorded;
    // otherwise the recorder's error is the one raised.
    if (flag != "E") {
      error_.ErrNbr = kPfdErrBase;
      error_.ErrSrc = "Pfd Class";
      error_.ErrDscr = "Pfd data couldn't be taken; Routine name GetAllAPfdData in APfd class ";
    }
    RaiseBlock(error_);
  }

  // count_ alone tells that there are no rows: the row vectors may be empty or still hold those of
  // an earlier load.
  if (count_ == 0) {
    // No rows: the pfd field once, as 0, for the rows the notice should carry.
    pfd_ = Value(int16_t{0});
    std::string flag = " ";
    SetCurrValue(ntcId, " ", " ", 0, "c_pfd", "pfd", pfd_, flag);
    block_.FieldName = "pfd";
    block_.FieldValue = pfd_;
    std::string status = " ";
    ValidatePfdWithoutRows(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, status);
    if (status == "E" || status == "F") FailField(kPfdRule, block_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr);
    return;
  }

  for (int16_t i = 1; i <= count_; ++i) {
    const size_t at = static_cast<size_t>(i);
    const RowKeys keys{ntcId, " ", " ", 0, Value(row_seq_no_[at])};
    seq_no_ = Value(row_seq_no_[at]);
    freq_min_ = row_freq_min_[at];
    freq_max_ = row_freq_max_[at];
    pfd_ = row_pfd_[at];
    for (const FieldRule& rule : kPfdFields) {
      // Each field is stored just before its own validator: the earlier
      // fields' cross-checks see the previous row's later fields.
      std::string flag = " ";
      SetCurrValue(ntcId, " ", " ", 0, "c_pfd", std::string(rule.field), FieldValue(rule), flag);
      // A span of one rule keeps the storing and validating of each field in step; passing the
      // whole table would run all four validators at once.
      RunFields(std::span<const FieldRule>(&rule, 1), keys, block_, error_);
    }
  }
}

void cValAPfd::ValidatePfdWithoutRows(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                      std::string& Status) {
  NoticeContext& ctx = CurNtc();
  const std::string table = "c_pfd", field = "pfd";
  try {
    std::string local = " ";
    // Sets CurValNo and CurMsgEmiRcp in the context, which the rule evaluation and the recorded
    // findings below both use, so it has to come first.
    GetValNo(table, field, ctx.CurValNo, ctx.CurMsgEmiRcp, local);
    if (local == "S" || local == "E") {
      Status = 'E';
      ErrNbr = ctx.ErrBase;
      ErrSrc = "Error in GetValNo routine";
      ErrDscr = kNoRule;
      return;
    }
    // The findings carry the row number SeqNo held before: none here.
    const RowKeys keys{ntcId, " ", " ", 0, seq_no_};
    seq_no_ = Value(int16_t{0});
    Value value = pfd_;
    RuleResults basic;
    bool cx = false, dupl = false, dpnd = false, xtend = false;
    EvalBasicRules(" ", " ", 0, table, field, value, ctx.CurNtcCode, ctx.CurMsgEmiRcp, ctx.CurValNo, basic, cx, dupl,
                   dpnd, xtend, ErrNbr, ErrSrc, ErrDscr, local);
    // An "F" from the basic rules stops the field here with the error values they were given to
    // fill; ordinary basic findings are left unreported.
    if (local == "F") {
      Status = 'F';
      return;
    }
    // The rules of a value the notice does not give are not reported.
    if (ctx.ValMode != "B" || !xtend) return;
    RuleResults results;
    std::string check_status = " ";
    CheckCall call{kPfdRule, keys, value, results, ErrNbr, ErrSrc, ErrDscr, check_status};
    XtendValOfPfd(call);
    if (check_status == "F") {
      Status = 'F';
      return;
    }
    // Results count from 1. The second bound keeps the index inside the allocated entries even if
    // nMsg is larger than Size.
    for (int k = 1; k <= results.nMsg && k <= results.Size; ++k) {
      if (!results.IsResult(k)) continue;
      const RuleResults::Entry& entry = results[k];
      std::string recorded = " ";
      ctx.CurRulId = entry.RulId;
      cErrMsg().CreateValMsg(ntcId, ctx.CurValNo, ctx.CurNtcCode, entry.RulId, ctx.CurMsgEmiRcp, entry.MsgSeqNo,
                             " ", " ", 0, table, field, value, keys.seq_no_bgrp, ErrNbr, ErrSrc, ErrDscr, recorded);
      Status = recorded == "E" ? 'E' : ' ';
    }
  } catch (const std::exception& e) {
    Status = "F";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValAPfd::GetAllAPfdData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                              std::string& Status) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    // The rules see what the rows hold: a value the record cannot convert
    // (a text in pfd) is kept as it is, for the field's rule to report.
    cC_PFDset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId), Value::Null());
    const int16_t count = static_cast<int16_t>(set.count());
    // Set before the early return, so a notice without rows cannot keep the count of a previous
    // load.
    count_ = count;
    if (count == 0) return;
    // A dummy element 0 makes row i sit at index i in all four vectors, as the loops from 1 to
    // count_ expect.
    row_seq_no_.assign(1, 0);
    row_freq_min_.assign(1, Value());
    row_freq_max_.assign(1, Value());
    row_pfd_.assign(1, Value());
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      // Only seq_no is turned into an integer here; the other three columns stay as Values, so
      // they can still hold Null or text.
      row_seq_no_.push_back(StoredInteger("c_pfd", "seq_no", row->seq_no()));
      row_freq_min_.push_back(row->freq_min());
      row_freq_max_.push_back(row->freq_max());
      row_pfd_.push_back(row->pfd());
      std::string next = "NEXT";
      set.Reposition(next);
    }
    // The count follows the rows really walked, less the dummy: three rows make four elements and
    // a count of 3.
    count_ = static_cast<int16_t>(row_seq_no_.size() - 1);
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value cValAPfd::FieldValue(const FieldRule& rule) {
  if (rule.field == "seq_no") return seq_no_;
  if (rule.field == "freq_min") return freq_min_;
  if (rule.field == "freq_max") return freq_max_;
  return pfd_;
}

// Derives the required ranges from the notice's station classes and compares them with the loaded
// rows, leaving one result per missing range. Reached from ValidatePfdWithoutRows, count_ is 0, so
// every range called for is reported as missing.
void cValAPfd::XtendValOfPfd(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    call.results.nMsg = 0;
    // One existing finding under any of these three validation numbers ends the check with nMsg at
    // 0, so no result is added.
    for (int16_t val_no : {int16_t{271}, int16_t{272}, int16_t{273}}) {
      bool exists = false;
      // A copy takes the query's status, so call.status changes only in the handler at the end.
      std::string ignored = call.status;
      CountFatalFindingsNtc(ctx.CurNtcId, val_no, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr, ignored);
      if (exists) return;
    }
    // A Null reason becomes an empty text, which is neither "C" nor "N", so the check ends without
    // results.
    const std::string rsn = ctx.CurNtfRsn.IsNull() ? std::string() : basic::ToText(ctx.CurNtfRsn);
    if (rsn != "C" && rsn != "N") return;

    const int32_t ntc = ctx.CurNtcId;
    const bool a = GroupOfClassesInBand(ntc, {"EN", "EO", "EQ"}, 5010, 5030, BandBounds::kInclusive);
    // An EC group in the 42 GHz band counts there and not in the 15 GHz band.
    bool b = false, c = false;
    for (const ClassGroup& group : GroupsOfStationClasses(ntc, {"EC"})) {
      if (GroupOverlaps(group, 42000, 42500, BandBounds::kInclusive)) {
        b = true;
      } else if (GroupOverlaps(group, 15430, 15630, BandBounds::kInclusive)) {
        c = true;
      }
    }
    const bool d = GroupOfClassesInBand(ntc, {"EB", "EV"}, 42000, 42500, BandBounds::kInclusive);
    const bool e = GroupOfClassesInBand(ntc, {"EH", "EW", "EM"}, 35500, 36000, BandBounds::kInclusive, true);

    struct Expected {
      bool called;
      ExpectedRow row;
    };
    // The array order is the order of the results. With only a true and no rows loaded, the
    // outcome is "6" for 5030 to 5150, then "5" for 4990 to 5000.
    const Expected expected[] = {
        {a, {"6", 5030, 5150}},
        {a, {"5", 4990, 5000}},
        {b || d, {"9", 42500, 43500}},
        {c && ctx.NtcType == "N", {"7", 15350, 15400}},
        {e, {"8", 35500, 36000}},
    };
    std::vector<const char*> missing;
    for (const Expected& x : expected) {
      if (!x.called) continue;
      bool carried = false;
      for (size_t i = 1; i <= static_cast<size_t>(count_); ++i) {
        // The numeric tests come first so that text kept by the loader never reaches CDbl. Both
        // limits must match exactly: a row from 5030 to 5100 does not satisfy 5030 to 5150.
        if (basic::IsNumeric(row_freq_min_[i]) && basic::IsNumeric(row_freq_max_[i]) &&
            basic::CDbl(row_freq_min_[i]) == x.row.freq_min && basic::CDbl(row_freq_max_[i]) == x.row.freq_max) {
          carried = true;
        }
      }
      if (!carried) missing.push_back(x.row.rul_id);
    }
    if (missing.empty()) return;
    call.results.Recreate(static_cast<int>(missing.size()));
    // The missing list counts from 0 and the results from 1, hence the shift by one.
    for (size_t k = 0; k < missing.size(); ++k) call.results[static_cast<int>(k + 1)] = {missing[k], "V", 1};
    call.results.nMsg = static_cast<int16_t>(missing.size());
  } catch (const std::exception& e) {
    // The source text goes to a local and is dropped; call.ErrSrc keeps what it held.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
  }
}

}  // namespace nimbrel
