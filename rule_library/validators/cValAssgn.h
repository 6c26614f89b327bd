#pragma once
// cValAssgn: the validator of a group's frequency assignments (table assgn).
// ValAssgn validates every row of the group in seq_no order, field by field
// (seq_no, freq_assgn, freq_sym, freq_mhz), each reporting only the first
// result of its basic rule. The group's rows are read once, in seq_no order,
// and also kept in freq_mhz order for the overlap scan (FreqMhzOrder).
//
// Hard-coded checks: freq_assgn (any mode) must fit 99999.99999; in bureau
// mode an assignment widened by the group's bandwidth must not sit in one of
// the narrow slots at the edges of fixed bands (rule "7", the slot as
// message); the same frequency and unit must not repeat an earlier row ("4");
// on the group's last row, the assignments widened by the bandwidth must not
// overlap ("5", when the run asks for overlap checks). In an
// advance-publication notice of beam ADVP, the ranges its groups state are
// tested once per run instead (ValAPIIBFreqOverlap). freq_mhz (mode "B"):
// must equal freq_assgn brought to MHz. Plan runs use their own variants,
// which also test the plan's frequencies of categories 5 and 6.
//
// Errors: ValAssgn records a finding and raises an EntryError 7700: "assgn
// Class" after administrative message 16 (not the run's notice) or 17 (not
// the current group); the loader's texts after run-time message 54 (the rows
// could not be read, or a value could not be stored); run-time message 53
// when the group's keys cannot be read in mode "O"; the field's
// administrative message (750 to 753) and the field validator's error.
//
// The notice database is NtcDbCn of the run (borrowed); every value a query
// needs is bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Connection.h"
#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

class cValAssgn : public FieldValidatorFrame {
 public:
  cValAssgn();

  // ---- properties (nothing in the system calls them) ----------------------
  Value SeqNo() const { return seq_no_; }
  Value FreqSym() const { return freq_sym_; }
  Value FreqAssgn() const { return freq_assgn_; }
  Value FreqMhz() const { return freq_mhz_; }

