#pragma once
// cBeamInfo: one antenna diagram of the graphical-database check, identified
// by beam, polarisation, diagram type and service area. A plain record; a new
// one has six empty texts.

#include <string>

namespace nimbrel {

class cBeamInfo {
 public:
  std::string BeamName;  // as the beam row or the diagram library gives it, untrimmed
  std::string EmiRcp;    // "E" or "R"
  std::string coCross;   // polarisation: "C" co-polar, "X" cross-polar
  std::string SrvAreNo;  // service area number as decimal text; "0" when not per area
  std::string DiagType;  // "CO", "GSO" or "SA"
  std::string f_exist;   // "1" once matched with the other side
};

}  // namespace nimbrel
