#pragma once
// cASSGNset: the assignments of a group (table assgn), a class of its own
// shape that keeps the group's frequency rows (freq) in step: Remove deletes
// an assignment's frequency row and link values (link_epm, ovrl_epm on
// either side) with it, all or nothing, Splitassgns moves the assignment and
// its frequency row to another group, deleting its link values, which also
// name rows that stay behind (within the group they follow), all or nothing,
// Renumseq_no renumbers the assignments with their frequency rows and link
// values, all or nothing (a frequency row left in a gap is moved out of the
// way; in a table without its key, assignments without a number come first
// and those of one number go in the order of their stored values: by
// frequency, then by their other columns in the order of their names, texts
// byte by byte, alike on a file and a server; the frequency rows and link
// values of that number follow the first of them), Sort puts them in
// frequency order with all that names them, and a set that saved
// assignments rebuilds the frequency rows of every group it wrote when it
// is released (BuildFreqInd, on by default, allows it). Both lock the
// group's assignments first (on a server), so that another session's
// change of one waits for them or is seen.
// AddNew stores the group's next assignment at once and stands on it; a set
// open on another group's rows first turns to the rows of the group it adds
// for, so that Save fills the new row and no other.
//
// Save writes the current record by bound statements (adding the row when
// it is missing); with f_convertfreq on it first brings MHz above 10500 to
// GHz and kHz above 28000 to MHz; a missing freq_mhz is derived from
// freq_assgn; derived frequencies are rounded to five decimals.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cassgnset:AddNew", ":Save",
// ":Remove", ":Renumseq_no", ":SplitRow", ":SplitChild", ":BuildFreq",
// ":BuildOverlap", "module:SortAssgns"; merge refusals "cassgnset:AddNew",
// ":REMOVE", ":Renumseq_no". Reposition passes over every failure. The
// rebuild at release cannot raise: a failure there is reported through the
// Notifier.

#include <cstdint>
#include <set>
#include <string>

#include "RecordSet.h"
#include "cAssgn.h"

namespace nimbrel {

class cASSGNset : public RecordSet<cAssgn, SetFamily::Own> {
 public:
  cASSGNset();
  ~cASSGNset() override;

  void Init(const Value& grp_id, const Value& seq_no);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  int16_t GetNewSeq(int32_t thegrp_id);
  void AddNew(int32_t thegrp_id);
  void Save();
  void Remove();
  void RemoveALL();
  void SplitRow(int32_t, int16_t) {}
  void Splitassgns(int32_t oldgrp_id, int16_t oldseq_no, int32_t newgrp_id, int16_t newseq_no);
  void Renumseq_no(int32_t grp_id);
  void Sort(int32_t grp_id);
  void BuildFreq(int32_t thegrp_id);
  void BuildOverLap(int32_t thentc_id);

  int16_t NoMatch() const noexcept { return no_match_; }
  int16_t Dirty() const noexcept { return dirty_; }
  void Dirty(int16_t v) noexcept { dirty_ = v; }
  const std::string& orderby() const noexcept { return orderby_; }
  void orderby(std::string v) { orderby_ = std::move(v); }
  int16_t BuildFreqInd() const noexcept { return build_freq_ind_; }
  void BuildFreqInd(int16_t v) noexcept { build_freq_ind_ = v; }
  int16_t f_convertfreq() const noexcept { return f_convertfreq_; }
  void f_convertfreq(int16_t v) noexcept { f_convertfreq_ = v; }

 private:
  void WriteAssgn(cAssgn& rec);

  int16_t build_freq_ind_ = -1;
  int16_t f_convertfreq_ = 0;
  std::set<int32_t> written_groups_;
};

// Gives a group's assignments sequence numbers 1..n in frequency order
// (freq_mhz, Nulls first; equal frequencies in their number order), all or
// nothing. Each assignment keeps its row and every column of it, and what
// names its number (its frequency row; link_epm; ovrl_epm on either side)
// follows it to its new number (SortGrpChildSeqNo, Renumbering.h): a sort
// deletes nothing, and a group already numbered 1..n in that order is left
// as it is. In a table without its key a group whose assignments share a
// number, or hold none, is numbered 1..n by frequency all the same; equal
// frequencies go without a number first, then by number, then by their
// stored values as Renumseq_no orders them, and what names a number shared
// follows the first of its assignments in that order, as Renumseq_no
// carries it (the others take their numbers with nothing below them). A
// sort moves rows whole and nothing more: it neither derives a missing
// freq_mhz (Save does, from freq_assgn and freq_sym) nor rebuilds the
// group's frequency rows from its assignments (BuildFreq here or
// cFREQset::BuildFreq; cFREQset::BuildAPIfreqforGrp for a notice of
// category "ADVP"; RebuildNoticeFreq for a whole notice; then
// UpdateGroupAndBeamFreqMinMax for the group's range): a caller that
// changed frequencies rebuilds after it. Refused under the merge option as
// Remove is (source "cassgnset:REMOVE"), before anything changes; engine
// failures, a write that changed other than the row it meant among them
// (3197), are raised under "module:SortAssgns", nothing changed.
void SortAssgns(int32_t grp_id);

}  // namespace nimbrel
