/*
 * Gives one hard-coded check the means to test for earlier fatal findings, read other fields and
 * report what it finds. Findings gather in found_ and reach call_.results only when Finish runs,
 * so Finish comes last. A failed read writes its single result at once and sets run_time_, which
 * makes a later Finish leave that result alone. The keys come partly from the call and partly from
 * the run's CurNtc(), so both must describe the same group.
 */
#include "GroupCheck.h"

#include "BasicRuntime.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleLookup.h"

namespace nimbrel {

int16_t GroupCheck::ValNo() const { return CurNtc().CurValNo; }

bool GroupCheck::FatalOnNotice(int16_t val_no) const {
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  // Only exists is used. The error triple and flag stay in locals, so a count that fails leaves
  // the call's own ErrNbr, ErrSrc and ErrDscr untouched.
  CountFatalFindingsNtc(CurNtc().CurNtcId, val_no, exists, nbr, src, dscr, flag);
  return exists;
}

bool GroupCheck::FatalOnGroup(int16_t val_no) const {
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  CountFatalFindingsGrp(CurNtc().CurNtcId, GrpId(), val_no, exists, nbr, src, dscr, flag);
  return exists;
}

bool GroupCheck::FatalOnBeam(int16_t val_no) const {
  const NoticeContext& ctx = CurNtc();
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  // The beam keys come from the run's context here, whereas ReadGroup takes the beam from the
  // call's keys.
  CountFatalFindingsBeam(ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp, val_no, exists, nbr, src, dscr, flag);
  return exists;
}

bool GroupCheck::ReadNotice(int16_t val_no, Value& out, ReadFailure failure) {
  return Read(" ", 0, val_no, out, failure);
}

bool GroupCheck::ReadGroup(int16_t val_no, Value& out, ReadFailure failure) {
  return Read(BeamName(), GrpId(), val_no, out, failure);
}

bool GroupCheck::Read(const std::string& beam, int32_t grp_id, int16_t val_no, Value& out, ReadFailure failure) {
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo(beam, " ", grp_id, val_no, out, nbr, src, dscr, flag);
  // Any flag other than "S" or "E" counts as a successful read. On false the result is already
  // written, so the caller has only to return.
  if (flag == "S" || flag == "E") {
    RunTimeResult(failure, nbr, src, dscr);
    return false;
  }
  return true;
}

void GroupCheck::RunTimeResult(ReadFailure failure, int32_t nbr, const std::string& src, const std::string& dscr) {
  RuleResults& results = call_.results;
  // The one result goes into entry 1 as the caller passed it; an empty set
  // gets that entry first.
  if (results.Size < 1) results.Recreate(1);
  results[1].MsgType = 'R';
  results[1].MsgSeqNo = failure.msg;
  results.nMsg = 1;
  call_.status = failure.status;
  call_.ErrNbr = nbr;
  call_.ErrSrc = src;
  call_.ErrDscr = dscr;
  run_time_ = true;
  // Findings made before the failed read are dropped, leaving the run-time message as the sole
  // result.
  found_.clear();
}

void GroupCheck::Find(std::string_view rul_id, int16_t msg_seq_no) {
  found_.push_back({std::string(rul_id), "V", msg_seq_no});
}

void GroupCheck::Finish() {
  if (run_time_) return;
  RuleResults& results = call_.results;
  if (found_.empty()) {
    results.nMsg = 0;
    return;
  }
  results.Recreate(static_cast<int>(found_.size()));
  // found_ counts from 0 and the result entries from 1: with two findings, found_[0] goes to entry
  // 1, found_[1] to entry 2, and nMsg becomes 2.
  for (size_t k = 0; k < found_.size(); ++k) results[static_cast<int>(k) + 1] = found_[k];
  results.nMsg = static_cast<int16_t>(found_.size());
}

void GroupCheck::Fail(const std::exception& e) {
  std::string ignored;
  // The source goes into a throwaway string so that call_.ErrSrc keeps what it held.
  FillErrorTriple(e, "", call_.ErrNbr, ignored, call_.ErrDscr);
  call_.status = 'F';
  // A count of 0 also hides an entry that a failed read may have written earlier.
  call_.results.nMsg = 0;
  found_.clear();
}

bool GroupCheck::NoValue(const Value& v) {
  // A text of one blank is a value here, though Blank calls it missing.
  return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty());
}

// The text of a number, a date or a truth value is never blank: only a
// text is looked at, without writing the others out.
bool GroupCheck::Blank(const Value& v) {
  if (v.IsNullOrEmpty()) return true;
  return v.IsString() && engine::TrimView(v.RawString()).empty();
}

std::string GroupCheck::Trimmed(const Value& v) {
  if (v.IsNullOrEmpty()) return std::string();
  if (v.IsString()) return std::string(engine::TrimView(v.RawString()));
  return basic::Trim(basic::ToText(v));
}

// Nothing is trimmed: "A " does not match "A".
bool GroupCheck::IsText(const Value& v, std::string_view text) { return v.IsString() && v.RawString() == text; }

Connection& GroupCheck::NoticeDb() {
  NoticeContext& ctx = CurNtc();
  if (!ctx.NtcDbCn) Raise(err::kObjectNotSet, "cValGrpChecks");
  return *ctx.NtcDbCn;
}

}  // namespace nimbrel
