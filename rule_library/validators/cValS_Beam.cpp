/*
 * Validates one row of s_beam, the beam of a notice named by beam name and emi_rcp, and records
 * what it finds in the report. ValSBeam loads the row into values_ and into the run's current
 * values, settles in the NoticeContext what kind of beam it is, and then runs the field tables
 * below through the base class, which comes back here for a field's value, its gate and its
 * hard-coded check. The checks share values_, the context and the findings already in the report,
 * so the order of the tables and of the steps in ValSBeam matters. In mode "B" the run ends with
 * the question whether the beam has the groups its rules require.
 */
#include "cValS_Beam.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "BeamRegistration.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "ReferenceStore.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "RuleStore.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "StructureRules.h"
#include "cErrMsg.h"
#include "cS_BEAMset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

// Put into the context's ErrBase by ValSBeam and raised as the error number once a run-time
// failure has been recorded.
constexpr int32_t kBeamErrBase = 7300;
// Default message of FailedRead and Read. A check that needs another number passes it, as
// SBeamNameCheck does.
constexpr int16_t kReadFailedMsg = 44;   // a related field's value could not be read
constexpr int16_t kNoticeReadFailedMsg = 1;  // the beam-name check's: the notice's data could not be read
constexpr int16_t kNoAssignmentMsg = 74; // the beam has no frequency to check against

// Ties a field in the tables below to its case in HardCodedCheck. An enumerator without a case
// there falls to the default branch, and the field's own check then silently finds nothing.
enum Check : int {
  kNoCheck,
  kSBeamNameCheck,
  kBeamActCodeCheck,
  kGainCheck,
  kPntAccCheck,
  kPatternIdCheck,
  kPatternIdXCheck,
  kCoefBCheck,
  kAngAlphaCheck,
  kAngBetaCheck,
  kDiagGainCheck,
  kDiagOrbECheck,
  kDiagGainXCheck,
  kBoreLongCheck,
  kMajAxisCheck,
  kMinAxisCheck,
  kFreqLimitCheck,
  kSrTypeCheck,
};

// Who a column is meant for; elsewhere a value in it is the gate's finding.
enum Gate : int { kNoGate, kGeoGate, kGxIssGate, kNgIssGate, kNgIssOrPlanGate, kNgR46Gate };

// The fields in the order ValSBeam runs them, in the groups its gates
// open together. Until the first has its rule, a failure ends the beam with
// its error alone.
constexpr FieldRule kIdentityFields[] = {
    {.table = "s_beam", .field = "emi_rcp", .no_rule_text = "Error when validating EmiRcp in ValS_Beam class",
     .adm_msg = 500, .lookup_failure_unrecorded = true},
    {.table = "s_beam", .field = "beam_name", .no_rule_text = "Error when validating BeamName in ValS_Beam class",
     .adm_msg = 501, .check = kSBeamNameCheck},
};

// These fields run for every kind of beam that is not skipped. sr_type is judged against the
// groups stored for the beam, so its check reads the notice database and not only this row.
constexpr FieldRule kStatusFields[] = {
    {.table = "s_beam", .field = "act_code", .no_rule_text = "Error when validating ActCode in ValS_Beam class",
     .adm_msg = 502, .check = kBeamActCodeCheck},
    {.table = "s_beam", .field = "beam_old", .no_rule_text = "Error when validating BeamOld in ValS_Beam class",
     .adm_msg = 503},
    {.table = "s_beam", .field = "sr_type", .no_rule_text = "Error when validating sr_type in ValS_Beam class",
     .adm_msg = 550, .steps = Steps::kNoDpnd, .check = kSrTypeCheck},
};

// Run-time results of the gain checks are recorded without ending the beam.
constexpr FieldRule kGainFields[] = {
    {.table = "s_beam", .field = "gain", .no_rule_text = "Error when validating Gain in ValS_Beam class",
     .adm_msg = 504, .check = kGainCheck, .check_runtime_keeps_status = true},
};

// Runs after kGainFields on purpose: PntAccCheck derives its limit from the gain and stays silent
// when the report already holds a fatal finding of 504, the gain's number.
constexpr FieldRule kNotApiFields[] = {
    {.table = "s_beam", .field = "pnt_acc", .no_rule_text = "Error when validating PntAcc in ValS_Beam class",
     .adm_msg = 505, .check = kPntAccCheck, .gate = kGeoGate, .gate_reason = "geo", .check_param = CheckParam::kAll},
    {.table = "s_beam", .field = "diag_gain", .no_rule_text = "Error when validating DiagGain in ValS_Beam class",
     .adm_msg = 506, .check = kDiagGainCheck, .gate = kGxIssGate, .gate_reason = "gxiss"},
    {.table = "s_beam", .field = "diag_orb_e", .no_rule_text = "Error when validating DiagOrbE in ValS_Beam class",
     .adm_msg = 507, .check = kDiagOrbECheck, .gate = kGeoGate, .gate_reason = "geo",
     .check_runtime_keeps_status = true},
    {.table = "s_beam", .field = "f_steer", .no_rule_text = "Error when validating EmiRcp in ValS_Beam class",
     .adm_msg = 512},
};

// pattern_id has to stay first. PatternIdCheck replaces ant_type, coefa and coefb in values_ with
// those of the pattern it finds, and the entries after it validate the replaced values. coefb
// carries the check that judges the type and both coefficients together.
constexpr FieldRule kPatternFields[] = {
    {.table = "s_beam", .field = "pattern_id", .no_rule_text = "Error when validating DiagE in ValS_Beam class",
     .adm_msg = 514, .check = kPatternIdCheck, .gate = kNgIssOrPlanGate, .gate_reason = "ngiss"},
    {.table = "s_beam", .field = "ant_type", .no_rule_text = "Error when validating AntType in ValS_Beam class",
     .adm_msg = 508, .gate = kNgIssGate, .gate_reason = "ngiss"},
    {.table = "s_beam", .field = "diag_e", .no_rule_text = "Error when validating DiagE in ValS_Beam class",
     .adm_msg = 509, .gate = kNgIssGate, .gate_reason = "ngiss"},
    {.table = "s_beam", .field = "coefa", .no_rule_text = "Error when validating CoefA in ValS_Beam class",
     .adm_msg = 510, .gate = kNgIssGate, .gate_reason = "ngiss"},
    {.table = "s_beam", .field = "coefb", .no_rule_text = "Error when validating CoefB in ValS_Beam class",
     .adm_msg = 511, .check = kCoefBCheck, .gate = kNgIssGate, .gate_reason = "ngiss"},
};

// Run for non-geostationary notices only. Both entries end in AngleCheck, which is handed a
// different pair of rule ids for each angle.
constexpr FieldRule kAngleFields[] = {
    {.table = "s_beam", .field = "ang_alpha", .no_rule_text = "Error when validating AngApha in VaS_Beam class",
     .adm_msg = 551, .check = kAngAlphaCheck},
    {.table = "s_beam", .field = "ang_beta", .no_rule_text = "Error when validating AngBeta in ValS_Beam class",
     .adm_msg = 552, .check = kAngBetaCheck},
};

