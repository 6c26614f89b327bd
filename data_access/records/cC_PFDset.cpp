/*
 * Ties c_pfd to NumberedRecordSet: a constant definition goes to the base in the constructor, and
 * Init and AddNew pass their arguments on to it.
 */
#include "cC_PFDset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cC_PFDset",
    .source = "cC_PFDset",
    .table = "c_pfd",
    .new_record = &NewRecord<cC_PFD>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::C2,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValDouble,
    .initial_order = "desc",
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::SkipColumn,
    .members = {.init = "init"},
};

const ClassRegistration kSetClass{"02D80CDB-6265-4723-A7AD-D893DCAFC9B4", "cC_PFDset", &CreateObject<cC_PFDset>};
const ClassRegistration kRecordClass{"9FCF0696-470E-41F7-8A39-596B64B9374D", "cC_PFD", nullptr};

}  // namespace

cC_PFDset::cC_PFDset() : NumberedRecordSet(kDef) {}

// Reads the definition and not orderby_, so a text set through order() does not change the sort.
std::string cC_PFDset::OrderByList() { return std::string(Def().default_order); }

// The values stand in the order of kKeys, since InitKeys is given no column names.
void cC_PFDset::Init(const Value& ntc_id, const Value& seq_no) { InitKeys({ntc_id, seq_no}); }

void cC_PFDset::AddNew(int32_t thentc_id) { AddNewNumbered(thentc_id); }

}  // namespace nimbrel
