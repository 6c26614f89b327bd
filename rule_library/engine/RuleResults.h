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

  std::array<Entry, kCapacity + 1> Entries;  // element 0 unused
  int16_t Size = 0;                               // entries 1..Size exist
  int16_t nMsg = 0;                               // entries the evaluator wrote

  // Entries 1..size, all empty; nMsg is left to the evaluator.
  void Recreate(int size) {
    if (size < 0 || size > kCapacity) Raise(err::kSubscript, "RuleResults");
    for (int k = 1; k <= size; ++k) {
      Entries[k].RulId.clear();
      Entries[k].MsgType.clear();
      Entries[k].MsgSeqNo = 0;
    }
    Size = static_cast<int16_t>(size);
  }

  Entry& operator[](int k) {
    if (k < 1 || k > Size) Raise(err::kSubscript, "RuleResults");
    return Entries[static_cast<size_t>(k)];
  }
  const Entry& operator[](int k) const {
    if (k < 1 || k > Size) Raise(err::kSubscript, "RuleResults");
    return Entries[static_cast<size_t>(k)];
  }

  // Entry k holds a result the field validator reports.
  bool IsResult(int k) const {
    const std::string& kind = (*this)[k].MsgType;
    return kind == "V" || kind == "R";
  }
};

}  // namespace nimbrel