// The six columns share one gate, which answers from ng_r46_beam_, so ValSBeam must settle that
// flag before any of them runs.
constexpr FieldRule kNgR46Fields[] = {
    {.table = "s_beam", .field = "diag_elev", .no_rule_text = "Error when validating DiagElev in ValS_Beam class",
     .adm_msg = 553, .gate = kNgR46Gate, .gate_reason = "ngr46"},
    {.table = "s_beam", .field = "loss_attch", .no_rule_text = "Error when validating LossAttch in ValS_Beam class",
     .adm_msg = 554, .gate = kNgR46Gate, .gate_reason = "ngr46"},
    {.table = "s_beam", .field = "pwr_max_4k", .no_rule_text = "Error when validating PwrMax4k in ValS_Beam class",
     .adm_msg = 555, .gate = kNgR46Gate, .gate_reason = "ngr46"},
    {.table = "s_beam", .field = "pwr_avg_4k", .no_rule_text = "Error when validating PwrAvg4k in ValS_Beam class",
     .adm_msg = 556, .gate = kNgR46Gate, .gate_reason = "ngr46"},
    {.table = "s_beam", .field = "pwr_max_1m", .no_rule_text = "Error when validating PwrMax1m in ValS_Beam class",
     .adm_msg = 557, .gate = kNgR46Gate, .gate_reason = "ngr46"},
    {.table = "s_beam", .field = "pwr_avg_1m", .no_rule_text = "Error when validating PwrAvg1m in ValS_Beam class",
     .adm_msg = 558, .gate = kNgR46Gate, .gate_reason = "ngr46"},
};

// Run in plan mode only. bore_lat stands before bore_long because BoreLongCheck first asks whether
// the latitude, number 532, already has a fatal finding; in the other order that finding would not
// be there yet.
constexpr FieldRule kPlanFields[] = {
    {.table = "s_beam", .field = "pattern_id_x",
     .no_rule_text = "Error when validating pattern_id_x in ValS_Beam class", .adm_msg = 515,
     .check = kPatternIdXCheck},
    {.table = "s_beam", .field = "bore_lat", .no_rule_text = "Error when validating bore_lat in ValS_Beam class",
     .adm_msg = 532, .steps = Steps::kNoDpnd},
    {.table = "s_beam", .field = "bore_long", .no_rule_text = "Error when validating bore_long in ValS_Beam class",
     .adm_msg = 531, .steps = Steps::kNoDpnd, .check = kBoreLongCheck, .check_when = kModeB | kPlanMode},
    {.table = "s_beam", .field = "maj_axis", .no_rule_text = "Error when validating maj_axis in ValS_Beam class",
     .adm_msg = 533, .steps = Steps::kNoDpnd, .check = kMajAxisCheck, .check_when = kPlanMode},
    {.table = "s_beam", .field = "min_axis", .no_rule_text = "Error when validating min_axis in ValS_Beam class",
     .adm_msg = 534, .steps = Steps::kNoDpnd, .check = kMinAxisCheck, .check_when = kPlanMode},
    {.table = "s_beam", .field = "orient", .no_rule_text = "Error when validating orient in ValS_Beam class",
     .adm_msg = 535, .steps = Steps::kNoDpnd},
    {.table = "s_beam", .field = "rot_acc", .no_rule_text = "Error when validating rot_acc in ValS_Beam class",
     .adm_msg = 536, .steps = Steps::kNoDpnd},
    {.table = "s_beam", .field = "gain_x", .no_rule_text = "Error when validating gain_x in ValS_Beam class",
     .adm_msg = 537, .steps = Steps::kNoDpnd},
    {.table = "s_beam", .field = "diag_gainx", .no_rule_text = "Error when validating diag_gainx in ValS_Beam class",
     .adm_msg = 538, .steps = Steps::kNoDpnd, .check = kDiagGainXCheck},
    {.table = "s_beam", .field = "freq_min", .no_rule_text = "Error when validating freq_min in grp class",
     .adm_msg = 539, .steps = Steps::kNoDpnd, .check = kFreqLimitCheck},
    {.table = "s_beam", .field = "freq_max", .no_rule_text = "Error when validating freq_max in grp class",
     .adm_msg = 540, .steps = Steps::kNoDpnd, .check = kFreqLimitCheck},
    {.table = "s_beam", .field = "diag_e_x", .no_rule_text = "Error when validating DiagEX in ValS_Beam class",
     .adm_msg = 513},
    {.table = "s_beam", .field = "prot_ratio", .no_rule_text = "Error when validating prot_ratio in ValS_Beam class",
     .adm_msg = 516},
};

// The columns of the row that the reader loads, in its order.
constexpr const char* kRowColumns[] = {
    "beam_name",  "emi_rcp",    "act_code",   "beam_old",   "gain",       "pnt_acc",    "diag_gain",
    "diag_orb_e", "f_steer",    "pattern_id", "pattern_id_x", "diag_e",   "diag_e_x",   "prot_ratio",
    "sr_type",    "ang_alpha",  "ang_beta",   "diag_elev",  "loss_attch", "pwr_max_4k", "pwr_avg_4k",
    "pwr_max_1m", "pwr_avg_1m", "bore_long",  "bore_lat",   "maj_axis",   "min_axis",   "orient",
    "rot_acc",    "gain_x",     "diag_gainx", "freq_min",   "freq_max",
};

// Where each of kRowColumns is in the beam record, found once (-1: the
// record has no such column, and Get by name raises as it always has).
const std::array<int, std::size(kRowColumns)>& RowColumnSlots() {
  // A local static is initialised once even when several threads arrive together, and the array is
  // only read afterwards, so threads can share it. The current-value slots below are kept per
  // thread instead.
  static const std::array<int, std::size(kRowColumns)> slots = [] {
    std::array<int, std::size(kRowColumns)> out{};
    const cS_BEAM probe;
    // Position k here must mean the same column as position k in kRowColumns and in
    // beam_row_slots, since GetBeamData walks the three with one index.
    for (size_t k = 0; k < out.size(); ++k) out[k] = probe.ColumnIndex(kRowColumns[k]);
    return out;
  }();
  return slots;
}

// The current-value slots of kRowColumns, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<std::size(kRowColumns)> beam_row_slots;

// No value: Null, unset, or a text of length 0 (spaces are a value).
bool NoValue(const Value& v) { return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty()); }

// No value as a related field reads: NoValue, or the " " that a Null reads as.
bool Blank(const Value& v) { return NoValue(v) || (v.IsString() && basic::Trim(v.RawString()).empty()); }

// The value is exactly this text.
bool Is(const Value& v, std::string_view text) { return v.IsString() && v.RawString() == text; }

// Null and unset both give the empty text, so callers can compare or trim the result without
// asking first.
std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::ToText(v); }

// Results are numbered from 1: a single entry goes to slot 1 and nMsg becomes 1. Writing starts at
// slot 1 on every call, so a second call replaces the first one's entries. A check that can find
// several things collects them and calls AnswerAll once.
void Answer(RuleResults& results, std::initializer_list<RuleResults::Entry> entries) {
  results.Recreate(static_cast<int>(entries.size()));
  int k = 1;
  for (const RuleResults::Entry& e : entries) results[k++] = e;
  results.nMsg = static_cast<int16_t>(entries.size());
}

