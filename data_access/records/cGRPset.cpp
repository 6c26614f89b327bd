/*
 * Reads, adds, saves and removes the groups of a notice together with the rows that belong to them
 * in other tables. Init gets its statement from Selection and opens it, and AfterLoad completes a
 * loaded record with its station classes and beam group. In merge mode the groups are copied into
 * merge_groups_ and walked in memory, so Init and Reposition branch on the same option. Save needs
 * an open set standing on a row: it writes with direct SQL, requeries and returns to the group by
 * its id. Removal deletes the dependent rows before the group row, as one unit.
 */
#include "cGRPset.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "EngineFailure.h"
#include "GroupMaintenance.h"
#include "GroupNaming.h"
#include "IdsAndText.h"
#include "Notifier.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cGRPset",
    .source = "cgrpset",
    .table = "grp",
    .new_record = &NewRecord<cGRP>,
    .default_order = "grp_id",
    .family = SetFamily::Own,
    .reposition_column = "grp_id",
    .reposition_key = RepositionKey::ValLong,
    .skip_missing_on_load = true,
};

const ClassRegistration kSetClass{"2CD2A8E8-5C2C-4102-A466-3E4D21FD1D5B", "cGRPset", &CreateObject<cGRPset>};
const ClassRegistration kRecordClass{"E090152D-AC07-4B0C-BD5A-A02DC1B984B3", "cGRP", nullptr};

// How the group writer turns a column's value into the value it binds.
enum class GrpKind { TrimmedText, ActCode, BeamName, EmiRcp, Code, Number, AreaNo, Decimal, Date };

// The name serves twice in WriteGrpRow: it is compared with the columns the table really has, and
// it fetches the value from the record.
struct GrpColumn {
  std::string_view name;
  GrpKind kind;
};

// The 69 columns of grp, in the writer's order.
constexpr std::array<GrpColumn, 69> kGrpColumns{{
    {"act_code", GrpKind::ActCode},     {"adm_resp", GrpKind::TrimmedText}, {"area_name", GrpKind::TrimmedText},
    {"area_no", GrpKind::AreaNo},       {"attch_mux", GrpKind::Number},     {"attch_reg", GrpKind::Number},
    {"bdwdth", GrpKind::Number},        {"bdwdth_aggr", GrpKind::Number},   {"beam_name", GrpKind::BeamName},
    {"cmp_grp_id", GrpKind::Number},    {"comment", GrpKind::TrimmedText},  {"d_inuse", GrpKind::Date},
    {"d_prot_eff", GrpKind::Date},      {"d_rcv", GrpKind::Date},           {"d_st_cur", GrpKind::Date},
    {"d_upd", GrpKind::Date},           {"d_wic", GrpKind::Date},           {"diag_area", GrpKind::Number},
    {"diag_spect", GrpKind::Number},    {"elev_min", GrpKind::Decimal},     {"emi_rcp", GrpKind::EmiRcp},
    {"f_cmp_eas", GrpKind::Code},       {"f_cmp_emi", GrpKind::Code},       {"f_cmp_fdg", GrpKind::Code},
    {"f_cmp_freq", GrpKind::Code},      {"f_cmp_gpub", GrpKind::Code},      {"f_cmp_prov", GrpKind::Code},
    {"f_cmp_rec", GrpKind::Code},       {"f_cmp_sas", GrpKind::Code},       {"f_cmp_str", GrpKind::Code},
    {"f_cost_rec", GrpKind::Code},      {"f_fdg_reqd", GrpKind::Code},      {"f_no_intfr", GrpKind::Code},
    {"f_trp_band", GrpKind::Code},      {"fdg_observ", GrpKind::Code},      {"fdg_plan", GrpKind::Code},
    {"fdg_reg", GrpKind::Code},         {"fdg_tex", GrpKind::Code},         {"freq_max", GrpKind::Decimal},
    {"freq_min", GrpKind::Decimal},     {"grp_id", GrpKind::Number},        {"gso_sep", GrpKind::Decimal},
    {"noise_t", GrpKind::Number},       {"ntc_id", GrpKind::Number},        {"observ_cls", GrpKind::Code},
    {"op_agcy", GrpKind::Number},       {"page_no", GrpKind::Number},       {"pfd_pk_7g", GrpKind::Decimal},
    {"polar_ang", GrpKind::Decimal},    {"polar_type", GrpKind::Code},      {"prd_valid", GrpKind::Number},
    {"prov", GrpKind::Code},            {"pwr_max", GrpKind::Decimal},      {"ra_stn_type", GrpKind::Code},
    {"reg_op_fr", GrpKind::Number},     {"reg_op_to", GrpKind::Number},     {"remark", GrpKind::Code},
    {"spl_grp_id", GrpKind::Number},    {"srv_code", GrpKind::Code},        {"st_cur", GrpKind::Code},
    {"tgt_grp_id", GrpKind::Number},    {"wic_no", GrpKind::Number},        {"wic_part", GrpKind::Code},
    {"sensitivity", GrpKind::Decimal},  {"eirp_nom", GrpKind::Decimal},     {"plan_categ", GrpKind::Code},
    {"plan_status", GrpKind::Code},     {"f_ap30b_art6", GrpKind::Code},    {"sr_type", GrpKind::Code},
}};

