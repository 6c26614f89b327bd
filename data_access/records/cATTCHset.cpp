/*
 * Binds the general record set to the attch table through one constant definition, so opening,
 * moving, saving and deleting run in the base class with the keys and names given here. The class
 * adds thin Init and AddNew wrappers and a step after loading that adjusts one column.
 */
#include "cATTCHset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"attch_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cATTCHset",
    .source = "cattchset",
    .table = "attch",
    .new_record = &NewRecord<cATTCH>,
    .keys = kKeys,
    .default_order = "attch_no",
    .family = SetFamily::C2,
    .reposition_column = "attch_no",
    .reposition_key = RepositionKey::ValDouble,
    .members = {.merge_remove = "Remove"},
};

const ClassRegistration kSetClass{"D61340AB-B0C9-40DF-9263-CCB20F6B7FFB", "cATTCHset", &CreateObject<cATTCHset>};
const ClassRegistration kRecordClass{"1D414663-0499-438A-8061-30E624085867", "cATTCH", nullptr};

}  // namespace

cATTCHset::cATTCHset() : RecordSet(kDef) {}

std::string cATTCHset::OrderByList() { return std::string(Def().default_order); }

void cATTCHset::AfterLoad(Record& rec) {
  auto& attachment = static_cast<cATTCH&>(rec);
  // Replaces Null alone: a text already held stays as loaded, and code that reads the record after
  // this step gets a string.
  if (attachment.text_info().IsNull()) attachment.text_info(Value(std::string()));
}

void cATTCHset::Init(const Value& ntc_id, const Value& attch_no) { InitKeys({ntc_id, attch_no}); }

void cATTCHset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
