#pragma once
// RuleResults: the answer of a rule evaluator (basic rules, cross-checks,
// dependency rules) to the field validator that asked: one entry per result
// with the rule id, the kind ("V" a validation finding, "R" a run-time
// problem; anything else is no result) and the message number, plus the
// count nMsg of entries the evaluator wrote.
//
// Entries are numbered from 1. An evaluator re-creates the entries it will
// use (ten for the basic rules, one per cross-check or dependency rule of
// the field, at most kCapacity); entry k outside 1..Size() is subscript
// error 9. The storage is fixed, so evaluating a field allocates nothing
// here once the texts have grown to their usual length.

#include <array>
#include <cstdint>
#include <string>

#include "Error.h"

namespace nimbrel {

struct RuleResults {
  struct Entry {
    std::string RulId;
    std::string MsgType;   // "V", "R", or empty for no result
    int16_t MsgSeqNo = 0;  // message number in vr_val_msg (kind "V": of the rule; "R": of the run-time text)
  };

  // The most entries any evaluator makes: one per cross-check or dependency
  // rule of a field, which the rule tables cap at 15.
  static constexpr int kCapacity = 15;

  int16_t Size = 0;                               // entries 1..Size exist
  int16_t nMsg = 0;                               // entries the evaluator wrote

  // Entries 1..size, all empty; nMsg is left to the evaluator. Only entries
  // handed out writable since they were last emptied are emptied again: an
  // evaluator re-creates ten entries for every field and most fields write
  // none of them.
  void Recreate(int size) {
    if (size < 0 || size > kCapacity) Raise(err::kSubscript, "RuleResults");
    const int dirty = size < touched_ ? size : touched_;
    for (int k = 1; k <= dirty; ++k) {
      entries_[k].RulId.clear();
      entries_[k].MsgType.clear();
      entries_[k].MsgSeqNo = 0;
    }
    if (size >= touched_) touched_ = 0;
    Size = static_cast<int16_t>(size);
  }

  Entry& operator[](int k) {
    if (k < 1 || k > Size) Raise(err::kSubscript, "RuleResults");
    if (k > touched_) touched_ = static_cast<int16_t>(k);
    return entries_[static_cast<size_t>(k)];
  }
  const Entry& operator[](int k) const {
    if (k < 1 || k > Size) Raise(err::kSubscript, "RuleResults");
    return entries_[static_cast<size_t>(k)];
  }

  // Entry k holds a result the field validator reports.
  bool IsResult(int k) const {
    const std::string& kind = (*this)[k].MsgType;
    return kind == "V" || kind == "R";
  }

 private:
  std::array<Entry, kCapacity + 1> entries_;  // element 0 unused
  // Entries above it are empty: none was handed out writable (the only way
  // to change one) since it was last emptied.
  int16_t touched_ = 0;
};

}  // namespace nimbrel
