#include "FindingBatch.h"

#include <cctype>
#include <exception>
#include <memory>

#include "Connection.h"
#include "ErrorTriple.h"
#include "FatalFindingCache.h"
#include "NoticeContext.h"
#include "RowsWritten.h"
#include "SqlText.h"

namespace nimbrel {
namespace {

// Whether the statement's code names a report table (vr_rep_...), in any case.
bool NamesReport(const SqlReader& r) {
  for (size_t i = 0; i < r.Size(); ++i) {
    const SqlReader::Kind kind = r.At(i).kind;
    if (kind != SqlReader::Kind::kWord && kind != SqlReader::Kind::kName) continue;
    std::string name = r.Name(i);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.starts_with("vr_rep_")) return true;
  }
  return false;
}

}  // namespace

FindingBatch* FindingBatch::On(Connection& cn) {
  if (!cn.TakesHeldWrites()) return nullptr;
  if (auto* batch = dynamic_cast<FindingBatch*>(cn.Held())) return batch;
  if (cn.Held() != nullptr) return nullptr;  // another holder's: written at once
  auto batch = std::make_shared<FindingBatch>(cn);
  FindingBatch* held = batch.get();
  cn.SetHeld(std::move(batch));
  return held;
}

void FindingBatch::Add(Row&& row) {
  if (values_.empty()) values_.reserve(kColumns * kRows);
  for (Value& v : row) values_.push_back(std::move(v));
  if (values_.size() >= kColumns * kRows) Send();
}

bool FindingBatch::Concerns(std::string_view sql) const noexcept {
  try {
    // The batch is held on a server connection only (On).
    const SqlReader r(sql, SqlReader::Engine::kServer);
    // Anything but a plain read may write beside the findings, set or undo
    // a savepoint, or end the transaction: the findings must be in first.
    if (EffectOf(r) != StatementEffect::kRead) return !r.Readable() || r.Size() > 0;
    return !key_read_ && NamesReport(r);
  } catch (...) {
    return true;  // unread, it may concern them
  }
}

bool FindingBatch::HoldsKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id) const noexcept {
  const auto folded = [](std::string_view text, std::string& out) {
    out.clear();
    for (const char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) return false;
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return true;
  };
  std::string wanted, held;
  if (!folded(rul_id, wanted)) return Holding();
  for (size_t at = 0; at < values_.size(); at += kColumns) {
    const Value& ntc = values_[at];
    const Value& val = values_[at + 1];
    const Value& rul = values_[at + 2];
    // The recorder binds them so; anything else is taken to match.
    const bool other_notice = ntc.Type() == VType::Long && ntc.RawLong() != ntc_id;
    const bool other_val_no = val.Type() == VType::Integer && val.RawInteger() != val_no;
    if (other_notice || other_val_no) continue;
    if (!rul.IsString() || !folded(rul.RawString(), held) || held == wanted) return true;
  }
  return false;
}

std::string FindingBatch::InsertText(size_t rows) {
  std::string row = "(";
  for (size_t c = 0; c < kColumns; ++c) row += c == 0 ? "?" : ", ?";
  row += ")";
  std::string sql = "INSERT INTO vr_rep_det (";
  for (size_t c = 0; c < kColumns; ++c) {
    if (c > 0) sql += ", ";
    sql += kColumnNames[c];
  }
  sql += ") VALUES ";
  sql.reserve(sql.size() + rows * (row.size() + 2));
  for (size_t r = 0; r < rows; ++r) {
    if (r > 0) sql += ", ";
    sql += row;
  }
  return sql;
}

void FindingBatch::Send() {
  if (values_.empty()) return;
  // Nothing is held from here on, so that the statements below (and a
  // failure's) do not send it again.
  std::vector<Value> values;
  values.swap(values_);
  const size_t rows = values.size() / kColumns;
  try {
    // Most batches are full: one text, prepared once per transaction.
    static const std::string kFull = InsertText(kRows);
    const int64_t stored = rows == kRows ? cn_.Execute(kFull, values) : cn_.Execute(InsertText(rows), values);
    RequireRowsWritten(stored, static_cast<int64_t>(rows), "WriteRepDetRec", "vr_rep_det");
  } catch (const std::exception& e) {
    Lost(e);
    throw;
  }
  values.clear();
  if (values_.empty()) values_.swap(values);  // its room serves the next batch
}

void FindingBatch::Drop() noexcept {
  values_.clear();
  // Its findings were noted as stored.
  FatalFindingCache::OfThread().Forget();
}

void FindingBatch::Lost(const std::exception& e) {
  FatalFindingCache::OfThread().Forget();
  std::string& lost = CurNtc().LostFinding;
  if (!lost.empty()) return;
  int32_t number = 0;
  std::string source, description;
  FillErrorTriple(e, "Routine WriteRepDetRec in cErrMsg class;  ", number, source, description);
  lost = ErrorTripleText(number, source, description);
}

}  // namespace nimbrel
