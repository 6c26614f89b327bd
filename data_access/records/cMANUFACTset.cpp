/*
 * Supplies the manufact table's definition to the network-system base, which provides the set's
 * behaviour.
 */
#include "cMANUFACTset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"rs49ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cMANUFACTset",
    .source = "cMANUFACTset",
    .table = "manufact",
    .new_record = &NewRecord<cMANUFACT>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::D,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"404DC030-0F8C-4EFE-91E4-9495DE231EE4", "cMANUFACTset", &CreateObject<cMANUFACTset>};
const ClassRegistration kRecordClass{"F8FE7AB1-AF60-40CC-8D24-FEC17EEE093A", "cMANUFACT", nullptr};

}  // namespace

// The renumbering source is passed separately and differs in letter case from the definition's
// source, so code that compares error sources exactly must expect both spellings.
cMANUFACTset::cMANUFACTset() : NetworkSystemRecordSet(kDef, "cManufactset:Renumseq_no") {}

}  // namespace nimbrel
