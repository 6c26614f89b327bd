/*
 * Rewrites antenna pattern ids in the client's notice database from a conversion list held in a
 * reference database. A run checks the client's connection before anything is opened, reuses the
 * reference connection if one is kept, and only then starts the transaction.
 */
#include "cMassUpdate.h"

#include "BasicRuntime.h"
#include "Error.h"
#include "SettingsFile.h"
#include "TableRows.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr std::string_view kPatternTables[] = {"e_ant", "s_beam", "e_as_stn"};

}  // namespace

void cMassUpdate::OpenReferenceDb() {
  auto db = std::make_unique<cDb>();
  db->DBName(basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\Pellidordb.mdb")));
  db->DsName("myrefdb");
  db->AddTempODBCDsn();
  db->InitConnection();
  if (!db->Cn()) Raise(err::kObjectNotSet, "cMassUpdate:OpenReferenceDb");
  // Kept only once its connection exists, so after a failed open the next run tries again.
  ref_db_ = std::move(db);
}

void cMassUpdate::StartMassUpdate() {
  if (!input_db_ || !input_db_->Cn()) Raise(err::kObjectNotSet, "cMassUpdate:StartMassUpdate");
  if (!ref_db_) OpenReferenceDb();
  Connection& target = *input_db_->Cn();
  WholeOrNothing(target, "mass_update", [&] { ConvertAntennaPatterns(target); });
}

void cMassUpdate::ConvertAntennaPatterns(Connection& target) {
  const SourceRows conversions =
      ReadRows(*ref_db_->Cn(),
               "SELECT pattern_id, emi_rcp, pattern_id_e FROM rf_ant_type_convert_rtoe "
               "WHERE pattern_id_e IS NOT NULL AND emi_rcp = 'R'",
               std::span<const Value>{});
  for (const std::vector<Value>& row : conversions.rows) {
    for (std::string_view table : kPatternTables) {
      // With rows 5 to 7 and then 7 to 9, a stored 5 ends as 9; in the opposite order it would end
      // as 7.
      target.Execute("UPDATE " + std::string(table) + " SET pattern_id = ? WHERE pattern_id = ?", {row[2], row[0]});
    }
  }
}

}  // namespace nimbrel
