/*
 * Describes the e_ant_elev table to the shared record-set base through one constant definition;
 * Init and AddNew only hand their arguments on as key values, and the base does the rest.
 */
#include "cE_ANT_ELEVset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"azm", KeyBind::Double}};

constexpr RecordSetDef kDef{
    .class_name = "cE_ANT_ELEVset",
    .source = "cE_ANT_ELEVset",
    .table = "e_ant_elev",
    .new_record = &NewRecord<cE_ANT_ELEV>,
    .keys = kKeys,
    .default_order = "azm",
    .family = SetFamily::C2,
    .reposition_column = "azm",
    .reposition_key = RepositionKey::ValDouble,
    .load_failure = LoadFailure::EndSilently,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"777F77DD-E36F-438A-A5B8-3711999D02D8", "cE_ANT_ELEVset",
                                  &CreateObject<cE_ANT_ELEVset>};
const ClassRegistration kRecordClass{"FDC072F9-2FBC-4113-B5E2-DA0F57654B23", "cE_ANT_ELEV", nullptr};

}  // namespace

cE_ANT_ELEVset::cE_ANT_ELEVset() : RecordSet(kDef) {}

// The values must stand in the order of kKeys: ntc_id, then azm.
void cE_ANT_ELEVset::Init(const Value& ntc_id, const Value& azm) { InitKeys({ntc_id, azm}); }

// Passes the notice alone; azm, the second key, gets no value here.
void cE_ANT_ELEVset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
