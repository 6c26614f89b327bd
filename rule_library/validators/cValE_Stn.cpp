/*
 * Validates the e_stn row of one earth-station notice and then its hor_elev rows, recording
 * findings and raising errors. ValEstn loads the row into members, runs the head and station rule
 * tables over them, counts rows in the dependent tables and ends with the horizon. The overrides
 * FieldValue and HardCodedCheck tie a rule to the member that holds its value and to the function
 * that judges it. Checks also read members of other columns, such as long_nom_ and diag_hor_, so
 * the whole row has to be loaded before the first rule runs. Notice data, mode and connection come
 * from the shared context that CurNtc returns.
 */
#include "cValE_Stn.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "Dms.h"
#include "EngineState.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "ReferenceTests.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "StoredColumns.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "StructureRules.h"
#include "cE_STNset.h"
#include "cErrMsg.h"
#include "cHOR_ELEVset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kEstnErrBase = 7200;
constexpr const char* kNoRule = "Error when getting data in Estn class";

// Values for the check member of a FieldRule, which HardCodedCheck switches on. A value added here
// needs a case there, because the default branch returns without a finding.
enum Check : int {
  kNoCheck,
  kCtryCheck,
  kLongSecCheck,
  kLatSecCheck,
  kLongNomCheck,
  kElevMinCheck,
  kAzmFrCheck,
  kAzmToCheck,
  kLatDecCheck,
  kLongDecCheck,
  kFPfdSeCheck,
  kHorAzmCheck,
  kHorElevAngCheck,
};

// The two fields validated even when the station is being suppressed.
constexpr FieldRule kHeadFields[] = {
    {.table = "e_stn", .field = "stn_name", .no_rule_text = kNoRule, .adm_msg = 1000, .steps = Steps::kFull},
    {.table = "e_stn", .field = "sat_name", .no_rule_text = kNoRule, .adm_msg = 1011, .ax_code = "axra"},
};

// The order matters. The checks of long_nom, lat_dec and long_dec first look for fatal findings
// under the numbers of other columns, so sat_name (in the head fields) and the degree, hemisphere,
// minute and second columns have to be judged before them.
constexpr FieldRule kStationFields[] = {
    {.table = "e_stn", .field = "ctry", .no_rule_text = kNoRule, .adm_msg = 1002, .check = kCtryCheck},
    {.table = "e_stn", .field = "long_deg", .no_rule_text = kNoRule, .adm_msg = 1003},
    {.table = "e_stn", .field = "long_ew", .no_rule_text = kNoRule, .adm_msg = 1004},
    {.table = "e_stn", .field = "long_min", .no_rule_text = kNoRule, .adm_msg = 1005},
    {.table = "e_stn", .field = "long_sec", .no_rule_text = kNoRule, .adm_msg = 1006, .check = kLongSecCheck},
    {.table = "e_stn", .field = "lat_deg", .no_rule_text = kNoRule, .adm_msg = 1007},
    {.table = "e_stn", .field = "lat_ns", .no_rule_text = kNoRule, .adm_msg = 1008},
    {.table = "e_stn", .field = "lat_min", .no_rule_text = kNoRule, .adm_msg = 1009},
    {.table = "e_stn", .field = "lat_sec", .no_rule_text = kNoRule, .adm_msg = 1010, .check = kLatSecCheck},
    {.table = "e_stn", .field = "long_nom", .no_rule_text = kNoRule, .adm_msg = 1012, .check = kLongNomCheck,
     .ax_code = "axra"},
    {.table = "e_stn", .field = "diag_hor", .no_rule_text = kNoRule, .adm_msg = 1013, .ax_code = "ax97r"},
    {.table = "e_stn", .field = "elev_min", .no_rule_text = kNoRule, .adm_msg = 1014, .check = kElevMinCheck,
     .ax_code = "ax97"},
    {.table = "e_stn", .field = "azm_fr", .no_rule_text = kNoRule, .adm_msg = 1015, .check = kAzmFrCheck,
     .ax_code = "ax97"},
    {.table = "e_stn", .field = "azm_to", .no_rule_text = kNoRule, .adm_msg = 1016, .check = kAzmToCheck,
     .ax_code = "ax97", .check_param = CheckParam::kOnlyRule, .param_rule = "5"},
    {.table = "e_stn", .field = "ant_alt", .no_rule_text = kNoRule, .adm_msg = 1017, .ax_code = "ax97r"},
    {.table = "e_stn", .field = "elev_max", .no_rule_text = kNoRule, .adm_msg = 1018, .ax_code = "ra"},
    {.table = "e_stn", .field = "lat_dec", .no_rule_text = kNoRule, .adm_msg = 1019, .check = kLatDecCheck},
    {.table = "e_stn", .field = "long_dec", .no_rule_text = kNoRule, .adm_msg = 1020, .check = kLongDecCheck},
    {.table = "e_stn", .field = "f_pfd_se", .no_rule_text = kNoRule, .adm_msg = 1021, .check = kFPfdSeCheck,
     .ax_code = "axra"},
};

