#include "RecordSetBase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "BasicRuntime.h"
#include "EngineFailure.h"
#include "Error.h"
#include "RecordSetSqlText.h"
#include "Renumbering.h"
#include "StoredValueError.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

// Runs one step of a member that passes over every failure (family F).
template <class F>
void Quietly(bool quiet, F&& step) {
  if (!quiet) {
    step();
    return;
  }
  try {
    step();
  } catch (...) {  // the family ignores every failure of the step
  }
}

[[noreturn]] void ItemNotFound(std::string_view column) {
  throw Error(err::kItemNotFound, "DAO.Fields",
              Error::StandardText(err::kItemNotFound) + " (" + std::string(column) + ")");
}

}  // namespace

// What the last plain read of a class found for its statement text: the
// shape the connection's Find answered and the column map MapColumns gave
// for it. A class reads the same text once per group, and hashing the text
// and the map key again each time cost more than many small reads' rows.
// It answers only for the same connection (alive: the weak reference tells
// a new connection at a closed one's address apart), the same schema epoch
// and the same generation of the connection's shapes (no shape kept or
// dropped since, so Find would answer the same shape), the same kind and
// the same text; anything else goes through Find and MapColumns again. One
// slot per class (a few classes may share one and only miss more), per
// thread, as the connections are used.
struct RecordSetBase::PlainReadMemo {
  const RecordSetDef* def = nullptr;
  const Connection* cn_address = nullptr;
  std::weak_ptr<const Connection> cn;
  uint64_t epoch = 0;
  uint64_t generation = 0;
  bool writable = false;
  std::string sql;
  std::shared_ptr<const RecordsetShape> shape;
  std::shared_ptr<const ColumnMap> map;

  static PlainReadMemo& Of(const RecordSetDef& def) {
    constexpr size_t kSlots = 128;
    thread_local std::array<PlainReadMemo, kSlots> slots;
    const auto p = reinterpret_cast<uintptr_t>(&def);
    return slots[((p >> 3) * 0x9E3779B97F4A7C15ull) >> 57];
  }

  bool Answers(const RecordSetDef& d, Connection& c, bool w, uint64_t e, const std::string& text) const noexcept {
    return def == &d && cn_address == &c && e != 0 && epoch == e && writable == w &&
           generation == c.Shapes().Generation() && !cn.expired() && sql == text;
  }

  void Remember(const RecordSetDef& d, Connection& c, bool w, uint64_t e, const std::string& text,
                const std::shared_ptr<const RecordsetShape>& s, const std::shared_ptr<const ColumnMap>& m) {
    def = &d;
    cn_address = &c;
    cn = c.weak_from_this();
    epoch = e;
    generation = c.Shapes().Generation();
    writable = w;
    sql = text;
    shape = s;
    map = m;
  }
};

void RaiseAs(std::string_view source) {
  try {
    throw;
  } catch (const Error& e) {
    RaiseWithEngineError(e, std::string(source));
  }
}

void RaiseAsUnlessEmpty(std::string_view source) {
  try {
    throw;
  } catch (const Error& e) {
    if (IsEmptyEngineError(e)) return;
    RaiseWithEngineError(e, std::string(source));
  }
}

RecordSetBase::RecordSetBase(const RecordSetDef& def) : orderby_(def.initial_order), def_(def) {}

RecordSetBase::~RecordSetBase() = default;

std::string RecordSetBase::Source(std::string_view member) const {
  std::string s(def_.source);
  s += ':';
  s += member;
  return s;
}

void RecordSetBase::CheckMerge(std::string_view member, std::string_view text) const {
  if (Tamblin().gMergeOption) throw Error(kMergeRefused, Source(member), std::string(text));
}

Recordset& RecordSetBase::Rs() const {
  if (!rs_) Raise(err::kObjectNotSet, std::string(def_.class_name));
  return *rs_;
}

Connection& RecordSetBase::Cn() {
  const auto& cn = Tamblin().gCn;
  if (!cn) Raise(err::kObjectNotSet, "gCn");
  return *cn;
}

