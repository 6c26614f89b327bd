#include "cValMod_Char.h"

#include <exception>
#include <span>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "cErrMsg.h"
#include "cMOD_CHARset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr const char* kNoRule = "Error when getting data in ModChar class";

constexpr GroupSubTableClass kClass{
    .err_base = 7700,
    .table = "mod_char",
    .rows_table = "mod_char",
    .key_source = "ModChar Class",
    .ntc_dscr = "Invalid NtcId - as parameter - in ModChar class ",
    .grp_dscr = "Invalid GrpId - as parameter - in ModChar class ",
    .grp_read_source = "ModChar class",
    .grp_read_dscr = "ModChar data couldn't be taken; Routine name GetMainGrpData in ModChar class ",
    .loader_source = "ModChar class",
    .store_source = " error in subroutine SetCurrValue in ModChar class",
};

// The slots of the columns each row stores, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<cValMod_Char::kColumns> row_slots;
constexpr const char* kLoaderDscr = "ModChar data couldn't be taken; Routine name GetModCharData in ModChar class ";

enum Check : int { kNoCheck, kRangeAgcCheck, kINrgyDspCheck, kIModTypCheck };

// Every field: basic rule, the first cross-check result, the check in mode
// "B"; never dependency rules.
constexpr FieldRule Field(std::string_view field, int16_t adm_msg, int check = kNoCheck) {
  return FieldRule{.table = "mod_char",
                   .field = field,
                   .no_rule_text = kNoRule,
                   .adm_msg = adm_msg,
                   .steps = Steps::kNoDpnd,
                   .check = check,
                   .check_when = kModeB,
                   .cx_first_result_ends = true};
}

// In the order of the row's columns (current_).
constexpr FieldRule kFields[cValMod_Char::kColumns] = {
    Field("range_agc", 760, kRangeAgcCheck), Field("freq_dev_tv", 762),   Field("i_pre_emph", 763),
    Field("i_mplx_typ", 764),                Field("freq_dev_fm", 765),   Field("freq_swp", 766),
    Field("i_nrgy_dsp_typ", 767),            Field("i_nrgy_dsp", 768, kINrgyDspCheck),
    Field("i_tv_sys", 769),                  Field("i_mod_typ", 770, kIModTypCheck),
    Field("i_baseband", 771),                Field("i_sound_bc", 772),
};
constexpr size_t kIModTyp = 9;
// The record's columns in the order of kFields.
constexpr size_t kRecordColumns[cValMod_Char::kColumns] = {
    cMOD_CHAR::range_agc_col,      cMOD_CHAR::freq_dev_tv_col, cMOD_CHAR::i_pre_emph_col,
    cMOD_CHAR::i_mplx_typ_col,     cMOD_CHAR::freq_dev_fm_col, cMOD_CHAR::freq_swp_col,
    cMOD_CHAR::i_nrgy_dsp_typ_col, cMOD_CHAR::i_nrgy_dsp_col,  cMOD_CHAR::i_tv_sys_col,
    cMOD_CHAR::i_mod_typ_col,      cMOD_CHAR::i_baseband_col,  cMOD_CHAR::i_sound_bc_col};

// Validation numbers read from the current values: the group's sr_type,
// the emission's designation and this row's modulation type.
constexpr int16_t kSrTypeValNo = 666, kDesignEmiValNo = 669, kIModTypValNo = 770;
constexpr int16_t kRelatedValueMsg = 44;

void Finding(CheckCall& call, const char* rul_id) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{rul_id, "V", 1};
  call.results.nMsg = 1;
}

// A current value the check needs could not be read: run-time message 44
// with the lookup's error.
bool Lookup(CheckCall& call, int16_t val_no, Value& value) {
  std::string flag = " ";
  GetValueDefinedByValNo(call.keys.beam_name, call.keys.emi_rcp, call.keys.grp_id, val_no, value, call.ErrNbr,
                         call.ErrSrc, call.ErrDscr, flag);
  if (flag != "S" && flag != "E") return true;
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"", "R", kRelatedValueMsg};
  call.results.nMsg = 1;
  call.status = 'E';
  return false;
}

}  // namespace

