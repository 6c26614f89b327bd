/*
 * Ties the shared record set to srv_area, keyed by group and country; Init and AddNew pass their
 * keys straight on, while Reposition prepares its text before the base class acts on it.
 */
#include "cSRV_AREAset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"ctry", KeyBind::Text}};

constexpr RecordSetDef kDef{
    .class_name = "cSRV_AREAset",
    .source = "csrv_areaset",
    .table = "srv_area",
    .new_record = &NewRecord<cSRV_AREA>,
    .keys = kKeys,
    .default_order = "ctry",
    .family = SetFamily::C,
    .reposition_column = "ctry",
    .reposition_key = RepositionKey::Text,
    .members = {.merge_remove = "REMOVE"},
};

const ClassRegistration kSetClass{"AEE6924D-9FEF-453E-A0C3-366B784611F8", "cSRV_AREAset",
                                  &CreateObject<cSRV_AREAset>};
const ClassRegistration kRecordClass{"2D3C24A3-19A2-4CC5-8987-1B608D254B77", "cSRV_AREA", &CreateObject<cSRV_AREA>};

}  // namespace

cSRV_AREAset::cSRV_AREAset() : RecordSet(kDef) {}

void cSRV_AREAset::Init(const Value& grp_id, const Value& ctry) { InitKeys({grp_id, ctry}); }

void cSRV_AREAset::AddNew(int32_t thegrp_id) { AddNewKeys({Value(thegrp_id)}); }

void cSRV_AREAset::Reposition(std::string& Dir) {
  Dir = basic::UCase(Dir);
  // Country codes have three characters: the rest of the key is not compared.
  const bool move = Dir == "FIRST" || Dir == "LAST" || Dir == "NEXT" || Dir == "PREVIOUS";
  // Move words stay whole, since FIRST cut to three letters would be searched as the country FIR.
  // For "fran" the caller gets "FRAN" back in Dir, while the search works on the separate copy
  // "FRA".
  std::string key = move ? Dir : basic::Left(Dir, 3);
  RepositionAs(key, "Reposition");
}

}  // namespace nimbrel