// The same for a list built at run time. Entry k of the vector, counted from 0, lands in slot k +
// 1.
void AnswerAll(RuleResults& results, const std::vector<RuleResults::Entry>& entries) {
  results.Recreate(static_cast<int>(entries.size()));
  for (size_t k = 0; k < entries.size(); ++k) results[static_cast<int>(k) + 1] = entries[k];
  results.nMsg = static_cast<int16_t>(entries.size());
}

// Whether the report already holds a fatal finding of val_no for the
// current beam; a failed count answers no.
bool FatalOnBeam(int16_t val_no) {
  // The beam is taken from the context and not from the CheckCall, so CurBeamName and CurEmiRcp
  // must already be set to the beam being validated.
  const NoticeContext& ctx = CurNtc();
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  CountFatalFindingsBeam(ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp, val_no, exists, nbr, src, dscr, flag);
  return exists;
}

// The same question for findings filed against the notice as a whole, which a beam check needs
// before it relies on a notice-level value such as 101 or 201.
bool FatalOnNotice(int16_t val_no) {
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  CountFatalFindingsNtc(CurNtc().CurNtcId, val_no, exists, nbr, src, dscr, flag);
  return exists;
}

// A related value that could not be read: one run-time result without a
// rule id and with the check's message number, status "E", the read's
// triple.
void FailedRead(CheckCall& call, int32_t nbr, const std::string& src, const std::string& dscr,
                int16_t msg = kReadFailedMsg) {
  // Status 'E' marks a related value that could not be read. An exception that escapes a check is
  // marked "F" by HardCodedCheck instead.
  call.status = 'E';
  call.ErrNbr = nbr;
  call.ErrSrc = src;
  call.ErrDscr = dscr;
  Answer(call.results, {{"", "R", msg}});
}

// The current value of val_no for the beam (" " for a notice-level field);
// false after FailedRead with message msg.
bool Read(CheckCall& call, const std::string& beam, int16_t val_no, Value& out, int16_t msg = kReadFailedMsg) {
  // When this returns false the results and the error are already filled in, so the check has
  // nothing left to do but return.
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo(beam, " ", 0, val_no, out, nbr, src, dscr, flag);
  // Both flags mean that no usable value came back. Whatever else the flag holds, the initial " "
  // included, counts as read, even when the value itself is empty; callers test for that
  // separately.
  if (flag == "S" || flag == "E") {
    FailedRead(call, nbr, src, dscr, msg);
    return false;
  }
  return true;
}

// A read value as a number; false after FailedRead when it is not one.
bool AsNumber(CheckCall& call, const Value& v, double& out) {
  // The conversion error is caught here so that a related value that is no number becomes a
  // run-time result with status 'E'. Left to escape, it would reach HardCodedCheck and turn into
  // status "F".
  try {
    out = basic::CDbl(v);
  } catch (const std::exception& e) {
    int32_t nbr = 0;
    std::string src, dscr;
    FillErrorTriple(e, "", nbr, src, dscr);
    FailedRead(call, nbr, src, dscr);
    return false;
  }
  return true;
}

// Gives the statement back bound but not stepped: the caller's first Step fetches the first row.
// The params must stand in the order of the question marks in sql.
std::unique_ptr<Statement> Query(Connection& cn, const std::string& sql, std::vector<Value> params) {
  auto st = cn.Prepare(sql);
  st->Bind(params);
  return st;
}

// Asks the notice database, never the reference database. An empty answer counts as 0.
int32_t Count(const std::string& sql, std::initializer_list<Value> params) {
  const Value n = CurNtc().NtcDbCn->Scalar(sql, params);
  return n.IsNullOrEmpty() ? 0 : basic::CLng(n);
}

}  // namespace

cValS_Beam::cValS_Beam()
    : FieldValidatorFrame(ClassTraits{.fatal_source = "Error in ValS_Beam class",
                                      .msg_emi_rcp_of_row = true,
                                      .gate_finding_cur_emi_rcp = true,
                                      .record_dpnd_failure = true}) {
  // Creating the object empties the current values of s_beam, so it must be created before
  // ValSBeam stores a beam's values and not between that and a reader of them.
  ResetCurrValues("s_beam");
}

// A column that was never loaded reads as an unset Value, which NoValue treats like a missing one.
// A misspelt column name therefore raises nothing and looks like an empty field.
Value cValS_Beam::Column(std::string_view column) const {
  const auto it = values_.find(column);
  return it == values_.end() ? Value() : it->second;
}

// Changes values_ alone. A check that asks through Read goes to the current values and does not
// see this change; PatternIdCheck writes both for that reason.
void cValS_Beam::Column(std::string_view column, Value value) { values_[std::string(column)] = std::move(value); }

// Taken from values_ at the moment the field runs, so a value that an earlier field's check
// replaced is the one validated.
Value cValS_Beam::FieldValue(const FieldRule& rule) { return Column(rule.field); }

void cValS_Beam::FieldStarts(const FieldRule& rule) {
  // Published before the field is validated, whatever it then finds: the
  // group validators of this beam read it.
  if (rule.field == "act_code") CurNtc().CurBeamActCode = Column("act_code");
}

// True means the column is meant for this beam. For an inter-satellite beam of a geostationary
// notice, kGeoGate holds, kGxIssGate does not, and kNgIssGate holds. The answers rest on IsIssBeam
// and ng_r46_beam_, which ValSBeam settles before it runs any field.
bool cValS_Beam::GateHolds(const FieldRule& rule) {
  const NoticeContext& ctx = CurNtc();
  switch (rule.gate) {
    case kGeoGate:
      return ctx.IsGeoNtc;
    case kGxIssGate:
      return ctx.IsGeoNtc && !ctx.IsIssBeam;
    case kNgIssGate:
      return ctx.IsNonGeoNtc || ctx.IsIssBeam;
    // Plan mode opens pattern_id to geostationary beams as well, since the plan checks work with
    // the beam's pattern.
    case kNgIssOrPlanGate:
      return ctx.IsNonGeoNtc || ctx.IsIssBeam || ctx.PlanMode;
    case kNgR46Gate:
      return ng_r46_beam_;
    default:
      return true;
  }
}

void cValS_Beam::FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                               std::string& ValNtcType, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                               std::string& ErrFlag) {
  // The qualified name is needed: inside the class a plain FixISSNtcType finds this member and
  // hides the free function.
  nimbrel::FixISSNtcType(ntcId, BeamName, EmiRcp, ValNtcType, ErrNbr, ErrSrc, ErrDscr, ErrFlag, MixedIssBeam::kBoth);
}

// ---- the driver --------------------------------------------------------------

