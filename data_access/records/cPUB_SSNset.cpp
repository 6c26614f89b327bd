/*
 * Ties the shared numbered record set to pub_ssn: Init and AddNew pass their keys straight on to
 * the base class, while Renumseq_no hands the table and its parent column to a common renumbering
 * routine.
 */
#include "cPUB_SSNset.h"

#include "ClassFactory.h"
#include "SequenceRenumbering.h"

namespace nimbrel {
namespace {

// The values Init passes pair with these by position, so ntc_id must stay first and seq_no second.
constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cPUB_SSNset",
    .source = "cpub_ssnset",
    .table = "pub_ssn",
    .new_record = &NewRecord<cPUB_SSN>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::A,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"2F2C3C9A-E515-468A-BA3C-863AA214C3ED", "cPUB_SSNset", &CreateObject<cPUB_SSNset>};
const ClassRegistration kRecordClass{"ACF84476-6862-4068-83E3-BFD0BC8031E4", "cPUB_SSN", nullptr};

}  // namespace

cPUB_SSNset::cPUB_SSNset() : NumberedRecordSet(kDef) {}

void cPUB_SSNset::Init(const Value& ntc_id, const Value& seq_no) { InitKeys({ntc_id, seq_no}); }

void cPUB_SSNset::AddNew(int32_t thentc_id) { AddNewNumbered(thentc_id); }

void cPUB_SSNset::Renumseq_no(int32_t ntc_id) {
  RenumberSeqNoInOrder("pub_ssn", "ntc_id", ntc_id, "cGpub_ssnset:Renumseq_no");
}

}  // namespace nimbrel
