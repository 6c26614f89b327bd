/*
 * Asks a database whether a satellite name already has a notice in status "50". GetProdDbNtcData
 * picks the connection: the notice database when it is not the default one, else a production
 * connection that OpenProdDb has just put into the thread's context. InStatus50 then runs once per
 * reason on that connection, and the context's hold on the production connection is dropped at the
 * end.
 */
#include "ProductionLookups.h"

#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "IniFile.h"
#include "NoticeContext.h"
#include "Notifier.h"
#include "Statement.h"
#include "cDb.h"

namespace nimbrel {
namespace {

constexpr char kDefaultProductionSource[] = "MorvikP-ING";
constexpr char kNotOpened[] = "Could not open Ingres Production DB";

// Whether a notice of the reason with the satellite name is in status "50".
bool InStatus50(Connection& cn, const std::string& sat_name, const char* reason) {
  auto st = cn.Prepare("SELECT ntc_id, sat_name, st_cur FROM com_el WHERE sat_name = ? AND ntf_rsn = ?");
  st->Bind(std::vector<Value>{Value(basic::Trim(sat_name)), Value(reason)});
  while (st->Step()) {
    // Trimmed before the comparison, so a status padded with blanks still counts; one matching row
    // is enough.
    if (basic::Trim(basic::ToText(st->Get(2))) == "50") return true;
  }
  return false;
}

}  // namespace

std::string ProductionDataSource() {
  return IniFile::Settings().GetString("GLOBAL", "ProdDSN", kDefaultProductionSource);
}

bool ProductionDataSourceDefined() { return cDb().IsDSNPresent(ProductionDataSource()); }

void OpenProdDb(bool& Opened) {
  NoticeContext& ctx = CurNtc();
  Opened = false;
  // Replaces the object of an earlier look-up before the source is checked, so the context holds a
  // new cDb even when Opened stays false.
  ctx.ProdDbObj = std::make_shared<cDb>();
  const std::string name = ProductionDataSource();
  if (!ctx.ProdDbObj->IsDSNPresent(name)) {
    ShowMessage("ODBC entry for DSN:" + name + " missing. Please contact KVD.", "", msgbox::kOkOnly, msgbox::kOk);
    return;
  }
  // The source name has to be set before InitConnection, which connects to it.
  ctx.ProdDbObj->DsName(name);
  ctx.ProdDbObj->InitConnection();
  ctx.ProdDbCn = ctx.ProdDbObj->Cn();
  Opened = true;
}

void GetProdDbNtcData(const std::string& SatName, const std::string& NtfRsn, bool& FoundA, bool& FoundC,
                      int32_t& ErrNbr, std::string& /*ErrSrc: a failure keeps the caller's*/, std::string& ErrDscr,
                      std::string& Status) {
  NoticeContext& ctx = CurNtc();
  FoundA = false;
  FoundC = false;
  try {
    if (!ctx.NtcDbNotDefault) {
      bool opened = false;
      OpenProdDb(opened);
      if (!opened) {
        ShowMessage(kNotOpened, "", msgbox::kOkOnly, msgbox::kOk);
        // Nothing was looked up: answering "not found" would turn an
        // unreachable database into a finding on the notice.
        Status = 'F';
        ErrNbr = err::kOdbcCallFailed;
        ErrDscr = fmt::format("{}: no data source {}", kNotOpened, ProductionDataSource());
        return;
      }
    }
    const std::shared_ptr<Connection> cn = ctx.NtcDbNotDefault ? ctx.NtcDbCn : ctx.ProdDbCn;
    if (!cn) Raise(err::kObjectNotSet, "GetProdDbNtcData");
    // Reason "A" is asked first: if the second query raises, FoundA keeps its answer while Status
    // reports the failure. Without a failure Status stays as the caller passed it.
    FoundA = InStatus50(*cn, SatName, "A");
    if (ctx.NtcType == "G" && NtfRsn == "N") FoundC = InStatus50(*cn, SatName, "C");
  } catch (const std::exception& e) {
    Status = 'F';
    std::string ignored_source;
    FillErrorTriple(e, "", ErrNbr, ignored_source, ErrDscr);
  }
  // Reached after a caught failure as well, so a connection from a failed look-up is not kept in
  // ProdDbCn.
  ctx.ProdDbCn.reset();
}

}  // namespace nimbrel
