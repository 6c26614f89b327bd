#pragma once
// CostRecoveryDatabases: the databases of one cost-recovery object and the
// routines both pricing schemes share. Internal to tamblindb.
//
// The notice database: the library's shared connection when a caller has
// set one; otherwise the object opens CRDbName / CRDSName itself, makes it
// the shared connection while it lives, and clears it again when it ends
// (only if the shared connection is still the one it set). A data source
// (CRDSName) is opened for the network user, under the login settings of
// cDb ([ServerLogin]: no built-in password; the login is never logged);
// a file alone goes through the temporary data source "TEMPTCR".
//
// The reference database (fees, coordination forms) is the file of
// [GLOBAL] Pellidordb, opened anew (data source "Crecover") by each
// OpenRefDb and kept until the next.
//
// Errors (nimbrel::Error): the object-error base + 513 under the source
// "GetCostRecoveryCat": "Missing database name" when neither a shared
// connection nor a database name is there, "Missing Ntc_id" for a notice id
// of 0 or less; a database failure is raised as cDb and the engine raise it.

#include <cstdint>
#include <memory>
#include <string>

#include "Connection.h"
#include "cDb.h"
#include "cGrp_CRunit.h"

namespace nimbrel {

class CostRecoveryDatabases {
 public:
  static constexpr int32_t kRefusal = -2147221504 + 513;

  CostRecoveryDatabases() = default;
  ~CostRecoveryDatabases();
  CostRecoveryDatabases(const CostRecoveryDatabases&) = delete;
  CostRecoveryDatabases& operator=(const CostRecoveryDatabases&) = delete;

  std::string CRDbName;
  std::string CRDSName;

  // The first checks of GetCostRecoveryCat: the notice database, then the id.
  void Prepare(int32_t ntc_id);
  void OpenRefDb();
  Connection& Ref();

 private:
  void OpenCRDb();

  std::unique_ptr<cDb> notice_db_;
  std::unique_ptr<cDb> ref_db_;
};

// Each distinct stn_cls of the notice's groups followed by ","; "" for none.
std::string NoticeStnClasses(int32_t ntc_id);
// True when the group has a srv_cls row of that class.
bool GrpHasStnCls(int32_t grp_id, const std::string& stn_cls);
// Half the assignments, a half rounded to the even neighbour.
int32_t HalfUnits(int32_t freq_ctr);
// The group of one of the four advance-publication provisions as a record
// with its assignments and units (counted by freq_ctr, units by cr_units);
// an empty collection for a group of another provision.
std::shared_ptr<GrpCRunitCollection> AnalyzeAdvpGroup(int32_t& grp_id, int32_t& freq_ctr, int32_t& cr_units);

}  // namespace nimbrel
