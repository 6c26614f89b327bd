#pragma once
// FailedRunTransaction: ends the open transaction of a run that failed on a
// server database. The report rows of the notice written so far (vr_rep_com,
// vr_rep_det) are kept, so that the user can see what the run found before
// it stopped; every other change since the last commit is rolled back.
//
// Works on any connection; does nothing when no transaction is open. Never
// raises: when keeping the rows fails, the rollback still happens and the
// reason comes back.

#include <cstdint>
#include <string>

namespace nimbrel {

class Connection;

class FailedRunTransaction {
 public:
  // Empty on success, else why the report rows could not be kept.
  static std::string End(Connection& cn, int32_t ntc_id);
};

}  // namespace nimbrel