void cValS_Beam::ValSBeam(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp) {
  // The steps build on each other: label the stores, check the notice, publish the beam in the
  // context, load the row, classify the beam, then run the fields. The fields' gates and checks
  // take the earlier results from the context and from members, not as arguments.
  NoticeContext& ctx = CurNtc();
  keys_ = RowKeys{ntcId, BeamName, EmiRcp, 0, Value()};
  block_ = MessageBlock{ntcId, BeamName, EmiRcp, 0, "notice", "ntc_id", Value(ntcId)};
  RuleStore& store = Rules();
  // Labels the table's current-value slots with this beam before anything is stored, so that none
  // still carries the name or direction of the beam before it.
  for (int i : store.CurValSlotsOfTable("s_beam")) {
    store.CurValBeam[static_cast<size_t>(i)] = BeamName;
    store.CurValEmiRcp[static_cast<size_t>(i)] = EmiRcp;
  }
  // Set before the first step that can fail, because FailRunTime takes its error number from here.
  ctx.ErrBase = kBeamErrBase;

  // Stands before the report is cleared and the current beam is changed, so that a notice it
  // refuses affects neither.
  RequireRunNotice(ntcId, block_, error_, 6, "Beam Class", "Invalid NtcId - as parameter - in beam class ");

  // Findings left from an earlier validation of this beam would be counted by FatalOnBeam and
  // would silence checks that should run again.
  if (ctx.ValMode == "O") {
    std::string table = "s_beam";
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    ClearRepDetScopeBeam(ntcId, table, BeamName, EmiRcp, nbr, src, dscr, flag);
  }

  // From here on FatalOnBeam and the count queries of the checks refer to this beam. Both must be
  // set before the first RunFields.
  ctx.CurBeamName = BeamName;
  ctx.CurEmiRcp = EmiRcp;
  // Describes the place of a failure while the row is still being read; the value stays unset
  // until the row has supplied one.
  block_.TableName = "s_beam";
  block_.FieldName = "beam_name";
  block_.FieldValue = Value();

  // The per-beam state of the group validators is this beam's own, also
  // when the beam is skipped or ends early: nothing of the previous beam
  // may reach this beam's groups.
  const std::string name = basic::Trim(BeamName);
  // Of an API notice, a beam named "ADVP", with or without surrounding spaces, sets IsApiIb, and a
  // beam with another name sets IsApiIa. In other notices both are false. The two decide below
  // which field tables run.
  ctx.IsApiIb = ctx.IsApiNtc && name == "ADVP";
  ctx.IsApiIa = ctx.IsApiNtc && name != "ADVP";
  ctx.IssNtcType.clear();
  ctx.IsIssBeam = false;
  ctx.CurBeamActCode = Value::Null();

  std::string flag = " ";
  GetBeamData(ntcId, BeamName, EmiRcp, flag);
  if (flag == "E") FailRunTime(50, "Beam", "s_beam data couldn't be taken; Routine name GetBeamData in beam class ");
  // Published here as well as in FieldStarts, because a beam with act_code "S" returns before its
  // fields start and its groups still need the code.
  ctx.CurBeamActCode = Column("act_code");
  std::string iss_type;
  block_.FieldValue = Column("beam_name");
  FixISSNtcType(ntcId, name, basic::Trim(Text(Column("emi_rcp"))), iss_type, error_.ErrNbr, error_.ErrSrc,
                error_.ErrDscr, flag);
  ctx.IssNtcType = iss_type;
  // Only "Y" makes it an inter-satellite beam. GateHolds reads this, so it has to be known before
  // the first gated field.
  ctx.IsIssBeam = iss_type == "Y";
  if (flag == "E") {
    FailRunTime(50, "Beam", "the check if it is ISS notice failed; Routine name FixIssNtcType in beam class ");
  }
  // A beam marked "S" gets no field validation and no structure check. The return stands after the
  // context has been filled so that the group validators see this beam's state.
  if (Is(Column("act_code"), "S")) return;

  // In mode "O" the answer held for the whole notice decides; in other modes a beam of a
  // non-geostationary notice is tested by itself. The result opens kNgR46Gate and chooses the rule
  // in AngleCheck.
  if (ctx.ValMode == "O") {
    if (ctx.NgR46Ntc) ng_r46_beam_ = true;
  } else if (ctx.IsNonGeoNtc) {
    std::string result = " ";
    FixNgR46NtcType(ntcId, BeamName, EmiRcp, 0, result, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    if (flag == "E") {
      FailRunTime(50, "Beam",
                  "check for 9.11A freq. bands failed; Routine name FixNgR46NtcType in Common class ");
    }
    if (result == "Y") ng_r46_beam_ = true;
  }

  // The beam's kind picks the tables. Outside plan mode, beam "ADVP" of an API notice runs only
  // the identity and status fields. Another beam of an API notice adds the gain and pattern
  // fields, and the angles when the notice is non-geostationary. A beam of a notice that is not
  // API runs the R46 table too, where the gate judges field by field.
  RunFields(kIdentityFields, keys_, block_, error_);
  RunFields(kStatusFields, keys_, block_, error_);
  if (!ctx.IsApiIb) RunFields(kGainFields, keys_, block_, error_);
  if (!ctx.IsApiNtc) RunFields(kNotApiFields, keys_, block_, error_);
  if (!ctx.IsApiIb) {
    RunFields(kPatternFields, keys_, block_, error_);
    if (ctx.IsNonGeoNtc) RunFields(kAngleFields, keys_, block_, error_);
  }
  if (!ctx.IsApiNtc) RunFields(kNgR46Fields, keys_, block_, error_);
  if (ctx.PlanMode) RunFields(kPlanFields, keys_, block_, error_);

  // Comes after the fields because PatternIdCheck and the others have finished with the row by
  // then. The block is pointed at pattern_id so that a failed registration is reported on that
  // field.
  if (ctx.ValMode == "B" && ctx.HalvexChk) {
    block_.FieldName = "pattern_id";
    block_.FieldValue = Column("pattern_id");
    // The diagram registration catches nothing of its own; its failure is
    // reported and the structure check still runs.
    GoOn(block_, error_, [&] { RegisterBeamsForHalvex(keys_.beam_name, Column("emi_rcp"), Column("pattern_id")); });
  }
  if (ctx.ValMode == "B") BeamStructure();
}

void cValS_Beam::GetBeamData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                             std::string& Flag) {
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);
  // "E" stands both for a row that does not exist and for a read that raised; ValSBeam treats the
  // two alike and ends the beam.
  Flag = " ";
  try {
    // The beam's row read plainly, or through the set when that read cannot
    // stand for it. The rules see what the row holds: a value the record
    // cannot convert (a text in bore_long on a file) is kept as it is, for
    // the field's rules to report, and the columns after it are read; a
    // load that stopped there would leave them empty, and their own checks
    // would report values the row does not hold.
    cS_BEAMset set;
    set.KeepUnconvertedValues();
    std::shared_ptr<cS_BEAM> row;
    // The set's key is notice, direction, name, while this method takes the name before the
    // direction. Swapping the two would look up a beam that does not exist.
    if (!set.ReadFirst(Value(ntcId), Value(EmiRcp), Value(BeamName), row)) {
      set.Init(Value(ntcId), Value(EmiRcp), Value(BeamName));
      row = set.CurrentObject();
    }
    if (!row) {
      Flag = "E";
      return;
    }
    const auto& slots = RowColumnSlots();
    // Each column goes to two places: the current values, which Read asks, and values_, which
    // Column answers from. PlanGainCheck depends on the whole row being stored up front, as it
    // reads the axes 533 and 534 long before those fields are validated.
    for (size_t k = 0; k < std::size(kRowColumns); ++k) {
      const char* column = kRowColumns[k];
      Value value = slots[k] >= 0 ? row->At(static_cast<size_t>(slots[k])) : row->Get(column);
      // The record reads a Null text as "": the rules see the Null.
      if (value.IsString() && value.RawString().empty()) value = Value::Null();
      // A value that cannot be stored is let pass, as it always was.
      SetCurrValueAt(beam_row_slots.Of(k, "s_beam", column), ntcId, BeamName, EmiRcp, 0, value);
      // Moved only after the value has been stored above, since the local is not to be used once
      // its content is gone.
      values_[column] = std::move(value);
    }
  } catch (const std::exception&) {
    Flag = "E";
  }
}

