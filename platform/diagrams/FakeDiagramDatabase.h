#pragma once
// FakeDiagramDatabase: a diagram library for tests. Init and OpenDatabase
// answer the codes the test sets; each search is answered by the test's
// responder (by default: nothing found), which fills the items and returns
// the search's result. Every call is logged, so that a test sees what the
// caller asked and in which order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DiagramDatabase.h"

namespace nimbrel {

class FakeDiagramDatabase : public DiagramDatabase {
 public:
  // Returns the search's result (a count, 0, or a failure code) and fills
  // `items`; when it returns a count above 0 with no items, the result stands
  // and the reads fail.
  using Responder = std::function<int32_t(const DiagramSearch& keys, std::vector<std::string>& items)>;

  int32_t init_code = hv::kOk;
  int32_t open_code = hv::kOk;
  Responder responder;

  // "Init <folder>", "Open <base>|<folder>", "Find", "Free", "Exit".
  std::vector<std::string> calls;
  // The keys of each search, NULs kept as the caller passed them.
  std::vector<DiagramSearch> searches;

  int32_t Init(const std::string& work_folder) override;
  int32_t OpenDatabase(const std::string& base_name, const std::string& folder) override;
  void SetFindRec(DiagramSearch& keys) override;
  int32_t FindDiag(int32_t& return_info) override;
  bool GetFindResult(int32_t index, std::string& item) override;
  void FreeFindResult() override;
  void Exit() override;

  // How often a call whose log line starts with `prefix` was made.
  int CallCount(const std::string& prefix) const;

 private:
  DiagramSearch record_;
  std::vector<std::string> items_;
};

}  // namespace nimbrel
