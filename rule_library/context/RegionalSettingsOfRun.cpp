#include "RegionalSettingsOfRun.h"

#include "NoticeContext.h"
#include "TamblinState.h"
#include "RegionalSettings.h"  // the database-access library's reading

namespace nimbrel {

void GetRegionalSettings() {
  // One reading for both libraries, so that a value written by the record
  // sets and a rule value compare with the same decimal sign.
  ReadRegionalSettings();
  const TamblinState& settings = Tamblin();
  NoticeContext& ctx = CurNtc();
  ctx.RegDecimal = settings.gDecimalSep;
  ctx.RegDate = settings.gDateSep;
  ctx.RegShortDate = settings.gShortDateFmt;
}

}  // namespace nimbrel
