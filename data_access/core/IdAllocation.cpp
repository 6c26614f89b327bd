/*
 * Each allocator asks the database for the highest key in use and passes the answer to NextLong or
 * NextInteger, which add one and check the range. Some take the connection as an argument, checked
 * by Require; the others use SharedConnection. Nothing is written, so repeated calls on an
 * unchanged table give the same number, and gaps below the highest key are not filled.
 */
#include "IdAllocation.h"

#include <string>

#include "BasicRuntime.h"
#include "Error.h"
#include "NoticeTables.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr int32_t kReservedIds = 200000000;

Connection& Require(const std::shared_ptr<Connection>& cn, const char* source) {
  if (!cn) Raise(err::kObjectNotSet, source);
  return *cn;
}

// max + 1, 1 for Null; the 32-bit range or 6.
int32_t NextLong(const Value& max, const char* source) {
  // max over no rows is Null rather than a missing row, so an empty table starts at 1.
  if (max.IsNull()) return 1;
  // Added as a double, which holds 2147483648 exactly, so the limit can be tested before CLng
  // narrows the sum.
  const double next = basic::CDbl(max) + 1;
  if (next > 2147483647.0) Raise(err::kOverflow, source);
  return basic::CLng(Value(next));
}

int16_t NextInteger(const Value& max, const char* source) {
  if (max.IsNull()) return 1;
  const double next = basic::CDbl(max) + 1;
  if (next > 32767.0) Raise(err::kOverflow, source);
  return basic::CInt(Value(next));
}

}  // namespace

int32_t GetNewNtcId(const std::shared_ptr<Connection>& cn) {
  const char* source = "GetNewNtcId";
  const Value max = Require(cn, source).Scalar("SELECT max(ntc_id) AS newntc_id FROM notice WHERE ntc_id < ?",
                                                {Value(kReservedIds)});
  const int32_t id = NextLong(max, source);
  // The query skips reserved ids, but the sum can still reach them: a highest id of 199999999
  // gives 200000000, refused here.
  if (id >= kReservedIds) throw Error(err::kOverflow, source, "No notice id below 200000000 is left.");
  return id;
}

int16_t GetNewSeqNo(int32_t grp_id, std::string_view table) {
  const char* source = "GetNewSeqNo";
  // A table name cannot be a bound parameter, so it enters the text through NoticeTableIdent.
  const std::string sql = "SELECT max(seq_no) AS newseq_no FROM " + NoticeTableIdent(table, source) +
                          " WHERE grp_id = ?";
  return NextInteger(SharedConnection(source).Scalar(sql, {Value(grp_id)}), source);
}

int16_t GetNewNtcSeqNo(std::string_view table, int32_t ntc_id) {
  const char* source = "GetNewNtcSeqNo";
  const std::string sql = "SELECT max(seq_no) AS newseq_no FROM " + NoticeTableIdent(table, source) +
                          " WHERE ntc_id = ?";
  return NextInteger(SharedConnection(source).Scalar(sql, {Value(ntc_id)}), source);
}

int32_t GetNewMaskId(const std::shared_ptr<Connection>& cn) {
  const char* source = "GetNewMaskId";
  return NextLong(Require(cn, source).Scalar("SELECT max(mask_id) AS newmask_id FROM mask_info"), source);
}

int32_t GetNewPatternId(const std::shared_ptr<Connection>& cn) {
  const char* source = "GetNewPatternId";
  return NextLong(Require(cn, source).Scalar("SELECT max(pattern_id) AS newpattern_id FROM ant_type"), source);
}

int32_t GetNextrs49No() {
  const char* source = "GetNextrs49No";
  return NextLong(SharedConnection(source).Scalar("SELECT max(rs49ntc_id) AS newntc_id FROM ntwk_syst"), source);
}

}  // namespace nimbrel
