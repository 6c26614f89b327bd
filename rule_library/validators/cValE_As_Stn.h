#pragma once
// cValE_As_Stn: the validator of the associated earth stations of one
// space-station group (e_as_stn rows) and of their service classes
// (e_srvcls rows, checked against the group's srv_cls rows).
//
// The front end keeps one object per group and calls ValEAsStn once per
// station, in seq_no order: members carry over from one station to the next
// (the antenna type and coefficients that the pattern check derived, the
// service-class lists of a load that found none). ValAllEAsStn validates all
// stations of "S" and "T" type of a group in one call, without the service
// classes; each station's findings carry its position in the group, and
// the station's number (StnSeqNo and SeqNo) is that position, so the checks
// that look back at a station's own findings or recognise the last station
// see the station in hand. Creating the object resets the current values of
// table "e_as_stn". A station's pattern_id is the column's value as stored
// (the record rounds one that is no whole number into 16 bits): the
// same-name comparison, the pattern look-up and the findings take it so.
//
// Hard-coded checks: stations of the same name in the beam's groups carry
// the same data (plan notices: a name is needed; others: a group with
// associated space stations); a longitude of 0 or 180 degrees coded west,
// minutes or seconds at 180 degrees longitude or 90 degrees latitude; the
// noise temperature by band; the gain against rf_gain (plan notices: the
// reference values and the gain that the diameter implies); the beamwidth
// against the window of the gain (plan notices: the reference range and the
// beamwidth that the diameter or the gain implies); the pattern, whose type
// and coefficients become the station's; a complete coefficient set; the
// antenna diameter that T classes need in 13750-14000 and 24650-25250 MHz
// (plan notices: the reference range and diameter); the service classes
// against the group's through rf_stnclsx, and no class and nature of service
// twice.
//
// Errors, raised as nimbrel::Error (an EntryError) after the finding: 7680
// "EAsStn Class" after administrative message 24 (not the run's notice) or
// 25 (not the current group); the reader's error after run-time message 57
// (group keys, mode "O") or 58 (station); 7680 "Grp Class" after
// administrative message 26 or 23 (service classes not read); the count's
// error after administrative message 9999 (stations of type P); a field's
// administrative message (680 to 711) with the field validator's error.
// Action code "S" ends ValEAsStn normally after the station's values are
// stored.
//
// Reads through NtcDbCn and RefDbCn of the run (borrowed); names, ids and
// pattern ids are bound as parameters.

#include <array>
#include <cstdint>
#include <map>
#include <initializer_list>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "TransactionStamp.h"
#include "Value.h"

namespace nimbrel {

class cValE_As_Stn : public FieldValidatorFrame {
 public:
  cValE_As_Stn();

  // ---- properties (nothing in the system calls them) ----------------------
  Value GrpId() const { return Value(grp_id_prop_); }
  void GrpId(const Value& v);  // Null raises 94
  Value SeqNo() const { return Value(seq_no_); }
  void SeqNo(const Value& v);  // Null raises 94
  Value StnName() const { return stn_name_; }
  Value Ctry() const { return ctry_; }
  Value StnType() const { return stn_type_; }
  Value gain() const { return gain_; }
  Value Bmwdth() const { return bmwdth_; }
  Value AntType() const { return ant_type_; }
  Value CoefA() const { return coefa_; }
  Value CoefB() const { return coefb_; }
  Value CoefC() const { return coefc_; }
  Value CoefD() const { return coefd_; }
  Value Phi1() const { return phi1_; }
  Value LongDec() const { return long_dec_; }
  Value LatgDec() const { return lat_dec_; }
  void LatDec(Value v) { lat_dec_ = std::move(v); }
  Value PatternId() const { return pattern_id_; }
  Value AntDiam() const { return ant_diam_; }
  int16_t StnSeqNo() const { return stn_seq_no_; }
  int16_t StnTotal() const { return stn_total_; }

  // ---- entries -------------------------------------------------------------
  void ValAllEAsStn(int32_t GrpId);
  void ValEAsStn(int32_t GrpId, int16_t SeqNo, int16_t TotalEAsStn);
  // The group's stations of type "S" and "T" into the lists. ErrFlag is
  // only ever set to "E".
  void GetAllEAsStnData(int32_t GrpId, int16_t& EAsStnNbr, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag);
  // One station into the members and the current values of "e_as_stn".
  // ErrFlag is only ever set to "E".
  void GetEAsStnData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  // One station's columns, in the order the whole-group validation stores them.
  static constexpr int kColumns = 25;
  // The member of a column (nullptr for none); Member raises 3265 for none.
  static Value cValE_As_Stn::* MemberOf(std::string_view column);
  Value* Member(std::string_view column);
  // The member of rule when it is one of Fields, else nullptr.
  template <const auto& Fields>
  static Value cValE_As_Stn::* KnownMember(const FieldRule& rule);

