/*
 * Reads and edits the mod_char rows of a group's emissions, adding to the shared record-set code
 * only what this table needs. Init and ReadAll take the same pair of keys, one to open a selection
 * and the other to fill a list of typed records. After a load, AfterLoad settles the columns the
 * table does not have.
 */
#include "cMOD_CHARset.h"

#include "ClassFactory.h"
#include "cEMISSset.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_emiss", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cMOD_CHARset",
    .source = "cMOD_CHARset",
    .table = "mod_char",
    .new_record = &NewRecord<cMOD_CHAR>,
    .keys = kKeys,
    .default_order = "seq_emiss",
    .family = SetFamily::C,
    .reposition_column = "seq_emiss",
    .reposition_key = RepositionKey::ValLong,
    // Older layouts lack some columns (freq_low, freq_hi).
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
    .members = {.remove_all = "RemoveAll", .merge_remove = "REMOVE"},
};

const ClassRegistration kSetClass{"50708ACC-6A06-448C-ADCE-311DBB05EF14", "cMOD_CHARset",
                                  &CreateObject<cMOD_CHARset>};
const ClassRegistration kRecordClass{"9A7CEC3D-A9DE-4AC3-BCCD-57DA3F068147", "cMOD_CHAR", &CreateObject<cMOD_CHAR>};

}  // namespace

cMOD_CHARset::cMOD_CHARset() : RecordSet(kDef) {}

void cMOD_CHARset::Init(const Value& grp_id, const Value& seq_emiss) { InitKeys({grp_id, seq_emiss}); }

// The outcome of the plain read goes into TypedRows with its records, so callers must test the
// result before they use rows.
bool cMOD_CHARset::ReadAll(const Value& grp_id, const Value& seq_emiss,
                           std::vector<std::shared_ptr<cMOD_CHAR>>& rows) {
  std::vector<std::shared_ptr<Record>> plain;
  const Value keys[] = {grp_id, seq_emiss};
  const bool read = ReadKeysPlain(keys, plain);
  return TypedRows(read, plain, rows);
}

void cMOD_CHARset::AfterLoad(Record& rec) {
  // A column the table lacks reads as Null, not as "never loaded". The
  // column map tells it without hashing each name again for every row.
  for (size_t i = 0; i < rec.Columns().size(); ++i) {
    // MapsColumn and LetAt share the index of the column list: freq_low is the twentieth column,
    // so a table without it gets Null at 19.
    if (!MapsColumn(i)) rec.LetAt(i, Value::Null());
  }
}

void cMOD_CHARset::Reposition(std::string& Dir) {
  try {
    // Only Error is swallowed; an exception of another type still reaches the caller.
    RepositionAs(Dir, "Reposition");
  } catch (const Error&) {  // the class passes over a failed move
  }
}

void cMOD_CHARset::AddNew(int32_t thegrp_id, int16_t seq_emiss) {
  try {
    CheckMergeAddNew("AddNew");
    // The merge check comes first, so a refused call opens nothing. A set that is already open
    // keeps its selection, whatever it holds.
    if (!rs_) Init(Value(thegrp_id), Value(seq_emiss));
    AddNewKeys({Value(thegrp_id), Value(seq_emiss)});
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cMOD_CHARset::RemoveDependants() {
  // Both keys come from the row under the cursor, so this has to run while that row can still be
  // read.
  const Recordset& rs = Rs();
  RemoveEmissionKids("diag_mod_char", rs.Field("grp_id"), rs.Field("seq_emiss"));
}

}  // namespace nimbrel
