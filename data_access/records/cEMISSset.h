#pragma once
// cEMISSset: the emissions of a group (table emiss), a class of its own
// shape that also keeps each emission's power-control row (pwr_ctrl). The
// load adds the pwr_ctrl row's values to the record; Save writes the
// emission (an empty designation as one blank) and then, when the record
// holds a power-control value, adds or changes the pwr_ctrl row. Remove
// deletes the emission with every row that belongs to it (pwr_ctrl,
// mod_char, carrier_fr, diag_mod_char) and its link values (link_epm,
// ovrl_epm on either side), since the next emission given its number must
// find none of them; RemoveALL so removes every emission of the selection.
// SplitRow moves an emission with every row that belongs to it to another
// group, and deletes its link values, which also name a station and an
// assignment that stay behind (within the group they follow). Renumseq_no
// renumbers a group's emissions and their dependants (in a table made
// without its key, emissions of one number in the order of their stored
// values, the rows below that number following the first of them, alike
// on a file and a server). Remove, RemoveALL,
// SplitRow and Renumseq_no take effect whole or not at all.
// ChangeDesignEmi replaces one designation by another in the whole
// database, a notice or one beam of it.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cEmissset:Init",
// "cemissset:AddNew", ":Save", ":REMOVE", ":SplitRow", ":SplitChild",
// ":Renumseq_no"; merge refusals "cemissset:AddNew", ":REMOVE",
// ":Renumseq_no". Save passes over an empty engine error and goes on; a
// removal that fails, with an empty engine error too, is undone whole and
// raised (":REMOVE"), never passed over.
// A dependent table the database lacks is reported through the Notifier
// (silently for diag_mod_char and the other tables older databases lack)
// and Remove goes on; any other failed delete stops it with nothing
// changed. Reposition passes over every failure. RemoveALL and ChangeDesignEmi
// raise unchanged; ChangeDesignEmi raises kInvalidDesignEmi for a Null
// designation before it changes anything.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RecordSet.h"
#include "cEMISS.h"

namespace nimbrel {

constexpr int32_t kInvalidDesignEmi = err::kObjectErrorBase + 514;

class cEMISSset : public RecordSet<cEMISS, SetFamily::Own> {
 public:
  cEMISSset();
  ~cEMISSset() override;

  Recordset& emissions_RS() const { return Rs(); }
  Recordset& RS() const { return Rs(); }
  int16_t Dirty() const noexcept { return dirty_; }
  void Dirty(int16_t v) noexcept { dirty_ = v; }
  const std::string& orderby() const noexcept { return orderby_; }
  void orderby(std::string v) { orderby_ = std::move(v); }
  // The statement of the last Init (values bound, shown as "?").
  const std::string& ssql() const noexcept { return Sql(); }

  void Init(const Value& grp_id, const Value& seq_no);
  // The records Init(grp_id, seq_no) and Reposition "NEXT" to the end load,
  // read plainly (RecordSetBase::ReadRowsPlain); false when that read cannot
  // stand for the walk, which the caller then makes as before. The group's
  // power-control rows are read once for all its emissions (GroupPwrCtrl).
  bool ReadAll(const Value& grp_id, const Value& seq_no, std::vector<std::shared_ptr<cEMISS>>& rows);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  void RemoveALL();
  void Remove();
  void Save();
  void AddNew(int32_t thegrp_id);
  void SplitRow(int32_t newgrp_id, int16_t newseq_no);
  void Renumseq_no(int32_t grp_id);
  // Null ntc_id: every emission of the database; a Null beam_name: the
  // notice's groups; else the groups of that beam and emi_rcp.
  void ChangeDesignEmi(const Value& ntc_id, const Value& beam_name, const Value& emi_rcp,
                       const Value& olddesign_emi, const Value& newdesign_emi);

 protected:
  void AfterLoad(Record& rec) override;
  void BeforeWrite(Record& rec) override;
  void RemoveDependants() override;

 private:
  struct PwrCtrlFields;
  class GroupPwrCtrl;

  // The fields of the emission's first pwr_ctrl row, read by a statement
  // of its own.
  void ReadPwrCtrl(const cEMISS& e, PwrCtrlFields& fields);
  void Selection(const Value& grp_id, const Value& seq_no, std::string& sql, std::vector<Value>& params);
  void WritePwrCtrl();

  // The pwr_ctrl rows of the group ReadAll reads, while it reads; nullptr
  // otherwise.
  std::unique_ptr<GroupPwrCtrl> group_pwr_ctrl_;
};

// Deletes the rows of a table below emission seq_emiss of group grp_id
// (mod_char, diag_mod_char or pwr_ctrl; 5, invalid call, for another). A
// table the database lacks is shown through the Notifier, except for
// diag_mod_char, and the caller goes on; any other failure is raised
// unchanged.
void RemoveEmissionKids(std::string_view table, const Value& grp_id, const Value& seq_emiss);

}  // namespace nimbrel