  void Keys(int32_t GrpId, bool sets_group);
  [[noreturn]] void FailWith(int16_t msg, const char* source, const char* text);
  void GetESrvClsData(int32_t GrpId, int16_t SeqNo, int16_t& Count, std::string& Flag);
  void GetGrpSrvClsData(int32_t GrpId, std::string& Flag);
  // Station SeqNo's e_srvcls rows (seq_no, stn_cls, nat_srv as read) from
  // the group's rows, read once for the group's stations; nullptr when the
  // station must read its own (outside a transaction, a failed read, keys
  // that are not whole numbers or a seq_no twice).
  const std::vector<std::array<Value, 3>>* GroupESrvCls(int32_t GrpId, int16_t SeqNo);
  void ServiceClasses();
  void PStations();

  void XtendValOfStnName(CheckCall& call);
  void plan_XtendValOfStnName(CheckCall& call);
  bool SameNameDiffers(std::string& column);
  void XtendValOfLongDeg(CheckCall& call);
  void XtendValOfSeconds(CheckCall& call, std::initializer_list<int16_t> val_nos, const Value& deg,
                         const Value& min, const Value& sec, double limit);
  void XtendValOfNoiseT(CheckCall& call);
  void XtendValOfGain(CheckCall& call);
  void plan_XtendValOfGain(CheckCall& call);
  void XtendValOfBmwdth(CheckCall& call);
  void plan_XtendValOfBmwdth(CheckCall& call);
  void XtendValOfPatternId(CheckCall& call);
  void XtendValOfPhi1(CheckCall& call);
  void XtendValOfAntDiam(CheckCall& call);
  void plan_XtendValOfAntDiam(CheckCall& call);
  void XtendValOfStnCls(CheckCall& call);
  void XtendValOfNatSrv(CheckCall& call);
  bool NatureUndeclared(const std::string& nat) const;
  bool FatalOfStation(CheckCall& call, int16_t val_no);
  bool FatalOfGroup(CheckCall& call, int16_t val_no);

  MessageBlock block_;
  ErrorBlock error_;

  // Instance keys and the driver's arguments.
  int32_t stn_ntc_id_ = 0;
  std::string stn_beam_name_;
  std::string stn_emi_rcp_;
  int32_t stn_grp_id_ = 0;
  int16_t stn_seq_no_ = 0;
  int16_t stn_total_ = 0;

  // Row fields.
  int32_t grp_id_prop_ = 0;
  int16_t seq_no_ = 0;
  Value stn_name_, ctry_, stn_old_, act_code_, stn_type_, long_deg_, long_ew_, long_min_, long_sec_, lat_deg_,
      lat_ns_, lat_min_, lat_sec_, noise_t_, gain_, bmwdth_, ant_type_, diag_e_, coefa_, coefb_, coefc_, coefd_,
      phi1_, long_dec_, lat_dec_, pattern_id_, ant_diam_, ant_alt_, pattern_id_x_;

  // The e_srvcls row being validated.
  Value stn_cls_, nat_srv_;

  // The station's service classes (1..count) and the group's.
  struct StationClass {
    int16_t seq_no = 0;
    std::string stn_cls;  // trimmed; " " for Null
    std::string nat_srv;
    int16_t matched = 0;  // index of the group's row this row was matched to; 0 none
  };
  std::vector<StationClass> e_srv_cls_ = std::vector<StationClass>(1);
  int16_t e_srv_cls_count_ = 0;
  int16_t e_srv_cls_idx_ = 0;
  struct GroupClass {
    std::string stn_cls;
    std::string nat_srv;
    bool matched = false;
  };
  std::vector<GroupClass> srv_cls_ = std::vector<GroupClass>(1);
  int16_t srv_cls_count_ = 0;
  // The group's e_srvcls rows by station, as GroupESrvCls last read them
  // and for which group (usable or not): the group's next station takes
  // its rows from here while the notice connection stays in the
  // transaction they were read in (a run writes no e_srvcls row).
  std::map<int32_t, std::vector<std::array<Value, 3>>> e_srv_cls_of_group_;
  bool e_srv_cls_group_read_ = false;
  bool e_srv_cls_group_usable_ = false;
  int32_t e_srv_cls_read_for_ = 0;
  TransactionStamp e_srv_cls_stamp_;
  // The group's srv_cls rows as GetGrpSrvClsData last read them (none
  // matched) and for which group: the group's next station takes them from
  // here while the notice connection stays in the transaction they were
  // read in (a run writes no srv_cls row).
  std::vector<GroupClass> srv_cls_as_read_;
  int32_t srv_cls_read_for_ = 0;
  TransactionStamp srv_cls_stamp_;

  // The group's stations as GetAllEAsStnData read them (1..count).
  std::vector<int16_t> all_seq_no_;
  std::vector<std::vector<Value>> all_rows_;
  // Their pattern and diameter, which the station-name check compares.
  struct Compared {
    Value pattern_id;
    Value ant_diam;
  };
  std::vector<Compared> all_compared_;
};

}  // namespace nimbrel