// The rows below a group, deleted with it (as a notice's deletion and the
// renumbering treat them: a group id handed out again must find none); an
// older database may lack the optional ones.
struct ChildTable {
  std::string_view name;
  bool optional;
};
// A table marked false is deleted from without asking whether it exists, so a database that lacks
// it makes the removal fail. Mark a table true if some databases may be without it.
constexpr std::array<ChildTable, 26> kChildTables{{
    {"emiss", false},      {"assgn", false},     {"ovrl_epm", true},      {"link_epm", true},
    {"e_srvcls", false},   {"e_as_stn", false},  {"srv_area", false},     {"srv_cls", false},
    {"provn", false},      {"s_as_stn", false},  {"gpub", false},         {"ex_op_grp", true},
    {"fdg_ref", false},    {"freq", false},      {"pwr_ctrl", false},     {"mod_char", false},
    {"mask_lnk1", true},   {"mask_lnk2", true},  {"grp_lnk", false},      {"cmr_grp_lnk", false},
    {"beam_tr", false},    {"diag_grp", true},   {"diag_mod_char", true}, {"diag_e_as_stn", true},
    {"cost_recov", false}, {"carrier_fr", true},
}};

// The position in this table is the rank of the class: AfterLoad puts the first row found into the
// first pair, and SaveSrvCls writes the pairs back in the same order. Its size is also the limit
// that both use for what the record can carry.
constexpr std::array<std::pair<size_t, size_t>, 4> kStationClassPairs{{
    {cGRP::stn_cls_col, cGRP::nat_srv_col},
    {cGRP::stn_cls_2_col, cGRP::nat_srv_2_col},
    {cGRP::stn_cls_3_col, cGRP::nat_srv_3_col},
    {cGRP::stn_cls_4_col, cGRP::nat_srv_4_col},
}};

// An Empty value, meaning a slot that was not set, is bound as a database Null; other values, Null
// included, pass through unchanged.
Value NullIfEmpty(const Value& v) { return v.IsEmpty() ? Value::Null() : v; }

// The Null and Empty test comes first, so that CStr is not asked to convert either of them.
bool BlankText(const Value& v) { return v.IsNullOrEmpty() || basic::Trim(basic::CStr(v)).empty(); }

