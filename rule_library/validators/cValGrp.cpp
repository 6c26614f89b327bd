#include "cValGrp.h"

#include <cstdint>

#include <array>
#include <exception>
#include <iterator>
#include <span>
#include <utility>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "RuleStore.h"
#include "SharedNoticeQueries.h"
#include "StoredValueError.h"
#include "cErrMsg.h"
#include "cGRPset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kGroupErrBase = 7500;
constexpr char kSrvClsRows[] = "SELECT grp_id, seq_no, stn_cls, nat_srv FROM srv_cls WHERE grp_id = ? ORDER BY seq_no";
// The areas' findings are numbered in the order they are read: in country
// order, as a file reads them through its (grp_id, ctry) index, so that a
// server, which would read them as they were stored, numbers them alike.
constexpr char kSrvAreaRows[] = "SELECT grp_id, ctry FROM srv_area WHERE grp_id = ? ORDER BY ctry";
constexpr char kNoData[] = "Error when getting data in grp class";

// The eirp_nom field's own check: an advance publication under 9.1/IA
// must state the nominal e.i.r.p. Not one of cValGrpChecks.
constexpr int kEirpNomCheck = 1000;

// Who a column is meant for. Where the gate does not hold, a value in the
// column is the gate's finding; on the notices named with each gate the
// column is never looked up (val_no 9999).
enum Gate : int {
  kNoGate,
  kIn911A,        // space notice, group in the 9.11A bands; looked up but on earth stations
  kTypeR,         // earth station of type R; looked up but on space notices
  kTypeROrPlan,   // plan notice, or earth station of type R; looked up but on space notices outside plan mode
  kGeoNotIss,     // geostationary space notice, beam not inter-satellite; looked up but on earth stations
  kSpace,         // space notice; looked up but on earth stations
  kInNgR46Ntc,    // non-geostationary 9.11A space notice; looked up but on earth stations
  kEarthTypeR,    // earth station of type R; always looked up
  kNgIss,         // non-geostationary: inter-satellite beam, or 9.1/IA with an ES class; as kSpace
  kNotIss,        // space notice, beam not inter-satellite; looked up but on earth stations
  kWithNgFss,     // space notice with non-geostationary FSS data; looked up but on earth stations
  kServiceArea,   // inter-satellite space beam, or 9.1/IB with a station class other than ES
};

constexpr FieldRule kLeadFields[] = {
    {.table = "grp", .field = "grp_id", .no_rule_text = kNoData, .adm_msg = 600},
    {.table = "grp", .field = "act_code", .no_rule_text = kNoData, .adm_msg = 601,
     .check = cValGrpChecks::kGrpActCode, .check_when = kModeB},
    {.table = "grp", .field = "page_no", .no_rule_text = kNoData, .adm_msg = 602},
    {.table = "grp", .field = "f_ap30b_art6", .no_rule_text = "Error when validating f_ap30b_art6 in grp class",
     .adm_msg = 607, .runs = kPlanMode, .steps = Steps::kNoDpnd, .check = cValGrpChecks::kFAp30bArt6,
     .check_when = kModeB},
    {.table = "grp", .field = "freq_min", .no_rule_text = "Error when validating freq_min in grp class",
     .adm_msg = 663, .runs = kPlanMode, .steps = Steps::kNoDpnd, .check = cValGrpChecks::kFreqMin},
    {.table = "grp", .field = "freq_max", .no_rule_text = "Error when validating freq_max in grp class",
     .adm_msg = 664, .runs = kPlanMode, .steps = Steps::kNoDpnd, .check = cValGrpChecks::kFreqMax},
    {.table = "grp", .field = "plan_categ", .no_rule_text = "Error when validating plan_categ in grp class",
     .adm_msg = 608, .runs = kPlanMode, .steps = Steps::kBasicCx, .cx_when = kQXAdm},
    {.table = "grp", .field = "plan_status", .no_rule_text = "Error when validating plan_status in grp class",
     .adm_msg = 609, .runs = kPlanMode, .steps = Steps::kBasicCx},
    {.table = "grp", .field = "d_inuse", .no_rule_text = kNoData, .adm_msg = 603, .check = cValGrpChecks::kDInUse,
     .check_when = kModeB},
    {.table = "grp", .field = "prd_valid", .no_rule_text = kNoData, .adm_msg = 604, .gate = kSpace,
     .gate_reason = "space"},
};

// Not on an advance publication under 9.1/IB.
constexpr FieldRule kAdministrationFields[] = {
    {.table = "grp", .field = "op_agcy", .no_rule_text = kNoData, .adm_msg = 605, .check = cValGrpChecks::kOpAgcy,
     .check_when = kModeB},
    {.table = "grp", .field = "adm_resp", .no_rule_text = kNoData, .adm_msg = 606, .check = cValGrpChecks::kAdmResp,
     .check_when = kModeB},
};

