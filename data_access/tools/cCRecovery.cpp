/*
 * Prices a notice through one of three branches, chosen by its notice category. A branch sets a
 * provisional category_, fills grp_CRunit_col_ with group records and sets or adds up the notice
 * counters. BuildCategories then folds the group records into category records and looks up their
 * fees, and PickTopCategory replaces category_ and the fee fields with those of the dearest
 * record. ReadNotice has to come first, since the branches choose by ntc_type_, prov_ and
 * plan_id_. A caller may set emi_rcp and m_SSN_part beforehand to steer the plan branch.
 */
#include "cCRecovery.h"

#include <algorithm>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdsAndText.h"
#include "Lookups.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "csplitter.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"A6896C8F-DEF9-443E-9636-466A2762A29E", "cCRecovery", &CreateObject<cCRecovery>};
const ClassRegistration kCategoryClass{"56BF9E05-C1D0-4EB4-B719-A41B39349E30", "cCR_category",
                                       &CreateObject<cCR_category>};

// Notice-level spellings CategoryADVP accepts. The comparison is exact, so a new spelling needs
// its own entry.
constexpr std::string_view kIaProvisions[] = {"S9.1/IA", "9.1/IA", "S9.1/IA,IB", "9.1/IA,IB",
                                              "S9.2/IA", "9.2/IA", "S9.2/IA,IB", "9.2/IA,IB"};
// The provisions whose groups count units under advance publication.
constexpr std::string_view kIaGroupProvisions[] = {"9.1/IA", "S9.1/IA", "9.2/IA", "S9.2/IA"};