// Turns a record value into the one bound for its column. The kinds differ mainly in what counts
// as no value, and in whether that is stored as Null or as an empty text.
Value GrpValue(const Value& v, GrpKind kind) {
  switch (kind) {
    case GrpKind::TrimmedText:
      // " ABC " is stored as "ABC", and a text of blanks alone as Null.
      return BlankText(v) ? Value::Null() : Value(basic::Trim(basic::CStr(v)));
    case GrpKind::ActCode:
      // The text is tested for blanks but stored untrimmed: " A" stays " A".
      return BlankText(v) ? Value::Null() : Value(basic::CStr(v));
    case GrpKind::BeamName:
      // A beam name that is Null or Empty is stored as an empty text, whereas one made of blanks
      // becomes Null. A name such as " B1 " is stored as "B1".
      if (v.IsNullOrEmpty()) return Value(std::string());
      return basic::Trim(basic::CStr(v)).empty() ? Value::Null() : Value(basic::Trim(basic::CStr(v)));
    case GrpKind::EmiRcp:
      if (v.IsNullOrEmpty()) return Value(std::string());
      return basic::CStr(v).empty() ? Value::Null() : v;
    case GrpKind::Code:
      // A zero-length text becomes Null, but a single blank is kept, since a code is not trimmed.
      // Values that are not text keep their own type.
      return (v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty())) ? Value::Null() : v;
    case GrpKind::Number:
      return NullIfEmpty(v);
    case GrpKind::AreaNo:
      // Text that is no number is stored as Null instead of failing the whole save.
      return (!v.IsNullOrEmpty() && basic::IsNumeric(v)) ? v : Value::Null();
    case GrpKind::Decimal:
      if (v.IsNullOrEmpty()) return Value::Null();
      // A decimal typed with the regional comma is still the same number.
      if (v.IsString()) return Value(basic::CDbl(Value(basic::Replace(v.RawString(), ",", "."))));
      return v;
    case GrpKind::Date:
      // Dates count as day numbers here, so a date of zero or below is taken as no date and stored
      // as Null.
      return (!v.IsNullOrEmpty() && basic::CDbl(v) > 0) ? v : Value::Null();
  }
  return Value::Null();
}

// Column names are compared without regard to case, because databases differ in how they report
// them.
bool SameName(std::string_view a, std::string_view b) { return basic::UCase(a) == basic::UCase(b); }

bool IsEngineFailure(const Error& e) { return IsOdbcFailure(e); }

}  // namespace

cGRPset::cGRPset() : RecordSet(kDef) {}

// ---- reading ----------------------------------------------------------------

void cGRPset::AfterLoad(Record& loaded) {
  cGRP& rec = static_cast<cGRP&>(loaded);
  // A Null sr_type is presented as Empty. The way back is covered by GrpValue, whose Code kind
  // turns Empty into Null again.
  if (rec.sr_type().IsNull()) rec.LetAt(cGRP::sr_type_col, Value());
  // ReadFirstRowOnly sets this flag to save the two further queries per group; the station-class
  // pairs and beamgrp_id are then left as the new record had them.
  if (row_only_) return;
  const Value grp_id = rec.grp_id();
  // The first four classes, read with a plain statement as a read-only
  // record set would read them (every row stepped first).
  {
    auto cls = Cn().Prepare("SELECT stn_cls, nat_srv FROM srv_cls WHERE grp_id = ? ORDER BY stn_cls");
    cls->Bind({&grp_id, 1});
    std::vector<std::pair<Value, Value>> first;
    while (cls->Step()) {
      if (first.size() < kStationClassPairs.size()) first.emplace_back(cls->Get(0), cls->Get(1));
    }
    // Slots are filled for the rows found. A group with two classes fills the first two pairs and
    // leaves the other two untouched.
    for (size_t i = 0; i < first.size(); ++i) {
      rec.LetAt(kStationClassPairs[i].first, std::move(first[i].first));
      rec.LetAt(kStationClassPairs[i].second, std::move(first[i].second));
    }
  }
  // An older database may have no ex_op_grp table: no beam group then.
  Value beamgrp = Value::Null();
  try {
    beamgrp = Cn().Scalar("SELECT beamgrp_id FROM ex_op_grp WHERE grp_id = ?", {grp_id});
  } catch (const Error&) {
    beamgrp = Value::Null();
  }
  // An Empty result is turned into Null, so that a reader has one value to test for a group
  // without a beam group.
  rec.LetAt(cGRP::beamgrp_id_col, beamgrp.IsEmpty() ? Value::Null() : beamgrp);
}