Value RecordSetBase::KeyValue(const Value& v, KeyBind bind) {
  switch (bind) {
    case KeyBind::Long: return Value(basic::CLng(v));
    case KeyBind::Integer: return Value(basic::CInt(v));
    case KeyBind::Double: return Value(basic::CDbl(v));
    case KeyBind::Text: return Value(basic::CStr(v));  // Null raises 94, as a missing key must
    case KeyBind::Literal: break;
  }
  std::string text = basic::CStr(v);
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    text = basic::Replace(std::string_view(text).substr(1, text.size() - 2), "''", "'");
  }
  return Value(std::move(text));
}

// ---- opening and loading ----------------------------------------------------

std::string RecordSetBase::OrderByList() {
  if (orderby_.empty()) return NanAsNullOrder(Cn(), def_.table, def_.default_order);
  return NanAsNullOrder(Cn(), def_.table, CheckedOrderBy(Cn(), def_.table, orderby_, Source(def_.members.init)));
}

void RecordSetBase::InitKeys(std::span<const Value> keys) { InitKeysOn(def_.table, keys, def_.members.init); }

void RecordSetBase::KeySelection(std::string_view table, std::span<const Value> keys, std::string& sql,
                                 std::vector<Value>& params) {
  sql = "SELECT * FROM ";
  sql += table;
  params.clear();
  std::string order;
  const size_t n = std::min(keys.size(), def_.keys.size());
  for (size_t i = 0; i < n; ++i) {
    if ((i > 0 || def_.null_first_key) && keys[i].IsNull()) {
      if (i + 1 == def_.keys.size()) order = OrderByList();
      continue;
    }
    sql += params.empty() ? " WHERE " : " AND ";
    sql += def_.keys[i].column;
    sql += " = ?";
    params.push_back(KeyValue(keys[i], def_.keys[i].bind));
  }
  if (!order.empty()) sql += " ORDER BY " + order;
}

void RecordSetBase::InitKeysOn(std::string_view table, std::span<const Value> keys, std::string_view member) {
  try {
    std::string sql;
    std::vector<Value> params;
    KeySelection(table, keys, sql, params);
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs(Source(member));
  }
}

bool RecordSetBase::ReadKeysPlain(std::span<const Value> keys, std::vector<std::shared_ptr<Record>>& rows) {
  rows.clear();
  std::string sql;
  std::vector<Value> params;
  try {
    KeySelection(def_.table, keys, sql, params);
  } catch (...) {
    return false;
  }
  return ReadRowsPlain(sql, params, rows);
}

bool RecordSetBase::ReadRowsPlain(const std::string& sql, std::span<const Value> params,
                                  std::vector<std::shared_ptr<Record>>& rows, size_t max_rows) {
  rows.clear();
  // AfterLoad may ask the column map (MapsColumn) of the read's shape; an
  // open selection gets its own map back afterwards.
  struct KeepMap {
    RecordSetBase& set;
    std::shared_ptr<const ColumnMap> map = set.map_;
    std::span<const ColumnDef> columns = set.columns_;
    ~KeepMap() {
      if (!set.rs_) return;
      set.map_ = std::move(map);
      set.columns_ = columns;
    }
  } keep{*this};
  try {
    Connection& cn = Cn();
    // The kind OpenSelection opens (a Recordset of that kind may write).
    const bool writable = cn.Updatable() && !def_.force_snapshot;
    const uint64_t epoch = cn.SchemaEpoch();
    PlainReadMemo& memo = PlainReadMemo::Of(def_);
    const bool remembered = memo.Answers(def_, cn, writable, epoch, sql);
    const std::shared_ptr<const RecordsetShape> shape =
        remembered ? memo.shape : cn.Shapes().Find(sql, writable, epoch);
    if (!shape) return false;
    auto st = cn.Prepare(shape->load_sql);
    st->Bind(params);
    const int first = shape->key_hidden ? 1 : 0;
    if (st->ColumnCount() != first + static_cast<int>(shape->columns.size())) return false;
    if (remembered) {
      map_ = memo.map;
      columns_ = map_->columns;
    } else {
      MapColumns(shape);
      memo.Remember(def_, cn, writable, epoch, sql, shape, map_);
    }
    const ColumnMap& map = *map_;
    Statement& read = *st;
    while ((max_rows == 0 || rows.size() < max_rows) && read.Step()) {
      if (map.plain_lacks_column) {
        rows.clear();
        return false;
      }
      std::shared_ptr<Record> rec = def_.new_record();
      // The fields' values go straight into the record's columns.
      rec->LoadNewRow(read, first, map.plain_loads);
      AfterLoad(*rec);
      rows.push_back(std::move(rec));
    }
    return true;
  } catch (...) {  // the record set meets the same fault and tells it
    rows.clear();
    return false;
  }
}