// Records the failure as a run-time message first and then raises. The message takes its place
// from block_, so the caller must have set the table, field and value that describe the failing
// step.
void cValS_Beam::FailRunTime(int16_t msg, const char* source, const char* description) {
  NoticeContext& ctx = CurNtc();
  std::string flag = " ";
  cErrMsg().CreateRunTimeMsg(block_.ntcId, ctx.CurValNo, ctx.CurRulId, msg, block_.BeamName, block_.EmiRcp,
                             block_.GrpId, block_.TableName, block_.FieldName, block_.FieldValue, error_.ErrNbr,
                             error_.ErrSrc, error_.ErrDscr, flag);
  // Once the failure is on record, the error raised is the class's own: ErrBase with the caller's
  // source and description. If recording itself failed, the triple is raised as it stands after
  // that call.
  if (flag != "E") {
    error_.ErrNbr = ctx.ErrBase;
    error_.ErrSrc = source;
    error_.ErrDscr = description;
  }
  RaiseBlock(error_);
}

void cValS_Beam::BeamStructure() {
  NoticeContext& ctx = CurNtc();
  // Must not start at 0. The count stays untouched when no rule for grp applies, and 0 would then
  // be taken for missing groups and reported.
  int32_t count = 99999;
  int16_t seq_no = 0;
  std::string kind, flag = " ";
  EvalNtcStrRules(keys_.beam_name, ctx.CurEmiRcp, 0, "grp", count, seq_no, kind, error_.ErrNbr, error_.ErrSrc,
                  error_.ErrDscr, flag);
  if (flag == "E") {
    // The outcome of recording is kept in its own flag. As in FailRunTime, the class's own error
    // replaces the triple only when the message was recorded.
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(keys_.ntc_id, 9999, "1", 81, keys_.beam_name, ctx.CurEmiRcp, 0, "grp", " ",
                               Value(" "), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, recorded);
    if (recorded != "E") {
      error_.ErrNbr = kBeamErrBase;
      error_.ErrSrc = "s_beam class";
      error_.ErrDscr = "Could not get grp data; Routine name NtcStrValidation in s_beam class ";
    }
    RaiseBlock(error_);
  }
  // No rule for grp (the count untouched) or groups present: nothing to say.
  if (count != 0) return;
  // Message 2 is for a notice with action code "M" outside QXAdm. With code "M" and QXAdm set, or
  // with another code, it is message 1.
  const int16_t msg = basic::Equal(ctx.NtcActCode, Value("M")) && !ctx.QXAdm ? 2 : 1;
  std::string status = " ";
  cErrMsg().CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", msg, keys_.beam_name, ctx.CurEmiRcp, 0, "grp",
                              " ", Value(" "), Value(" "), "grp", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr,
                              status);
}

// ---- the hard-coded checks ---------------------------------------------------

void cValS_Beam::HardCodedCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  // Kept because a check may already have overwritten call.ErrSrc through FailedRead when it
  // raises. The catch below puts this value back and discards the source of the exception.
  const std::string source = call.ErrSrc;
  try {
    switch (call.rule.check) {
      case kSBeamNameCheck:
        return SBeamNameCheck(call);
      case kBeamActCodeCheck:
        return BeamActCodeCheck(call);
      case kGainCheck:
        // In plan mode the gain is compared with the one computed from the beam's ellipse;
        // otherwise it is held against the steerable minimum and the reference limits of the band.
        return ctx.PlanMode ? PlanGainCheck(call) : GainCheck(call);
      case kPntAccCheck:
        if (ctx.NtcType == "G") PntAccCheck(call);
        return;
      case kPatternIdCheck:
        return ctx.PlanMode ? PlanPatternIdCheck(call) : PatternIdCheck(call);
      case kPatternIdXCheck:
        return PlanPatternIdCheck(call);
      case kCoefBCheck:
        return CoefBCheck(call);
      case kAngAlphaCheck:
        return AngleCheck(call, "4", "5");
      case kAngBetaCheck:
        return AngleCheck(call, "6", "7");
      case kDiagGainCheck:
        if (ctx.NtcType != "G") return;
        return ctx.PlanMode ? PlanDiagramCheck(call) : DiagGainCheck(call);
      case kDiagOrbECheck:
        // The plan notices' check records nothing.
        if (!ctx.PlanMode) DiagOrbECheck(call);
        return;
      case kDiagGainXCheck:
        return PlanDiagramCheck(call);
      case kBoreLongCheck:
        return BoreLongCheck(call);
      case kMajAxisCheck:
        return AxisCheck(call, true);
      case kMinAxisCheck:
        return AxisCheck(call, false);
      case kFreqLimitCheck:
        return FreqLimitCheck(call);
      case kSrTypeCheck:
        return SrTypeCheck(call);
      default:
        return;
    }
  } catch (const std::exception& e) {
    // An exception in a check does not leave this method: it becomes status "F" with the number
    // and description of the error. Checks can therefore let a failed conversion or query raise.
    call.status = "F";
    std::string ignored;
    FillErrorTriple(e, "", call.ErrNbr, ignored, call.ErrDscr);
    call.ErrSrc = source;
  }
}

// Looks up the beam in the notice that number 10 refers to. A beam marked "M" that is not there
// under the same name and direction, and names no beam_old either, gets rule "3". For example,
// with notice 500 referred to and present, beam "B1" receiving absent from it and beam_old empty,
// there is one finding; with beam_old given there is none.
void cValS_Beam::SBeamNameCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  // Direction and name are the keys of the search below, so a fatal finding on either makes its
  // answer meaningless.
  if (FatalOnBeam(500) || FatalOnBeam(501)) return;
  if (!(Is(Column("act_code"), "M") && ctx.QXAdm)) return;
  Value referred;
  if (!Read(call, " ", 10, referred, kNoticeReadFailedMsg)) return;
  // A Null related value can read as " ", so both forms mean that no notice is referred to.
  if (NoValue(referred) || Is(referred, " ")) return;
  const int32_t n = basic::CLng(referred);
  // If the notice referred to is not in this database there is nothing to compare with, and the
  // check stays silent instead of reporting the beam as unknown.
  if (Count("SELECT count(*) FROM notice WHERE ntc_id = ?", {Value(n)}) == 0) return;
  const int32_t beams = Count("SELECT count(*) FROM s_beam WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?",
                              {Value(n), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp)});
  if (beams == 0 && NoValue(Column("beam_old"))) Answer(call.results, {{"3", "V", 1}});
}

// A notice with action code "M" needs an action code on its beams too, except under QXAdm. A fatal
// finding on number 6 of the notice, or on this field already, silences the check.
void cValS_Beam::BeamActCodeCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOnNotice(6) || FatalOnBeam(ctx.CurValNo)) return;
  if (ctx.QXAdm) return;
  if (NoValue(call.value) && basic::Equal(ctx.NtcActCode, Value("M"))) Answer(call.results, {{"4", "V", 1}});
}