// The statement of Init: one group by id, else the notice's groups, of one
// beam when a name is given (of one direction when a code is given; in the
// merge selection a missing code matches no group).
void cGRPset::Selection(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id,
                        bool merge, std::string& sql, std::vector<Value>& params) {
  // A group id outranks the other arguments, which are then not looked at. This path also leaves
  // ntc_id_ alone; Init and ReadFirst take it from the row they find.
  if (!grp_id.IsNull()) {
    sql = "SELECT * FROM grp WHERE grp_id = ?";
    params.push_back(Value(basic::CLng(grp_id)));
    return;
  }
  // The notice id is remembered before anything is opened, so it holds the requested notice even
  // when the selection turns out empty.
  ntc_id_ = basic::CLng(ntc_id);
  sql = "SELECT * FROM grp WHERE ntc_id = ?";
  params.push_back(Value(ntc_id_));
  // The direction code narrows the selection only together with a beam name; with a Null beam_name
  // it is ignored and the groups of the whole notice are listed.
  if (!beam_name.IsNull()) {
    sql += " AND beam_name = ?";
    params.push_back(Value(basic::CStr(beam_name)));
    if (merge || !emi_rcp.IsNull()) {
      sql += " AND emi_rcp = ?";
      // A Null bound to "emi_rcp = ?" matches nothing because an SQL comparison with Null is not
      // true.
      params.push_back(emi_rcp.IsNull() ? Value::Null() : Value(basic::CStr(emi_rcp)));
    }
  }
  sql += " ORDER BY " + OrderByList();
}

void cGRPset::Init(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id) {
  if (Tamblin().gMergeOption) {
    InitMerge(beam_name, emi_rcp, ntc_id, grp_id);
    return;
  }
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(beam_name, emi_rcp, ntc_id, grp_id, /*merge=*/false, sql, params);
    // Opened without loading, so that the row's notice id is taken into ntc_id_ before the record
    // is read. An empty selection ends quietly after this.
    OpenSelection(std::move(sql), std::move(params), /*load=*/false);
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    ntc_id_ = basic::CLng(rs.Field("ntc_id"));
    LoadRecord();
  } catch (const Error& e) {
    // Engine failures leave here under the Init source. Other errors are shown to the user first
    // and then passed on unchanged by the rethrow below.
    if (IsEngineFailure(e)) RaiseAs(Source("Init"));
    Notifier::Current()->Show("error in init for grp_id " + basic::CStr(grp_id.IsNullOrEmpty() ? Value("") : grp_id) +
                                  " error is " + e.Description(),
                              "cGRPset", 0, 1);
    throw;
  }
}

// A quick way to get what Init would load first, without opening the set. True with a null row
// means the selection is empty; false means that the caller has to go through Init, which then
// also reports any error.
bool cGRPset::ReadFirst(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id,
                        std::shared_ptr<cGRP>& row) {
  row = nullptr;
  if (Tamblin().gMergeOption) return false;
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(beam_name, emi_rcp, ntc_id, grp_id, /*merge=*/false, sql, params);
    std::vector<std::shared_ptr<Record>> plain;
    // The limit of 1 matches the need: just the first row in the selection's order is wanted.
    if (!ReadRowsPlain(sql, params, plain, 1)) return false;
    if (plain.empty()) return true;
    // Init reads the row's notice id before it loads the row: a missing
    // column or a Null there fails it.
    if (!MapsColumn(cGRP::ntc_id_col)) return false;
    auto loaded = std::static_pointer_cast<cGRP>(std::move(plain.front()));
    // A Null notice id makes this conversion fail, and the catch below turns that into false.
    ntc_id_ = basic::CLng(loaded->ntc_id());
    row = std::move(loaded);
    return true;
  } catch (...) {  // Init meets it again
    return false;
  }
}

bool cGRPset::ReadFirstRowOnly(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id,
                               std::shared_ptr<cGRP>& row) {
  // AfterLoad reads this member, so it has to be false again before the next ordinary load;
  // otherwise that record would come without its classes and beam group.
  row_only_ = true;
  const bool read = ReadFirst(beam_name, emi_rcp, ntc_id, grp_id, row);  // raises nothing
  row_only_ = false;
  return read;
}

void cGRPset::InitMerge(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id) {
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(beam_name, emi_rcp, ntc_id, grp_id, /*merge=*/true, sql, params);
    OpenSelection(std::move(sql), std::move(params), /*load=*/false, /*snapshot=*/true);
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    merge_groups_.clear();
    while (!rs.Eof()) {
      LoadRecord();
      // The list shares ownership of the record that current_ points to. This relies on LoadRecord
      // putting a new object there for each row, as refilling one object would make the entries
      // identical.
      merge_groups_.push_back(current_);
      rs.MoveNext();
    }
    // The list replaces the recordset from here on: RepositionMerge moves current_ through
    // merge_groups_ and does not touch rs_.
    rs_.reset();
    current_ = merge_groups_.front();
  } catch (...) {
    RaiseAs(Source("InitMerge"));
  }
}

