#pragma once
// cCR_cat_482: the one category record of a notice under the later
// cost-recovery scheme: sums over the notice's group records, the category
// text ("N4", "C1", "P5", "A1") and the fees of rf_cr_cat_482. A plain value
// holder: numbers 0 and texts empty at creation; cCostRecovery_482 fills it.

#include <cstdint>
#include <string>

#include "ComObject.h"

namespace nimbrel {

class cCR_cat_482 : public ComObject {
 public:
  std::string_view ClassName() const noexcept override { return "cCR_cat_482"; }

#define NIMBREL_CRCAT482_FIELD(type, name) \
  type name() const { return name##_; }    \
  void name(type v) { name##_ = std::move(v); }
  NIMBREL_CRCAT482_FIELD(int32_t, cr_unit)
  NIMBREL_CRCAT482_FIELD(int32_t, freq_ctr)
  NIMBREL_CRCAT482_FIELD(int32_t, emiss_ctr)
  NIMBREL_CRCAT482_FIELD(int32_t, easstn_ctr)
  NIMBREL_CRCAT482_FIELD(int16_t, stncls_ctr)
  NIMBREL_CRCAT482_FIELD(std::string, cr_cat)
  NIMBREL_CRCAT482_FIELD(float, cr_flat_fee)
  NIMBREL_CRCAT482_FIELD(float, cr_start_fee)
  NIMBREL_CRCAT482_FIELD(float, cr_unit_fee)
  NIMBREL_CRCAT482_FIELD(int32_t, cr_flat_fee_units)
  NIMBREL_CRCAT482_FIELD(float, cr_cat_fee)
  NIMBREL_CRCAT482_FIELD(int32_t, cr_unit_part3)
  NIMBREL_CRCAT482_FIELD(int32_t, cr_unit_part2or3)
#undef NIMBREL_CRCAT482_FIELD

 private:
  int32_t cr_unit_ = 0;
  int32_t freq_ctr_ = 0;
  int32_t emiss_ctr_ = 0;
  int32_t easstn_ctr_ = 0;
  int16_t stncls_ctr_ = 0;
  std::string cr_cat_;
  float cr_flat_fee_ = 0;
  float cr_start_fee_ = 0;
  float cr_unit_fee_ = 0;
  int32_t cr_flat_fee_units_ = 0;
  float cr_cat_fee_ = 0;
  int32_t cr_unit_part3_ = 0;
  int32_t cr_unit_part2or3_ = 0;
};

}  // namespace nimbrel
