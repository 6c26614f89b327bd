#include "ValidatorEntries.h"

#include "cValArt7.h"
#include "cValE_Ant.h"
#include "cValE_Ant_Elev.h"
#include "cValE_Stn.h"
#include "cValGrp.h"
#include "cValNotice.h"
#include "cValS_Beam.h"

namespace nimbrel {

ValidatorEntries ValidatorEntries::Built() {
  ValidatorEntries entries;
  entries.ValNotice = [](int32_t id) { cValNotice().ValNotice(id); };
  entries.ValSBeam = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp) {
    cValS_Beam().ValSBeam(id, beam_name, emi_rcp);
  };
  // The Article-7 path uses one object for all its calls of a run: ValArt7
  // starts it, the group and station entries use it.
  KeptValidator<cValArt7> art7;
  entries.ValArt7 = [art7](int32_t id) { art7.Fresh().ValArt7(id); };
  entries.ValArt7Grp = [art7](int32_t id, const std::string& beam_name, const std::string& emi_rcp,
                              int32_t grp_id) { art7.Current().ValArt7Grp(id, beam_name, emi_rcp, grp_id); };
  entries.ValArt7EAsStn = [art7](int32_t grp_id, int16_t seq_no, int16_t count) {
    art7.Current().ValArt7EAsStn(grp_id, seq_no, count);
  };
  entries.ValGrp = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp, int32_t grp_id) {
    cValGrp().ValGrp(id, beam_name, emi_rcp, grp_id);
  };
  entries.ValEstn = [](int32_t id) { cValE_Stn().ValEstn(id); };
  entries.ValEAntElev = [](int32_t id) { cValE_Ant_Elev().ValEAntElev(id); };
  entries.ValEAnt = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp) {
    cValE_Ant().ValEAnt(id, beam_name, emi_rcp);
  };
  return entries;
}

}  // namespace nimbrel
