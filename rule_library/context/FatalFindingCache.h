#pragma once
// FatalFindingCache: the answers to "is there a fatal finding of val_no N for
// this notice / beam / group / group row" (ReportScope's CountFatalFindings
// routines) that the run has had so far, kept in memory so that a run asks
// the notice database once per scope instead of once per field and row.
//
// An answer comes from the database the first time a scope is asked, and
// from the findings the recorder (cErrMsg) stores afterwards: a stored fatal
// finding makes its notice, beam, group and group-row answers true. Nothing
// but a deletion makes a true answer false again, and every deletion of
// findings in a run goes through ReportScope's or ReportTables' clearing
// routines, which empty the cache.
//
// The answers hold for one connection and one of its transactions only, and
// only inside a transaction: the run's transaction keeps every other writer
// out of the notice's report (the file's write lock, the notice row's lock on
// a server), so what the run wrote and read is all there is. The cache is
// emptied, and rebuilt from the database, when the notice connection is
// another one, when it is no longer in a transaction, or when its
// transaction serial moved (a commit, a rollback, a rollback to a savepoint,
// a new transaction). Outside a transaction it keeps nothing and every
// question goes to the database.
//
// Text keys compare as the report's columns do on both engines: ignoring the
// case of ASCII letters, blanks and all other characters exact. A question
// about a beam name or emi_rcp with any other character is not cached, and a
// stored fatal finding with one (or a severity that is not plain ASCII)
// empties the cache, since the engines fold the case of such characters in
// their own ways.
//
// One instance per thread (OfThread), as the run's NoticeContext. Raises
// nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    std::string_view beam_name;  // Beam
    std::string_view emi_rcp;    // Beam
    int32_t grp_id = 0;     // Group, GroupRow
    int16_t seq_no_rec = 0; // GroupRow
  };

  static FatalFindingCache& OfThread();

  // The known answer on cn, or nothing when the database must be asked.
  std::optional<bool> Answer(const Connection& cn, const Question& q);
  // Keeps the answer the database gave on cn (when cn's answers may be kept).
  void Learn(const Connection& cn, const Question& q, bool exists);
  // A finding stored on cn with the values as bound in the insert.
  void Recorded(const Connection& cn, int32_t ntc_id, int16_t val_no, const Value& sever_code,
                const Value& beam_name, const Value& emi_rcp, const Value& grp_id, const Value& seq_no_rec);
  // Drops every answer: findings were deleted, or written some other way.
  void Forget() noexcept;

 private:
  // The folded key of a question; false when it cannot be cached.
  static bool KeyOf(const Question& q, std::string& key);
  // True when cn's answers may be kept; empties the cache when they are not
  // the ones it holds.
  bool Holds(const Connection& cn);
  void MarkFatal(const Question& q);

  std::weak_ptr<const Connection> cn_;
  const Connection* cn_address_ = nullptr;
  uint64_t serial_ = 0;
  std::unordered_map<std::string, bool> answers_;
  std::string key_;  // reused between questions
};

}  // namespace nimbrel