// ValidateHorizon indexes this table in step with its arrays of read values and members, so the
// order azm, elev_ang, hor_dist must be kept in all three places.
constexpr FieldRule kHorizonFields[] = {
    {.table = "hor_elev", .field = "azm", .no_rule_text = kNoRule, .adm_msg = 1025, .check = kHorAzmCheck,
     .ax_code = "ax97r"},
    {.table = "hor_elev", .field = "elev_ang", .no_rule_text = kNoRule, .adm_msg = 1026, .check = kHorElevAngCheck,
     .ax_code = "ax97r"},
    {.table = "hor_elev", .field = "hor_dist", .no_rule_text = kNoRule, .adm_msg = 1027, .ax_code = "ax97r"},
};

// The validation numbers of the station's columns, as the fatal gates name them.
constexpr int16_t kLongDeg = 1003, kLongEw = 1004, kLongMin = 1005, kLongSecNo = 1006, kLatDeg = 1007,
                  kLatNs = 1008, kLatMin = 1009, kLatSecNo = 1010, kSatName = 1011, kLongNom = 1012;

// Null, or a text of length 0.
bool Missing(const Value& v) { return v.IsNull() || basic::ToText(v).empty(); }
// Null, or only blanks.
bool Blank(const Value& v) { return v.IsNull() || basic::Trim(basic::ToText(v)).empty(); }

