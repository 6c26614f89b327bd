/*
 * Runs a query and walks its rows with a DAO-style cursor, writing edits back through INSERT,
 * UPDATE and DELETE statements it builds. Load takes or works out the shape (columns, key, whether
 * rows can be written) and packs the rows into memory; a forward-only recordset instead keeps its
 * statement open and holds one row at a time. The move, read and write methods share the position,
 * the deletion marks and a cache of one unpacked row. AddNew or Edit must come before SetField,
 * which fills a buffer; Update writes the buffer to the table first and to the held rows only
 * after that succeeded.
 */
#include "Recordset.h"

#include <algorithm>

#include "BasicRuntime.h"
#include "Error.h"
#include "RowsWritten.h"
#include "SqlText.h"

namespace nimbrel {
namespace {

constexpr char kSource[] = "DAO.Recordset";
constexpr char kHiddenKey[] = "nimbrel_row_id_";

// Coerces a value set on a typed field the way the engine would store it,
// so that what the recordset holds after Update matches what a re-read gives.
Value CoerceTo(VType type, Value v) {
  // Null needs no conversion and is allowed here for every type; whether the column takes it is
  // left to the database.
  if (v.IsNullOrEmpty()) return Value::Null();
  try {
    switch (type) {
      case VType::Integer: return Value(basic::CInt(v));
      case VType::Long: return Value(basic::CLng(v));
      case VType::Single: return Value(basic::CSng(v));
      case VType::Double: return Value(basic::CDbl(v));
      case VType::Boolean: return Value(basic::CBool(v));
      case VType::Date: return Value::Date(basic::CDate(v));
      case VType::String: return v.IsString() ? std::move(v) : Value(basic::CStr(v));
      default: return v;
    }
  } catch (const Error&) {
    // Any failed conversion, whatever its own error, reaches the caller as this one code.
    Raise(err::kConversion, kSource);
  }
}

}  // namespace

Recordset::Recordset(std::shared_ptr<Connection> cn, std::string sql, RecordsetType type, LockType lock,
                     std::span<const Value> params)
    : cn_(std::move(cn)), sql_(std::move(sql)), params_(params.begin(), params.end()), type_(type), lock_(lock) {
  Load();
}

Recordset::~Recordset() = default;

bool Recordset::Writable() const noexcept {
  // Says only that writing may be tried. The shape decides in the end, as it also knows the table
  // and its key.
  return type_ != RecordsetType::Snapshot && type_ != RecordsetType::ForwardOnly && lock_ != LockType::ReadOnly &&
         cn_->Updatable();
}

// True when a key column loads as single precision on SQLite, which stores
// the value as a double: the float read back would not find the row.
bool Recordset::KeyLoadsInexactly(const Statement& st, const std::vector<std::string>& pk) const {
  if (cn_->Kind() != Backend::Sqlite) return false;
  for (int i = 0; i < st.ColumnCount(); ++i) {
    const ColumnInfo& c = st.Column(i);
    // For example, 0.1 stored as a double comes back from a float as 0.10000000149, and "= ?" with
    // that value matches no row.
    if (c.type != VType::Single) continue;
    for (const auto& k : pk) {
      // Only the column's name is lowered, so the key names must already be in lower case to
      // match.
      if (basic::LCase(c.name) == k) return true;
    }
  }
  return false;
}

std::shared_ptr<RecordsetShape> Recordset::PlanShape(bool writable, std::unique_ptr<Statement>& st,
                                                     std::vector<std::string>& pk) const {
  auto shape = std::make_shared<RecordsetShape>();
  const SqlReader::Engine engine = cn_->SqlDialect().Reading();
  // When not writable the table stays empty, which skips the key lookup and the hidden column here
  // and leaves the shape not updatable in DescribeShape.
  if (writable) shape->table = PlainSelectTable(sql_, engine);
  const std::string& table = shape->table;
  if (!table.empty()) pk = cn_->PrimaryKey(table);
  // The text is prepared as it stands first, because KeyLoadsInexactly needs its column types; a
  // hidden key then replaces this statement with a second one.
  st = cn_->Prepare(sql_);
  shape->load_sql = sql_;
  if (!table.empty() && !cn_->RowIdColumn().empty() && (pk.empty() || KeyLoadsInexactly(*st, pk))) {
    // Select the engine's row identity too, as a hidden first column, to
    // find the row again when writing.
    shape->load_sql =
        WithFirstColumn(sql_, table + "." + std::string(cn_->RowIdColumn()) + " AS " + kHiddenKey, engine);
    st = cn_->Prepare(shape->load_sql);
    shape->key_hidden = true;
  }
  return shape;
}

void Recordset::DescribeShape(RecordsetShape& shape, const Statement& st, const std::vector<std::string>& pk) const {
  // The hidden key is no field: with it, field 0 is the statement's column 1.
  const int first = shape.key_hidden ? 1 : 0;
  shape.columns.reserve(static_cast<size_t>(std::max(0, st.ColumnCount() - first)));
  for (int i = first; i < st.ColumnCount(); ++i) {
    shape.columns.push_back(st.Column(i));
    // The first of two columns with equal names keeps the entry; the later one can be reached by
    // its number only.
    if (!shape.index.emplace(shape.columns.back().name, static_cast<int>(shape.columns.size()) - 1).second) {
      shape.case_twins = true;
    }
  }
  if (shape.table.empty()) return;
  // Writable only when every column is a column of that table.
  bool all_base = true;
  for (const auto& c : shape.columns) {
    // A column without a known table passes this test; for a server the catalog decides below.
    if (!c.base_table.empty() && c.base_table != shape.table) all_base = false;
  }
  if (all_base && cn_->SqlDialect().server) {
    // A server's driver names no column's table: each column must be one of
    // the table's own by the catalog.
    // (names as the server spells them, the result's in any case).
    const std::vector<std::string> own = cn_->TableColumns(shape.table);
    for (const auto& c : shape.columns) {
      const auto same = [&](const std::string& column) { return basic::LCase(column) == basic::LCase(c.name); };
      if (c.base_table.empty() && std::none_of(own.begin(), own.end(), same)) all_base = false;
    }
  }
  if (all_base && !shape.key_hidden) {
    for (const auto& k : pk) {
      int i = shape.FieldIndex(k);
      // The whole key has to be among the fields. With the key (ntc_id, grp_id) and only grp_id
      // selected, a write could hit rows of other notices, so the recordset is not updatable.
      if (i < 0) {
        all_base = false;
        break;
      }
      shape.key_cols.push_back(i);
    }
    shape.key_names = pk;
  } else if (shape.key_hidden) {
    shape.key_names = {std::string(cn_->RowIdColumn())};
  }
  // A table with neither a key nor a hidden identity ends here with no key columns, and so is
  // read-only.
  shape.updatable = all_base && (shape.key_hidden || !shape.key_cols.empty());
}

namespace {

// The shape of a recordset that is not open (no columns, not updatable).
const std::shared_ptr<const RecordsetShape>& NoShape() {
  static const std::shared_ptr<const RecordsetShape> kNone = std::make_shared<RecordsetShape>();
  return kNone;
}

}  // namespace

void Recordset::Load() {
  // The cached row number must be reset together with the rows, or CurrentValues would go on
  // giving a row of the previous load.
  packed_.Clear();
  current_row_ = -1;
  row_ids_.clear();
  deleted_.clear();
  shape_ = NoShape();
  live_rows_ = 0;
  edit_mode_ = EditMode::None;
  last_modified_ = -1;

  // The shape comes from the connection's cache when this text was opened
  // before in the same schema epoch; read afresh otherwise (described once
  // the statement has run), and kept only when no statement moved the
  // epoch on meanwhile.
  const bool writable = Writable();
  RecordsetShapes& shapes = cn_->Shapes();
  const uint64_t epoch = cn_->SchemaEpoch();
  std::unique_ptr<Statement> st;
  // Whether it is writable is part of the lookup, since the same text may load with a hidden
  // column in one case and without it in the other.
  std::shared_ptr<const RecordsetShape> shape = shapes.Find(sql_, writable, epoch);
  std::shared_ptr<RecordsetShape> fresh;
  std::vector<std::string> pk;
  if (shape) {
    // A known shape already holds the text to load, so the key lookup and the second prepare fall
    // away.
    st = cn_->Prepare(shape->load_sql);
    shape_ = std::move(shape);
  } else {
    fresh = PlanShape(writable, st, pk);
  }
  st->Bind(params_);
  const auto described = [&](const Statement& ran) {
    // With a cached shape there is nothing to describe, and this call does nothing.
    if (!fresh) return;
    DescribeShape(*fresh, ran, pk);
    if (cn_->SchemaEpoch() == epoch) shapes.Keep(sql_, writable, epoch, fresh);
    shape_ = std::move(fresh);
  };

  open_ = true;
  if (type_ == RecordsetType::ForwardOnly) {
    stream_ = std::move(st);
    stream_done_ = false;
    pos_ = -1;
    // Runs the statement up to its first row, so that it can be described next. Without a row,
    // position 0 is already the end.
    FetchNext();
    described(*stream_);
    pos_ = 0;
    return;
  }
  // The first step is taken before the shape is described; the loop below therefore starts on a
  // row already fetched and steps only after packing it.
  bool on_row = st->Step();
  described(*st);
  const bool key_hidden = shape_->key_hidden;
  const int first = key_hidden ? 1 : 0;
  const int n = st->ColumnCount();
  for (; on_row; on_row = st->Step()) {
    std::string& out = packed_.AppendRow();
    for (int i = first; i < n; ++i) st->AppendCell(i, out);
    // Row identities, deletion marks and packed rows are parallel lists with one entry per row;
    // each place that adds a row must keep them in step.
    if (key_hidden) row_ids_.push_back(st->Get(0));
    deleted_.push_back(0);
  }
  live_rows_ = static_cast<int32_t>(RowTotal());
  pos_ = 0;
}

void Recordset::Pack(size_t row, std::span<const Value> values) {
  std::string& out = packed_.StartRow(row);
  for (const auto& v : values) cells::Put(out, v);
  // Without this the next read of the row would still give the values from before the write.
  if (static_cast<int64_t>(row) == current_row_) current_row_ = -1;
}

void Recordset::Unpack(size_t row, std::vector<Value>& out) const {
  packed_.Unpack(row, shape_->columns.size(), out);
}

// The reference points at the one-row cache, so reading another row overwrites what it shows. A
// caller that needs the values longer must copy them.
const std::vector<Value>& Recordset::CurrentValues() const {
  const auto row = CurrentRow();
  if (current_row_ != static_cast<int64_t>(row)) {
    Unpack(row, current_);
    current_row_ = static_cast<int64_t>(row);
  }
  return current_;
}

void Recordset::AppendRow(std::span<const Value> values, Value row_id) {
  std::string& out = packed_.AppendRow();
  for (const auto& v : values) cells::Put(out, v);
  if (shape_->key_hidden) row_ids_.push_back(std::move(row_id));
  deleted_.push_back(0);
  ++live_rows_;
}

// Forward-only: keeps only the current row; at the end it keeps none.
void Recordset::FetchNext() {
  packed_.Clear();
  deleted_.clear();
  current_row_ = -1;
  // Once the end is reached the statement is not stepped again, as a further step could start it
  // anew.
  if (stream_done_ || !stream_ || !stream_->Step()) {
    stream_done_ = true;
    return;
  }
  std::string& out = packed_.AppendRow();
  // Starts at column 0 because a forward-only recordset is never writable and so has no hidden
  // key.
  for (int i = 0; i < stream_->ColumnCount(); ++i) stream_->AppendCell(i, out);
  deleted_.push_back(0);
  // Here this counts the rows fetched so far, not the size of the result.
  ++live_rows_;
}

bool Recordset::Eof() const noexcept { return pos_ >= static_cast<int64_t>(RowTotal()); }

void Recordset::MoveFirst() {
  if (type_ == RecordsetType::ForwardOnly) Raise(err::kNotSupported, kSource);
  edit_mode_ = EditMode::None;
  // At least one live row is also what makes the loop below stop inside the list; MoveLast relies
  // on the same.
  if (live_rows_ == 0) Raise(err::kNoCurrentRecord, kSource);
  pos_ = 0;
  while (deleted_[static_cast<size_t>(pos_)]) ++pos_;
}

void Recordset::MoveLast() {
  if (type_ == RecordsetType::ForwardOnly) Raise(err::kNotSupported, kSource);
  edit_mode_ = EditMode::None;
  if (live_rows_ == 0) Raise(err::kNoCurrentRecord, kSource);
  pos_ = static_cast<int64_t>(RowTotal()) - 1;
  while (deleted_[static_cast<size_t>(pos_)]) --pos_;
}

void Recordset::MoveNext() {
  if (!open_) Raise(err::kObjectInvalid, kSource);
  // Moving on from the last row is allowed and reaches the end; only a further move from there
  // raises.
  if (Eof()) Raise(err::kNoCurrentRecord, kSource);
  edit_mode_ = EditMode::None;
  if (type_ == RecordsetType::ForwardOnly) {
    FetchNext();
    // The one row held is always row 0, however many came before it.
    pos_ = stream_done_ ? 1 : 0;
    if (stream_done_) {  // a placeholder row so that Eof() holds
      deleted_.push_back(1);
      packed_.AppendRow();
    }
    return;
  }
  // Steps over deleted rows: from row 0 with row 1 deleted it goes to row 2, and past the last
  // live row to the end.
  do {
    ++pos_;
  } while (pos_ < static_cast<int64_t>(RowTotal()) && deleted_[static_cast<size_t>(pos_)]);
}

void Recordset::MovePrevious() {
  if (type_ == RecordsetType::ForwardOnly) Raise(err::kNotSupported, kSource);
  if (Bof()) Raise(err::kNoCurrentRecord, kSource);
  edit_mode_ = EditMode::None;
  // May stop at -1, before the first row, when no live row is left in front.
  do {
    --pos_;
  } while (pos_ >= 0 && deleted_[static_cast<size_t>(pos_)]);
}

Recordset::Bookmark Recordset::GetBookmark() const {
  // A bookmark is the row's index. It stays good through inserts and deletes, as new rows go to
  // the end and deleted ones are only marked, but not through Requery, which numbers the rows
  // afresh.
  return static_cast<Bookmark>(CurrentRow());
}

void Recordset::SetBookmark(Bookmark b) {
  if (b < 0 || b >= static_cast<int64_t>(RowTotal()) || type_ == RecordsetType::ForwardOnly) {
    Raise(err::kInvalidBookmark, kSource);
  }
  if (deleted_[static_cast<size_t>(b)]) Raise(err::kRecordDeleted, kSource);
  edit_mode_ = EditMode::None;
  pos_ = b;
}

Recordset::Bookmark Recordset::LastModified() const {
  // Load resets this, so it raises until a row has been added or updated since.
  if (last_modified_ < 0) Raise(err::kNoCurrentRecord, kSource);
  return last_modified_;
}

size_t Recordset::CurrentRow() const {
  if (!open_) Raise(err::kObjectInvalid, kSource);
  if (Bof() || Eof()) Raise(err::kNoCurrentRecord, kSource);
  const auto row = static_cast<size_t>(pos_);
  // Delete leaves the position on the row it removed, so reads raise here until the caller moves.
  if (deleted_[row]) Raise(err::kRecordDeleted, kSource);
  return row;
}

const Value& Recordset::Field(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
  return Field(i);
}

const Value& Recordset::Field(int i) const {
  if (i < 0 || i >= FieldCount()) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
  // During an edit the fields show the buffer, so a value just set reads back in its converted
  // form before Update.
  if (edit_mode_ != EditMode::None) return buffer_[static_cast<size_t>(i)];
  return CurrentValues()[static_cast<size_t>(i)];
}

const std::vector<Value>& Recordset::Fields() const {
  if (edit_mode_ != EditMode::None) return buffer_;
  return CurrentValues();
}

void Recordset::SetField(std::string_view name, Value v) {
  int i = FieldIndex(name);
  if (i < 0) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
  SetField(i, std::move(v));
}

void Recordset::SetField(int i, Value v) {
  if (i < 0 || i >= FieldCount()) throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
  if (edit_mode_ == EditMode::None) Raise(err::kUpdateWithoutEdit, kSource);
  buffer_[static_cast<size_t>(i)] = CoerceTo(shape_->columns[static_cast<size_t>(i)].type, std::move(v));
}

void Recordset::RequireUpdatable(const char*) const {
  if (!open_) Raise(err::kObjectInvalid, kSource);
  // A failed load or a closed recordset is told apart from a read-only one by the order of these
  // two tests.
  if (!shape_->updatable) Raise(err::kReadOnly, kSource);
}

void Recordset::AddNew() {
  RequireUpdatable("AddNew");
  // Fields left unset are inserted as an explicit Null, so a default declared on the column does
  // not apply.
  buffer_.assign(shape_->columns.size(), Value::Null());
  pos_before_add_ = pos_;
  edit_mode_ = EditMode::Add;
}

void Recordset::Edit() {
  RequireUpdatable("Edit");
  // Raises when there is no current row, before the edit mode changes.
  buffer_ = CurrentValues();
  edit_mode_ = EditMode::InProgress;
}

void Recordset::CancelUpdate() {
  if (edit_mode_ == EditMode::None) Raise(err::kUpdateWithoutEdit, kSource);
  // The position needs no restoring, since AddNew does not move it.
  edit_mode_ = EditMode::None;
  buffer_.clear();
}

void Recordset::Update() {
  if (edit_mode_ == EditMode::None) Raise(err::kUpdateWithoutEdit, kSource);
  // When the write raises, the mode and the buffer stay as they are, so the caller can correct a
  // field and call Update again, or cancel.
  if (edit_mode_ == EditMode::Add) WriteInsert();
  else WriteUpdate();
  edit_mode_ = EditMode::None;
  buffer_.clear();
}

std::string Recordset::KeyWhere() const {
  if (shape_->key_hidden) return cn_->RowIdMatch();
  std::string where;
  // The names stand in the same order as key_cols, from which KeyOf takes the values; the two must
  // not drift apart.
  for (const auto& k : shape_->key_names) {
    if (!where.empty()) where += " AND ";
    where += QuoteIdent(k) + " = ?";
  }
  return where;
}

// The values that find the row in its table: its hidden row identity, or its
// primary-key columns as last written.
std::vector<Value> Recordset::KeyOf(size_t row) const {
  if (shape_->key_hidden) return {row_ids_[row]};
  std::vector<Value> key;
  std::vector<Value> values;
  // Reads the held row and not the edit buffer. When an edit turns key 5 into 7, the row is still
  // looked for under 5.
  Unpack(row, values);
  for (int k : shape_->key_cols) key.push_back(values[static_cast<size_t>(k)]);
  return key;
}

void Recordset::WriteInsert() {
  std::string cols;
  std::string marks;
  for (const auto& c : shape_->columns) {
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += QuoteIdent(c.name);
    marks += "?";
  }
  std::string sql = "INSERT INTO " + QuoteIdent(shape_->table) + " (" + cols + ") VALUES (" + marks + ")";
  // The new row's identity is needed to find it again in a later Update or Delete.
  if (shape_->key_hidden) sql += " RETURNING " + std::string(cn_->RowIdColumn());
  auto st = cn_->Prepare(sql);
  st->Bind(buffer_);
  Value row_id;
  bool returned = false;
  // Steps to the end so that the statement is complete before its count of changes is read.
  while (st->Step()) {
    returned = true;
    if (shape_->key_hidden) row_id = st->Get(0);
  }
  // A trigger may skip the row without an error; the selection must not
  // show a row the table lacks.
  RequireRowsWritten(shape_->key_hidden ? (returned ? 1 : 0) : st->Changes(), 1, kSource, shape_->table);
  // The row is kept as it was sent; it is not read back from the table.
  AppendRow(buffer_, std::move(row_id));
  // With 3 rows held, the new one is row 3. A position of 3 (the end) becomes 4, the new end,
  // while a position of 1 stays 1.
  last_modified_ = static_cast<int64_t>(RowTotal()) - 1;
  // The position stays where it was before AddNew (at the end when it was there).
  pos_ = pos_before_add_ >= last_modified_ ? last_modified_ + 1 : pos_before_add_;
}

void Recordset::WriteUpdate() {
  const size_t row = CurrentRow();
  // Refers to the cache, which stays untouched until Pack because KeyOf unpacks into a vector of
  // its own.
  const std::vector<Value>& old = CurrentValues();
  std::string sets;
  std::vector<Value> params;
  const auto& columns = shape_->columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    // Unchanged columns are left out, so a change another writer made to one of them is not
    // overwritten.
    if (buffer_[i].SameAs(old[i])) continue;
    if (!sets.empty()) sets += ", ";
    sets += QuoteIdent(columns[i].name) + " = ?";
    params.push_back(buffer_[i]);
  }
  // Set before the early return: an Update that changed nothing still counts as the last one.
  last_modified_ = pos_;
  if (sets.empty()) return;  // nothing changed: no statement, as the engine does
  // Key values follow the new ones, as WHERE follows SET in the text.
  for (auto& k : KeyOf(row)) params.push_back(std::move(k));
  std::string sql = "UPDATE " + QuoteIdent(shape_->table) + " SET " + sets + " WHERE " + KeyWhere();
  if (shape_->key_hidden) sql += " RETURNING " + std::string(cn_->RowIdColumn());
  auto st = cn_->Prepare(sql);
  st->Bind(params);
  bool returned = false;
  while (st->Step()) {
    returned = true;
    if (shape_->key_hidden) row_ids_[row] = st->Get(0);  // PostgreSQL moves a row it updates
  }
  // No row matched, for instance because another writer deleted it or changed its key. Raising
  // before Pack leaves the held row with its old values.
  if (shape_->key_hidden ? !returned : st->Changes() == 0) Raise(err::kDataChanged, kSource);
  Pack(row, buffer_);
}

void Recordset::Delete() {
  RequireUpdatable("Delete");
  const size_t row = CurrentRow();
  // A pending edit is given up even when the statement then fails.
  edit_mode_ = EditMode::None;
  std::string sql = "DELETE FROM " + QuoteIdent(shape_->table) + " WHERE " + KeyWhere();
  auto st = cn_->Prepare(sql);
  st->Bind(KeyOf(row));
  while (st->Step()) {
  }
  if (st->Changes() == 0) Raise(err::kDataChanged, kSource);
  // Marked rather than removed, so that the indexes of the rows behind it do not shift.
  deleted_[row] = 1;
  --live_rows_;
}

void Recordset::Requery() {
  if (!open_) Raise(err::kObjectInvalid, kSource);
  // Lets go of the old statement before the same text is run again with the same parameters.
  stream_.reset();
  Load();
}

void Recordset::Close() noexcept {
  stream_.reset();
  packed_.Clear();
  row_ids_.clear();
  deleted_.clear();
  current_.clear();
  current_row_ = -1;
  buffer_.clear();
  // From here on the methods that test this flag raise, and Requery cannot reopen the recordset.
  open_ = false;
  edit_mode_ = EditMode::None;
}

}  // namespace nimbrel
