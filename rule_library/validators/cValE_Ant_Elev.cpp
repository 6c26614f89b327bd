/*
 * Validates the antenna elevation rows of one notice. The loader copies the rows into two parallel
 * vectors, and the entry method then walks them by index. Each value is put both into the member
 * that FieldValue hands back and into the shared current values before the inherited RunFields
 * checks it. The message block, keys and error block are members passed to every such check.
 */
#include "cValE_Ant_Elev.h"

#include <exception>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "StoredValueError.h"
#include "cE_ANT_ELEVset.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kAntElevErrBase = 7270;
constexpr const char* kNoRule = "Error when getting data in EAntElev class";

// The order matters: ValEAntElev pairs these entries by index with its read and members arrays, so
// a new column must be added to all three.
constexpr FieldRule kRowFields[] = {
    {.table = "e_ant_elev", .field = "azm", .no_rule_text = kNoRule, .adm_msg = 1060, .ax_code = "ax97r"},
    {.table = "e_ant_elev", .field = "elev_ang", .no_rule_text = kNoRule, .adm_msg = 1061, .ax_code = "ax97r"},
};

}  // namespace

cValE_Ant_Elev::cValE_Ant_Elev() : FieldValidatorFrame(ClassTraits{"Error in EAntElev class"}) {
  ResetCurrValues("e_ant_elev");
}

void cValE_Ant_Elev::ValEAntElev(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kAntElevErrBase;
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 802, "AntElev Class", "Invalid NtcId - as parameter - in Ant_elev class ");
  // The notice is checked first, so the clearing of earlier findings runs for the run's own
  // notice.
  if (ctx.ValMode == "O") {
    std::string table = "e_ant_elev", flag = " ";
    ClearRepDetScopeTable(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }
  GetAntElevData(ntcId, row_count_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 91, " ", " ", 0, "notice", "ntc_id", Value(ntcId),
                              error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    RaiseBlock(error_);
  }
  // Up to here findings point at the notice row; from here they name the elevation table.
  block_.TableName = "e_ant_elev";
  for (int16_t i = 1; i <= row_count_; ++i) {
    ResetCurrValues("e_ant_elev");
    const size_t at = static_cast<size_t>(i);
    const Value read[] = {Value(azms_[at]), elev_angs_[at]};
    Value* members[] = {&azm_, &elev_ang_};
    // One column at a time: while azm is checked, the current value of elev_ang is still the reset
    // one, but the elev_ang check can already see this row's azm.
    for (size_t c = 0; c < 2; ++c) {
      const FieldRule& rule = kRowFields[c];
      *members[c] = read[c];
      std::string flag = " ";
      SetCurrValue(ntcId, " ", " ", 0, "e_ant_elev", std::string(rule.field), read[c], flag);
      RunFields(std::span<const FieldRule>(&rule, 1), keys_, block_, error_);
    }
  }
}

void cValE_Ant_Elev::GetAntElevData(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc,
                                    std::string& ErrDscr, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    ErrFlag = ' ';
    // With no rows the vectors keep what an earlier call left, and this zero keeps the caller's
    // loop from reading them.
    RowCount = 0;
    // The rules see what the row holds: a value the record cannot convert
    // is kept as it is (the elevation's rule reports a text there) and the
    // columns after it are read; an azimuth that is no number stops the
    // load, naming it.
    cE_ANT_ELEVset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId), Value::Null());
    if (set.count() == 0) return;
    azms_.assign(1, 0.0);
    elev_angs_.assign(1, Value());
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      azms_.push_back(StoredDouble("e_ant_elev", "azm", row->azm()));  // a Null azimuth fails the load
      elev_angs_.push_back(row->elev_ang().IsNull() ? Value::Null() : row->elev_ang());
      std::string next = "NEXT";
      set.Reposition(next);
    }
    // Element 0 is a placeholder, so three rows give size 4 and a count of 3. A load that fails
    // midway never gets here and leaves the count at 0.
    RowCount = static_cast<int16_t>(azms_.size() - 1);
  } catch (const std::exception& e) {
    ErrFlag = 'E';
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Any field but azm yields the elevation, which holds while kRowFields has just these two.
Value cValE_Ant_Elev::FieldValue(const FieldRule& rule) { return rule.field == "azm" ? azm_ : elev_ang_; }

}  // namespace nimbrel
