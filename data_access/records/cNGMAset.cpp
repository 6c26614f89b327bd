/*
 * Ties the ngma table to the shared record-set code: the methods only pass keys on, while kDef
 * settles the order, the search column and the deletion by notice.
 */
#include "cNGMAset.h"

#include "ClassFactory.h"
#include "NoticeDeletion.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"ngma_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cNGMAset",
    .source = "cNGMAset",
    .table = "ngma",
    .new_record = &NewRecord<cNGMA>,
    .keys = kKeys,
    .default_order = "ngma_id",
    .family = SetFamily::C,
    .reposition_column = "ngma_id",
    .reposition_key = RepositionKey::ValDouble,
    .notice_wide_remove_all = {.delete_rows = &DeleteNoticeNgmas, .from_first_row = false},
};

const ClassRegistration kSetClass{"74C2D452-7117-475D-B6C7-9966A52A5C48", "cNGMAset", &CreateObject<cNGMAset>};
const ClassRegistration kRecordClass{"37E03475-EE8F-406F-916A-5BB57196642D", "cNGMA", nullptr};

}  // namespace

cNGMAset::cNGMAset() : RecordSet(kDef) {}

void cNGMAset::Init(const Value& ntc_id, const Value& ngma_id) { InitKeys({ntc_id, ngma_id}); }

// One value for two keys: the place of ntc_id at the front of kKeys is what makes it the one set.
void cNGMAset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
