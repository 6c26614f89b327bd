#pragma once
// RecordSet<Rec, Family>: the public face of a record-set class over the
// machinery of RecordSetBase. The family decides which of the shape's
// members the class has (a member a family lacks does not exist, so a call
// to it does not compile); what they do is RecordSetBase's, driven by the
// class's RecordSetDef. A table's class derives from it, passes its RecordSetDef,
// and adds Init/AddNew with its own key arguments and its own operations:
//
//   class cADM_ASSOCset : public RecordSet<cADM_ASSOC, SetFamily::A> {
//    public:
//     cADM_ASSOCset();
//     void Init(const Value& ntc_id, const Value& adm);
//     void AddNew(int32_t ntc_id, const std::string& adm);
//   };
//
// Flags (Eof, bof, NoMatch, Dirty) are 16-bit -1/0 in every family; the
// variant-Boolean flavour of some families carries the same values.
// Classes of their own (SetFamily::Own) get only CurrentObject, count, Eof
// and bof here and forward to the machinery for the rest.
// Errors: as RecordSetBase.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSetBase.h"

namespace nimbrel {

template <class Rec, SetFamily kFamily>
class RecordSet : public RecordSetBase {
  static constexpr bool kShaped = kFamily != SetFamily::Own;
  static constexpr bool kWrites = kShaped && kFamily != SetFamily::F;

 public:
  using RecordType = Rec;

  // The record of the current row; nullptr ("Nothing") before the first load.
  std::shared_ptr<Rec> CurrentObject() const noexcept { return std::static_pointer_cast<Rec>(current_); }
  // The selection's row count: 16-bit (6 overflow above 32767), 32-bit in E.
  auto count() const {
    if constexpr (kFamily == SetFamily::E) return Count32();
    else return Count16();
  }
  int16_t Eof() const { return EofFlag(); }
  int16_t bof() const { return BofFlag(); }

  int16_t NoMatch() const noexcept requires(kShaped && kFamily != SetFamily::A) { return no_match_; }
  int16_t Dirty() const noexcept requires(kShaped && kFamily != SetFamily::E) { return dirty_; }
  void Dirty(int16_t v) noexcept requires(kShaped && kFamily != SetFamily::E) { dirty_ = v; }
  // The caller's ORDER BY list for Init (checked against the table's columns there).
  const std::string& orderby() const noexcept requires(kWrites && kFamily != SetFamily::E) { return orderby_; }
  void orderby(std::string v) requires(kWrites && kFamily != SetFamily::E) { orderby_ = std::move(v); }

  // Upper-cases the caller's variable; "FIRST", "LAST", "NEXT", "PREVIOUS" or a key value.
  void Reposition(std::string& Dir) requires(kShaped) { RepositionAs(Dir, Def().members.reposition); }
  void Reposition(std::string_view Dir) requires(kShaped) {
    std::string dir(Dir);
    Reposition(dir);
  }
  void Save() requires(kWrites) { SaveRow(); }
  void Remove() requires(kWrites && kFamily != SetFamily::E) { RemoveRow(); }
  void RemoveALL() requires(kWrites) { RemoveAllRows(); }
  void UpdateObject() requires(kFamily == SetFamily::D) { LoadRecord(); }
  void UpdateRecord() requires(kFamily == SetFamily::D) { WriteColumns(); }

 protected:
  explicit RecordSet(const RecordSetDef& def) : RecordSetBase(def) {}

  // The records a ReadRowsPlain read (when `read`) as this class's records;
  // false, rows empty, otherwise.
  static bool TypedRows(bool read, std::vector<std::shared_ptr<Record>>& plain,
                        std::vector<std::shared_ptr<Rec>>& rows) {
    rows.clear();
    if (!read) return false;
    rows.reserve(plain.size());
    for (auto& r : plain) rows.push_back(std::static_pointer_cast<Rec>(std::move(r)));
    return true;
  }
};

// The number of rows a plain read gave, as a group loader's count(*) of
// the same selection would read into its 16-bit count: past 32767 it
// raises CInt's overflow as the count did.
inline int16_t PlainRowCount(size_t rows) { return basic::CInt(Value(static_cast<double>(rows))); }

// Hands each record of a selection to take, in order: the records a
// ReadAll-style plain read gave when `read`, else the set's own walk from
// the current row (after Init) through the set's Reposition "NEXT" to the
// end, as callers walked it before the plain read existed.
template <class Set, class Rec, class Take>
void WalkRecords(bool read, const std::vector<std::shared_ptr<Rec>>& plain, Set& set, Take&& take) {
  if (read) {
    for (const auto& row : plain) take(*row);
    return;
  }
  while (!set.Eof()) {
    take(*set.CurrentObject());
    set.Reposition("NEXT");
  }
}

}  // namespace nimbrel
