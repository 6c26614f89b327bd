#pragma once
// cValGrp: the validator of one group of a beam: its grp row, its station
// classes (srv_cls rows) and its service areas (srv_area rows). The front
// end creates one object per group and calls ValGrp once, after the beam's
// validator and before the validators of the group's emissions,
// assignments, provisions and publications, which compare their group with
// the CurGrpId that ValGrp sets.
//
// ValGrp loads the group (GetGrpData: every column of the row into the
// object and the current-value store, the group's frequency bounds into
// CurGrpFreqMin/Max; the srv_cls rows in seq_no order and the srv_area rows;
// the lowest and highest assigned frequency into CurGrpAssgnMin/Max),
// decides whether the group lies in the 9.11A bands, validates the row's
// columns field by field on the frame (the order, gates and administrative
// messages of its tables; columns meant only for some notices answer with
// the gate findings "ngr46", "ra", "axiss", "space" and "ngiss"), then
// every srv_cls row (once with no class when the group has none), then
// sensitivity and sr_type, then every srv_area row, and last, in mode "B"
// outside plan mode, the structure check of the tables below the group.
// A group of action code "S" is loaded and then left alone. The group's
// hard-coded checks and its structure check are cValGrpChecks, made on the
// GroupRow this object fills.
//
// Per group it clears GrpHasEcClass and GrpHasEsClass of the run (the
// station-class check sets them for the validators that follow) and sets
// CurGrpActCode through the act_code field; in mode "O" it also makes the
// group's beam the current beam and deletes the group's earlier findings.
//
// Errors (nimbrel::Error, raised to the front end):
//   7500 "grp Class"   the notice id is not the run's (administrative 15);
//   FixNgR46NtcType's  the 9.11A query fails (run-time 50);
//   7500 "Grp Class"   the srv_cls or srv_area rows cannot be read
//                      (administrative 23, 22);
//   the field's error  a field ends "E" or "F" (administrative 600 to 667,
//                      1658 to 1663); a grp_id without a rule raises 7500
//                      "Error in GetValNo routine" and writes nothing;
//   7500 "grp class"   the structure check cannot count a table (run-time
//                      81, naming that table and carrying the check's error).
// A grp row that cannot be read is reported (run-time 1) and ends the
// group without an error. A database error of the assignment range reaches
// the caller as it is.
//
// The notice database is NtcDbCn of the run (borrowed); every id is bound
// as a parameter.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FieldValidatorFrame.h"
#include "GroupRow.h"
#include "Value.h"
#include "cValGrpChecks.h"

namespace nimbrel {

class cValGrp : public FieldValidatorFrame {
 public:
  // The number of grp columns the loader stores besides grp_id.
  static constexpr size_t kRowColumnCount = 38;

  // Resets the group slots of the current-value store.
  cValGrp();

  void ValGrp(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId);

  // Reads the group's row into the object and the current-value store and
  // publishes its frequency bounds. Status "E" with the triple when the row
  // cannot be read or a value cannot be stored; the columns stored before
  // stay.
  void GetGrpData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                  int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

  // The stored value of a column of the grp row ("act_code", ...); Empty
  // while nothing has filled it. grp_id is GrpId().
  Value Column(std::string_view column) const;
  int32_t GrpId() const { return grp_.GrpId; }
  // The group in hand: its station classes, service areas and facts.
  const GroupRow& Group() const { return grp_; }

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;
  void DuplicateCheck(CheckCall& call) override;
  bool GateHolds(const FieldRule& rule) override;
  bool LookupSkipped(const FieldRule& rule, bool applies) override;
  void FieldStarts(const FieldRule& rule) override;

 private:

  // The srv_cls rows of the group in seq_no order; Status "E" with the
  // triple when they cannot be read (the rows read before stay). Taken from
  // the rows GetGrpData read with the group's row where it read them.
  void GetSrvClsData(int32_t GrpId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status);
  // The srv_area rows of the group in the database's order, and their
  // number into the GroupRow; as above.
  void GetSrvAreaData(int32_t GrpId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                      std::string& Status);
  // CurGrpAssgnMin/Max := the group's lowest and highest assigned
  // frequency, Null without assignments. A database error is raised.
  void GetGrpAssgnFreqRange(int32_t GrpId);

  // The fields of the grp row, each group of its tables under its gate.
  void GroupFields();
  static Value SeqNoValue(int32_t seq_no);
  void StationClassRows();
  void ServiceAreaRows();
  void Structure();
  // A run-time finding of the entry with the block and the triple, then
  // the error raised: the triple as it stood when error_.ErrFlag is "E"
  // (the failed step's own error), else the class's texts; the recorder's
  // error when it could not record.
  [[noreturn]] void FailRunTime(int16_t msg, int16_t val_no, const std::string& rul_id, const char* source,
                                const char* description);
  // An administrative finding of the entry, then the class's texts raised
  // (the recorder's error when it could not record).
  [[noreturn]] void FailAdm(int16_t msg, const char* table, const char* source, const char* description);
  void EirpNomCheck(CheckCall& call);
  // The group's srv_cls rows as stored, by GetSrvClsData's statement, into
  // srv_cls_rows_; false (nothing kept) when they cannot be read.
  bool ReadSrvClsRows(int32_t GrpId);

  // One srv_cls row as read.
  struct SrvClsRow {
    Value seq_no, stn_cls, nat_srv;
  };
  // The rows GetGrpData read with the group's row, for GetSrvClsData; only
  // while srv_cls_read_ (set per group by GetGrpData).
  std::vector<SrvClsRow> srv_cls_rows_;
  bool srv_cls_read_ = false;
  RowKeys keys_;
  MessageBlock block_;
  ErrorBlock error_;
  GroupRow grp_;
  cValGrpChecks checks_{grp_};
  // The stored columns of the grp row, by their place in the loader's list
  // of columns (Empty where nothing was stored); in the object, as it is
  // made once per group.
  std::array<Value, kRowColumnCount> values_;
  Value cur_ctry_;
};

}  // namespace nimbrel