template <size_t N>
bool OneOf(const std::string& v, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Null or empty columns read as empty text here and as 0 in Number, so they skip the conversions.
std::string Text(const Value& v) { return v.IsNull() || v.IsEmpty() ? std::string() : basic::CStr(v); }
double Number(const Value& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : basic::CDbl(v); }
// A plain substring test: "S9.11A" also counts as containing "9.11A".
bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Takes off one comma at most: "9.11A,9.21," gives "9.11A,9.21", and "X,," still ends in a comma.
std::string WithoutTrailingComma(std::string s) {
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

}  // namespace

std::string cCRecovery::provns() const { return WithoutTrailingComma(provns_); }
std::string cCRecovery::stncls() const { return WithoutTrailingComma(stncls_); }
std::string cCRecovery::GetStnClass() const { return NoticeStnClasses(ntc_id_); }

// A notice category outside the four tested here leaves category, fees and records as they were,
// which on a fresh object means zero and empty.
void cCRecovery::GetCostRecoveryCat(int32_t& thentc_id) {
  ntc_id_ = thentc_id;
  dbs_.Prepare(ntc_id_);
  ReadNotice();
  notice_category_ = Text(GetNoticeCategory(ntc_id_));
  if (notice_category_ == "APS4" || notice_category_ == "AR2A") {
    CategoryAPS4();
  } else if (notice_category_ == "PLAN") {
    CategoryPLAN();
  } else if (notice_category_ == "ADVP") {
    CategoryADVP();
  }
}

void cCRecovery::ReadNotice() {
  const SourceRows rows = ReadRows(SharedConnection("GetCostRecoveryCat"),
                                   "SELECT ntc_type, prov, plan_id FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
  // For an unknown notice the three fields keep their earlier values.
  if (rows.empty()) return;
  ntc_type_ = Text(rows.rows[0][0]);
  // Trimmed because the branches compare prov_ with whole strings, which padding would defeat.
  prov_ = basic::Trim(Text(rows.rows[0][1]));
  plan_id_ = Text(rows.rows[0][2]);
}

// Needs ntc_id_ and notice_category_ already set. The splitter's counters overwrite the notice's
// own instead of adding to them, and its group records become the input of BuildCategories. The
// returned text lists the provisions found, which the caller searches to pick the rule category.
std::string cCRecovery::RunSplitter() {
  auto splitter = std::make_shared<csplitter>();
  splitter->ntc_id(ntc_id_);
  splitter->FreqRuledb(Value(freq_ruledb_));
  splitter->ntc_template(notice_category_);
  splitter->OnGrpanalyzed([this](int32_t grp_id) {
    if (grp_done_) grp_done_(grp_id);
  });
  const std::string result = splitter->AnalyzeNotice();
  stncls_ctr_ = splitter->stncls_ctr();
  freq_ctr_ = splitter->freq_ctr();
  emiss_ctr_ = splitter->emiss_ctr();
  cr_units_ = splitter->cr_units();
  grp_CRunit_col_ = splitter->grp_CRunit_col();
  return result;
}

void cCRecovery::CategoryAPS4() {
  if (notice_category_ == "AR2A") {
    category_ = 2;
    provns_ = RunSplitter();
  } else {
    stncls_ = GetStnClass();
    if (ntc_type_ == "S" || ntc_type_ == "T") {
      provns_ = RunSplitter();
      category_ = 2;
    } else if (ntc_type_ == "G") {
      const bool earth = !stncls_.empty() && HasEarthStnCls(stncls_);
      provns_ = RunSplitter();
      // With an earth station class the result is 3 when 9.11A was found and 2 otherwise; without
      // one it is 5 whatever the provisions.
      category_ = earth ? (Contains(provns_, "9.11A") ? 3 : 2) : 5;
    } else if (ntc_type_ == "N") {
      provns_ = RunSplitter();
      // 9.11A is tested first, so a notice with both 9.11A and 9.21 gets 4, and 9.21 alone gives
      // 6.
      category_ = Contains(provns_, "9.11A") ? 4 : (Contains(provns_, "9.21") ? 6 : 4);
    }
  }
  CR_Category_col_ = BuildCategories(grp_CRunit_col_);
  PickTopCategory();
}

void cCRecovery::CategoryADVP() {
  if (ntc_type_ == "N" && OneOf(prov_, kIaProvisions)) {
    category_ = 1;
    stncls_ = GetStnClass();
  } else {
    category_ = 0;
  }
  // Runs after category_ is set, because the group loop reads it and may put it back to 0.
  CollectGroupsADVP();
  CR_Category_col_ = BuildCategories(grp_CRunit_col_);
  PickTopCategory();
}

void cCRecovery::CollectGroupsADVP() {
  grp_CRunit_col_ = std::make_shared<GrpCRunitCollection>();
  const SourceRows groups =
      ReadRows(SharedConnection("CollectGroupsADVP"),
               "SELECT grp_id, beam_name, emi_rcp, freq_min, freq_max, prov FROM grp WHERE ntc_id = ? ORDER BY grp_id",
               {Value(ntc_id_)});
  int32_t counted_groups = 0;
  for (size_t i = 0; i < groups.rows.size(); ++i) {
    const int32_t grp_id = basic::CLng(groups.Get(i, "grp_id"));
    int16_t counted = 0;
    if (category_ == 1) {
      // A group counts as 1 unless it has class EA; the same number later serves as its category.
      counted = GrpHasStnCls(grp_id, "EA") ? 0 : 1;
      counted_groups += counted;
    }
    auto rec = std::make_shared<cGrp_CRunit>();
    rec->grp_id(grp_id);
    rec->beam_name(Text(groups.Get(i, "beam_name")));
    rec->emi_rcp(Text(groups.Get(i, "emi_rcp")));
    rec->freq_max(Number(groups.Get(i, "freq_max")));
    rec->freq_min(Number(groups.Get(i, "freq_min")));
    rec->freq_ctr(CountGrpRows(grp_id, "assgn"));
    freq_ctr_ += rec->freq_ctr();
    // The group's own provision decides whether it gets a category and units. Other groups set
    // neither, though their assignments are already in freq_ctr_.
    if (OneOf(basic::Trim(Text(groups.Get(i, "prov"))), kIaGroupProvisions)) {
      rec->cr_cat(counted);
      rec->cr_unit(counted != 0 ? HalfUnits(rec->freq_ctr()) : 0);
      cr_units_ += rec->cr_unit();
    }
    grp_CRunit_col_->Add(std::to_string(grp_id), rec);
  }
  // Without a counted group the notice loses category 1 again.
  if (counted_groups == 0) category_ = 0;
}

void cCRecovery::CategoryPLAN() {
  if (plan_id_ == "30B1" || plan_id_ == "A30B") {
    category_ = 9;
  } else {
    // Other provisions leave m_SSN_part as the caller set it. Below, an empty part is treated like
    // "A" and gives 7; anything else gives 8.
    if (prov_ == "4.1.3" || prov_ == "4.2.6") m_SSN_part = 'A';
    if (prov_ == "4.1.12" || prov_ == "4.2.16") m_SSN_part = 'B';
    category_ = m_SSN_part == "A" || m_SSN_part.empty() ? 7 : 8;
  }
  CollectGroupsPLAN();
  CR_Category_col_ = BuildCategories(grp_CRunit_col_);
  PickTopCategory();
}

void cCRecovery::CollectGroupsPLAN() {
  grp_CRunit_col_ = std::make_shared<GrpCRunitCollection>();
  std::string sql = "SELECT grp_id, beam_name, emi_rcp, freq_min, freq_max, bdwdth FROM grp WHERE ntc_id = ?";
  std::vector<Value> params = {Value(ntc_id_)};
  // The filter is built before the loop, which reuses emi_rcp_ for the direction of the group at
  // hand.
  if (!emi_rcp_.empty()) {
    sql += " AND emi_rcp = ?";
    params.emplace_back(emi_rcp_);
  }
  sql += " ORDER BY grp_id";
  const SourceRows groups = ReadRows(SharedConnection("CollectGroupsPLAN"), sql, params);
  bool first_band = false;
  bool second_band = false;
  for (size_t i = 0; i < groups.rows.size(); ++i) {
    const int32_t grp_id = basic::CLng(groups.Get(i, "grp_id"));
    auto rec = std::make_shared<cGrp_CRunit>();
    rec->grp_id(grp_id);
    emi_rcp_ = Text(groups.Get(i, "emi_rcp"));
    rec->beam_name(Text(groups.Get(i, "beam_name")));
    rec->emi_rcp(emi_rcp_);
    rec->freq_max(Number(groups.Get(i, "freq_max")));
    rec->freq_min(Number(groups.Get(i, "freq_min")));
    rec->bdwdth(basic::CLng(Value(Number(groups.Get(i, "bdwdth")))));
    int16_t cat = category_;
    // Category 7 becomes 71 for an emitting group, 72 for a receiving one and 70 for any other
    // direction; 9 is not split.
    if (cat < 9) cat = static_cast<int16_t>(cat * 10 + (emi_rcp_ == "E" ? 1 : emi_rcp_ == "R" ? 2 : 0));
    rec->cr_cat(cat);
    if (category_ == 9) {
      rec->cr_unit(0);
      // A band is recognised by the exact upper frequency of a group. Several groups in one band
      // still count it once.
      const double top = rec->freq_max();
      if (top == 7025 || top == 4800) first_band = true;
      if (top == 10950 || top == 11450 || top == 13000 || top == 13250) second_band = true;
    } else {
      rec->emiss_ctr(CountGrpRows(grp_id, "emiss"));
      rec->freq_ctr(CountGrpRows(grp_id, "assgn"));
      rec->easstn_ctr(CountGrpRows(grp_id, "e_as_stn"));
      emiss_ctr_ += rec->emiss_ctr();
      freq_ctr_ += rec->freq_ctr();
      easstn_ctr_ += rec->easstn_ctr();
      // A product, so a group lacking any of the three kinds of rows has no units: 2 emissions, 3
      // assignments and 4 stations give 24.
      rec->cr_unit(rec->emiss_ctr() * rec->freq_ctr() * rec->easstn_ctr());
      cr_units_ += rec->cr_unit();
    }
    grp_CRunit_col_->Add(std::to_string(grp_id), rec);
  }
  // Category 9 units belong to the notice as a whole: both bands with 3 beams give 6. Its group
  // records carry 0.
  if (!groups.empty() && category_ == 9) {
    ap30b_band_ctr_ = (first_band ? 1 : 0) + (second_band ? 1 : 0);
    ap30b_beam_ctr_ = CountBeams();
    cr_units_ = ap30b_band_ctr_ * ap30b_beam_ctr_;
  }
}

// Counts beams of direction R and E from s_beam; rows with a null beam_name are left out by COUNT.
int32_t cCRecovery::CountBeams() {
  Connection& cn = SharedConnection("CountBeams");
  int32_t beams = 0;
  for (const char* direction : {"R", "E"}) {
    const Value n = cn.Scalar("SELECT COUNT(beam_name) AS reccount FROM s_beam WHERE ntc_id = ? AND emi_rcp = ?",
                              {Value(ntc_id_), Value(direction)});
    beams += n.IsNull() ? 0 : basic::CLng(n);
  }
  return beams;
}

// Slots open in the order categories first appear. Groups of 71 with 24 units, 72 with 10 and 71
// with 6 give record "1" for 71 with 30 units and record "2" for 72 with 10.
std::shared_ptr<CRCategoryCollection> cCRecovery::BuildCategories(const std::shared_ptr<GrpCRunitCollection>& groups) {
  dbs_.OpenRefDb();
  std::vector<std::shared_ptr<cCR_category>> slots;
  if (groups) {
    for (const auto& [key, rec] : *groups) {
      // Groups without a category take no slot.
      if (rec->cr_cat() <= 0) continue;
      auto slot = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s->cr_cat() == rec->cr_cat(); });
      if (slot == slots.end()) {
        if (slots.size() == 3) continue;  // a fourth category counts nowhere
        auto opened = std::make_shared<cCR_category>();
        opened->cr_cat(rec->cr_cat());
        GetCategoryFees(*opened);
        slots.push_back(opened);
        slot = slots.end() - 1;
      }
      cCR_category& s = **slot;
      s.cr_unit(s.cr_unit() + rec->cr_unit());
      s.easstn_ctr(s.easstn_ctr() + rec->easstn_ctr());
      s.emiss_ctr(s.emiss_ctr() + rec->emiss_ctr());
      s.freq_ctr(s.freq_ctr() + rec->freq_ctr());
      s.stncls_ctr(basic::CInt(Value(static_cast<int32_t>(s.stncls_ctr() + rec->stncls_ctr()))));
    }
  }
  auto col = std::make_shared<CRCategoryCollection>();
  for (size_t i = 0; i < slots.size(); ++i) {
    cCR_category& s = *slots[i];
    // The group records summed to 0 here, so the notice's figure is put in before the fee is
    // worked out.
    if (i == 0 && s.cr_cat() == 9) s.cr_unit(cr_units_);  // the AP30B units of the notice
    // Units times the unit fee; the flat fee is not part of it. 30 units at 50 give 1500.
    s.cr_cat_fee(static_cast<float>(s.cr_unit()) * s.cr_add_units_fee());
    col->Add(std::to_string(i + 1), slots[i]);
  }
  return col;
}

