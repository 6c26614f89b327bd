#include "cValOrbit.h"

#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "StoredValueError.h"
#include "cErrMsg.h"
#include "cORBITset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kOrbitErrBase = 7200;
// The texts of a field without a rule: the fields that catch their own
// errors name the geostationary class, as they always have.
constexpr const char* kNoRuleOrbit = "Error when getting data in orbit class";
constexpr const char* kNoRuleGeo = "Error when getting data in geo class";

enum Check : int { kNoCheck, kApoPeriCheck, kPerigArgCheck, kOpHtCheck, kOpHtExpCheck, kRptPrdSsCheck };

// Steps 1 to 10: identity and orbital elements, asked of every plane.
constexpr FieldRule kElementFields[] = {
    {.table = "orbit", .field = "orb_id", .no_rule_text = kNoRuleGeo, .adm_msg = 230},
    {.table = "orbit", .field = "nbr_sat_pl", .no_rule_text = kNoRuleGeo, .adm_msg = 231},
    {.table = "orbit", .field = "inclin_ang", .no_rule_text = kNoRuleGeo, .adm_msg = 233},
    {.table = "orbit", .field = "prd_hh", .no_rule_text = kNoRuleOrbit, .adm_msg = 235},
    {.table = "orbit", .field = "prd_ddd", .no_rule_text = kNoRuleOrbit, .adm_msg = 234},
    {.table = "orbit", .field = "prd_mm", .no_rule_text = kNoRuleOrbit, .adm_msg = 236},
    {.table = "orbit", .field = "apog", .no_rule_text = kNoRuleOrbit, .adm_msg = 237},
    {.table = "orbit", .field = "apog_exp", .no_rule_text = kNoRuleOrbit, .adm_msg = 238},
    {.table = "orbit", .field = "perig", .no_rule_text = kNoRuleOrbit, .adm_msg = 239},
    {.table = "orbit", .field = "perig_exp", .no_rule_text = kNoRuleOrbit, .adm_msg = 240, .check = kApoPeriCheck},
};
// Steps 11 and 12: not asked of an advance publication.
constexpr FieldRule kNodeFields[] = {
    {.table = "orbit", .field = "right_asc", .no_rule_text = kNoRuleOrbit, .adm_msg = 232, .applies_when = kNgR46,
     .gate_reason = "ngr46"},
    {.table = "orbit", .field = "perig_arg", .no_rule_text = kNoRuleGeo, .adm_msg = 241, .check = kPerigArgCheck,
     .applies_when = kNgR46, .gate_reason = "ngr46"},
};
// Steps 13 to 23: the fixed-satellite data of the plane.
constexpr FieldRule kFssFields[] = {
    {.table = "orbit", .field = "op_ht", .no_rule_text = kNoRuleOrbit, .adm_msg = 242, .check = kOpHtCheck,
     .applies_when = kNgFss, .gate_reason = "ngfss"},
    {.table = "orbit", .field = "op_ht_exp", .no_rule_text = kNoRuleOrbit, .adm_msg = 243, .check = kOpHtExpCheck,
     .applies_when = kNgFss, .gate_reason = "ngfss"},
    {.table = "orbit", .field = "f_stn_keep", .no_rule_text = kNoRuleOrbit, .adm_msg = 244, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "rpt_prd_dd", .no_rule_text = kNoRuleOrbit, .adm_msg = 245, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "rpt_prd_hh", .no_rule_text = kNoRuleOrbit, .adm_msg = 246, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "rpt_prd_mm", .no_rule_text = kNoRuleOrbit, .adm_msg = 247, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "rpt_prd_ss", .no_rule_text = kNoRuleOrbit, .adm_msg = 248, .check = kRptPrdSsCheck,
     .applies_when = kNgFss, .gate_reason = "ngfss"},
    {.table = "orbit", .field = "f_precess", .no_rule_text = kNoRuleOrbit, .adm_msg = 249, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "precession", .no_rule_text = kNoRuleOrbit, .adm_msg = 250, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "long_asc", .no_rule_text = kNoRuleGeo, .adm_msg = 251, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "orbit", .field = "keep_rnge", .no_rule_text = kNoRuleGeo, .adm_msg = 252, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
};
// Steps 24 and 25 (their rules' findings name the plane as grp_id), then 26.
constexpr FieldRule kSatelliteFields[] = {
    {.table = "phase", .field = "orb_sat_id", .no_rule_text = kNoRuleGeo, .adm_msg = 260, .applies_when = kNgR46,
     .gate_reason = "ngr46"},
    {.table = "phase", .field = "phase_ang", .no_rule_text = kNoRuleGeo, .adm_msg = 261, .applies_when = kNgR46,
     .gate_reason = "ngr46"},
};
constexpr FieldRule kRefDateField[] = {
    {.table = "phase", .field = "d_ref", .no_rule_text = kNoRuleGeo, .adm_msg = 262, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
};

// The orbit columns kept per plane, in the order of Plane::columns.
constexpr std::string_view kColumns[] = {
    "nbr_sat_pl", "right_asc",  "inclin_ang", "prd_ddd",    "prd_hh",     "prd_mm",     "apog",       "apog_exp",
    "perig",      "perig_exp",  "perig_arg",  "op_ht",      "op_ht_exp",  "f_stn_keep", "rpt_prd_dd", "rpt_prd_hh",
    "rpt_prd_mm", "rpt_prd_ss", "f_precess",  "precession", "long_asc",   "keep_rnge"};
// The columns whose presence says, in mode "O", that the notice has
// fixed-satellite data.
constexpr std::string_view kFssColumns[] = {"op_ht",      "op_ht_exp",  "f_stn_keep", "rpt_prd_dd",
                                            "rpt_prd_hh", "rpt_prd_mm", "rpt_prd_ss", "f_precess",
                                            "precession", "long_asc",   "keep_rnge"};

const Value& Column(const std::vector<Value>& columns, std::string_view name) {
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    if (kColumns[i] == name) return columns[i];
  }
  Raise(err::kItemNotFound, "cValOrbit");
}

// Null, or a value whose text is empty (blanks count as a value).
bool Missing(const Value& v) { return v.IsNull() || basic::ToText(v).empty(); }
// Null, or only blanks.
bool Blank(const Value& v) { return v.IsNull() || basic::Trim(basic::ToText(v)).empty(); }
// Exactly "Y", case and blanks counting.
bool IsY(const Value& v) { return !v.IsNull() && v.IsString() && v.RawString() == "Y"; }

// The notice already has a fatal finding of val_no `val_no`. A failed
// look-up counts as none: the check then runs.
bool FatalFinding(CheckCall& call, int16_t val_no) {
  bool exists = false;
  std::string ignored = call.status;
  CountFatalFindingsNtc(CurNtc().CurNtcId, val_no, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr, ignored);
  return exists;
}

// Error 6 naming the stored value of column `column` of plane orb_id.
StoredValueError OrbitOverflow(const std::string& column, const Value& stored, const Value& orb_id) {
  return StoredValueError(Error(err::kOverflow, "cValOrbit", Error::StandardText(err::kOverflow)), "orbit", column,
                          stored)
      .InRow(0, orb_id);
}

// mantissa·10^exponent in double precision, the values of column `field`
// and of its exponent (field + "_exp") of plane orb_id. An overflow is
// error 6; it, or a value that is no number, names the value's place (the
// exponent's when the power overflows).
double Scaled(const std::string& field, const Value& mantissa, const Value& exponent, const Value& orb_id) {
  const double power = StoredDouble("orbit", field + "_exp", exponent, 0, orb_id);
  const double scale = std::pow(10.0, power);
  const double value = StoredDouble("orbit", field, mantissa, 0, orb_id) * scale;
  if (!std::isfinite(scale)) throw OrbitOverflow(field + "_exp", exponent, orb_id);
  if (!std::isfinite(value)) throw OrbitOverflow(field, mantissa, orb_id);
  return value;
}

// Scaled in single precision, as a height is compared. A product past a
// single's range names the mantissa when it alone is past that range (a
// height of 1e300 km), else the exponent that carries it there.
float ScaledSingle(const std::string& field, const Value& mantissa, const Value& exponent, const Value& orb_id) {
  const double value = Scaled(field, mantissa, exponent, orb_id);
  try {
    return basic::CSng(Value(value));
  } catch (const Error& e) {
    if (e.Number() != err::kOverflow) throw;
  }
  const double alone = StoredDouble("orbit", field, mantissa, 0, orb_id);
  if (std::fabs(alone) > std::numeric_limits<float>::max()) throw OrbitOverflow(field, mantissa, orb_id);
  throw OrbitOverflow(field + "_exp", exponent, orb_id);
}

void OneResult(CheckCall& call, const char* rul_id) {
  call.results.Recreate(1);
  call.results[1] = {rul_id, "V", 1};
  call.results.nMsg = 1;
}

}  // namespace

