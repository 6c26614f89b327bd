/*
 * Does the entry steps for a validator described by GroupTableTexts: settle the keys, refuse a
 * wrong notice or group, clear old findings, then store row values or report a failure. One table
 * name, texts.table, serves the findings, the purge and the stored values alike. StartGroupTable
 * has to come first, as the block and keys it fills are what the other two functions are given.
 * Failures end in RaiseBlock, so a caller gets control back only on success.
 */
#include "GroupTableEntry.h"

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

// Records run-time message `msg` with the block and raises the class's
// error with the texts, or the recorder's error when it cannot record.
[[noreturn]] void FailRunTime(int16_t msg, const MessageBlock& block, ErrorBlock& error, int32_t err_base,
                              const char* source, const std::string& description) {
  NoticeContext& ctx = CurNtc();
  std::string flag = " ";
  cErrMsg().CreateRunTimeMsg(block.ntcId, ctx.CurValNo, ctx.CurRulId, msg, block.BeamName, block.EmiRcp,
                             block.GrpId, block.TableName, block.FieldName, block.FieldValue, error.ErrNbr,
                             error.ErrSrc, error.ErrDscr, flag);
  // Flag "E" means the finding was not recorded; error then keeps what the recorder call left in
  // it. Otherwise the class's number, source and description take over, which must not happen
  // before the recorder has received the old triple.
  if (flag != "E") error = ErrorBlock{err_base, source, description, "E"};
  RaiseBlock(error);
}

}  // namespace

// A text of one blank has length 1 and so is not missing.
bool MissingValue(const Value& v) { return v.IsNull() || basic::ToText(v).empty(); }

void StartGroupTable(const GroupTableTexts& texts, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                     ErrorBlock& error) {
  NoticeContext& ctx = CurNtc();
  // Set before the first step that can fail, so the run already carries this class's number
  // whichever step stops it.
  ctx.ErrBase = texts.err_base;
  error = ErrorBlock{};
  block = MessageBlock{0, " ", " ", GrpId, texts.table, "grp_id", Value(GrpId)};
  int32_t ntc_id = 0;
  std::string beam_name = " ";
  std::string emi_rcp = " ";
  if (ctx.ValMode == "O") {
    // The group becomes current before its row is read, so the later comparison with CurGrpId
    // holds in this mode. In the other modes the caller must have set CurGrpId already.
    ctx.CurGrpId = GrpId;
    std::string flag = " ";
    GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error.ErrNbr, error.ErrSrc, error.ErrDscr, flag);
    // At this point the block still has notice 0 and blank beam and emission/reception code; only
    // the group is known.
    if (flag == "E") FailRunTime(texts.grp_read_msg, block, error, texts.err_base, texts.read_source, texts.grp_read_dscr);
  } else {
    ntc_id = ctx.CurNtcId;
    beam_name = ctx.CurBeamName;
    emi_rcp = ctx.CurEmiRcp;
  }
  block.ntcId = ntc_id;
  block.BeamName = beam_name;
  block.EmiRcp = emi_rcp;
  keys = RowKeys{ntc_id, beam_name, emi_rcp, GrpId, Value()};

  // The notice test reports under its own table and field, on a copy, because the group test below
  // still needs the block as it is.
  MessageBlock notice = block;
  notice.TableName = "notice";
  notice.FieldName = "ntc_id";
  notice.FieldValue = Value(ntc_id);
  RequireRunNotice(ntc_id, notice, error, texts.ntc_msg, texts.key_source, texts.ntc_dscr);

  if (GrpId != ctx.CurGrpId) {
    cErrMsg().CreateAdmMsg(block.ntcId, block.BeamName, block.EmiRcp, block.GrpId, block.TableName,
                           block.FieldName, block.FieldValue, texts.grp_msg, error.ErrNbr, error.ErrSrc,
                           error.ErrDscr, error.ErrFlag);
    // The class's refusal text is used only if the administrative message was recorded; otherwise
    // the recorder's error is raised.
    if (error.ErrFlag != "E") error = ErrorBlock{texts.err_base, texts.key_source, texts.grp_dscr, "E"};
    RaiseBlock(error);
  }

  if (ctx.ValMode == "O") {
    std::string table = texts.table;
    // A purge that fails does not stop the call: its triple lands in this local block, which
    // nobody reads.
    ErrorBlock purge;
    ClearRepDetScopeGrp(ntc_id, table, GrpId, purge.ErrNbr, purge.ErrSrc, purge.ErrDscr, purge.ErrFlag);
  }
}

void FailGroupTableLoader(const GroupTableTexts& texts, const MessageBlock& block, ErrorBlock& error) {
  FailRunTime(texts.loader_msg, block, error, texts.err_base, texts.read_source, texts.loader_dscr);
}

void StoreGroupTableValue(const GroupTableTexts& texts, const RowKeys& keys, const std::string& column,
                          const Value& value, const char* label) {
  std::string flag = " ";
  SetCurrValue(keys.ntc_id, keys.beam_name, keys.emi_rcp, keys.grp_id, texts.table, column, value, flag);
  // Any flag but "E" counts as stored.
  if (flag != "E") return;
  NoticeContext& ctx = CurNtc();
  const std::string description = std::string(" invalid index or invalid field name when processing ") + label;
  // The run's error triple is set before FailRunTime, which does not return.
  ctx.CurErrNbr = texts.err_base;
  ctx.CurErrSrc = texts.store_source;
  ctx.CurErrDscr = description;
  MessageBlock block{keys.ntc_id, keys.beam_name, keys.emi_rcp, keys.grp_id, texts.table, column, value};
  ErrorBlock error{texts.err_base, texts.store_source, description, "E"};
  FailRunTime(texts.loader_msg, block, error, texts.err_base, texts.store_source, description);
}

}  // namespace nimbrel
