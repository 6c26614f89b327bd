#pragma once
// SqliteDiagramDatabase: the graphical antenna-diagram library on a SQLite
// file of diagrams (schema/diagrams.sql: hv_network, the header of each
// notice; hv_diagram, its diagrams). The file of base name B in folder F is
// F + B + ".db3", or F + B when B itself ends in ".sqlite" or ".db" (the
// other names of a SQLite file); it is opened read-only, and only by an absolute path: a
// relative folder is refused (kLocationError), so the process's current
// folder never decides which file is read.
//
// Codes: Init kLocationError for a work folder that is not an existing
// absolute folder. OpenDatabase kNotInitialised before Init, kLocationError
// for a missing file or a relative folder, kNotCompatible for a file without
// the diagram tables, kDatabaseError when the engine cannot open it.
// FindDiag kNotInitialised before Init or after Exit, kDatabaseError without
// an open database or when the engine fails, kInvalidSearch unless exactly
// one key is "?". Key values reach SQL only as bound parameters.

#include <memory>
#include <string>
#include <vector>

#include "DiagramDatabase.h"

namespace nimbrel {

class SqliteConnection;

class SqliteDiagramDatabase : public DiagramDatabase {
 public:
  static constexpr const char* kExtension = ".db3";

  SqliteDiagramDatabase();
  ~SqliteDiagramDatabase() override;

  int32_t Init(const std::string& work_folder) override;
  int32_t OpenDatabase(const std::string& base_name, const std::string& folder) override;
  void SetFindRec(DiagramSearch& keys) override;
  int32_t FindDiag(int32_t& return_info) override;
  bool GetFindResult(int32_t index, std::string& item) override;
  void FreeFindResult() override;
  void Exit() override;

 private:
  bool initialised_ = false;
  std::shared_ptr<SqliteConnection> db_;
  DiagramSearch record_;
  std::vector<std::string> items_;
};

}  // namespace nimbrel
