/*
 * Ties cvr_rep_comm records to the table vr_rep_com. kDef gives the RecordSet base the table, the
 * record factory and the ntc_id key, and Init hands its one notice id to InitKeys.
 */
#include "cvr_rep_commset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cvr_rep_commset",
    .source = "cvr_rep_commset",
    .table = "vr_rep_com",
    .new_record = &NewRecord<cvr_rep_comm>,
    .keys = kKeys,
    .family = SetFamily::F,
    .reposition_column = "ntc_id",
    .reposition_key = RepositionKey::Long,
};

const ClassRegistration kSetClass{"82A272A4-B726-42FD-83C8-24686FAB1473", "cvr_rep_commset",
                                  &CreateObject<cvr_rep_commset>};
// No creator is given, since records come from the set's CurrentObject.
const ClassRegistration kRecordClass{"90A1B562-243F-481E-802A-73CEEB602165", "cvr_rep_comm", nullptr};

}  // namespace

cvr_rep_commset::cvr_rep_commset() : RecordSet(kDef) {}

void cvr_rep_commset::Init(int32_t ntc_id) { InitKeys({Value(ntc_id)}); }

}  // namespace nimbrel
