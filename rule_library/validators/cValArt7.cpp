/*
 * Runs a reduced validation of a notice, its groups and their associated stations through three
 * entries. Each entry sets the context's ErrBase and the shared block_, checks that the data
 * belongs to the run's notice, reads the row into members while publishing its columns as current
 * values, and passes its field table to RunFields. FieldValue then supplies those members by
 * column name. A group's call must precede those of its stations, because error_ and group_unread_
 * carry a failed group read over to them.
 */
#include "cValArt7.h"

#include <exception>
#include <memory>
#include <utility>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleStore.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "cE_AS_STN.h"
#include "cErrMsg.h"
#include "cGRPset.h"
#include "cNOTICEset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

// Each entry puts its own base into the context before its checks, so the number of an error
// raised from ErrBase tells which level failed.
constexpr int32_t kNoticeErrBase = 7100;
constexpr int32_t kGroupErrBase = 7500;
constexpr int32_t kStationErrBase = 7680;

// These entries differ in depth: adm takes the default steps, the other three stop after the basic
// rules, and prov alone marks a basic finding as fatal. A field added here also needs a store in
// GetNtcData and a branch in FieldValue.
constexpr FieldRule kNoticeFields[] = {
    // The notice validator's adm field: full protocol, no hard-coded check.
    {.table = "notice", .field = "adm", .no_rule_text = "Error when validating Adm in Notice class", .adm_msg = 404},
    {.table = "notice", .field = "prov", .no_rule_text = "Error when validating Prov in Notice class", .adm_msg = 402,
     .steps = Steps::kBasic, .basic_finding_fatal = true},
    {.table = "notice", .field = "st_cur", .no_rule_text = "Error when validating StCurr in Notice class",
     .adm_msg = 404, .steps = Steps::kBasic},
    {.table = "notice", .field = "d_rcv", .no_rule_text = "Error when validating Date of Receipt in Notice class",
     .adm_msg = 408, .runs = kQXAdm, .steps = Steps::kBasic},
};

constexpr FieldRule kGroupFields[] = {
    {.table = "grp", .field = "plan_categ", .no_rule_text = "Error when validating plan_categ in grp class",
     .adm_msg = 608, .steps = Steps::kBasicCx, .cx_when = kQXAdm},
    {.table = "grp", .field = "plan_status", .no_rule_text = "Error when validating plan_status in grp class",
     .adm_msg = 609, .steps = Steps::kBasicCx},
};

// The station columns differ only in name and administrative message; table, text and steps are
// fixed here for all of them.
constexpr FieldRule Station(std::string_view column, int16_t adm_msg) {
  return {.table = "e_as_stn", .field = column, .no_rule_text = "Error when getting data in EAsStn class",
          .adm_msg = adm_msg, .steps = Steps::kBasic};
}
// The message numbers cannot be derived from the position: they run from 685 to 692 and then jump
// to 703 for the decimal coordinates.
constexpr FieldRule kStationFields[] = {
    Station("long_deg", 685),
    Station("long_ew", 686),
    Station("long_min", 687),
    Station("long_sec", 688),
    Station("lat_deg", 689),
    Station("lat_ns", 690),
    Station("lat_min", 691),
    Station("lat_sec", 692),
    Station("long_dec", 703),
    Station("lat_dec", 704),
};

// A stored value that SetCurrValue could not take ends the reader.
struct StoreFailed {};

}  // namespace

cValArt7::cValArt7() : FieldValidatorFrame(ClassTraits{"Error in Notice class"}) {}

// Null is refused with an explicit error before the conversion, so seq_no_read_ keeps its former
// value in that case.
void cValArt7::SeqNo(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "cValArt7:SeqNo");
  seq_no_read_ = basic::CInt(v);
}

void cValArt7::ValArt7(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  ctx.ErrBase = kNoticeErrBase;
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 3, "Notice Class", "Invalid NtcId - as parameter - in Notice class ");

  GetNtcData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    // The recorder gets a copy of the flag, so whatever it writes there leaves error_.ErrFlag at
    // "E". The read's error is then raised without a general text in its place.
    std::string flag = error_.ErrFlag;
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 1, block_.BeamName, block_.EmiRcp, block_.GrpId,
                              block_.TableName, block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc,
                              error_.ErrDscr, flag);
    RaiseBlock(error_);
  }

  RunFields(kNoticeFields, RowKeys{ntcId, " ", " ", 0, Value()}, block_, error_);
}