// Prepares the statement on the notice database and binds params in the order of the question
// marks. The caller owns the statement and has to step it to get rows.
std::unique_ptr<Statement> Query(const std::string& sql, std::initializer_list<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

// The notice already holds a fatal finding under one of the numbers. A
// failing count leaves the call's status "E" and counts as none.
bool FatalGate(CheckCall& call, std::initializer_list<int16_t> val_nos) {
  // Stops at the first number that has a finding. Callers then return without a result, so a
  // column already rejected does not bring a second finding on values derived from it.
  for (int16_t val_no : val_nos) {
    bool exists = false;
    CountFatalFindingsNtc(CurNtc().CurNtcId, val_no, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
    if (exists) return true;
  }
  return false;
}

// Results are counted from 1, so the single entry goes to index 1 and nMsg must agree with it.
// seq_no tells apart findings that share a rule id, as rule "3" does in XtendValOfLongNom.
void Result(CheckCall& call, const char* rul_id, int16_t seq_no) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{rul_id, "V", seq_no};
  call.results.nMsg = 1;
}

// A check that fails ends "F" with the error's number and description; its
// source stays as it was.
void CheckFailed(CheckCall& call, const std::exception& e) {
  std::string src;
  FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
  call.status = "F";
}

// A value of the station's row as a number; one that is no number (a text
// a file's column holds) names its place: column `axis` + `part`
// ("lat" + "_sec").
double Number(const char* axis, const char* part, const Value& v) {
  return StoredDouble("e_stn", std::string(axis) + part, v);
}

// The degrees, minutes and seconds as one decimal, rounded to 4 places
// and taken in single precision. A decimal that a single cannot hold comes
// of a part too great for its column (1e300 seconds in a file's column):
// the error names that part, the one with the greatest share of the
// decimal, where the value is.
float DecimalAsSingle(const char* axis, const Value& deg, const Value& min, const Value& sec) {
  struct Part {
    const char* name;
    const Value& value;
    double share;
  };
  const double d = Number(axis, "_deg", deg);
  const double m = Number(axis, "_min", min);
  const double s = Number(axis, "_sec", sec);
  // For 12 degrees, 30 minutes and 36 seconds this is 12 + 0.5 + 0.01 = 12.51.
  const double decimal = RoundedDecimalDegrees(d, m, s);
  // Shares are all in degrees and without sign, so that they can be compared: 1e300 seconds still
  // weigh about 2.8e296 degrees and outdo any ordinary degree value.
  const Part parts[] = {
      {"_deg", deg, std::fabs(d)}, {"_min", min, std::fabs(m / 60)}, {"_sec", sec, std::fabs(s / 3600)}};
  const Part* largest = &parts[0];
  for (const Part& part : parts) {
    // The strict comparison leaves a tie with the earlier part, so when all three are zero the
    // degrees are named.
    if (part.share > largest->share) largest = &part;
  }
  // The lambda ignores the value it is handed and converts the combined decimal instead. The
  // column name and the stored value are passed along only so that a failing conversion can name
  // them.
  return ConvertStored("e_stn", std::string(axis) + largest->name, largest->value,
                       [decimal](const Value&) { return basic::CSng(Value(decimal)); });
}

// Seconds other than zero at the end of the scale (180 degrees of
// longitude, 90 of latitude); axis "long" or "lat".
void EdgeSeconds(CheckCall& call, std::initializer_list<int16_t> gate, const char* axis, const Value& deg,
                 const Value& min, const Value& sec, double edge) {
  if (FatalGate(call, gate)) return;
  if (Missing(deg) || Missing(min) || Missing(sec)) return;
  // Only the exact edge is judged. 179 degrees 59' 59" leaves here, 180 degrees 0' 0" passes the
  // next line, and 180 degrees 0' 1" gets the finding. Minutes count as well, so 180 degrees 1' 0"
  // is also a finding.
  if (Number(axis, "_deg", deg) != edge) return;
  if (Number(axis, "_min", min) == 0 && Number(axis, "_sec", sec) == 0) return;
  Result(call, "5", 1);
}

// The decimal co-ordinate must be the degrees, minutes and seconds rounded
// to 4 places in double precision (halves to even) and only then taken in
// single precision, negative for "S" or "W" (upper case only). Rounding a
// single-precision sum instead is off by one in the last place from 128
// degrees on, where a single holds only 4 decimals.
void DecimalCoordinate(CheckCall& call, std::initializer_list<int16_t> gate, const char* axis,
                       const Value& hemisphere, const Value& deg, const Value& min, const Value& sec) {
  if (FatalGate(call, gate)) return;
  if (Missing(deg) || Missing(min) || Missing(sec)) return;
  // 33 degrees 52' 30" makes 33 + 0.866667 + 0.008333 = 33.875, and with hemisphere "S" the
  // expected value becomes -33.875. A Null hemisphere leaves the sign positive.
  float expected = DecimalAsSingle(axis, deg, min, sec);
  const std::string hemi = hemisphere.IsNull() ? std::string() : basic::ToText(hemisphere);
  if (hemi == "S" || hemi == "W") expected = -expected;
  // Both sides are singles, which is what makes the exact comparison work: a decimal such as
  // 33.8667 differs between single and double precision and would not match otherwise. A missing
  // decimal is a finding too once all three parts are present.
  if (!Missing(call.value) && basic::CSng(call.value) == expected) return;
  Result(call, "5", 1);
}

}  // namespace

cValE_Stn::cValE_Stn() : FieldValidatorFrame(ClassTraits{"Error in Estn class"}) { ResetCurrValues("e_stn"); }

// The namespace qualifier is needed: without it the name would resolve to this member and the call
// would recurse without end.
std::string cValE_Stn::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

