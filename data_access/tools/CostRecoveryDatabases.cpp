/*
 * Opens the notice and reference databases for cost recovery and holds the counting steps that the
 * pricing schemes share. Prepare comes first: when no shared connection exists it opens the notice
 * database and makes it the shared one, which the free functions below read through. The reference
 * database is separate and must be opened by OpenRefDb before Ref is called.
 */
#include "CostRecoveryDatabases.h"

#include "BasicRuntime.h"
#include "Error.h"
#include "Lookups.h"
#include "SettingsFile.h"
#include "TableRows.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr char kSource[] = "GetCostRecoveryCat";

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

CostRecoveryDatabases::~CostRecoveryDatabases() {
  // Another owner may have replaced the shared connection since, and that one must stay.
  if (notice_db_ && Tamblin().gCn == notice_db_->Cn()) Tamblin().gCn.reset();
}

void CostRecoveryDatabases::Prepare(int32_t ntc_id) {
  if (!Tamblin().gCn) {
    if (CRDbName.empty() && CRDSName.empty()) throw Error(kRefusal, kSource, "Missing database name");
    OpenCRDb();
  }
  if (ntc_id <= 0) throw Error(kRefusal, kSource, "Missing Ntc_id");
}

void CostRecoveryDatabases::OpenCRDb() {
  auto db = std::make_unique<cDb>();
  db->DBName(CRDbName);
  if (!CRDSName.empty()) {
    db->DsName(CRDSName);
    if (Tamblin().gUserId.empty()) Tamblin().gUserId = GetNetUserName();
    db->NTUserid(Value(Tamblin().gUserId));
  } else {
    db->DsName("TEMPTCR");
    db->AddTempODBCDsn();
  }
  if (EndsWith(CRDSName, "ING")) {
    db->InitConnectionforNTuser();
  } else {
    db->InitConnection();
  }
  // The shared connection and notice_db_ are set only once a live connection exists, so a failed
  // opening leaves both as they were.
  if (!db->Cn()) Raise(err::kObjectNotSet, kSource);
  Tamblin().gCn = db->Cn();
  notice_db_ = std::move(db);
}

void CostRecoveryDatabases::OpenRefDb() {
  auto db = std::make_unique<cDb>();
  db->DBName(basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\Pellidordb.mdb")));
  db->DsName("Crecover");
  db->AddTempODBCDsn();
  db->InitConnection();
  if (!db->Cn()) Raise(err::kObjectNotSet, "OpenRefDb");
  ref_db_ = std::move(db);
}

Connection& CostRecoveryDatabases::Ref() {
  // Raises unless an earlier OpenRefDb has succeeded.
  if (!ref_db_ || !ref_db_->Cn()) Raise(err::kObjectNotSet, "OpenRefDb");
  return *ref_db_->Cn();
}

std::string NoticeStnClasses(int32_t ntc_id) {
  const SourceRows rows = ReadRows(SharedConnection("GetStnClass"),
                                   "SELECT DISTINCT stn_cls FROM srv_cls WHERE grp_id IN "
                                   "(SELECT grp_id FROM grp WHERE ntc_id = ?) ORDER BY stn_cls",
                                   {Value(ntc_id)});
  std::string out;
  for (const std::vector<Value>& row : rows.rows) out += (row[0].IsNull() ? std::string() : basic::CStr(row[0])) + ",";
  return out;
}

bool GrpHasStnCls(int32_t grp_id, const std::string& stn_cls) {
  return !ReadRows(SharedConnection("GrpHasStnCls"), "SELECT grp_id FROM srv_cls WHERE grp_id = ? AND stn_cls = ?",
                   {Value(grp_id), Value(stn_cls)})
              .empty();
}

// 5 assignments give 2.5 and so 2 units, 7 give 3.5 and so 4.
int32_t HalfUnits(int32_t freq_ctr) { return basic::CLng(Value(static_cast<double>(freq_ctr) / 2.0)); }

// Adds to the caller's freq_ctr and cr_units without resetting them: a group with 5 assignments
// raises them by 5 and 2. A group of another provision changes neither.
std::shared_ptr<GrpCRunitCollection> AnalyzeAdvpGroup(int32_t& grp_id, int32_t& freq_ctr, int32_t& cr_units) {
  auto col = std::make_shared<GrpCRunitCollection>();
  const SourceRows rows =
      ReadRows(SharedConnection("AnalyzeGrp_ADVP"),
               "SELECT grp_id FROM grp WHERE grp_id = ? AND (TRIM(prov) = ? OR TRIM(prov) = ? OR "
               "TRIM(prov) = ? OR TRIM(prov) = ?)",
               {Value(grp_id), Value("9.1/IA"), Value("S9.1/IA"), Value("9.2/IA"), Value("S9.2/IA")});
  if (rows.empty()) return col;
  auto rec = std::make_shared<cGrp_CRunit>();
  grp_id = basic::CLng(rows.rows[0][0]);
  rec->grp_id(grp_id);
  rec->freq_ctr(CountGrpRows(grp_id, "assgn"));
  freq_ctr += rec->freq_ctr();
  rec->cr_unit(HalfUnits(rec->freq_ctr()));
  cr_units += rec->cr_unit();
  col->Add(std::to_string(grp_id), rec);
  return col;
}

}  // namespace nimbrel
