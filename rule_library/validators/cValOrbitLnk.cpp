/*
 * Loads the orbit_lnk rows of a notice into parallel 1-based buffers, then walks them row by row
 * and hands one field at a time to RunFields of the base class. The driver first copies each value
 * to its member and to the current values; FieldValue answers from those members. The satellite
 * check uses the plane number already stored for the same row, so the field order matters. Read
 * failures come back as a status with an error triple, which the driver turns into a recorded
 * message and a raised error.
 */
#include "cValOrbitLnk.h"

#include <exception>
#include <memory>

#include "BasicRuntime.h"
#include "CellCodec.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "cErrMsg.h"
#include "cORBIT_LNKset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kOrbitLnkErrBase = 7200;
constexpr const char* kNoRule = "Error when getting data in orbit class";

// HardCodedCheck switches on these; kNoCheck has no case there, so it leaves no result.
enum Check : int { kNoCheck, kBeamNameCheck, kOrbIdCheck, kOrbSatIdCheck };

// One field of a row at a time: the driver stores each field's current
// value just before its validator.
constexpr FieldRule kEmiRcpField[] = {
    {.table = "orbit_lnk", .field = "emi_rcp", .no_rule_text = kNoRule, .adm_msg = 300, .steps = Steps::kBasicCx},
};
constexpr FieldRule kBeamNameField[] = {
    {.table = "orbit_lnk", .field = "beam_name", .no_rule_text = kNoRule, .adm_msg = 301, .steps = Steps::kNoDpnd,
     .check = kBeamNameCheck},
};
constexpr FieldRule kOrbIdField[] = {
    {.table = "orbit_lnk", .field = "orb_id", .no_rule_text = kNoRule, .adm_msg = 302, .steps = Steps::kNoDpnd,
     .check = kOrbIdCheck},
};
// The one rule here with check_param: XtendValOfOrbSatId fills call.param for both of its results.
constexpr FieldRule kOrbSatIdField[] = {
    {.table = "orbit_lnk", .field = "orb_sat_id", .no_rule_text = kNoRule, .adm_msg = 303, .steps = Steps::kNoDpnd,
     .check = kOrbSatIdCheck, .check_param = CheckParam::kAll},
};

// The notice already has a fatal finding of the field's val_no.
bool FatalFindingExists(CheckCall& call) {
  // Starts false, and the status text is not read, so the check goes ahead unless the count itself
  // reports a fatal finding.
  bool exists = false;
  std::string ignored = " ";
  CountFatalFindingsNtc(CurNtc().CurNtcId, CurNtc().CurValNo, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                        ignored);
  return exists;
}

// Leaves exactly one result. Entries count from 1 and nMsg must match their number; the checks
// signal "nothing found" by not calling this, which keeps nMsg at 0.
void OneResult(CheckCall& call, int16_t msg_seq_no) {
  call.results.Recreate(1);
  call.results[1] = {"2", "V", msg_seq_no};
  call.results.nMsg = 1;
}

}  // namespace

cValOrbitLnk::cValOrbitLnk() : FieldValidatorFrame(ClassTraits{"Error in orbit class"}) {
  ResetCurrValues("orbit_lnk");
}

std::string cValOrbitLnk::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

