#include "cErrMsg.h"

#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "AddedRunTimeMessages.h"
#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "FatalFindingCache.h"
#include "FindingBatch.h"
#include "NoticeContext.h"
#include "RowsWritten.h"
#include "Statement.h"
#include "ValMsgCache.h"

namespace nimbrel {
namespace {

constexpr char kNoText[] = "??????????????????????";   // no message row for the key
constexpr char kNullText[] = "????????????????????";   // a message row without text
constexpr int kMaxSeqNo = 32767;
// Attempts at a free sequence number when other writers keep taking it.
constexpr int kSeqAttempts = 5;

constexpr char kSelectMessage[] =
    "SELECT sever_code, msg_txt FROM vr_val_msg WHERE \"language\" = ? AND spa_earth = ? AND ntc_code = ?"
    " AND val_no = ? AND rul_id = ? AND seq_no = ?";
constexpr char kSelectMaxSeqNo[] =
    "SELECT max(seq_no) FROM vr_rep_det WHERE ntc_id = ? AND val_no = ? AND rul_id = ?";
constexpr char kSeqNoTaken[] =
    "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no = ? AND rul_id = ? AND seq_no = ?";
// A key taken meanwhile inserts nothing (0 rows) instead of failing, so that
// an open server transaction is not spoilt by the attempt.
constexpr char kInsertFinding[] =
    "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp,"
    " grp_id, table_name, field_name, value_val, seq_no_rec) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
    " ON CONFLICT DO NOTHING";

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

Value TextOrNull(const std::string& s) { return IsBlank(s) ? Value::Null() : Value(s); }
Value TextOrBlank(const std::string& s) { return IsBlank(s) ? Value(" ") : Value(s); }

// A field value as the report stores it: trimmed text, " " for nothing.
Value ValueText(const Value& v) {
  if (v.IsNullOrEmpty()) return Value(" ");
  std::string text = basic::Trim(basic::ToText(v));
  return text.empty() ? Value(" ") : Value(std::move(text));
}

// The group-row number: a number, or null for null, empty or blank.
Value SeqNoRec(const Value& v) {
  if (v.IsNullOrEmpty()) return Value::Null();
  Value trimmed = basic::Trim(v);
  if (trimmed.IsString() && trimmed.RawString().empty()) return Value::Null();
  return Value(basic::CInt(trimmed));
}

// The number of a row within its group as a finding stores it: a whole
// number that fits, else null (a number that is itself the value at fault
// is not repeated as the row's).
Value RowNumber(const Value& v) {
  if (!v.IsNumber()) return Value::Null();
  const double d = v.NumberAsDouble();
  if (d != std::floor(d) || d < -32768 || d > 32767) return Value::Null();
  return Value(static_cast<int16_t>(d));
}

bool IsNullOrBlank(const Value& v) {
  if (v.IsNullOrEmpty()) return true;
  return v.IsString() && IsBlank(v.RawString());
}

// Notice- and group-level validation numbers, whose findings belong to no
// emission direction.
bool TakesNoEmiRcp(int16_t val_no) {
  return val_no < 150 || (val_no >= 200 && val_no <= 499) || (val_no >= 1000 && val_no <= 1029) ||
         val_no == 1060 || val_no == 1061;
}

std::string SourcePrefix(std::string_view member) {
  return fmt::format("Routine {} in cErrMsg class;  ", member);
}

// Runs a member's body; any failure becomes the caller's status and triple.
template <typename Body>
void Guarded(std::string_view member, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
             std::string& ErrFlag, Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    // Whatever the failed statement left, the next question asks the database.
    FatalFindingCache::OfThread().Forget();
    ErrFlag = "E";
    FillErrorTriple(e, SourcePrefix(member), ErrNbr, ErrSrc, ErrDscr);
    std::string& lost = CurNtc().LostFinding;
    if (lost.empty()) lost = ErrorTripleText(ErrNbr, ErrSrc, ErrDscr);
  }
}

std::shared_ptr<Connection> Require(const std::shared_ptr<Connection>& cn, const char* what) {
  if (!cn) Raise(err::kObjectNotSet, what);
  return cn;
}

}  // namespace

void cErrMsg::NoteStop(const RepDetRec& rec, std::string text) {
  CurNtc().LastStop = {.table = basic::Trim(rec.table_name),
                       .field = basic::Trim(rec.field_name),
                       .value = ValueText(rec.value_val).RawString(),
                       .beam = basic::Trim(rec.beam_name),
                       .grp_id = rec.grp_id,
                       .row = rec.seq_no_rec.IsNull() ? std::string() : basic::ToText(rec.seq_no_rec),
                       .text = std::move(text),
                       .unconverted = std::nullopt};
}

