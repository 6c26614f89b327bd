/*
 * Runs the row-by-row validation that a derived class configures through a RowsTable. Validate
 * checks the notice, clears old findings in mode "O" and has LoadRows fill rows_ through the
 * derived ReadRows. It then publishes each row, copies it to current_ and hands the columns to
 * RunFields, which gets its values back through FieldValue.
 */
#include "StrapRowsValidator.h"

#include <exception>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "Statement.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {

// The table is held by reference, so it must outlive the validator; current_ gets one slot per
// column.
StrapRowsValidator::StrapRowsValidator(const RowsTable& table, std::string_view fatal_source)
    : FieldValidatorFrame(ClassTraits{fatal_source}), table_(table), current_(table.columns.size()) {
  ResetCurrValues(table.table);
}

void StrapRowsValidator::Validate(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kErrBase;
  MessageBlock block{ntcId, "", "", 0, "notice", "ntc_id", Value(ntcId)};
  ErrorBlock error;
  RequireRunNotice(ntcId, block, error, table_.wrong_notice_msg, table_.wrong_notice_source,
                   table_.wrong_notice_text);

  const std::string table(table_.table);
  // LoadRows leaves ErrFlag alone on success, so a failed clean-up here is still seen by the check
  // after the load.
  if (ctx.ValMode == "O") {
    std::string name = table;
    ClearRepDetScopeTable(ntcId, name, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
  }
  block.TableName = table;
  int16_t count = 0;
  LoadRows(ntcId, count, error.ErrNbr, error.ErrSrc, error.ErrDscr, error.ErrFlag);
  if (error.ErrFlag == "E") {
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, table_.load_msg, "", "", 0, table, "ntc_id",
                               Value(ntcId), error.ErrNbr, error.ErrSrc, error.ErrDscr, recorded);
    if (recorded != "E") error = ErrorBlock{kErrBase, table_.load_source, table_.load_text, "E"};
    RaiseBlock(error);
  }

  for (int16_t i = 1; i <= count; ++i) {
    const std::vector<Value>& row = rows_[static_cast<size_t>(i - 1)];
    // ReadRows must therefore put act_code second in each row, right after the id.
    if (basic::ToText(row[1]) == "S") continue;  // act_code "S": the row stays as it was
    const Value seq = table_.seq_is_position ? Value(i) : row[0];
    // All columns are stored before RunFields starts, so cross-checks see this row whole and no
    // leftovers of the row before.
    for (size_t c = 0; c < table_.columns.size(); ++c) {
      std::string flag = " ";
      SetCurrValue(ntcId, "", "", 0, table, std::string(table_.columns[c].field), row[c], flag);
      if (flag == "E") {
        ctx.CurErrNbr = kErrBase;
        ctx.CurErrSrc = table_.set_source;
        ctx.CurErrDscr = table_.set_texts[c];
        throw EntryError(ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
      }
      current_[c] = row[c];
    }
    RunFields(table_.columns, RowKeys{ntcId, "", "", 0, seq}, block, error);
  }
}

void StrapRowsValidator::LoadRows(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc,
                                  std::string& ErrDscr, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    auto st = CurNtc().NtcDbCn->Prepare("select count(*) as n from " + std::string(table_.table) +
                                        " where ntc_id = ?");
    st->Bind(std::vector<Value>{Value(ntcId)});
    RowCount = st->Step() ? basic::CInt(st->Get(0)) : int16_t{0};  // past 32767 rows the load fails
    st.reset();
    if (RowCount == 0) return;
    std::vector<std::vector<Value>> rows;
    ReadRows(ntcId, rows);
    // Replaced only after a complete read: if ReadRows throws, rows_ keeps its former content.
    rows_ = std::move(rows);
    RowCount = static_cast<int16_t>(rows_.size());
  } catch (const std::exception& e) {
    ErrFlag = 'E';
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value StrapRowsValidator::FieldValue(const FieldRule& rule) {
  // The index is the rule's offset inside table_.columns, so the rule must be an element of that
  // span, not a copy: the third column's rule gives 2.
  return current_.at(static_cast<size_t>(&rule - table_.columns.data()));
}

}  // namespace nimbrel