void cValOrbitLnk::ValOrbitLnk(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kOrbitLnkErrBase;
  const Value id(ntcId);
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", id};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 13, "Orbit Class", "Invalid NtcId - as parameter - in orbit lnk class ");
  // Changed between the two guards so that message 14 names ntc_type, while message 13 names
  // ntc_id.
  block_.FieldName = "ntc_type";
  RequireNoticeType(ctx.NtcType == "N", block_, error_, 14, "Orbit Class", "Invalid NtcType in orbit class ");

  int16_t count = 0;
  GetOrbitData(ntcId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 20, " ", " ", 0, "notice", "ntc_type", id,
                              error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // Once the message is recorded, the read error is replaced by the general 7200 error. If
    // recording failed, the triple is raised as it stands.
    if (flag != "E") {
      error_.ErrNbr = kOrbitLnkErrBase;
      error_.ErrSrc = "Notice in orbit class";
      error_.ErrDscr = "orbit data couldn't be taken; Routine name GetOrbitData in orbit class ";
    }
    RaiseBlock(error_);
  }

  // The findings of the administrative messages name table "notice".
  for (int16_t i = 1; i <= count; ++i) {
    const auto at = static_cast<size_t>(i);
    // The array order is the validation order. orb_id has to come before orb_sat_id, because
    // XtendValOfOrbSatId looks up the plane through orb_id_, which would otherwise still hold the
    // previous row's plane.
    const struct {
      const FieldRule* rule;
      Value* property;
      Value value;
    } fields[] = {
        {kEmiRcpField, &emi_rcp_, Value(row_emi_rcp_[at])},
        {kBeamNameField, &beam_name_, Value(row_beam_name_[at])},
        {kOrbIdField, &orb_id_, Value(row_orb_id_[at])},
        {kOrbSatIdField, &orb_sat_id_, Value(row_orb_sat_id_[at])},
    };
    for (const auto& [rule, property, value] : fields) {
      error_.ErrFlag = ' ';
      *property = value;
      const std::string field(rule->field);
      std::string stored = " ";
      SetCurrValue(ntcId, " ", " ", 0, "orbit_lnk", field, value, stored);
      if (stored == "E") {
        // The cross-checks of the row would read a stale value: the field
        // cannot be validated.
        block_.FieldName = field;
        block_.FieldValue = value;
        FailField(*rule, block_, kOrbitLnkErrBase, " error in subroutine SetCurrValue in orbit_lnk class",
                  " invalid index or invalid field name when processing " + field);
      }
      RunFields(std::span<const FieldRule>(rule, 1), keys_, block_, error_);
    }
  }
}