void cValS_Beam::GainCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOnBeam(ctx.CurValNo)) return;
  // Collected and answered in one go, because the steerable-beam finding can occur together with
  // one from the band test and a second Answer would overwrite the first.
  std::vector<RuleResults::Entry> pending;
  if (!ctx.IsApiNtc && Is(Column("f_steer"), "Y")) {
    // A gain without a value counts as below the least of a steerable beam.
    if (call.value.IsNullOrEmpty() || basic::CSng(call.value) < 24.2F) pending.push_back({"3", "V", 1});
  }
  if (ctx.ValMode == "O") return;

  // The groups' ranges read here answer the group validator's question
  // after them.
  const std::vector<GroupAssgnRange> ranges = BeamAssgnRanges(ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp);
  const bool any = !ranges.empty();
  // Start values that a real frequency in MHz replaces at once. Groups spanning 10700 to 10950 and
  // 11200 to 11450 leave lowest at 10700 and highest at 11450, so the beam is judged by its whole
  // span and not group by group.
  double lowest = 1000000;
  double highest = 0;
  for (const GroupAssgnRange& range : ranges) {
    int32_t grp_id = 0;
    WholeGrpId(range.grp_id, grp_id);
    if (!range.min.IsNullOrEmpty()) {
      const double lo = AssgnRangeMhz(grp_id, range.min);
      if (lo < lowest) lowest = lo;
    }
    if (!range.max.IsNullOrEmpty()) {
      const double hi = AssgnRangeMhz(grp_id, range.max);
      if (hi > highest) highest = hi;
    }
  }
  // Without any range no band can be chosen. This is a run-time result ("R"), not a finding
  // against the gain, and it joins a steerable-beam finding already pending.
  if (!any) {
    pending.push_back({"3", "R", kNoAssignmentMsg});
    return AnswerAll(call.results, pending);
  }

  // A beam without a gain has nothing to hold against the band's limits
  // (the basic rules report it missing).
  if (NoValue(call.value)) {
    if (!pending.empty()) AnswerAll(call.results, pending);
    return;
  }
  const float gain = basic::CSng(call.value);
  const ReferenceStore::RfGainArrays& rows = Refs().RfGain;
  bool known = false;
  bool accepted = false;
  // A row applies when lowest lies in its lower-edge range and highest in its upper-edge range,
  // limits included. Rows are tried until one accepts the gain. If an applicable "S" row allows 20
  // to 50, a gain of 35 passes; a gain of 55 passes only if another applicable row allows it.
  for (int i = 1; i <= Refs().RfGainCount && !accepted; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!(rows.freq_lo_fr[k] <= lowest && lowest <= rows.freq_lo_to[k] && rows.freq_hi_fr[k] <= highest &&
          highest <= rows.freq_hi_to[k])) {
      continue;
    }
    known = true;
    accepted = rows.gain_type[k] == "S" && rows.gain_min[k] <= gain && gain <= rows.gain_max[k];
  }
  // A span that no reference row covers gives no finding. Rule "4" needs at least one applicable
  // row and none that accepts; an applicable row of a gain_type other than "S" makes the band
  // known but cannot accept.
  if (known && !accepted) pending.push_back({"4", "V", 1});
  if (!pending.empty()) AnswerAll(call.results, pending);
}

// Compares the stated gain with 10 * log10(27843 / (minor * major)), both axes in degrees. Axes of
// 1 and 2 give 27843 / 2 = 13921.5 and so about 41.44 dB: a stated 41.5 passes, while 41.6 is more
// than 0.1 away and gets rule "3".
void cValS_Beam::PlanGainCheck(CheckCall& call) {
  if (FatalOnBeam(CurNtc().CurValNo)) return;
  if (NoValue(call.value)) return;
  Value pattern, minor, major;
  // The chain stops at the first failed read, which has already filled in the call, so a later
  // read cannot overwrite its error.
  if (!Read(call, call.keys.beam_name, 514, pattern) || !Read(call, call.keys.beam_name, 534, minor) ||
      !Read(call, call.keys.beam_name, 533, major)) {
    return;
  }
  // The separate test for unset values matters because Visual Basic's IsNumeric, whose manner
  // these routines follow, accepts Empty as a number.
  if (!basic::IsNumeric(minor) || !basic::IsNumeric(major) || minor.IsEmpty() || major.IsEmpty()) return;
  const double a = basic::CDbl(minor);
  const double b = basic::CDbl(major);
  // An axis of 0 leaves no product to divide by, so there is no computed gain to compare with.
  if (a == 0 || b == 0) return;
  double ellipse = 0;
  try {
    ellipse = basic::CDbl(Log10(Value(27843.0 / (a * b)))) * 10;
  } catch (const Error& e) {
    // No logarithm: the axes are of opposite signs, or too great for their
    // product to be a number. The gain is not at fault but an axis: the
    // negative one, else the greater (the major axis of two equal ones).
    const bool minor_at_fault = (a < 0) != (b < 0) ? a < 0 : std::fabs(a) > std::fabs(b);
    // Raised again under the name and value of the axis, not of the gain field being validated.
    // With a minor axis of -0.5 and a major axis of 2 the signs differ and the minor one is
    // negative, so min_axis is named. HardCodedCheck then records the error.
    throw StoredValueError(e, "s_beam", minor_at_fault ? "min_axis" : "maj_axis", minor_at_fault ? minor : major);
  }
  if (std::fabs(basic::CDbl(call.value) - ellipse) > 0.1) Answer(call.results, {{"3", "V", 1}});
}

void cValS_Beam::PntAccCheck(CheckCall& call) {
  // The limit is derived from the gain, so a fatal finding on 504 makes the comparison pointless.
  // The gain field has run by now because its table comes first.
  if (FatalOnBeam(504) || FatalOnBeam(505)) return;
  const Value pnt_acc = Column("pnt_acc");
  if (pnt_acc.IsNullOrEmpty()) return;
  // Without a gain there is no limit to hold the accuracy against (the
  // gain's own rules report it missing).
  const Value gain = Column("gain");
  if (NoValue(gain)) return;
  const double width = BeamwidthOfGain(StoredDouble("s_beam", "gain", gain));
  // The column holds single precision: compare there, so that a stated
  // accuracy equal to the limit passes.
  if (basic::CSng(pnt_acc) > static_cast<float>(width)) {
    Answer(call.results, {{"4", "V", 1}});
    // The limit goes along with the finding as its parameter, in the double precision it was
    // computed in and not in the rounded form used for the comparison.
    call.param = basic::ToText(Value(width));
  }
}

namespace {

// The first usable reference pattern of a pattern id: type, A and B; no row
// for a pattern id that is no number.
bool FindPattern(const Value& pattern_id, Value& type, Value& coef_a, Value& coef_b) {
  // Tested first because the conversion further down would raise on a text. An id that is no
  // number thus counts as an unknown pattern, not as a failure.
  if (!basic::IsNumeric(pattern_id)) return false;
  // Patterns live in the reference database, not the notice's. The IS NULL part is needed because
  // in SQL a comparison of NULL with 'O' is not true, and rows without a sub type would otherwise
  // be lost.
  auto st = Query(*CurNtc().RefDbCn,
                  "SELECT pattern, coefa, coefb FROM rf_ant_type WHERE pattern_id = ? "
                  "AND (f_sub_type <> 'O' OR f_sub_type IS NULL)",
                  {Value(basic::CDbl(pattern_id))});
  // The three outputs are left untouched when there is no row, so callers must not rely on them
  // after false.
  if (!st->Step()) return false;
  type = st->Get(0);
  coef_a = st->Get(1);
  coef_b = st->Get(2);
  return true;
}

}  // namespace