// Runs in fixed phases: check the notice and its type, load the station, judge the head fields,
// judge the remaining fields, count the dependent tables, judge the horizon. Each phase relies on
// what the earlier ones left in the members, block_ and error_.
void cValE_Stn::ValEstn(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kEstnErrBase;
  // block_ holds the place that a message points to. It starts at the notice's ntc_id and is moved
  // on as the phases advance. Together with keys_ and error_ it is built anew here, so a second
  // call on the same object does not start with the state of the first.
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 4, "Estn Class", "Invalid NtcId - as parameter - in Estn class ");
  // Moved on before the type check, so that a wrong type is reported at ntc_type and not at
  // ntc_id.
  block_.FieldName = "ntc_type";
  RequireNoticeType(ctx.NtcType == "S" || ctx.NtcType == "T" || ctx.NtcType == "R", block_, error_, 800,
                    "Estn Class", "Invalid NtcType in Estn class ");

  // Mode "O" also changes what runs later: the structure check is skipped, and the hard-coded
  // checks of ctry, azm and elev_ang return without a finding.
  if (ctx.ValMode == "O") {
    std::string flag = " ";
    for (const char* table : {"e_stn", "hor_elev"}) {
      std::string name = table;
      ClearRepDetScopeTable(ntcId, name, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    }
  }

  block_.TableName = "e_stn";
  block_.FieldName = "stn_name";
  block_.FieldValue = stn_name_;
  GetEstnData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  // GetEstnData turns a standard exception into the flag "E" instead of letting it out, so message
  // 801 can be recorded here before the error is raised to the caller.
  if (error_.ErrFlag == "E") {
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 801, " ", " ", 0, block_.TableName,
                              block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                              error_.ErrFlag);
    RaiseBlock(error_);
  }

  // sat_name is judged in this pass, ahead of the station fields, because the check of long_nom
  // gives way to a fatal finding recorded under its number 1011.
  RunFields(kHeadFields, keys_, block_, error_);
  if (basic::Equal(ctx.NtcActCode, Value("S"))) return;
  RunFields(kStationFields, keys_, block_, error_);

  // From here on an unexpected error of a step is passed over.
  if (ctx.ValMode != "O") {
    GoOn(block_, error_, [&] {
      // Starts as the station's table and is overwritten with the name of the table whose
      // evaluation failed, so message 94 points at the right one.
      std::string table = block_.TableName;
      std::string flag = " ";
      ValidateNtcStrEStn(table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
      if (flag == "E" || flag == "F") {
        std::string recorded = " ";
        cErrMsg().CreateRunTimeMsg(ntcId, 9999, "1", 94, " ", " ", 0, table, " ", Value(" "), error_.ErrNbr,
                                   error_.ErrSrc, error_.ErrDscr, recorded);
        RaiseBlock(error_);
      }
    });
  }
  ValidateHorizon(ntcId);
}

// Loads all horizon rows first and then judges them one at a time. It keeps its own ErrorBlock, so
// the triple of the station's phases is not mixed with that of the horizon.
void cValE_Stn::ValidateHorizon(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ErrorBlock horizon;
  int16_t rows = 0;
  GetHorElevData(ntcId, rows, horizon.ErrNbr, horizon.ErrSrc, horizon.ErrDscr, horizon.ErrFlag);
  if (horizon.ErrFlag == "E") {
    cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 90, " ", " ", 0, block_.TableName,
                               block_.FieldName, block_.FieldValue, horizon.ErrNbr, horizon.ErrSrc, horizon.ErrDscr,
                               horizon.ErrFlag);
    RaiseBlock(horizon);
  }
  block_.TableName = "hor_elev";
  // Counts from 1 to match the row vectors, whose element 0 is a filler. With no rows nothing is
  // judged here; ValidateNtcStrEStn reports an empty hor_elev where the notice needs one.
  for (int16_t i = 1; i <= rows; ++i) {
    // HardCodedCheck reads row_ to limit the checks of azm and elev_ang to the first row.
    row_ = i;
    // Columns are stored one by one below. Without the reset, the elevation and distance of the
    // previous row would still stand in the store while this row's azimuth is being judged.
    ResetCurrValues("hor_elev");
    const size_t at = static_cast<size_t>(i);
    const Value read[] = {Value(hor_azm_[at]), hor_elev_ang_[at], hor_dist_list_[at]};
    Value* members[] = {&azm_, &elev_ang_, &hor_dist_};
    // Each column is stored, copied to its member and judged before the next one. A distance of
    // two blanks therefore stays two blanks in the store, while hor_dist_ becomes Null.
    for (size_t c = 0; c < 3; ++c) {
      const FieldRule& rule = kHorizonFields[c];
      // The store keeps the value as read; the validator sees a blank as Null.
      std::string flag = " ";
      SetCurrValue(ntcId, " ", " ", 0, "hor_elev", std::string(rule.field), read[c], flag);
      *members[c] = Blank(read[c]) ? Value::Null() : read[c];
      RunFields(std::span<const FieldRule>(&rule, 1), keys_, block_, horizon);
    }
  }
}

