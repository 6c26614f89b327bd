/*
 * Stands in for a diagram library with scripted answers: FindDiag passes the keys stored by
 * SetFindRec to the responder and keeps the items it fills in for GetFindResult.
 */
#include "FakeDiagramDatabase.h"

namespace nimbrel {

int32_t FakeDiagramDatabase::Init(const std::string& work_folder) {
  calls.push_back("Init " + work_folder);
  return init_code;
}

int32_t FakeDiagramDatabase::OpenDatabase(const std::string& base_name, const std::string& folder) {
  calls.push_back("Open " + base_name + "|" + folder);
  return open_code;
}

void FakeDiagramDatabase::SetFindRec(DiagramSearch& keys) { record_ = keys; }

int32_t FakeDiagramDatabase::FindDiag(int32_t& return_info) {
  calls.emplace_back("Find");
  // Recorded per search, not per SetFindRec: keys set once and searched twice appear twice.
  searches.push_back(record_);
  items_.clear();
  // The result is not checked against the number of items, so a test can make the two disagree.
  const int32_t result = responder ? responder(record_, items_) : 0;
  return_info = result;
  return result;
}

bool FakeDiagramDatabase::GetFindResult(int32_t index, std::string& item) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return false;
  item = items_[static_cast<size_t>(index)];
  return true;
}

void FakeDiagramDatabase::FreeFindResult() {
  calls.emplace_back("Free");
  items_.clear();
}

void FakeDiagramDatabase::Exit() { calls.emplace_back("Exit"); }

int FakeDiagramDatabase::CallCount(const std::string& prefix) const {
  int n = 0;
  for (const auto& c : calls) {
    // rfind with position 0 matches only at the start, so "Open" counts "Open a|/b/".
    if (c.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

}  // namespace nimbrel