// The pattern decides the antenna type and coefficients of the beam. A known id replaces what the
// row held in those columns, an unknown id clears them to Null and gets rule "5", and an empty id
// leaves the row's own values to be validated as they are.
void cValS_Beam::PatternIdCheck(CheckCall& call) {
  if (NoValue(call.value)) return;
  Value type = Value::Null();
  Value coef_a = Value::Null();
  Value coef_b = Value::Null();
  if (!FindPattern(call.value, type, coef_a, coef_b)) {
    type = coef_a = coef_b = Value::Null();
    Answer(call.results, {{"5", "V", 1}});
  }
  // The ant_type, coefa and coefb validators that follow see the pattern's.
  const NoticeContext& ctx = CurNtc();
  const std::pair<const char*, Value> found[] = {{"ant_type", type}, {"coefa", coef_a}, {"coefb", coef_b}};
  for (const auto& [column, value] : found) {
    // Both stores must change together: the following fields take their value from values_, while
    // rules that ask for the current value look in the other one.
    values_[column] = value;
    std::string flag = " ";
    SetCurrValue(ctx.CurNtcId, call.keys.beam_name, call.keys.emi_rcp, 0, "s_beam", column, value, flag);
  }
}

// Serves pattern_id in plan mode as well as pattern_id_x. It only asks whether the pattern exists
// and leaves ant_type, coefa and coefb alone; writing them for pattern_id_x would put the second
// pattern's values in the place of the first's.
void cValS_Beam::PlanPatternIdCheck(CheckCall& call) {
  if (NoValue(call.value)) return;
  Value type, coef_a, coef_b;
  if (!FindPattern(call.value, type, coef_a, coef_b)) Answer(call.results, {{"4", "V", 1}});
}

// Type "A-B*LOG(FI)" needs at least one of the two coefficients; a different type, or no type,
// must have neither. So that type with coefa 29 and coefb empty passes, with both empty it gets
// rule "6", and another type with coefa 29 gets it as well.
void cValS_Beam::CoefBCheck(CheckCall& call) {
  const bool present = !NoValue(Column("coefa")) || !NoValue(Column("coefb"));
  const Value type = Column("ant_type");
  bool wrong = false;
  if (NoValue(type)) {
    wrong = present;
  } else if (basic::Trim(Text(type)) == "A-B*LOG(FI)") {
    wrong = !present;
  } else {
    wrong = present;
  }
  if (wrong) Answer(call.results, {{"6", "V", 1}});
}

// Reports an angle that is missing although the beam needs it. A beam flagged by ng_r46_beam_ gets
// flag_rule, except under IsApiIa; failing that, sr_type "A" or "P" gives sensor_rule. Only one
// can apply: an unflagged beam with sr_type "P" and no alpha gets "5", and without beta "7".
void cValS_Beam::AngleCheck(CheckCall& call, const char* flag_rule, const char* sensor_rule) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOnBeam(ctx.CurValNo)) return;
  if (ctx.ValMode == "O") return;
  // Value 201 is consulted only when it has no fatal finding. If it has one, the "D" exemption is
  // not applied and the angle is judged by the beam alone.
  if (!FatalOnNotice(201)) {
    Value ref_body;
    if (!Read(call, " ", 201, ref_body)) return;
    if (Is(ref_body, "D")) return;
  }
  if (!NoValue(call.value)) return;
  const Value sr_type = Column("sr_type");
  if (ng_r46_beam_ && !ctx.IsApiIa) {
    Answer(call.results, {{flag_rule, "V", 1}});
  } else if (Is(sr_type, "A") || Is(sr_type, "P")) {
    Answer(call.results, {{sensor_rule, "V", 1}});
  }
}

// Requires a gain diagram. The message is 3 for a beam with act_code "M" outside QXAdm and 1
// otherwise; the beam's own code counts here, not the notice's as in BeamStructure.
void cValS_Beam::DiagGainCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  if (!NoValue(call.value)) return;
  const int16_t msg = Is(Column("act_code"), "M") && !ctx.QXAdm ? 3 : 1;
  Answer(call.results, {{"4", "V", msg}});
}

void cValS_Beam::PlanDiagramCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  if (FatalOnBeam(ctx.CurValNo)) return;
  Value pattern;
  Read(call, call.keys.beam_name, 514, pattern);
}

// An orbital diagram is required as soon as one assignment of the beam overlaps a reference band.
// The frequencies are read from freq directly, in the key order of the query: direction, name,
// notice.
void cValS_Beam::DiagOrbECheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  if (FatalOnBeam(ctx.CurValNo)) return;
  auto st = Query(*ctx.NtcDbCn,
                  "SELECT freq_min, freq_max, grp_id, seq_no FROM freq WHERE emi_rcp = ? AND beam_name = ? AND "
                  "ntc_id = ?",
                  {Value(ctx.CurEmiRcp), Value(ctx.CurBeamName), Value(ctx.CurNtcId)});
  // An edge that is no number names its place.
  const auto number = [&st](const Value& v, const char* field) {
    // An empty edge counts as 0 MHz. Group and sequence number are fetched from the current row
    // only to name the place of an edge that cannot be converted, so the lambda must be called
    // before the next Step.
    return NoValue(v) ? 0.0 : FreqEdgeMhz(field, v, st->Get(2), st->Get(3));
  };
  const ReferenceStore& refs = Refs();
  const ReferenceStore::RfFreqBidArrays& bands = refs.RfFreqBid;
  bool any = false;
  bool overlap = false;
  Value lo, hi;  // refilled by each row
  // One overlap settles the question, so neither further rows nor further bands are read after it.
  while (!overlap && st->Step()) {
    any = true;
    st->Read(0, lo);
    st->Read(1, hi);
    const double lower = number(lo, "freq_min");
    const double upper = number(hi, "freq_max");
    for (int k = 1; k <= refs.RfFreqBidCount; ++k) {
      const auto i = static_cast<size_t>(k);
      // Both comparisons are strict, so merely touching a band is no overlap. For a band from
      // 12200 to 12700, an assignment from 12000 to 12200 does not count and one from 12000 to
      // 12210 does.
      if (lower < bands.freq_to[i] && upper > bands.freq_fr[i]) {
        overlap = true;
        break;
      }
      // Relies on the bands being sorted by their lower edge: once one starts above the
      // assignment, the later ones do too. With unsorted bands an overlap could be missed.
      if (bands.freq_fr[i] > upper) break;
    }
  }
  // A beam without a single assignment gets the run-time result even when a diagram is present,
  // because it cannot be said whether one is needed.
  if (!any) return Answer(call.results, {{"3", "R", kNoAssignmentMsg}});
  if (overlap && NoValue(call.value)) {
    const int16_t msg = Is(Column("act_code"), "M") && !ctx.QXAdm ? 2 : 1;
    Answer(call.results, {{"3", "V", msg}});
  }
}

