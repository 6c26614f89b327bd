#include "ValidatorEntries.h"

namespace nimbrel {

ValidatorEntries ValidatorEntries::Built() {
  ValidatorEntries entries;
  // One line per validator as it joins the rule library, for example:
  //   entries.ValNotice = [](int32_t id) { cValNotice().ValNotice(id); };
  return entries;
}

}  // namespace nimbrel
