#pragma once
// Recordset: a selection of rows with a current position, in the shape the
// classic engine gave callers: MoveFirst/Last/Next/Previous, Bof/Eof,
// RecordCount, fields by case-insensitive name, AddNew/Edit/Update/Delete with
// EditMode, Bookmark/LastModified and Requery.
//
// Dynaset, dynamic and snapshot kinds read their whole selection when opened;
// a forward-only one reads row by row. A recordset is updatable when its
// statement selects from one table, its kind and lock allow writes and the
// connection is updatable; it writes a row back by the table's primary key,
// else by the engine's row identity (also on SQLite when a key column loads
// as single precision, which would not match the double stored). Rows changed by other statements show
// only after Requery. A row added through the buffer goes to the end of the
// selection; the position returns to where it was before AddNew.
//
// Errors (nimbrel::Error): 3021 no current record (moves past either end,
// fields at Bof/Eof); 3265 unknown field; 3020 SetField/Update outside
// AddNew/Edit; 3027 writing a read-only recordset; 3167 a deleted row;
// 3197 the row to write back is gone, or the table did not take an added
// row and said nothing (a trigger skipped it: RowsWritten.h); 3251 a
// backward move on forward-only; 3146 engine failures.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "PackedRows.h"
#include "RecordsetShape.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {

enum class EditMode : int { None = 0, InProgress = 1, Add = 2 };

class Recordset {
 public:
  using Bookmark = int64_t;

  Recordset(std::shared_ptr<Connection> cn, std::string sql, RecordsetType type, LockType lock,
            std::span<const Value> params = {});
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  RecordsetType Type() const noexcept { return type_; }
  bool Updatable() const noexcept { return shape_->updatable; }
  const std::string& Sql() const noexcept { return sql_; }
  // The table rows are written back to; "" when the selection is not updatable.
  const std::string& BaseTable() const noexcept { return shape_->table; }
  // What the open learnt about its statement; shared by every open of the
  // same text on the connection until the schema changes, so callers may
  // key by it what they derive from the columns alone.
  const std::shared_ptr<const RecordsetShape>& Shape() const noexcept { return shape_; }

  // ---- position --------------------------------------------------------
  bool Bof() const noexcept { return pos_ < 0 || deleted_.empty(); }
  bool Eof() const noexcept;
  // Rows in the selection (all of them for the buffered kinds; those read so
  // far for forward-only). Deleted rows do not count.
  int32_t RecordCount() const noexcept { return live_rows_; }
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  Bookmark GetBookmark() const;
  void SetBookmark(Bookmark b);
  // Bookmark of the row last added or changed; 3021 when none.
  Bookmark LastModified() const;

  // ---- fields ----------------------------------------------------------
  int FieldCount() const noexcept { return static_cast<int>(shape_->columns.size()); }
  const std::string& FieldName(int i) const { return shape_->columns.at(static_cast<size_t>(i)).name; }
  VType FieldType(int i) const { return shape_->columns.at(static_cast<size_t>(i)).type; }
  // -1 when the selection has no such column.
  int FieldIndex(std::string_view name) const noexcept { return shape_->FieldIndex(name); }
  bool HasField(std::string_view name) const noexcept { return FieldIndex(name) >= 0; }
  // The current row's value (the edit buffer's during AddNew/Edit).
  const Value& Field(std::string_view name) const;
  const Value& Field(int i) const;
  // Every field of the current row at once (the edit buffer's during
  // AddNew/Edit), by field index; raises as Field does where there is no
  // current row. Valid until the position, the row or the buffer changes.
  const std::vector<Value>& Fields() const;
  // Sets a field of the edit buffer; 3020 outside AddNew/Edit; 3265 unknown.
  void SetField(std::string_view name, Value v);
  void SetField(int i, Value v);

  // ---- changes ---------------------------------------------------------
  EditMode GetEditMode() const noexcept { return edit_mode_; }
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();

  // Reads the selection again; the position goes to the first row.
  void Requery();
  void Close() noexcept;
  bool IsOpen() const noexcept { return open_; }

 private:
  void Load();
  // Whether this open may write back (its kind, lock and connection allow it).
  bool Writable() const noexcept;
  // Works out what the shape needs before the statement runs (the table
  // written back to, its key in `pk`, the text that reads the rows),
  // leaving in `st` the statement prepared to read the rows.
  std::shared_ptr<RecordsetShape> PlanShape(bool writable, std::unique_ptr<Statement>& st,
                                            std::vector<std::string>& pk) const;
  // The rest, from the statement once it has run (a server's statement is
  // described by its run; asked before it, the driver asks the server).
  void DescribeShape(RecordsetShape& shape, const Statement& st, const std::vector<std::string>& pk) const;
  bool KeyLoadsInexactly(const Statement& st, const std::vector<std::string>& pk) const;
  void FetchNext();
  // Index of the current row; 3021 at either end, 3167 on a deleted row.
  size_t CurrentRow() const;
  size_t RowTotal() const noexcept { return deleted_.size(); }
  // The values of a row, unpacked into out (reusing its storage).
  void Unpack(size_t row, std::vector<Value>& out) const;
  // The current row's values, unpacked once per row visited.
  const std::vector<Value>& CurrentValues() const;
  void Pack(size_t row, std::span<const Value> values);
  void AppendRow(std::span<const Value> values, Value row_id);
  std::vector<Value> KeyOf(size_t row) const;
  void RequireUpdatable(const char* op) const;
  void WriteInsert();
  void WriteUpdate();
  std::string KeyWhere() const;

  std::shared_ptr<Connection> cn_;
  std::string sql_;
  std::vector<Value> params_;
  RecordsetType type_;
  LockType lock_;
  bool open_ = false;

  // The columns, their index and how rows are written back (never null).
  std::shared_ptr<const RecordsetShape> shape_;

  // The rows packed one after another in one buffer (CellCodec.h), so reading
  // a selection allocates no memory per field. A forward-only recordset
  // keeps only its current row. A rewritten row is packed anew at the end.
  PackedRows packed_;
  std::vector<Value> row_ids_;   // the hidden row identity of each row (key_hidden_)
  std::vector<uint8_t> deleted_;
  mutable std::vector<Value> current_;  // the unpacked row current_row_
  mutable int64_t current_row_ = -1;
  int32_t live_rows_ = 0;
  int64_t pos_ = -1;   // -1 BOF; rows_.size() EOF
  std::unique_ptr<Statement> stream_;  // forward-only: the running statement
  bool stream_done_ = true;

  EditMode edit_mode_ = EditMode::None;
  std::vector<Value> buffer_;
  int64_t pos_before_add_ = -1;
  int64_t last_modified_ = -1;
};

}  // namespace nimbrel