// Reports a boresight from which the satellite lies below the horizon. Latitude and satellite
// longitude come from other fields, so fatal findings on 532 or 101, like one on this field, end
// the check before they are used.
void cValS_Beam::BoreLongCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOnBeam(ctx.CurValNo) || FatalOnBeam(532) || FatalOnNotice(101)) return;
  // The boresight is optional: without its longitude, its latitude or the
  // satellite's longitude there is no elevation to test, and the rules of
  // the missing field say whether it must be given.
  if (NoValue(call.value)) return;
  Value lat_value, sat_long_value;
  if (!Read(call, call.keys.beam_name, 532, lat_value) || !Read(call, " ", 101, sat_long_value)) return;
  if (Blank(lat_value) || Blank(sat_long_value)) return;
  double lat = 0;
  double sat_long = 0;
  if (!AsNumber(call, lat_value, lat) || !AsNumber(call, sat_long_value, sat_long)) return;
  const double bore_long = basic::CDbl(call.value);
  const double rad = ctx.Pi / 180;
  // The cosine of the angle at the Earth's centre between the boresight point and the point below
  // the satellite, which stands over the equator.
  const double c = std::cos(lat * rad) * std::cos((bore_long - sat_long) * rad);
  // 6.62: the radius of the geostationary orbit in Earth radii.
  const double n = 6.62 * c - 1;
  // The distance from boresight to satellite in Earth radii by the law of cosines, 13.24 being 2 *
  // 6.62; n / d is then the sine of the elevation. Straight below the satellite c = 1, n = 5.62
  // and d = 5.62, so 90 degrees. A quarter turn away c = 0 and n = -1, so the elevation is
  // negative and rule "2" applies. The sign changes where c = 1 / 6.62, about 81.3 degrees away.
  const double d = std::sqrt(6.62 * 6.62 + 1 - 13.24 * c);
  if (d == 0) return;
  if (ArcSin(n / d) < 0) Answer(call.results, {{"2", "V", 1}});
}

// One body for both axes; major only selects the rule ids and the error source. The lower limit
// depends on the band or on the plan and direction, while the upper one is the same throughout.
void cValS_Beam::AxisCheck(CheckCall& call, bool major) {
  const NoticeContext& ctx = CurNtc();
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, status = " ";
  CountFatalFindingsGrp(ctx.CurNtcId, call.keys.grp_id, ctx.CurValNo, exists, nbr, src, dscr, status);
  if (exists) return;
  if (NoValue(call.value)) return;
  const float axis = basic::CSng(call.value);
  constexpr float kUpper = 17.38F;
  const char* rule = nullptr;
  int16_t msg = 0;
  // Notes the rule and message without answering yet: message 1 below the lower limit, 2 above
  // 17.38, and the limits themselves pass. In band "Ku" a major axis of 0.5 gives rule "4.2" with
  // message 1, and one of 20 gives message 2. Both sides are single precision, so a stated 0.8
  // equals the limit.
  const auto limits = [&](float lower, const char* rule_id) {
    if (axis < lower) {
      rule = rule_id;
      msg = 1;
    } else if (axis > kUpper) {
      rule = rule_id;
      msg = 2;
    }
  };
  const Value emi_rcp = Column("emi_rcp");
  if (ctx.ValCat56) {
    std::string band, band_src, band_dscr, flag;
    GetBandType(call.keys.beam_name, Text(emi_rcp), call.keys.grp_id, 539, 540, band, band_src, band_dscr, flag);
    if (flag == "E") {
      call.ErrNbr = ctx.ErrBase;
      call.ErrSrc = major ? "Subroutine validation of maj_axis " : "Subroutine validation of min_axis ";
      call.ErrDscr = "Band type not found ";
      return;
    }
    // A band type other than "Ku" or "C" sets no limit here and so gives no finding.
    if (band == "Ku") limits(0.8F, major ? "4.2" : "5.2");
    if (band == "C") limits(1.6F, major ? "4.1" : "5.1");
  }
  if (ctx.ValCat12) {
    Value plan;
    if (!Read(call, " ", 15, plan)) return;
    const std::string plan_id = Text(plan);
    // Plan "30_2" depends on the direction: a receiving beam may go down to 0.6, an emitting one
    // only to 0.8. A plan not named here sets no limit.
    if (plan_id == "00UP" || plan_id == "00DN" || (plan_id == "30_2" && Is(emi_rcp, "R"))) {
      limits(0.6F, major ? "5.1" : "6.1");
    } else if (plan_id == "30_2" && Is(emi_rcp, "E")) {
      limits(0.8F, major ? "5.2" : "6.2");
    }
  }
  if (rule != nullptr) Answer(call.results, {{rule, "V", msg}});
}

// Used for freq_min and freq_max alike, each judged by itself against the plan bands of the beam's
// direction. An empty value lies in no band and is reported like one outside: rule "3" when
// receiving, "4" when emitting.
void cValS_Beam::FreqLimitCheck(CheckCall& call) {
  const Value emi_rcp = Column("emi_rcp");
  const bool receiving = Is(emi_rcp, "R");
  // Without a valid direction there is no set of bands to choose, so nothing is reported on the
  // frequency.
  if (!receiving && !Is(emi_rcp, "E")) return;
  bool inside = false;
  if (!call.value.IsNullOrEmpty()) {
    const double f = basic::CDbl(call.value);
    for (const FreqBand& b : PlanBandsOf(emi_rcp.RawString())) inside = inside || b.Holds(f);
  }
  if (!inside) Answer(call.results, {{receiving ? "3" : "4", "V", 1}});
}

// Holds the beam's sr_type against that of its groups and, for "A", against the beam of the same
// name in the other direction. An "A" beam can get "5" and "6" together, hence the list.
void cValS_Beam::SrTypeCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  if (NoValue(call.value)) return;
  if (FatalOnBeam(ctx.CurValNo)) return;
  const std::string sr_type = basic::ToText(call.value);
  const Value id(ctx.CurNtcId), beam(ctx.CurBeamName), emi_rcp(ctx.CurEmiRcp);
  constexpr char kGroups[] = "SELECT count(*) FROM grp WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?";
  const int32_t groups = Count(kGroups, {id, emi_rcp, beam});
  // Counts the groups that agree with the beam; a group whose sr_type is Null is not among them,
  // as = does not match NULL. With 3 groups of which 2 are "P", a "P" beam gets rule "4". A beam
  // without groups has 0 in both counts and gets neither "4" nor "5".
  const int32_t same = Count(std::string(kGroups) + " AND sr_type = ?", {id, emi_rcp, beam, Value(sr_type)});
  std::vector<RuleResults::Entry> found;
  if (groups != same && sr_type == "P") found.push_back({"4", "V", 1});
  if (groups != same && sr_type == "A") found.push_back({"5", "V", 1});
  if (sr_type == "A") {
    // Type "A" has to appear in both directions: for a receiving beam the emitting one of the same
    // name is looked for, and the reverse. Rule "6" applies when it is absent or is not of type
    // "A" itself.
    const Value other(ctx.CurEmiRcp == "R" ? "E" : "R");
    if (Count("SELECT count(*) FROM s_beam WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ? AND sr_type = 'A'",
              {id, other, beam}) == 0) {
      found.push_back({"6", "V", 1});
    }
  }
  if (!found.empty()) AnswerAll(call.results, found);
}

}  // namespace nimbrel