// Each column goes into its member and is published at once, in the order below. An ordinary
// failure reaches the caller as ErrFlag "E" with the error values, not as an exception.
void cValArt7::GetNtcData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    ErrFlag = ' ';
    // The rules see what the row holds, as on the full path: a value the
    // record cannot convert (a date this path reads no further) is kept as
    // it is, and the columns after it, prov among them, are read.
    cNOTICEset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId));
    const std::shared_ptr<cNOTICE> row = set.CurrentObject();
    // An absent row is turned into an exception, which the handler below converts to ErrFlag "E"
    // like any other read failure.
    if (!row) Raise(err::kObjectNotSet, "cValArt7:GetNtcData");
    // On a refusal the lambda fills the error values first and then throws, which skips all
    // remaining columns.
    const auto store = [&](const char* column, const Value& value) {
      std::string status = " ";
      SetCurrValue(ntcId, " ", " ", 0, "notice", column, value, status);
      if (status != "E") return;
      ErrFlag = 'E';
      ErrNbr = ctx.ErrBase;
      ErrSrc = " error in subroutine SetCurrValue ";
      ErrDscr = " invalid index or invalid field name";
      throw StoreFailed{};
    };
    notice_id_read_ = basic::CLng(row->ntc_id());
    store("ntc_id", Value(notice_id_read_));
    adm_ = BlankIfNull(row->adm());
    store("adm", adm_);
    prov_ = BlankIfNull(row->prov());
    store("prov", prov_);
    // Unlike adm, prov and st_cur, the date is not blanked, so a Null reaches the rules as Null.
    d_rcv_ = row->d_rcv();
    store("d_rcv", d_rcv_);
    st_cur_ = BlankIfNull(row->st_cur());
    store("st_cur", st_cur_);
  } catch (const StoreFailed&) {
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValArt7::ValArt7Grp(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kGroupErrBase;
  block_.ntcId = ntcId;
  block_.BeamName = BeamName;
  block_.EmiRcp = EmiRcp;
  block_.GrpId = GrpId;

  // The group's slots carry its keys, so that its cross-checks find them.
  RuleStore& rules = Rules();
  // Slots count from 1. An index past the end of the table raises a subscript error instead of
  // reading beyond it.
  for (int i = 1; i <= rules.VrDbStrCount; ++i) {
    const auto k = static_cast<size_t>(i);
    if (k >= rules.CurValTable.size()) Raise(err::kSubscript, "cValArt7:ValArt7Grp");
    if (rules.CurValTable[k] != "grp") continue;
    rules.CurValBeam[k] = BeamName;
    rules.CurValEmiRcp[k] = EmiRcp;
    rules.CurValGrpId[k] = GrpId;
  }

  // Set A serves the run-time message of a failed read, set B the rest.
  const std::string table_a = "grp", field_a = " ";
  const Value value_a(ntcId);
  block_.TableName = "grp";
  block_.FieldName = "ntc_id";
  block_.FieldValue = Value();
  cErrMsg recorder;

  if (ntcId != ctx.CurNtcId) {
    recorder.CreateAdmMsg(ntcId, BeamName, EmiRcp, GrpId, block_.TableName, block_.FieldName, block_.FieldValue, 15,
                          error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    // If the recorder failed, its own error is raised; the general text is used only after the
    // finding was stored.
    if (error_.ErrFlag != "E") {
      error_.ErrNbr = ctx.ErrBase;
      error_.ErrSrc = "grp Class";
      error_.ErrDscr = "Invalid NtcId - as parameter - in grp class ";
    }
    RaiseBlock(error_);
  }

  if (ctx.ValMode == "O") {
    std::string table = "grp";
    std::string flag = " ";
    ClearRepDetScopeGrp(ntcId, table, GrpId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    ctx.CurBeamName = BeamName;
    ctx.CurEmiRcp = EmiRcp;
  }

  block_.FieldName = "grp_id";
  block_.FieldValue = grp_id_read_;
  // Cleared before each read, so the stations of this group cannot pick up the unread value of an
  // earlier one.
  group_unread_.reset();
  GetGrpData(ntcId, BeamName, EmiRcp, GrpId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    // Kept for the group's stations, which meet the same error (below).
    group_unread_ = ctx.Unconverted;
    std::string flag = error_.ErrFlag;
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 1, BeamName, EmiRcp, GrpId, table_a, field_a,
                              value_a, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // error_.ErrFlag stays "E" across this return; ValArt7EAsStn relies on that to stop the
    // group's stations. The next group's read clears it.
    return;  // the front end goes on with the group's stations
  }

  ctx.CurGrpId = GrpId;
  RunFields(kGroupFields, RowKeys{ntcId, BeamName, EmiRcp, GrpId, Value()}, block_, error_);
}

// The record set is not told to keep unconverted values here, in contrast to GetNtcData; that is
// why the caller saves ctx.Unconverted after a failure. ErrFlag is blanked at the start, which
// drops the error of the group before.
void cValArt7::GetGrpData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                          int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    ErrFlag = ' ';
    cGRPset set;
    set.Init(Value(BeamName), Value(EmiRcp), Value(ntcId), Value(GrpId));
    const auto row = set.CurrentObject();
    if (!row) Raise(err::kObjectNotSet, "cValArt7:GetGrpData");
    const auto store = [&](const char* column, const Value& value, const char* property) {
      std::string status = " ";
      SetCurrValue(ntcId, BeamName, EmiRcp, GrpId, "grp", column, value, status);
      if (status != "E") return;
      ErrFlag = "E";
      ErrNbr = ctx.ErrBase;
      ErrSrc = " error in subroutine SetCurrValue called from grp class ";
      ErrDscr = std::string(" invalid index or invalid field name when processing ") + property;
      throw StoreFailed{};
    };
    grp_id_read_ = row->grp_id();
    store("grp_id", grp_id_read_, "GrpId");
    plan_categ_ = row->plan_categ();
    store("plan_categ", plan_categ_, "plan_categ");
    plan_status_ = row->plan_status();
    store("plan_status", plan_status_, "plan_status");
  } catch (const StoreFailed&) {
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// The caller gives only the group id; notice, beam and direction are looked up from it. SeqNo and
// TotalEAsStn place the station within its group, and the count check runs only when they are
// equal.
void cValArt7::ValArt7EAsStn(int32_t GrpId, int16_t SeqNo, int16_t TotalEAsStn) {
  NoticeContext& ctx = CurNtc();
  ctx.CurGrpId = GrpId;
  int32_t ntc_id = 0;
  std::string beam_name, emi_rcp;
  std::string read_flag = " ";  // an unread group leaves its keys empty and fails the notice check below
  GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, read_flag);

  block_.ntcId = ntc_id;
  block_.BeamName = beam_name;
  block_.EmiRcp = emi_rcp;
  total_given_ = TotalEAsStn;
  ctx.ErrBase = kStationErrBase;
  seq_no_given_ = SeqNo;
  block_.GrpId = GrpId;
  block_.TableName = "notice";
  block_.FieldName = "ntc_id";
  block_.FieldValue = Value(ntc_id);
  cErrMsg recorder;

  if (ntc_id != ctx.CurNtcId) {
    recorder.CreateAdmMsg(ntc_id, beam_name, emi_rcp, GrpId, block_.TableName, block_.FieldName, block_.FieldValue, 24,
                          error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    if (error_.ErrFlag != "E") {
      error_.ErrNbr = ctx.ErrBase;
      error_.ErrSrc = "EAsStn Class";
      error_.ErrDscr = "Invalid NtcId - as parameter - in EAsStn class ";
    }
    RaiseBlock(error_);
  }

  block_.TableName = "e_as_stn";
  block_.FieldName = "grp_id";
  block_.FieldValue = Value(GrpId);
  // The station's read reports to a flag of its own, so that its outcome can be told apart from an
  // "E" the group left in error_.ErrFlag.
  std::string station_flag = " ";
  GetEAsStnData(ntc_id, beam_name, emi_rcp, GrpId, SeqNo, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                station_flag);
  // The flag is not cleared first: a group whose row could not be read
  // leaves its error, and the station stops on it. That error is about the
  // group's value, so the finding names that value, not the station.
  const bool group_unread = error_.ErrFlag == "E" && station_flag != "E";
  if (station_flag == "E") error_.ErrFlag = 'E';
  if (error_.ErrFlag == "E") {
    if (group_unread && group_unread_) ctx.Unconverted = group_unread_;
    std::string flag = error_.ErrFlag;
    recorder.CreateRunTimeMsg(ntc_id, ctx.CurValNo, ctx.CurRulId, 58, beam_name, emi_rcp, GrpId, "e_as_stn",
                              "grp_id", Value(GrpId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    RaiseBlock(error_);
  }

  GoOn(block_, error_, [&] {
    // Limits the count to one run per group: with a total of 3, stations 1 and 2 return here and
    // station 3 goes on. Returning leaves only the lambda, so the fields below are still
    // validated.
    if (ctx.ValMode != "B" || SeqNo != TotalEAsStn) return;
    // Uses the row number that the load above stored in seq_no_read_, so it cannot be moved ahead
    // of GetEAsStnData.
    CountPStations(ntc_id, beam_name, emi_rcp, GrpId, seq_no_read_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                   error_.ErrFlag);
    if (error_.ErrFlag == "E" || error_.ErrFlag == "F") {
      cErrMsg().CreateAdmMsg(ntc_id, beam_name, emi_rcp, GrpId, block_.TableName, block_.FieldName,
                             block_.FieldValue, 9999, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
      RaiseBlock(error_);
    }
  });

  RunFields(kStationFields, RowKeys{ntc_id, beam_name, emi_rcp, GrpId, Value(seq_no_read_)}, block_, error_);
}

void cValArt7::GetEAsStnData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                             int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                             std::string& ErrFlag) {
  // Ties each column to the member that receives it and to a property name. A wrong pairing would
  // make FieldValue hand one column's value to another column's rules.
  const EAsStnField fields[] = {
      {cE_AS_STN::long_deg_col, &long_deg_, "LongDeg"}, {cE_AS_STN::long_ew_col, &long_ew_, "LongEw"},
      {cE_AS_STN::long_min_col, &long_min_, "LongMin"}, {cE_AS_STN::long_sec_col, &long_sec_, "LongSec"},
      {cE_AS_STN::lat_deg_col, &lat_deg_, "LatDeg"},    {cE_AS_STN::lat_ns_col, &lat_ns_, "LatNs"},
      {cE_AS_STN::lat_min_col, &lat_min_, "LatMin"},    {cE_AS_STN::lat_sec_col, &lat_sec_, "LatSec"},
      {cE_AS_STN::long_dec_col, &long_dec_, "LongDec"}, {cE_AS_STN::lat_dec_col, &lat_dec_, "LatDec"},
  };
  LoadEAsStn("cValArt7:GetEAsStnData", ntcId, BeamName, EmiRcp, GrpId, SeqNo, seq_no_read_, fields, ErrNbr, ErrSrc,
             ErrDscr, ErrFlag);
}

// Looks up by column name alone, which works because no name occurs twice across the three field
// tables. A name without a branch raises an error, so a new table entry cannot silently validate
// another column's value.
Value cValArt7::FieldValue(const FieldRule& rule) {
  const std::string_view f = rule.field;
  if (f == "adm") return adm_;
  if (f == "prov") return prov_;
  if (f == "st_cur") return st_cur_;
  if (f == "d_rcv") return d_rcv_;
  if (f == "plan_categ") return plan_categ_;
  if (f == "plan_status") return plan_status_;
  if (f == "long_deg") return long_deg_;
  if (f == "long_ew") return long_ew_;
  if (f == "long_min") return long_min_;
  if (f == "long_sec") return long_sec_;
  if (f == "lat_deg") return lat_deg_;
  if (f == "lat_ns") return lat_ns_;
  if (f == "lat_min") return lat_min_;
  if (f == "lat_sec") return lat_sec_;
  if (f == "long_dec") return long_dec_;
  if (f == "lat_dec") return lat_dec_;
  Raise(err::kItemNotFound, "cValArt7");
}

}  // namespace nimbrel