void RecordSetBase::OpenSelection(std::string sql, std::vector<Value> params, bool load, bool snapshot) {
  Connection& cn = Cn();
  const bool dynamic = cn.Updatable() && !def_.force_snapshot && !snapshot;
  auto rs = cn.OpenRecordset(sql, dynamic ? RecordsetType::Dynamic : RecordsetType::Snapshot,
                             dynamic ? LockType::Optimistic : LockType::ReadOnly, params);
  // Only a successful open replaces the earlier selection.
  rs_ = std::move(rs);
  sql_ = std::move(sql);
  MapColumns(rs_->Shape());
  if (rs_->Bof() && rs_->Eof()) return;
  rs_->MoveLast();
  rs_->MoveFirst();
  if (load && !rs_->Eof()) LoadRecord();
}

std::shared_ptr<const RecordSetBase::ColumnMap> RecordSetBase::ReadColumnMap(
    const std::shared_ptr<const RecordsetShape>& shape) const {
  auto map = std::make_shared<ColumnMap>();
  map->shape = shape;
  map->columns = columns_;
  map->field_of.assign(columns_.size(), -1);
  map->trim.assign(columns_.size(), 0);
  for (size_t i = 0; i < columns_.size(); ++i) {
    map->field_of[i] = shape->FieldIndex(columns_[i].name);
    if (map->field_of[i] >= 0) continue;
    for (const auto& alias : def_.aliases) {
      if (alias.column == columns_[i].name) {
        map->field_of[i] = shape->FieldIndex(alias.fallback);
        map->trim[i] = alias.trim ? 1 : 0;
      }
    }
  }
  map->reposition_field = def_.reposition_column.empty() ? -1 : shape->FieldIndex(def_.reposition_column);
  for (size_t i = 0; i < columns_.size(); ++i) {
    if ((columns_[i].flags & col::kNoLoad) != 0) continue;
    if (map->field_of[i] >= 0) {
      map->plain_loads.push_back(Record::RowLoad(columns_[i], i, map->field_of[i], map->trim[i] != 0));
    } else if (!def_.skip_missing_on_load) {
      map->plain_lacks_column = true;
    }
  }
  return map;
}

void RecordSetBase::MapColumns(const std::shared_ptr<const RecordsetShape>& shape) {
  // Field positions are looked up once per class and statement shape, not
  // once per open or row. The maps are kept per thread, as the connections
  // whose shapes they key by are used; a map holds its shape, so a shape's
  // address is never reused while a map names it. A shape the connection has
  // dropped (schema change) is no longer handed out, so its map is no longer
  // found; the cache starts again empty when full.
  struct Key {
    const RecordSetDef* def;
    const void* shape;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return std::hash<const void*>()(k.def) * 31 + std::hash<const void*>()(k.shape);
    }
  };
  constexpr size_t kMaxMaps = 1024;
  thread_local std::unordered_map<Key, std::shared_ptr<const ColumnMap>, KeyHash> maps;
  const Key key{&def_, shape.get()};
  if (auto it = maps.find(key); it != maps.end()) {
    map_ = it->second;
    columns_ = map_->columns;
    return;
  }
  if (columns_.empty()) columns_ = def_.new_record()->Columns();
  map_ = ReadColumnMap(shape);
  if (maps.size() >= kMaxMaps) maps.clear();
  maps.emplace(key, map_);
}

StoredValueError RecordSetBase::InThisRow(const StoredValueError& e, const std::vector<Value>& row) const {
  // The row's group and its number within the group as the row holds them
  // (read before any conversion: the value at fault may be one of them).
  const auto held = [&](std::string_view name) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      const int f = map_->field_of[i];
      if (columns_[i].name == name && f >= 0 && static_cast<size_t>(f) < row.size()) {
        return row[static_cast<size_t>(f)];
      }
    }
    return Value::Null();
  };
  const Value grp_id = held("grp_id");
  const bool whole_group = grp_id.Type() == VType::Integer || grp_id.Type() == VType::Long;
  return e.InTable(def_.table).InRow(whole_group ? basic::CLng(grp_id) : 0, held("seq_no"));
}