constexpr FieldRule kTargetFields[] = {
    {.table = "grp", .field = "tgt_grp_id", .no_rule_text = kNoData, .adm_msg = 635},
};

// Not on an advance publication under 9.1/IB.
constexpr FieldRule kPolarisationFields[] = {
    {.table = "grp", .field = "polar_type", .no_rule_text = kNoData, .adm_msg = 640, .ax_code = "ax97r"},
    {.table = "grp", .field = "polar_ang", .no_rule_text = kNoData, .adm_msg = 641, .ax_code = "ax97r"},
};

// A run-time result of the bandwidth check is reported only: the field ends
// " " and the group goes on, whatever the field's rules reported before it.
constexpr FieldRule kBandwidthFields[] = {
    {.table = "grp", .field = "bdwdth", .no_rule_text = kNoData, .adm_msg = 642, .runs = kNotApi,
     .check = cValGrpChecks::kBdwdth, .check_runtime_recorded_only = true},
};

// Not on an advance publication under 9.1/IB.
constexpr FieldRule kNoiseFields[] = {
    {.table = "grp", .field = "noise_t", .no_rule_text = kNoData, .adm_msg = 643, .check = cValGrpChecks::kGrpNoiseT,
     .check_when = kModeB},
};

// Not on earth-station notices, which state no power of their own here.
constexpr FieldRule kPowerFields[] = {
    {.table = "grp", .field = "pwr_max", .no_rule_text = kNoData, .adm_msg = 644, .runs = kNotApi,
     .check = cValGrpChecks::kPwrMax, .check_when = kModeB},
};

constexpr FieldRule kOperationFields[] = {
    {.table = "grp", .field = "reg_op_fr", .no_rule_text = kNoData, .adm_msg = 1661, .runs = kNotApi,
     .gate = kTypeROrPlan, .gate_reason = "ra"},
    {.table = "grp", .field = "reg_op_to", .no_rule_text = kNoData, .adm_msg = 1662, .runs = kNotApi,
     .gate = kTypeROrPlan, .gate_reason = "ra"},
    {.table = "grp", .field = "observ_cls", .no_rule_text = kNoData, .adm_msg = 1660, .gate = kTypeR,
     .gate_reason = "ra"},
    // The diagram checks' findings carry their (empty) parameter texts.
    {.table = "grp", .field = "diag_area", .no_rule_text = kNoData, .adm_msg = 646, .check = cValGrpChecks::kDiagArea,
     .check_when = kModeB, .gate = kNotIss, .gate_reason = "axiss", .check_param = CheckParam::kAll},
    {.table = "grp", .field = "area_no", .no_rule_text = kNoData, .adm_msg = 647, .runs = kNotApi,
     .check = cValGrpChecks::kAreaNo, .gate = kGeoNotIss, .gate_reason = "axiss"},
    {.table = "grp", .field = "attch_reg", .no_rule_text = kNoData, .adm_msg = 648, .runs = kNotApi,
     .check = cValGrpChecks::kAttchReg, .check_when = kModeB, .gate = kIn911A, .gate_reason = "ngr46"},
    {.table = "grp", .field = "attch_mux", .no_rule_text = kNoData, .adm_msg = 650, .runs = kNotApi,
     .gate = kIn911A, .gate_reason = "ngr46"},
    {.table = "grp", .field = "diag_spect", .no_rule_text = kNoData, .adm_msg = 651, .runs = kNotApi,
     .gate = kIn911A, .gate_reason = "ngr46"},
    {.table = "grp", .field = "gso_sep", .no_rule_text = kNoData, .adm_msg = 652, .runs = kNotApi, .gate = kWithNgFss,
     .gate_reason = "ngr46"},
    {.table = "grp", .field = "f_no_intfr", .no_rule_text = kNoData, .adm_msg = 655, .runs = kNotApi},
    {.table = "grp", .field = "bdwdth_aggr", .no_rule_text = kNoData, .adm_msg = 656, .runs = kNotApi,
     .gate = kSpace, .gate_reason = "space", .all_basic_findings = true, .gate_ntc_code = "all"},
    {.table = "grp", .field = "pfd_pk_7g", .no_rule_text = kNoData, .adm_msg = 662, .runs = kNotApi,
     .check = cValGrpChecks::kPfdPk7g, .gate = kInNgR46Ntc, .gate_reason = "ngr46", .all_basic_findings = true},
};

// Earth stations outside plan mode only; the gate's reason names the
// non-geostationary FSS data where the notice has them.
constexpr FieldRule kElevationFields[] = {
    {.table = "grp", .field = "elev_min", .no_rule_text = kNoData, .adm_msg = 1658, .runs = kNotApi,
     .gate = kEarthTypeR, .gate_reason = ""},
};
constexpr FieldRule kElevationNgFssFields[] = {
    {.table = "grp", .field = "elev_min", .no_rule_text = kNoData, .adm_msg = 1658, .runs = kNotApi,
     .gate = kEarthTypeR, .gate_reason = "ngr46"},
};

