#pragma once
// cCRecovery: prices one notice under the first cost-recovery scheme.
// GetCostRecoveryCat(ntc_id) decides the notice's category from its
// notification reason, counts its cost-recovery units group by group and
// gathers the groups into at most three category records (CR_Category_col,
// keyed "1" to "3" in order of first appearance) with the fees of the
// reference table rf_cr_cat; category and the fee properties then hold the
// category with the highest flat fee.
//
//   APS4, AR2A  units and group categories from csplitter.AnalyzeNotice
//               (GrpDone is told each group it finishes); the rule category
//               from the notice type and the provisions found
//   ADVP        category 1 for a non-geostationary notice under one of the
//               9.1/9.2 IA provisions with a group of a class other than
//               EA; a group's units are half its assignments (a half to the
//               even neighbour)
//   PLAN        7 or 8 by the part of the special section (m_SSN_part, set
//               from prov when it tells), group categories 71/72, 81/82 by
//               direction, units emissions x assignments x associated
//               stations; plans 30B1 and A30B: category 9, units the number
//               of bands used (0 to 2) x the number of beams
// Other categories price nothing.
//
// One object prices one notice: the counters add up over calls. See
// CostRecoveryDatabases.h for the databases it opens and its errors; every
// other database failure reaches the caller as raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ComObject.h"
#include "CostRecoveryDatabases.h"
#include "cCR_category.h"
#include "cGrp_CRunit.h"

namespace nimbrel {

class cCRecovery : public ComObject {
 public:
  cCRecovery() = default;
  std::string_view ClassName() const noexcept override { return "cCRecovery"; }

  std::string m_SSN_part;
  void GetCostRecoveryCat(int32_t& thentc_id);
  std::string GetStnClass() const;
  // Read strips one trailing ",".
  std::string provns() const;
  void provns(std::string v) { provns_ = std::move(v); }
  int16_t category() const noexcept { return category_; }
  void category(int16_t v) noexcept { category_ = v; }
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
  std::shared_ptr<CRCategoryCollection> CR_Category_col() const { return CR_Category_col_; }
  float cr_flat_fee() const noexcept { return cr_flat_fee_; }
  void cr_flat_fee(float v) noexcept { cr_flat_fee_ = v; }
  int32_t cr_flat_fee_units() const noexcept { return cr_flat_fee_units_; }
  void cr_flat_fee_units(int32_t v) noexcept { cr_flat_fee_units_ = v; }
  float cr_add_units_fee() const noexcept { return cr_add_units_fee_; }
  void cr_add_units_fee(float v) noexcept { cr_add_units_fee_ = v; }
  int32_t AP30B_beam_ctr() const noexcept { return ap30b_beam_ctr_; }
  void AP30B_beam_ctr(int32_t v) noexcept { ap30b_beam_ctr_ = v; }
  int32_t AP30B_band_ctr() const noexcept { return ap30b_band_ctr_; }
  void AP30B_band_ctr(int32_t v) noexcept { ap30b_band_ctr_ = v; }

  // Told each group the splitter finishes with, while it runs.
  void OnGrpDone(std::function<void(int32_t)> handler) { grp_done_ = std::move(handler); }

 private:
  void ReadNotice();
  std::string RunSplitter();
  void CategoryAPS4();
  void CategoryADVP();
  void CollectGroupsADVP();
  void CategoryPLAN();
  void CollectGroupsPLAN();
  int32_t CountBeams();
  std::shared_ptr<CRCategoryCollection> BuildCategories(const std::shared_ptr<GrpCRunitCollection>& groups);
  void GetCategoryFees(cCR_category& rec);
  void PickTopCategory();

  CostRecoveryDatabases dbs_;
  int32_t ntc_id_ = 0;
  std::string ntc_type_;
  std::string prov_;
  std::string plan_id_;
  std::string notice_category_;
  std::string provns_;
  int16_t category_ = 0;
  std::string freq_ruledb_;
  std::string stncls_;
  int16_t stncls_ctr_ = 0;
  int32_t freq_ctr_ = 0;
  int32_t emiss_ctr_ = 0;
  int32_t cr_units_ = 0;
  int32_t easstn_ctr_ = 0;
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col_ = std::make_shared<GrpCRunitCollection>();
  std::shared_ptr<CRCategoryCollection> CR_Category_col_ = std::make_shared<CRCategoryCollection>();
  std::string emi_rcp_;
  float cr_flat_fee_ = 0;
  int32_t cr_flat_fee_units_ = 0;
  float cr_add_units_fee_ = 0;
  int32_t ap30b_beam_ctr_ = 0;
  int32_t ap30b_band_ctr_ = 0;
  std::function<void(int32_t)> grp_done_;
};

}  // namespace nimbrel