bool cErrMsg::GetValMsg(const ValMsgKey& key, std::string& sever_code, std::string& msg_txt) {
  msg_txt.clear();
  auto cn = Require(CurNtc().ValDbCn, "GetValMsg");
  // A run does not write the rules database: a text read once holds for the run.
  ValMsgCache& cache = ValMsgCache::OfThread();
  if (const ValMsgCache::Message* kept = cache.Find(*cn, key)) {
    if (!kept->found) return false;
    sever_code = kept->sever_code;
    msg_txt = kept->msg_txt;
    return true;
  }
  auto st = cn->Prepare(kSelectMessage);
  const std::array<Value, 6> params{Value(key.language), Value(key.spa_earth), Value(key.ntc_code),
                                    Value(key.val_no),   Value(key.rul_id),    Value(key.seq_no)};
  st->Bind(params);
  if (!st->Step()) {
    cache.Keep(*cn, key, {});
    return false;
  }
  const Value sever = st->Get(0);
  const Value text = st->Get(1);
  sever_code = sever.IsNull() ? std::string("?") : basic::ToText(sever);
  msg_txt = text.IsNull() ? std::string(kNullText) : basic::ToText(text);
  cache.Keep(*cn, key, {.found = true, .sever_code = sever_code, .msg_txt = msg_txt});
  return true;
}

void cErrMsg::WriteRepDetRec(int32_t ntcId, RepDetRec& rec) {
  auto cn = Require(CurNtc().NtcDbCn, "WriteRepDetRec");
  // The text, often the longest value of the row, moves instead of being copied.
  FindingBatch::Row row{Value(ntcId),
                        Value(rec.val_no),
                        Value(rec.rul_id),
                        Value(),  // seq_no, below
                        TextOrBlank(rec.sever_code),
                        IsBlank(rec.msg_txt) ? Value(kNoText) : Value(std::move(rec.msg_txt)),
                        TextOrNull(rec.beam_name),
                        TextOrNull(rec.emi_rcp),
                        rec.grp_id == 0 ? Value::Null() : Value(rec.grp_id),
                        TextOrBlank(rec.table_name),
                        TextOrBlank(rec.field_name),
                        ValueText(rec.value_val),
                        SeqNoRec(rec.seq_no_rec)};
  rec.msg_txt.clear();
  // Inside the run's transaction the cache knows the highest number of a key
  // once the database was asked for it: the run alone writes the report.
  FatalFindingCache& cache = FatalFindingCache::OfThread();
  // On a server inside the run's transaction the finding is held and sent
  // with others; the batch goes before anything that could read it.
  FindingBatch* batch = FindingBatch::On(*cn);
  for (int attempt = 0; attempt < kSeqAttempts; ++attempt) {
    int32_t next = 0;
    std::optional<int32_t> last = cache.LastSeqNo(*cn, ntcId, rec.val_no, rec.rul_id);
    if (!last && cache.ReadSeqNos(*cn, ntcId)) last = cache.LastSeqNo(*cn, ntcId, rec.val_no, rec.rul_id);
    if (last) {
      next = *last + 1;
    } else {
      const auto read_max = [&] {
        return cn->Scalar(kSelectMaxSeqNo, {Value(ntcId), Value(rec.val_no), Value(rec.rul_id)});
      };
      const Value max_seq =
          batch != nullptr ? batch->ReadingKey(ntcId, rec.val_no, rec.rul_id, read_max) : read_max();
      next = max_seq.IsNull() ? 1 : basic::CLng(max_seq) + 1;
      cache.SeqNoRead(*cn, ntcId, rec.val_no, rec.rul_id, max_seq);
    }
    if (next > kMaxSeqNo) {
      throw Error(err::kOverflow, "WriteRepDetRec",
                  fmt::format("Overflow: notice {} already has {} findings of val_no {}, rul_id '{}'", ntcId,
                              kMaxSeqNo, rec.val_no, rec.rul_id));
    }
    row[3] = Value(static_cast<int16_t>(next));
    if (batch != nullptr) {
      // Noted as stored: a batch that fails to store it fails the run.
      cache.SeqNoTaken(*cn, ntcId, rec.val_no, rec.rul_id, next);
      cache.Recorded(*cn, ntcId, rec.val_no, row[4], row[6], row[7], row[8], row[12]);
      batch->Add(std::move(row));
      return;
    }
    if (cn->Execute(kInsertFinding, row) > 0) {
      // The run's answers to "is there a fatal finding" follow what it stores.
      cache.SeqNoTaken(*cn, ntcId, rec.val_no, rec.rul_id, next);
      cache.Recorded(*cn, ntcId, rec.val_no, row[4], row[6], row[7], row[8], row[12]);
      return;
    }
    // Nothing stored: someone the cache does not know of took the number,
    // or a trigger skipped the row without an error, which no retry mends.
    if (basic::CDbl(cn->Scalar(kSeqNoTaken, {Value(ntcId), Value(rec.val_no), Value(rec.rul_id), row[3]})) <= 0) {
      RequireRowsWritten(0, 1, "WriteRepDetRec", "vr_rep_det");
    }
    // The next attempt, and every later question, asks the database.
    cache.Forget();
  }
  throw Error(err::kDuplicateKey, "WriteRepDetRec",
              fmt::format("No free sequence number for a finding of notice {}, val_no {}, rul_id '{}': "
                          "other writers kept taking it",
                          ntcId, rec.val_no, rec.rul_id));
}

