#include "EngineState.h"

namespace nimbrel {

EngineState& Engine() {
  // One per thread, like the stores it works on.
  thread_local EngineState state;
  return state;
}

void ResetEngineState() { Engine() = EngineState{}; }

}  // namespace nimbrel
