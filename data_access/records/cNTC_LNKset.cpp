/*
 * Describes ntc_lnk to the shared record set, which does the loading, searching and saving; the
 * methods here only put the two keys in order.
 */
#include "cNTC_LNKset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"lnk_ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cNTC_LNKset",
    .source = "cNTC_LNKset",
    .table = "ntc_lnk",
    .new_record = &NewRecord<cNTC_LNK>,
    .keys = kKeys,
    .default_order = "lnk_ntc_id",
    .family = SetFamily::A,
    .reposition_column = "lnk_ntc_id",
    .reposition_key = RepositionKey::Long,
};

const ClassRegistration kSetClass{"08FA1835-106B-4E22-9104-A1136464BC4C", "cNTC_LNKset", &CreateObject<cNTC_LNKset>};
const ClassRegistration kRecordClass{"8A22051E-2F98-41E9-BC11-42DE8F998D63", "cNTC_LNK", nullptr};

}  // namespace

cNTC_LNKset::cNTC_LNKset() : RecordSet(kDef) {}

// The values must follow the order of kKeys, the owning notice first; swapped, they would select
// the link in the opposite direction.
void cNTC_LNKset::Init(const Value& ntc_id, const Value& lnk_ntc_id) { InitKeys({ntc_id, lnk_ntc_id}); }

void cNTC_LNKset::AddNew(int32_t ntc_id, int32_t lnk_ntc_id) { AddNewKeys({Value(ntc_id), Value(lnk_ntc_id)}); }

}  // namespace nimbrel
