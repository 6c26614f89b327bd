#include "SequenceRenumbering.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Connection.h"
#include "NoticeTables.h"
#include "RecordSetBase.h"
#include "Recordset.h"
#include "StoredRowOrder.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

// One row as the renumbering met it: where the recordset holds it, and what
// it is numbered by.
struct ReadRow {
  Recordset::Bookmark at = 0;
  std::vector<Value> key;  // seq_no, then the columns StoredRowOrder orders by
};

// The owner's rows in the order they are numbered: by number, rows without
// one first, rows of one number by their stored values (StoredRowOrder), so
// that a file and a server number the same rows alike whatever was updated
// or vacuumed. Two rows alike in every column keep the order read: nothing
// tells them apart, and the recordset writes each back by its own identity.
std::vector<ReadRow> NumberingOrder(Recordset& rs, std::string_view table, std::string_view owner_column) {
  std::vector<std::string> names;
  for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.FieldName(i));
  const std::string owner_name = LowerAscii(owner_column);
  const std::string_view alike[] = {owner_name, "seq_no"};
  const std::vector<size_t> stored = StoredOrderColumns(table, names, alike);
  std::vector<ReadRow> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    ReadRow& row = rows.emplace_back();
    row.at = rs.GetBookmark();
    row.key.push_back(rs.Field("seq_no"));
    for (const size_t place : stored) row.key.push_back(rs.Field(static_cast<int>(place)));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ReadRow& a, const ReadRow& b) { return StoredBefore(a.key, b.key); });
  return rows;
}

}  // namespace

void RenumberSeqNoInOrder(std::string_view table, std::string_view owner_column, int32_t owner_id,
                          const std::string& source) {
  try {
    const std::string sql = "SELECT * FROM " + QuoteIdent(table) + " WHERE " + QuoteIdent(owner_column) + " = ?";
    Connection& cn = SharedConnection(source);
    // Row by row, so a failure at a later row (another session's lock, a
    // trigger) would leave the earlier ones renumbered, for the caller to
    // commit.
    WholeOrNothing(cn, "renumbering", [&] {
      auto rs =
          cn.OpenRecordset(sql, RecordsetType::Dynamic, LockType::Optimistic, std::vector<Value>{Value(owner_id)});
      int32_t counter = 0;
      for (const ReadRow& row : NumberingOrder(*rs, table, owner_column)) {
        if (++counter > 32767) Raise(err::kOverflow, source);  // the numbers are 16-bit
        rs->SetBookmark(row.at);
        rs->Edit();
        rs->SetField("seq_no", Value(static_cast<int16_t>(counter)));
        rs->Update();
      }
      rs->Close();
    });
  } catch (...) {
    RaiseAs(source);
  }
}

}  // namespace nimbrel