cValOrbit::cValOrbit() : FieldValidatorFrame(ClassTraits{"Error in orbit class"}) { ResetCurrValues("orbit"); }

std::string cValOrbit::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

void cValOrbit::OrbSatId(const Value& v) { orb_sat_id_ = basic::CInt(v); }

void cValOrbit::ValOrbit(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  if (ctx.IsApiIb) return;
  ctx.ErrBase = kOrbitErrBase;
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 13, "Orbit Class", "Invalid NtcId - as parameter - in orbit class ");
  block_.FieldName = "ntc_type";
  RequireNoticeType(ctx.NtcType == "N", block_, error_, 14, "Orbit Class", "Invalid NtcType in orbit class ");

  block_.TableName = "orbit";
  block_.FieldName = "orb_id";
  block_.FieldValue = orb_id_;
  int16_t count = 0;
  GetOrbitData(ntcId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 20, " ", " ", 0, block_.TableName,
                              block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                              flag);
    if (flag != "E") {
      error_.ErrNbr = kOrbitErrBase;
      error_.ErrSrc = "Notice in orbit class";
      error_.ErrDscr = "orbit data couldn't be taken; Routine name GetOrbitData in orbit class ";
    }
    RaiseBlock(error_);
  }
  if (ctx.ValMode == "O") {
    for (const char* table : {"orbit", "phase"}) {
      std::string name = table, flag = " ";
      int32_t nbr = 0;
      std::string src, dscr;
      ClearRepDetScopeTable(ntcId, name, nbr, src, dscr, flag);
    }
  }

  for (const Plane& plane : planes_) {
    error_.ErrFlag = ' ';
    block_.TableName = "orbit";
    orb_id_ = Value(plane.orb_id);
    ValidatePlaneFields(kElementFields, plane);
    if (ctx.IsApiNtc) continue;
    ValidatePlaneFields(kNodeFields, plane);
    if (ctx.ValMode == "O") {
      ctx.NgFssData = false;
      for (std::string_view column : kFssColumns) {
        if (!Column(plane.columns, column).IsNull()) ctx.NgFssData = true;
      }
    }
    // The height check of op_ht reads the exponent before its own step.
    op_ht_exp_ = Column(plane.columns, "op_ht_exp");
    ValidatePlaneFields(kFssFields, plane);
    ValidateSatellites(ntcId, plane);
  }
}

