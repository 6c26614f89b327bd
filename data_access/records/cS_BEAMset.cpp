/*
 * Selects, deletes and renames the beams of a notice together with the rows that hang on them.
 * Selection goes through the shared beam code once the notice id has been checked, and deleting
 * clears dependent rows by the current row's key. Renaming works on the connection with the keys
 * it is passed, not on the current record: it refuses a taken key, copies rows to the new key,
 * re-keys the dependent tables and deletes the old rows.
 */
#include "cS_BEAMset.h"

#include <array>

#include "ClassFactory.h"
#include "Connection.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"emi_rcp", KeyBind::Text}, {"beam_name", KeyBind::Text}};

constexpr RecordSetDef kDef{
    .class_name = "cS_BEAMset",
    .source = "cs_beamset",
    .table = "s_beam",
    .new_record = &NewRecord<cS_BEAM>,
    .keys = kKeys,
    .default_order = "emi_rcp DESC, beam_name ASC",
    .family = SetFamily::D,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"C89E07C4-4F84-4EE7-9A0F-2D9729C60214", "cS_BEAMset",
                                  &CreateObject<cS_BEAMset>};
const ClassRegistration kRecordClass{"994E47B2-4F5B-4E4D-BCFE-DC4B9E12F4BA", "cS_BEAM", nullptr};

// Values bind as notice, beam name, code. In kKeys the code comes before the name, so parameter
// arrays must follow this text and not that list.
constexpr char kWhereBeam[] = " WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?";

// The tables whose rows are re-keyed in place (grp also loses its
// direction-bound values when the code changes).
constexpr std::array<std::string_view, 3> kRekeyedTables = {"beam_tr", "grp", "freq"};
// The tables whose rows are copied under the new key, then deleted.
constexpr std::array<std::string_view, 2> kCopiedTables = {"s_beam", "e_ant"};

// Builds a column list in which the two key columns are replaced by the given text, unless that
// text is empty. For ntc_id, emi_rcp, beam_name, empty replacements give three quoted names, while
// two question marks give "ntc_id", ?, ?.
std::string QuotedList(const std::vector<std::string>& columns, std::string_view new_name_value,
                       std::string_view new_code_value) {
  std::string out;
  for (const auto& c : columns) {
    if (!out.empty()) out += ", ";
    if (!new_name_value.empty() && c == "beam_name") out += new_name_value;
    else if (!new_code_value.empty() && c == "emi_rcp") out += new_code_value;
    else out += "\"" + c + "\"";
  }
  return out;
}

}  // namespace

cS_BEAMset::cS_BEAMset() : BeamRecordSet(kDef) {}

namespace {

bool ValidNoticeId(const Value& ntc_id) {
  try {
    return !ntc_id.IsNullOrEmpty() && basic::CDbl(ntc_id) > 0;
  } catch (const Error&) {  // a text that is no number is no notice id
    return false;
  }
}

}  // namespace

void cS_BEAMset::Init(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name) {
  if (!ValidNoticeId(ntc_id)) throw Error(kInvalidIndexValue, Source("Init"), "Invalid Notice Id.");
  OpenBeams(ntc_id, EmiRcp, beam_name);
}

bool cS_BEAMset::ReadFirst(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name,
                           std::shared_ptr<cS_BEAM>& row) {
  // Cleared first, so that a false result never hands back an old row. An invalid id gives false
  // here, where Init throws.
  row = nullptr;
  return ValidNoticeId(ntc_id) && ReadFirstBeam(ntc_id, EmiRcp, beam_name, row);
}

void cS_BEAMset::AddNew(int32_t ntc_id) {
  try {
    // The merge check comes before Init, so a refused call does not open the notice's rows first.
    CheckMergeAddNew("AddNew");
    if (!IsOpen()) Init(Value(ntc_id), Value::Null(), Value::Null());
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  AddNewKeys({Value(ntc_id)});
}

void cS_BEAMset::RemoveDependants() {
  const RowKey key = CurrentRowKey();
  const Value params[] = {Value(key.ntc_id), Value(key.beam_name), Value(key.emi_rcp)};
  Cn().Execute(std::string("DELETE FROM beam_tr").append(kWhereBeam), params);
  Cn().Execute(std::string("DELETE FROM orbit_lnk").append(kWhereBeam), params);
  DeleteBeamGroups(key.ntc_id, key.beam_name, key.emi_rcp);
}

void cS_BEAMset::RenameBeam(int32_t thentcid, const std::string& oldbeam_name, const std::string& oldemi_rcp,
                            const std::string& newbeam_name, const std::string& newemi_rcp) {
  Connection& cn = Cn();
  const Value old_key[] = {Value(thentcid), Value(oldbeam_name), Value(oldemi_rcp)};
  const Value new_key[] = {Value(thentcid), Value(newbeam_name), Value(newemi_rcp)};
  // Copy-then-delete would lose the beam's rows on a rename to its own key
  // and mix two beams on a rename to another's; both are refused up front.
  bool taken = newbeam_name == oldbeam_name && newemi_rcp == oldemi_rcp;
  for (std::string_view table : kCopiedTables) {
    if (taken) break;
    const Value n = cn.Scalar("SELECT COUNT(*) FROM " + std::string(table) + kWhereBeam, new_key);
    taken = !n.IsNull() && n.NumberAsDouble() > 0;
  }
  if (taken) {
    throw Error(err::kInvalidCall, Source("RenameBeam"),
                "Beam " + newbeam_name + " " + newemi_rcp + " already exists in notice " + std::to_string(thentcid));
  }

  for (std::string_view table : kCopiedTables) {
    const std::vector<std::string> columns = cn.TableColumns(table);
    const std::string sql = "INSERT INTO " + std::string(table) + " (" + QuotedList(columns, {}, {}) + ") SELECT " +
                            QuotedList(columns, "?", "?") + " FROM " + std::string(table) + kWhereBeam;
    // The placeholders of the select list come in column order.
    std::vector<Value> params;
    // Pushed in the table's own column order because binding is positional: if emi_rcp precedes
    // beam_name, the new code goes first. The three old key values follow for the WHERE clause.
    for (const auto& c : columns) {
      if (c == "beam_name") params.emplace_back(newbeam_name);
      else if (c == "emi_rcp") params.emplace_back(newemi_rcp);
    }
    params.insert(params.end(), std::begin(old_key), std::end(old_key));
    cn.Execute(sql, params);
  }
  for (std::string_view table : kRekeyedTables) {
    std::string set = "UPDATE " + std::string(table) + " SET beam_name = ?, emi_rcp = ?";
    // The NULLs are part of the SQL text, so the five parameters below fit with or without this
    // addition.
    if (table == "grp" && newemi_rcp != oldemi_rcp) set += ", pwr_max = NULL, noise_t = NULL";
    const Value params[] = {Value(newbeam_name), Value(newemi_rcp), old_key[0], old_key[1], old_key[2]};
    cn.Execute(set + kWhereBeam, params);
  }
  // The old rows go last because the copies above read from them. The re-keyed tables need no
  // delete, as their rows were changed in place.
  for (std::string_view table : kCopiedTables) cn.Execute("DELETE FROM " + std::string(table) + kWhereBeam, old_key);
}

}  // namespace nimbrel