void cGRPset::Reposition(std::string& Dir) {
  if (Tamblin().gMergeOption) {
    RepositionMerge(Dir);
    return;
  }
  RepositionAs(Dir, "Reposition");
}

void cGRPset::RepositionMerge(std::string& dir) {
  // The upper-cased word is written back into the caller's string, which is why the argument is
  // not const.
  dir = basic::UCase(dir);
  if (merge_groups_.empty()) Raise(err::kObjectNotSet, Source("Reposition"));
  // Finds a group's place by its id and gives -1 when it is not in the list. The place is looked
  // up anew for each move, so no separate position has to be kept in step with current_.
  auto index_of = [&](const Value& grp_id) -> ptrdiff_t {
    for (size_t i = 0; i < merge_groups_.size(); ++i) {
      if (basic::Equal(static_cast<cGRP&>(*merge_groups_[i]).grp_id(), grp_id)) return static_cast<ptrdiff_t>(i);
    }
    return -1;
  };
  const ptrdiff_t last = static_cast<ptrdiff_t>(merge_groups_.size()) - 1;
  if (dir == "FIRST") {
    current_ = merge_groups_.front();
  } else if (dir == "LAST") {
    current_ = merge_groups_.back();
  } else if (dir == "NEXT" || dir == "PREVIOUS") {
    const ptrdiff_t i = current_ ? index_of(static_cast<cGRP&>(*current_).grp_id()) : -1;
    // Moving past either end leaves current_ where it is and raises nothing. With three groups
    // last is 2, so NEXT from index 2 has no effect.
    if (dir == "NEXT" && i >= 0 && i < last) current_ = merge_groups_[static_cast<size_t>(i + 1)];
    if (dir == "PREVIOUS" && i > 0) current_ = merge_groups_[static_cast<size_t>(i - 1)];
  } else {
    // Any other word is read as a group id through Val, which takes the leading number of a text,
    // so "1204" looks for group 1204. An id outside the list is an error, unlike a move past the
    // end.
    const ptrdiff_t i = index_of(Value(basic::CLng(Value(basic::Val(dir)))));
    if (i < 0) Raise(err::kInvalidCall, Source("Reposition"));
    current_ = merge_groups_[static_cast<size_t>(i)];
  }
}

// ---- adding and saving ----------------------------------------------------------

int32_t cGRPset::GetNewgrpId(Connection& thecn, int16_t theyear) {
  const std::string& name = thecn.Name();
  // The connection's name picks the numbering scheme. Names ending in "ING" draw ids from a range
  // for the notice's year, recorded in alloc_id; others simply take the highest id plus one, or 1
  // for an empty table.
  const bool by_year = name.size() >= 3 && name.compare(name.size() - 3, 3, "ING") == 0;
  if (!by_year) {
    const Value max = thecn.Scalar("SELECT MAX(grp_id) FROM grp");
    return max.IsNullOrEmpty() ? 1 : basic::CLng(max) + 1;
  }
  const int32_t yy = theyear % 100;
  // For the year 2015 yy is 15, so the range starts at 15600000 and its last id, held in full, is
  // 15999999.
  const int32_t start = yy * 1000000 + 600000 + (yy > 0 && yy < 10 ? 100000000 : 0);
  const int32_t full = yy == 0 ? 10999999 : yy * 1000000 + 999999;
  auto row = thecn.OpenRecordset("SELECT grp_id_last FROM alloc_id WHERE ntc_year = ?", RecordsetType::Snapshot,
                                 LockType::ReadOnly, std::vector<Value>{Value(theyear)});
  int32_t last = 0;
  if (row->Eof()) {
    last = theyear <= 0 ? 1 : start;
    // The first request for a year creates its alloc_id row and hands out the starting id itself;
    // later requests count on from the stored value.
    thecn.Execute("INSERT INTO alloc_id (ntc_year, grp_id_last) VALUES (?, ?)", {Value(theyear), Value(last)});
    return last;
  }
  last = basic::CLng(row->Field(0));
  if (last == full) {
    // The upper part of the year's range is used up: go on in the lower part.
    const int32_t top = yy == 0 ? 10600000 : yy * 1000000 + 600000;
    // For 2015 top is 15600000, so ids between 15000001 and 15599999 are searched. If the highest
    // in use is 15000041, the result is 15000042, and as that is stored below, the next call
    // continues from it by adding 1.
    const Value max = thecn.Scalar("SELECT MAX(grp_id) FROM grp WHERE grp_id > ? AND grp_id < ?",
                                   {Value(top - 600000), Value(top)});
    last = max.IsNullOrEmpty() ? 1 : basic::CLng(max) + 1;
  } else {
    last += 1;
  }
  thecn.Execute("UPDATE alloc_id SET grp_id_last = ? WHERE ntc_year = ?", {Value(last), Value(theyear)});
  return last;
}

