#pragma once
// RecordSetDef: what one table's record-set class tells the shared
// record-set machinery (RecordSetBase): its table, its keys and how each is
// bound, its default order, the key column of Reposition, its shape, the
// class text of its error sources, and the departures it takes. Each table
// class keeps one constant RecordSetDef with static storage; the machinery only
// reads it.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace nimbrel {

class Record;

// The record-set shapes. They differ in which members exist and in how
// Remove, RemoveALL, Save, Reposition and the end of the object behave:
//   A  the model: Remove edits then deletes; RemoveALL checks the merge
//      option itself, deletes from the first row and reloads as it goes.
//   B  RemoveALL loops Remove from the first row; Save after an add requeries
//      and moves to the last row, else makes the last-modified row current.
//   C, C2  Remove deletes without an edit; RemoveALL deletes from the current
//      row to the end (C2 only moves the ordering property to the end).
//   D  Remove edits then deletes; Save as B; public UpdateObject/UpdateRecord.
//   E  no Remove or Dirty; RemoveALL runs the class's own delete per row;
//      Reposition keeps the current record until it loads another.
//   F  read only; Reposition ignores every failure and searches
//      reposition_column by reposition_key; a search on an empty set leaves
//      NoMatch as it was.
// In every shape Remove deletes the row's dependants first (the class's
// RemoveDependants hook; a class without dependants has none).
enum class SetFamily : uint8_t { A, B, C, C2, D, E, F, Own };

// How a key value of Init/AddNew reaches its bound parameter.
enum class KeyBind : uint8_t {
  Long,     // basic::CLng
  Integer,  // basic::CInt
  Double,   // basic::CDbl
  Text,     // as text, exactly as given (a name may begin and end with ')
  Literal,  // as text, from a column the classic class put in unquoted: its
            // callers pass a quoted literal ("'F'" meaning F), so one pair
            // of enclosing apostrophes is taken off and '' inside read as '
};

// How Reposition reads a key value from its text and compares it.
enum class RepositionKey : uint8_t {
  None,       // the class has no key search
  Text,       // the upper-cased text, compared exactly with the column's text
  ValDouble,  // the leading number of the text (basic::Val), 0 when none
  ValLong,    // the same, rounded to a 32-bit integer
  Long,       // basic::CLng of the text: a text that is no number fails (13)
};

struct KeyDef {
  std::string_view column;
  KeyBind bind = KeyBind::Long;
};

// A record column that loads from another table column when the table lacks
// the column of the record's name (older layouts).
struct ColumnAlias {
  std::string_view column;    // the record's column
  std::string_view fallback;  // the table column read instead
  bool trim = false;          // trim blanks from the fallback's text
};

// RemoveALL as one deletion of every row of a notice, the notice read from the
// set's own selection (ntc_id), instead of the shape's row-by-row delete. It
// is refused under the merge option ("<class text>:<merge_remove_all>"); an
// empty selection deletes nothing; from the current row, a cursor at the end
// of rows raises 3021.
struct NoticeWideRemoval {
  void (*delete_rows)(int32_t ntc_id) = nullptr;  // none: RemoveALL as the shape says
  bool from_first_row = true;                     // else the notice of the row where the cursor stands
};

// What a failure while loading one column does.
enum class LoadFailure : uint8_t {
  Raise,         // the member that loads fails
  EndSilently,   // the load stops there, keeping the columns read so far
  SkipColumn,    // the column keeps its new-record value; the load goes on
};

// The member names that end error sources ("<source>:<member>"); a class may
// spell some of them its own way ("chistoryset:init").
struct MemberTexts {
  std::string_view init = "Init";
  std::string_view reposition = "Reposition";
  std::string_view add_new = "AddNew";
  std::string_view save = "Save";
  std::string_view remove = "Remove";
  std::string_view remove_all = "RemoveALL";
  // Sources of the merge refusals of Remove and RemoveALL.
  std::string_view merge_remove = "REMOVE";
  std::string_view merge_remove_all = "REMOVEALL";
};

struct RecordSetDef {
  std::string_view class_name{};     // "cADM_ASSOCset"
  std::string_view source{};         // class text of error sources, exact case ("chistoryset")
  std::string_view table{};          // lower case, from the schema
  std::shared_ptr<Record> (*new_record)() = nullptr;
  std::span<const KeyDef> keys{};     // Init's keys in order; the last one is the trailing key
  std::string_view default_order{};  // ORDER BY list when the trailing key is Null and orderby is empty
  SetFamily family = SetFamily::A;
  std::string_view reposition_column{};
  RepositionKey reposition_key = RepositionKey::None;
  std::string_view initial_order{};  // the ordering property when the object is created
  std::span<const ColumnAlias> aliases{};
  bool force_snapshot = false;        // always a snapshot, even on an updatable connection
  bool skip_missing_on_load = false;  // pass over columns the table lacks (3265)
  bool skip_missing_on_write = false;
  LoadFailure load_failure = LoadFailure::Raise;
  bool reposition_keeps_record = false;  // no new empty record before the move (always so in E)
  bool b_save_requery = true;         // family B/D: requery after an added row (not cS_AS_STNset)
  bool save_passes_empty_engine_error = false;  // Save returns quietly on an empty engine error (IsEmptyEngineError)
  bool remove_skips_end = false;      // Remove does nothing when the cursor is at the end of rows
  bool null_first_key = false;        // Init takes a Null first key as the later keys: the term drops (a Null
                                      // only key selects the whole table in OrderByList's order)
  NoticeWideRemoval notice_wide_remove_all{};
  MemberTexts members{};
};

}  // namespace nimbrel
