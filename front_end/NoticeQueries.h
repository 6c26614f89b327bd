#pragma once
// NoticeQueries: the front end's own reads of the notice database: the
// notice's header values, whether an id exists, the beam, group and
// associated-earth-station lists that a run walks, and the report-row count
// behind the completion text. Every value reaches SQL as a bound parameter.
//
// It borrows the notice connection. Failures of the database (a missing
// table, a lost connection) are raised as nimbrel::Error and are the
// caller's to handle; a list comes back whole or not at all, never as the
// remains of an earlier call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Value.h"

namespace nimbrel {

class Connection;

struct NoticeData {
  std::string ntc_type;
  std::string st_cur;
  std::string act_code;
  std::string prov;
  bool plan_notice = false;
};

struct BeamEntry {
  std::string beam_name;
  std::string emi_rcp;
  Value act_code;     // as stored, Null included
  Value f_fdg_reqd;
};

struct GroupEntry {
  int32_t grp_id = 0;
  Value act_code;
  Value f_fdg_reqd;
};

class NoticeQueries {
 public:
  explicit NoticeQueries(std::shared_ptr<Connection> cn) : cn_(std::move(cn)) {}

  bool ValidateNtcID(int32_t ntc_id) const;
  // False, with `data` unchanged, when the notice has no row.
  bool GetNtcData(int32_t ntc_id, NoticeData& data) const;
  // s_beam rows when is_space, else e_ant rows, in database order.
  std::vector<BeamEntry> GetBeamNameEmiRcp(int32_t ntc_id, bool is_space) const;
  std::vector<GroupEntry> GetGrpIds(int32_t ntc_id, const std::string& beam_name,
                                    const std::string& emi_rcp) const;
  // Ascending seq_no. A seq_no that is no 16-bit number (a file's column
  // holds 40000) raises a StoredValueError naming e_as_stn.seq_no.
  std::vector<int16_t> GetEAsStnSeqNosForGrpId(int32_t grp_id) const;
  // True exactly when the notice's report holds one detail row.
  bool CountReportRows(int32_t ntc_id) const;
  // Findings of one severity ("F" or "W").
  int32_t CountSeverity(int32_t ntc_id, const std::string& sever_code) const;

  // The plan kind of a notice from its plan_id and provision.
  static bool IsPlanKind(const Value& plan_id, const std::string& prov);

 private:
  std::shared_ptr<Connection> cn_;
};

}  // namespace nimbrel
