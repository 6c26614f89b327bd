/*
 * Supplies the constant definition that makes ParentNumberedRecordSet the set for carrier_fr, and
 * registers the set and its record as creatable classes.
 */
#include "cCarrier_frset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {
    {"grp_id", KeyBind::Long}, {"seq_emiss", KeyBind::Integer}, {"seq_no", KeyBind::Integer}};

// source differs from class_name in its lower-case c; error sources are spelled that way, so the
// two texts are not interchangeable.
constexpr RecordSetDef kDef{
    .class_name = "cCarrier_frset",
    .source = "ccarrier_frset",
    .table = "carrier_fr",
    .new_record = &NewRecord<cCarrier_fr>,
    .keys = kKeys,
    .default_order = "seq_emiss, seq_no",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"D3C81BC3-A28B-45DA-B16E-DFC5939F5A96", "cCarrier_frset",
                                  &CreateObject<cCarrier_frset>};
const ClassRegistration kRecordClass{"A67CA9C0-9B89-4393-B73A-7E0284BD560D", "cCarrier_fr",
                                     &CreateObject<cCarrier_fr>};

}  // namespace

cCarrier_frset::cCarrier_frset() : ParentNumberedRecordSet(kDef) {}

}  // namespace nimbrel
