/*
 * Defines the diag_e_as_stn set for DiagRecordSet and numbers new diagrams. AddNew reads the
 * largest number stored for the group, station and type, works out the next one and hands it to
 * AddNew_new, which inserts the number it is given. Init passes its keys to the base in the order
 * of kKeys.
 */
#include "cDiag_e_as_stnset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long},
                            {"seq_e_as", KeyBind::Integer},
                            {"diag_type", KeyBind::Text},
                            {"diag_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cDiag_e_as_stnset",
    .source = "cDiag_e_as_stnset",
    .table = "diag_e_as_stn",
    .new_record = &NewRecord<cDiag_e_as_stn>,
    .keys = kKeys,
    .default_order = "diag_type, seq_e_as, diag_no",
    .family = SetFamily::E,
    .reposition_column = "diag_no",
    .reposition_key = RepositionKey::ValDouble,
};

const ClassRegistration kSetClass{"DE6428D3-71EE-4892-9439-60ECB13DBABA", "cDiag_e_as_stnset",
                                  &CreateObject<cDiag_e_as_stnset>};
const ClassRegistration kRecordClass{"18351230-2F0F-4568-93F0-ACE81406D3C8", "cDiag_e_as_stn",
                                     &CreateObject<cDiag_e_as_stn>};

}  // namespace

cDiag_e_as_stnset::cDiag_e_as_stnset() : DiagRecordSet(kDef) {}

void cDiag_e_as_stnset::Init(const Value& grp_id, const Value& seq_e_as, const Value& diag_type,
                             const Value& diag_no) {
  const Value keys[] = {grp_id, seq_e_as, diag_type, diag_no};
  InitDiag(keys);
}

void cDiag_e_as_stnset::AddNew(int32_t thegrp_id, int16_t seq_e_as, const std::string& diag_type) {
  Value top;
  try {
    top = Cn().Scalar("SELECT max(diag_no) FROM diag_e_as_stn WHERE grp_id = ? AND seq_e_as = ? AND diag_type = ?",
                      {Value(thegrp_id), Value(seq_e_as), Value(diag_type)});
  } catch (...) {
    // Only failures of the query are renamed here; the steps below lie outside the try.
    RaiseAs(Source("AddNew"));
  }
  // max gives Null when no row matches, hence 1. Otherwise the sum is done in 32 bits, so 32767
  // becomes 32768 and CInt raises overflow instead of wrapping to a negative number. Gaps stay
  // unfilled: 1, 2 and 5 give 6.
  const int16_t next = top.IsNull() ? int16_t{1} : basic::CInt(Value(basic::CLng(top) + 1));
  AddNew_new(thegrp_id, seq_e_as, diag_type, next);
}

void cDiag_e_as_stnset::AddNew_new(int32_t thegrp_id, int16_t seq_e_as, const std::string& diag_type,
                                   int16_t diag_no) {
  Insert({Value(thegrp_id), Value(seq_e_as), Value(diag_type), Value(diag_no)});
}

}  // namespace nimbrel
