#pragma once
// ReadPhase: one read transaction on each database file a phase of a run
// only reads (the rules and reference databases, the notice database's
// read-only peer), for as long as the object lives. Without it every
// statement on those files takes and drops the file's shared lock and
// looks for a journal to recover, which costs more than many of the
// statements themselves.
//
// It borrows the connections. A connection that is not a file, or that is
// in a transaction already, is left alone. The transactions only read, so
// the end commits them; an error there is ignored (nothing was written).
// The phase must end before the run commits: a reader of the notice file
// holding its shared lock would keep the commit waiting.

#include <memory>
#include <vector>

namespace nimbrel {

class Connection;

class ReadPhase {
 public:
  explicit ReadPhase(const std::vector<std::shared_ptr<Connection>>& connections);
  ~ReadPhase();
  ReadPhase(const ReadPhase&) = delete;
  ReadPhase& operator=(const ReadPhase&) = delete;

 private:
  std::vector<std::shared_ptr<Connection>> begun_;
};

}  // namespace nimbrel
