/*
 * Selects, adds, stores and deletes rows of ovrl_epm or link_epm through one recordset and one
 * current record, which both halves of the class share. An opening member runs the query and, if
 * there is a row, copies it into a new record; a save member copies the record back through the
 * column mappings and updates the row. The plain adds leave the recordset in add mode until the
 * matching save. The keyed link add inserts by SQL instead, then requeries and searches for its
 * row.
 */
#include "cEMIREFset.h"

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

// No keys, order or reposition column are given, because the class writes its own SELECT texts and
// does its own search. Its link statements name link_epm themselves, whatever table says.
constexpr RecordSetDef kDef{
    .class_name = "cEMIREFset",
    .source = "cEMIREFset",
    .table = "ovrl_epm",
    .new_record = &NewRecord<cEmiRef>,
    .family = SetFamily::Own,
};

const ClassRegistration kSetClass{"EF5E1BAD-2D4D-4DDC-9DB6-5B7FE36CB0FF", "cEMIREFset", &CreateObject<cEMIREFset>};
const ClassRegistration kRecordClass{"3D2B5DF5-C9E5-4211-AD3E-D75A1959D348", "cEmiRef", nullptr};

// Record property and column, per table.
struct Mapping {
  cEmiRef::Column property;
  const char* column;
};
// Used for loading and for saving, so a column added here is both read and written. oepm stays out
// because it is written only when ref_sit is not Null.
constexpr Mapping kOvrl[] = {
    {cEmiRef::grp_id_col, "grp_id"},         {cEmiRef::grp_id_up_col, "grp_id_up"},
    {cEmiRef::seq_asn_dn_col, "seq_asn_dn"}, {cEmiRef::seq_e_as_dn_col, "seq_e_as_dn"},
    {cEmiRef::seq_emi_dn_col, "seq_emi_dn"}, {cEmiRef::seq_asn_up_col, "seq_asn_up"},
    {cEmiRef::seq_emi_up_col, "seq_emi_up"},
};
// grp_id is left out on purpose: SaveLinkEPM writes this list, so the group has to be set on the
// row when it is added, and LoadLink reads it separately.
constexpr Mapping kLinkKeys[] = {
    {cEmiRef::seq_asn_dn_col, "seq_assgn"},
    {cEmiRef::seq_e_as_dn_col, "seq_e_as"},
    {cEmiRef::seq_emi_dn_col, "seq_emiss"},
};

// A Null on either side gives false, unlike LinkStored below, where a Null key part matches a
// stored Null.
bool SameKey(const Value& field, const Value& key) {
  return !field.IsNull() && !key.IsNull() && basic::Equal(field, key);
}

// True when link_epm holds a row with these grp_id, seq_e_as, seq_assgn and
// seq_emiss (a Null matching a Null).
bool LinkStored(Connection& cn, const std::vector<Value>& link) {
  // Must keep the order in which AddNewLink_new builds its link list, since the two are paired by
  // index.
  constexpr const char* kColumns[] = {"grp_id", "seq_e_as", "seq_assgn", "seq_emiss"};
  std::string sql = "SELECT COUNT(*) FROM link_epm WHERE ";
  std::vector<Value> params;
  for (size_t i = 0; i < link.size(); ++i) {
    if (i > 0) sql += " AND ";
    sql += kColumns[i];
    // In SQL "= ?" is not true for a Null, so a Null part becomes IS NULL and takes no parameter:
    // 7, Null, 3, 1 gives four conditions but only the parameters 7, 3 and 1.
    if (link[i].IsNull()) {
      sql += " IS NULL";
    } else {
      sql += " = ?";
      params.push_back(link[i]);
    }
  }
  return basic::CLng(cn.Scalar(sql, params)) > 0;
}

}  // namespace

cEMIREFset::cEMIREFset() : RecordSet(kDef) {}

// ---- ovrl_epm ---------------------------------------------------------------

void cEMIREFset::LoadOvrl() {
  Recordset& rs = Rs();
  auto rec = std::make_shared<cEmiRef>();
  for (const Mapping& m : kOvrl) rec->LoadAt(m.property, rs.Field(m.column));
  rec->ref_sit(rs.Field("oepm"));
  // Assigned last, so a column that cannot be read leaves the former record in place.
  current_ = rec;
}

void cEMIREFset::InitOVRLEPM(int32_t grp_id) {
  try {
    OpenSelection("SELECT * FROM ovrl_epm WHERE grp_id = ?", {Value(grp_id)}, false);
    if (!Rs().Eof() && !Rs().Bof()) LoadOvrl();
  } catch (...) {
    RaiseAs("cEMIREFset:INITOVRL");
  }
}

void cEMIREFset::AddnewOVRLEmp() {
  try {
    Rs().AddNew();
    LoadOvrl();
  } catch (...) {
    RaiseAs("cEMIREFset:AddNewOVRL");
  }
}

