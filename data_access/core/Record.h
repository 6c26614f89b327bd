#pragma once
// Record: one row of a notice table held as values, one property per column,
// named as the column. A record is a plain value holder with no link back to
// the row: a record set builds a new one for every row it loads and writes
// its values back on Save.
//
// Each record class declares its columns once, in slot order, with a kind
// that says how the column loads, converts and writes back (the departures
// that recur across tables), and gets a named get/let pair per column from
// NIMBREL_RECORD_MEMBERS:
//
//   #define NIMBREL_CADM_ASSOC_COLUMNS(X) X(ntc_id, Variant, col::kNone) X(adm, Variant, col::kNone)
//   class cADM_ASSOC : public Record { NIMBREL_RECORD_MEMBERS(cADM_ASSOC, NIMBREL_CADM_ASSOC_COLUMNS) };
//
// A new record holds Empty in every column, and the zero date in Date columns.
// Errors: a converting let raises 13 (type mismatch) or 6 (overflow) for a
// value that is no number of its type, a Date let 94 for Null (basic::CDate);
// a load raises the same as a StoredValueError naming the column and the
// value as the row holds it (no table: the record set that loads it adds
// that). Get/Let by an unknown name raise 438 with the record's class as
// source.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ComObject.h"
#include "RecordBlocks.h"
#include "Value.h"

namespace nimbrel {

class Statement;

enum class ColumnKind : uint8_t {
  Variant,  // stored, loaded and written as it comes
  Date,     // typed date: a let converts to a date; Null loads as the zero date; the zero date writes as Null
  Text,     // loaded as text (Null loads as ""); "" and Null write as Null
  Single,   // converting lets: a value other than Null or Empty is converted
  Double,   //   (on load too, since a load goes through the let)
  Long,
  Integer,
};

// Column flags beside the kind.
namespace col {
constexpr uint8_t kNone = 0;
constexpr uint8_t kNoLoad = 1;       // the load never fills it (stays as a new record has it)
constexpr uint8_t kNoWrite = 2;      // the write never writes it
constexpr uint8_t kBlankAsNull = 4;  // "" (or Null) writes as Null
constexpr uint8_t kZeroAsNull = 8;   // the number 0 writes as Null
constexpr uint8_t kTrimRight = 16;   // a text loads without its trailing blanks
}  // namespace col

struct ColumnDef {
  std::string_view name;  // as in the table, lower case
  ColumnKind kind = ColumnKind::Variant;
  uint8_t flags = col::kNone;
};

// Error number of an unknown property name (the classic "Object doesn't
// support this property or method").
constexpr int32_t kNoSuchMember = 438;

class Record : public ComObject {
 public:
  std::span<const ColumnDef> Columns() const noexcept { return columns_; }
  // Index of a column by name in any case; -1 when the record has none.
  int ColumnIndex(std::string_view name) const noexcept;

  // Generic access, for the record-set machinery and callers that go by name.
  const Value& Get(std::string_view name) const;
  void Let(std::string_view name, Value v);
  const Value& At(size_t i) const noexcept { return values_[i]; }
  void LetAt(size_t i, Value v);

  // Stores a field value as the load does for this column (Null rules, then the let).
  void LoadAt(size_t i, Value field);
  // LoadAt(i, st.Get(field)) for a column that still holds what a new
  // record holds (the record sets load each row into a record they have
  // just made): the field is read where the column's value lives, with no
  // Value built and moved per field, and goes through the load's conversion
  // only when its type is not already the column's. A load that raises
  // leaves the column as new, as LoadAt does.
  void LoadNewAt(size_t i, Statement& st, int field);

  // One column of a row read into a new record: which column, from which
  // field, and whether the field's text is trimmed first (a fallback
  // column read for a missing one). Made once per record class and
  // statement shape (RowLoad), not per row.
  struct FieldLoad {
    uint32_t column = 0;
    int32_t field = 0;
    // The value types the column keeps as read, a bit per VType (see
    // KeptAsRead); 0 when every field goes through the load.
    uint16_t kept = 0;
    bool trim = false;
  };
  // The load of `field` into column i, declared as c.
  static FieldLoad RowLoad(const ColumnDef& c, size_t i, int field, bool trim) noexcept;
  // For each load in order, LoadNewAt(column, st, first + field), or for
  // a trimmed one LoadAt(column, basic::Trim(st.Get(first + field))): one
  // call per row, and a column whose read value is already what the load
  // keeps costs the read alone. A load that raises leaves its column as
  // new and the later ones unloaded.
  void LoadNewRow(Statement& st, int first, std::span<const FieldLoad> loads);
  // The value the write puts into the row for this column.
  Value WriteValueAt(size_t i) const;
  // Puts a value into column i as it is, without the column's conversion:
  // a value its load could not convert, kept as the row holds it by a set
  // that keeps such values (RecordSetBase::KeepUnconvertedValues).
  void HoldAsStoredAt(size_t i, Value stored);