void RecordSetBase::LoadRecord() {
  Recordset& rs = Rs();
  current_ = def_.new_record();
  Record& rec = *current_;
  // The row's values, taken at the first column that reads them (where
  // there is no current row, each such column fails as its field read would).
  const std::vector<Value>* row = nullptr;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if ((columns_[i].flags & col::kNoLoad) != 0) continue;
    try {
      const int f = map_->field_of[i];
      if (f < 0) {
        if (def_.skip_missing_on_load) continue;
        ItemNotFound(columns_[i].name);
      }
      if (row == nullptr) row = &rs.Fields();
      // A requery after a schema change may leave fewer fields than mapped.
      if (static_cast<size_t>(f) >= row->size()) {
        throw Error(err::kItemNotFound, "DAO.Fields", Error::StandardText(err::kItemNotFound));
      }
      const Value& field = (*row)[static_cast<size_t>(f)];
      try {
        if (map_->trim[i] != 0) rec.LoadAt(i, basic::Trim(field));
        else rec.LoadAt(i, field);
      } catch (const StoredValueError& e) {
        if (keep_unconverted_) {
          rec.HoldAsStoredAt(i, e.Stored());
          continue;
        }
        throw InThisRow(e, *row);
      }
    } catch (...) {
      if (def_.load_failure == LoadFailure::Raise) throw;
      if (def_.load_failure == LoadFailure::EndSilently) break;
    }
  }
  AfterLoad(rec);
}

// ---- writing ----------------------------------------------------------------

void RecordSetBase::WriteColumns() {
  Recordset& rs = Rs();
  if (!current_) Raise(err::kObjectNotSet, std::string(def_.class_name));
  Record& rec = *current_;
  BeforeWrite(rec);
  for (size_t i = 0; i < columns_.size(); ++i) {
    if ((columns_[i].flags & col::kNoWrite) != 0) continue;
    const int f = map_->field_of[i];
    if (f < 0) {
      if (def_.skip_missing_on_write) continue;
      ItemNotFound(columns_[i].name);
    }
    rs.SetField(f, rec.WriteValueAt(i));
  }
}

void RecordSetBase::WriteRecord() {
  Recordset& rs = Rs();
  if (rs.GetEditMode() != EditMode::Add) rs.Edit();
  WriteColumns();
  rs.Update();
}

void RecordSetBase::SaveRow() {
  try {
    Recordset& rs = Rs();
    const SetFamily family = def_.family;
    if (family != SetFamily::B && family != SetFamily::D) {
      WriteRecord();
      return;
    }
    const bool adding = rs.GetEditMode() == EditMode::Add;
    if (family == SetFamily::D) {
      if (rs.GetEditMode() == EditMode::None) rs.Edit();
      WriteColumns();
      rs.Update();
    } else {
      WriteRecord();
    }
    if (adding && def_.b_save_requery) {
      // An added row shows in the selection only after a requery; it is the
      // last row there.
      rs.Requery();
      if (!rs.Eof()) rs.MoveLast();
    } else if (!adding && family == SetFamily::B) {
      rs.SetBookmark(rs.LastModified());
    }
  } catch (...) {
    if (def_.save_passes_empty_engine_error) RaiseAsUnlessEmpty(Source(def_.members.save));
    else RaiseAs(Source(def_.members.save));
  }
}

void RecordSetBase::AddNewKeys(std::span<const Value> keys) {
  try {
    CheckMergeAddNew(def_.members.add_new);
    if (!rs_) {
      std::vector<Value> first(def_.keys.size(), Value::Null());
      if (!keys.empty()) first[0] = keys[0];
      InitKeys(first);
    }
    Recordset& rs = Rs();
    rs.AddNew();
    for (size_t i = 0; i < keys.size() && i < def_.keys.size(); ++i) {
      const KeyBind bind = def_.keys[i].bind;
      rs.SetField(def_.keys[i].column,
                  bind == KeyBind::Text || bind == KeyBind::Literal ? Value(basic::CStr(keys[i]))
                                                                    : KeyValue(keys[i], bind));
    }
    LoadRecord();
  } catch (...) {
    RaiseAs(Source(def_.members.add_new));
  }
}

