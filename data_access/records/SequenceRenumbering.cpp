#include "SequenceRenumbering.h"

#include "Connection.h"
#include "RecordSetBase.h"
#include "Recordset.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {

void RenumberSeqNoInOrder(std::string_view table, std::string_view owner_column, int32_t owner_id,
                          const std::string& source) {
  try {
    const std::string sql =
        "SELECT * FROM " + QuoteIdent(table) + " WHERE " + QuoteIdent(owner_column) + " = ? ORDER BY seq_no";
    Connection& cn = SharedConnection(source);
    // Row by row, so a failure at a later row (another session's lock, a
    // trigger) would leave the earlier ones renumbered, for the caller to
    // commit.
    WholeOrNothing(cn, "renumbering", [&] {
      auto rs =
          cn.OpenRecordset(sql, RecordsetType::Dynamic, LockType::Optimistic, std::vector<Value>{Value(owner_id)});
      int32_t counter = 0;
      while (!rs->Eof()) {
        rs->Edit();
        if (++counter > 32767) Raise(err::kOverflow, source);  // the numbers are 16-bit
        rs->SetField("seq_no", Value(static_cast<int16_t>(counter)));
        rs->Update();
        rs->MoveNext();
      }
      rs->Close();
    });
  } catch (...) {
    RaiseAs(source);
  }
}

}  // namespace nimbrel
