#pragma once
// BeamRecordSet<Rec>: what the beam set (cS_BEAMset) and the antenna set
// (cE_ANTset) share on top of the record-set shape D. Both tables are keyed
// by (ntc_id, emi_rcp, beam_name) and are selected and searched alike:
//  - the selection: a notice's rows, narrowed to one code only when the code
//    is "R" or "E" (any case; bound as passed), and to one name when a name
//    is given; ordered (orderby, else emissions first then by name) unless
//    both a code and a name pick out one row;
//  - a key search: the text is a beam name followed by its emi_rcp letter
//    ("B1E"); names compare without trailing blanks. An empty key raises 5.
// Every value is bound, so a name holding an apostrophe selects its row.
// Deleting a row deletes its groups (and what hangs on them) first, through
// the group record set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSet.h"

namespace nimbrel {

// The statement and bound values of a beam or antenna selection (no ORDER
// BY); `ordered` tells whether the selection takes one.
struct BeamSelection {
  std::string sql;
  std::vector<Value> params;
  bool ordered = true;
};
BeamSelection SelectBeams(std::string_view table, const Value& ntc_id, const Value& emi_rcp, const Value& beam_name);

// Moves to the first row whose trimmed beam_name and emi_rcp make up `key`
// (upper case; a name followed by one code letter); true when found, else
// the set ends at its end. 5 (invalid call) for an empty key; 3021 on an
// empty set.
bool SeekBeamKey(Recordset& rs, std::string_view key);

// Deletes the groups of a beam or antenna with their dependent rows.
void DeleteBeamGroups(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp);

inline bool IsMoveWord(std::string_view dir) {
  return dir == "FIRST" || dir == "LAST" || dir == "NEXT" || dir == "PREVIOUS";
}

template <class Rec>
class BeamRecordSet : public RecordSet<Rec, SetFamily::D> {
  using Shape = RecordSet<Rec, SetFamily::D>;

 public:
  void Reposition(std::string& Dir) {
    Dir = basic::UCase(Dir);
    if (IsMoveWord(Dir)) {
      Shape::Reposition(Dir);
      return;
    }
    try {
      Recordset& rs = this->Rs();
      this->current_ = this->Def().new_record();
      this->no_match_ = SeekBeamKey(rs, Dir) ? 0 : -1;
      if (!rs.Eof() && !rs.Bof()) this->LoadRecord();
    } catch (...) {
      RaiseAs(this->Source(this->Def().members.reposition));
    }
  }
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }

 protected:
  explicit BeamRecordSet(const RecordSetDef& def) : Shape(def) {}

  // Opens the selection of Init (errors under the Init source).
  void OpenBeams(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name) {
    try {
      BeamSelection sel = SelectBeams(this->Def().table, ntc_id, EmiRcp, beam_name);
      if (sel.ordered) sel.sql += " ORDER BY " + this->OrderByList();
      this->OpenSelection(std::move(sel.sql), std::move(sel.params));
    } catch (...) {
      RaiseAs(this->Source(this->Def().members.init));
    }
  }

  // The record OpenBeams loads (the selection's first row; nullptr for
  // none), read plainly (RecordSetBase::ReadRowsPlain); false when that
  // read cannot stand for the open, which the caller then makes.
  bool ReadFirstBeam(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name, std::shared_ptr<Rec>& row) {
    row = nullptr;
    std::vector<std::shared_ptr<Rec>> rows;
    bool read = false;
    std::vector<std::shared_ptr<Record>> plain;
    try {
      BeamSelection sel = SelectBeams(this->Def().table, ntc_id, EmiRcp, beam_name);
      if (sel.ordered) sel.sql += " ORDER BY " + this->OrderByList();
      read = this->ReadRowsPlain(sel.sql, sel.params, plain, 1);
    } catch (...) {  // the open meets it again
    }
    if (!Shape::TypedRows(read, plain, rows)) return false;
    if (!rows.empty()) row = std::move(rows.front());
    return true;
  }

  // The key of the current row, read from the row itself.
  struct RowKey {
    int32_t ntc_id;
    std::string beam_name;
    std::string emi_rcp;
  };
  RowKey CurrentRowKey() const {
    const Recordset& rs = this->Rs();
    return {basic::CLng(rs.Field("ntc_id")), basic::CStr(rs.Field("beam_name")), basic::CStr(rs.Field("emi_rcp"))};
  }
};

}  // namespace nimbrel
