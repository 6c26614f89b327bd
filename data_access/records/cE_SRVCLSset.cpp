/*
 * Ties the table e_srvcls to the parent-numbered record set: the definition names keys, order and
 * search column, the constructor hands it to the base, which supplies the set's behaviour, and the
 * registrations give the class factory a creator for set and record alike.
 */
#include "cE_SRVCLSset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {
    {"grp_id", KeyBind::Long}, {"seq_e_as", KeyBind::Integer}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cE_SRVCLSset",
    .source = "cE_SRVCLSset",
    .table = "e_srvcls",
    .new_record = &NewRecord<cE_SRVCLS>,
    .keys = kKeys,
    .default_order = "seq_e_as, seq_no",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"5CC7DDAA-6F52-46CE-8980-99C813336FAA", "cE_SRVCLSset",
                                  &CreateObject<cE_SRVCLSset>};
const ClassRegistration kRecordClass{"DE87B1BD-9F52-4489-9708-ED06BA1377E0", "cE_SRVCLS", &CreateObject<cE_SRVCLS>};

}  // namespace

cE_SRVCLSset::cE_SRVCLSset() : ParentNumberedRecordSet(kDef) {}

}  // namespace nimbrel