// ---- deleting -----------------------------------------------------------------

void RecordSetBase::DeleteOwnRow() {
  // Every record set refuses deletions under the merge option.
  CheckMergeRemove(def_.members.merge_remove_all);
  Rs().Delete();
}

void RecordSetBase::RemoveRow() {
  try {
    CheckMergeRemove(def_.members.merge_remove);
    Recordset& rs = Rs();
    if (def_.remove_skips_end && rs.Eof()) return;
    const SetFamily family = def_.family;
    // The row and what hangs on it go together or not at all: a row left
    // naming the deleted one would be inherited by the next row given its
    // number.
    WholeOrNothing(Cn(), "record_remove", [&] {
      RemoveDependants();
      if (family != SetFamily::C && family != SetFamily::C2) rs.Edit();
      rs.Delete();
    });
  } catch (...) {
    RaiseAs(Source(def_.members.remove));
  }
}

void RecordSetBase::SplitNumberedRow(int32_t old_grp_id, int16_t old_seq, int32_t new_grp_id, int16_t new_seq,
                                     std::string_view row_member, std::string_view children_member) {
  Recordset& rs = Rs();
  bool row_written = false;
  try {
    WholeOrNothing(Cn(), "split_row", [&] {
      try {
        MoveNumberedChildren(def_.table, old_grp_id, old_seq, new_grp_id, new_seq);
      } catch (...) {
        RaiseAs(Source(children_member));
      }
      // The row last, through the selection: its buffer then holds the new
      // key only once nothing else can fail but the commit.
      try {
        if (rs.GetEditMode() != EditMode::Add) rs.Edit();
        rs.SetField("grp_id", Value(new_grp_id));
        rs.SetField("seq_no", Value(new_seq));
        rs.Update();
        row_written = true;
      } catch (...) {
        RaiseAs(Source(row_member));
      }
    });
  } catch (...) {
    // The selection must not keep a key the database does not hold: a
    // later write would find the row by it.
    try {
      if (rs.GetEditMode() == EditMode::InProgress) rs.CancelUpdate();
      if (row_written) rs.Requery();
    } catch (const Error&) {  // the caller learns of the first failure
    }
    throw;
  }
}

void RecordSetBase::RemoveAllOfNotice() {
  CheckMergeRemove(def_.members.merge_remove_all);
  Recordset& rs = Rs();
  if (rs.Bof() && rs.Eof()) return;
  if (def_.notice_wide_remove_all.from_first_row) rs.MoveFirst();
  // At the end of rows the field read raises 3021 (no current record).
  const Value ntc_id = rs.Field("ntc_id");
  if (!ntc_id.IsNull()) def_.notice_wide_remove_all.delete_rows(basic::CLng(ntc_id));
}

void RecordSetBase::RemoveAllRows() {
  try {
    if (def_.family == SetFamily::F && def_.notice_wide_remove_all.delete_rows == nullptr) return;
    // All of the selection or none of it.
    WholeOrNothing(Cn(), "record_remove_all", [&] { RemoveEachRow(); });
  } catch (...) {
    RaiseAs(Source(def_.members.remove_all));
  }
}

void RecordSetBase::RemoveEachRow() {
  if (def_.notice_wide_remove_all.delete_rows != nullptr) {
    RemoveAllOfNotice();
    return;
  }
  switch (def_.family) {
    case SetFamily::A:
    case SetFamily::Own: {
      CheckMergeRemove(def_.members.merge_remove_all);
      Recordset& rs = Rs();
      if (rs.Eof()) return;
      rs.MoveFirst();
      while (!rs.Eof()) {
        rs.Delete();
        rs.MoveNext();
        if (!rs.Eof()) LoadRecord();
      }
      return;
    }
    case SetFamily::B:
    case SetFamily::D:
    case SetFamily::E: {
      Recordset& rs = Rs();
      if (def_.family == SetFamily::D ? (rs.Bof() && rs.Eof()) : rs.Eof()) return;
      rs.MoveFirst();
      while (!rs.Eof()) {
        if (def_.family == SetFamily::E) DeleteOwnRow();
        else RemoveRow();
        rs.MoveNext();
      }
      return;
    }
    case SetFamily::C:
    case SetFamily::C2: {
      // From wherever the set stands: a set moved to its last row loses
      // only that row.
      Recordset& rs = Rs();
      while (!rs.Eof()) {
        RemoveRow();
        rs.MoveNext();
      }
      return;
    }
    case SetFamily::F:
      return;
  }
}

