/*
 * Asks whether a satellite name is held in production, after testing that there is a source to
 * ask, and puts the reason for a missing answer into the call's error fields.
 */
#include "ProductionCheck.h"

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ProductionLookups.h"

namespace nimbrel {

std::string NtfRsnText() {
  const Value& rsn = CurNtc().CurNtfRsn;
  return rsn.IsNull() ? std::string() : basic::Trim(basic::ToText(rsn));
}

bool ProductionLookup(CheckCall& call, const std::string& name, bool& FoundA, bool& FoundC,
                      std::vector<RuleResults::Entry>& results, const char* rul_id) {
  const NoticeContext& ctx = CurNtc();
  if (!ctx.NtcDbNotDefault && !ProductionDataSourceDefined()) {
    call.ErrNbr = err::kOdbcCallFailed;
    call.ErrSrc = "Production database";
    call.ErrDscr = "Data source " + ProductionDataSource() +
                   " is not defined: the production look-up of the satellite name was passed over";
    results.push_back({rul_id, "R", kProductionUndefined});
    // call.status is left alone here, which is how a caller tells this false from a failed
    // look-up; FoundA and FoundC keep the values they came with.
    return false;
  }
  std::string status = " ";
  GetProdDbNtcData(name, NtfRsnText(), FoundA, FoundC, call.ErrNbr, call.ErrSrc, call.ErrDscr, status);
  if (status == "F") {
    // Name where the look-up went: the production data source, or the notice
    // database itself when that is not the default data source.
    const std::string where = ctx.NtcDbNotDefault && ctx.NtcDbCn ? "Notice database " + ctx.NtcDbCn->Name()
                                                                  : "Production database " + ProductionDataSource();
    // GetProdDbNtcData has already filled ErrDscr, so the place is put in front and the reason is
    // kept.
    call.ErrDscr = where + ": " + call.ErrDscr;
    call.status = 'F';
    return false;
  }
  return true;
}

}  // namespace nimbrel
