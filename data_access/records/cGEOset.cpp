/*
 * Keeps a notice's geostationary row in step with the copy of its longitude and satellite name in
 * com_el. Save goes through three stages in order, the com_el copy, the column values and the row
 * update, and needs an open set with a current record.
 */
#include "cGEOset.h"

#include "ClassFactory.h"
#include "ComElCopy.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cGEOset",
    .source = "cgeoset",
    .table = "geo",
    .new_record = &NewRecord<cGEO>,
    .family = SetFamily::Own,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"1584D2CB-1C41-4004-BE7B-56FB57753951", "cGEOset", &CreateObject<cGEOset>};
const ClassRegistration kRecordClass{"C1721E58-2DB6-4417-8384-20D5FB66A07D", "cGEO", nullptr};

}  // namespace

cGEOset::cGEOset() : NoticeRowRecordSet(kDef) {}

void cGEOset::Save() {
  cGEO& geo = Current();
  try {
    const int64_t changed =
        UpdateComEl(basic::CLng(geo.ntc_id()),
                    {{"long_nom", geo.long_nom()}, {"sat_name", geo.WriteValueAt(cGEO::sat_name_col)}});
    if (changed == 0) Raise(err::kNoCurrentRecord, "cgeoset:UpdateComel");
  } catch (...) {
    RaiseAs("cgeoset:UpdateComel");
  }
  Recordset& rs = Rs();
  try {
    // Edit has to come before WriteColumns, since the values are set on the row being edited and
    // Update then stores them.
    rs.Edit();
  } catch (...) {
    RaiseAs("cgeoset:SAVE");
  }
  try {
    WriteColumns();
  } catch (...) {
    RaiseAs("cgeoset:UpdateRecord");
  }
  try {
    rs.Update();
  } catch (...) {
    RaiseAs("cgeoset:SAVE");
  }
}

}  // namespace nimbrel