cValMod_Char::cValMod_Char() : FieldValidatorFrame(ClassTraits{"Error in ModChar class"}) {}

void cValMod_Char::ValModChar(int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  StartGroupSubTable(kClass, GrpId, block_, keys_, error_);

  GetModCharData(GrpId, rows_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") FailGroupLoader(kClass, block_, error_, kLoaderDscr);

  const bool ng_r46 = IsNgR46Grp();
  for (int16_t i = 1; i <= rows_; ++i) {
    const cMOD_CHAR& row = *records_[static_cast<size_t>(i - 1)];
    keys_.seq_no_bgrp = row.seq_emiss();
    // A characteristic not stored for this row must not be read as an
    // earlier row's.
    ResetCurrValues("mod_char");
    for (size_t c = 0; c < kColumns; ++c) {
      if (!ctx.PlanMode && c != kIModTyp) continue;
      // The field's name is a literal: its view ends where its text does.
      const Value& value = row.At(kRecordColumns[c]);
      StoreGroupColumn(kClass, row_slots, c, keys_, kFields[c].field, value, kFields[c].field.data());
      current_[c] = value;
    }
    for (size_t c = 0; c < kColumns; ++c) {
      if (!ctx.PlanMode && !(c == kIModTyp && ng_r46)) continue;
      RunFields(std::span<const FieldRule>(&kFields[c], 1), keys_, block_, error_);
    }
  }

  if (ctx.ValMode == "B" && (ctx.ValCat12 || ng_r46)) {
    block_.FieldName = "i_mod_typ";
    block_.FieldValue = Value("");
    GoOn(block_, error_, [&] { ValidateNtcStrModChar(); });
  }
}

bool cValMod_Char::IsNgR46Grp() {
  NoticeContext& ctx = CurNtc();
  if (!ctx.IsNonGeoNtc) return false;
  std::string band = " ", status = " ";
  ErrorBlock test;
  FixNgR46NtcType(keys_.ntc_id, keys_.beam_name, keys_.emi_rcp, keys_.grp_id, band, test.ErrNbr, test.ErrSrc,
                  test.ErrDscr, status);
  // A failed band test counts as outside the bands.
  if (status == "E") return false;

  Value sr_type;
  std::string flag = " ";
  ErrorBlock lookup;
  GetValueDefinedByValNo(keys_.beam_name, keys_.emi_rcp, keys_.grp_id, kSrTypeValNo, sr_type, lookup.ErrNbr,
                         lookup.ErrSrc, lookup.ErrDscr, flag);
  if (flag == "S" || flag == "E") {
    // Without the group's sr_type the group's rows cannot be judged: stop
    // with a finding rather than validate nothing and pass.
    ctx.CurErrNbr = lookup.ErrNbr;
    ctx.CurErrSrc = lookup.ErrSrc;
    ctx.CurErrDscr = lookup.ErrDscr;
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(keys_.ntc_id, kSrTypeValNo, "", kRelatedValueMsg, keys_.beam_name, keys_.emi_rcp,
                               keys_.grp_id, "grp", "sr_type", Value(" "), lookup.ErrNbr, lookup.ErrSrc,
                               lookup.ErrDscr, recorded);
    RaiseBlock(lookup);
  }
  const std::string sr = basic::Trim(basic::ToText(sr_type));
  return band == "Y" && sr != "A" && sr != "P";
}

void cValMod_Char::ValidateNtcStrModChar() {
  const NoticeContext& ctx = CurNtc();
  const std::string code = ctx.PlanMode ? "plan" : "ngr46";
  const std::string rul_id = ctx.PlanMode ? "1" : "3";
  auto st = ctx.NtcDbCn->Prepare(
      "SELECT emiss.grp_id, emiss.seq_no FROM emiss LEFT JOIN mod_char ON (emiss.seq_no = mod_char.seq_emiss) "
      "AND (emiss.grp_id = mod_char.grp_id) WHERE mod_char.grp_id IS NULL AND mod_char.seq_emiss IS NULL "
      "AND emiss.grp_id = ? ORDER BY emiss.seq_no");
  std::vector<Value> params{Value(keys_.grp_id)};
  st->Bind(params);
  while (st->Step()) {
    ErrorBlock recorded;
    cErrMsg().CreateValMsg(keys_.ntc_id, kIModTypValNo, code, rul_id, "B", 1, keys_.beam_name, keys_.emi_rcp,
                           keys_.grp_id, "mod_char", "i_mod_typ", Value(""), Value(basic::CLng(st->Get(1))),
                           recorded.ErrNbr, recorded.ErrSrc, recorded.ErrDscr, recorded.ErrFlag);
  }
}

void cValMod_Char::GetModCharData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc,
                                  std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    // The rows read plainly, or through the set when that read cannot stand
    // for it. A plain read counts the group's rows as count(*) would (the
    // same rows): the count is asked only before the set's own walk.
    cMOD_CHARset set;
    std::vector<std::shared_ptr<cMOD_CHAR>> records;
    const bool plain_read = set.ReadAll(Value(GrpId), Value::Null(), records);
    if (plain_read) {
      FreqNbr = PlainRowCount(records.size());
    } else {
      const Value n = ctx.NtcDbCn->Scalar("SELECT count(*) AS n FROM mod_char WHERE grp_id = ?", {Value(GrpId)});
      FreqNbr = n.IsNull() ? int16_t{0} : basic::CInt(n);
      // The rules see what the rows hold: a value the record cannot
      // convert (a text in range_agc), which the plain read declines, is
      // kept as it is, for the field's rule to report.
      set.KeepUnconvertedValues();
      set.Init(Value(GrpId), Value::Null());
      // The set's walk: each record kept as loaded, whatever the set does
      // with its own afterwards.
      if (FreqNbr != 0) {
        WalkRecords(false, records, set,
                    [&records](const cMOD_CHAR& row) { records.push_back(std::make_shared<cMOD_CHAR>(row)); });
      }
    }
    if (FreqNbr == 0) return;
    records_ = std::move(records);
    FreqNbr = static_cast<int16_t>(records_.size());
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value cValMod_Char::FieldValue(const FieldRule& rule) {
  for (size_t c = 0; c < kColumns; ++c) {
    if (kFields[c].field == rule.field) return current_[c];
  }
  return Value::Null();
}

void cValMod_Char::HardCodedCheck(CheckCall& call) {
  try {
    switch (call.rule.check) {
      case kRangeAgcCheck: XtendValOfRangeAgc(call); break;
      case kINrgyDspCheck: XtendValOfINrgyDsp(call); break;
      case kIModTypCheck: XtendValOfIModTyp(call); break;
      default: break;
    }
  } catch (const std::exception& e) {
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
  }
}

void cValMod_Char::XtendValOfRangeAgc(CheckCall& call) {
  if (CurNtc().ValCat12 && MissingValue(call.value) && call.keys.emi_rcp == "R") Finding(call, "1");
}

void cValMod_Char::XtendValOfINrgyDsp(CheckCall& call) {
  if (!CurNtc().ValCat12 || !MissingValue(call.value)) return;
  Value mod_typ, design_emi;
  if (!Lookup(call, kIModTypValNo, mod_typ)) return;
  if (!Lookup(call, kDesignEmiValNo, design_emi)) return;
  const std::string design = basic::ToText(design_emi);
  const bool digital = design.size() >= 5 && design[4] == 'G';
  if (!digital && basic::ToText(mod_typ) != "3") Finding(call, "3");
}

void cValMod_Char::XtendValOfIModTyp(CheckCall& call) {
  // The plan notice's modulation type is judged by its rules alone.
  if (CurNtc().PlanMode) return;
  if (MissingValue(call.value)) Finding(call, "3");
}

}  // namespace nimbrel
