#include "Record.h"

#include <cctype>
#include <string>
#include <utility>

#include "BasicRuntime.h"
#include "Error.h"
#include "Statement.h"
#include "StoredValueError.h"

namespace nimbrel {
namespace {

// Column names are ASCII identifiers: compared in any case without the
// locale's tolower (a caller going by name compares against every column
// before its own).
constexpr unsigned char AsciiLower(unsigned char c) noexcept { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool SameName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<unsigned char>(a[i])) != AsciiLower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsBlank(const Value& v) noexcept {
  return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty());
}

// The value types a column of this kind keeps as read, a bit per VType: the
// column takes any value, or a value of the very type its let converts to
// (the conversion of a value to its own type gives it back unchanged), or
// Null and Empty, which a converting let keeps as they are.
constexpr uint16_t TypeBit(VType t) noexcept { return static_cast<uint16_t>(1u << static_cast<unsigned>(t)); }

constexpr uint16_t KeptAsRead(ColumnKind kind) noexcept {
  constexpr uint16_t kNoData = TypeBit(VType::Null) | TypeBit(VType::Empty);
  switch (kind) {
    case ColumnKind::Variant: return 0xFFFF;
    case ColumnKind::Text: return TypeBit(VType::String);
    case ColumnKind::Single: return kNoData | TypeBit(VType::Single);
    case ColumnKind::Double: return kNoData | TypeBit(VType::Double);
    case ColumnKind::Long: return kNoData | TypeBit(VType::Long);
    case ColumnKind::Integer: return kNoData | TypeBit(VType::Integer);
    case ColumnKind::Date: return 0;
  }
  return 0;
}

// Whether a value read for a column of this kind is what the load stores.
bool LoadsAsRead(ColumnKind kind, const Value& v) noexcept { return (KeptAsRead(kind) & TypeBit(v.Type())) != 0; }

// The value a let of a Date or number column stores; raises as the
// conversion does.
Value Converted(ColumnKind kind, const Value& v) {
  switch (kind) {
    case ColumnKind::Date: return Value::Date(basic::CDate(v));
    case ColumnKind::Single: return Value(basic::CSng(v));
    case ColumnKind::Double: return Value(basic::CDbl(v));
    case ColumnKind::Long: return Value(basic::CLng(v));
    default: return Value(basic::CInt(v));
  }
}

}  // namespace

Record::Record(std::span<const ColumnDef> columns, Value* values) : columns_(columns), values_(values) {}

void Record::StartDates() noexcept {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].kind == ColumnKind::Date) values_[i] = Value::Date(0);
  }
}

int Record::ColumnIndex(std::string_view name) const noexcept {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (SameName(columns_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

size_t Record::IndexOrRaise(std::string_view name) const {
  int i = ColumnIndex(name);
  if (i < 0) {
    throw Error(kNoSuchMember, std::string(ClassName()),
                "Object doesn't support this property or method: " + std::string(name));
  }
  return static_cast<size_t>(i);
}

const Value& Record::Get(std::string_view name) const { return values_[IndexOrRaise(name)]; }

void Record::Let(std::string_view name, Value v) { LetAt(IndexOrRaise(name), std::move(v)); }

void Record::LetAt(size_t i, Value v) {
  const ColumnKind kind = columns_[i].kind;
  // Null and Empty stay as they are but in a date, which converts them.
  if (kind == ColumnKind::Variant || kind == ColumnKind::Text || (kind != ColumnKind::Date && v.IsNullOrEmpty())) {
    values_[i] = std::move(v);
    return;
  }
  values_[i] = Converted(kind, v);
}

void Record::LoadAt(size_t i, Value field) {
  LoadKindAt(i, std::move(field));
  if ((columns_[i].flags & col::kTrimRight) != 0 && values_[i].IsString()) {
    values_[i] = Value(basic::RTrim(values_[i].RawString()));
  }
}

Record::FieldLoad Record::RowLoad(const ColumnDef& c, size_t i, int field, bool trim) noexcept {
  // A right-trimmed column loads through LoadAt, as LoadNewAt sends it.
  const uint16_t kept = (c.flags & col::kTrimRight) != 0 ? 0 : KeptAsRead(c.kind);
  return FieldLoad{.column = static_cast<uint32_t>(i), .field = field, .kept = kept, .trim = trim};
}

void Record::LoadNewRow(Statement& st, int first, std::span<const FieldLoad> loads) {
  for (const FieldLoad& load : loads) {
    const int field = first + load.field;
    if (load.trim) {
      LoadAt(load.column, basic::Trim(st.Get(field)));
    } else if (load.kept == 0) {
      LoadNewAt(load.column, st, field);
    } else {
      Value& slot = values_[load.column];
      st.Read(field, slot);
      if ((load.kept & TypeBit(slot.Type())) == 0) LoadReadAt(load.column);
    }
  }
}

void Record::LoadNewAt(size_t i, Statement& st, int field) {
  const ColumnDef& c = columns_[i];
  if (c.kind == ColumnKind::Date || (c.flags & col::kTrimRight) != 0) {
    LoadAt(i, st.Get(field));
    return;
  }
  st.Read(field, values_[i]);
  if (!LoadsAsRead(c.kind, values_[i])) LoadReadAt(i);
}

void Record::LoadReadAt(size_t i) {
  Value& slot = values_[i];
  if (columns_[i].kind == ColumnKind::Text && slot.IsNullOrEmpty()) {
    slot.AssignString({});
    return;
  }
  // The load's own rule, from the column as new, so that a conversion that
  // raises leaves it so.
  Value read = std::move(slot);
  slot = Value();
  LoadKindAt(i, std::move(read));
}

void Record::LoadKindAt(size_t i, Value&& field) {
  const ColumnKind kind = columns_[i].kind;
  if (LoadsAsRead(kind, field)) {
    values_[i] = std::move(field);
    return;
  }
  switch (kind) {
    case ColumnKind::Date:
      // A Null date leaves the property at the zero date: "no date".
      if (!field.IsNull()) values_[i] = LoadConverted(i, field);
      return;
    case ColumnKind::Text:
      if (field.IsNullOrEmpty()) values_[i] = Value(std::string());
      else if (field.IsString()) values_[i] = std::move(field);
      else values_[i] = Value(basic::ToText(field));
      return;
    case ColumnKind::Variant:
      values_[i] = std::move(field);
      return;
    default:  // a number; Null and Empty were kept as read above
      values_[i] = LoadConverted(i, field);
      return;
  }
}

Value Record::LoadConverted(size_t i, const Value& field) const {
  // The row's value, not the record, is at fault: the error says which
  // column holds what (its record set adds the table).
  const ColumnKind kind = columns_[i].kind;
  return ConvertStored({}, columns_[i].name, field, [kind](const Value& v) { return Converted(kind, v); });
}

void Record::HoldAsStoredAt(size_t i, Value stored) { values_[i] = std::move(stored); }

Value Record::WriteValueAt(size_t i) const { return WriteValueFor(values_[i], columns_[i].kind, columns_[i].flags); }

Value WriteValueFor(const Value& v, ColumnKind kind, uint8_t flags) {
  if (kind == ColumnKind::Date) {
    if (v.IsNullOrEmpty() || (v.IsDate() && v.RawDouble() == 0)) return Value::Null();
    return v;
  }
  if ((kind == ColumnKind::Text || (flags & col::kBlankAsNull) != 0) && IsBlank(v)) return Value::Null();
  if ((flags & col::kZeroAsNull) != 0 && (v.IsNumber() || v.IsDate()) && v.NumberAsDouble() == 0) {
    return Value::Null();
  }
  return v;
}

}  // namespace nimbrel