// ---- moving -------------------------------------------------------------------

Value RecordSetBase::SearchKey(const std::string& dir) const {
  switch (def_.reposition_key) {
    case RepositionKey::ValDouble: return Value(basic::Val(dir));
    case RepositionKey::ValLong: return Value(basic::CLng(Value(basic::Val(dir))));
    case RepositionKey::Long: return Value(basic::CLng(Value(dir)));
    default: return Value(dir);
  }
}

bool RecordSetBase::Matches(const Value& field, const Value& key) const {
  if (field.IsNull()) return false;
  if (def_.reposition_key == RepositionKey::Text) return basic::ToText(field) == key.RawString();
  return basic::Equal(field, key);
}

void RecordSetBase::RepositionAs(std::string& dir, std::string_view member) {
  const bool quiet = def_.family == SetFamily::F;
  // Family E, and classes that say so, keep the current record until
  // another row loads; the others leave an empty record when no row loads.
  // That empty record is made only when no row replaces it.
  bool blank_pending = false;
  try {
    dir = basic::UCase(dir);
    if (quiet && !rs_) return;
    Recordset& rs = Rs();
    blank_pending = def_.family != SetFamily::E && !def_.reposition_keeps_record;
    if (dir == "FIRST") Quietly(quiet, [&] { rs.MoveFirst(); });
    else if (dir == "LAST") Quietly(quiet, [&] { rs.MoveLast(); });
    else if (dir == "NEXT") Quietly(quiet, [&] { rs.MoveNext(); });
    else if (dir == "PREVIOUS") Quietly(quiet, [&] { rs.MovePrevious(); });
    else {
      Value key(0);
      Quietly(quiet, [&] { key = SearchKey(dir); });
      Quietly(quiet, [&] { rs.MoveFirst(); });
      // A search that starts on an empty set (only reachable quietly) leaves
      // NoMatch as it was.
      if (!rs.Eof()) {
        const int field = map_->reposition_field;
        if (field < 0) ItemNotFound(def_.reposition_column);
        for (;;) {
          if (Matches(rs.Field(field), key)) {
            no_match_ = 0;
            break;
          }
          rs.MoveNext();
          if (rs.Eof()) {
            no_match_ = -1;
            break;
          }
        }
      }
    }
    if (!rs.Eof() && !rs.Bof()) {
      // The load replaces the record first thing, whether it fails or not.
      blank_pending = false;
      Quietly(quiet, [&] { LoadRecord(); });
    }
    if (blank_pending) current_ = def_.new_record();
  } catch (...) {
    if (blank_pending) current_ = def_.new_record();
    if (quiet) return;
    RaiseAs(Source(member));
  }
}

// ---- simple members -------------------------------------------------------------

bool RecordSetBase::CurrentRowHolds(std::string_view column, const Value& value) const {
  if (!rs_ || rs_->Bof() || rs_->Eof()) return false;
  const Value& field = rs_->Field(column);
  return !field.IsNull() && !value.IsNull() && basic::Equal(field, value);
}

int16_t RecordSetBase::Count16() const {
  const int32_t n = Rs().RecordCount();
  if (n > 32767) Raise(err::kOverflow, std::string(def_.class_name));
  return static_cast<int16_t>(n);
}

int32_t RecordSetBase::Count32() const { return Rs().RecordCount(); }

int16_t RecordSetBase::EofFlag() const { return Rs().Eof() ? -1 : 0; }

int16_t RecordSetBase::BofFlag() const { return Rs().Bof() ? -1 : 0; }

}  // namespace nimbrel
