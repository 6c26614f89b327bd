#pragma once
// RecordSetBase: the machinery shared by every record-set class. A record
// set wraps one Recordset over a selection of one table, opened on the
// library-wide connection Tamblin().gCn, and exposes its current row as a
// record object (CurrentObject). The per-table class gives a RecordSetDef
// (RecordSetDef.h) and adds its own operations; the family in it
// picks how Remove, RemoveALL, Save and Reposition behave, and RecordSet.h
// picks which of them a class has.
//
// Statements are built from the RecordSetDef only: "SELECT * FROM adm_assoc WHERE
// ntc_id = ? AND adm = ?" with the key values bound; a caller's ordering
// text goes through CheckedOrderBy (RecordSetSqlText.h) first.
//
// Ownership: the set owns its Recordset and its current record; CurrentObject
// hands out that same record (shared), replaced, never changed, by every load.
// The connection belongs to whoever set gCn; the set keeps it alive only
// through its Recordset.
//
// Errors (nimbrel::Error), as every record-set class raises them:
//  - an engine failure (3146) is raised again with the number and text of the
//    engine's first error and the source "<class text>:<member>" (RaiseAs);
//    every other error is raised unchanged;
//  - 91 (object not set) when gCn is Nothing, or when a member that needs the
//    recordset runs before Init/AddNew opened one;
//  - kObjectErrorBase + 532 for AddNew, Remove and RemoveALL under the merge
//    option, before anything changes ("<class text>:AddNew" / ":REMOVE" /
//    ":REMOVEALL");
//  - 6 (overflow) from count over 32767 rows; 3021 from moves where there is
//    no row (raised unchanged); 5 for an ordering text that is not a list of
//    the table's columns.
// A failure leaves the recordset where the engine left it; nothing is rolled
// back, but for Remove, RemoveALL and SplitNumberedRow, which take effect
// whole or not at all (in a transaction of their own, or behind a savepoint
// inside the caller's; WholeOrNothing, platform/Transaction.h). Destructors
// never throw.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ComObject.h"
#include "Connection.h"
#include "Error.h"
#include "Record.h"
#include "RecordSetDef.h"
#include "Recordset.h"
#include "StoredValueError.h"
#include "Value.h"

namespace nimbrel {

// Object errors of the record sets.
constexpr int32_t kMergeRefused = err::kObjectErrorBase + 532;
constexpr int32_t kInvalidIndexValue = err::kObjectErrorBase + 1053;
constexpr int32_t kNotUpdatable = err::kObjectErrorBase + 1054;

// The texts of the merge refusals (kMergeRefused).
inline constexpr std::string_view kMergeAddNewText = "AddNew not allowed for merge";
inline constexpr std::string_view kMergeRemoveText = "REMOVE not allowed for merge";

// Call only inside a catch block: raises the error being handled again, an
// engine failure (3146) as its first engine error's number and text with the
// given source, anything else unchanged (RaiseWithEngineError, EngineFailure.h).
[[noreturn]] void RaiseAs(std::string_view source);

// Call only inside a catch block: returns when the error being handled is an
// empty engine error (IsEmptyEngineError, EngineFailure.h), which some
// drivers report for a step that did its work; raises anything else as
// RaiseAs(source) does.
void RaiseAsUnlessEmpty(std::string_view source);

// Runs step; an empty engine error of it is passed over, every other failure
// raised as RaiseAs(source) does.
template <class F>
void PassingEmptyEngineErrors(std::string_view source, F&& step) {
  try {
    step();
  } catch (...) {
    RaiseAsUnlessEmpty(source);
  }
}

class RecordSetBase : public ComObject {
 public:
  ~RecordSetBase() override;
  RecordSetBase(const RecordSetBase&) = delete;
  RecordSetBase& operator=(const RecordSetBase&) = delete;

  std::string_view ClassName() const noexcept override { return def_.class_name; }
  const RecordSetDef& Def() const noexcept { return def_; }
  // The statement of the last successful open (with "?" for bound values).
  const std::string& Sql() const noexcept { return sql_; }
  bool IsOpen() const noexcept { return rs_ != nullptr; }

 protected:
  explicit RecordSetBase(const RecordSetDef& def);

