#pragma once
// FindingBatch: the findings the recorder (cErrMsg) holds back on a server
// connection inside its transaction (the run's), sent as one multi-row
// INSERT into vr_rep_det per kRows findings: a row at a time, each a round
// trip, was most of what a run on a server sent. On a database file, or
// outside a transaction, there is no batch and every finding is written at
// once.
//
// The connection owns the batch (HeldWrites.h) and sends it before any
// statement that is not a plain read (SqlText's EffectOf), and before any
// whose code names a report table (vr_rep_...), so every reader of the report on that
// connection, the recorder's own numbering and the run's end steps among
// them, sees every finding recorded before it; and before the commit. The
// recorder numbers and notes (FatalFindingCache) a held finding as stored;
// a batch that cannot be stored, whatever statement sent it, leaves the
// run's NoticeContext::LostFinding set (the run then keeps nothing), the
// cache emptied, and raises to the statement that sent it.
//
// The INSERT has no ON CONFLICT: a key taken by another writer fails the
// whole statement, which the connection's savepoint around every write
// undoes, so that nothing of the batch stays. A batch of which the database
// stored fewer rows than it held, with no error (a trigger passing rows
// over), fails as well (3197, RowsWritten.h); what it did store goes with
// the run's rollback.

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "HeldWrites.h"
#include "Value.h"

namespace nimbrel {

class Connection;

class FindingBatch final : public HeldWrites {
 public:
  // The columns of a finding, in the order of the insert's values.
  static constexpr size_t kColumns = 13;
  static constexpr std::array<std::string_view, kColumns> kColumnNames{
      "ntc_id",   "val_no",  "rul_id",     "seq_no",     "sever_code", "msg_txt",   "beam_name",
      "emi_rcp",  "grp_id",  "table_name", "field_name", "value_val",  "seq_no_rec"};
  // Findings sent in one statement at most.
  static constexpr size_t kRows = 200;
  using Row = std::array<Value, kColumns>;

  // The batch of cn, made on first use, when cn holds findings back; nullptr
  // when the recorder writes them at once.
  static FindingBatch* On(Connection& cn);

  // Only On() makes one; the connection it is for owns it.
  explicit FindingBatch(Connection& cn) : cn_(cn) {}

  // Holds a finding; a full batch is sent at once. Raises as Send.
  void Add(Row&& row);

  // Runs `read`, a SELECT about the stored findings of one key (notice,
  // val_no, rul_id) alone, without sending the batch first when it holds
  // no finding of that key, on which the answer could then depend. Rul_ids
  // match ignoring ASCII case and trailing blanks, and any that is not
  // plain ASCII matches every other: a batch sent needlessly costs a round
  // trip, one held wrongly would cost a finding.
  template <typename Read>
  auto ReadingKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id, Read read) -> decltype(read());

  bool Holding() const noexcept override { return !values_.empty(); }
  bool Concerns(std::string_view sql) const noexcept override;
  void Send() override;
  void Drop() noexcept override;

 private:
  // The insert of `rows` findings.
  static std::string InsertText(size_t rows);
  // The failure as the run's lost finding (see above).
  static void Lost(const std::exception& e);

  // Whether a held finding may have that key (see ReadingKey).
  bool HoldsKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id) const noexcept;

  Connection& cn_;
  std::vector<Value> values_;  // kColumns a finding
  // While ReadingKey runs a read the batch cannot change.
  bool key_read_ = false;
};

template <typename Read>
auto FindingBatch::ReadingKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id, Read read)
    -> decltype(read()) {
  if (key_read_ || HoldsKey(ntc_id, val_no, rul_id)) return read();
  key_read_ = true;
  try {
    auto result = read();
    key_read_ = false;
    return result;
  } catch (...) {
    key_read_ = false;
    throw;
  }
}

}  // namespace nimbrel