void cValOrbit::ValidatePlaneFields(std::span<const FieldRule> rules, const Plane& plane) {
  const int32_t ntcId = block_.ntcId;
  const RowKeys keys{ntcId, " ", " ", 0, Value(plane.orb_id)};
  for (const FieldRule& rule : rules) {
    if (rule.field != "orb_id") *Member(rule.field) = Column(plane.columns, rule.field);
    // Stored just before its own validator: the earlier fields' cross-checks
    // see the previous plane's later fields.
    std::string flag = " ";
    SetCurrValue(ntcId, " ", " ", 0, "orbit", std::string(rule.field), FieldValue(rule), flag);
    RunFields(std::span<const FieldRule>(&rule, 1), keys, block_, error_);
  }
}

void cValOrbit::ValidateSatellites(int32_t ntcId, const Plane& plane) {
  block_.TableName = "phase";
  int16_t count = 0;
  ErrorBlock load;
  GetPhaseData(ntcId, plane.orb_id, count, load.ErrNbr, load.ErrSrc, load.ErrDscr, load.ErrFlag);
  if (load.ErrFlag == "E" || load.ErrFlag == "F") {
    // The message names the plane's last field validated.
    std::string flag = " ";
    cErrMsg().CreateAdmMsg(ntcId, " ", " ", 0, block_.TableName, block_.FieldName, block_.FieldValue, 52,
                           load.ErrNbr, load.ErrSrc, load.ErrDscr, flag);
    if (flag != "E") load = {kOrbitErrBase, "Orbit Class", "Error when getting phase data ", "E"};
    RaiseBlock(load);
  }
  const RowKeys plane_keys{ntcId, " ", " ", 0, Value(), plane.orb_id};
  for (const Satellite& satellite : satellites_) {
    ResetCurrValues("phase");
    orb_sat_id_ = satellite.orb_sat_id;
    phase_ang_ = Blank(satellite.phase_ang) ? Value::Null() : satellite.phase_ang;
    d_ref_ = Blank(satellite.d_ref) ? Value::Null() : satellite.d_ref;
    // All three are stored before the first of them is validated.
    for (const FieldRule* rule : {&kSatelliteFields[0], &kSatelliteFields[1], &kRefDateField[0]}) {
      std::string flag = " ";
      SetCurrValue(ntcId, " ", " ", 0, "phase", std::string(rule->field), FieldValue(*rule), flag);
    }
    RowKeys keys = plane_keys;
    keys.seq_no_bgrp = Value(satellite.orb_sat_id);
    error_.ErrFlag = ' ';
    RunFields(kSatelliteFields, keys, block_, error_);
    keys.findings_grp_id.reset();
    RunFields(kRefDateField, keys, block_, error_);
  }
}