void cGRPset::AddNew(const std::string& thebeam_name, const std::string& theemi_rcp, int32_t ntc_id) {
  try {
    CheckMergeAddNew("AddNew");
    ntc_id_ = ntc_id;
    int32_t id = GetNewgrpId(Cn(), GetYearFromId(ntc_id));
    const std::string& name = Cn().Name();
    // On these databases a notice id above 200000000 moves the group id up by the same amount, for
    // example 15600001 to 215600001. The shift is applied after the allocation, so alloc_id keeps
    // the unshifted number.
    if (ntc_id > 200000000 && name.size() >= 3 && name.compare(name.size() - 3, 3, "ING") == 0) id += 200000000;
    // A set that is not open yet is opened on the new id alone. The selection is empty until the
    // insert and the Requery below have run.
    if (!rs_) Init(Value(thebeam_name), Value(theemi_rcp), Value(ntc_id), Value(id));
    Cn().Execute("INSERT INTO grp (ntc_id, beam_name, emi_rcp, grp_id) VALUES (?, ?, ?, ?)",
                 {Value(ntc_id), Value(thebeam_name), Value(theemi_rcp), Value(id)});
    Rs().Requery();
    // An empty selection (a notice or beam without groups) has no row to
    // search.
    if (!Rs().Eof()) Reposition(std::to_string(id));
    // A selection of another notice or beam does not show the group: the
    // set turns to the groups of the notice it adds for.
    if (!CurrentRowHolds("grp_id", Value(id))) {
      Init(Value::Null(), Value::Null(), Value(ntc_id), Value::Null());
      Reposition(std::to_string(id));
    }
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cGRPset::Save() {
  try {
    Recordset& rs = Rs();
    // With no row to save the call ends without an error, except while a new row is being added.
    if (rs.GetEditMode() != EditMode::Add && (rs.Eof() || rs.Bof())) return;
    if (!current_) Raise(err::kObjectNotSet, Source("Save"));
    // The id is taken from the open row and kept, since the Requery below loses the position and
    // Reposition needs the id to find the group again.
    const int32_t g = basic::CLng(rs.Field("grp_id"));
    cGRP& rec = static_cast<cGRP&>(*current_);
    WriteGrpRow(rec);
    SaveSrvCls(rec);
    SaveExOpGrp(rec);
    // The row was written by direct SQL, past the open recordset, so the set must be read again to
    // show it. Reposition then goes back to the group, and UpdateFreq works on the record current
    // after that move.
    rs.Requery();
    Reposition(std::to_string(g));
    if (current_) UpdateFreq(static_cast<cGRP&>(*current_));
  } catch (...) {
    RaiseAs(Source("Save"));
  }
}

void cGRPset::WriteGrpRow(cGRP& rec) {
  // Int drops the time of day, leaving the date. It has to be set before the loop below collects
  // the values, or the old date would be written.
  rec.d_upd(Value::Date(basic::Int(basic::Now())));
  // An older table lacks some columns: write the ones it has.
  const std::vector<std::string> present = Cn().TableColumns("grp");
  std::string sql = "UPDATE grp SET ";
  std::vector<Value> params;
  for (const GrpColumn& c : kGrpColumns) {
    const bool has = std::any_of(present.begin(), present.end(), [&](const std::string& p) { return SameName(p, c.name); });
    if (!has) continue;
    // The comma depends on whether a value has been collected, not on the loop position, so it
    // stays right when the first listed columns are absent from the table.
    if (!params.empty()) sql += ", ";
    sql += QuoteIdent(c.name);
    sql += " = ?";
    // Values are collected in the same pass as the placeholders, which keeps the two in the same
    // order; the id for the WHERE clause must therefore be added last.
    params.push_back(GrpValue(rec.Get(c.name), c.kind));
  }
  sql += " WHERE grp_id = ?";
  params.push_back(Value(basic::CLng(rec.grp_id())));
  // A failure here is the caller's to know: the group row would otherwise be
  // lost while Save reports success.
  if (Cn().Execute(sql, params) == 0) Raise(err::kNoCurrentRecord, Source("Save"));
}

void cGRPset::SaveSrvCls(const cGRP& rec) {
  try {
    const Value grp_id = rec.grp_id();
    // The record carries four classes; the ones past the fourth (in the
    // loader's order) are kept after the record's own.
    std::vector<std::pair<Value, Value>> kept;
    {
      auto rows = Cn().OpenRecordset("SELECT stn_cls, nat_srv FROM srv_cls WHERE grp_id = ? ORDER BY stn_cls",
                                     RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{grp_id});
      for (size_t i = 0; !rows->Eof(); ++i, rows->MoveNext()) {
        // Must be read before the delete below, which would lose these rows. With six classes
        // stored, the first four are skipped as the record carries them, and the fifth and sixth
        // are kept.
        if (i >= kStationClassPairs.size()) kept.emplace_back(rows->Field(0), rows->Field(1));
      }
    }
    Cn().Execute("DELETE FROM srv_cls WHERE grp_id = ?", {grp_id});
    int16_t seq = 0;
    auto insert = [&](const Value& stn, const Value& nat) {
      // One counter serves both loops, so the numbers run on without a gap: four classes from the
      // record take 1 to 4, and two kept ones take 5 and 6.
      ++seq;
      Cn().Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (?, ?, ?, ?)",
                   {grp_id, Value(seq), NullIfEmpty(stn), NullIfEmpty(nat)});
    };
    for (const auto& [stn, nat] : kStationClassPairs) {
      const Value& s = rec.At(stn);
      const Value& n = rec.At(nat);
      auto blank = [](const Value& v) { return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty()); };
      // The first pair with both sides blank ends the record's classes. A pair with just one side
      // filled still counts and is written.
      if (blank(s) && blank(n)) break;
      insert(s, n);
    }
    for (const auto& [stn, nat] : kept) insert(stn, nat);
  } catch (...) {
    RaiseAs("cgrpset:SaveSrvCls");
  }
}

