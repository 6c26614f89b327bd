#pragma once
// cErrMsg: the one writer of findings. Each call of a public member turns one
// finding of a validation run into one row of vr_rep_det in the notice
// database (a run-time finding with an error number gets a second row
// carrying "Error:<number>;<description>"). Severity and text come from
// vr_val_msg of the rules database; the caller gives the notice, beam,
// group, table, field and value the finding is about. A routine creates its
// own cErrMsg, calls a member once per finding and lets it go; the object
// keeps nothing between calls.
//
// Connections: NtcDbCn and ValDbCn of the thread's NoticeContext, borrowed.
//
// Members never raise. On any failure, the look-up and the writing of the
// row alike, the member stops, writes nothing more, and reports through the
// caller's status letter and error triple: ErrFlag "E", ErrNbr the error's
// number, ErrSrc "Routine <member> in cErrMsg class;  " + the error's source,
// ErrDscr its description. A finding that cannot be stored is therefore never
// dropped unnoticed (the first such failure of a run is also kept in
// NoticeContext::LostFinding, which the front end ends the run on): that covers a failed insert, a finding whose sequence
// number within its (notice, val_no, rul_id) would pass 32767 (6, overflow),
// a key that other writers keep taking (3022), and an insert that a
// trigger skipped without an error (3197, RowsWritten.h). When another
// writer takes the sequence number between the count and the insert, the
// finding moves to the next free number. On a server inside a transaction
// (a run) findings are held and sent in batches (FindingBatch): a batch that
// cannot be stored, a taken number included, sets LostFinding when it is
// sent, which may be after the member returned.
//
// A message key without a row in vr_val_msg gives severity " " and the text
// "??????????????????????" (22); a row whose msg_txt is null gives
// "????????????????????" (20) and a null sever_code gives "?".
//
// Every member also leaves ErrFlag, ErrNbr, ErrSrc and ErrDscr as the caller
// passed them when it succeeds, except CreateAdmMsg, which sets ErrFlag " "
// first. The administrative and run-time members set rul_id and seq_no of
// NoticeContext::AdmMsgKey and CurMsgSeqNo to the message they record, and
// keep a finding they stored in NoticeContext::LastStop.

#include <cstdint>
#include <string>
#include <string_view>

#include "ValMsgKey.h"
#include "Value.h"

namespace nimbrel {

class cErrMsg {
 public:
  // An administrative finding: val_no 0, rul_id "A", text number MsgSeqNo of
  // the administrative key, no group-row number. When the error holders
  // hold the error of a stored value noted in NoticeContext::Unconverted,
  // the finding names that value's place as CreateRunTimeMsg does; so it
  // does when they hold the error that the last stop finding, a run-time
  // finding of such a value, recorded (the field whose step recorded it
  // stops on it), which then stays the context's ValueStop. Its text is
  // then the rules' text for the field that stopped with that field's
  // name ("table.field", where the text holds it) replaced by the value's,
  // so that the text names the field the row names.
  void CreateAdmMsg(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                    const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                    int16_t MsgSeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& ErrFlag);

  // A run-time finding: the given ValNo and RulId, text number MsgSeqNo of
  // the run-time key; with ErrNbr above 0 a second row "Error:" + ErrNbr +
  // ";" + ErrDscr under the next sequence number. When the error is the
  // stored value noted in NoticeContext::Unconverted (ErrNbr and ErrDscr
  // its own), the finding names that value's table (where known), field
  // and value instead of TableName, FieldName and FieldValue, its group
  // (where known) instead of GrpId and its row's number as the finding's
  // row; the note is used up and the finding becomes the context's
  // ValueStop as well as its LastStop.
  void CreateRunTimeMsg(int32_t ntcId, int16_t ValNo, const std::string& RulId, int16_t MsgSeqNo,
                        const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                        const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                        int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  // A validation finding of rule RulId of ValNo, its text looked up by the
  // run's language and SpaEarth, NtcCode, ValNo, RulId and MsgSeqNo
  // (MsgEmiRcp is carried only). SeqNoBgrp, the number of the group-level row
  // the finding is about, is stored unless null or blank. For the notice-
  // and group-level val_no ranges the row's emi_rcp is "x".
  void CreateValMsg(int32_t ntcId, int16_t ValNo, const std::string& NtcCode, const std::string& RulId,
                    const std::string& MsgEmiRcp, int16_t MsgSeqNo, const std::string& BeamName,
                    const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                    const std::string& FieldName, const Value& FieldValue, const Value& SeqNoBgrp,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

  // As CreateValMsg; the text gets " (" + ParamMsg + ")", or, when ParamMsg
  // begins with ")", ParamMsg without that character; a blank ParamMsg adds
  // nothing.
  void CreateValMsgParam(int32_t ntcId, int16_t ValNo, const std::string& NtcCode, const std::string& RulId,
                         const std::string& MsgEmiRcp, int16_t MsgSeqNo, const std::string& BeamName,
                         const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                         const std::string& FieldName, const Value& FieldValue, const Value& SeqNoBgrp,
                         const std::string& ParamMsg, int32_t& ErrNbr, std::string& ErrSrc,
                         std::string& ErrDscr, std::string& ErrFlag);

  // As CreateRunTimeMsg; the text gets " " + ParamMsg (also when empty).
  void CreateRunTimeMsgParam(int32_t ntcId, int16_t ValNo, const std::string& RulId, int16_t MsgSeqNo,
                             const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                             const std::string& TableName, const std::string& FieldName,
                             const Value& FieldValue, const std::string& ParamMsg, int32_t& ErrNbr,
                             std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

 private:
  // One finding before it is written.
  struct RepDetRec {
    int16_t val_no = 0;
    std::string rul_id;
    std::string sever_code;
    std::string msg_txt;
    std::string beam_name;
    std::string emi_rcp;
    int32_t grp_id = 0;
    std::string table_name;
    std::string field_name;
    Value seq_no_rec;
    Value value_val;
  };

  // Severity and text of a key, false when the rules database has no row
  // for it; raises on database failures.
  static bool GetValMsg(const ValMsgKey& key, std::string& sever_code, std::string& msg_txt);
  // The row of administrative ("A") or run-time ("R") message MsgSeqNo with
  // its severity and text, the message's key set in the context; raises on
  // database failures.
  static RepDetRec KeyedMessageRow(const char* kind, int16_t MsgSeqNo, int16_t ValNo, const std::string& RulId,
                                   const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                                   const std::string& TableName, const std::string& FieldName,
                                   const Value& FieldValue);
  // Stores the finding under the next free sequence number; raises when it
  // cannot. Takes rec.msg_txt, which is left empty; the rest stays.
  static void WriteRepDetRec(int32_t ntcId, RepDetRec& rec);

  // Keeps a stored administrative or run-time finding as the run's last stop.
  static void NoteStop(const RepDetRec& rec, std::string text);

  static void RunTimeMsg(std::string_view member, int32_t ntcId, int16_t ValNo, const std::string& RulId,
                         int16_t MsgSeqNo, const std::string& BeamName, const std::string& EmiRcp,
                         int32_t GrpId, const std::string& TableName, const std::string& FieldName,
                         const Value& FieldValue, const std::string* ParamMsg, int32_t& ErrNbr,
                         std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
  static void ValMsg(std::string_view member, int32_t ntcId, int16_t ValNo, const std::string& NtcCode,
                     const std::string& RulId, const std::string& MsgEmiRcp, int16_t MsgSeqNo,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                     const Value& SeqNoBgrp, const std::string* ParamMsg, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
};

}  // namespace nimbrel
