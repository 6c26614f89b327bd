/*
 * Prepares the validation of one group's rows in a table below the group, and turns failures into
 * a recorded finding followed by a raised error. StartGroupSubTable must run first, since it fills
 * the block that FailGroupLoader reports with and the keys that StoreGroupColumnAt stores under.
 * The run's context from CurNtc() is shared by these steps: it supplies the mode and current keys,
 * and takes the error base. Texts and message numbers come from the caller's GroupSubTableClass.
 */
#include "GroupSubTableEntry.h"

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

// Records run-time message `msg` with the block (the run's current val_no
// and rule id) and raises the class's error with the texts, or the
// recorder's error when it cannot record.
[[noreturn]] void FailRunTime(const GroupSubTableClass& cls, int16_t msg, const MessageBlock& block,
                              ErrorBlock& error, const char* source, const std::string& description) {
  NoticeContext& ctx = CurNtc();
  std::string flag = " ";
  cErrMsg().CreateRunTimeMsg(block.ntcId, ctx.CurValNo, ctx.CurRulId, msg, block.BeamName, block.EmiRcp,
                             block.GrpId, block.TableName, block.FieldName, block.FieldValue, error.ErrNbr,
                             error.ErrSrc, error.ErrDscr, flag);
  // The class's texts replace the triple only after the recorder was handed it. With flag "E"
  // error is left as the recorder call left it, so that failure is what gets raised.
  if (flag != "E") error = ErrorBlock{cls.err_base, source, description, "E"};
  RaiseBlock(error);
}

}  // namespace

// Null is tested first, so only other values are turned into text. The number 0 gives "0" and is
// not missing.
bool MissingValue(const Value& v) { return v.IsNull() || basic::ToText(v).empty(); }

void StartGroupSubTable(const GroupSubTableClass& cls, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                        ErrorBlock& error) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = cls.err_base;
  error = ErrorBlock{};
  // Notice 0 and blank names stand in until the keys are known, because a failed read of the group
  // row is reported with this block.
  block = MessageBlock{0, " ", " ", GrpId, cls.table, "grp_id", Value(GrpId)};
  int32_t ntc_id = 0;
  std::string beam_name = " ";
  std::string emi_rcp = " ";
  if (ctx.ValMode == "O") {
    // Making the group current here lets it pass the group test further down; in other modes a
    // GrpId of 12 is refused while CurGrpId is 11.
    ctx.CurGrpId = GrpId;
    std::string flag = " ";
    GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error.ErrNbr, error.ErrSrc, error.ErrDscr, flag);
    if (flag == "E") {
      // Only table, field and value turn blank; the block still carries GrpId as its group key.
      if (!cls.grp_read_names_group) block = MessageBlock{0, " ", " ", GrpId, " ", " ", Value(" ")};
      FailRunTime(cls, cls.grp_read_msg, block, error, cls.grp_read_source, cls.grp_read_dscr);
    }
  } else {
    ntc_id = ctx.CurNtcId;
    beam_name = ctx.CurBeamName;
    emi_rcp = ctx.CurEmiRcp;
  }
  block.ntcId = ntc_id;
  block.BeamName = beam_name;
  block.EmiRcp = emi_rcp;
  keys = RowKeys{ntc_id, beam_name, emi_rcp, GrpId, Value()};

  // A copy is changed, so the caller's block goes on naming the group for later loader findings.
  MessageBlock notice = block;
  notice.TableName = "notice";
  notice.FieldName = "ntc_id";
  notice.FieldValue = Value(ntc_id);
  RequireRunNotice(ntc_id, notice, error, cls.ntc_msg, cls.key_source, cls.ntc_dscr);

  if (GrpId != ctx.CurGrpId) {
    cErrMsg().CreateAdmMsg(block.ntcId, block.BeamName, block.EmiRcp, block.GrpId, block.TableName,
                           block.FieldName, block.FieldValue, cls.grp_msg, error.ErrNbr, error.ErrSrc,
                           error.ErrDscr, error.ErrFlag);
    if (error.ErrFlag != "E") error = ErrorBlock{cls.err_base, cls.key_source, cls.grp_dscr, "E"};
    RaiseBlock(error);
  }

  // The purge waits until both key tests have passed, so a refused call keeps the earlier
  // findings. Its outcome goes to a separate block and leaves error as it was.
  if (ctx.ValMode == "O") {
    std::string table = cls.rows_table;
    ErrorBlock purge;
    ClearRepDetScopeGrp(ntc_id, table, GrpId, purge.ErrNbr, purge.ErrSrc, purge.ErrDscr, purge.ErrFlag);
  }
}

void FailGroupLoader(const GroupSubTableClass& cls, const MessageBlock& block, ErrorBlock& error,
                     const std::string& description) {
  FailRunTime(cls, cls.loader_msg, block, error, cls.loader_source, description);
}

void StoreGroupColumnAt(const GroupSubTableClass& cls, int slot, const RowKeys& keys, std::string_view column,
                        const Value& value, const char* label, const char* source) {
  if (SetCurrValueAt(slot, keys.ntc_id, keys.beam_name, keys.emi_rcp, keys.grp_id, value)) return;
  // The triple is the run's too, as for every value that cannot be stored.
  NoticeContext& ctx = CurNtc();
  const char* src = source != nullptr ? source : cls.store_source;
  const std::string description = std::string(" invalid index or invalid field name when processing ") + label;
  ctx.CurErrNbr = cls.err_base;
  ctx.CurErrSrc = src;
  ctx.CurErrDscr = description;
  // This block names the column and value that could not be stored, under rows_table, instead of
  // the group's own key.
  MessageBlock block{keys.ntc_id, keys.beam_name, keys.emi_rcp, keys.grp_id, cls.rows_table, std::string(column),
                     value};
  ErrorBlock error{cls.err_base, src, description, "E"};
  FailRunTime(cls, cls.loader_msg, block, error, src, description);
}

}  // namespace nimbrel