void cValE_Stn::GetEstnData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    ErrFlag = ' ';
    // The rules see what the row holds: a value the record cannot convert
    // is kept as it is and the columns after it are read.
    cE_STNset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId));
    const auto row = set.CurrentObject();
    // A notice without a station row raises here. The handler below turns that into "E", and
    // ValEstn records it as message 801.
    if (!row) Raise(err::kObjectNotSet, "cValE_Stn:GetEstnData");
    // Pairs each column with its member and the value read. A further column needs an entry here,
    // one in the list of FieldValue and a rule in one of the tables above.
    const StoredColumn columns[] = {
        {"stn_name", "StnName", &stn_name_, row->stn_name()}, {"ctry", "Ctry", &ctry_, row->ctry()},
        {"long_deg", "LongDeg", &long_deg_, row->long_deg()}, {"long_ew", "LongEw", &long_ew_, row->long_ew()},
        {"long_min", "LongMin", &long_min_, row->long_min()}, {"long_sec", "LongSec", &long_sec_, row->long_sec()},
        {"lat_deg", "LatDeg", &lat_deg_, row->lat_deg()},     {"lat_ns", "LatNs", &lat_ns_, row->lat_ns()},
        {"lat_min", "LatMin", &lat_min_, row->lat_min()},     {"lat_sec", "LatSec", &lat_sec_, row->lat_sec()},
        {"sat_name", "SatName", &sat_name_, row->sat_name()}, {"long_nom", "LongNom", &long_nom_, row->long_nom()},
        {"diag_hor", "DiagHor", &diag_hor_, row->diag_hor()}, {"elev_min", "ElevMin", &elev_min_, row->elev_min()},
        {"azm_fr", "AzmFr", &azm_fr_, row->azm_fr()},         {"azm_to", "AzmTo", &azm_to_, row->azm_to()},
        {"ant_alt", "AntAlt", &ant_alt_, row->ant_alt()},     {"elev_max", "ElevMax", &elev_max_, row->elev_max()},
        {"lat_dec", "LatDec", &lat_dec_, row->lat_dec()},     {"long_dec", "LongDec", &long_dec_, row->long_dec()},
        {"f_pfd_se", "FPfdSe", &f_pfd_se_, row->f_pfd_se()},
    };
    StoreNoticeColumns(ntcId, "e_stn", "Estn", columns, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Reads the rows into three parallel vectors that share one index. If a row fails, the vectors may
// be partly filled, but the flag "E" makes ValidateHorizon raise before it uses them.
void cValE_Stn::GetHorElevData(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc,
                               std::string& ErrDscr, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    ErrFlag = ' ';
    RowCount = 0;
    // The rules see what the rows hold: a value the record cannot convert
    // is kept as it is (the elevation's and distance's rules report a text
    // there) and the columns after it are read; an azimuth that is no
    // number stops the load, naming it, since the rows are read by it.
    cHOR_ELEVset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId), Value::Null());
    RowCount = static_cast<int16_t>(set.count());
    // Returns before the vectors are touched, so they keep whatever they held. A count of 0 is
    // what tells the caller not to read them.
    if (RowCount == 0) return;
    // Drops earlier rows and puts in the unused element 0, so that the first row pushed lands at
    // index 1 in all three vectors.
    hor_azm_.assign(1, 0);
    hor_elev_ang_.assign(1, Value());
    hor_dist_list_.assign(1, Value());
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      hor_azm_.push_back(StoredInteger("hor_elev", "azm", row->azm()));
      hor_elev_ang_.push_back(row->elev_ang().IsNull() ? Value::Null() : row->elev_ang());
      hor_dist_list_.push_back(row->hor_dist().IsNull() ? Value::Null() : row->hor_dist());
      std::string next = "NEXT";
      set.Reposition(next);
    }
    // Taken again from what was really read, less the filler: three rows give a size of 4 and a
    // count of 3. The caller can then index up to this count whatever the set reported before.
    RowCount = static_cast<int16_t>(hor_azm_.size() - 1);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValE_Stn::ValidateNtcStrEStn(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                                   std::string& ErrDscr, std::string& ErrFlag) {
  const NoticeContext& ctx = CurNtc();
  const bool act_a = basic::Equal(ctx.NtcActCode, Value("A"));
  const bool act_m = basic::Equal(ctx.NtcActCode, Value("M"));
  // Action "A" needs QXAdm set and "M" needs it clear. For an "A" without QXAdm this is false, and
  // only e_ant is checked.
  const bool acting = (act_a && ctx.QXAdm) || (act_m && !ctx.QXAdm);
  struct Table {
    const char* name;
    bool checked;
  };
  // Rows are wanted only where the station's own column is blank: hor_elev stands in for diag_hor,
  // e_ant_elev for long_nom. A station with both columns filled has only e_ant checked. The
  // members must already be loaded, or both would look blank.
  const Table tables[] = {
      {"e_ant", true},
      {"hor_elev", Blank(diag_hor_) && MayCountHorizon(ctx.NtcType, ctx.NtcProv) && acting},
      {"e_ant_elev", Blank(long_nom_) && MayCountAntennaElevations(ctx.NtcProv) && acting},
  };
  cErrMsg recorder;
  for (const Table& t : tables) {
    if (!t.checked) continue;
    // Starts far from zero, so an evaluation that leaves the count untouched is not taken for an
    // empty table.
    int32_t rows = 99999;
    int16_t seq_no = 0;
    std::string kind, status = " ", src, dscr;
    int32_t nbr = 0;
    EvalNtcStrRules(" ", " ", 0, t.name, rows, seq_no, kind, nbr, src, dscr, status);
    // The first failing table ends the check and is handed back by name. Tables after it are not
    // evaluated, while findings already recorded for earlier ones stand.
    if (status == "E") {
      TableName = t.name;
      ErrNbr = nbr;
      ErrSrc = src;
      ErrDscr = dscr;
      ErrFlag = "E";
      return;
    }
    if (rows != 0) continue;
    std::string recorded = " ";
    // The choice passes 1 for action "A" with QXAdm set and 2 otherwise, so an "M" notice gets 2.
    recorder.CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", ctx.QXAdm && act_a ? 1 : 2, " ", " ", 0, t.name,
                               " ", Value(" "), Value(" "), t.name, nbr, src, dscr, recorded);
  }
  ErrFlag = ' ';
}

