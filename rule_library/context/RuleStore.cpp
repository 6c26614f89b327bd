/*
 * Sizes the in-memory rule tables, builds their key indexes and answers look-ups on them. A load
 * keeps a fixed order: a Recreate routine gives fresh arrays and empties the index, rows and count
 * are filled in from outside, then the matching Index routine reads the arrays. Look-ups return
 * element numbers and know only what the last Index call saw. Index building and look-up must
 * treat each key part alike (trimmed, upper-cased or as stored), so a change on one side needs the
 * same on the other.
 */
#include "RuleStore.h"

#include "BasicRuntime.h"

namespace nimbrel {
namespace {

template <typename Arrays>
void Recreate(Arrays& arrays, int count) {
  // Element 0 is extra: a count of 3 gives 4 elements, 0 to 3. A negative count is taken as 0
  // before the cast, which would otherwise turn it into a huge size.
  const size_t size = static_cast<size_t>(count < 0 ? 0 : count) + 1;
  arrays.ForEachArray([size](auto& array) {
    using Array = std::decay_t<decltype(array)>;
    // Parentheses, not braces: for the number columns braces would mean a list of values instead
    // of a size.
    Array fresh(size);
    array.swap(fresh);  // drops the old capacity: a smaller table leaves nothing behind
  });
}

template <typename T>
void RecreateArray(std::vector<T>& array, int count) {
  // The temporary takes over the old storage in the swap and frees it at the end of the statement.
  std::vector<T>(static_cast<size_t>(count < 0 ? 0 : count) + 1).swap(array);
}

// A negative count becomes 0, so that the Index loops do not run and the cast for Reserve cannot
// wrap round.
int Count(int16_t count) { return count < 0 ? 0 : count; }

using Index = RuleStoreIndex;

// Spaces off both ends, as Basic's Trim, without a copy: the look-ups run
// for every field of every row.
std::string_view SpaceTrim(std::string_view s) {
  // Only the blank character is cut, not tabs. Text of blanks alone gives an empty view; any other
  // result points into the argument's own characters and lives no longer than they do.
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The two variant counts start as the number 0 instead of Empty. The calls below give every array
// its element 0, so a store is consistent before the first load.
RuleStore::RuleStore() : VrNtcStrCount(int16_t{0}), VrDuplCount(int16_t{0}) {
  RecreateVrDbStr(0);
  RecreateVrBasic(0);
  RecreateVrBasLst(0);
  RecreateVrCxChk(0);
  RecreateVrCxLst(0);
  RecreateVrCxRel(0);
  RecreateVrDpnd(0);
  RecreateVrNtcStr(0);
  RecreateVrDupl(0);
}

RuleStore& Rules() {
  // One per thread, like the notice context: each validating thread has its own run.
  thread_local RuleStore store;
  return store;
}

// Assigns into the thread's existing object: a reference obtained from Rules() stays good, but
// references to elements or look-up results do not.
void ResetRuleStore() { Rules() = RuleStore{}; }

// ---- re-creating -------------------------------------------------------------

void RuleStore::RecreateVrDbStr(int count) {
  // The slots share element numbers with VrDbStr, so both are made to one size. VrDbStrCount is
  // not touched here; the loops to it use unchecked subscripts, so it must not exceed the count
  // given here.
  Recreate(VrDbStr, count);
  RecreateArray(CurValTable, count);
  RecreateArray(CurValField, count);
  RecreateArray(CurValValNo, count);
  RecreateArray(CurValSpaEarth, count);
  RecreateArray(CurValNtcId, count);
  RecreateArray(CurValBeam, count);
  RecreateArray(CurValEmiRcp, count);
  RecreateArray(CurValGrpId, count);
  RecreateArray(CurValValue, count);
  RecreateArray(CurValSet, count);
  // The indexes and the memo hold element numbers of the arrays just replaced, so they go
  // together.
  vr_db_str_by_field_.Clear();
  vr_db_str_by_val_no_.Clear();
  cur_val_by_field_.Clear();
  cur_val_by_val_no_.Clear();
  cur_val_by_table_.Clear();
  field_memo_.Clear();
}

void RuleStore::RecreateVrBasic(int count) {
  Recreate(VrBasic, count);
  vr_basic_by_val_no_.Clear();
}

void RuleStore::RecreateVrBasLst(int count) {
  Recreate(VrBasLst, count);
  vr_bas_lst_by_val_no_.Clear();
}

void RuleStore::RecreateVrCxChk(int count) {
  Recreate(VrCxChk, count);
  vr_cx_chk_by_val_no_.Clear();
}

void RuleStore::RecreateVrCxLst(int count) {
  Recreate(VrCxLst, count);
  vr_cx_lst_by_rule_.Clear();
}

void RuleStore::RecreateVrCxRel(int count) {
  Recreate(VrCxRel, count);
  vr_cx_rel_by_rule_.Clear();
}

void RuleStore::RecreateVrDpnd(int count) {
  Recreate(VrDpnd, count);
  vr_dpnd_by_val_no_.Clear();
}

void RuleStore::RecreateVrNtcStr(int count) {
  Recreate(VrNtcStr, count);
  vr_ntc_str_by_table_.Clear();
}

void RuleStore::RecreateVrDupl(int count) { Recreate(VrDupl, count); }

// ---- indexes -------------------------------------------------------------------

void RuleStore::IndexVrDbStr() {
  // Built from nothing each time, so calling this twice does not enter an element twice.
  vr_db_str_by_field_.Clear();
  vr_db_str_by_val_no_.Clear();
  cur_val_by_field_.Clear();
  cur_val_by_val_no_.Clear();
  cur_val_by_table_.Clear();
  field_memo_.Clear();
  const int n = Count(VrDbStrCount);
  vr_db_str_by_field_.Reserve(static_cast<size_t>(n));
  vr_db_str_by_val_no_.Reserve(static_cast<size_t>(n));
  cur_val_by_field_.Reserve(static_cast<size_t>(n));
  cur_val_by_val_no_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    vr_db_str_by_field_.Add(Index::Key(basic::Trim(VrDbStr.table[i]), basic::Trim(VrDbStr.field[i])), i);
    // The number index takes a kind and a number; this key has no kind, so "" stands in its place
    // here and in FirstVrDbStrOfValNo.
    vr_db_str_by_val_no_.Add("", VrDbStr.val_no[i], i);
    // The slots' table, field and number are fixed after the load, so they index too.
    cur_val_by_field_.Add(Index::Key(basic::UCase(basic::Trim(CurValTable[i])), basic::Trim(CurValField[i])), i);
    cur_val_by_val_no_.Add("", CurValValNo[i], i);
    // Keyed as stored, unlike the field key above: a slot table "beam " is found by "beam " but
    // not by "beam" or "BEAM".
    cur_val_by_table_.Add(Index::Key(CurValTable[i]), i);
  }
  // The number indexes are completed after their last Add; the hashed ones get no such call.
  vr_db_str_by_val_no_.Finish();
  cur_val_by_val_no_.Finish();
}

void RuleStore::IndexVrBasic() {
  vr_basic_by_val_no_.Clear();
  const int n = Count(VrBasicCount);
  vr_basic_by_val_no_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    // val_no is a variant in this table; an element that yields no number key is left out.
    if (auto val_no = Index::ValNoKey(VrBasic.val_no[i])) {
      vr_basic_by_val_no_.Add(SpaceTrim(VrBasic.spa_earth[i]), *val_no, i);
    }
  }
  vr_basic_by_val_no_.Finish();
}

void RuleStore::IndexVrBasLst() {
  vr_bas_lst_by_val_no_.Clear();
  const int n = Count(VrBasLstCount);
  vr_bas_lst_by_val_no_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    if (auto val_no = Index::ValNoKey(VrBasLst.val_no[i])) {
      vr_bas_lst_by_val_no_.Add(SpaceTrim(VrBasLst.spa_earth[i]), *val_no, i);
    }
  }
  vr_bas_lst_by_val_no_.Finish();
}