void cEMIREFset::AddnewOVRL(int32_t grp_id) {
  try {
    Rs().AddNew();
    // Set before LoadOvrl so that the record carries the group too; SaveOVRLEPM writes grp_id back
    // from the record and would otherwise overwrite it.
    Rs().SetField("grp_id", Value(grp_id));
    LoadOvrl();
  } catch (...) {
    RaiseAs("cEMIREFset:AddNewOVRL");
  }
}

// Fills the row only: SaveOVRLEPM puts the recordset in edit mode beforehand, unless an add is
// pending, and calls Update afterwards.
void cEMIREFset::UpdateOVRLRecord() {
  Recordset& rs = Rs();
  if (!current_) Raise(err::kObjectNotSet, "cEMIREFset");
  const Record& rec = *current_;
  for (const Mapping& m : kOvrl) rs.SetField(m.column, rec.At(m.property));
  // A Null ref_sit leaves the stored value as it is.
  if (!rec.At(cEmiRef::ref_sit_col).IsNull()) rs.SetField("oepm", rec.At(cEmiRef::ref_sit_col));
}

void cEMIREFset::SaveOVRLEPM() {
  try {
    Recordset& rs = Rs();
    // A row begun by an add is already in add mode and must be stored as a new row, so Edit is
    // called only when nothing is pending.
    if (rs.GetEditMode() == EditMode::None) rs.Edit();
    UpdateOVRLRecord();
    rs.Update();
  } catch (...) {
    RaiseAs("cEMIREFset:SaveOVRL");
  }
}

// ---- link_epm ---------------------------------------------------------------

void cEMIREFset::LoadLink() {
  Recordset& rs = Rs();
  auto rec = std::make_shared<cEmiRef>();
  rec->grp_id(rs.Field("grp_id"));
  for (const Mapping& m : kLinkKeys) rec->LoadAt(m.property, rs.Field(m.column));
  rec->ref_sit(rs.Field("epm"));
  current_ = rec;
}

void cEMIREFset::InitLinkEPM(int32_t grp_id) {
  initLinkEPM_new(grp_id, Value::Null(), Value::Null(), Value::Null());
}

void cEMIREFset::initLinkEPM_new(int32_t grp_id, const Value& seq_e_as, const Value& seq_assgn,
                                 const Value& seq_emiss) {
  try {
    std::string sql = "SELECT * FROM link_epm WHERE grp_id = ?";
    std::vector<Value> params{Value(grp_id)};
    const std::pair<const char*, const Value*> keys[] = {
        {"seq_e_as", &seq_e_as}, {"seq_assgn", &seq_assgn}, {"seq_emiss", &seq_emiss}};
    for (const auto& [column, key] : keys) {
      // A Null key widens the selection instead of asking for stored Nulls: group 7 with only
      // seq_assgn 3 given selects on grp_id = 7 AND seq_assgn = 3.
      if (key->IsNull()) continue;
      sql += std::string(" AND ") + column + " = ?";
      params.emplace_back(basic::CInt(*key));
    }
    OpenSelection(std::move(sql), std::move(params), false);
    if (!Rs().Eof() && !Rs().Bof()) LoadLink();
  } catch (...) {
    RaiseAs("cEMIREFset:InitLink");
  }
}

void cEMIREFset::AddNewLinkEpm() {
  // Stands outside the try, so a merge refusal keeps its own source and is not renamed to
  // AddNewLink.
  CheckMergeAddNew("AddNew");
  try {
    Rs().AddNew();
    LoadLink();
  } catch (...) {
    RaiseAs("cEMIREFset:AddNewLink");
  }
}

void cEMIREFset::AddNewLink(int32_t grp_id) {
  CheckMergeAddNew("AddNew");
  try {
    if (!IsOpen()) InitLinkEPM(grp_id);
    Rs().AddNew();
    // The one place the group reaches a row added this way, as SaveLinkEPM does not write grp_id.
    Rs().SetField("grp_id", Value(grp_id));
    LoadLink();
  } catch (...) {
    RaiseAs("cEMIREFset:AddNewLink");
  }
}