Value cValE_Stn::FieldValue(const FieldRule& rule) {
  const std::string_view f = rule.field;
  // hor_dist is the fall-through: a fourth horizon column would need its own branch, or it would
  // be judged on the distance.
  if (rule.table == "hor_elev") {
    if (f == "azm") return azm_;
    if (f == "elev_ang") return elev_ang_;
    return hor_dist_;
  }
  const std::pair<std::string_view, const Value*> members[] = {
      {"stn_name", &stn_name_}, {"ctry", &ctry_},         {"long_deg", &long_deg_}, {"long_ew", &long_ew_},
      {"long_min", &long_min_}, {"long_sec", &long_sec_}, {"lat_deg", &lat_deg_},   {"lat_ns", &lat_ns_},
      {"lat_min", &lat_min_},   {"lat_sec", &lat_sec_},   {"sat_name", &sat_name_}, {"long_nom", &long_nom_},
      {"diag_hor", &diag_hor_}, {"elev_min", &elev_min_}, {"azm_fr", &azm_fr_},     {"azm_to", &azm_to_},
      {"ant_alt", &ant_alt_},   {"elev_max", &elev_max_}, {"lat_dec", &lat_dec_},   {"long_dec", &long_dec_},
      {"f_pfd_se", &f_pfd_se_},
  };
  for (const auto& [name, member] : members) {
    if (name == f) return *member;
  }
  // A rule whose column is not listed raises here instead of being judged as if its value were
  // Null.
  Raise(err::kItemNotFound, "cValE_Stn");
}

