#pragma once
// cMOD_CHARset: the modulation characteristics of a group's emissions (table
// mod_char), record-set shape C with a 32-bit count and a Reposition that
// passes over every failure. Init(grp_id, Null) selects the
// group's rows ordered by seq_emiss, Init(grp_id, seq_emiss) one emission's
// row. A column that an older table lacks loads as Null, and Save passes it
// over. AddNew adds a row for the emission the caller names (no number is
// drawn; the table's key decides whether a second row for one emission can
// be written). Remove deletes the row's diag_mod_char rows first (silently
// going on when the database lacks the table), all or nothing; RemoveALL
// deletes from the current row to the end, all of it or none.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cMOD_CHARset:Init",
// ":AddNew", ":Save", ":Remove", ":RemoveAll"; merge refusals
// "cMOD_CHARset:AddNew" and ":REMOVE" (Remove and RemoveALL, before any
// row goes). Reposition passes over every failure.

#include <cstdint>
#include <string>
#include <string_view>

#include "RecordSet.h"
#include "cMOD_CHAR.h"

namespace nimbrel {

class cMOD_CHARset : public RecordSet<cMOD_CHAR, SetFamily::C> {
 public:
  cMOD_CHARset();

  void AddNew(int32_t thegrp_id, int16_t seq_emiss);
  // The selection's row count, 32-bit.
  int32_t count() const { return Count32(); }
  int16_t IsDirty() const noexcept { return dirty_; }
  void IsDirty(int16_t v) noexcept { dirty_ = v; }
  void Init(const Value& grp_id, const Value& seq_emiss);
  // From now on a column whose value the record cannot convert (a text in
  // range_agc on a database file) keeps that value as the row holds it and
  // the load goes on with the later columns, instead of stopping quietly
  // there: the validator validates what the row holds. (ReadAll declines
  // such a row: its load fails.)
  using RecordSet<cMOD_CHAR, SetFamily::C>::KeepUnconvertedValues;
  // The records Init(grp_id, seq_emiss) and Reposition "NEXT" to the end
  // load, read plainly (RecordSetBase::ReadRowsPlain); false when that read
  // cannot stand for the walk, which the caller then makes as before.
  bool ReadAll(const Value& grp_id, const Value& seq_emiss, std::vector<std::shared_ptr<cMOD_CHAR>>& rows);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }

 protected:
  void AfterLoad(Record& rec) override;
  void RemoveDependants() override;
};

}  // namespace nimbrel
