#pragma once
// cValS_as_Stn: the validator of the associated space stations of one
// group of a space notice (s_as_stn rows). The front end creates one object
// per group, after the group's other validators, and calls ValSAsStn once;
// creating it resets the current values of table "s_as_stn". ValSAsStn
// loads the group's rows in sat_name order and, row by row, stores the
// row's seven values and validates them; a row whose act_code is "S" ends
// the call there, without finding and without error.
//
// Hard-coded checks: the stations of a group are all of one station type,
// and a non-geostationary one is refused on an advance publication under
// 9.1/IB; a geostationary station lies within 162.5 degrees of the notice's
// nominal longitude (SatelliteWithinReach), never at it.
//
// Errors, raised as nimbrel::Error (an EntryError) after the finding: 7700
// "SAsStn class" after run-time message 53 (group keys, mode "O") or 54
// (rows not read); 7700 "SAsStn Class" after administrative message 16
// (not the run's notice) or 17 (not the current group); a field's
// administrative message (730 to 736) with the field validator's error. A
// value that cannot be stored ends the call quietly, its reason in the
// context's CurErr triple.
//
// Reads through NtcDbCn of the run (borrowed), the group id bound.

#include <cstdint>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValS_as_Stn : public FieldValidatorFrame {
 public:
  cValS_as_Stn();

  // ---- properties of the row stored last (nothing in the system calls them) --
  Value GrpId() const { return grp_id_prop_; }
  void GrpId(const Value& v) { grp_id_prop_ = v; }
  Value SatName() const { return sat_name_; }
  Value SatOld() const { return sat_old_; }
  Value BeamOld() const { return beam_old_; }
  Value BeamName() const { return beam_name_; }
  Value ActCode() const { return act_code_; }
  Value StnType() const { return stn_type_; }
  Value LongNom() const { return long_nom_; }

  // ---- entries -------------------------------------------------------------
  void ValSAsStn(int32_t GrpId);
  // The group's rows into the row lists, in sat_name order. ErrFlag is only
  // ever set to "E"; the triple is left as it was, and a value the load
  // could not convert is noted (NoteUnconvertedRead) as its error.
  void GetAllSAsStnData(int32_t GrpId, int16_t& SAsStnNbr, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  [[noreturn]] void Raise(const char* source, const char* text);
  void XtendValOfSAsStnStnType(CheckCall& call);
  void XtendValOfSAsStnLongNom(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;

  int32_t key_ntc_id_ = 0;
  std::string key_beam_name_;
  std::string key_emi_rcp_;
  int32_t key_grp_id_ = 0;

  Value grp_id_prop_, sat_name_, sat_old_, beam_old_, beam_name_, act_code_, stn_type_, long_nom_;

  // The group's rows (1..count): sat_name, beam_old, sat_old, beam_name,
  // act_code, stn_type, long_nom, in the order they are stored.
  static constexpr int kColumns = 7;
  std::vector<std::vector<Value>> rows_;
  int16_t loaded_row_count_ = 0;
};

}  // namespace nimbrel