cErrMsg::RepDetRec cErrMsg::KeyedMessageRow(const char* kind, int16_t MsgSeqNo, int16_t ValNo,
                                            const std::string& RulId, const std::string& BeamName,
                                            const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                                            const std::string& FieldName, const Value& FieldValue) {
  NoticeContext& ctx = CurNtc();
  ctx.AdmMsgKey.rul_id = kind;
  ctx.AdmMsgKey.seq_no = MsgSeqNo;
  ctx.CurMsgSeqNo = MsgSeqNo;
  RepDetRec rec{.val_no = ValNo,
                .rul_id = RulId,
                .sever_code = {},  // GetValMsg, below
                .msg_txt = {},
                .beam_name = BeamName,
                .emi_rcp = EmiRcp,
                .grp_id = GrpId,
                .table_name = TableName,
                .field_name = FieldName,
                .seq_no_rec = Value::Null(),
                .value_val = FieldValue};
  const bool found = GetValMsg(ctx.AdmMsgKey, rec.sever_code, rec.msg_txt);
  // A run-time message this program added, which a site's rules database
  // may not have: the program's own severity and text.
  const AddedRunTimeMessage* added = std::string_view(kind) == "R" ? FindAddedRunTimeMessage(MsgSeqNo) : nullptr;
  if (!found && added != nullptr) {
    rec.sever_code = added->sever_code;
    rec.msg_txt = added->msg_txt;
  }
  return rec;
}

