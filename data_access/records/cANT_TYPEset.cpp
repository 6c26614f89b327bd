/*
 * Sets up the shared record-set code for ant_type through kDef; the one method here passes the
 * pattern id on as the only key.
 */
#include "cANT_TYPEset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"pattern_id", KeyBind::Long}};

// null_first_key admits a Null pattern_id, the set's only key, which Init needs to list the whole
// table. SkipColumn and skip_missing_on_load let a row load although a column is unreadable or
// absent.
constexpr RecordSetDef kDef{
    .class_name = "cANT_TYPEset",
    .source = "cant_typeset",
    .table = "ant_type",
    .new_record = &NewRecord<cANT_TYPE>,
    .keys = kKeys,
    .default_order = "pattern_id",
    .family = SetFamily::F,
    .reposition_column = "pattern_id",
    .reposition_key = RepositionKey::ValLong,
    .skip_missing_on_load = true,
    .load_failure = LoadFailure::SkipColumn,
    .null_first_key = true,
    .members = {.init = "init"},
};

const ClassRegistration kSetClass{"ABA7AB32-829A-499D-BD65-46ECF01F8BEF", "cANT_TYPEset",
                                  &CreateObject<cANT_TYPEset>};
// The null creator means that, unlike the set above, a record is not created through this
// registration.
const ClassRegistration kRecordClass{"B26F7A02-767A-4B6E-A7F5-4ADA497C8E60", "cANT_TYPE", nullptr};

}  // namespace

cANT_TYPEset::cANT_TYPEset() : RecordSet(kDef) {}

void cANT_TYPEset::Init(const Value& pattern_id) { InitKeys({pattern_id}); }

}  // namespace nimbrel
