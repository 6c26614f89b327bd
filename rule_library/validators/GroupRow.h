#pragma once

// The group in hand, as the group validator loaded it for one call: the keys
// it was called with, the columns of the grp row that its checks read, the
// group's srv_cls and srv_area rows and the station-class row being
// validated. The group validator owns it and fills it before its field
// validators run; the group's hard-coded checks and its structure check
// (cValGrpChecks) read it and set GrpHasEdErClass.

#include <cstdint>
#include <string>
#include <vector>

#include "Value.h"

namespace nimbrel {

struct GroupRow {
  // Keys the group validator was called with.
  int32_t ntcId = 0;
  std::string BeamName = " ";
  std::string EmiRcp = " ";
  int32_t GrpId = 0;

  // Columns of the grp row (Null where the column is Null).
  Value ActCode;                     // act_code
  Value DiagArea;                    // diag_area
  Value GrpSrType;                   // sr_type
  Value RowEmiRcp;                   // emi_rcp

  // The srv_cls rows in seq_no order (index 0 is the first row); a Null
  // column is held as " ".
  std::vector<int32_t> SrvClsSeqNos;
  std::vector<Value> SrvClsStnCls;
  std::vector<Value> SrvClsNatSrv;
  // The srv_area rows' ctry, in the order read.
  std::vector<Value> SrvAreaCtry;
  // How many srv_area rows group GrpId has, as the loader counted them; -1
  // when it did not (the diagram check then counts them itself).
  int32_t SrvAreaCount = -1;

  // The srv_cls row whose fields are being validated.
  int32_t CurSrvClsSeqNo = 0;
  Value CurStnCls;
  Value CurNatSrv;

  bool GrpInNgR46Bands = false;      // set for the group; never cleared within one object
  bool GrpHasEdErClass = false;      // cleared per group; set by the station-class check
};

}  // namespace nimbrel