namespace {

// The place a finding names: the caller's, or that of the stored value
// whose error the finding records.
struct FindingPlace {
  int32_t grp_id;
  const std::string& table;
  const std::string& field;
  const Value& value;
  Value row = Value::Null();
};

// The note of a stored value that could not be converted, taken when the
// error being recorded (ErrNbr, ErrDscr) is that value's: the caller,
// reporting where its read stood, does not know the value's place.
std::optional<NoticeContext::UnconvertedValue> TakeUnconverted(int32_t ErrNbr, const std::string& ErrDscr) {
  std::optional<NoticeContext::UnconvertedValue>& noted = CurNtc().Unconverted;
  if (noted && noted->number == ErrNbr && noted->description == ErrDscr) return std::exchange(noted, {});
  return std::nullopt;
}

// The stored value that the run's last stop finding, a run-time finding,
// named, when the error being recorded is still that value's: the step
// recorded the value's error and then failed its field on it, and the
// field's administrative finding is about the same value.
std::optional<NoticeContext::UnconvertedValue> ValueOfLastStop(int32_t ErrNbr, const std::string& ErrDscr) {
  const std::optional<NoticeContext::UnconvertedValue>& named = CurNtc().LastStop.unconverted;
  if (named && named->number == ErrNbr && named->description == ErrDscr) return named;
  return std::nullopt;
}

// The place of a finding: the note's table (where known), field, value
// and row, and its group where known (a beam's check reading its groups'
// assignments reports the value under its own group); else the caller's.
FindingPlace PlaceOf(const std::optional<NoticeContext::UnconvertedValue>& unconverted, int32_t GrpId,
                     const std::string& TableName, const std::string& FieldName, const Value& FieldValue) {
  if (!unconverted) return {GrpId, TableName, FieldName, FieldValue};
  return {unconverted->grp_id != 0 ? unconverted->grp_id : GrpId,
          unconverted->table.empty() ? TableName : unconverted->table, unconverted->field, unconverted->value,
          RowNumber(unconverted->row)};
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// The text of a field's stop, naming the field whose value stopped it. The
// rules' words for a field's stop name that field ("... fatal error in
// c_pfd.freq_max"); a finding that stands at another stored value (the
// lowest frequency the check compared with) names that value's table and
// field, and its text names the same one in the same words. Only the whole
// name "table.field" is replaced; a text that does not hold it stays as it is.
std::string NamingPlace(std::string text, const std::string& table, const std::string& field,
                        const FindingPlace& place) {
  if (IsBlank(table) || IsBlank(field) || IsBlank(place.table) || IsBlank(place.field)) return text;
  // Names of tables and fields are the same in any letter case ("Emiss" is
  // the emission validator's name of emiss).
  const std::string from = basic::LCase(basic::Trim(table) + "." + basic::Trim(field));
  const std::string to = basic::Trim(place.table) + "." + basic::Trim(place.field);
  if (from == basic::LCase(to)) return text;
  std::string lower = basic::LCase(text);
  for (size_t at = lower.find(from); at != std::string::npos; at = lower.find(from, at)) {
    const size_t end = at + from.size();
    if ((at > 0 && IsNameChar(lower[at - 1])) || (end < lower.size() && IsNameChar(lower[end]) && lower[end] != '.')) {
      at = end;
      continue;
    }
    text.replace(at, from.size(), to);
    lower.replace(at, from.size(), basic::LCase(to));
    at += to.size();
  }
  return text;
}

}  // namespace

void cErrMsg::CreateAdmMsg(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                           const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                           int16_t MsgSeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                           std::string& ErrFlag) {
  ErrFlag = ' ';
  // A step that stops on a value it could not read, with the read's error
  // in hand, names that value; so does the stop of a field whose step
  // recorded that error as a run-time finding just before (which stays
  // where the run stopped: it says what failed).
  std::optional<NoticeContext::UnconvertedValue> unconverted = TakeUnconverted(ErrNbr, ErrDscr);
  bool value_recorded = false;
  if (!unconverted) {
    unconverted = ValueOfLastStop(ErrNbr, ErrDscr);
    value_recorded = unconverted.has_value();
  }
  const FindingPlace place = PlaceOf(unconverted, GrpId, TableName, FieldName, FieldValue);
  Guarded("CreateAdmMsg", ErrNbr, ErrSrc, ErrDscr, ErrFlag, [&] {
    RepDetRec rec =
        KeyedMessageRow("A", MsgSeqNo, 0, "A", BeamName, EmiRcp, place.grp_id, place.table, place.field, place.value);
    rec.seq_no_rec = place.row;
    if (unconverted) rec.msg_txt = NamingPlace(std::move(rec.msg_txt), TableName, FieldName, place);
    std::string text = rec.msg_txt;
    WriteRepDetRec(ntcId, rec);
    NoteStop(rec, std::move(text));
    if (unconverted && !value_recorded) CurNtc().ValueStop = CurNtc().LastStop;
  });
}

void cErrMsg::RunTimeMsg(std::string_view member, int32_t ntcId, int16_t ValNo, const std::string& RulId,
                         int16_t MsgSeqNo, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                         const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                         const std::string* ParamMsg, int32_t& ErrNbr, std::string& ErrSrc,
                         std::string& ErrDscr, std::string& ErrFlag) {
  // The error being reported is read before anything can overwrite it.
  const bool with_error_row = ErrNbr > 0;
  const std::string error_text = with_error_row ? fmt::format("Error:{};{}", ErrNbr, ErrDscr) : std::string();
  // An error of a stored value that could not be converted is about that
  // value: the finding names its place.
  const std::optional<NoticeContext::UnconvertedValue> unconverted = TakeUnconverted(ErrNbr, ErrDscr);
  const FindingPlace place = PlaceOf(unconverted, GrpId, TableName, FieldName, FieldValue);
  Guarded(member, ErrNbr, ErrSrc, ErrDscr, ErrFlag, [&] {
    RepDetRec rec = KeyedMessageRow("R", MsgSeqNo, ValNo, RulId, BeamName, EmiRcp, place.grp_id, place.table,
                                    place.field, place.value);
    rec.seq_no_rec = place.row;
    if (ParamMsg != nullptr) rec.msg_txt += " " + *ParamMsg;
    std::string text = rec.msg_txt;
    WriteRepDetRec(ntcId, rec);
    if (with_error_row) {
      rec.msg_txt = error_text;
      WriteRepDetRec(ntcId, rec);
      text += " " + error_text;
    }
    NoteStop(rec, std::move(text));
    if (unconverted) {
      NoticeContext& ctx = CurNtc();
      ctx.LastStop.unconverted = unconverted;
      ctx.ValueStop = ctx.LastStop;
    }
  });
}

void cErrMsg::CreateRunTimeMsg(int32_t ntcId, int16_t ValNo, const std::string& RulId, int16_t MsgSeqNo,
                               const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                               const std::string& TableName, const std::string& FieldName,
                               const Value& FieldValue, int32_t& ErrNbr, std::string& ErrSrc,
                               std::string& ErrDscr, std::string& ErrFlag) {
  RunTimeMsg("CreateRunTimeMsg", ntcId, ValNo, RulId, MsgSeqNo, BeamName, EmiRcp, GrpId, TableName, FieldName,
             FieldValue, nullptr, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void cErrMsg::CreateRunTimeMsgParam(int32_t ntcId, int16_t ValNo, const std::string& RulId, int16_t MsgSeqNo,
                                    const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                                    const std::string& TableName, const std::string& FieldName,
                                    const Value& FieldValue, const std::string& ParamMsg, int32_t& ErrNbr,
                                    std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  RunTimeMsg("CreateRunTimeMsgParam", ntcId, ValNo, RulId, MsgSeqNo, BeamName, EmiRcp, GrpId, TableName,
             FieldName, FieldValue, &ParamMsg, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void cErrMsg::ValMsg(std::string_view member, int32_t ntcId, int16_t ValNo, const std::string& NtcCode,
                     const std::string& RulId, const std::string& MsgEmiRcp, int16_t MsgSeqNo,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                     const Value& SeqNoBgrp, const std::string* ParamMsg, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& ErrFlag) {
  Guarded(member, ErrNbr, ErrSrc, ErrDscr, ErrFlag, [&] {
    const NoticeContext& ctx = CurNtc();
    const ValMsgKey key{ctx.ValLanguage, ctx.SpaEarth, NtcCode, MsgEmiRcp, ValNo, RulId, MsgSeqNo};
    RepDetRec rec{.val_no = ValNo,
                  .rul_id = RulId,
                  .sever_code = {},  // GetValMsg, below
                  .msg_txt = {},
                  .beam_name = BeamName,
                  .emi_rcp = TakesNoEmiRcp(ValNo) ? std::string("x") : EmiRcp,
                  .grp_id = GrpId,
                  .table_name = TableName,
                  .field_name = FieldName,
                  .seq_no_rec = IsNullOrBlank(SeqNoBgrp) ? Value::Null() : SeqNoBgrp,
                  .value_val = FieldValue};
    GetValMsg(key, rec.sever_code, rec.msg_txt);
    if (ParamMsg != nullptr && !IsBlank(*ParamMsg)) {
      if ((*ParamMsg)[0] == ')') {
        rec.msg_txt.append(*ParamMsg, 1);
      } else {
        rec.msg_txt.append(" (").append(*ParamMsg).append(")");
      }
    }
    WriteRepDetRec(ntcId, rec);
  });
}

void cErrMsg::CreateValMsg(int32_t ntcId, int16_t ValNo, const std::string& NtcCode, const std::string& RulId,
                           const std::string& MsgEmiRcp, int16_t MsgSeqNo, const std::string& BeamName,
                           const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                           const std::string& FieldName, const Value& FieldValue, const Value& SeqNoBgrp,
                           int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  ValMsg("CreateValMsg", ntcId, ValNo, NtcCode, RulId, MsgEmiRcp, MsgSeqNo, BeamName, EmiRcp, GrpId, TableName,
         FieldName, FieldValue, SeqNoBgrp, nullptr, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

void cErrMsg::CreateValMsgParam(int32_t ntcId, int16_t ValNo, const std::string& NtcCode,
                                const std::string& RulId, const std::string& MsgEmiRcp, int16_t MsgSeqNo,
                                const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                                const std::string& TableName, const std::string& FieldName,
                                const Value& FieldValue, const Value& SeqNoBgrp, const std::string& ParamMsg,
                                int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                std::string& ErrFlag) {
  ValMsg("CreateValMsgParam", ntcId, ValNo, NtcCode, RulId, MsgEmiRcp, MsgSeqNo, BeamName, EmiRcp, GrpId,
         TableName, FieldName, FieldValue, SeqNoBgrp, &ParamMsg, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
}

}  // namespace nimbrel