void RuleStore::IndexVrCxChk() {
  vr_cx_chk_by_val_no_.Clear();
  const int n = Count(VrCxChkCount);
  vr_cx_chk_by_val_no_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    // val_no is a plain number here, so no key can be lacking: an element left fresh goes in under
    // an empty kind and number 0.
    vr_cx_chk_by_val_no_.Add(SpaceTrim(VrCxChk.spa_earth[i]), VrCxChk.val_no[i], i);
  }
  vr_cx_chk_by_val_no_.Finish();
}

void RuleStore::IndexVrCxLst() {
  vr_cx_lst_by_rule_.Clear();
  const int n = Count(VrCxLstCount);
  vr_cx_lst_by_rule_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    auto spa_earth = Index::TextKey(VrCxLst.spa_earth[i]);
    auto val_no = Index::ValNoKey(VrCxLst.val_no[i]);
    auto rul_id = Index::TextKey(VrCxLst.rul_id[i]);
    if (!spa_earth || !val_no || !rul_id) continue;  // a Null key equals nothing
    // AllVrCxLst must build its probe from the same three parts in this order, trimmed likewise.
    vr_cx_lst_by_rule_.Add(Index::Key(basic::Trim(*spa_earth), *val_no, basic::Trim(*rul_id)), i);
  }
}

