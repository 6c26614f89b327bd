/*
 * Turns a notice id into a priced category record. The notice row is read first, its category
 * picks a route, and the route settles two things: a number that keys the fee row and a category
 * text for the record. On the APS4 route the number comes from the splitter's provisions and the
 * units from its group records; the other routes use only the stored provision and plan. Steps
 * hand results on through members, so order matters: notice fields before the route, the reference
 * database before form and fee lookups, units before the fee.
 */
#include "cCostRecovery_482.h"

#include <algorithm>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "Lookups.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "cSplitter_482.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"224EA843-F3A7-4BCD-9923-80F2E1F2D3DE", "cCostRecovery_482",
                               &CreateObject<cCostRecovery_482>};
const ClassRegistration kCategoryClass{"F4316D32-C2E4-4346-8EF6-A5E8998339AA", "cCR_cat_482",
                                       &CreateObject<cCR_cat_482>};

// Compared with the whole provision field, so the entries holding a comma must not be split.
constexpr std::string_view kIaProvisions[] = {"S9.1/IA", "9.1/IA", "S9.1/IA,IB", "9.1/IA,IB",
                                              "S9.2/IA", "9.2/IA", "S9.2/IA,IB", "9.2/IA,IB"};
constexpr int32_t kFlatFeeUnits = 100;

std::string Text(const Value& v) { return v.IsNull() || v.IsEmpty() ? std::string() : basic::CStr(v); }

