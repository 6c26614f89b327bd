/*
 * Selects and adds links between beams and satellites. Init builds its own statement instead of
 * using the shared key handling, because each key narrows the selection independently and the two
 * texts count as absent when empty. AddNew opens a selection through Init only when none is open,
 * then hands all five keys to the shared code.
 */
#include "cORBIT_LNKset.h"

#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long},
                            {"emi_rcp", KeyBind::Text},
                            {"beam_name", KeyBind::Text},
                            {"orb_id", KeyBind::Integer},
                            {"orb_sat_id", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cORBIT_LNKset",
    .source = "corbit_lnkset",
    .table = "orbit_lnk",
    .new_record = &NewRecord<cORBIT_LNK>,
    .keys = kKeys,
    .default_order = "orb_id, orb_sat_id",
    .family = SetFamily::C,
    .reposition_column = "orb_sat_id",
    .reposition_key = RepositionKey::ValDouble,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"60C8494C-9479-437C-B016-860C780ED8B9", "cORBIT_LNKset",
                                  &CreateObject<cORBIT_LNKset>};
const ClassRegistration kRecordClass{"B1035F3B-2A8E-4A9A-BAF1-B3DA163B7DB9", "cORBIT_LNK",
                                     &CreateObject<cORBIT_LNK>};

}  // namespace

cORBIT_LNKset::cORBIT_LNKset() : RecordSet(kDef) {}

void cORBIT_LNKset::Init(const Value& ntc_id, const std::string& emi_rcp, const std::string& beam_name,
                         const Value& orb_id, const Value& orb_sat_id) {
  try {
    std::string sql = "SELECT * FROM orbit_lnk WHERE ntc_id = ?";
    // Text and parameters grow together, since the placeholders are matched by position. Init(5,
    // "E", "", 2, Null) gives ntc_id = ? AND emi_rcp = ? AND orb_id = ? with 5, "E" and 2.
    std::vector<Value> params{Value(basic::CLng(ntc_id))};
    if (!beam_name.empty()) {
      sql += " AND beam_name = ?";
      params.emplace_back(beam_name);
    }
    if (!emi_rcp.empty()) {
      sql += " AND emi_rcp = ?";
      params.emplace_back(emi_rcp);
    }
    // Only Null leaves the plane open; 0 is a value and narrows the selection to plane 0.
    if (!orb_id.IsNull()) {
      sql += " AND orb_id = ?";
      params.emplace_back(basic::CInt(orb_id));
    }
    if (!orb_sat_id.IsNull()) {
      sql += " AND orb_sat_id = ?";
      params.emplace_back(basic::CInt(orb_sat_id));
    }
    // The order is fixed: callers walk links plane by plane.
    sql += " ORDER BY orb_id, orb_sat_id";
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs(Source(Def().members.init));
  }
}

void cORBIT_LNKset::AddNew(int32_t ntc_id, const std::string& emi_rcp, const std::string& beam_name, int16_t orb_id,
                           int16_t orb_sat_id) {
  try {
    // Comes before Init so that a call refused under the merge option opens nothing.
    CheckMergeAddNew("AddNew");
    if (!IsOpen()) Init(Value(ntc_id), emi_rcp, beam_name, Value(orb_id), Value(orb_sat_id));
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  // The values follow the order of kKeys.
  AddNewKeys({Value(ntc_id), Value(emi_rcp), Value(basic::Trim(beam_name)), Value(orb_id), Value(orb_sat_id)});
}

}  // namespace nimbrel