void RuleStore::IndexVrCxRel() {
  vr_cx_rel_by_rule_.Clear();
  const int n = Count(VrCxRelCount);
  vr_cx_rel_by_rule_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    vr_cx_rel_by_rule_.Add(
        Index::Key(basic::Trim(VrCxRel.spa_earth[i]), VrCxRel.val_no[i], basic::Trim(VrCxRel.rul_id[i])), i);
  }
}

void RuleStore::IndexVrDpnd() {
  vr_dpnd_by_val_no_.Clear();
  const int n = Count(VrDpndCount);
  vr_dpnd_by_val_no_.Reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    vr_dpnd_by_val_no_.Add(SpaceTrim(VrDpnd.spa_earth[i]), VrDpnd.val_no[i], i);
  }
  vr_dpnd_by_val_no_.Finish();
}

void RuleStore::IndexVrNtcStr() {
  vr_ntc_str_by_table_.Clear();
  // The count is a variant; the arrays were made to its size.
  const int n = static_cast<int>(VrNtcStr.spa_earth.size()) - 1;
  // Five rows make six elements, so n is 5 and the loop covers 1 to 5.
  for (int i = 1; i <= n; ++i) {
    auto spa_earth = Index::TextKey(VrNtcStr.spa_earth[i]);
    auto val_table = Index::TextKey(VrNtcStr.val_table[i]);
    if (!spa_earth || !val_table) continue;
    // The kind goes in untrimmed and only the table name is trimmed, as FirstVrNtcStr asks for
    // them.
    vr_ntc_str_by_table_.Add(Index::Key(*spa_earth, basic::Trim(*val_table)), i);
  }
}

// ---- look-ups ------------------------------------------------------------------

int RuleStore::FirstVrDbStr(std::string_view table, std::string_view field) const {
  FieldLookupMemo::Answers* known = field_memo_.Find(table, field);
  // kUnknown means not asked yet, which differs from 0 for no match; so a failed search is
  // remembered too. Without a memo entry the index answers and nothing is kept.
  if (known != nullptr && known->vr_db_str != FieldLookupMemo::kUnknown) return known->vr_db_str;
  const int first = vr_db_str_by_field_.First(Index::Probe(SpaceTrim(table), SpaceTrim(field)));
  if (known != nullptr) known->vr_db_str = first;
  return first;
}