  // ---- the shape's members; each raises as the header says ----------------
  // Init on the table of the RecordSetDef with one value per key (a Null key after the
  // first, or the first too under null_first_key, drops its term; a Null
  // trailing key brings the ORDER BY).
  void InitKeys(std::span<const Value> keys);
  void InitKeys(std::initializer_list<Value> keys) { InitKeys(std::span<const Value>(keys.begin(), keys.size())); }
  void InitKeysOn(std::string_view table, std::span<const Value> keys, std::string_view member);
  // Opens a statement built by the class; the first row is loaded when
  // `load` (the move to the last row and back happens either way).
  void OpenSelection(std::string sql, std::vector<Value> params, bool load = true, bool snapshot = false);
  void RepositionAs(std::string& dir, std::string_view member);
  // The statement and bound values of InitKeysOn (raising as it does for a
  // key value it cannot bind).
  void KeySelection(std::string_view table, std::span<const Value> keys, std::string& sql,
                    std::vector<Value>& params);
  // Reads the rows of a selection that OpenSelection(sql, params) would open
  // into new records, each loaded as LoadRecord loads it and completed by
  // AfterLoad, through one plain prepared statement instead of a buffered
  // Recordset: the records a walk from Init through Reposition "NEXT" to the
  // end sees when nothing fails (at most max_rows of them; 0: all). The
  // statement is the one the Recordset would run (its shape's load text, the
  // hidden row identity passed over), so the same engine gives the same rows
  // in the same order with the same types. False, rows empty, when this read
  // cannot stand for the set's: the connection keeps no shape of this text
  // in its schema epoch (first open, or a backend that keeps none, such as
  // ODBC), a column the record loads is missing, a column fails to load,
  // AfterLoad raises, or anything else fails. The caller then opens the set
  // as before, which meets the same fault and raises or passes over it as
  // it always has. Opens nothing; an open selection keeps its column map.
  bool ReadRowsPlain(const std::string& sql, std::span<const Value> params,
                     std::vector<std::shared_ptr<Record>>& rows, size_t max_rows = 0);
  // ReadRowsPlain of the selection `compose(sql, params)` writes (its text
  // and parameters); false, as a declined read, when composing it raises.
  // A template, so that a read per group wraps no callable on the heap.
  template <class Compose>
  bool ReadComposedPlain(Compose&& compose, std::vector<std::shared_ptr<Record>>& rows, size_t max_rows = 0) {
    std::string sql;
    std::vector<Value> params;
    try {
      compose(sql, params);
    } catch (...) {  // the set's own open meets it again
      return false;
    }
    return ReadRowsPlain(sql, params, rows, max_rows);
  }
  // ReadRowsPlain of the statement InitKeys(keys) opens.
  bool ReadKeysPlain(std::span<const Value> keys, std::vector<std::shared_ptr<Record>>& rows);
  // Whether the current row holds `value` in `column` (Null never matches);
  // false at either end of rows or before anything was opened. A set that
  // stores a new row at once asks it after moving to the row, to know that
  // its selection shows that row and not one of another group or notice.
  bool CurrentRowHolds(std::string_view column, const Value& value) const;
  // Whether the open selection has a field for record column i (by name or
  // alias); false before anything was opened.
  bool MapsColumn(size_t i) const noexcept { return map_ && map_->field_of[i] >= 0; }
  // AddNew: Init on the first key when nothing is open, a new row, the given
  // keys set (as many as given, in key order), loaded as the current record.
  void AddNewKeys(std::span<const Value> keys);
  void AddNewKeys(std::initializer_list<Value> keys) {
    AddNewKeys(std::span<const Value>(keys.begin(), keys.size()));
  }
  // Save as the family says; under save_passes_empty_engine_error an empty
  // engine error ends it quietly.
  void SaveRow();
  // Remove: the merge refusal, the end test of remove_skips_end, the
  // dependants (RemoveDependants), the row; all of it or none.
  void RemoveRow();
  // RemoveALL as the family says, or notice-wide (notice_wide_remove_all);
  // all of the selection or none of it.
  void RemoveAllRows();
  // SplitRow of a set whose rows are numbered within their group (seq_no;
  // emissions, stations): the current row moves to group new_grp_id, number
  // new_seq, through the selection (edited unless an added row is pending),
  // and the rows that belong to it follow (MoveNumberedChildren of the
  // set's table), all of it or none. A failure of the rows that follow
  // raises under children_member, of the row under row_member; the
  // selection then holds the row as the database does.
  void SplitNumberedRow(int32_t old_grp_id, int16_t old_seq, int32_t new_grp_id, int16_t new_seq,
                        std::string_view row_member, std::string_view children_member);
  int16_t Count16() const;
  int32_t Count32() const;
  int16_t EofFlag() const;
  int16_t BofFlag() const;
  // The private steps of the shape (public as UpdateObject/UpdateRecord in D).
  // A column whose value the record cannot convert fails the load with a
  // StoredValueError naming this set's table and the row (its grp_id and
  // seq_no as the row holds them, where the table has them), then as the
  // def's load_failure says, unless the set keeps such values (below).
  void LoadRecord();
  // From now on LoadRecord keeps a value the record cannot convert as the
  // row holds it (Record::HoldAsStoredAt) and loads the row's later columns,
  // instead of what load_failure says: for a reader that must see what the
  // row holds, a text in a number column included. Plain reads decline such
  // a row (it fails their load), so the set's own load keeps it.
  void KeepUnconvertedValues() noexcept { keep_unconverted_ = true; }
  void WriteColumns();
  void WriteRecord();

