#pragma once
// GroupReadsKept: while it lives, the run's connection to a notice on a
// server answers the validators' group-by-group reads from one read per
// notice (OdbcConnection::KeepGroupReads); a database file is read as it
// is. Held around the validators only: they write findings and nothing
// else of the notice database.

#include <memory>

#include "Connection.h"
#include "OdbcConnection.h"

namespace nimbrel {

class GroupReadsKept {
 public:
  explicit GroupReadsKept(const std::shared_ptr<Connection>& cn)
      : odbc_(std::dynamic_pointer_cast<OdbcConnection>(cn)) {
    if (odbc_) odbc_->KeepGroupReads(true);
  }
  ~GroupReadsKept() {
    if (odbc_) odbc_->KeepGroupReads(false);
  }
  GroupReadsKept(const GroupReadsKept&) = delete;
  GroupReadsKept& operator=(const GroupReadsKept&) = delete;

 private:
  std::shared_ptr<OdbcConnection> odbc_;
};

}  // namespace nimbrel
