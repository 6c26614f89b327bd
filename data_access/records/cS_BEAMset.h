#pragma once
// cS_BEAMset: the beams of a space notice (table s_beam), record-set shape D
// with RenameBeam. Init selects a notice's beams (BeamRecordSet.h);
// Reposition searches "<beam name><emi_rcp>". Deleting a beam deletes its
// beam_tr and orbit_lnk rows and its groups first.
//
// The load passes over columns the table lacks and stops quietly at any other
// failure; the write (UpdateRecord, Save) passes over missing columns only:
// any other failure is raised, so a row is never saved half set.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cs_beamset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL",
// ":RenameBeam"; kInvalidIndexValue "Invalid Notice Id." from Init for an
// ntc_id not above 0; merge refusals ":AddNew", ":REMOVE".

#include <cstdint>
#include <string>

#include "BeamRecordSet.h"
#include "cS_BEAM.h"

namespace nimbrel {

class cS_BEAMset : public BeamRecordSet<cS_BEAM> {
 public:
  cS_BEAMset();
  // EmiRcp narrows only when it is "R" or "E"; beam_name Null: every name.
  void Init(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name);
  // The record Init loads (nullptr when it selects no row), read plainly
  // (BeamRecordSet::ReadFirstBeam); false when that read cannot stand for
  // Init (an invalid notice id too), which the caller then calls.
  bool ReadFirst(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name, std::shared_ptr<cS_BEAM>& row);
  // From now on a column whose value the record cannot convert (a text in
  // gain on a database file) keeps that value as the row holds it and the
  // load goes on with the later columns, instead of stopping quietly there:
  // the beam validator validates what the row holds.
  using BeamRecordSet<cS_BEAM>::KeepUnconvertedValues;
  void AddNew(int32_t ntc_id);
  // Gives the beam a new name and code in s_beam, e_ant, beam_tr, grp and
  // freq (groups that change code lose pwr_max and noise_t), without a
  // transaction of its own. Refused with 5 (invalid call), before anything
  // changes, when the new key is the old one or another beam's.
  void RenameBeam(int32_t thentcid, const std::string& oldbeam_name, const std::string& oldemi_rcp,
                  const std::string& newbeam_name, const std::string& newemi_rcp);

 protected:
  void RemoveDependants() override;
};

}  // namespace nimbrel
