/*
 * Describes the c2i_aggr table to the key-property record set, which does the selecting, moving
 * and saving, and rounds the aggregate value just before a write.
 */
#include "cC2I_AGGRset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

// The order matters: the header's accessors reach these keys by position, 0 to 2.
constexpr KeyDef kKeys[] = {
    {"grp_id_up", KeyBind::Long}, {"grp_id_dn", KeyBind::Long}, {"seq_e_as", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cC2I_AGGRset",
    .source = "cc2i_aggrset",
    .table = "c2i_aggr",
    .new_record = &NewRecord<cC2I_AGGR>,
    .keys = kKeys,
    .default_order = "seq_e_as",
    .family = SetFamily::B,
    .reposition_column = "seq_e_as",
    .reposition_key = RepositionKey::ValLong,
    .members = {.save = "UpdateRecord"},
};

const ClassRegistration kSetClass{"09DEB609-DF2D-4CE0-9892-63E0E42CE3A6", "cC2I_AGGRset",
                                  &CreateObject<cC2I_AGGRset>};
const ClassRegistration kRecordClass{"5DC1C566-42F1-4324-A160-A330F3A5F0C7", "cC2I_AGGR", nullptr};

}  // namespace

cC2I_AGGRset::cC2I_AGGRset() : KeyPropertyRecordSet(kDef, "cC2IAGGRset:AddNew") {}

void cC2I_AGGRset::BeforeWrite(Record& rec) {
  auto& row = static_cast<cC2I_AGGR&>(rec);
  // Null and Empty leave here, so a missing value is not turned into a number. Otherwise 12.346
  // becomes the text "12.35" and then the number 12.35.
  if (row.aggr_c2i().IsNullOrEmpty()) return;
  // Stored to two decimals at most, as the value's "#####.##" text reads.
  row.aggr_c2i(Value(basic::Val(basic::Format(row.aggr_c2i(), "#####.##"))));
}

}  // namespace nimbrel
