#include "GroupSubTableEntry.h"

#include "CurrentValues.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "cErrMsg.h"

namespace nimbrel {

void FailGroupSubTableStep(const MessageBlock& block, ErrorBlock& error, int16_t msg, const std::string& source,
                           const std::string& description) {
  NoticeContext& ctx = CurNtc();
  std::string flag = " ";
  cErrMsg().CreateRunTimeMsg(block.ntcId, ctx.CurValNo, ctx.CurRulId, msg, block.BeamName, block.EmiRcp, block.GrpId,
                             block.TableName, block.FieldName, block.FieldValue, error.ErrNbr, error.ErrSrc,
                             error.ErrDscr, flag);
  if (flag != "E") {
    error.ErrNbr = ctx.ErrBase;
    error.ErrSrc = source;
    error.ErrDscr = description;
  }
  RaiseBlock(error);
}

void StartGroupSubTable(const GroupSubTableClass& cls, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                        ErrorBlock& error) {
  NoticeContext& ctx = CurNtc();
  error = ErrorBlock{};
  int32_t ntc_id = 0;
  std::string beam_name = " ";
  std::string emi_rcp = " ";
  const bool parts = ctx.ValMode == "O";
  if (parts) {
    ctx.CurGrpId = GrpId;
    std::string flag = " ";
    GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error.ErrNbr, error.ErrSrc, error.ErrDscr, flag);
    if (flag == "E") {
      ctx.ErrBase = cls.err_base;
      block = MessageBlock{0, " ", " ", GrpId, " ", " ", Value(" ")};
      FailGroupSubTableStep(block, error, cls.grp_read_msg, cls.grp_read_source, cls.grp_read_dscr);
    }
  } else {
    ntc_id = ctx.CurNtcId;
    beam_name = ctx.CurBeamName;
    emi_rcp = ctx.CurEmiRcp;
  }
  ctx.ErrBase = cls.err_base;
  block = MessageBlock{ntc_id, beam_name, emi_rcp, GrpId, "notice", "ntc_id", Value(ntc_id)};
  keys = RowKeys{ntc_id, beam_name, emi_rcp, GrpId, Value()};
  RequireRunNotice(ntc_id, block, error, cls.ntc_msg, cls.key_source, cls.ntc_dscr);

  block.TableName = cls.table;
  block.FieldName = "grp_id";
  block.FieldValue = Value(GrpId);
  if (GrpId != ctx.CurGrpId) {
    cErrMsg().CreateAdmMsg(ntc_id, beam_name, emi_rcp, GrpId, block.TableName, block.FieldName, block.FieldValue,
                           cls.grp_msg, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
    if (error.ErrFlag != "E") error = ErrorBlock{cls.err_base, cls.key_source, cls.grp_dscr, " "};
    RaiseBlock(error);
  }
  if (parts) {
    std::string table = cls.purge_table;
    std::string flag = " ";
    int32_t nbr = 0;
    std::string src, dscr;
    ClearRepDetScopeGrp(ntc_id, table, GrpId, nbr, src, dscr, flag);
  }
}

void PublishGroupColumn(const GroupSubTableClass& cls, const MessageBlock& block, ErrorBlock& error,
                        const char* table, const char* column, const Value& value, const char* label,
                        const char* source) {
  std::string flag = " ";
  SetCurrValue(block.ntcId, block.BeamName, block.EmiRcp, block.GrpId, table, column, value, flag);
  if (flag != "E") return;
  MessageBlock at = block;
  at.TableName = table;
  at.FieldName = column;
  at.FieldValue = value;
  FailGroupSubTableStep(at, error, cls.loader_msg, source != nullptr ? source : cls.store_source,
                        std::string(" invalid index or invalid field name when processing ") + label);
}

}  // namespace nimbrel
