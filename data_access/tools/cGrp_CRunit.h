#pragma once
// cGrp_CRunit: one group of a notice as cost recovery sees it: the group's
// keys and frequency data, the counts its units come from, the units, its
// fee category and the provisions that apply to it. A plain value holder:
// a new record holds 0 in every number and "" in every text, and every
// property stores and returns exactly what it was given.
//
// The group splitters (csplitter, cSplitter_482) build one per group they
// analyse and hand them over as a GrpCRunitCollection keyed by the group id
// as decimal text; the cost-recovery classes read them and build their own.
// Records are shared: one lives as long as anybody holds it.

#include <cstdint>
#include <string>

#include "ComObject.h"
#include "KeyedCollection.h"

namespace nimbrel {

class cGrp_CRunit : public ComObject {
 public:
  std::string_view ClassName() const noexcept override { return "cGrp_CRunit"; }

#define NIMBREL_CRUNIT_FIELD(type, name) \
  type name() const { return name##_; }  \
  void name(type v) { name##_ = std::move(v); }
  NIMBREL_CRUNIT_FIELD(int32_t, cr_unit)
  NIMBREL_CRUNIT_FIELD(int32_t, freq_ctr)
  NIMBREL_CRUNIT_FIELD(int32_t, emiss_ctr)
  NIMBREL_CRUNIT_FIELD(int32_t, easstn_ctr)
  NIMBREL_CRUNIT_FIELD(int16_t, stncls_ctr)
  NIMBREL_CRUNIT_FIELD(int32_t, grp_id)
  NIMBREL_CRUNIT_FIELD(int16_t, cr_cat)
  NIMBREL_CRUNIT_FIELD(std::string, beam_name)
  NIMBREL_CRUNIT_FIELD(std::string, emi_rcp)
  NIMBREL_CRUNIT_FIELD(std::string, provn)
  NIMBREL_CRUNIT_FIELD(std::string, stncls)
  NIMBREL_CRUNIT_FIELD(double, freq_min)
  NIMBREL_CRUNIT_FIELD(double, freq_max)
  NIMBREL_CRUNIT_FIELD(int32_t, bdwdth)
  NIMBREL_CRUNIT_FIELD(std::string, beam_act_code)
  NIMBREL_CRUNIT_FIELD(std::string, grp_act_code)
#undef NIMBREL_CRUNIT_FIELD

 private:
  int32_t cr_unit_ = 0;
  int32_t freq_ctr_ = 0;
  int32_t emiss_ctr_ = 0;
  int32_t easstn_ctr_ = 0;
  int16_t stncls_ctr_ = 0;
  int32_t grp_id_ = 0;
  int16_t cr_cat_ = 0;
  std::string beam_name_;
  std::string emi_rcp_;
  std::string provn_;
  std::string stncls_;
  double freq_min_ = 0;
  double freq_max_ = 0;
  int32_t bdwdth_ = 0;
  std::string beam_act_code_;
  std::string grp_act_code_;
};

using GrpCRunitCollection = KeyedCollection<cGrp_CRunit>;

}  // namespace nimbrel
