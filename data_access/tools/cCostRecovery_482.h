#pragma once
// cCostRecovery_482: prices one notice under the later cost-recovery
// scheme. GetCostRecoveryCat(ntc_id) gives the notice one category record
// (cr_cat_482) whose category is a letter and a number:
//   APS4        the number of distinct coordination forms (rf_cr_coord_form)
//               of the provisions cSplitter_482 finds (none 0, one 1, two
//               or three 2, four or more 3; a single form "F" of a
//               non-geostationary notification 4), behind "N" for a
//               notification and "C" for a coordination request; units
//               summed over the splitter's group records
//   PLAN, AR2A, PLAN_NOTIF  "P1" to "P5" by plan and category
//   ADVP        "A1" under a 9.1/9.2 IA provision, else "A0"
// The fee is rf_cr_cat_482's row of (number, fee letter): for APS4 notices
// the start fee plus the unit fee per unit below 100 units and the flat fee
// from 100 units on; the flat fee for every other notice.
//
// m_use_findings analyses APS4 notices from their coordination provisions
// (the splitter's technical examination), falling back to the standard
// analysis when that gives "N4". m_ntc_id_part2or3 names a second notice
// analysed with the first: its provisions are merged into provns and its
// units kept in cr_units_part2or3.
//
// See CostRecoveryDatabases.h for the databases it opens and its errors;
// every other database failure reaches the caller as raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ComObject.h"
#include "CostRecoveryDatabases.h"
#include "Value.h"
#include "cCR_cat_482.h"
#include "cGrp_CRunit.h"

namespace nimbrel {

class cCostRecovery_482 : public ComObject {
 public:
  cCostRecovery_482() = default;
  std::string_view ClassName() const noexcept override { return "cCostRecovery_482"; }

  std::string m_SSN_part;  // held only
  std::string m_ntc_type;
  std::string m_ntf_rsn;
  bool m_use_findings = false;
  int32_t m_spl_ntc_id = 0;  // held only
  Value m_ntc_id_part2or3;

  void GetCostRecoveryCat(int32_t& thentc_id);
  std::string GetStnClass() const;
  std::string provns() const;
  void provns(std::string v) { provns_ = std::move(v); }
  const std::string& category() const noexcept { return category_; }
  void category(std::string v) { category_ = std::move(v); }
  const std::string& FreqRuledb() const noexcept { return freq_ruledb_; }
  void FreqRuledb(std::string v) { freq_ruledb_ = std::move(v); }
  std::string stncls() const;
  void stncls(std::string v) { stncls_ = std::move(v); }
  int16_t stncls_ctr() const noexcept { return stncls_ctr_; }
  int32_t freq_ctr() const noexcept { return freq_ctr_; }
  int32_t emiss_ctr() const noexcept { return emiss_ctr_; }
  int32_t cr_units() const noexcept { return cr_units_; }
  int32_t easstn_ctr() const noexcept { return easstn_ctr_; }
  const std::string& CRDbName() const noexcept { return dbs_.CRDbName; }
  void CRDbName(std::string v) { dbs_.CRDbName = std::move(v); }
  const std::string& CRDSName() const noexcept { return dbs_.CRDSName; }
  void CRDSName(std::string v) { dbs_.CRDSName = std::move(v); }
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col() const { return grp_CRunit_col_; }
  void AnalyzeGrp_ADVP(int32_t& grp_id);
  const std::string& emi_rcp() const noexcept { return emi_rcp_; }
  void emi_rcp(std::string v) { emi_rcp_ = std::move(v); }
  // Nothing before the first pricing.
  std::shared_ptr<cCR_cat_482> cr_cat_482() const { return record_; }
  // Held only: this scheme does not set them.
  float cr_flat_fee = 0;
  int32_t cr_flat_fee_units = 0;
  float cr_add_units_fee = 0;
  int32_t AP30B_beam_ctr = 0;
  int32_t AP30B_band_ctr = 0;
  int32_t cr_units_part2or3 = 0;

  void OnGrpDone(std::function<void(int32_t)> handler) { grp_done_ = std::move(handler); }

 private:
  void ReadNotice();
  std::string RunSplitter();
  std::string Analyse(int32_t id, bool first);
  void CategoryAPS4(bool from_findings);
  int16_t GetCoordFormCat();
  void CategoryPLAN();
  void CategoryADVP();
  void BuildCategory(int16_t n);
  void BuildFlatCategory(int16_t n);
  void GetCategoryFees(cCR_cat_482& rec);

  CostRecoveryDatabases dbs_;
  int32_t ntc_id_ = 0;
  std::string act_code_;
  std::string prov_;
  std::string plan_id_;
  std::string notice_category_;
  std::string provns_;
  std::string category_;
  std::string freq_ruledb_;
  std::string stncls_;
  int16_t stncls_ctr_ = 0;
  int32_t freq_ctr_ = 0;
  int32_t emiss_ctr_ = 0;
  int32_t cr_units_ = 0;
  int32_t easstn_ctr_ = 0;
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col_ = std::make_shared<GrpCRunitCollection>();
  std::string emi_rcp_;
  std::shared_ptr<cCR_cat_482> record_;
  std::function<void(int32_t)> grp_done_;
};

// The provisions of list 1 followed by each provision of list 2 that list 1
// does not hold ("9.11A,9.7" and "9.7, 9.12" give "9.11A,9.7,9.12").
std::string MergeProvns(const std::string& list1, const std::string& list2);

}  // namespace nimbrel
