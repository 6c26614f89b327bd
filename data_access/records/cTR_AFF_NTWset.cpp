/*
 * Ties tr_aff_ntw to the shared coordination record set and accepts a caller's ordering only as a
 * full ORDER BY clause. Init passes its four values on as search terms, and AddNew opens the
 * notice's rows first when nothing is open.
 */
#include "cTR_AFF_NTWset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "RecordSetSqlText.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long},
                            {"coord_prov", KeyBind::Text},
                            {"agree_st", KeyBind::Text},
                            {"aff_ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cTR_AFF_NTWset",
    .source = "ctr_aff_ntwset",
    .table = "tr_aff_ntw",
    .new_record = &NewRecord<cTR_AFF_NTW>,
    .keys = kKeys,
    .default_order = "coord_prov, agree_st, aff_ntc_id, adm",
    .family = SetFamily::B,
    .reposition_column = "aff_ntc_id",
    .reposition_key = RepositionKey::Long,
};

const ClassRegistration kSetClass{"E4F901F5-52F7-4A9B-AED7-C18A404AEA72", "cTR_AFF_NTWset",
                                  &CreateObject<cTR_AFF_NTWset>};
const ClassRegistration kRecordClass{"2EFB3C15-EFC5-4FC6-8279-B8511D8CBAEA", "cTR_AFF_NTW", nullptr};

}  // namespace

cTR_AFF_NTWset::cTR_AFF_NTWset() : CoordinationRecordSet(kDef) {}

std::string cTR_AFF_NTWset::OrderByList() {
  if (orderby_.empty()) return std::string(Def().default_order);
  // This class takes the whole clause from its caller, words included.
  const std::string text = basic::Trim(orderby_);
  // Case does not matter: for "order by adm" the first eight characters match and " adm" goes on
  // to the column check. A text of blanks alone is trimmed to nothing and refused, unlike an empty
  // one, which takes the default order.
  const std::string words = basic::UCase(text.substr(0, 8));
  if (words != "ORDER BY") Raise(err::kInvalidCall, Source("Init"));
  return CheckedOrderBy(Cn(), Def().table, text.substr(8), Source("Init"));
}

void cTR_AFF_NTWset::Init(const Value& ntc_id, const Value& coord_prov, const Value& agree_st,
                          const Value& aff_ntc_id) {
  // Must match the order of kKeys, since the values carry no names.
  const Value keys[] = {ntc_id, coord_prov, agree_st, aff_ntc_id};
  InitTerms(keys);
}

void cTR_AFF_NTWset::AddNew(int32_t thentc_id) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    if (!IsOpen()) Init(Value(thentc_id), Value::Null(), Value::Null(), Value::Null());
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  AddNewKeys({Value(thentc_id)});
}

}  // namespace nimbrel
