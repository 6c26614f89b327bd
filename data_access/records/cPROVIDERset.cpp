/*
 * Ties the provider table to the network-system record set and keeps the decimal latitude and
 * longitude in step with the other coordinate columns, through one shared conversion that runs on
 * request or ahead of a write.
 */
#include "cPROVIDERset.h"

#include "ClassFactory.h"
#include "NetworkSystemCoords.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"rs49ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cPROVIDERset",
    .source = "cprovIDERset",
    .table = "provider",
    .new_record = &NewRecord<cPROVIDER>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::D,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"2447128A-CEF1-495F-AAC8-B174CF2FB241", "cPROVIDERset", &CreateObject<cPROVIDERset>};
const ClassRegistration kRecordClass{"94E2D46E-5335-4074-AA13-917F4B34C9D6", "cPROVIDER", nullptr};

}  // namespace

cPROVIDERset::cPROVIDERset() : NetworkSystemRecordSet(kDef, "cproviderset:Renumseq_no") {}

void cPROVIDERset::ConvertgeoCoords() {
  // The conversion works on the record behind current_, so with none loaded it must stop here with
  // the object-not-set error.
  if (!current_) Raise(err::kObjectNotSet, "cPROVIDERset");
  ConvertGeoCoords(*current_);
}

void cPROVIDERset::BeforeWrite(Record& rec) { ConvertGeoCoords(rec); }

}  // namespace nimbrel
