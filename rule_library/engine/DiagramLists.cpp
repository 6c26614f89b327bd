/*
 * Keeps each thread's own pair of diagram lists, made on first use, and builds the text key that
 * identifies a diagram.
 */
#include "DiagramLists.h"

#include "BasicRuntime.h"

namespace nimbrel {

DiagramLists& Diagrams() {
  thread_local DiagramLists lists;
  return lists;
}

void ResetDiagramLists() {
  DiagramLists& lists = Diagrams();
  lists.BeamInfoCol1.Clear();
  lists.BeamInfoCol2.Clear();
}

std::string DiagramKey(const std::string& beam_name, const std::string& polariz, const std::string& diag_type,
                       const std::string& emi_rcp, int32_t area_no) {
  // diag_type goes in untrimmed, so padding there changes the key.
  return basic::Trim(beam_name) + basic::Trim(polariz) + diag_type + basic::Trim(emi_rcp) + std::to_string(area_no);
}

}  // namespace nimbrel
