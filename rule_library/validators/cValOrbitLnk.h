#pragma once
// cValOrbitLnk: the orbit-link validator of a non-geostationary notice
// (ntc_type "N"). Each orbit_lnk row says which beam (beam_name, emi_rcp)
// works with which satellite (orb_sat_id) of which orbital plane (orb_id).
// ValOrbitLnk reads every row of the notice, ordered by plane and
// satellite, and validates the row's fields in the order emi_rcp,
// beam_name, orb_id, orb_sat_id, each stored as its current value just
// before its field runs (the later fields of a row still hold the previous
// row's values while an earlier one is validated). The fields run basic
// rules and cross-checks, never dependency rules; the front end creates one
// object per run, and creating it resets the current values of table
// "orbit_lnk".
//
// Hard-coded checks (under the rule's xtend_chk), all findings rule "2":
//   beam_name   the beam must be a beam of the notice (s_beam, whatever its
//               direction); message 1. Skipped once the notice has a fatal
//               finding of the field's val_no.
//   orb_id      at most the number of planes of the non_geo row (message
//               1); no non_geo row: message 2. Same skip.
//   orb_sat_id  at most the satellites of the row's plane (orbit.nbr_sat_pl,
//               message 1); no orbit row of the plane: message 2. Both with
//               the parameter text "orb_id = <plane>". Never skipped.
// A check that cannot read what it needs (a Null count, a failing query)
// fails its field.
//
// Every finding carries the beam name " ", code " ", group 0 and no record
// key: the rows are told apart by their values.
//
// Errors: ValOrbitLnk records a finding and raises a nimbrel::Error (an
// EntryError): 7200 "Orbit Class" after administrative message 13 (not the
// run's notice) or 14 (not non-geostationary); 7200 "Notice in orbit class"
// after run-time message 20 (rows not read, a Null key among them); the
// field's administrative message (300 to 303, table "notice") and the field
// validator's error (a field without a rule: 7200 "Error in GetValNo
// routine"); a current value that cannot be stored fails its field the
// same way. The recorder's own error when a message cannot be recorded.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs, the beam name of a row included, is bound.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValOrbitLnk : public FieldValidatorFrame {
 public:
  cValOrbitLnk();

  // ---- the row being validated ---------------------------------------------
  Value EmiRcp() const { return emi_rcp_; }
  void EmiRcp(const Value& v) { emi_rcp_ = v; }
  Value BeamName() const { return beam_name_; }
  void BeamName(const Value& v) { beam_name_ = v; }
  Value OrbId() const { return orb_id_; }
  void OrbId(const Value& v) { orb_id_ = v; }
  Value OrbSatId() const { return orb_sat_id_; }
  void OrbSatId(const Value& v) { orb_sat_id_ = v; }

  // ---- entries ---------------------------------------------------------------
  // The ntc_id of the notice row as text (" " when Null); nothing in the
  // system calls it.
  std::string GetNtcId(int32_t ntcId);
  void ValOrbitLnk(int32_t ntcId);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  // Fills the row buffer; a failure (a Null key, a number beyond 16 bits, a
  // database error) gives Status "E" with the triple.
  void GetOrbitData(int32_t ntcId, int16_t& count, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& Status);

  void XtendValOfBeamName(CheckCall& call);
  void XtendValOfOrbId(CheckCall& call);
  void XtendValOfOrbSatId(CheckCall& call);
  // Null, or a text of blanks only.
  static bool IsMissing(const Value& v);
  // Whether a query on the notice database finds a row, and its second
  // column. Every link asks the same few questions (its beam, its plane,
  // the number of planes) of tables the run does not write: each distinct
  // question is asked of the database once per validation of the links.
  bool FirstRow(const char* sql, std::initializer_list<Value> params, Value& second);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  Value emi_rcp_, beam_name_, orb_id_, orb_sat_id_;
  // The rows, 1..count (element 0 unused).
  std::vector<std::string> row_emi_rcp_, row_beam_name_;
  std::vector<int16_t> row_orb_id_, row_orb_sat_id_;
  // FirstRow's answers by query and values: whether found, the column.
  std::unordered_map<std::string, std::pair<bool, Value>> answers_;
};

}  // namespace nimbrel