constexpr FieldRule kTailFields[] = {
    {.table = "grp", .field = "eirp_nom", .no_rule_text = kNoData, .adm_msg = 667, .steps = Steps::kNoDpnd,
     .check = kEirpNomCheck, .check_when = kModeB, .gate = kNgIss, .gate_reason = "ngiss"},
    {.table = "grp", .field = "ra_stn_type", .no_rule_text = kNoData, .adm_msg = 1663, .gate = kTypeR,
     .gate_reason = "ra"},
};

// After the station classes.
constexpr FieldRule kSensorFields[] = {
    {.table = "grp", .field = "sensitivity", .no_rule_text = kNoData, .adm_msg = 665, .steps = Steps::kBasicCx,
     .gate = kSpace, .gate_reason = "space", .all_basic_findings = true, .gate_ntc_code = "all"},
    {.table = "grp", .field = "sr_type", .no_rule_text = kNoData, .adm_msg = 666, .steps = Steps::kBasicCx,
     .gate = kSpace, .gate_reason = "space", .all_basic_findings = true, .gate_ntc_code = "all"},
};

// One srv_cls row; an advance publication evaluates no cross-check or
// dependency rule of the station class.
constexpr FieldRule kStationClassFields[] = {
    {.table = "srv_cls", .field = "seq_no", .no_rule_text = kNoData, .adm_msg = 630},
    {.table = "srv_cls", .field = "stn_cls", .no_rule_text = kNoData, .adm_msg = 631, .cx_when = kNotApi,
     .check = cValGrpChecks::kStnCls, .check_when = kModeB, .dpnd_when = kNotApi},
    {.table = "srv_cls", .field = "nat_srv", .no_rule_text = kNoData, .adm_msg = 632, .ax_code = "axra",
     .dupl_check = true},
};
// The group without station classes: the class alone, once, without a value.
constexpr std::span<const FieldRule> kNoStationClass(kStationClassFields + 1, 1);

constexpr FieldRule kServiceAreaFields[] = {
    {.table = "srv_area", .field = "ctry", .no_rule_text = kNoData, .adm_msg = 645, .gate = kServiceArea,
     .gate_reason = "axiss"},
};

// The columns of the grp row that the loader stores, after grp_id, with the
// name its failure names them by.
struct RowColumn {
  std::string_view name;  // a view, so that no look-up by it measures the text again
  const char* message_name;
};
constexpr RowColumn kRowColumns[] = {
    {"beam_name", "BeamName"},     {"emi_rcp", "EmiRcp"},          {"act_code", "ActCode"},
    {"page_no", "PageNo"},         {"f_ap30b_art6", "f_ap30b_art6"}, {"plan_categ", "plan_categ"},
    {"plan_status", "plan_status"}, {"freq_min", "freq_min"},      {"freq_max", "freq_max"},
    {"d_inuse", "DateInUse"},      {"prd_valid", "PrdValid"},      {"op_agcy", "OpAgency"},
    {"adm_resp", "AdmResp"},       {"tgt_grp_id", "TgtGrpId"},     {"polar_type", "PolarType"},
    {"polar_ang", "PolarAng"},     {"bdwdth", "Bdwdth"},           {"noise_t", "NoisT"},
    {"observ_cls", "ObdervCls"},   {"reg_op_fr", "RegOpFr"},       {"reg_op_to", "RegOpTo"},
    {"pwr_max", "PwrMax"},         {"diag_area", "DiagArea"},      {"area_no", "AreaNo"},
    {"attch_reg", "AttchReg"},     {"attch_mux", "AttchMux"},      {"diag_spect", "DiagSpect"},
    {"gso_sep", "GsoSep"},         {"prov", "Prov"},               {"srv_code", "SrvCode"},
    {"f_no_intfr", "FNointfr"},
    // Stored under its own name, where the rules of the field look for it.
    {"bdwdth_aggr", "BdwdthAggr"},
    {"pfd_pk_7g", "PfdPkg7g"},     {"elev_min", "ElevMin"},        {"sr_type", "sr_type"},
    {"sensitivity", "sensitivity"}, {"eirp_nom", "eirp_nom"},      {"ra_stn_type", "RaStnType"},
};

static_assert(std::size(kRowColumns) == cValGrp::kRowColumnCount, "the object keeps every stored column");

// The place of a column in kRowColumns, for the columns the loader hands on
// by name; a name not in the list does not compile.
consteval size_t PlaceOf(std::string_view column) {
  for (size_t k = 0; k < std::size(kRowColumns); ++k) {
    if (kRowColumns[k].name == column) return k;
  }
  throw "not a stored column";
}
constexpr size_t kActCode = PlaceOf("act_code");
constexpr size_t kDiagArea = PlaceOf("diag_area");
constexpr size_t kSrType = PlaceOf("sr_type");
constexpr size_t kEmiRcp = PlaceOf("emi_rcp");
constexpr size_t kFreqMin = PlaceOf("freq_min");
constexpr size_t kFreqMax = PlaceOf("freq_max");

