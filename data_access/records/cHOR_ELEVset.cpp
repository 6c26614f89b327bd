/*
 * Sets up the horizon rows of an earth station, keyed by notice and azimuth, as a table definition
 * plus thin calls into the shared record-set base.
 */
#include "cHOR_ELEVset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"azm", KeyBind::Double}};

// Reposition searches azm by the leading number of its text, so "12.5 north" looks for 12.5.
constexpr RecordSetDef kDef{
    .class_name = "cHOR_ELEVset",
    .source = "chor_elevset",
    .table = "hor_elev",
    .new_record = &NewRecord<cHOR_ELEV>,
    .keys = kKeys,
    .default_order = "azm",
    .family = SetFamily::C2,
    .reposition_column = "azm",
    .reposition_key = RepositionKey::ValDouble,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"33CA845C-21F5-4A53-86E1-7A36B6E5112F", "cHOR_ELEVset", &CreateObject<cHOR_ELEVset>};
const ClassRegistration kRecordClass{"E1A316FC-8D1D-4C82-A981-ECCD4F71E07F", "cHOR_ELEV", nullptr};

}  // namespace

cHOR_ELEVset::cHOR_ELEVset() : RecordSet(kDef) {}

void cHOR_ELEVset::Init(const Value& ntc_id, const Value& azm) { InitKeys({ntc_id, azm}); }

// Only the notice is given here; azm, the other half of the key, is left for the caller to set
// before saving.
void cHOR_ELEVset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