  // ---- entries ---------------------------------------------------------------
  void ValAssgn(int32_t GrpId);
  // The group's rows in seq_no order; "E" when they cannot be read or the
  // first row cannot be loaded (a later row keeps the columns loaded
  // before its failure). The triple is left as it was; a value the load
  // could not convert is noted (NoteUnconvertedRead) as its error.
  void GetAllAssgnData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag);
  // The group's seq_no and freq_mhz in freq_mhz order; "E" as
  // GetAllAssgnData, the first row being the lowest frequency's.
  void GetAssgnDataSorted(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc,
                          std::string& ErrDscr, std::string& ErrFlag);
  // The ranges of the ADVP groups of notice ntcId (two assignments each, the
  // lower end first) must be ordered and apart. True at the first problem:
  // RulId 6 and MsgSeqNo 1 (a range whose ends are reversed, CompMsg "Freq
  // from=.. > Freq to= .."), 2 (it overlaps the range before it, CompMsg
  // the two groups) or 3 (a group without exactly two assignments, CompMsg
  // their number), CurrGrpId the group, FieldValue "". A failure goes to
  // the context's error triple and answers what was found so far.
  bool ValAPIIBFreqOverlap(int32_t ntcId, int16_t& RulId, int16_t& MsgSeqNo, Value& FieldValue,
                           std::string& CompMsg, int32_t& CurrGrpId);

 protected:
  Value FieldValue(const FieldRule& rule) override;
  void HardCodedCheck(CheckCall& call) override;

 private:
  friend class ValAssgnChecks;  // the tests' window on the private checks

  struct GroupRows;  // the group's rows as read, in seq_no order
  // Reads the group's rows; raises what the read raises. The rows stay
  // the thread's until its next read (of any group, by any validator).
  static const GroupRows& ReadGroupRows(int32_t GrpId);
  // The members of the seq_no order / of the freq_mhz order from the rows
  // read; each raises where its own read of the rows would have failed.
  void KeepBySeqNo(const GroupRows& rows, int16_t& FreqNbr);
  void KeepByFreq(const GroupRows& rows, int32_t GrpId, int16_t& FreqNbr);

  void XtendValOfFreqAssgn(CheckCall& call);
  void plan_XtendValOfFreqAssgn(CheckCall& call);
  void XtendValOfFreqMhz(CheckCall& call);
  void plan_XtendValOfFreqMhz(CheckCall& call);

  // Whether the group's bandwidth has a fatal finding, and else the
  // bandwidth itself into grp_bdwdth_, as the narrow-slot check asks them of
  // every row; false (the call holding the read's status) when the
  // bandwidth cannot be read. Answered once per group while ValAssgn walks
  // the group's rows (slot_bdwdth_).
  bool SlotBandwidth(CheckCall& call, bool& fatal);

  // The row's seq_no repeats an earlier row's frequency and unit.
  bool RepeatsEarlierRow(int16_t seq_no) const;
  // Two neighbours of the sorted frequencies overlap, each widened by half
  // of `bandwidth` kHz; never without a bandwidth, and a frequency that is
  // missing takes no place among them.
  bool SortedOverlap(const Value& bandwidth) const;

  MessageBlock block_;
  ErrorBlock error_;
  RowKeys keys_;

  Value seq_no_, freq_assgn_, freq_sym_, freq_mhz_;
  Value grp_bdwdth_;  // the group's bandwidth while a check runs

  // SlotBandwidth's answer for the group whose rows ValAssgn walks. Kept
  // only during that walk and emptied when it starts: the walk stores the
  // assignment's columns and writes findings of the assignment's fields
  // only, so neither the bandwidth's value in the store nor a fatal finding
  // on it changes while the group's rows are validated. A failed read or
  // count is never kept: each row meets it again.
  struct GroupBandwidth {
    bool fatal = false;
    Value bdwdth;
  };
  bool walking_rows_ = false;
  std::optional<GroupBandwidth> slot_bdwdth_;

  int16_t count_ = 0;
  std::vector<int16_t> seq_nos_;  // 1..count_ (element 0 unused), seq_no order
  std::vector<Value> freq_assgns_, freq_syms_, freq_mhzs_;
  int16_t sorted_count_ = 0;
  std::vector<int16_t> sorted_seq_nos_;  // 1..sorted_count_, freq_mhz order
  std::vector<Value> sorted_freq_mhzs_;
};

// The assigned frequency in MHz: kHz and GHz converted and rounded to 5
// decimals (halves to even), any other unit taken as MHz.
double AssignedMhz(const Value& freq_assgn, const Value& freq_sym);

// The band-edge slot code (1 to 7) that the range low..high (MHz) of a
// beam of direction emi_rcp lies in wholly, the last matching slot
// deciding; 0 when none holds it.
int16_t BandEdgeSlot(const std::string& emi_rcp, double low, double high);

// The order in which the engine's "ORDER BY freq_mhz" gives a group's rows
// whose freq_mhz values are freq_mhz in seq_no order: positions into it.
// Nulls come first on every engine (a server's NaN, read as Null, is
// ordered as one: Dialect::NanAsNull); rows of equal frequency stay in
// seq_no order (a database file's sorter keeps them so; the data source
// promised no order of ties, and this one is as good). Nothing when a value is neither Null nor a number (text in a
// database file's column): the engine orders those.
std::optional<std::vector<size_t>> FreqMhzOrder(std::span<const Value> freq_mhz);

// Sorted centre frequencies (MHz) whose neighbours, widened by half of
// bandwidth_khz, overlap; touching edges do not.
bool NeighboursOverlap(const std::vector<double>& sorted_mhz, double bandwidth_khz);

}  // namespace nimbrel