 protected:
  // values: the record class's own array of one value per column
  // (NIMBREL_RECORD_MEMBERS), so that a record and its values are one
  // allocation. The base only keeps where it is: the class constructs it
  // and then calls StartDates.
  Record(std::span<const ColumnDef> columns, Value* values);
  // Sets the Date columns to the zero date, as a new record holds them.
  void StartDates() noexcept;
  // A record class copies its own values (NIMBREL_RECORD_MEMBERS); the
  // base never takes another record's array.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

 private:
  size_t IndexOrRaise(std::string_view name) const;
  // The load by the column's kind, before the load flags.
  void LoadKindAt(size_t i, Value&& field);
  // The rest of a load whose field was read into column i as it came and
  // is not what the column keeps (a Text column's Null, a conversion).
  void LoadReadAt(size_t i);
  // The converting let's value of a field loaded into column i; raises a
  // StoredValueError naming the column and the field.
  Value LoadConverted(size_t i, const Value& field) const;

  std::span<const ColumnDef> columns_;
  Value* values_;
};

// Whether any of the columns is a Date column (a new record then starts
// it at the zero date).
constexpr bool HasDateColumn(std::span<const ColumnDef> columns) noexcept {
  for (const ColumnDef& c : columns) {
    if (c.kind == ColumnKind::Date) return true;
  }
  return false;
}

// The write rule of a column kind and flags applied to a value (shared by
// writers that write a record's values into another table's columns).
Value WriteValueFor(const Value& v, ColumnKind kind, uint8_t flags);

// Creates a record of class R as its base: the record sets keep this as the
// maker of their current record. Its block comes from the thread's dropped
// records of its size (RecordBlocks): a read makes one per row.
template <class R>
std::shared_ptr<Record> NewRecord() {
  return std::allocate_shared<R>(RecordAllocator<R>{});
}

}  // namespace nimbrel

// ---- declaring a record class --------------------------------------------
// COLUMNS(X) lists X(name, Kind, flags) in slot order; Kind is a ColumnKind
// enumerator, flags a col:: constant or an or of them.
#define NIMBREL_RECORD_INDEX(name, kind, flags) name##_col,
#define NIMBREL_RECORD_COUNT(name, kind, flags) +1
#define NIMBREL_RECORD_DEF(name, kind, flags) ::nimbrel::ColumnDef{#name, ::nimbrel::ColumnKind::kind, (flags)},
#define NIMBREL_RECORD_ACCESSORS(name, kind, flags)                        \
  const ::nimbrel::Value& name() const noexcept { return At(name##_col); } \
  void name(::nimbrel::Value v) { LetAt(name##_col, std::move(v)); }

#define NIMBREL_RECORD_MEMBERS(Class, COLUMNS)                                                 \
 private:                                                                                      \
  ::nimbrel::Value values_of_columns_[static_cast<size_t>(0) COLUMNS(NIMBREL_RECORD_COUNT)];     \
                                                                                               \
 public:                                                                                       \
  enum Column : size_t { COLUMNS(NIMBREL_RECORD_INDEX) kColumnCount };                         \
  static constexpr ::nimbrel::ColumnDef kColumns[] = {COLUMNS(NIMBREL_RECORD_DEF)};            \
  Class() : ::nimbrel::Record(kColumns, values_of_columns_) {                                  \
    if constexpr (::nimbrel::HasDateColumn(kColumns)) StartDates();                            \
  }                                                                                            \
  Class(const Class& other) : ::nimbrel::Record(kColumns, values_of_columns_) {                \
    for (size_t i = 0; i < kColumnCount; ++i) values_of_columns_[i] = other.values_of_columns_[i]; \
  }                                                                                            \
  Class& operator=(const Class& other) {                                                       \
    for (size_t i = 0; i < kColumnCount; ++i) values_of_columns_[i] = other.values_of_columns_[i]; \
    return *this;                                                                              \
  }                                                                                            \
  std::string_view ClassName() const noexcept override { return #Class; }                      \
  COLUMNS(NIMBREL_RECORD_ACCESSORS)
