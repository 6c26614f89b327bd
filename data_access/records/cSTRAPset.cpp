/*
 * Describes the strap table to the shared record-set code through one constant definition, and
 * forwards Init and AddNew to that code with plain key values.
 */
#include "cSTRAPset.h"

#include "ClassFactory.h"
#include "NoticeDeletion.h"

namespace nimbrel {
namespace {

// Init must pass its values in this order, since InitKeys gets them without column names.
constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"strp_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cSTRAPset",
    .source = "cstrapset",
    .table = "strap",
    .new_record = &NewRecord<cSTRAP>,
    .keys = kKeys,
    .default_order = "strp_id",
    .family = SetFamily::C,
    .reposition_column = "strp_id",
    .reposition_key = RepositionKey::ValDouble,
    .notice_wide_remove_all = {.delete_rows = &DeleteNoticeStraps, .from_first_row = true},
};

const ClassRegistration kSetClass{"FAA9977A-4378-4473-863A-79C2F6EDBB63", "cSTRAPset", &CreateObject<cSTRAPset>};
const ClassRegistration kRecordClass{"0721518F-FD67-4030-93BC-AE956494FACB", "cSTRAP", nullptr};

}  // namespace

cSTRAPset::cSTRAPset() : RecordSet(kDef) {}

void cSTRAPset::Init(const Value& ntc_id, const Value& strp_id) { InitKeys({ntc_id, strp_id}); }

void cSTRAPset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