  // ---- hooks for the table classes -----------------------------------------
  // The ORDER BY list of an Init whose trailing key is Null: the checked
  // ordering property, else the default order; its floating columns
  // order a server's NaN as a file's Null (NanAsNullOrder).
  virtual std::string OrderByList();
  // Runs after each row loads into a new record (every LoadRecord that does
  // not raise, the new row of AddNew too), to fill what the row alone does
  // not hold; a failure raises as the load's own.
  virtual void AfterLoad(Record&) {}
  // Runs before the record's values go into the row.
  virtual void BeforeWrite(Record&) {}
  // Remove: deletes the current row's dependent rows before the row.
  virtual void RemoveDependants() {}
  // Family E: the class's own delete of the current row (by default the
  // row itself, refused under the merge option as RemoveALL).
  virtual void DeleteOwnRow();

  // ---- helpers -------------------------------------------------------------
  std::string Source(std::string_view member) const;
  // Raises the merge refusal when the merge option is on.
  void CheckMerge(std::string_view member, std::string_view text) const;
  // The same with the text of AddNew's refusal, of a deletion's refusal.
  void CheckMergeAddNew(std::string_view member) const { CheckMerge(member, kMergeAddNewText); }
  void CheckMergeRemove(std::string_view member) const { CheckMerge(member, kMergeRemoveText); }
  Recordset& Rs() const;
  static Connection& Cn();
  // A key value as Init binds it.
  static Value KeyValue(const Value& v, KeyBind bind);

  std::unique_ptr<Recordset> rs_;
  std::shared_ptr<Record> current_;
  std::string orderby_;
  int16_t dirty_ = 0;
  int16_t no_match_ = 0;

 private:
  void MapColumns(const std::shared_ptr<const RecordsetShape>& shape);
  void RemoveAllOfNotice();
  void RemoveEachRow();
  bool Matches(const Value& field, const Value& key) const;
  Value SearchKey(const std::string& dir) const;
  // e naming this set's table and the row it was loading from `row`.
  StoredValueError InThisRow(const StoredValueError& e, const std::vector<Value>& row) const;

  // Where the record's columns are in a selection: the same for every open
  // of a class on a statement of one shape (Recordset::Shape), so worked out
  // once per class and shape (MapColumns).
  struct ColumnMap {
    std::shared_ptr<const void> shape;  // held, so that no later shape takes its address
    std::span<const ColumnDef> columns; // the record's columns (static, as the record class declares them)
    std::vector<int> field_of;          // per record column: its field in rs_, -1 when the table lacks it
    std::vector<uint8_t> trim;          // per record column: read from a fallback to trim
    int reposition_field = -1;
    // What a plain read does per row, worked out once: the columns it
    // loads (not kNoLoad, present in the selection) in column order, and
    // whether a column it loads is missing (the read then declines at the
    // first row).
    std::vector<Record::FieldLoad> plain_loads;
    bool plain_lacks_column = false;
  };
  struct PlainReadMemo;
  std::shared_ptr<const ColumnMap> ReadColumnMap(const std::shared_ptr<const RecordsetShape>& shape) const;

  const RecordSetDef& def_;
  bool keep_unconverted_ = false;
  std::string sql_;
  std::span<const ColumnDef> columns_;
  std::shared_ptr<const ColumnMap> map_;
};

}  // namespace nimbrel
