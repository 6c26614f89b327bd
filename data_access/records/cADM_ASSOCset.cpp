/*
 * Describes adm_assoc to the shared record-set code, which does the selecting, moving and writing
 * from kDef; Init and AddNew only hand it their key values.
 */
#include "cADM_ASSOCset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

// The order counts: Init and AddNew pass their values by position, ntc_id first and adm second.
constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"adm", KeyBind::Literal}};

constexpr RecordSetDef kDef{
    .class_name = "cADM_ASSOCset",
    .source = "cADM_ASSOCset",
    .table = "adm_assoc",
    .new_record = &NewRecord<cADM_ASSOC>,
    .keys = kKeys,
    .default_order = "adm",
    .family = SetFamily::A,
    .reposition_column = "adm",
    .reposition_key = RepositionKey::Text,
};

const ClassRegistration kSetClass{"0C84DACA-B90D-4681-A4ED-AC9932A828B0", "cADM_ASSOCset",
                                  &CreateObject<cADM_ASSOCset>};
const ClassRegistration kRecordClass{"E2BFB6BD-D733-4606-A497-E821CD72900E", "cADM_ASSOC", nullptr};

}  // namespace

cADM_ASSOCset::cADM_ASSOCset() : RecordSet(kDef) {}

void cADM_ASSOCset::Init(const Value& ntc_id, const Value& adm) { InitKeys({ntc_id, adm}); }

// These two keys are all the columns cADM_ASSOC has, so the new row needs no further values.
void cADM_ASSOCset::AddNew(int32_t ntc_id, const std::string& adm) { AddNewKeys({Value(ntc_id), Value(adm)}); }

}  // namespace nimbrel