// The place of a column in kRowColumns; past its end for a column the
// loader does not store. Asked for every field of every group: an open
// table indexed by a hash of the name's length and its outer letters (each
// name at its hash or the first free slot after it; a name is compared
// whole before it answers), not a general hash map hashing every letter.
class RowColumnPlaces {
 public:
  RowColumnPlaces() {
    static_assert(std::size(kRowColumns) < kSlots / 2, "the table stays at most half full");
    places_.fill(kNone);
    for (size_t k = 0; k < std::size(kRowColumns); ++k) {
      names_[k] = kRowColumns[k].name;
      size_t at = Hash(names_[k]);
      while (places_[at] != kNone) at = (at + 1) % kSlots;
      places_[at] = static_cast<uint8_t>(k);
    }
  }
  size_t Of(std::string_view column) const {
    if (column.empty()) return std::size(kRowColumns);
    for (size_t at = Hash(column);; at = (at + 1) % kSlots) {
      const uint8_t k = places_[at];
      if (k == kNone) return std::size(kRowColumns);
      if (column == names_[k]) return k;
    }
  }

 private:
  static constexpr size_t kSlots = 128;
  static constexpr uint8_t kNone = 0xFF;
  static size_t Hash(std::string_view name) {
    const auto c = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(name[i])); };
    return (name.size() * 131 + c(0) * 31 + c(name.size() - 1) * 7 + c(name.size() / 2)) % kSlots;
  }
  std::array<uint8_t, kSlots> places_{};
  std::array<std::string_view, std::size(kRowColumns)> names_{};
};

size_t RowColumnPlace(std::string_view column) {
  static const RowColumnPlaces places;
  return places.Of(column);
}

// No value: Null, unset, or a text that is empty once trimmed.
bool Absent(const Value& v) { return v.IsNullOrEmpty() || basic::Trim(basic::ToText(v)).empty(); }

// A row's text as the row loops hold it: Null where the stored text is
// empty once trimmed.
Value OrNull(const Value& v) { return Absent(v) ? Value::Null() : v; }

// A column as the loaders keep it: trimmed text, " " for Null.
Value Kept(const Value& v) {
  if (v.IsNullOrEmpty()) return Value(" ");
  if (!v.IsString()) return v;
  const std::string text = basic::Trim(v.RawString());
  return Value(text.empty() ? std::string(" ") : text);
}

// The slots of `table` take the group's keys; with `clear` they also lose
// their value (" ", not set).
void RekeySlots(std::string_view table, const RowKeys& keys, bool clear) {
  RuleStore& store = Rules();
  for (int i : store.CurValSlotsOfTable(table)) {
    const auto k = static_cast<size_t>(i);
    store.CurValBeam[k] = keys.beam_name;
    store.CurValEmiRcp[k] = keys.emi_rcp;
    store.CurValGrpId[k] = keys.grp_id;
    if (clear) {
      store.CurValValue[k] = Value(" ");
      store.CurValSet[k] = 0;
    }
  }
}

}  // namespace

cValGrp::cValGrp()
    : FieldValidatorFrame(ClassTraits{.fatal_source = "Error in Grp class",
                                      .msg_emi_rcp_of_row = true,
                                      .gate_finding_cur_emi_rcp = true}) {
  ResetCurrValues("grp");
}

Value cValGrp::Column(std::string_view column) const {
  const size_t k = RowColumnPlace(column);
  return k < values_.size() ? values_[k] : Value();
}