void cEMIREFset::AddNewLink_new(int32_t grp_id, const Value& seq_e_as, const Value& seq_assgn,
                                const Value& seq_emiss) {
  CheckMergeAddNew("AddNew");
  try {
    if (!IsOpen()) initLinkEPM_new(grp_id, seq_e_as, seq_assgn, seq_emiss);
    // Null and Empty both become Null, so the duplicate check and the insert see the same key;
    // other values are converted to 16-bit numbers.
    auto number = [](const Value& v) { return v.IsNullOrEmpty() ? Value::Null() : Value(basic::CInt(v)); };
    const std::vector<Value> link{Value(grp_id), number(seq_e_as), number(seq_assgn), number(seq_emiss)};
    // The link is the row's whole key: an identical one already stored is
    // the duplicate the data source refuses, passed over with the set as it
    // was.
    if (LinkStored(Cn(), link)) return;
    Cn().Execute("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss) VALUES (?, ?, ?, ?)", link);
    // The insert went past the recordset, which shows the new row only after the query is run
    // again.
    Rs().Requery();
    // Any word other than the four moves selects the key search; a named string is needed because
    // Reposition_link takes Dir by reference and writes to it.
    std::string dir = "USEKEY";
    Reposition_link(dir, seq_e_as, seq_assgn, seq_emiss);
    // A selection of another group shows no such link (or that group's link
    // of the numbers): the set turns to the group it adds for.
    if (!CurrentRowHolds("grp_id", Value(grp_id))) {
      initLinkEPM_new(grp_id, Value::Null(), Value::Null(), Value::Null());
      dir = "USEKEY";
      Reposition_link(dir, seq_e_as, seq_assgn, seq_emiss);
    }
  } catch (...) {
    RaiseAs("cEMIREFset:AddNewLink");
  }
}

void cEMIREFset::SaveLinkEPM() {
  try {
    Recordset& rs = Rs();
    if (!current_) Raise(err::kObjectNotSet, "cEMIREFset");
    // Noted before Update, which ends the add mode that the choice below depends on.
    const bool adding = rs.GetEditMode() == EditMode::Add;
    if (rs.GetEditMode() == EditMode::None) rs.Edit();
    const Record& rec = *current_;
    for (const Mapping& m : kLinkKeys) rs.SetField(m.column, rec.At(m.property));
    if (!rec.At(cEmiRef::ref_sit_col).IsNull()) rs.SetField("epm", rec.At(cEmiRef::ref_sit_col));
    rs.Update();
    if (adding) {
      rs.Requery();
      if (!rs.Eof()) rs.MoveLast();
    } else {
      // Returns to the row just changed, so that the set and the current record still stand for
      // the same row.
      rs.SetBookmark(rs.LastModified());
    }
  } catch (...) {
    RaiseAs("cEMIREFset:SaveLink");
  }
}

void cEMIREFset::Reposition_link(std::string& Dir, const Value& seq_e_as, const Value& seq_assgn,
                                 const Value& seq_emiss) {
  // Never raises: a step that fails is passed over.
  auto quietly = [](auto&& step) {
    try {
      step();
    } catch (...) {  // this member raises nothing
    }
  };
  // The caller's string is changed to upper case as well, since Dir is a reference.
  Dir = basic::UCase(Dir);
  // Replaced before any move, so a closed set, a failed step or a move past either end leaves an
  // empty record and not the values of the former row.
  current_ = std::make_shared<cEmiRef>();
  if (!IsOpen()) return;
  Recordset& rs = *rs_;
  if (Dir == "FIRST") quietly([&] { rs.MoveFirst(); });
  else if (Dir == "LAST") quietly([&] { rs.MoveLast(); });
  else if (Dir == "NEXT") quietly([&] { rs.MoveNext(); });
  else if (Dir == "PREVIOUS") quietly([&] { rs.MovePrevious(); });
  else {
    quietly([&] {
      // The search starts from the first row whatever the current one is, and stops at the first
      // match; without a match the loop runs out at EOF and nothing is loaded below.
      rs.MoveFirst();
      while (!rs.Eof()) {
        if (SameKey(rs.Field("seq_e_as"), seq_e_as) && SameKey(rs.Field("seq_assgn"), seq_assgn) &&
            SameKey(rs.Field("seq_emiss"), seq_emiss)) {
          break;
        }
        rs.MoveNext();
      }
    });
  }
  if (!rs.Eof() && !rs.Bof()) quietly([&] { LoadLink(); });
}

// ---- either table -------------------------------------------------------------

void cEMIREFset::Remove() {
  // Checked before the try, so the refusal keeps the source REMOVE, while engine failures get
  // Remove.
  if (Tamblin().gMergeOption) throw Error(kMergeRefused, "cEMIREFset:REMOVE", std::string(kMergeRemoveText));
  try {
    Recordset& rs = Rs();
    rs.Edit();
    rs.Delete();
  } catch (...) {
    RaiseAs("cEMIREFset:Remove");
  }
}

void cEMIREFset::RemoveALL() {
  try {
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    // Every row of the selection or none.
    WholeOrNothing(Cn(), "emission_reference_remove_all", [&] {
      rs.MoveFirst();
      while (!rs.Eof()) {
        // Goes through Remove, so the merge refusal applies here too; its error leaves the block
        // and is raised again as RemoveALL.
        Remove();
        rs.MoveNext();
      }
    });
    // Reached only when the whole deletion has succeeded; after a failure the selection stays
    // open.
    rs_.reset();
  } catch (...) {
    RaiseAs("cEMIREFset:RemoveALL");
  }
}

}  // namespace nimbrel
