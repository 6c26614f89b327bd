#pragma once
// FatalFindingCache: the fatal findings of the notices a run asks about, kept
// in memory so that "is there a fatal finding of val_no N for this notice /
// beam / group / group row" (ReportScope's CountFatalFindings routines) is
// answered without asking the notice database once per field and row.
//
// The first question about a notice reads the notice's fatal findings once
// (val_no, beam_name, emi_rcp, grp_id, seq_no_rec of its rows with severity
// "F"); every fatal finding the recorder (cErrMsg) stores afterwards is
// added. Nothing but a deletion takes a finding away, and every deletion of
// findings in a run goes through ReportScope's or ReportTables' clearing
// routines, which empty the cache.
//
// What it holds is true for one connection and one of its transactions
// only, and only inside a transaction: the run's transaction keeps every
// other writer out of the notice's report (the file's write lock, the notice
// row's lock on a server), so what the run read and wrote is all there is.
// The cache is emptied, and read again, when the notice connection is
// another one, when it is no longer in a transaction, or when its
// transaction serial moved (a commit, a rollback, a rollback to a savepoint,
// a new transaction). Outside a transaction it keeps nothing and every
// question goes to the database.
//
// Text keys compare as the report's columns do on both engines: ignoring the
// case of ASCII letters, blanks and all other characters exact. Beam
// questions about a notice go to the database when the question or one of
// the notice's fatal findings has a beam name or emi_rcp with any other
// character, since the engines fold such characters each in their own way.
// A notice whose report lacks a column, cannot be read, or holds a group
// number that is not a whole number is not cached at all; nor is anything
// after the recorder stored a severity that is not plain ASCII.
//
// It also keeps, under the same rules, the highest sequence number of each
// (notice, val_no, rul_id) the recorder numbered a finding of: the first
// finding of a notice reads the highest number of each of the notice's keys
// at once (one question per notice, not one per key: on a server each is a
// round trip), a key not among them has none, and each finding stored
// afterwards is the highest, since it took that number plus one. Rul_ids
// that differ only in the case of ASCII letters count as one key, whose
// highest number is the highest of them all. An rul_id with a character
// that is not plain ASCII is always asked key by key (SELECT max(seq_no)),
// as is every key of a notice whose report lacks a column or holds a
// number that is not a whole one. The recorder empties the cache when an
// insert stored nothing (a writer the cache does not know of took the
// number), so that every retry asks the database.
//
// One instance per thread (OfThread), as the run's NoticeContext. Raises
// nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Value.h"

namespace nimbrel {

class Connection;

class FatalFindingCache {
 public:
  enum class Scope : uint8_t { Notice, Beam, Group, GroupRow };

  // One question; the members a scope does not use stay as they are. The
  // texts are the caller's, read during the call only.
  struct Question {
    Scope scope = Scope::Notice;
    int32_t ntc_id = 0;
    int16_t val_no = 0;
    std::string_view beam_name = {};  // Beam
    std::string_view emi_rcp = {};    // Beam
    int32_t grp_id = 0;          // Group, GroupRow
    int16_t seq_no_rec = 0;      // GroupRow
  };

  static FatalFindingCache& OfThread();

  // The answer on cn from memory (reading the notice's fatal findings on its
  // first question), or nothing when the database must be asked.
  std::optional<bool> Answer(Connection& cn, const Question& q);
  // A finding stored on cn with the values as bound in the insert.
  void Recorded(const Connection& cn, int32_t ntc_id, int16_t val_no, const Value& sever_code,
                const Value& beam_name, const Value& emi_rcp, const Value& grp_id, const Value& seq_no_rec);
  // Reads the highest seq_no of every key of the notice's findings on cn,
  // the first time it is asked for that notice; true when it did.
  bool ReadSeqNos(Connection& cn, int32_t ntc_id);
  // The highest seq_no of the notice's findings of val_no and rul_id on cn
  // as the run read or numbered it (0 for none), or nothing when the
  // database must be asked.
  std::optional<int32_t> LastSeqNo(const Connection& cn, int32_t ntc_id, int16_t val_no, std::string_view rul_id);
  // The database's answer to that question on cn (Null for none), kept when
  // it is a whole number.
  void SeqNoRead(const Connection& cn, int32_t ntc_id, int16_t val_no, std::string_view rul_id,
                 const Value& max_seq_no);
  // A finding of val_no and rul_id stored on cn under seq_no, one above the
  // highest the cache or the database gave.
  void SeqNoTaken(const Connection& cn, int32_t ntc_id, int16_t val_no, std::string_view rul_id, int32_t seq_no);
  // Drops everything: findings were deleted, or written some other way.
  void Forget() noexcept;

 private:
  // The fatal findings of one notice.
  struct Notice {
    bool known = false;        // false: every question about it goes to the database
    bool beams_known = true;   // false: every beam question goes to the database
    std::unordered_set<int16_t> val_nos;
    std::unordered_set<std::string> beams;      // val_no, folded beam name and emi_rcp
    std::unordered_set<uint64_t> groups;        // val_no and grp_id
    std::unordered_set<uint64_t> group_rows;    // val_no, grp_id and seq_no_rec
  };

  // True when cn's findings may be kept; empties the cache when they are not
  // the ones it holds.
  bool Holds(const Connection& cn);
  // The notice's fatal findings as stored now.
  static void Load(Connection& cn, int32_t ntc_id, Notice& notice);
  // Adds one stored fatal finding; false when its values cannot be told
  // apart the way the engines compare them.
  static bool Add(Notice& notice, int16_t val_no, const Value& beam_name, const Value& emi_rcp,
                  const Value& grp_id, const Value& seq_no_rec);

  std::weak_ptr<const Connection> cn_;
  const Connection* cn_address_ = nullptr;
  uint64_t serial_ = 0;
  // The key of a sequence-number question, in seq_key_; false when rul_id
  // is not plain ASCII.
  bool SeqKey(int32_t ntc_id, int16_t val_no, std::string_view rul_id);

  std::unordered_map<int32_t, Notice> notices_;
  // The entry of the notice asked about last, found again without hashing;
  // an entry keeps its place until the map is emptied (Forget).
  int32_t last_ntc_id_ = 0;
  Notice* last_notice_ = nullptr;
  std::unordered_map<std::string, int32_t> last_seq_nos_;  // by SeqKey
  std::unordered_set<int32_t> seq_nos_asked_;  // notices ReadSeqNos was called for
  std::unordered_set<int32_t> seq_nos_known_;  // notices whose every ASCII key is in last_seq_nos_
  std::string key_;      // reused between questions
  std::string seq_key_;  // reused between questions
};

}  // namespace nimbrel