void cValGrp::ValGrp(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kGroupErrBase;
  keys_ = RowKeys{ntcId, BeamName, EmiRcp, GrpId, Value()};
  grp_.ntcId = ntcId;
  grp_.BeamName = BeamName;
  grp_.EmiRcp = EmiRcp;
  grp_.GrpId = GrpId;
  RekeySlots("grp", keys_, false);
  block_ = MessageBlock{ntcId, BeamName, EmiRcp, GrpId, "grp", "ntc_id", Value(ntcId)};

  RequireRunNotice(ntcId, block_, error_, 15, "grp Class", "Invalid NtcId - as parameter - in grp class ");

  if (ctx.ValMode == "O") {
    std::string table = "grp";
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    ClearRepDetScopeGrp(ntcId, table, GrpId, nbr, src, dscr, flag);
    ctx.CurBeamName = BeamName;
    ctx.CurEmiRcp = EmiRcp;
  }

  ctx.GrpHasEcClass = false;
  ctx.GrpHasEsClass = false;
  grp_.GrpHasEdErClass = false;
  grp_.SrvAreaCount = -1;

  GetGrpData(ntcId, BeamName, EmiRcp, GrpId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    // The group is reported as unread; the run goes on with the next step.
    std::string flag = error_.ErrFlag;
    cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 1, BeamName, EmiRcp, GrpId, "grp", " ",
                               Value(ntcId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    return;
  }
  ctx.CurGrpId = GrpId;
  // A group of action code "S" is left as it stands.
  if (const Value& act = values_[kActCode]; act.IsString() && act.RawString() == "S") return;

  if (ctx.ValMode == "O") {
    if (ctx.NgR46Ntc) grp_.GrpInNgR46Bands = true;
  } else if (ctx.IsNonGeoNtc) {
    std::string result = " ";
    std::string flag = " ";
    block_.FieldName = "grp_id";
    block_.FieldValue = Value(GrpId);
    FixNgR46NtcType(ntcId, BeamName, EmiRcp, GrpId, result, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    if (flag == "E") {
      error_.ErrFlag = "E";
      FailRunTime(50, ctx.CurValNo, ctx.CurRulId, "Grp",
                  "check for 9.11A freq. bands failed; Routine name FixNgR46NtcType in Common class ");
    }
    if (result == "Y") grp_.GrpInNgR46Bands = true;
  }

  int16_t count = 0;
  std::string flag = " ";
  GetSrvClsData(GrpId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  if (flag == "E" || flag == "F") FailAdm(23, "srv_cls", "Grp Class", "Error when getting SrvCls data ");
  GetSrvAreaData(GrpId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  if (flag == "E" || flag == "F") FailAdm(22, "srv_area", "Grp Class", "Error when getting SrvArea data ");
  GetGrpAssgnFreqRange(GrpId);

  GroupFields();
  StationClassRows();
  block_.TableName = "grp";
  RunFields(kSensorFields, keys_, block_, error_);
  ServiceAreaRows();
  if (ctx.ValMode == "B" && cValGrpChecks::ChecksStructure(ctx.PlanMode)) Structure();
}

void cValGrp::GroupFields() {
  const NoticeContext& ctx = CurNtc();
  block_.TableName = "grp";
  // The group id is validated first, and a group id without a rule is an
  // error of the rules database, not of the group: it ends the group before
  // anything is recorded.
  int16_t val_no = 0;
  std::string rule_emi_rcp, flag = " ";
  GetValNo("grp", "grp_id", val_no, rule_emi_rcp, flag);
  if (flag == "S" || flag == "E") throw EntryError(ctx.ErrBase, "Error in GetValNo routine", kNoData);

  RunFields(kLeadFields, keys_, block_, error_);
  if (!ctx.IsApiIb) RunFields(kAdministrationFields, keys_, block_, error_);
  RunFields(kTargetFields, keys_, block_, error_);
  if (!ctx.IsApiIb) RunFields(kPolarisationFields, keys_, block_, error_);
  RunFields(kBandwidthFields, keys_, block_, error_);
  if (!ctx.IsApiIb) RunFields(kNoiseFields, keys_, block_, error_);
  if (!ctx.IsEarthNtc) RunFields(kPowerFields, keys_, block_, error_);
  RunFields(kOperationFields, keys_, block_, error_);
  if (!ctx.PlanMode && !ctx.IsSpaceNtc) {
    RunFields(ctx.NgFssData ? std::span<const FieldRule>(kElevationNgFssFields) : kElevationFields, keys_, block_,
              error_);
  }
  RunFields(kTailFields, keys_, block_, error_);
}

// A station class's seq_no as its column holds it: a 16-bit number, or,
// where a file holds a larger one, that number, for its range rule to
// report; never one wrapped into 16 bits.
Value cValGrp::SeqNoValue(int32_t seq_no) {
  if (seq_no >= INT16_MIN && seq_no <= INT16_MAX) return Value(static_cast<int16_t>(seq_no));
  return Value(seq_no);
}

void cValGrp::StationClassRows() {
  const NoticeContext& ctx = CurNtc();
  block_.TableName = "srv_cls";
  std::string status = " ";
  if (grp_.SrvClsSeqNos.empty()) {
    grp_.CurStnCls = Value::Null();
    SetCurrValue(ctx.CurNtcId, keys_.beam_name, keys_.emi_rcp, keys_.grp_id, "srv_cls", "stn_cls", Value::Null(),
                 status);
    RunFields(kNoStationClass, keys_, block_, error_);
    return;
  }
  for (size_t i = 0; i < grp_.SrvClsSeqNos.size(); ++i) {
    RekeySlots("srv_cls", keys_, true);
    grp_.CurSrvClsSeqNo = grp_.SrvClsSeqNos[i];
    grp_.CurStnCls = OrNull(grp_.SrvClsStnCls[i]);
    grp_.CurNatSrv = OrNull(grp_.SrvClsNatSrv[i]);
    const std::pair<const char*, Value> row[] = {{"seq_no", SeqNoValue(grp_.CurSrvClsSeqNo)},
                                                 {"stn_cls", grp_.CurStnCls},
                                                 {"nat_srv", grp_.CurNatSrv}};
    for (const auto& [field, value] : row) {
      status = ' ';
      SetCurrValue(keys_.ntc_id, keys_.beam_name, keys_.emi_rcp, keys_.grp_id, "srv_cls", field, value, status);
    }
    RunFields(kStationClassFields, keys_, block_, error_);
  }
}

void cValGrp::ServiceAreaRows() {
  block_.TableName = "srv_area";
  for (const Value& ctry : grp_.SrvAreaCtry) {
    RekeySlots("srv_area", keys_, true);
    // The country is not stored for the rules: their slots stay empty.
    cur_ctry_ = OrNull(ctry);
    RunFields(kServiceAreaFields, keys_, block_, error_);
  }
}

void cValGrp::Structure() {
  std::string table;
  std::string flag = " ";
  block_.TableName = "grp";
  block_.FieldName = ' ';
  block_.FieldValue = Value(" ");
  // A check that stops on an unexpected error is reported and the group
  // still ends normally.
  GoOn(block_, error_, [&] { checks_.ValidateNtcStrGrp(table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag); });
  if (flag != "E" && flag != "F") return;
  // The run-time finding names the table and carries the check's error;
  // the group ends with the class's.
  block_.TableName = table;
  error_.ErrFlag = ' ';
  FailRunTime(81, 9999, "1", "grp class",
              "Could not get data below grp; Routine name ValidateNtcStrGrp in grp class ");
}

void cValGrp::FailRunTime(int16_t msg, int16_t val_no, const std::string& rul_id, const char* source,
                          const char* description) {
  NoticeContext& ctx = CurNtc();
  // The recorder leaves the flag as it was when it succeeds: a step that
  // failed with "E" raises its own error, " " the class's texts.
  std::string flag = error_.ErrFlag;
  cErrMsg().CreateRunTimeMsg(block_.ntcId, val_no, rul_id, msg, block_.BeamName, block_.EmiRcp, block_.GrpId,
                             block_.TableName, block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc,
                             error_.ErrDscr, flag);
  if (flag != "E") {
    error_.ErrNbr = ctx.ErrBase;
    error_.ErrSrc = source;
    error_.ErrDscr = description;
  }
  if (error_.ErrNbr == 0) error_.ErrNbr = ctx.ErrBase;
  RaiseBlock(error_);
}

void cValGrp::FailAdm(int16_t msg, const char* table, const char* source, const char* description) {
  NoticeContext& ctx = CurNtc();
  std::string flag = " ";
  cErrMsg().CreateAdmMsg(block_.ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, table, "grp_id",
                         Value(block_.GrpId), msg, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  if (flag != "E") {
    error_.ErrNbr = ctx.ErrBase;
    error_.ErrSrc = source;
    error_.ErrDscr = description;
  }
  if (error_.ErrNbr == 0) error_.ErrNbr = ctx.ErrBase;
  RaiseBlock(error_);
}

// ---- loaders ------------------------------------------------------------------

namespace {

// Where each of kRowColumns is in the group record, found once, not by a
// search through the record's columns per column and group (-1 for a name
// the record lacks, which is then asked for by name and fails as such).
const std::array<int, std::size(kRowColumns)>& RowColumnSlots() {
  static const std::array<int, std::size(kRowColumns)> slots = [] {
    std::array<int, std::size(kRowColumns)> out{};
    const cGRP probe;
    for (size_t k = 0; k < out.size(); ++k) out[k] = probe.ColumnIndex(kRowColumns[k].name);
    return out;
  }();
  return slots;
}

// The current-value slots of the group row's columns (kRowColumns, then
// grp_id), found once per thread (see CurValSlots).
constinit thread_local CurValSlots<std::size(kRowColumns) + 1> grp_row_slots;

}  // namespace

void cValGrp::GetGrpData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                         int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  NoticeContext& ctx = CurNtc();
  cTamblinParam param;
  param.Cn(ctx.NtcDbCn);
  Status = " ";
  // The store's answer for one column; false after a value it could not take.
  const auto store = [&](size_t k, std::string_view column, const Value& value, const char* message_name) {
    if (SetCurrValueAt(grp_row_slots.Of(k, "grp", column), ntcId, BeamName, EmiRcp, GrpId, value)) return true;
    Status = 'E';
    ErrNbr = ctx.ErrBase;
    ErrSrc = " error in subroutine SetCurrValue called from grp class ";
    ErrDscr = std::string(" invalid index or invalid field name when processing ") + message_name;
    return false;
  };
  try {
    // The group's row read plainly without the set's station classes and
    // beam group, none of which is used here, and the group's srv_cls rows
    // read once, for GetSrvClsData: the set's own read of the classes takes
    // fewer columns of the same rows, so it fails only where this one does,
    // and then (or where the plain read cannot stand for the set's) the set
    // reads as ever and meets its faults as ever.
    srv_cls_read_ = false;
    std::shared_ptr<cGRP> row;
    if (cGRPset().ReadFirstRowOnly(Value(BeamName), Value(EmiRcp), Value(ntcId), Value(GrpId), row) && row) {
      srv_cls_read_ = ReadSrvClsRows(GrpId);
    }
    if (!srv_cls_read_) {
      cGRPset set;
      if (!set.ReadFirst(Value(BeamName), Value(EmiRcp), Value(ntcId), Value(GrpId), row)) {
        set.Init(Value(BeamName), Value(EmiRcp), Value(ntcId), Value(GrpId));
        row = set.CurrentObject();
      }
    }
    if (!row) Raise(err::kObjectNotSet, "cValGrp:GetGrpData");
    grp_.GrpId = basic::CLng(row->Get("grp_id"));
    if (!store(std::size(kRowColumns), "grp_id", Value(grp_.GrpId), "GrpId")) return;
    const auto& slots = RowColumnSlots();
    for (size_t k = 0; k < std::size(kRowColumns); ++k) {
      const RowColumn& column = kRowColumns[k];
      // Kept in place and stored from there: one copy of the record's value.
      Value& value = values_[k];
      value = slots[k] >= 0 ? row->At(static_cast<size_t>(slots[k])) : row->Get(column.name);
      // The record leaves a Null sr_type Empty; the store keeps the column's
      // Null (read back as " ", a value given), and an empty text as such.
      if (k == kSrType && value.IsEmpty()) value = Value::Null();
      if (!store(k, column.name, value, column.message_name)) return;
    }
    grp_.ActCode = values_[kActCode];
    grp_.DiagArea = values_[kDiagArea];
    grp_.GrpSrType = values_[kSrType];
    grp_.RowEmiRcp = values_[kEmiRcp];
    ctx.CurGrpFreqMin = values_[kFreqMin];
    ctx.CurGrpFreqMax = values_[kFreqMax];
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

bool cValGrp::ReadSrvClsRows(int32_t GrpId) {
  srv_cls_rows_.clear();
  try {
    auto st = CurNtc().NtcDbCn->Prepare(kSrvClsRows);
    st->Bind(std::vector<Value>{Value(GrpId)});
    while (st->Step()) srv_cls_rows_.push_back({st->Get(1), st->Get(2), st->Get(3)});
    return true;
  } catch (const std::exception&) {  // GetSrvClsData meets it again
    srv_cls_rows_.clear();
    return false;
  }
}

namespace {

// A station class's row number as the group keeps it; one that is no
// number names its place.
int32_t SrvClsSeqNo(const Value& stored) {
  return ConvertStored("srv_cls", "seq_no", stored, [](const Value& v) { return basic::CLng(v); });
}

}  // namespace

void cValGrp::GetSrvClsData(int32_t GrpId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc,
                            std::string& ErrDscr, std::string& Status) {
  try {
    if (srv_cls_read_) {
      // The rows of the statement below, read with the group's row; their
      // number is what its count gives (the run writes no srv_cls row).
      Count = basic::CInt(Value(static_cast<int32_t>(srv_cls_rows_.size())));
      if (Count == 0) return;
      grp_.SrvClsSeqNos.clear();
      grp_.SrvClsStnCls.clear();
      grp_.SrvClsNatSrv.clear();
      for (const SrvClsRow& r : srv_cls_rows_) {
        grp_.SrvClsSeqNos.push_back(SrvClsSeqNo(r.seq_no));
        grp_.SrvClsStnCls.push_back(Kept(r.stn_cls));
        grp_.SrvClsNatSrv.push_back(Kept(r.nat_srv));
      }
      return;
    }
    Connection& cn = *CurNtc().NtcDbCn;
    const Value n = cn.Scalar("SELECT count(*) AS n FROM srv_cls WHERE grp_id = ?", {Value(GrpId)});
    Count = n.IsNullOrEmpty() ? int16_t{0} : basic::CInt(n);
    if (Count == 0) return;
    auto st = cn.Prepare(kSrvClsRows);
    st->Bind(std::vector<Value>{Value(GrpId)});
    grp_.SrvClsSeqNos.clear();
    grp_.SrvClsStnCls.clear();
    grp_.SrvClsNatSrv.clear();
    while (st->Step()) {
      grp_.SrvClsSeqNos.push_back(SrvClsSeqNo(st->Get(1)));
      grp_.SrvClsStnCls.push_back(Kept(st->Get(2)));
      grp_.SrvClsNatSrv.push_back(Kept(st->Get(3)));
    }
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValGrp::GetSrvAreaData(int32_t GrpId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc,
                             std::string& ErrDscr, std::string& Status) {
  try {
    Connection& cn = *CurNtc().NtcDbCn;
    // The rows alone, counted as read: the count of the same rows asked
    // first is their number. Where the rows cannot be read, the count is
    // asked first as ever (a group without areas needs no ctry column).
    std::vector<Value> ctry;
    bool read = false;
    try {
      auto st = cn.Prepare(kSrvAreaRows);
      st->Bind(std::vector<Value>{Value(GrpId)});
      while (st->Step()) ctry.push_back(Kept(st->Get(1)));
      read = true;
    } catch (const std::exception&) {  // met again below
    }
    if (read) {
      Count = basic::CInt(Value(static_cast<int32_t>(ctry.size())));
      grp_.SrvAreaCount = Count;
      if (Count == 0) return;
      grp_.SrvAreaCtry = std::move(ctry);
      return;
    }
    const Value n = cn.Scalar("SELECT count(*) AS n FROM srv_area WHERE grp_id = ?", {Value(GrpId)});
    Count = n.IsNullOrEmpty() ? int16_t{0} : basic::CInt(n);
    grp_.SrvAreaCount = Count;
    if (Count == 0) return;
    auto st = cn.Prepare(kSrvAreaRows);
    st->Bind(std::vector<Value>{Value(GrpId)});
    grp_.SrvAreaCtry.clear();
    while (st->Step()) grp_.SrvAreaCtry.push_back(Kept(st->Get(1)));
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValGrp::GetGrpAssgnFreqRange(int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  ctx.CurGrpAssgnMin = Value::Null();
  ctx.CurGrpAssgnMax = Value::Null();
  // The beam's gain check read the same range of each of its groups.
  ReadGroupAssgnRange(GrpId, ctx.CurGrpAssgnMin, ctx.CurGrpAssgnMax);
}

// ---- the frame's hooks --------------------------------------------------------

Value cValGrp::FieldValue(const FieldRule& rule) {
  if (rule.table == "srv_cls") {
    if (rule.field == "seq_no") return SeqNoValue(grp_.CurSrvClsSeqNo);
    return rule.field == "stn_cls" ? grp_.CurStnCls : grp_.CurNatSrv;
  }
  if (rule.table == "srv_area") return cur_ctry_;
  if (rule.field == "grp_id") return Value(grp_.GrpId);
  return Column(rule.field);
}

void cValGrp::FieldStarts(const FieldRule& rule) {
  // The structure check of the group reads the action code, whatever the
  // field's own rules find.
  if (rule.field == "act_code" && rule.table == "grp") CurNtc().CurGrpActCode = values_[kActCode];
}

bool cValGrp::GateHolds(const FieldRule& rule) {
  const NoticeContext& ctx = CurNtc();
  switch (rule.gate) {
    case kIn911A:
      return ctx.IsSpaceNtc && grp_.GrpInNgR46Bands;
    case kTypeR:
    case kEarthTypeR:
      return ctx.IsEarthNtc && ctx.IsTypeR;
    case kTypeROrPlan:
      return ctx.PlanMode || (ctx.IsEarthNtc && ctx.IsTypeR);
    case kGeoNotIss:
      return ctx.IsSpaceNtc && ctx.IsGeoNtc && !ctx.IsIssBeam;
    case kSpace:
      return ctx.IsSpaceNtc;
    case kInNgR46Ntc:
      return ctx.IsSpaceNtc && ctx.NgR46Ntc;
    case kNgIss:
      return ctx.IsNonGeoNtc && (ctx.IsIssBeam || (ctx.IsApiIa && HasSrvClsES(grp_.GrpId)));
    case kNotIss:
      return ctx.IsSpaceNtc && !ctx.IsIssBeam;
    case kWithNgFss:
      return ctx.IsSpaceNtc && ctx.NgFssData;
    case kServiceArea:
      // An inter-satellite beam's areas are always validated; otherwise a
      // country given for a 9.1/IB group whose last class is not ES.
      if (ctx.IsSpaceNtc && ctx.IsIssBeam) return true;
      if (Absent(cur_ctry_)) return false;
      return ctx.IsApiIb && !grp_.CurStnCls.IsNullOrEmpty() && basic::ToText(grp_.CurStnCls) != "ES";
    default:
      return true;
  }
}

bool cValGrp::LookupSkipped(const FieldRule& rule, bool applies) {
  if (applies) return false;
  const NoticeContext& ctx = CurNtc();
  switch (rule.gate) {
    case kNoGate:
    case kEarthTypeR:
      return false;
    case kTypeR:
      return ctx.IsSpaceNtc;
    case kTypeROrPlan:
      return ctx.IsSpaceNtc && !ctx.PlanMode;
    default:
      return ctx.IsEarthNtc;
  }
}

void cValGrp::HardCodedCheck(CheckCall& call) {
  if (call.rule.check == kEirpNomCheck) return EirpNomCheck(call);
  checks_.Run(call.rule.check, call);
}

void cValGrp::DuplicateCheck(CheckCall& call) { checks_.Run(cValGrpChecks::kNatSrv, call); }

void cValGrp::EirpNomCheck(CheckCall& call) {
  if (!CurNtc().IsApiIa || !call.value.IsNullOrEmpty()) return;
  call.results.Recreate(1);
  call.results[1] = {"2", "V", 1};
  call.results.nMsg = 1;
}

}  // namespace nimbrel
