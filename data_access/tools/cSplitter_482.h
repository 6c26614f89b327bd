#pragma once
// cSplitter_482: the group splitter of the later cost-recovery scheme. The
// members and their order of use are csplitter's, on the later range tables
// (rf_cr_freq_rnge_482 with the station classes of rf_cr_rnge_cls_482), and:
// - a range's provision stays the plain provn text ("9.11A", "9.21");
// - overlapping ranges that list the same station classes are one entry
//   (the narrower range's id, the provision of the range met later);
// - every assignment of a geostationary notice also carries "9.7";
// - no fee category is worked out (cr_cat stays 0), and in AnalyzeNotice a
//   group whose only class is EA does not count;
// - AnalyzeNotice_TechExam takes a group's provisions from its coordination
//   provisions (provn rows of the accepted statuses) instead of the ranges;
// - a range split also restricts each part's station classes to its range.
// FreqRuledb, when empty, is read once from the settings file ([GLOBAL]
// Pellidordb for an analysis, FreqRules for a split) and kept; a path the
// caller wrote is used as it stands. The result text of the analyses is
// never emptied: a second analysis appends its list to the first's.
// There is no Countrows and no SplitonSTNCLS; errors carry "csplitter".
// See GroupSplitter.h for the splitting, its transaction and errors.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ComObject.h"
#include "GroupSplitter.h"
#include "Value.h"

namespace nimbrel {

class cSplitter_482 : public ComObject {
 public:
  cSplitter_482() : work_(SplitScheme::kLater) {}
  std::string_view ClassName() const noexcept override { return "cSplitter_482"; }

  int32_t ntc_id() const noexcept { return work_.ntc_id; }
  void ntc_id(int32_t v) noexcept { work_.ntc_id = v; }
  void SplitGroups() { work_.SplitGroups(); }
  Value FreqRuledb() const { return Value(work_.FreqRuledb); }
  void FreqRuledb(const Value& v);
  Value split_ctr() const { return Value(work_.split_ctr); }
  void split_ctr(const Value& v);
  std::string AnalyzeGroup(int32_t& grp_id) { return work_.AnalyzeGroup(grp_id); }
  int16_t getstats() const noexcept { return work_.getstats; }
  void getstats(int16_t v) noexcept { work_.getstats = v; }
  std::string AnalyzeNotice() { return work_.AnalyzeNotice(); }
  int16_t stncls_ctr() const noexcept { return work_.stncls_ctr; }
  int32_t freq_ctr() const noexcept { return work_.freq_ctr; }
  int32_t emiss_ctr() const noexcept { return work_.emiss_ctr; }
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col() const { return work_.grp_CRunit_col; }
  void grp_CRunit_col(const std::shared_ptr<GrpCRunitCollection>&) noexcept {}  // accepted and ignored
  int32_t cr_units() const noexcept { return work_.cr_units; }
  std::string GetStnClsforGrp(int32_t& grp_id) { return work_.GetStnClsforGrp(grp_id); }
  const std::string& ntc_template() const noexcept { return work_.ntc_template; }
  void ntc_template(std::string v) { work_.ntc_template = std::move(v); }
  Value AnalyzeNotice_TechExam() { return Value(work_.AnalyzeNoticeTechExam()); }
  // Accepted and ignored; reads back Empty.
  Value finding_type() const noexcept { return Value(); }
  void finding_type(const Value&) noexcept {}

  void OnGrpanalyzed(std::function<void(int32_t)> handler) { work_.Grpanalyzed = std::move(handler); }

 private:
  GroupSplitter work_;
};

}  // namespace nimbrel
