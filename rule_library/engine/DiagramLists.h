#pragma once
// DiagramLists: the two run-wide lists of the graphical-database check, one
// pair per thread (reached through Diagrams()):
// - BeamInfoCol1: the diagrams the diagram library holds for the notice,
//   filled by cHalvexChecker::GetListGraphic at the start of the run;
// - BeamInfoCol2: the diagrams the notice's beams need, filled by
//   RegisterBeamsForHalvex while the beams are validated.
// Both are marked as the two sides meet, reported and emptied at the end of
// the run, and emptied again when a run starts, so that a run that ended
// without its end-of-run step leaves nothing to the next.
//
// DiagramKey identifies one diagram: trimmed beam name, trimmed polarisation,
// diagram type, trimmed emission/reception code and area number, joined
// without separators ("B1" "C" "SA" "E" 12 -> "B1CSAE12").

#include <cstdint>
#include <string>

#include "BeamInfoList.h"

namespace nimbrel {

struct DiagramLists {
  BeamInfoList BeamInfoCol1;
  BeamInfoList BeamInfoCol2;
};

// The calling thread's lists.
DiagramLists& Diagrams();
// Empties both lists of the calling thread.
void ResetDiagramLists();

std::string DiagramKey(const std::string& beam_name, const std::string& polariz, const std::string& diag_type,
                       const std::string& emi_rcp, int32_t area_no);

}  // namespace nimbrel
