#pragma once
// cValS_Beam: the validator of one space-station beam (an s_beam row of a
// geostationary or non-geostationary notice). The front end creates one
// object per beam and calls ValSBeam once, before the beam's groups.
//
// ValSBeam reads the row into the current-value store, sets the per-beam
// state the group validators read afterwards (CurBeamName, CurEmiRcp, the
// advance-publication split IsApiIb / IsApiIa from the beam's own name, the
// ISS notice type IssNtcType / IsIssBeam, and, through the act_code field,
// CurBeamActCode), validates the row's columns field by field on the frame
// (the order and gates of the driver table: fields meant only for some
// notices or beams answer with the gate findings "geo", "gxiss", "ngiss" and
// "ngr46"), registers the beam for the diagram check (mode "B" with the
// check on) and runs the structure check of the beam's groups. Every
// per-beam flag is set afresh at the start of each beam, so a beam that is
// skipped (act_code "S") or fails never leaves the previous beam's values.
//
// Errors (nimbrel::Error, raised to the front end):
//   7300 "Beam Class"  the notice id is not the run's (administrative 6);
//   7300 "Beam"        the row cannot be read, the 9.11A or the ISS type
//                      query fails (run-time 50);
//   the field's error  a field ends "E" or "F" (administrative 500 to 558;
//                      none when emi_rcp, the first field, has no rule);
//   7300 "s_beam class" the structure rule cannot run (run-time 81).
// A failure of the diagram registration is recorded (run-time 96) and the
// structure check still runs.
//
// The notice database is NtcDbCn of the run and the reference database
// RefDbCn (borrowed); every key, sensor type and pattern id is bound as a
// parameter (a pattern id as a number: a pattern id that is no number finds
// no reference row).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValS_Beam : public FieldValidatorFrame {
 public:
  cValS_Beam();

  void ValSBeam(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp);

  // The field value of a column of the row ("gain", "coefa", ...), Empty
  // while nothing has filled it. ant_type, coefa and coefb are filled by
  // the pattern check outside plan mode, never from the row.
  Value Column(std::string_view column) const;
  void Column(std::string_view column, Value value);

  // ValNtcType := the ISS notice type of the beam ("Y", "N", "B", "E"); a
  // failed count sets ErrFlag "E" with the triple and leaves it as it was.
  void FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& ValNtcType,
                     int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  // The beam's 9.11A flag, as ValSBeam set it.
  bool NgR46Beam() const { return ng_r46_beam_; }

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;
  bool GateHolds(const FieldRule& rule) override;
  void FieldStarts(const FieldRule& rule) override;

 private:
  friend class ValSBeamChecks;  // the tests' window on the checks

  // Reads the row into the field values and the current-value store; Flag
  // "E" when the row cannot be read.
  void GetBeamData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& Flag);
  // A run-time finding of the driver with the block and the own triple,
  // then the error raised (the recorder's when it could not record).
  [[noreturn]] void FailRunTime(int16_t msg, const char* source, const char* description);
  void BeamStructure();

  // The hard-coded checks; each answers in call.results / call.status.
  void SBeamNameCheck(CheckCall& call);
  void BeamActCodeCheck(CheckCall& call);
  void GainCheck(CheckCall& call);
  void PlanGainCheck(CheckCall& call);
  void PntAccCheck(CheckCall& call);
  void PatternIdCheck(CheckCall& call);
  void PlanPatternIdCheck(CheckCall& call);
  void CoefBCheck(CheckCall& call);
  void AngleCheck(CheckCall& call, const char* flag_rule, const char* sensor_rule);
  void DiagGainCheck(CheckCall& call);
  void PlanDiagramCheck(CheckCall& call);
  void DiagOrbECheck(CheckCall& call);
  void BoreLongCheck(CheckCall& call);
  void AxisCheck(CheckCall& call, bool major);
  void FreqLimitCheck(CheckCall& call);
  void SrTypeCheck(CheckCall& call);

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;
  bool ng_r46_beam_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace nimbrel