void cCRecovery::GetCategoryFees(cCR_category& rec) {
  const SourceRows rows =
      ReadRows(dbs_.Ref(), "SELECT cr_add_units_fee, cr_flat_fee, cr_flat_fee_units FROM rf_cr_cat WHERE cr_cat = ?",
               {Value(rec.cr_cat())});
  // A category absent from the table keeps fees of 0, so PickTopCategory passes it over.
  if (rows.empty()) return;
  rec.cr_add_units_fee(static_cast<float>(Number(rows.rows[0][0])));
  rec.cr_flat_fee(static_cast<float>(Number(rows.rows[0][1])));
  rec.cr_flat_fee_units(basic::CLng(Value(Number(rows.rows[0][2]))));
}

// Flat fees of 500, 800 and 800 pick the second record, since a tie keeps the earlier one. If no
// flat fee is above 0, the provisional category_ stands. A plan notice set to 7 thus ends as 71 or
// 72 when that record wins.
void cCRecovery::PickTopCategory() {
  float best = 0;
  for (const auto& [key, rec] : *CR_Category_col_) {
    if (rec->cr_flat_fee() > best) {
      category_ = rec->cr_cat();
      cr_flat_fee_ = rec->cr_flat_fee();
      cr_add_units_fee_ = rec->cr_add_units_fee();
      cr_flat_fee_units_ = rec->cr_flat_fee_units();
      best = rec->cr_flat_fee();
    }
  }
}

// Replaces the group collection with the one for this group; category records and fees are not
// rebuilt.
void cCRecovery::AnalyzeGrp_ADVP(int32_t& grp_id) { grp_CRunit_col_ = AnalyzeAdvpGroup(grp_id, freq_ctr_, cr_units_); }

}  // namespace nimbrel
