#pragma once
// cCR_category: one cost-recovery category of a notice under the first
// scheme: the sums of its member groups' counts and units, the category
// number and the fees of rf_cr_cat. A plain value holder, all zero at
// creation; cCRecovery fills it.

#include <cstdint>

#include "ComObject.h"
#include "KeyedCollection.h"

namespace nimbrel {

class cCR_category : public ComObject {
 public:
  std::string_view ClassName() const noexcept override { return "cCR_category"; }

#define NIMBREL_CRCAT_FIELD(type, name)          \
  type name() const noexcept { return name##_; } \
  void name(type v) noexcept { name##_ = v; }
  NIMBREL_CRCAT_FIELD(int32_t, cr_unit)
  NIMBREL_CRCAT_FIELD(int32_t, freq_ctr)
  NIMBREL_CRCAT_FIELD(int32_t, emiss_ctr)
  NIMBREL_CRCAT_FIELD(int32_t, easstn_ctr)
  NIMBREL_CRCAT_FIELD(int16_t, stncls_ctr)
  NIMBREL_CRCAT_FIELD(int16_t, cr_cat)
  NIMBREL_CRCAT_FIELD(float, cr_flat_fee)
  NIMBREL_CRCAT_FIELD(int32_t, cr_flat_fee_units)
  NIMBREL_CRCAT_FIELD(float, cr_add_units_fee)
  NIMBREL_CRCAT_FIELD(float, cr_cat_fee)
#undef NIMBREL_CRCAT_FIELD

 private:
  int32_t cr_unit_ = 0;
  int32_t freq_ctr_ = 0;
  int32_t emiss_ctr_ = 0;
  int32_t easstn_ctr_ = 0;
  int16_t stncls_ctr_ = 0;
  int16_t cr_cat_ = 0;
  float cr_flat_fee_ = 0;
  int32_t cr_flat_fee_units_ = 0;
  float cr_add_units_fee_ = 0;
  float cr_cat_fee_ = 0;
};

using CRCategoryCollection = KeyedCollection<cCR_category>;

}  // namespace nimbrel
