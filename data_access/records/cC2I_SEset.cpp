/*
 * Supplies the table definition and registrations for the c2i_se rows; all behaviour comes from
 * the key-property record set, with no step of its own before a write.
 */
#include "cC2I_SEset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

// Key(0), Key(1) and Key(2) in the header follow this order, so moving an entry means changing the
// accessors too.
constexpr KeyDef kKeys[] = {
    {"grp_id_aup", KeyBind::Long}, {"grp_id_adn", KeyBind::Long}, {"seq_e_as", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cC2I_SEset",
    .source = "cC2I_SEset",
    .table = "c2i_se",
    .new_record = &NewRecord<cC2I_SE>,
    .keys = kKeys,
    .default_order = "seq_e_as",
    .family = SetFamily::B,
    .reposition_column = "seq_e_as",
    .reposition_key = RepositionKey::ValLong,
    .members = {.save = "UpdateRecord"},
};

const ClassRegistration kSetClass{"9DFDB3DC-4EDF-4D77-AABC-1EA09F3D5816", "cC2I_SEset", &CreateObject<cC2I_SEset>};
const ClassRegistration kRecordClass{"8E501497-8F71-44F2-82A4-42FE5A535DB7", "cC2I_SE", nullptr};

}  // namespace

cC2I_SEset::cC2I_SEset() : KeyPropertyRecordSet(kDef, "cC2I_SEset:AddNew") {}

}  // namespace nimbrel