std::string WithoutTrailingComma(std::string s) {
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

// An empty list gives one empty piece, and a trailing comma gives an empty last piece, so callers
// must expect empty strings.
std::vector<std::string> Pieces(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    out.push_back(basic::Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

// List 1 is kept verbatim. Pieces of list 2 are checked against list 1 only, so one that list 2
// repeats is appended twice.
std::string MergeProvns(const std::string& list1, const std::string& list2) {
  const std::vector<std::string> first = Pieces(list1);
  std::string merged = list1;
  for (const std::string& piece : Pieces(list2)) {
    if (std::find(first.begin(), first.end(), piece) == first.end()) merged += "," + piece;
  }
  return merged;
}

std::string cCostRecovery_482::provns() const { return WithoutTrailingComma(provns_); }
std::string cCostRecovery_482::stncls() const { return WithoutTrailingComma(stncls_); }
std::string cCostRecovery_482::GetStnClass() const { return WithoutTrailingComma(NoticeStnClasses(ntc_id_)); }

void cCostRecovery_482::GetCostRecoveryCat(int32_t& thentc_id) {
  ntc_id_ = thentc_id;
  dbs_.Prepare(ntc_id_);
  ReadNotice();
  // A space station's notification is priced with its network.
  if (m_ntc_type == "S" && m_ntf_rsn == "N") return;
  notice_category_ = Text(GetNoticeCategory(ntc_id_));
  if (notice_category_ == "APS4") {
    if (m_use_findings) {
      CategoryAPS4(true);
      // N4 is the one result that sends the notice through the standard analysis; any other
      // category is final.
      if (category_ != "N4") return;
      // Analyse reads this flag to choose the splitter method, so it must be cleared before the
      // second pass.
      m_use_findings = false;
    }
    CategoryAPS4(false);
  } else if (notice_category_ == "PLAN" || notice_category_ == "AR2A" || notice_category_ == "PLAN_NOTIF") {
    CategoryPLAN();
  } else if (notice_category_ == "ADVP") {
    CategoryADVP();
  }
}

void cCostRecovery_482::ReadNotice() {
  const SourceRows rows =
      ReadRows(SharedConnection("GetCostRecoveryCat"),
               "SELECT ntc_type, act_code, ntf_rsn, prov, plan_id FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
  if (rows.empty()) return;
  m_ntc_type = Text(rows.Get(0, "ntc_type"));
  act_code_ = Text(rows.Get(0, "act_code"));
  m_ntf_rsn = Text(rows.Get(0, "ntf_rsn"));
  // Trimmed because the routes compare the whole text with fixed provisions.
  prov_ = basic::Trim(Text(rows.Get(0, "prov")));
  plan_id_ = Text(rows.Get(0, "plan_id"));
}

std::string cCostRecovery_482::Analyse(int32_t id, bool first) {
  auto splitter = std::make_shared<cSplitter_482>();
  splitter->ntc_id(id);
  // Only the first notice supplies the published counters and the group records that are later
  // summed; a second one adds just its provisions and units.
  if (first) {
    splitter->FreqRuledb(Value(freq_ruledb_));
    splitter->ntc_template(notice_category_);
  }
  splitter->OnGrpanalyzed([this](int32_t grp_id) {
    // Tested on each event, since calling an empty std::function throws.
    if (grp_done_) grp_done_(grp_id);
  });
  const std::string list = m_use_findings ? Text(splitter->AnalyzeNotice_TechExam()) : splitter->AnalyzeNotice();
  if (first) {
    stncls_ctr_ = splitter->stncls_ctr();
    freq_ctr_ = splitter->freq_ctr();
    emiss_ctr_ = splitter->emiss_ctr();
    cr_units_ = splitter->cr_units();
    grp_CRunit_col_ = splitter->grp_CRunit_col();
  }
  cr_units_part2or3 = splitter->cr_units();
  return list;
}

std::string cCostRecovery_482::RunSplitter() {
  const std::string list1 = Analyse(ntc_id_, true);
  std::string list2;
  const bool part2or3 = !m_ntc_id_part2or3.IsNull() && !m_ntc_id_part2or3.IsEmpty() &&
                        basic::IsNumeric(m_ntc_id_part2or3) && basic::CDbl(m_ntc_id_part2or3) > 0;
  if (part2or3) list2 = Analyse(basic::CLng(m_ntc_id_part2or3), false);
  // Merging needs two filled lists: with "9.7" and an empty list, the empty piece would be
  // appended and give "9.7,".
  if (!list1.empty() && !list2.empty()) return MergeProvns(list1, list2);
  return list2.empty() ? list1 : list2;
}

void cCostRecovery_482::CategoryAPS4(bool from_findings) {
  if (act_code_ == "S") {
    provns_.clear();
    record_ = std::make_shared<cCR_cat_482>();
    return;
  }
  provns_ = RunSplitter();
  const bool none = provns_.empty();
  // The first three cases fill in a provision where the analysis found none. Their category is
  // provisional: a positive number from GetCoordFormCat replaces it below.
  if (m_ntf_rsn == "C" && m_ntc_type == "G" && none) {
    provns_ = "9.7";
    category_ = "C1";
  } else if (from_findings && m_ntf_rsn == "C" && m_ntc_type == "N" && none) {
    provns_ = "9.11A";
    category_ = "C1";
  } else if (from_findings && m_ntf_rsn == "N" && m_ntc_type == "G" && none) {
    provns_ = "9.7";
    category_ = "N1";
  } else if (m_ntf_rsn == "D" && m_ntc_type == "S") {
    // Unlike the cases above, this replaces even a list the splitter found.
    provns_ = "9.7A";
    category_ = "C1";
  } else if (m_ntf_rsn == "N" && (m_ntc_type == "S" || m_ntc_type == "T")) {
    provns_.clear();
    category_.clear();
  }
  stncls_ = GetStnClass();
  dbs_.OpenRefDb();
  int16_t n = GetCoordFormCat();
  if (n <= 0) {
    if (m_ntf_rsn == "N" && m_ntc_type == "N" && provns_.empty()) {
      // Also the number GetCoordFormCat gives for a single form "F"; in the findings pass it leads
      // to the standard analysis.
      n = 4;
      category_ = "N4";
    }
  } else if (m_ntf_rsn == "N") {
    category_ = 'N' + std::to_string(n);
  } else if (m_ntf_rsn == "C" || m_ntf_rsn == "D") {
    category_ = 'C' + std::to_string(n);
  }
  if (!from_findings && stncls_ == "EA") {
    n = 0;
    category_.clear();
  }
  BuildCategory(n);
  // Must follow BuildCategory, whose fee lookup writes the raw reason letter: a "D" notice with
  // number 2 gets "D2" there and "C2" here.
  record_->cr_cat(category_);
}

int16_t cCostRecovery_482::GetCoordFormCat() {
  std::vector<std::string> forms;
  for (const std::string& piece : Pieces(provns_)) {
    if (piece.empty()) continue;
    const SourceRows rows =
        ReadRows(dbs_.Ref(), "SELECT coord_form FROM rf_cr_coord_form WHERE prov = ?", {Value(piece)});
    if (rows.empty()) continue;
    const std::string form = Text(rows.rows[0][0]);
    // Distinct forms count, not provisions: three provisions with forms X, Y, X give two forms and
    // so number 2.
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  }
  const int16_t n = forms.empty() ? 0 : forms.size() == 1 ? 1 : forms.size() <= 3 ? 2 : 3;
  if (n == 1 && m_ntf_rsn == "N" && m_ntc_type == "N" && forms[0] == "F") return 4;
  return n;
}

void cCostRecovery_482::CategoryPLAN() {
  int16_t n = 1;
  if (plan_id_ != "A30B") {
    if (notice_category_ == "PLAN_NOTIF") {
      n = 2;
      category_ = "P2";
    } else if (prov_ == "A30-30A") {
      n = 3;
      category_ = "P3";
    } else {
      n = 1;
      category_ = "P1";
    }
  } else if (notice_category_ != "PLAN_NOTIF") {
    // The fee number is not the digit of the category: P4 is looked up under 1 and P5 under 2.
    n = 1;
    category_ = "P4";
  } else {
    n = 2;
    category_ = "P5";
  }
  provns_ = prov_;
  BuildFlatCategory(n);
  record_->cr_cat(category_);
}

void cCostRecovery_482::CategoryADVP() {
  int16_t n = 0;
  if (std::find(std::begin(kIaProvisions), std::end(kIaProvisions), prov_) != std::end(kIaProvisions)) {
    n = 1;
    category_ = "A1";
    stncls_ = GetStnClass();
  } else {
    // The number stays 0, and the fee lookup still runs with it.
    category_ = "A0";
  }
  provns_ = prov_;
  BuildFlatCategory(n);
  record_->cr_cat(category_);
}

void cCostRecovery_482::BuildCategory(int16_t n) {
  record_ = std::make_shared<cCR_cat_482>();
  cCR_cat_482& r = *record_;
  if (grp_CRunit_col_) {
    for (const auto& [key, g] : *grp_CRunit_col_) {
      r.cr_unit(r.cr_unit() + g->cr_unit());
      r.easstn_ctr(r.easstn_ctr() + g->easstn_ctr());
      r.emiss_ctr(r.emiss_ctr() + g->emiss_ctr());
      r.freq_ctr(r.freq_ctr() + g->freq_ctr());
      r.stncls_ctr(basic::CInt(Value(static_cast<int32_t>(r.stncls_ctr() + g->stncls_ctr()))));
    }
  }
  r.cr_unit_part2or3(cr_units_part2or3);
  dbs_.OpenRefDb();
  // The number travels to GetCategoryFees as text in this field, and the units must be summed by
  // then because the fee depends on them.
  r.cr_cat(std::to_string(n));
  GetCategoryFees(r);
}

void cCostRecovery_482::BuildFlatCategory(int16_t n) {
  record_ = std::make_shared<cCR_cat_482>();
  dbs_.OpenRefDb();
  record_->cr_cat(std::to_string(n));
  GetCategoryFees(*record_);
}

void cCostRecovery_482::GetCategoryFees(cCR_cat_482& rec) {
  const int16_t n = basic::CInt(Value(basic::Val(rec.cr_cat())));
  std::string letter = m_ntf_rsn;
  if (letter == "D") letter = "C";
  // Plan notifications share number 2, so the letter separates their fee rows: for reason "N", P2
  // reads (2, "B") and P5 reads (2, "P").
  if (letter == "N" && notice_category_ == "PLAN_NOTIF") letter = plan_id_ != "A30B" ? "B" : "P";
  const SourceRows rows =
      ReadRows(dbs_.Ref(),
               "SELECT cr_flat_fee, cr_flat_fee_units, cr_start_fee, cr_unit_fee FROM rf_cr_cat_482 "
               "WHERE cr_cat = ? AND ntf_rsn = ?",
               {Value(n), Value(letter)});
  // Without a fee row the record keeps the bare number and its fees stay untouched.
  if (rows.empty()) return;
  const std::vector<Value>& row = rows.rows[0];
  rec.cr_cat(m_ntf_rsn + std::to_string(n));
  rec.cr_flat_fee(row[0].IsNull() ? 0.0f : basic::CSng(row[0]));
  if (!row[1].IsNull()) rec.cr_flat_fee_units(basic::CLng(row[1]));
  if (!row[2].IsNull()) rec.cr_start_fee(basic::CSng(row[2]));
  if (!row[3].IsNull()) rec.cr_unit_fee(basic::CSng(row[3]));
  // With a start fee of 1000 and a unit fee of 10, 40 units cost 1400; at 100 units the flat fee
  // applies. The limit is the constant, not the row's cr_flat_fee_units, and the second notice's
  // units are not counted.
  if (notice_category_ == "APS4" && rec.cr_unit() < kFlatFeeUnits) {
    rec.cr_cat_fee(rec.cr_start_fee() + static_cast<float>(rec.cr_unit()) * rec.cr_unit_fee());
  } else {
    rec.cr_cat_fee(rec.cr_flat_fee());
  }
}

void cCostRecovery_482::AnalyzeGrp_ADVP(int32_t& grp_id) {
  // Replaces the group records of the last analysis. The ADVP price does not use them, as its
  // record is built flat.
  grp_CRunit_col_ = AnalyzeAdvpGroup(grp_id, freq_ctr_, cr_units_);
}

}  // namespace nimbrel
