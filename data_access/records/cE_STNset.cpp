/*
 * Saves a notice's earth station in three steps: the decimal co-ordinates are derived from
 * degrees, minutes and seconds, copied with the names to com_el, and then written with the row
 * itself. The derivation has to come first because both later steps read its result from the
 * current record.
 */
#include "cE_STNset.h"

#include "ClassFactory.h"
#include "ComElCopy.h"
#include "Dms.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cE_STNset",
    .source = "ce_stnset",
    .table = "e_stn",
    .new_record = &NewRecord<cE_STN>,
    .family = SetFamily::Own,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"BA658A7E-3997-4B0F-B204-39FA88050C4B", "cE_STNset", &CreateObject<cE_STNset>};
const ClassRegistration kRecordClass{"10A8EDD3-2DB9-4283-A73B-8287C966A96F", "cE_STN", nullptr};

}  // namespace

cE_STNset::cE_STNset() : NoticeRowRecordSet(kDef) {}

void cE_STNset::Save() {
  try {
    // Fetched before any other work, so a Save without a loaded row fails here and touches neither
    // table.
    cE_STN& stn = Current();
    // Rounded as the station's decimal co-ordinate check rounds them.
    stn.long_dec(CheckedDecimalFromDms(stn.long_ew(), stn.long_deg(), stn.long_min(), stn.long_sec()));
    stn.lat_dec(CheckedDecimalFromDms(stn.lat_ns(), stn.lat_deg(), stn.lat_min(), stn.lat_sec()));
    try {
      // The three text values pass through WriteValueAt because their columns are marked
      // kBlankAsNull; the numbers carry no such mark and are passed as they stand.
      UpdateComEl(basic::CLng(stn.ntc_id()), {{"long_dec", stn.long_dec()},
                                              {"lat_dec", stn.lat_dec()},
                                              {"stn_name", stn.WriteValueAt(cE_STN::stn_name_col)},
                                              {"sat_name", stn.WriteValueAt(cE_STN::sat_name_col)},
                                              {"ctry", stn.WriteValueAt(cE_STN::ctry_col)},
                                              {"long_nom", stn.long_nom()}});
    } catch (const Error&) {  // the com_el copy never stops the station's own write
    }
    WriteRecord();
  } catch (...) {
    RaiseAs(Source("Save"));
  }
}

}  // namespace nimbrel
