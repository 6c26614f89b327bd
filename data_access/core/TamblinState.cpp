/*
 * Keeps the process-wide state and guards access to its connection.
 */
#include "TamblinState.h"

#include "Error.h"

namespace nimbrel {

TamblinState& Tamblin() {
  static TamblinState state;
  return state;
}

// Assigns in place, so references from Tamblin() stay valid and read defaults.
void ResetTamblinState() { Tamblin() = TamblinState{}; }

Connection& SharedConnection(const std::string& source) {
  const std::shared_ptr<Connection>& cn = Tamblin().gCn;
  if (!cn) Raise(err::kObjectNotSet, source);
  return *cn;
}

}  // namespace nimbrel