void cGRPset::SaveExOpGrp(const cGRP& rec) {
  // The table is optional; a database without it keeps no beam groups.
  try {
    if (!Cn().TableExists("ex_op_grp")) return;
    const Value grp_id = rec.grp_id();
    const Value& beamgrp = rec.beamgrp_id();
    if (beamgrp.IsNullOrEmpty()) {
      Cn().Execute("DELETE FROM ex_op_grp WHERE grp_id = ?", {grp_id});
    } else if (Cn().Execute("UPDATE ex_op_grp SET beamgrp_id = ? WHERE grp_id = ?", {beamgrp, grp_id}) == 0) {
      Cn().Execute("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (?, ?)", {grp_id, beamgrp});
    }
  } catch (const Error&) {
  }
}

void cGRPset::UpdateFreq(const cGRP& rec) {
  PassingEmptyEngineErrors("cfreqset:UpdateFreq", [&] {
    // Carries four values of the group down to its freq rows, replacing what they held. A
    // protection date that is missing or zero is written as Null.
    const Value& d = rec.d_prot_eff();
    const Value d_prot_eff = (d.IsNullOrEmpty() || basic::CDbl(d) == 0) ? Value::Null() : d;
    Cn().Execute("UPDATE freq SET d_prot_eff = ?, bdwdth = ?, wic_no = ?, fdg_reg = ? WHERE grp_id = ?",
                 {d_prot_eff, NullIfEmpty(rec.bdwdth()), NullIfEmpty(rec.wic_no()), NullIfEmpty(rec.fdg_reg()),
                  rec.grp_id()});
  });
}

// ---- removing ---------------------------------------------------------------

