#pragma once
// csplitter: the group splitter of the first cost-recovery scheme. Other
// programs (and cCRecovery) create it, write ntc_id (and FreqRuledb,
// ntc_template), then:
//   AnalyzeNotice()     the provisions of each group from the ranges of
//                       rf_cr_freqrnge, its units (non-sensor emissions x
//                       assignments x station classes) and fee category, as
//                       one cGrp_CRunit per group in grp_CRunit_col; returns
//                       the notice's provision labels ("9.11A,CA,")
//   AnalyzeGroup(id)    the same for one group
//   SplitGroups()       divides each group whose assignments lie in different
//                       ranges of rf_split_freq (or whose one assignment's
//                       range lists only some of its station classes) into
//                       clones that keep their own assignments and classes;
//                       getstats only counts the splits in split_ctr
//   SplitonSTNCLS()     divides each group holding both EC and EI
//   Countrows, GetStnClsforGrp  counts and class lists of the notice
// The rules database is the file named by [GLOBAL] Pellidordb of the
// settings file, read afresh by every opening (FreqRuledb shows it).
//
// Grpanalyzed (a callback) is told each group an analysis has finished with,
// and each group SplitGroups has split, after the split is stored.
//
// The totals add up over calls and are never reset; one object serves one
// notice. See GroupSplitter.h for the splitting, its transaction and errors.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ComObject.h"
#include "GroupSplitter.h"
#include "Value.h"

namespace nimbrel {

class csplitter : public ComObject {
 public:
  csplitter() : work_(SplitScheme::kFirst) {}
  std::string_view ClassName() const noexcept override { return "csplitter"; }

  int32_t ntc_id() const noexcept { return work_.ntc_id; }
  void ntc_id(int32_t v) noexcept { work_.ntc_id = v; }
  void SplitGroups() { work_.SplitGroups(); }
  Value FreqRuledb() const { return Value(work_.FreqRuledb); }
  void FreqRuledb(const Value& v) { work_.FreqRuledb = v.IsNull() || v.IsEmpty() ? std::string() : ToText(v); }
  Value split_ctr() const { return Value(work_.split_ctr); }
  void split_ctr(const Value& v);
  std::string AnalyzeGroup(int32_t& grp_id) { return work_.AnalyzeGroup(grp_id); }
  int16_t getstats() const noexcept { return work_.getstats; }
  void getstats(int16_t v) noexcept { work_.getstats = v; }
  std::string AnalyzeNotice() { return work_.AnalyzeNotice(); }
  int16_t stncls_ctr() const noexcept { return work_.stncls_ctr; }
  int32_t freq_ctr() const noexcept { return work_.freq_ctr; }
  int32_t emiss_ctr() const noexcept { return work_.emiss_ctr; }
  // Nothing before the first analysis.
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col() const { return work_.grp_CRunit_col; }
  void grp_CRunit_col(const std::shared_ptr<GrpCRunitCollection>&) noexcept {}  // accepted and ignored
  int32_t cr_units() const noexcept { return work_.cr_units; }
  std::string GetStnClsforGrp(int32_t& grp_id) { return work_.GetStnClsforGrp(grp_id); }
  const std::string& ntc_template() const noexcept { return work_.ntc_template; }
  void ntc_template(std::string v) { work_.ntc_template = std::move(v); }
  int32_t Countrows(int32_t& the_ntc_id, std::string& tablename) { return work_.Countrows(the_ntc_id, tablename); }
  std::string SplitonSTNCLS() { return work_.SplitonSTNCLS(); }

  void OnGrpanalyzed(std::function<void(int32_t)> handler) { work_.Grpanalyzed = std::move(handler); }

 private:
  static std::string ToText(const Value& v);
  GroupSplitter work_;
};

}  // namespace nimbrel
