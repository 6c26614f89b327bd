/*
 * Saves a notice's non_geo row and copies its satellite name to com_el. The copy runs first, and
 * of the two writes only the second reports its failure.
 */
#include "cNON_GEOset.h"

#include "ClassFactory.h"
#include "ComElCopy.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cNON_GEOset",
    .source = "cnon_geoset",
    .table = "non_geo",
    .new_record = &NewRecord<cNON_GEO>,
    .family = SetFamily::Own,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"BE00CA85-194B-4722-8097-0D976271C911", "cNON_GEOset",
                                  &CreateObject<cNON_GEOset>};
const ClassRegistration kRecordClass{"F12F9CFB-B217-40EC-9D00-7FBB0B9D9CB9", "cNON_GEO", nullptr};

}  // namespace

cNON_GEOset::cNON_GEOset() : NoticeRowRecordSet(kDef) {}

void cNON_GEOset::Save() {
  // Fetched outside both try blocks, so a failure here leaves before either write.
  cNON_GEO& sys = Current();
  try {
    // The id converts inside the try, so a bad ntc_id skips only the copy.
    UpdateComEl(basic::CLng(sys.ntc_id()), {{"sat_name", sys.WriteValueAt(cNON_GEO::sat_name_col)}});
  } catch (const Error&) {  // the com_el copy never stops the system's own write
  }
  try {
    WriteRecord();
  } catch (...) {
    RaiseAs("cnon_geoset:SAVE");
  }
}

}  // namespace nimbrel