// Sends the rule to its check and turns an exception into status "F", so a value that cannot be
// converted ends that one check and does not escape to the caller.
void cValE_Stn::HardCodedCheck(CheckCall& call) {
  try {
    switch (call.rule.check) {
      case kCtryCheck: return CtryAdmCheck(call);
      case kLongSecCheck: return XtendValOfLongSec(call);
      case kLatSecCheck: return XtendValOfLatSec(call);
      case kLongNomCheck: return XtendValOfLongNom(call);
      case kElevMinCheck: return PresenceCheck(call, elev_min_);
      case kAzmFrCheck: return PresenceCheck(call, azm_fr_);
      case kAzmToCheck: return XtendValOfAzmTo(call);
      case kLatDecCheck: return XtendValOfLatDec(call);
      case kLongDecCheck: return XtendValOfLongDec(call);
      case kFPfdSeCheck: return XtendValOfFPfdSe(call);
      // Rows after the first take the empty branch and get no hard-coded finding. Only the first
      // row tells whether the horizon starts at 0 and whether rows stand beside a diagram.
      case kHorAzmCheck: return row_ == 1 ? XtendValOfHorAzm(call) : void();
      case kHorElevAngCheck: return row_ == 1 ? XtendValOfHorElevAng(call) : void();
      default: return;
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValE_Stn::CtryAdmCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O" || ctx.NtcType == "T") return;
  // Compares without regard to case, and only the notice's side is trimmed. RefCtryAdm is shared
  // engine state that must already belong to this station's country, since nothing here looks it
  // up.
  if (basic::UCase(basic::Trim(ctx.CurNtcAdm)) == basic::UCase(Engine().RefCtryAdm)) return;
  Result(call, "4", 1);
}

void cValE_Stn::PresenceCheck(CheckCall& call, const Value& own) {
  const std::string& type = CurNtc().NtcType;
  // Missing looks for Null or empty text and not for zero, so an elevation or azimuth of 0 counts
  // as present: required for type "R", a finding for type "T".
  const bool missing = Missing(own);
  const bool nominal = !Missing(long_nom_);
  if (missing && (type == "R" || (type == "S" && nominal))) return Result(call, "4", 1);
  if (!missing && (type == "T" || (type == "S" && !nominal))) return Result(call, "3", 1);
}

void cValE_Stn::XtendValOfLongSec(CheckCall& call) {
  // The gate includes the seconds' own number, 1006, besides degrees, hemisphere and minutes, so
  // seconds already found fatal are not judged again at the edge.
  EdgeSeconds(call, {kLongDeg, kLongEw, kLongMin, kLongSecNo}, "long", long_deg_, long_min_, long_sec_, 180);
}

void cValE_Stn::XtendValOfLatSec(CheckCall& call) {
  EdgeSeconds(call, {kLatDeg, kLatNs, kLatMin, kLatSecNo}, "lat", lat_deg_, lat_min_, lat_sec_, 90);
}

void cValE_Stn::XtendValOfLongNom(CheckCall& call) {
  if (FatalGate(call, {kSatName, kLongNom})) return;
  // No satellite named: there is no reference longitude, as for a name the
  // list does not hold (sat_name's own rules report it missing).
  if (Missing(sat_name_)) return;
  const ReferenceStore& refs = Refs();
  int32_t index = 0;
  // A result of 0 means the name is not in the list. A hit sets index, which then serves sat_type
  // and long_nom as well, as these lists run parallel to sat_name.
  if (BinSearchStr(refs.RfSatName.sat_name, basic::CStr(sat_name_), index, refs.RfSatNameCount) == 0) return;
  const size_t at = static_cast<size_t>(index);
  const std::string type = basic::Trim(refs.RfSatName.sat_type[at]);
  const bool blank = Blank(call.value);
  // Type "G" must carry the longitude of the list: none gives rule "3" number 1, and 13.5 against
  // a listed 13 gives rule "4". The other types must carry none, and a value there gives rule "3"
  // number 2. Both sides are compared as singles, so extra digits in one source make no
  // difference.
  if (type == "G") {
    if (blank) return Result(call, "3", 1);
    if (basic::CSng(call.value) == basic::CSng(Value(refs.RfSatName.long_nom[at]))) return;
    return Result(call, "4", 1);
  }
  if (!blank) Result(call, "3", 2);
}

void cValE_Stn::XtendValOfAzmTo(CheckCall& call) {
  const std::string& type = CurNtc().NtcType;
  const bool missing = Missing(azm_to_);
  const bool nominal = !Missing(long_nom_);
  // The same cases and rule ids as in PresenceCheck; a change to one has to be made in the other.
  // A missing azm_to that the type allows passes both lines and leaves at the Missing test below.
  if (missing && (type == "R" || (type == "S" && nominal))) return Result(call, "4", 1);
  if (!missing && (type == "T" || (type == "S" && !nominal))) return Result(call, "3", 1);
  if (FatalGate(call, {CurNtc().CurValNo})) return;
  if (Missing(azm_fr_) || missing) return;
  // The arc runs clockwise from azm_fr to azm_to, through north if need be.
  const double to = StoredDouble("e_stn", "azm_to", azm_to_);
  // From 350 to 20 the difference is -330, which becomes 30 and passes. From 10 to 200 it is 190,
  // which is a finding with 190 as its parameter. Exactly 180 still passes, and equal azimuths
  // give 0.
  float span = static_cast<float>(to - StoredDouble("e_stn", "azm_fr", azm_fr_));
  if (span < 0) span += 360;
  if (span <= 180) return;
  Result(call, "5", 1);
  // Set only with a rule "5" finding, the one rule for which the azm_to entry in kStationFields
  // asks for a parameter.
  call.param = basic::CStr(Value(span));
}

void cValE_Stn::XtendValOfLatDec(CheckCall& call) {
  DecimalCoordinate(call, {kLatDeg, kLatNs, kLatMin, kLatSecNo}, "lat", lat_ns_, lat_deg_, lat_min_, lat_sec_);
}

void cValE_Stn::XtendValOfLongDec(CheckCall& call) {
  DecimalCoordinate(call, {kLongDeg, kLongEw, kLongMin, kLongSecNo}, "long", long_ew_, long_deg_, long_min_,
                    long_sec_);
}

void cValE_Stn::XtendValOfFPfdSe(CheckCall& call) {
  if (FatalGate(call, {CurNtc().CurValNo})) return;
  // Only an absent flag on a station with a nominal longitude is of interest. Returning here also
  // spares the queries below.
  if (!Missing(call.value) || Missing(long_nom_)) return;
  const Value ntc(CurNtc().CurNtcId);
  // A transmitting antenna under 4.5 m whose beam has a TC group reaching
  // into 13750-14000 MHz must say whether it keeps the pfd limits.
  std::vector<std::string> beams;
  // A NaN diameter is read as Null, and in SQL a comparison with Null is not true, so such an
  // antenna is not taken for a small one.
  auto ants = Query("select beam_name from e_ant where ntc_id = ? and emi_rcp = 'E' and " +
                        CurNtc().NtcDbCn->SqlDialect().NanAsNull("ant_diam") + " < 4.5",
                    {ntc});
  while (ants->Step()) beams.push_back(ants->Get(0).IsNull() ? std::string() : basic::ToText(ants->Get(0)));
  // The beam names were all read before this loop, and the group ids are likewise read before
  // theirs, so no outer result is still being stepped while an inner query runs.
  for (const std::string& beam : beams) {
    std::vector<int32_t> grp_ids;
    auto tc = Query(
        "select distinct grp_id, stn_cls from srv_cls where grp_id in (select grp_id from grp where ntc_id = ? "
        "and emi_rcp = 'E' and beam_name = ?) and stn_cls = 'TC'",
        {ntc, Value(basic::Trim(beam))});
    while (tc->Step()) grp_ids.push_back(basic::CLng(tc->Get(0)));
    for (int32_t grp_id : grp_ids) {
      auto grp = Query("select grp_id, freq_min, freq_max from grp where grp_id = ?", {Value(grp_id)});
      while (grp->Step()) {
        const double lo = grp->Get(1).IsNull() ? 0.0 : basic::CDbl(grp->Get(1));
        const double hi = grp->Get(2).IsNull() ? 0.0 : basic::CDbl(grp->Get(2));
        // Two ranges overlap when each starts no later than the other ends: 13700 to 13800 and
        // 14000 to 14500 both count, 14001 to 14500 does not. A Null limit is 0, so a missing
        // lower limit is open downwards while a missing upper one never reaches 13750. The first
        // hit ends the search with a single finding.
        if (lo <= 14000 && hi >= 13750) return Result(call, "3", 1);
      }
    }
  }
}

void cValE_Stn::XtendValOfHorAzm(CheckCall& call) {
  if (CurNtc().ValMode == "O") return;
  if (FatalGate(call, {CurNtc().CurValNo})) return;
  const bool missing = Missing(call.value), diagram = !Missing(diag_hor_);
  // Rows and diagram exclude each other: neither one is rule "4", both together are rule "5".
  if (missing && !diagram) return Result(call, "4", 1);
  if (!missing && diagram) return Result(call, "5", 1);
  // A horizon given by rows starts at north.
  if (missing || basic::CDbl(call.value) != 0) Result(call, "6", 1);
}

void cValE_Stn::XtendValOfHorElevAng(CheckCall& call) {
  if (CurNtc().ValMode == "O") return;
  if (FatalGate(call, {CurNtc().CurValNo})) return;
  const bool missing = Missing(call.value), diagram = !Missing(diag_hor_);
  // The same two cases as for the azimuth but under other ids: neither one is rule "5" here and
  // both together are rule "6", where XtendValOfHorAzm uses "4" and "5".
  if (missing && !diagram) return Result(call, "5", 1);
  if (!missing && diagram) Result(call, "6", 1);
}

}  // namespace nimbrel