int RuleStore::FirstVrDbStrOfValNo(int16_t val_no) const {
  return vr_db_str_by_val_no_.First("", val_no);
}

int RuleStore::FirstCurValSlot(std::string_view table, std::string_view field) const {
  FieldLookupMemo::Answers* known = field_memo_.Find(table, field);
  if (known != nullptr && known->cur_val != FieldLookupMemo::kUnknown) return known->cur_val;
  const int first = FirstCurValSlotOfIndex(table, field);
  // Kept in the same memo entry as the VrDbStr answer but in its own member, since this search
  // ignores the table's case and the two results can differ.
  if (known != nullptr) known->cur_val = first;
  return first;
}

int RuleStore::FirstCurValSlotOfIndex(std::string_view table, std::string_view field) const {
  // Upper-cased on the stack as basic::UCase does it (ASCII letters only).
  table = SpaceTrim(table);
  // Names of up to 64 characters are upper-cased here without an allocation; longer ones go
  // through basic::UCase. Both ways must give the same text as IndexVrDbStr stored: " beam " is
  // trimmed to "beam" and probed as "BEAM".
  char upper[64];
  if (table.size() > sizeof upper) {
    return cur_val_by_field_.First(Index::Probe(basic::UCase(table), SpaceTrim(field)));
  }
  for (size_t k = 0; k < table.size(); ++k) {
    const char c = table[k];
    upper[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return cur_val_by_field_.First(Index::Probe(std::string_view(upper, table.size()), SpaceTrim(field)));
}

const std::vector<int>& RuleStore::CurValSlotsOfValNo(int16_t val_no) const {
  // The result is a reference, not a copy, so it should not be kept across a Recreate or Index
  // call of this table.
  return cur_val_by_val_no_.All("", val_no);
}

const std::vector<int>& RuleStore::CurValSlotsOfTable(std::string_view table) const {
  // The name is passed on untouched, because the index holds CurValTable as stored.
  return cur_val_by_table_.All(table);
}

int RuleStore::FirstVrBasic(std::string_view spa_earth, int16_t val_no) const {
  return vr_basic_by_val_no_.First(SpaceTrim(spa_earth), val_no);
}

const std::vector<int>& RuleStore::AllVrBasLst(std::string_view spa_earth, int16_t val_no) const {
  return vr_bas_lst_by_val_no_.All(SpaceTrim(spa_earth), val_no);
}

const std::vector<int>& RuleStore::AllVrCxChk(std::string_view spa_earth, int16_t val_no) const {
  return vr_cx_chk_by_val_no_.All(SpaceTrim(spa_earth), val_no);
}

const std::vector<int>& RuleStore::AllVrCxLst(std::string_view spa_earth, int16_t val_no,
                                              std::string_view rul_id) const {
  return vr_cx_lst_by_rule_.All(Index::Probe(SpaceTrim(spa_earth), val_no, SpaceTrim(rul_id)));
}

const std::vector<int>& RuleStore::AllVrCxRel(std::string_view spa_earth, int16_t val_no,
                                              std::string_view rul_id) const {
  // Trimmed views suffice for the probe, so a search copies none of its texts here.
  return vr_cx_rel_by_rule_.All(Index::Probe(SpaceTrim(spa_earth), val_no, SpaceTrim(rul_id)));
}

const std::vector<int>& RuleStore::AllVrDpnd(std::string_view spa_earth, int16_t val_no) const {
  return vr_dpnd_by_val_no_.All(SpaceTrim(spa_earth), val_no);
}

int RuleStore::FirstVrNtcStr(std::string_view spa_earth, std::string_view val_table) const {
  // A kind with blanks around it matches only a rule stored with the same blanks; the table name
  // may carry them on either side.
  return vr_ntc_str_by_table_.First(Index::Probe(spa_earth, SpaceTrim(val_table)));
}

}  // namespace nimbrel
