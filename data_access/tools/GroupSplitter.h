#pragma once
// GroupSplitter: the work of the two group splitters (csplitter and
// cSplitter_482), which differ in their rule tables and in a few steps and
// are otherwise one algorithm. Internal to tamblindb: the public classes
// hold one and forward to it.
//
// A splitter confronts the groups of one notice with the frequency ranges
// of a splitting-rules database. For each assignment it finds the ranges
// its band overlaps (a range that only touches the band does not count) and
// notes them in a range work table, one row per (assignment, range part).
// Analysis turns the rows into the group's provisions and, with the row
// counts of the group's tables, its cost-recovery units (and, in the first
// scheme, its fee category); splitting turns them into new groups: clones of
// the group (cCloning in split mode) that each keep the assignments and
// station classes of their part.
//
// Every assignment survives a split: an assignment that lies in no range
// keeps a row of its own (range id 0), so it stays in the source group.
// Splitting a notice again adds no group identical to one it holds: in the
// first scheme a group that already is one of its parts stays as it is, and
// a part that another group of the notice (same beam, same station classes)
// already is gets no copy; nor, in a group split before, a part whose
// assignments another such group holds under the same provision.
//
// Connections: notice rows are read and written on the shared connection;
// the rules database is a file opened through its own cDb (data source
// "FreqRule"). Every value reaches SQL as a bound parameter.
//
// All or nothing: SplitGroups and SplitonSTNCLS each run as one transaction
// on the shared connection (a savepoint when the caller holds one), so a
// failure half-way leaves the notice as it was and reaches the caller.
//
// Errors (nimbrel::Error): 30 with source "csplitter" and "Ntc Id not
// specified" / "Group Id not specified" before any work; 91 without a shared
// connection; engine failures outside the range lookup reach the caller.
// Inside the range lookup every failure is passed over and the assignment
// is taken to lie in no range.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Connection.h"
#include "Value.h"
#include "cDb.h"
#include "cGrp_CRunit.h"

namespace nimbrel {

class cGRP;

enum class SplitScheme { kFirst, kLater };

class GroupSplitter {
 public:
  explicit GroupSplitter(SplitScheme scheme) : scheme_(scheme) {}

  // Public state of the splitters.
  int32_t ntc_id = 0;
  std::string ntc_template;
  std::string FreqRuledb;
  int16_t getstats = 0;
  int16_t split_ctr = 0;
  int16_t stncls_ctr = 0;
  int32_t freq_ctr = 0;
  int32_t emiss_ctr = 0;
  int32_t cr_units = 0;
  std::shared_ptr<GrpCRunitCollection> grp_CRunit_col;
  // Raised once for each group an analysis or a split has finished with.
  std::function<void(int32_t)> Grpanalyzed;

  std::string AnalyzeNotice();
  std::string AnalyzeNoticeTechExam();
  std::string AnalyzeGroup(int32_t& grp_id);
  void SplitGroups();
  std::string SplitonSTNCLS();
  int32_t Countrows(int32_t the_ntc_id, const std::string& tablename);
  std::string GetStnClsforGrp(int32_t grp_id);

  // One row of the range work table.
  struct RangeRow {
    std::optional<int16_t> seq_no;
    int32_t range_id = 0;
    std::vector<std::string> classes;  // at most ten, left-aligned
    std::string code;                  // provision code (first scheme) or text (later)
  };
  // An accepted range of one assignment; the later scheme's "9.7" entry is no range.
  struct Entry {
    int32_t range_id = 0;
    std::string code;
    bool is_range = true;
  };
  const std::vector<RangeRow>& WorkTable() const noexcept { return table_; }

 private:
  enum class Mode { kAnalysis, kSplit };
  struct GroupFacts;
  struct PartState;

  bool Later() const noexcept { return scheme_ == SplitScheme::kLater; }
  void OpenRulesDb();
  Connection& RulesCn();
  void ReadNotice(int32_t id);
  bool GroupCounts(const GroupFacts& g) const;
  GroupFacts ReadGroup(const cGRP& rec) const;

  // The range lookup.
  void LookupAssignments(const GroupFacts& g);
  std::vector<Entry> AcceptedRanges(const GroupFacts& g, double freq_mhz);
  std::vector<std::string> RangeClasses(int32_t rnge_id, bool limit_ten);
  bool SuitsGroup(const GroupFacts& g, int32_t rnge_id);
  std::string SplitRuleProvn(int32_t rnge_id);
  int32_t NarrowerRange(int32_t kept, int32_t other);
  void EnterRows(int16_t seq_no, const std::vector<Entry>& entries);
  RangeRow& TakeRow(int16_t seq_no);
  void Partition(RangeRow& current, const std::vector<Entry>& ranges);

  // Analysis.
  std::shared_ptr<cGrp_CRunit> NewRecord(const GroupFacts& g, bool counted) const;
  void CountGroup(const GroupFacts& g, cGrp_CRunit& rec);
  std::string GatherProvisions();
  int16_t Category(int32_t grp_id, const std::string& labels) const;
  std::string TechExamProvisions(int32_t grp_id);
  std::string NoticeProvisionText();
  std::string AnalyzeNoticeAs(bool tech_exam);

  // Splitting.
  void SplitOneGroup(const GroupFacts& g);
  void StationClassSplit(const GroupFacts& g);
  void RangeSplit(const GroupFacts& g);
  std::vector<PartState> PartStates(const GroupFacts& g, const std::vector<std::pair<int32_t, std::string>>& parts);
  std::vector<PartState> SiblingStates(const GroupFacts& g);
  PartState StateOf(const GroupFacts& g);
  int32_t CloneGroup(const GroupFacts& g);
  void RestrictClasses(int32_t grp_id, const RangeRow& row);
  void SetProvision(int32_t grp_id, const std::string& code);
  void KeepPartAssignments(int32_t grp_id, int32_t part_id);
  void InOneTransaction(const std::function<void()>& work);

  SplitScheme scheme_;
  Mode mode_ = Mode::kAnalysis;
  std::string st_cur_;
  std::string ntc_act_code_;
  std::string ntc_type_;
  std::unique_ptr<cDb> rules_db_;
  std::vector<RangeRow> table_;
  std::string group_labels_;                // the current group's provisions
  std::string notice_codes_;                // first scheme: codes met, "911A,CA,"
  std::vector<std::string> notice_provns_;  // later scheme: texts met, in order
  std::string result_text_;                 // later scheme: never emptied
};

}  // namespace nimbrel
