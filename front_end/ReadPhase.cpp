#include "ReadPhase.h"

#include <algorithm>

#include "Connection.h"
#include "Error.h"

namespace nimbrel {

ReadPhase::ReadPhase(const std::vector<std::shared_ptr<Connection>>& connections) {
  for (const auto& cn : connections) {
    if (!cn || cn->Kind() != Backend::Sqlite || cn->InTransaction()) continue;
    if (std::find(begun_.begin(), begun_.end(), cn) != begun_.end()) continue;
    try {
      cn->Execute("BEGIN");  // deferred: the first read takes the shared lock
      begun_.push_back(cn);
    } catch (const Error&) {
      // Without the transaction each statement locks for itself, as before.
    }
  }
}

ReadPhase::~ReadPhase() {
  for (const auto& cn : begun_) {
    try {
      if (cn->InTransaction()) cn->Execute("COMMIT");
    } catch (const Error&) {
    }
  }
}

}  // namespace nimbrel
