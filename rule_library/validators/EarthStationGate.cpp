/*
 * Decides from the current notice's flags whether a field does not apply, and records a finding
 * when it holds a value all the same. ApxCodeApplies turns a code into yes or no; Ax97rValidation
 * asks it first for the field's code and, if no finding ended the call, for the rule's NtcCode,
 * which sets ParamMsg for the caller.
 */
#include "EarthStationGate.h"

#include <exception>

#include "BasicRuntime.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "cErrMsg.h"

namespace nimbrel {

bool ApxCodeApplies(const std::string& Code) {
  const NoticeContext& ctx = CurNtc();
  if (Code == "ax97") return ctx.IsProv97A;
  if (Code == "axra") return ctx.IsTypeR;
  if (Code == "ra") return !ctx.IsTypeR;
  if (Code == "ax97r") return ctx.IsProv97A || ctx.IsTypeR;
  return false;
}

void Ax97rValidation(const std::string& Code, int16_t ValNo, const std::string& NtcCode,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                     const Value& SeqNoBgrp, std::string& ParamMsg, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& Status) {
  try {
    NoticeContext& ctx = CurNtc();
    if (!ctx.IsEarthNtc || !ApxCodeApplies(Code)) {
      Status = ' ';
      return;
    }
    // Null is tested before the text conversion; a value of blanks only trims to nothing and
    // counts as empty too.
    const bool empty = FieldValue.IsNull() || basic::Trim(basic::ToText(FieldValue)).empty();
    if (!empty) {
      ParamMsg = Code;
      std::string recorded = " ";
      // The finding carries the current beam's code; the row's code goes
      // where the recorder only carries it.
      cErrMsg().CreateValMsgParam(ctx.CurNtcId, ValNo, NtcCode, "0", EmiRcp, 1, BeamName, ctx.CurEmiRcp, GrpId,
                                  TableName, FieldName, FieldValue, SeqNoBgrp, ParamMsg, ErrNbr, ErrSrc, ErrDscr,
                                  recorded);
      if (recorded != "E") {
        Status = 'V';
        return;
      }
    } else {
      Status = ' ';
    }
    // For an empty field with Code "ax97r" on a type R notice, NtcCode "axra" gives "NO", while
    // "ra" leaves ParamMsg as the caller passed it.
    if (NtcCode == "all") {
      ParamMsg = "YES";
    } else if (ApxCodeApplies(NtcCode)) {
      ParamMsg = "NO";
    }
  } catch (const std::exception& e) {
    Status = 'E';
    FillErrorTriple(e, "Routine Ax97rValidation in mCommon module;  ", ErrNbr, ErrSrc, ErrDscr);
  }
}

}  // namespace nimbrel
