/*
 * Selects and adds the sat_oper bands of a notice through the shared record set and narrows
 * Reposition to moves: the four move words go on to the base class, and any other text is handled
 * here without a search.
 */
#include "cSAT_OPERset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"lat_fr", KeyBind::Double}, {"lat_to", KeyBind::Double}};

constexpr RecordSetDef kDef{
    .class_name = "cSAT_OPERset",
    .source = "cSat_Operset",
    .table = "sat_oper",
    .new_record = &NewRecord<cSAT_OPER>,
    .keys = kKeys,
    .default_order = "lat_fr, lat_to",
    .family = SetFamily::C,
};

const ClassRegistration kSetClass{"FCF9E10C-0A73-4F01-9BC9-46DF62A84318", "cSAT_OPERset", &CreateObject<cSAT_OPERset>};
const ClassRegistration kRecordClass{"4A114993-22EC-4253-9B30-B91C3D4344FF", "cSAT_OPER", nullptr};

}  // namespace

cSAT_OPERset::cSAT_OPERset() : RecordSet(kDef) {}

void cSAT_OPERset::Init(const Value& ntc_id, const Value& lat_fr, const Value& lat_to) {
  // A band is named by both latitudes; one alone would select by half a key.
  if (lat_fr.IsNull() != lat_to.IsNull()) Raise(err::kInvalidUseOfNull, Source("Init"));
  InitKeys({ntc_id, lat_fr, lat_to});
}

void cSAT_OPERset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

void cSAT_OPERset::Reposition(std::string& Dir) {
  const std::string dir = basic::UCase(Dir);
  if (dir == "FIRST" || dir == "LAST" || dir == "NEXT" || dir == "PREVIOUS") {
    RecordSet::Reposition(Dir);
    return;
  }
  // The upper-cased text goes back to the caller through Dir, so "abc" returns as "ABC".
  Dir = dir;
  try {
    // No key search here: the current row is loaded again.
    Recordset& rs = Rs();
    // A new record goes in first, so that on an empty selection or beyond either end current_ no
    // longer holds the values of the row loaded before.
    current_ = Def().new_record();
    if (!rs.Eof() && !rs.Bof()) LoadRecord();
  } catch (...) {
    RaiseAs(Source("Reposition"));
  }
}

}  // namespace nimbrel
