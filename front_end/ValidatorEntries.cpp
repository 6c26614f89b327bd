/*
 * Binds each validator slot of a run to a small lambda that calls the matching validator class.
 * Most slots build a temporary validator for a single call, so nothing passes between them. The
 * Article-7 and associated-station slots instead capture a KeptValidator by value, and its copies
 * point to one holder. RunStarts has to be called before a run's first entry, because it empties
 * those holders.
 */
#include "ValidatorEntries.h"

#include "cValArt7.h"
#include "cValAssgn.h"
#include "cValE_Ant.h"
#include "cValE_Ant_Elev.h"
#include "cValE_As_Stn.h"
#include "cValE_Stn.h"
#include "cValEmiss.h"
#include "cValGeo.h"
#include "cValGpub.h"
#include "cValGrp.h"
#include "cValMod_Char.h"
#include "cValNgma.h"
#include "cValNon_Geo.h"
#include "cValNotice.h"
#include "cValNtcLnk.h"
#include "cValOrbit.h"
#include "cValOrbitLnk.h"
#include "cValPl_strap.h"
#include "cValProvn.h"
#include "cValS_as_Stn.h"
#include "cValS_Beam.h"
#include "cValStrap.h"
#include "cValStrapXtend.h"

namespace nimbrel {

ValidatorEntries ValidatorEntries::Built() {
  ValidatorEntries entries;
  // The temporary lives until the end of the statement and is destroyed even when the call throws,
  // so state left in its members never reaches the next call.
  entries.ValNotice = [](int32_t id) { cValNotice().ValNotice(id); };
  entries.ValGeo = [](int32_t id) { cValGeo().ValGeo(id); };
  entries.ValNonGeo = [](int32_t id) { cValNon_Geo().ValNonGeo(id); };
  entries.ValOrbit = [](int32_t id) { cValOrbit().ValOrbit(id); };
  entries.ValOrbitLnk = [](int32_t id) { cValOrbitLnk().ValOrbitLnk(id); };
  entries.ValSBeam = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp) {
    cValS_Beam().ValSBeam(id, beam_name, emi_rcp);
  };
  // The Article-7 path uses one object for all its calls of a run: ValArt7
  // starts it, the group and station entries use it.
  KeptValidator<cValArt7> art7;
  entries.ValArt7 = [art7](int32_t id) { art7.Fresh().ValArt7(id); };
  // Current() makes an object when none is kept, so a call ahead of ValArt7 meets no null pointer
  // but works on an object ValArt7 has not started.
  entries.ValArt7Grp = [art7](int32_t id, const std::string& beam_name, const std::string& emi_rcp,
                              int32_t grp_id) { art7.Current().ValArt7Grp(id, beam_name, emi_rcp, grp_id); };
  entries.ValArt7EAsStn = [art7](int32_t grp_id, int16_t seq_no, int16_t count) {
    art7.Current().ValArt7EAsStn(grp_id, seq_no, count);
  };
  entries.ValPlStrap = [](int32_t id) { cValPl_strap().ValPlStrap(id); };
  entries.ValNtcLnk = [](int32_t id) { cValNtcLnk().ValNtcLnk(id); };
  entries.ValStrap = [](int32_t id) { cValStrap().ValStrap(id); };
  entries.ValNgma = [](int32_t id) { cValNgma().ValNgma(id); };
  entries.ValStrapXtend = [](int32_t id) { cValStrapXtend().ValStrapXtend(id); };
  entries.ValGrp = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp, int32_t grp_id) {
    cValGrp().ValGrp(id, beam_name, emi_rcp, grp_id);
  };
  entries.ValEstn = [](int32_t id) { cValE_Stn().ValEstn(id); };
  entries.ValEAntElev = [](int32_t id) { cValE_Ant_Elev().ValEAntElev(id); };
  entries.ValEAnt = [](int32_t id, const std::string& beam_name, const std::string& emi_rcp) {
    cValE_Ant().ValEAnt(id, beam_name, emi_rcp);
  };
  entries.ValAssgn = [](int32_t grp_id) { cValAssgn().ValAssgn(grp_id); };
  entries.ValEmiss = [](int32_t grp_id) { cValEmiss().ValEmiss(grp_id); };
  entries.ValModChar = [](int32_t grp_id) { cValMod_Char().ValModChar(grp_id); };
  entries.ValProvn = [](int32_t grp_id) { cValProvn().ValProvn(grp_id); };
  entries.ValGPub = [](int32_t grp_id) { cValGpub().ValGPub(grp_id); };
  entries.ValSAsStn = [](int32_t grp_id) { cValS_as_Stn().ValSAsStn(grp_id); };
  // One object for all stations of a group, a new one for the next group.
  KeptValidator<cValE_As_Stn> e_as_stn;
  // Only the latest group's object is kept: stations 1 and 2 of group 7 share one, group 8
  // replaces it, and a return to group 7 starts afresh. A group's stations must therefore be
  // called together.
  entries.ValEAsStn = [e_as_stn](int32_t grp_id, int16_t seq_no, int16_t count) {
    e_as_stn.For(grp_id).ValEAsStn(grp_id, seq_no, count);
  };
  // Without this, a run whose first group id equals the last one of the run before would get that
  // run's station object back from For().
  entries.RunStarts = [art7, e_as_stn] {
    art7.Forget();
    e_as_stn.Forget();
  };
  return entries;
}

}  // namespace nimbrel