void cValOrbit::GetOrbitData(int32_t ntcId, int16_t& OrbitCount, int32_t& ErrNbr, std::string& ErrSrc,
                             std::string& ErrDscr, std::string& Status) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    // The rules see what the rows hold: a value the record cannot convert
    // is kept as it is and the columns after it are read.
    cORBITset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId), Value::Null());
    OrbitCount = static_cast<int16_t>(set.count());
    if (OrbitCount == 0) return;
    planes_.clear();
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      Plane plane;
      plane.orb_id = StoredInteger("orbit", "orb_id", row->orb_id());
      plane.columns.reserve(std::size(kColumns));
      for (std::string_view column : kColumns) plane.columns.push_back(row->Get(column));
      planes_.push_back(std::move(plane));
      std::string next = "NEXT";
      set.Reposition(next);
    }
    OrbitCount = static_cast<int16_t>(planes_.size());
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValOrbit::GetPhaseData(int32_t ntcId, int16_t CurrOrbId, int16_t& PhaseCount, int32_t& ErrNbr,
                             std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  try {
    // The rows as stored: a reference date that is Null stays apart from any date.
    auto st = CurNtc().NtcDbCn->Prepare(
        "SELECT orb_sat_id, phase_ang, d_ref FROM phase WHERE ntc_id = ? AND orb_id = ? ORDER BY orb_sat_id");
    st->Bind(std::vector<Value>{Value(ntcId), Value(CurrOrbId)});
    satellites_.clear();
    while (st->Step()) {
      const Value phase_ang = st->Get(1), d_ref = st->Get(2);
      satellites_.push_back(Satellite{
          .orb_sat_id = StoredInteger("phase", "orb_sat_id", st->Get(0)),
          .phase_ang = phase_ang.IsNull() ? Value(" ") : Value(basic::Trim(basic::ToText(phase_ang))),
          .d_ref = d_ref.IsNull() ? Value(" ") : Value(basic::Trim(basic::ToText(d_ref))),
      });
    }
    PhaseCount = static_cast<int16_t>(satellites_.size());
  } catch (const std::exception& e) {
    satellites_.clear();
    PhaseCount = 0;
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value* cValOrbit::Member(std::string_view field) {
  const std::pair<std::string_view, Value*> members[] = {
      {"orb_id", &orb_id_},         {"nbr_sat_pl", &nbr_sat_pl_}, {"right_asc", &right_asc_},
      {"inclin_ang", &inclin_ang_}, {"prd_ddd", &prd_ddd_},       {"prd_hh", &prd_hh_},
      {"prd_mm", &prd_mm_},         {"apog", &apog_},             {"apog_exp", &apog_exp_},
      {"perig", &perig_},           {"perig_exp", &perig_exp_},   {"perig_arg", &perig_arg_},
      {"op_ht", &op_ht_},           {"op_ht_exp", &op_ht_exp_},   {"f_stn_keep", &f_stn_keep_},
      {"rpt_prd_dd", &rpt_prd_dd_}, {"rpt_prd_hh", &rpt_prd_hh_}, {"rpt_prd_mm", &rpt_prd_mm_},
      {"rpt_prd_ss", &rpt_prd_ss_}, {"f_precess", &f_precess_},   {"precession", &precession_},
      {"long_asc", &long_asc_},     {"keep_rnge", &keep_rnge_},   {"phase_ang", &phase_ang_},
      {"d_ref", &d_ref_},
  };
  for (const auto& [name, member] : members) {
    if (name == field) return member;
  }
  Raise(err::kItemNotFound, "cValOrbit");
}

Value cValOrbit::FieldValue(const FieldRule& rule) {
  if (rule.field == "orb_sat_id") return Value(orb_sat_id_);
  return *Member(rule.field);
}

void cValOrbit::HardCodedCheck(CheckCall& call) {
  try {
    switch (call.rule.check) {
      case kApoPeriCheck: return XtendValidationOfApoPeri(call);
      case kPerigArgCheck: return PerigArgCheck(call);
      case kOpHtCheck: return XtendValidationOfOpHt(call);
      case kOpHtExpCheck: return XtendValidationOfOpHtExp(call);
      case kRptPrdSsCheck: return XtendValidationOfRptPrdSs(call);
      default: return;
    }
  } catch (const std::exception& e) {
    // A check's own failure keeps the caller's source.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
  }
}

void cValOrbit::XtendValidationOfApoPeri(CheckCall& call) {
  call.results.nMsg = 0;
  kept_apogee_ = 0;
  kept_perigee_ = 0;
  // The elements it compares: the val_nos up to that of perig_exp.
  const int16_t val_no = CurNtc().CurValNo;
  for (int16_t v = static_cast<int16_t>(val_no - 3); v <= val_no; ++v) {
    if (FatalFinding(call, v)) return;
  }
  if (Missing(apog_) || Missing(apog_exp_) || Missing(perig_) || Missing(perig_exp_)) return;
  const double apogee = Scaled("apog", apog_, apog_exp_, orb_id_);
  const double perigee = Scaled("perig", perig_, perig_exp_, orb_id_);
  kept_apogee_ = apogee;
  kept_perigee_ = perigee;
  if (apogee < perigee) OneResult(call, "4");
}

void cValOrbit::PerigArgCheck(CheckCall& call) {
  call.results.nMsg = 0;
  if (CurNtc().ValMode == "O" || !call.value.IsNull()) return;
  if (kept_apogee_ == 0 || kept_perigee_ == 0 || kept_apogee_ == kept_perigee_) return;
  // An elliptical orbit needs its argument of perigee.
  OneResult(call, "3");
}

void cValOrbit::XtendValidationOfOpHt(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalFinding(call, CurNtc().CurValNo)) return;
  if (Missing(op_ht_) || Missing(op_ht_exp_)) return;
  // The height is compared as the single-precision number it is stored as.
  const float h = ScaledSingle("op_ht", op_ht_, op_ht_exp_, orb_id_);
  if (h < 700.0F || h >= 36000.0F) OneResult(call, "2");
}

void cValOrbit::XtendValidationOfOpHtExp(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalFinding(call, CurNtc().CurValNo)) return;
  if (kept_apogee_ == 0 || kept_perigee_ == 0) return;
  if (Missing(op_ht_) || Missing(op_ht_exp_)) return;
  const float h = ScaledSingle("op_ht", op_ht_, op_ht_exp_, orb_id_);
  // A height written as a bound is written counts as that bound: the
  // height's text has 7 digits, the bounds' 15.
  const std::string h_text = basic::CStr(Value(h));
  const std::string apogee_text = basic::CStr(Value(kept_apogee_));
  const std::string perigee_text = basic::CStr(Value(kept_perigee_));
  const float a = basic::CSng(Value(kept_apogee_));
  const float p = basic::CSng(Value(kept_perigee_));
  if ((p >= h || a <= h) && h_text != apogee_text && h_text != perigee_text) OneResult(call, "5");
}

void cValOrbit::XtendValidationOfRptPrdSs(CheckCall& call) {
  call.results.nMsg = 0;
  // Station keeping's own fatal finding switches the check off.
  constexpr int16_t kStationKeepingValNo = 244;
  if (FatalFinding(call, kStationKeepingValNo)) return;
  int filled = 0;
  for (const Value* v : {&rpt_prd_dd_, &rpt_prd_hh_, &rpt_prd_mm_, &rpt_prd_ss_}) {
    if (!Missing(*v)) ++filled;
  }
  if (IsY(f_stn_keep_) && filled == 0) {
    OneResult(call, "3");
  } else if (filled > 0 && filled < 4) {
    OneResult(call, "4");
  }
}

}  // namespace nimbrel
