#pragma once
// cMassUpdate: a one-off repair over a whole notice database. StartMassUpdate
// replaces antenna pattern ids in e_ant, s_beam and e_as_stn by the
// conversion table rf_ant_type_convert_rtoe of the reference database (rows
// with emi_rcp 'R' and a pattern_id_e, in the order the table returns them;
// every row of the three tables with the old id changes, whatever its own
// emission or reception code, so chained rows convert in one run).
//
// Ownership: input_db is the client's cDb; the repair writes through its
// connection. The reference database (settings GLOBAL/Pellidordb, data
// source "myrefdb") is opened by the first StartMassUpdate and kept.
//
// All or nothing: the conversion runs in one transaction on input_db's
// connection (a savepoint when the client already holds one open there).
//
// Errors (nimbrel::Error): 91 (object not set, source
// "cMassUpdate:StartMassUpdate") without input_db or its connection; a
// failure to open the reference database as cDb raises it; an engine failure
// of a statement is raised unchanged, and nothing of the run stays.

#include <memory>
#include <string_view>

#include "ComObject.h"
#include "cDb.h"

namespace nimbrel {

class cMassUpdate : public ComObject {
 public:
  cMassUpdate() = default;
  std::string_view ClassName() const noexcept override { return "cMassUpdate"; }

  void StartMassUpdate();
  std::shared_ptr<cDb> input_db() const noexcept { return input_db_; }
  void input_db(std::shared_ptr<cDb> db) { input_db_ = std::move(db); }

 private:
  void OpenReferenceDb();
  void ConvertAntennaPatterns(Connection& target);

  std::shared_ptr<cDb> input_db_;
  std::unique_ptr<cDb> ref_db_;
};

}  // namespace nimbrel