void cGRPset::RemoveMygrpsKids(int32_t grp_id) {
  for (const ChildTable& t : kChildTables) {
    // Only a table the database lacks is passed over, asked first: inside
    // the removal's transaction a failed statement would spoil the rest of
    // it on a server. A failed delete of rows that exist would leave them to
    // the next group given this id.
    if (t.optional && !Cn().TableExists(t.name)) continue;
    try {
      Cn().Execute("DELETE FROM " + QuoteIdent(t.name) + " WHERE grp_id = ?", {Value(grp_id)});
    } catch (const Error&) {
      // Adds a source naming this step and ends the loop. RemoveGroupRow calls this inside its
      // WholeOrNothing block, so the deletes made before the failure do not stand alone.
      RaiseAs("cGrpset:RemovegrpKid");
    }
  }
}

void cGRPset::RemoveGrp30BRefSit(int32_t thegrp_id) {
  try {
    DeleteRowsNamingGroups(Cn(), GroupNamingRows::kPlanReferences, " = ?", Value(thegrp_id),
                           NamingFailures::kClearEach);
  } catch (const Error&) {  // a step of its own, for other programs: it never raises
  }
}

void cGRPset::RemoveGroupRow() {
  Recordset& rs = Rs();
  // The id is read while the row still exists; the deletes below need it before the group row
  // goes.
  const int32_t grp_id = basic::CLng(rs.Field("grp_id"));
  WholeOrNothing(Cn(), "group_remove", [&] {
    // Dependent rows go first and the group row last, so the group is still there while the rows
    // that refer to it are being removed.
    RemoveMygrpsKids(grp_id);
    // The C/I and plan references, planned straps (on either side, whatever
    // the group's direction), links and up-link values of other groups.
    DeleteRowsNamingGroups(Cn(), GroupNamingRows::kAll, " = ?", Value(grp_id));
    rs.Edit();
    rs.Delete();
  });
}

void cGRPset::Remove() {
  try {
    RemoveGroupRow();
  } catch (...) {
    RaiseAs(Source("Remove"));
  }
}

void cGRPset::RemoveALL() {
  try {
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    // Encloses the whole loop, so that a failure at a later group also undoes the groups already
    // removed. RemoveGroupRow opens its own block inside this one.
    WholeOrNothing(Cn(), "group_remove_all", [&] {
      rs.MoveFirst();
      for (;;) {
        RemoveGroupRow();
        rs.MoveNext();
        if (rs.Eof()) break;
        // Keeps current_ in step with the row the set has moved to, before the next round removes
        // it.
        LoadRecord();
      }
    });
    // The set is closed once the removal has succeeded. An AddNew that follows finds no open
    // recordset and opens one itself through Init.
    rs_.reset();
  } catch (...) {
    RaiseAs(Source("RemoveAll"));
  }
}

// ---- group maintenance --------------------------------------------------------

void cGRPset::Renumgrp_id(int32_t oldgrp_id, int32_t newgrp_id) { RenumberGroup(oldgrp_id, newgrp_id); }

void cGRPset::MoveGroup(int32_t grp_id, int32_t newntcid) { MoveGroupToNotice(grp_id, newntcid); }

void cGRPset::InitRS49(const std::string& beam_name, const std::string& emi_rcp, int32_t ntc_id,
                       const std::string& stn_name) {
  try {
    // Narrows a beam's groups further by area_name, with all four conditions compulsory. Unlike
    // Init, it does not look at the merge option and leaves ntc_id_ as it was.
    OpenSelection("SELECT * FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ? AND area_name = ? "
                  "ORDER BY grp_id",
                  {Value(ntc_id), Value(beam_name), Value(emi_rcp), Value(stn_name)});
  } catch (...) {
    RaiseAs(Source("InitRS49"));
  }
}

void cGRPset::UpdateGroupFreqMinMax(int32_t grp_id) { UpdateGroupFreqRange(grp_id); }

void cGRPset::UpdateGrpsBeamFreqMinMax(int32_t grp_id) { UpdateGroupsBeamFreqRange(grp_id); }

void cGRPset::UpdateBeamFreqMinMax(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                                   const Value& beam_table) {
  UpdateBeamFreqRange(ntc_id, beam_name, emi_rcp, basic::CStr(beam_table));
}

std::string cGRPset::GetGroupSensor_type(int32_t grp_id, const std::string& /*stn_cls_list*/) {
  return GroupSensorType(grp_id);
}

}  // namespace nimbrel
