#pragma once
// Rows held back on a connection, a stand-in for the recorder's batch of
// findings: ids written to one table's "id" column when sent, concerned
// with every statement but a read that does not name that table.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Connection.h"
#include "HeldWrites.h"
#include "Value.h"

namespace nimbrel::test {

class HeldTableRows : public HeldWrites {
 public:
  HeldTableRows(Connection& cn, std::string table) : cn_(cn), table_(std::move(table)) {}
  void Hold(int id) { ids_.push_back(id); }
  bool Holding() const noexcept override { return !ids_.empty(); }
  bool Concerns(std::string_view sql) const noexcept override {
    return !sql.starts_with("SELECT") || sql.find(table_) != std::string_view::npos;
  }
  void Send() override {
    std::vector<int> ids;
    ids.swap(ids_);
    ++sends;
    for (int id : ids) cn_.Execute("INSERT INTO " + table_ + " (id) VALUES (?)", {Value(id)});
  }
  void Drop() noexcept override {
    ids_.clear();
    ++drops;
  }
  int sends = 0;
  int drops = 0;

 private:
  Connection& cn_;
  std::string table_;
  std::vector<int> ids_;
};

}  // namespace nimbrel::test
