/*
 * Serves a statement's rows either from rows the connection keeps or from a real statement made on
 * first need. Bind and Reset only clear the decision; the first Step, column query or cell read
 * after them takes it in Start, and it holds until the next Bind or Reset. Kept rows are unpacked
 * one at a time into row_, which the cell readers share.
 */
#include "OdbcGroupRead.h"

#include "CellCodec.h"
#include "Error.h"
#include "OdbcConnection.h"
#include "OdbcStatement.h"

namespace nimbrel {

OdbcGroupRead::OdbcGroupRead(OdbcConnection& cn, std::string_view sql, NoticeWideRead wide)
    : cn_(cn), sql_(sql), wide_(std::move(wide)) {}

Statement& OdbcGroupRead::Direct() const {
  if (!direct_) direct_ = std::make_unique<OdbcStatement>(cn_, sql_);
  return *direct_;
}

void OdbcGroupRead::Bind(std::span<const Value> values) {
  started_ = false;
  on_row_ = false;
  // Stays false if the call below raises, so old values are not run again.
  bound_ = false;
  // A wrong number of values is refused here, as by any statement.
  if (static_cast<int>(values.size()) != wide_.Params()) Direct().Bind(values);
  params_.assign(values.begin(), values.end());
  bound_ = true;
}

void OdbcGroupRead::Start() const {
  if (started_) return;
  started_ = true;
  group_ = {};
  next_ = 0;
  on_row_ = false;
  // Described before anything is bound (a recordset learning its shape),
  // the statement answers for itself.
  direct_active_ = !bound_ || !cn_.KeptGroupRead(sql_, wide_, params_, group_);
  if (direct_active_ && bound_) {
    Statement& direct = Direct();
    // An earlier run may have left this statement open, since Bind does not touch it.
    direct.Reset();
    direct.Bind(params_);
  }
}

bool OdbcGroupRead::Step() {
  Start();
  if (direct_active_) return Direct().Step();
  if (next_ >= group_.rows) {
    on_row_ = false;
    return false;
  }
  // With first 40 and rows 3, three Steps unpack rows 40, 41 and 42; the fourth finds next_ at 3
  // and returns false.
  group_.chunk->rows.Unpack(group_.first + next_++, group_.chunk->columns.size(), row_);
  on_row_ = true;
  return true;
}

// Keeps params_ and bound_, so the next Step runs again with the same values but asks the
// connection afresh.
void OdbcGroupRead::Reset() {
  started_ = false;
  on_row_ = false;
  if (direct_) direct_->Reset();
}

int OdbcGroupRead::ColumnCount() const {
  Start();
  return direct_active_ ? Direct().ColumnCount() : static_cast<int>(group_.chunk->columns.size());
}

const ColumnInfo& OdbcGroupRead::Column(int i) const {
  Start();
  if (direct_active_) return Direct().Column(i);
  const auto& columns = group_.chunk->columns;
  if (i < 0 || static_cast<size_t>(i) >= columns.size()) Raise(err::kSubscript, "OdbcStatement:Describe");
  return columns[static_cast<size_t>(i)];
}

// Call only once Kept() has returned true: group_.chunk is read unchecked.
const Value& OdbcGroupRead::Cell(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= group_.chunk->columns.size()) Raise(err::kSubscript, "OdbcStatement:Get");
  if (!on_row_) Raise(err::kNoCurrentRecord, "OdbcStatement:Get");
  return row_[static_cast<size_t>(i)];
}

bool OdbcGroupRead::Kept() const {
  Start();
  return !direct_active_;
}

Value OdbcGroupRead::Get(int i) { return Kept() ? Cell(i) : Direct().Get(i); }

void OdbcGroupRead::Read(int i, Value& out) {
  if (!Kept()) return Direct().Read(i, out);
  const Value& cell = Cell(i);
  if (cell.IsString()) {
    out.AssignString(cell.RawString());
  } else {
    out = cell;
  }
}

void OdbcGroupRead::AppendCell(int i, std::string& out) {
  if (!Kept()) return Direct().AppendCell(i, out);
  cells::Put(out, Cell(i));
}

bool OdbcGroupRead::IsNull(int i) { return Kept() ? Cell(i).IsNull() : Direct().IsNull(i); }

bool OdbcGroupRead::GetString(int i, std::string& out) {
  if (!Kept()) return Direct().GetString(i, out);
  const Value& cell = Cell(i);
  // Null and non-text cells return false and leave out as it was.
  if (!cell.IsString()) return false;
  out = cell.RawString();
  return true;
}

}  // namespace nimbrel
