#pragma once
// cValArt7: the reduced path of a submission under the Article-7 provisions
// (prov "7.2" or "A30B#7.2"). The front end uses one object for the whole
// run: ValArt7 once for the notice (adm with its full protocol; prov, st_cur
// and, in administration mode, d_rcv on their basic rules, a prov finding
// being fatal), ValArt7Grp for every group of every space-station beam
// (plan_categ and plan_status: basic rules and cross-checks, those of
// plan_categ only in administration mode), and ValArt7EAsStn for every
// associated earth station of the group (its ten co-ordinates on their basic
// rules; at the call whose sequence number equals the station count, in mode
// "B", more than 20 stations of type P is a finding). It writes none of the
// notice validator's notice-wide state.
//
// Errors, raised as nimbrel::Error after the finding: 7100 "Notice Class" /
// 7500 "grp Class" / 7680 "EAsStn Class" for a notice, group or station that
// is not the run's (administrative 3, 15, 24); a field's administrative
// message (402, 404, 408; 608, 609; 685 to 704) with the field validator's
// error (the class's error base when that has none); the reader's error
// after run-time message 1 (notice) or 58 (station); the count's error after
// administrative message 9999. A group that cannot be read gets run-time
// message 1 and ends its entry without an error; its first station then
// stops on that error, with run-time message 58, which like message 1 names
// the group's value that could not be converted. The notice row is read
// as it is stored (a value its record cannot convert kept as stored), as
// the notice validator reads it. An unexpected error before
// an entry's first finding or field validator is raised to the caller as it
// is, never swallowed.
//
// Reads through NtcDbCn of the run (borrowed), ids bound as parameters.

#include <cstdint>
#include <optional>
#include <string>

#include "FieldValidatorFrame.h"
#include "NoticeContext.h"
#include "Value.h"

namespace nimbrel {

class cValArt7 : public FieldValidatorFrame {
 public:
  cValArt7();

  // ---- properties of the station read last -------------------------------
  Value SeqNo() const { return Value(seq_no_read_); }
  void SeqNo(const Value& v);  // Null raises 94
  Value LongDeg() const { return long_deg_; }
  void LongDeg(Value v) { long_deg_ = std::move(v); }
  Value LongEw() const { return long_ew_; }
  void LongEw(Value v) { long_ew_ = std::move(v); }
  Value LongMin() const { return long_min_; }
  void LongMin(Value v) { long_min_ = std::move(v); }
  Value LongSec() const { return long_sec_; }
  void LongSec(Value v) { long_sec_ = std::move(v); }
  Value LatDeg() const { return lat_deg_; }
  void LatDeg(Value v) { lat_deg_ = std::move(v); }
  Value LatNs() const { return lat_ns_; }
  void LatNs(Value v) { lat_ns_ = std::move(v); }
  Value LatMin() const { return lat_min_; }
  void LatMin(Value v) { lat_min_ = std::move(v); }
  Value LatSec() const { return lat_sec_; }
  void LatSec(Value v) { lat_sec_ = std::move(v); }
  Value LongDec() const { return long_dec_; }
  void LongDec(Value v) { long_dec_ = std::move(v); }
  // One member, read and written under two names.
  Value LatgDec() const { return lat_dec_; }
  void LatDec(Value v) { lat_dec_ = std::move(v); }

  // ---- entries -------------------------------------------------------------
  void ValArt7(int32_t ntcId);
  void ValArt7Grp(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId);
  void ValArt7EAsStn(int32_t GrpId, int16_t SeqNo, int16_t TotalEAsStn);

  // The group row into the group members and the current values of "grp".
  void GetGrpData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                  int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
  // One station row into the station members and the current values of
  // "e_as_stn". ErrFlag is only ever set to "E".
  void GetEAsStnData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;

 private:
  void GetNtcData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  MessageBlock block_;
  ErrorBlock error_;
  int16_t seq_no_given_ = 0;
  int32_t notice_id_read_ = 0;
  Value adm_, prov_, d_rcv_, st_cur_;
  int16_t total_given_ = 0;
  Value long_deg_, long_ew_, long_min_, long_sec_, lat_deg_, lat_ns_, lat_min_, lat_sec_, long_dec_, lat_dec_;
  int16_t seq_no_read_ = 0;
  Value grp_id_read_, plan_categ_, plan_status_;
  // The value that kept the current group's row from being read, when one
  // did (a text in a number column of a file, a date before the year 100).
  std::optional<NoticeContext::UnconvertedValue> group_unread_;
};

}  // namespace nimbrel
