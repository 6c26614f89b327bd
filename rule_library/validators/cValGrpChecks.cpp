#include "cValGrpChecks.h"

namespace nimbrel {

void cValGrpChecks::Run(int id, CheckCall& call) {
  (void)id;
  (void)call;
}

void cValGrpChecks::ValidateNtcStrGrp(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                                      std::string& ErrDscr, std::string& ErrFlag) {
  (void)TableName;
  (void)ErrNbr;
  (void)ErrSrc;
  (void)ErrDscr;
  ErrFlag = " ";
}

}  // namespace nimbrel