// Exceptions raised while reading end here as Status "E" with the triple filled, so the caller
// must test Status before it uses count.
void cValOrbitLnk::GetOrbitData(int32_t ntcId, int16_t& count, int32_t& ErrNbr, std::string& ErrSrc,
                                std::string& ErrDscr, std::string& Status) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    count = 0;
    cORBIT_LNKset set;
    set.Init(Value(ntcId), "", "", Value::Null(), Value::Null());
    const int16_t rows = set.count();
    // Without rows the buffers keep whatever they held; count is 0, so the caller's loop never
    // reads them.
    if (rows == 0) return;
    // A filler element 0 makes the first row land at index 1, as the driver's loop expects.
    row_emi_rcp_.assign(1, std::string());
    row_beam_name_.assign(1, std::string());
    row_orb_id_.assign(1, 0);
    row_orb_sat_id_.assign(1, 0);
    while (!set.Eof()) {
      // Stops a set that yields more rows than it announced. With rows = 3 the size is 1, 2 and 3
      // before the three rows are stored; a fourth row would find size 4 and raise.
      if (row_orb_id_.size() > static_cast<size_t>(rows)) Raise(err::kSubscript, "cValOrbitLnk:GetOrbitData");
      const auto row = set.CurrentObject();
      // A Null key cannot be converted: the rows are not read.
      row_orb_id_.push_back(StoredInteger("orbit_lnk", "orb_id", row->orb_id()));
      row_orb_sat_id_.push_back(StoredInteger("orbit_lnk", "orb_sat_id", row->orb_sat_id()));
      row_beam_name_.push_back(basic::CStr(row->beam_name()));
      row_emi_rcp_.push_back(basic::CStr(row->emi_rcp()));
      set.Reposition("NEXT");
    }
    count = static_cast<int16_t>(row_orb_id_.size() - 1);
  } catch (const std::exception& e) {
    Status = "E";
    // A failure in mid-row can leave the four buffers with different lengths; count 0 keeps the
    // caller from indexing them.
    count = 0;
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Matches by field name, so a new rule needs its own line here; an unknown name raises an error
// instead of yielding an empty value.
Value cValOrbitLnk::FieldValue(const FieldRule& rule) {
  if (rule.field == "emi_rcp") return emi_rcp_;
  if (rule.field == "beam_name") return beam_name_;
  if (rule.field == "orb_id") return orb_id_;
  if (rule.field == "orb_sat_id") return orb_sat_id_;
  Raise(err::kItemNotFound, "cValOrbitLnk");
}

void cValOrbitLnk::HardCodedCheck(CheckCall& call) {
  try {
    // Cleared before the check runs, since a check that returns early has found nothing. The
    // handler below clears it again, so a check that fails after setting a result reports only the
    // failure.
    call.results.nMsg = 0;
    switch (call.rule.check) {
      case kBeamNameCheck: return XtendValOfBeamName(call);
      case kOrbIdCheck: return XtendValOfOrbId(call);
      case kOrbSatIdCheck: return XtendValOfOrbSatId(call);
      default: return;
    }
  } catch (const std::exception& e) {
    // The source stays the caller's: only the number and text tell what failed.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.results.nMsg = 0;
    call.status = "F";
  }
}

// The key is the query text followed by each bound value, so the same query for another plane is
// another entry. "No row" is remembered as well. A query that throws stores nothing and is asked
// again next time. Entries are not dropped between calls, so later changes to the tables would go
// unseen by this object.
bool cValOrbitLnk::FirstRow(const char* sql, std::initializer_list<Value> params, Value& second) {
  std::string key(sql);
  for (const Value& v : params) cells::Put(key, v);
  if (const auto it = answers_.find(key); it != answers_.end()) {
    second = it->second.second;
    return it->second.first;
  }
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(std::span<const Value>(params.begin(), params.size()));
  const bool found = st->Step();
  // Columns count from 0, so Get(1) is the second column of the SELECT; each query passed in must
  // therefore select at least two.
  second = found ? st->Get(1) : Value();
  answers_.emplace(std::move(key), std::pair{found, second});
  return found;
}

bool cValOrbitLnk::IsMissing(const Value& v) {
  return v.IsNullOrEmpty() || basic::Trim(basic::ToText(v)).empty();
}

void cValOrbitLnk::XtendValOfBeamName(CheckCall& call) {
  if (FatalFindingExists(call)) return;
  // The beam name as the row holds it, untrimmed; a quote in it is data.
  Value ignored;
  if (!FirstRow("SELECT ntc_id, beam_name FROM s_beam WHERE ntc_id = ? AND beam_name = ?",
                {Value(call.keys.ntc_id), Value(basic::CStr(call.value))}, ignored)) {
    OneResult(call, 1);
  }
}

void cValOrbitLnk::XtendValOfOrbId(CheckCall& call) {
  if (FatalFindingExists(call)) return;
  Value nbr_plane;
  if (!FirstRow("SELECT ntc_id, nbr_plane FROM non_geo WHERE ntc_id = ?", {Value(call.keys.ntc_id)}, nbr_plane)) {
    return OneResult(call, 2);
  }
  // No number of planes given: no bound to hold the plane against (the
  // non_geo row's own rules report it missing).
  if (IsMissing(nbr_plane)) return;
  const int16_t planes = StoredInteger("non_geo", "nbr_plane", nbr_plane);
  // The bound is inclusive: with nbr_plane 3, orb_id 3 passes and orb_id 4 gives message 1.
  if (basic::CDbl(call.value) > planes) OneResult(call, 1);
}

void cValOrbitLnk::XtendValOfOrbSatId(CheckCall& call) {
  if (IsMissing(call.value)) return;
  Value nbr_sat_pl;
  // Bound to the plane of the row in hand, not to the notice as a whole, as planes may differ in
  // their number of satellites.
  if (!FirstRow("SELECT ntc_id, nbr_sat_pl FROM orbit WHERE ntc_id = ? AND orb_id = ?",
                {Value(call.keys.ntc_id), Value(basic::CInt(orb_id_))}, nbr_sat_pl)) {
    OneResult(call, 2);
  } else if (!IsMissing(nbr_sat_pl)) {
    // Without the plane's number of satellites there is no bound (the orbit
    // row's own rules report it missing).
    const int16_t satellites = StoredInteger("orbit", "nbr_sat_pl", nbr_sat_pl, 0, orb_id_);
    // For plane 2 with nbr_sat_pl 6, orb_sat_id 6 passes, while 7 gives message 1 with the
    // parameter "orb_id = 2".
    if (basic::CDbl(call.value) > satellites) OneResult(call, 1);
  }
  if (call.results.nMsg > 0) call.param = "orb_id = " + basic::CStr(orb_id_);
}

}  // namespace nimbrel
