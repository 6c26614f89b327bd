/*
 * Finds the frequency ranges of a rules database that the assignments of a notice's groups fall
 * in, and uses them to report provisions and cost units (analysis) or to divide groups into copies
 * (split). Both paths read the notice first, then its groups, and LookupAssignments fills table_,
 * the working rows that the later steps share. Analysis turns the rows into provision texts and
 * categories; splitting turns distinct range ids into parts, one group each. mode_ and Later()
 * select tables and rules, so an entry point must set mode_ before any lookup.
 */
#include "GroupSplitter.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "BasicRuntime.h"
#include "ClonedRows.h"
#include "Error.h"
#include "IdsAndText.h"
#include "Lookups.h"
#include "NoticeTables.h"
#include "Notifier.h"
#include "SettingsFile.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cASSGNset.h"
#include "cCloning.h"
#include "cGRPset.h"

namespace nimbrel {
namespace {

constexpr int32_t kSplitterRefusal = 30;
constexpr char kSource[] = "csplitter";
constexpr size_t kRowClasses = 10;

// A range's provn as the first scheme codes it, and the labels of the codes
// in the order a provision list is written.
struct ProvisionCode {
  std::string_view code;
  std::string_view label;
};
// GatherProvisions joins a group's codes without a separator and searches that text for each code
// here, so no code may be contained in another. That is why some carry a last character: "911-" is
// not found in "911A", and "30 " with its blank is not found in "30A".
constexpr ProvisionCode kLabels[] = {{.code = "911A", .label = "9.11A,"}, {.code = "911-", .label = "9.11,"},
                                     {.code = "CA", .label = "CA,"},      {.code = "921", .label = "9.21,"},
                                     {.code = "30 ", .label = "AP30,"},   {.code = "30A", .label = "AP30A,"},
                                     {.code = "77", .label = "RES77,"},   {.code = "84", .label = "RES84,"},
                                     {.code = "912-", .label = "9.12,"},  {.code = "912A", .label = "9.12A,"}};

struct ProvnSpelling {
  std::string_view provn;
  std::string_view code;
};
constexpr ProvnSpelling kCodes[] = {
    {.provn = "S9.11A", .code = "911A"}, {.provn = "9.11A", .code = "911A"}, {.provn = "S9.11", .code = "911-"},
    {.provn = "9.11", .code = "911-"},   {.provn = "CA", .code = "CA"},      {.provn = "S9.21", .code = "921"},
    {.provn = "9.21", .code = "921"},    {.provn = "APS30", .code = "30 "},  {.provn = "AP30", .code = "30 "},
    {.provn = "APS30A", .code = "30A"},  {.provn = "AP30A", .code = "30A"},  {.provn = "RES77", .code = "77"},
    {.provn = "RES84", .code = "84"},    {.provn = "9.12", .code = "912-"},  {.provn = "9.12A", .code = "912A"}};

// A spelling outside the table gives an empty code. The range is still accepted, but it adds no
// label, and SetProvision leaves the group's provision alone.
std::string CodeOf(const std::string& provn) {
  for (const ProvnSpelling& p : kCodes) {
    if (p.provn == provn) return std::string(p.code);
  }
  return {};
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

template <class C>
bool Holds(const C& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// A text column as the splitters read it: "" for Null.
std::string Text(const Value& v) { return v.IsNull() || v.IsEmpty() ? std::string() : basic::CStr(v); }

// The technical examination's spelling of a coordination provision.
std::string ExamProvision(const std::string& coord_prov) {
  if (coord_prov == "9.12/A" || coord_prov == "9.12") return "9.12";
  if (coord_prov == "9.21/A" || coord_prov == "9.21/B" || coord_prov == "9.21/C" || coord_prov == "9.21") {
    return "9.21";
  }
  return coord_prov;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

}  // namespace

// What the steps read of one group.
struct GroupSplitter::GroupFacts {
  int32_t grp_id = 0;
  std::string beam_name;
  std::string emi_rcp;
  std::string act_code;
  // Stays a Value because Null and 0 differ here: a group with a Null bandwidth is neither looked
  // up nor split, while 0 makes a band without width.
  Value bdwdth;
  double freq_min = 0;
  double freq_max = 0;
  std::array<std::string, 4> classes;  // stn_cls .. stn_cls_4, "" for Null
  std::array<std::string, 4> natures;  // nat_srv .. nat_srv_4, "" for Null
  std::string prov;
  std::string stncls_text;
  // Under a modification, GroupCounts reads this flag in analysis and f_fdg_reqd when splitting.
  Value f_cost_rec;
  Value f_fdg_reqd;
};

// ---- opening and reading ----------------------------------------------------

void GroupSplitter::OpenRulesDb() {
  // The first scheme reads the setting at each call and replaces whatever FreqRuledb held. The
  // later scheme keeps a name already there, so the name found by one call also serves the next,
  // even in the other mode.
  if (!Later()) {
    FreqRuledb = basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\pellidordb.mdb"));
  } else if (FreqRuledb.empty()) {
    FreqRuledb = mode_ == Mode::kAnalysis
                     ? basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\pellidordb.mdb"))
                     : basic::CStr(GetSettingsIni("GLOBAL", "FreqRules", "c:\\qx_soft\\refdata\\Splitrules.mdb"));
  }
  auto db = std::make_unique<cDb>();
  db->DBName(FreqRuledb);
  db->DsName("FreqRule");
  db->AddTempODBCDsn();
  db->InitConnection();
  if (!db->Cn()) Raise(err::kObjectNotSet, kSource);
  rules_db_ = std::move(db);
}

Connection& GroupSplitter::RulesCn() {
  if (!rules_db_ || !rules_db_->Cn()) Raise(err::kObjectNotSet, kSource);
  return *rules_db_->Cn();
}

// Loads the three notice fields that GroupCounts, the range query and Category depend on, so it
// must run before them. An id without a notice leaves the fields as they were.
void GroupSplitter::ReadNotice(int32_t id) {
  const SourceRows rows = ReadRows(SharedConnection(kSource),
                                   "SELECT st_cur, act_code, ntc_type FROM notice WHERE ntc_id = ?", {Value(id)});
  if (rows.empty()) return;
  st_cur_ = Text(rows.rows[0][0]);
  ntc_act_code_ = Text(rows.rows[0][1]);
  ntc_type_ = Text(rows.rows[0][2]);
}

GroupSplitter::GroupFacts GroupSplitter::ReadGroup(const cGRP& rec) const {
  GroupFacts g;
  g.grp_id = basic::CLng(rec.grp_id());
  g.beam_name = Text(rec.beam_name());
  g.emi_rcp = Text(rec.emi_rcp());
  g.act_code = Text(rec.act_code());
  g.bdwdth = rec.bdwdth();
  g.freq_min = rec.freq_min().IsNull() || rec.freq_min().IsEmpty() ? 0 : basic::CDbl(rec.freq_min());
  g.freq_max = rec.freq_max().IsNull() || rec.freq_max().IsEmpty() ? 0 : basic::CDbl(rec.freq_max());
  g.classes = {Text(rec.stn_cls()), Text(rec.stn_cls_2()), Text(rec.stn_cls_3()), Text(rec.stn_cls_4())};
  g.natures = {Text(rec.nat_srv()), Text(rec.nat_srv_2()), Text(rec.nat_srv_3()), Text(rec.nat_srv_4())};
  g.prov = Text(rec.prov());
  g.stncls_text = g.classes[0];
  for (size_t i = 1; i < 4; ++i) {
    if (!g.classes[i].empty() && !Contains(g.stncls_text, g.classes[i])) g.stncls_text += "," + g.classes[i];
  }
  g.f_cost_rec = rec.f_cost_rec();
  g.f_fdg_reqd = rec.f_fdg_reqd();
  return g;
}

// Whether a group takes part: never a suppressed group; under a
// modification outside the early statuses only a group flagged for it.
bool GroupSplitter::GroupCounts(const GroupFacts& g) const {
  if (g.act_code == "S") return false;
  const bool split = mode_ == Mode::kSplit;
  // Splitting exempts only statuses 01 and 05 from the flag test; analysis also exempts 06 and 50.
  // A notice whose act code is not M needs no flag in either mode.
  const std::vector<std::string> early =
      split ? std::vector<std::string>{"01", "05"} : std::vector<std::string>{"01", "05", "06", "50"};
  if (!Holds(early, st_cur_) && ntc_act_code_ == "M") {
    const Value& flag = split ? g.f_fdg_reqd : g.f_cost_rec;
    const std::string text = Text(flag);
    return !(flag.IsNull() || text.empty() || text == " ");
  }
  return true;
}

// ---- the range lookup ---------------------------------------------------------

std::vector<std::string> GroupSplitter::RangeClasses(int32_t rnge_id, bool limit_ten) {
  const char* sql = Later() ? "SELECT cls_stn FROM rf_cr_rnge_cls_482 WHERE rnge_id = ?"
                            : "SELECT cls_stn FROM rf_split_freq_cls WHERE rnge_id = ?";
  const SourceRows rows = ReadRows(RulesCn(), sql, {Value(rnge_id)});
  std::vector<std::string> classes;
  for (const std::vector<Value>& row : rows.rows) {
    // The test runs before a row is added, so exactly ten classes pass. An eleventh raises or,
    // without limit_ten, ends the reading with the first ten.
    if (classes.size() == kRowClasses) {
      // Ten slots hold a range's classes: more is a fault of the rules data.
      if (limit_ten) Raise(err::kSubscript, kSource);
      break;
    }
    classes.push_back(Text(row[0]));
  }
  return classes;
}

// A range that lists no classes suits every group. Otherwise one shared class is enough: a range
// listing EC and EK suits a group with EK and TC. An empty class never matches.
bool GroupSplitter::SuitsGroup(const GroupFacts& g, int32_t rnge_id) {
  const std::vector<std::string> classes = RangeClasses(rnge_id, true);
  if (classes.empty()) return true;
  for (const std::string& c : classes) {
    for (const std::string& own : g.classes) {
      if (!c.empty() && c == own) return true;
    }
  }
  return false;
}

std::string GroupSplitter::SplitRuleProvn(int32_t rnge_id) {
  const SourceRows rows = ReadRows(RulesCn(), "SELECT provn FROM rf_split_freq WHERE rnge_id = ?", {Value(rnge_id)});
  if (rows.empty()) return {};
  return basic::CStr(rows.rows[0][0]);  // Null raises 94: the lookup gives up
}

// Compares freq_to minus freq_fr. With kept 3400 to 4200 and other 3700 to 4000 the widths are 800
// and 300, so other wins; equal widths leave kept. If either id has no row the answer is 0.
int32_t GroupSplitter::NarrowerRange(int32_t kept, int32_t other) {
  auto width = [&](int32_t id) -> std::optional<double> {
    const SourceRows rows =
        ReadRows(RulesCn(), "SELECT freq_fr, freq_to FROM rf_cr_freq_rnge_482 WHERE rnge_id = ?", {Value(id)});
    if (rows.empty()) return std::nullopt;
    return basic::CDbl(rows.rows[0][1]) - basic::CDbl(rows.rows[0][0]);
  };
  const std::optional<double> kept_width = width(kept);
  const std::optional<double> other_width = width(other);
  if (!kept_width || !other_width) return 0;
  return *other_width < *kept_width ? other : kept;
}

std::vector<GroupSplitter::Entry> GroupSplitter::AcceptedRanges(const GroupFacts& g, double freq_mhz) {
  // The band's edges in single precision, as the shortest text of that
  // value: the edges the rules were written against.
  const float bw = g.bdwdth.IsNull() ? 0.0f : basic::CSng(g.bdwdth);
  // Dividing by 2000 halves the bandwidth and converts it from thousandths to the unit of
  // freq_mhz: 4000 with a bdwdth of 36000 gives the edges 3982 and 4018.
  const float lower = static_cast<float>(freq_mhz - static_cast<double>(bw) / 2000.0);
  const float upper = static_cast<float>(freq_mhz + static_cast<double>(bw) / 2000.0);
  const double lower_edge = basic::Val(basic::CStr(Value(lower)));
  const double upper_edge = basic::Val(basic::CStr(Value(upper)));
  const std::string table =
      Later() ? "rf_cr_freq_rnge_482" : (mode_ == Mode::kAnalysis ? "rf_cr_freqrnge" : "rf_split_freq");
  // Both comparisons are strict, so a range that only touches the band's edge is not taken: with
  // edges 3982 and 4018, a range ending at 3982 stays out. The order by rnge_id matters, because
  // acceptance and merging below depend on which range comes first.
  const SourceRows ranges =
      ReadRows(RulesCn(),
               "SELECT rnge_id, provn FROM " + table +
                   " WHERE (freq_fr < ? AND freq_to > ?) AND (ntc_type IS NULL OR ntc_type = ?) ORDER BY rnge_id",
               {Value(upper_edge), Value(lower_edge), Value(ntc_type_)});
  std::vector<Entry> accepted;
  for (const std::vector<Value>& row : ranges.rows) {
    const int32_t id = basic::CLng(row[0]);
    const Value& provn = row[1];
    if ((Later() || mode_ == Mode::kSplit) && !SuitsGroup(g, id)) continue;
    // First scheme: the first range is taken as it is, a further one only with a new id and a
    // provision that no accepted range has. Ranges 5 (9.21), 8 (9.21) and 9 (CA) leave 5 and 9.
    // Accepting a Null provn raises in CStr, and LookupAssignments then treats the assignment as
    // lying in no range.
    if (!Later()) {
      bool accept = accepted.empty();
      if (!accept) {
        accept = std::none_of(accepted.begin(), accepted.end(), [&](const Entry& e) { return e.range_id == id; });
        for (const Entry& e : accepted) {
          if (!accept) break;
          if (!provn.IsNull() && SplitRuleProvn(e.range_id) == basic::CStr(provn)) accept = false;
        }
      }
      if (accept) accepted.push_back(Entry{.range_id = id, .code = CodeOf(basic::CStr(provn))});
      continue;
    }
    // Later scheme: ranges with the same station classes make one entry.
    const std::vector<std::string> classes = RangeClasses(id, true);
    if (accepted.empty() || classes.empty()) {
      accepted.push_back(Entry{.range_id = id, .code = basic::CStr(provn)});
      continue;
    }
    Entry* same = nullptr;
    for (Entry& e : accepted) {
      const std::vector<std::string> other = RangeClasses(e.range_id, true);
      const bool alike =
          other.size() == classes.size() &&
          std::all_of(classes.begin(), classes.end(), [&](const std::string& c) { return Holds(other, c); });
      if (alike) {
        same = &e;
        break;
      }
    }
    if (same == nullptr) {
      accepted.push_back(Entry{.range_id = id, .code = basic::CStr(provn)});
    } else {
      same->code = basic::CStr(provn);
      same->range_id = NarrowerRange(same->range_id, id);
    }
  }
  // Among several ranges a 9.11A one displaces the rest: codes 921, 911A and CA leave only the
  // 911A entry.
  if (!Later() && accepted.size() >= 2) {
    const auto first_911a =
        std::find_if(accepted.begin(), accepted.end(), [](const Entry& e) { return e.code == "911A"; });
    if (first_911a != accepted.end()) accepted = {*first_911a};
  }
  // Gives an assignment of a G notice provision 9.7 even when it lies in no range. The entry has
  // no range behind it, so is_range keeps it out of Partition.
  if (Later() && ntc_type_ == "G") accepted.push_back(Entry{.range_id = 0, .code = "9.7", .is_range = false});
  return accepted;
}

// Gives the row for the next assignment, reset and marked with seq_no. The reference points into
// table_ and may dangle as soon as another row is added.
GroupSplitter::RangeRow& GroupSplitter::TakeRow(int16_t seq_no) {
  // The later scheme's analysis lets the next assignment take over a row
  // without a provision; splitting never does, so that an assignment in no
  // range keeps its row and its place in the source group.
  const bool free_row = !table_.empty() && (Later() && mode_ == Mode::kAnalysis ? table_.back().code.empty()
                                                                                : !table_.back().seq_no.has_value());
  if (!free_row) table_.emplace_back();
  RangeRow& row = table_.back();
  row = RangeRow{};
  row.seq_no = seq_no;
  return row;
}

// Writes one assignment's entries into table_. No entry leaves a row with a seq_no and no code;
// one entry fills the row with id, code and classes; several become consecutive rows in analysis
// and class-based parts when splitting.
void GroupSplitter::EnterRows(int16_t seq_no, const std::vector<Entry>& entries) {
  RangeRow& row = TakeRow(seq_no);
  if (entries.empty()) return;
  if (entries.size() == 1) {
    row.range_id = entries[0].range_id;
    row.code = entries[0].code;
    const SourceRows all = ReadRows(RulesCn(),
                                    Later() ? "SELECT cls_stn FROM rf_cr_rnge_cls_482 WHERE rnge_id = ?"
                                            : "SELECT cls_stn FROM rf_split_freq_cls WHERE rnge_id = ?",
                                    {Value(row.range_id)});
    if (all.rows.size() >= kRowClasses) {
      ShowMessage("Hit maximum number of stn classes for range " + std::to_string(row.range_id), kSource);
    }
    for (size_t i = 0; i < all.rows.size() && i < kRowClasses; ++i) row.classes.push_back(Text(all.rows[i][0]));
    return;
  }
  if (mode_ == Mode::kAnalysis) {
    for (const Entry& e : entries) {
      // Taken anew from the vector, since the push_back below may move the rows. Each entry fills
      // the last row and appends a blank one, so two entries make three rows, the last with a
      // seq_no but no code.
      RangeRow& current = table_.back();
      current.range_id = e.range_id;
      current.code = e.code;
      RangeRow next;
      next.seq_no = seq_no;
      table_.push_back(std::move(next));
    }
    return;
  }
  std::vector<Entry> ranges;
  // Partition works with four sets, so a fifth range and those after it are dropped.
  for (const Entry& e : entries) {
    if (e.is_range && ranges.size() < 4) ranges.push_back(e);
  }
  Partition(row, ranges);
}

// Divides one assignment's overlapping ranges by their station classes: each
// class lands in the set of the ranges that share it, and every non-empty
// set becomes a part of its own.
void GroupSplitter::Partition(RangeRow& current, const std::vector<Entry>& ranges) {
  const int16_t seq_no = *current.seq_no;
  std::array<std::vector<std::string>, 4> s;
  for (size_t i = 0; i < ranges.size(); ++i) {
    for (const std::string& c : RangeClasses(ranges[i].range_id, false)) {
      // Keeps each set free of repeats. Taking out a shared class removes one occurrence, so a
      // second one would stay behind as if no other range had it.
      if (!Holds(s[i], c)) s[i].push_back(c);
    }
  }
  // The class must be in the set, because erasing at end() is undefined; callers pass one that
  // Holds found or that the loop drew from that same set. The loops run over copies, since take
  // changes the originals.
  auto take = [](std::vector<std::string>& from, const std::string& c) {
    from.erase(std::find(from.begin(), from.end(), c));
  };
  std::vector<std::string> c01, c02, c12, c03, c13, c23, c013;
  if (!s[0].empty() && !s[1].empty()) {
    // For example, ranges 12 with EC and EK and 15 with EC: EC goes to c01 and leaves both sets,
    // so s[0] keeps EK and s[1] is empty. The result is a part 12 with EK and a part 2012 with EC.
    for (const std::string& c : std::vector<std::string>(s[0])) {
      if (Holds(s[1], c)) {
        c01.push_back(c);
        take(s[0], c);
        take(s[1], c);
      }
    }
  }
  for (const std::string& c : std::vector<std::string>(s[2])) {
    if (Holds(s[0], c)) {
      c02.push_back(c);
      take(s[0], c);
      take(s[2], c);
    } else if (Holds(s[1], c)) {
      c12.push_back(c);
      take(s[1], c);
      take(s[2], c);
    } else if (Holds(c01, c)) {
      // Already shared by the first two ranges, so the class stays in c01 and is only struck from
      // the third set.
      take(s[2], c);
    }
  }
  for (const std::string& c : std::vector<std::string>(s[3])) {
    if (Holds(s[0], c)) {
      c03.push_back(c);
      take(s[0], c);
      take(s[3], c);
    } else if (Holds(s[1], c)) {
      c13.push_back(c);
      take(s[1], c);
      take(s[3], c);
    } else if (Holds(s[2], c)) {
      c23.push_back(c);
      take(s[2], c);
      take(s[3], c);
    } else if (Holds(c01, c)) {
      c013.push_back(c);
      take(c01, c);
      take(s[3], c);
    } else if (Holds(c02, c)) {
      take(s[3], c);
    }
  }
  auto range = [&](size_t i) { return i < ranges.size() ? ranges[i] : Entry{}; };
  struct Part {
    const std::vector<std::string>* classes;
    int32_t id;
    std::string code;
  };
  // RangeSplit groups rows by range_id, so a shared set needs an id apart from the plain one of
  // its range. The added thousands give it that as long as the range ids are small against them.
  const Part parts[] = {
      {&s[0], range(0).range_id, range(0).code},       {&s[1], range(1).range_id, range(1).code},
      {&s[2], range(2).range_id, range(2).code},       {&s[3], range(3).range_id, range(3).code},
      {&c01, range(0).range_id + 2000, range(0).code}, {&c02, range(1).range_id + 3000, range(1).code},
      {&c12, range(1).range_id + 4000, range(1).code}, {&c03, range(1).range_id + 4000, range(1).code},
      {&c13, range(1).range_id + 4000, range(1).code}, {&c23, range(1).range_id + 4000, range(1).code},
      {&c013, range(1).range_id + 4000, range(1).code}};
  bool first = true;
  // An index survives the growth of table_, a reference may not.
  const size_t current_index = static_cast<size_t>(&current - table_.data());
  for (const Part& p : parts) {
    if (p.classes->empty()) continue;
    RangeRow row;
    row.seq_no = seq_no;
    row.range_id = p.id;
    row.code = p.code;
    row.classes.assign(p.classes->begin(), p.classes->begin() + std::min(p.classes->size(), kRowClasses));
    // The first non-empty set overwrites the assignment's own row and the others are appended with
    // the same seq_no, so one assignment can stand in several parts.
    if (first) {
      table_[current_index] = std::move(row);
      first = false;
    } else {
      table_.push_back(std::move(row));
    }
  }
  // No range listed a class, so nothing can be divided: the assignment stays whole under the first
  // range, without classes to restrict by.
  if (first) {
    table_[current_index].range_id = range(0).range_id;
    table_[current_index].code = range(0).code;
  }
}

// Refills table_ for one group and discards the previous group's rows, so results must be drawn
// from them before the next call. Only the range lookup is guarded: errors from reading or moving
// through the assignments still reach the caller.
void GroupSplitter::LookupAssignments(const GroupFacts& g) {
  table_.clear();
  cASSGNset assignments;
  assignments.Init(Value(g.grp_id), Value::Null());
  while (assignments.Eof() == 0) {
    const auto a = assignments.CurrentObject();
    const int16_t seq_no = basic::CInt(a->seq_no());
    std::vector<Entry> entries;
    try {
      entries = AcceptedRanges(g, basic::CDbl(a->freq_mhz()));
    } catch (const Error&) {
      // A fault of the rules data or of the row: the assignment lies in no range.
      entries.clear();
    }
    EnterRows(seq_no, entries);
    assignments.Reposition("NEXT");
  }
}

// ---- analysis -------------------------------------------------------------------

std::shared_ptr<cGrp_CRunit> GroupSplitter::NewRecord(const GroupFacts& g, bool counted) const {
  // Fills in what identifies the group and leaves counters, category and provisions to the
  // analysis. A group that does not count still gets such a record, so it appears in the
  // collection without units.
  auto rec = std::make_shared<cGrp_CRunit>();
  rec->beam_name(g.beam_name);
  rec->emi_rcp(g.emi_rcp);
  const bool earth_notice = ntc_type_ == "S" || ntc_type_ == "T";
  rec->beam_act_code(Later() && counted && earth_notice ? GetEAntActCode(ntc_id, g.beam_name, g.emi_rcp)
                                                        : GetBeamActCode(ntc_id, g.beam_name, g.emi_rcp));
  rec->grp_act_code(g.act_code);
  rec->grp_id(g.grp_id);
  rec->bdwdth(g.bdwdth.IsNull() || g.bdwdth.IsEmpty() ? 0 : basic::CLng(g.bdwdth));
  rec->freq_max(g.freq_max);
  rec->freq_min(g.freq_min);
  rec->stncls(g.stncls_text);
  return rec;
}

// Units are emissions times assignments times distinct station classes: 3, 4 and 2 give 24, and a
// group lacking one of them has 0. The results are also added to the totals the object already
// holds, so a second call for a group counts it twice.
void GroupSplitter::CountGroup(const GroupFacts& g, cGrp_CRunit& rec) {
  const int32_t emiss = CountGrpRows(g.grp_id, "emiss");
  const int32_t freq = CountGrpRows(g.grp_id, "assgn");
  const SourceRows classes =
      ReadRows(SharedConnection(kSource), "SELECT DISTINCT stn_cls FROM srv_cls WHERE grp_id = ?", {Value(g.grp_id)});
  const int16_t stncls = basic::CInt(Value(static_cast<int32_t>(classes.rows.size())));
  rec.emiss_ctr(emiss);
  rec.freq_ctr(freq);
  rec.stncls_ctr(stncls);
  rec.cr_unit(emiss * freq * stncls);
  emiss_ctr += emiss;
  freq_ctr += freq;
  stncls_ctr = basic::CInt(Value(static_cast<int32_t>(stncls_ctr + stncls)));
  cr_units += rec.cr_unit();
}

// The current group's provisions from its rows; the notice's are gathered
// on the way.
std::string GroupSplitter::GatherProvisions() {
  // First scheme: the labels come out in the order of kLabels, each once, whatever the order of
  // the rows. Rows 921, 911A and 921 give "9.11A,9.21,". The text is appended to group_labels_, so
  // the caller must clear that first.
  if (!Later()) {
    std::string codes;
    for (const RangeRow& row : table_) codes += row.code;
    for (const ProvisionCode& p : kLabels) {
      if (!Contains(codes, p.code)) continue;
      group_labels_ += p.label;
      if (!Contains(notice_codes_, p.code)) notice_codes_ += std::string(p.code) + ",";
    }
    return group_labels_;
  }
  std::vector<std::string> met;
  for (const RangeRow& row : table_) {
    // Stops at the first row without a code. In this scheme's analysis TakeRow lets the next
    // assignment overwrite such a row, so an assignment in no range does not hide the provisions
    // of those after it.
    if (row.code.empty()) break;
    if (Holds(met, row.code)) continue;
    met.push_back(row.code);
    if (!Holds(notice_provns_, row.code)) notice_provns_.push_back(row.code);
  }
  group_labels_ = Joined(met);
  return group_labels_;
}

// Template AR2A and notice types S and T are settled before the labels are looked at. A G group
// without an earth class gets 5, which AnalyzeNoticeAs may turn into 2; a notice type not named
// here gets 0.
int16_t GroupSplitter::Category(int32_t grp_id, const std::string& labels) const {
  if (ntc_template == "AR2A") return 2;
  if (ntc_type_ == "S" || ntc_type_ == "T") return 2;
  if (ntc_type_ == "G") {
    const std::string list = GetGrpStnClsList(grp_id);
    if (list.empty() || !HasEarthStnCls(list)) return 5;
    return Contains(labels, "9.11A") ? 3 : 2;
  }
  if (ntc_type_ == "N") return Contains(labels, "9.11A") ? 4 : 6;
  return 0;
}

// Takes the provisions recorded in provn instead of deriving them from frequencies. Repeats must
// be checked again after the DISTINCT, because ExamProvision folds spellings: 9.21/A and 9.21/B
// are two rows but one provision.
std::string GroupSplitter::TechExamProvisions(int32_t grp_id) {
  const SourceRows rows = ReadRows(SharedConnection(kSource),
                                   "SELECT DISTINCT coord_prov FROM provn WHERE grp_id = ? AND (agree_st IN "
                                   "('A', 'T', 'Q', 'B', 'F', 'P', 'N', 'O', 'X', 'V')) ORDER BY coord_prov",
                                   {Value(grp_id)});
  std::vector<std::string> met;
  for (const std::vector<Value>& row : rows.rows) {
    const std::string provision = ExamProvision(basic::Trim(Text(row[0])));
    if (Holds(met, provision)) continue;
    met.push_back(provision);
    if (!Holds(notice_provns_, provision)) notice_provns_.push_back(provision);
  }
  return Joined(met);
}

std::string GroupSplitter::NoticeProvisionText() {
  std::string labels;
  for (const ProvisionCode& p : kLabels) {
    if (Contains(notice_codes_, p.code)) labels += p.label;
  }
  notice_codes_ = labels;
  return labels;
}

std::string GroupSplitter::AnalyzeNotice() { return AnalyzeNoticeAs(false); }
std::string GroupSplitter::AnalyzeNoticeTechExam() { return AnalyzeNoticeAs(true); }

std::string GroupSplitter::AnalyzeNoticeAs(bool tech_exam) {
  if (Later()) notice_provns_.clear();
  if (ntc_id < 1) throw Error(kSplitterRefusal, kSource, "Ntc Id not specified");
  mode_ = Mode::kAnalysis;
  split_ctr = 0;
  OpenRulesDb();
  ReadNotice(ntc_id);
  grp_CRunit_col = std::make_shared<GrpCRunitCollection>();
  cGRPset groups;
  groups.Init(Value::Null(), Value::Null(), Value(ntc_id), Value::Null());
  std::set<int16_t> categories;
  bool remember_911a = false;
  bool remember_911 = false;
  while (groups.Eof() == 0) {
    const GroupFacts g = ReadGroup(*groups.CurrentObject());
    // Outside the technical examination the later scheme also leaves out a group whose only class
    // is EA. It keeps its record but gets no units or provisions.
    const bool counted = GroupCounts(g) && !(Later() && !tech_exam && g.stncls_text == "EA");
    auto rec = NewRecord(g, counted);
    bool analysed = false;
    if (counted) {
      CountGroup(g, *rec);
      // Units do not need the bandwidth. Without one the group is counted but gets no provisions
      // or category, and Grpanalyzed is not called for it.
      if (!g.bdwdth.IsNull()) {
        group_labels_.clear();
        if (tech_exam) {
          table_.clear();
          group_labels_ = TechExamProvisions(g.grp_id);
          if (Contains(group_labels_, "9.11A")) remember_911a = true;
          if (Contains(group_labels_, "9.11,")) remember_911 = true;
        } else {
          LookupAssignments(g);
          GatherProvisions();
        }
        if (!Later()) {
          rec->cr_cat(Category(g.grp_id, group_labels_));
          categories.insert(rec->cr_cat());
        }
        rec->provn(group_labels_);
        analysed = true;
      }
    }
    grp_CRunit_col->Add(std::to_string(g.grp_id), rec);
    if (analysed && Grpanalyzed) Grpanalyzed(g.grp_id);
    groups.Reposition("NEXT");
  }
  if (!Later()) {
    // Earth classes elsewhere in the notice make its space-only groups
    // priced as the others.
    if (categories.count(5) != 0 && categories.size() > 1) {
      // One other category is enough: groups with 5, 3 and 5 become 2, 3 and 2. If 5 is the only
      // category met, it stays.
      for (const auto& [key, rec] : *grp_CRunit_col) {
        if (rec->cr_cat() == 5) rec->cr_cat(2);
      }
    }
    const std::string labels = NoticeProvisionText();
    rules_db_.reset();
    return labels;
  }
  std::string text = Joined(notice_provns_);
  for (auto [remembered, name] : {std::pair{remember_911a, "9.11A"}, std::pair{remember_911, "9.11"}}) {
    if (!remembered) continue;
    if (!text.empty() && text.back() != ',') text += ",";
    text += name;
  }
  result_text_ += text;
  return result_text_;
}

// Applies only the suppression test of GroupCounts. An unknown id returns empty labels and leaves
// the collection empty, a Null bandwidth returns an empty text without a record, and a suppressed
// group gets a record with its id alone.
std::string GroupSplitter::AnalyzeGroup(int32_t& grp_id) {
  grp_CRunit_col = std::make_shared<GrpCRunitCollection>();
  if (grp_id <= 0) throw Error(kSplitterRefusal, kSource, "Group Id not specified");
  mode_ = Mode::kAnalysis;
  group_labels_.clear();
  OpenRulesDb();
  cGRPset groups;
  groups.Init(Value::Null(), Value::Null(), Value::Null(), Value(grp_id));
  const bool exists = groups.Eof() == 0;
  // The notice must be read before the lookup, because its type filters the ranges and decides the
  // category.
  if (exists) ReadNotice(basic::CLng(groups.CurrentObject()->ntc_id()));
  const SourceRows classes =
      ReadRows(SharedConnection(kSource), "SELECT DISTINCT stn_cls FROM srv_cls WHERE grp_id = ?", {Value(grp_id)});
  stncls_ctr = basic::CInt(Value(static_cast<int32_t>(stncls_ctr + classes.rows.size())));
  if (!exists) return group_labels_;
  table_.clear();
  const GroupFacts g = ReadGroup(*groups.CurrentObject());
  auto rec = std::make_shared<cGrp_CRunit>();
  rec->grp_id(g.grp_id);
  if (g.act_code != "S") {
    if (g.bdwdth.IsNull()) return {};
    LookupAssignments(g);
    GatherProvisions();
    if (!Later()) rec->cr_cat(Category(g.grp_id, group_labels_));
    CountGroup(g, *rec);
  }
  grp_CRunit_col->Add(std::to_string(g.grp_id), rec);
  return group_labels_;
}

// ---- splitting --------------------------------------------------------------------

void GroupSplitter::InOneTransaction(const std::function<void()>& work) {
  // Both splitters put their whole loop over the groups into one call, so the unit of work is the
  // notice and not the single group.
  WholeOrNothing(SharedConnection(kSource), "group_split", work);
}

// Divides each group that counts and has a bandwidth by the ranges of its assignments. The notice
// is read before the status check, and a notice in one of the statuses listed there is left
// untouched.
void GroupSplitter::SplitGroups() {
  if (ntc_id <= 0) throw Error(kSplitterRefusal, kSource, "Ntc Id not specified");
  mode_ = Mode::kSplit;
  split_ctr = 0;
  OpenRulesDb();
  ReadNotice(ntc_id);
  if (Holds(std::vector<std::string>{"15", "26", "37", "49", "50"}, st_cur_)) return;
  std::vector<int32_t> finished;
  InOneTransaction([&] {
    cGRPset groups;
    groups.Init(Value::Null(), Value::Null(), Value(ntc_id), Value::Null());
    while (groups.Eof() == 0) {
      const GroupFacts g = ReadGroup(*groups.CurrentObject());
      if (GroupCounts(g) && !g.bdwdth.IsNull()) {
        LookupAssignments(g);
        SplitOneGroup(g);
        finished.push_back(g.grp_id);
      }
      groups.Reposition("NEXT");
    }
  });
  // Told once the splits are in the database.
  if (Grpanalyzed) {
    for (int32_t id : finished) Grpanalyzed(id);
  }
}

void GroupSplitter::SplitOneGroup(const GroupFacts& g) {
  const bool has_assignments =
      std::any_of(table_.begin(), table_.end(), [](const RangeRow& r) { return r.seq_no.has_value(); });
  if (!has_assignments) return;
  // A single row means one assignment with one set of classes, so only the group's station classes
  // can divide it. More rows, from several assignments or several ranges, are divided by range id.
  if (table_.size() == 1) {
    StationClassSplit(g);
  } else {
    RangeSplit(g);
  }
}

void GroupSplitter::StationClassSplit(const GroupFacts& g) {
  // A copy, since the push_back below may move the rows of table_.
  const RangeRow row = table_[0];
  if (row.classes.empty() || g.classes[0].empty()) return;
  auto listed = [&](const std::string& c) { return Holds(row.classes, c) || (!row.code.empty() && row.code == c); };
  std::vector<std::string> unlisted;
  for (const std::string& c : g.classes) {
    if (c.empty()) {
      if (unlisted.empty()) break;
      continue;
    }
    if (!listed(c)) unlisted.push_back(c);
  }
  if (unlisted.empty()) return;
  // Holds the group's classes that the range does not list. The code stays empty, so
  // RestrictClasses compares the source group with these classes alone.
  RangeRow rest;
  rest.seq_no = row.seq_no;
  rest.range_id = row.range_id + 2000;
  rest.classes = unlisted;
  table_.push_back(rest);
  // With getstats set only the counter changes; the return comes before the first write to the
  // database.
  if (getstats != 0) {
    split_ctr = 2;
    return;
  }
  // The copy is made while the source still has all its classes, then each side is cut down. With
  // classes EC and EK and a range listing EC, the copy keeps EC and gets the range's code, and the
  // source keeps EK.
  const int32_t copy = CloneGroup(g);
  ++split_ctr;
  RestrictClasses(copy, row);
  SetProvision(copy, row.code);
  RestrictClasses(g.grp_id, rest);
}

// What a part of a first-scheme range split leaves in its group besides the
// group's own station classes: the provision code and the assignments
// (their values, whatever their numbers).
struct GroupSplitter::PartState {
  std::string prov;
  std::vector<std::string> assignments;  // sorted
  bool operator==(const PartState&) const = default;
};

namespace {

// The values of a group's assignments, each with its seq_no.
std::vector<std::pair<int16_t, std::string>> AssignmentValues(int32_t grp_id) {
  const SourceRows rows = ReadRows(SharedConnection(kSource),
                                   "SELECT seq_no, freq_assgn, freq_sym, freq_mhz FROM assgn WHERE grp_id = ?",
                                   {Value(grp_id)});
  std::vector<std::pair<int16_t, std::string>> out;
  for (const std::vector<Value>& row : rows.rows) {
    out.emplace_back(basic::CInt(row[0]), Text(row[1]) + "|" + Text(row[2]) + "|" + Text(row[3]));
  }
  return out;
}

}  // namespace

std::vector<GroupSplitter::PartState> GroupSplitter::PartStates(
    const GroupFacts& g, const std::vector<std::pair<int32_t, std::string>>& parts) {
  // Predicts each part as the split would leave it: the provision follows SetProvision, where an
  // empty code changes nothing, and the assignments follow KeepPartAssignments. A change to either
  // must be made here too, or a group split before is no longer recognised.
  const auto values = AssignmentValues(g.grp_id);
  std::vector<PartState> states;
  for (const auto& [id, code] : parts) {
    PartState state{.prov = code.empty() ? g.prov : code, .assignments = {}};
    for (const auto& [seq_no, value] : values) {
      // A group of one assignment keeps it in every part (KeepPartAssignments).
      const bool kept = values.size() == 1 || std::any_of(table_.begin(), table_.end(), [&](const RangeRow& r) {
                          return r.seq_no == seq_no && r.range_id == id;
                        });
      if (kept) state.assignments.push_back(value);
    }
    std::sort(state.assignments.begin(), state.assignments.end());
    states.push_back(std::move(state));
  }
  return states;
}

// The other groups of the notice that a part of g could be: the same beam
// and the same station classes.
std::vector<GroupSplitter::PartState> GroupSplitter::SiblingStates(const GroupFacts& g) {
  std::vector<PartState> out;
  cGRPset groups;
  groups.Init(Value::Null(), Value::Null(), Value(ntc_id), Value::Null());
  for (; groups.Eof() == 0; groups.Reposition("NEXT")) {
    const GroupFacts other = ReadGroup(*groups.CurrentObject());
    if (other.grp_id == g.grp_id || other.beam_name != g.beam_name || other.emi_rcp != g.emi_rcp ||
        other.classes != g.classes || other.natures != g.natures) {
      continue;
    }
    out.push_back(StateOf(other));
  }
  return out;
}

// Gives a group as it stands in the database, in the same sorted form as PartStates, so that the
// two can be compared.
GroupSplitter::PartState GroupSplitter::StateOf(const GroupFacts& g) {
  PartState state{.prov = g.prov, .assignments = {}};
  for (auto& [seq_no, value] : AssignmentValues(g.grp_id)) state.assignments.push_back(std::move(value));
  std::sort(state.assignments.begin(), state.assignments.end());
  return state;
}

// Gives each distinct range id of table_ a group of its own: rows with ids 12, 15 and 12 make two
// parts. The source group takes one part, groups already present may stand for others, and the
// rest get copies.
void GroupSplitter::RangeSplit(const GroupFacts& g) {
  std::vector<std::pair<int32_t, std::string>> parts;  // id, code of its first row
  std::vector<const RangeRow*> first_rows;
  for (const RangeRow& row : table_) {
    if (!row.seq_no) continue;
    if (std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.first == row.range_id; })) continue;
    parts.emplace_back(row.range_id, row.code);
    // The pointers stay valid because nothing below adds to table_.
    first_rows.push_back(&row);
  }
  if (parts.size() < 2) return;
  if (getstats != 0) {
    ++split_ctr;
    return;
  }
  // A split of the first scheme keeps the group's classes, so a group split
  // before is one of its own parts, beside groups that are the others: the
  // group then keeps the part it is, and no part that another group of the
  // notice already is gets a copy again (each such group stands for one part,
  // an identical one first).
  std::optional<size_t> held;
  std::vector<PartState> states;
  std::vector<PartState> others;
  if (!Later()) {
    states = PartStates(g, parts);
    // For example, one assignment makes parts coded 921 and CA. A first run sets the source to 921
    // and a copy to CA. On a second run the source matches the first state and is held there, the
    // copy stands for the second, and nothing is written.
    const auto at = std::find(states.begin(), states.end(), StateOf(g));
    if (at != states.end()) held = static_cast<size_t>(at - states.begin());
    others = SiblingStates(g);
  }
  const size_t kept = held.value_or(0);
  std::vector<int32_t> groups(parts.size(), 0);
  groups[kept] = g.grp_id;
  std::vector<bool> standing(parts.size(), false);
  standing[kept] = true;
  if (!Later()) {
    auto stand_for = [&](const std::function<bool(const PartState& other, const PartState& part)>& stands) {
      for (size_t i = 0; i < parts.size(); ++i) {
        if (standing[i]) continue;
        const auto existing = std::find_if(others.begin(), others.end(),
                                           [&](const PartState& other) { return stands(other, states[i]); });
        if (existing == others.end()) continue;
        // Used up, so that one group cannot stand for two parts.
        others.erase(existing);
        standing[i] = true;
      }
    };
    // Exact matches go first, because the looser test below could otherwise use up a group that is
    // identical to another part.
    stand_for([](const PartState& other, const PartState& part) { return other == part; });
    // Split before, a part of a group that the split made may lie in the
    // group that kept the same provision for more assignments (the part of
    // its source): that group stands for it as well.
    if (held) {
      // std::includes needs both lists sorted, as PartStates and StateOf leave them. A group with
      // provision 921 and assignments A and B stands for a part 921 with A alone.
      stand_for([](const PartState& other, const PartState& part) {
        return other.prov == part.prov && std::includes(other.assignments.begin(), other.assignments.end(),
                                                        part.assignments.begin(), part.assignments.end());
      });
    }
  }
  // Every copy is made before the loop below changes the source; a copy taken afterwards would
  // lack the assignments already removed from it.
  for (size_t i = 0; i < parts.size(); ++i) {
    if (standing[i]) continue;
    groups[i] = CloneGroup(g);
    ++split_ctr;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    // A 0 marks a part that another group stands for. A held group already is its part, so it is
    // left untouched.
    if (groups[i] == 0 || (held && i == kept)) continue;
    SetProvision(groups[i], parts[i].second);
    KeepPartAssignments(groups[i], parts[i].first);
    // Only the later scheme restricts classes, and only for a part with a range behind it: the 9.7
    // entry has id 0.
    if (Later() && parts[i].first > 0) RestrictClasses(groups[i], *first_rows[i]);
  }
}

// Removes the assignments that table_ does not place in this part. The numbers in table_ are those
// read before the split, so the removals must be finished before Renumseq_no runs.
void GroupSplitter::KeepPartAssignments(int32_t grp_id, int32_t part_id) {
  std::set<int16_t> kept;
  for (const RangeRow& row : table_) {
    if (row.seq_no && row.range_id == part_id) kept.insert(*row.seq_no);
  }
  cASSGNset assignments;
  assignments.Init(Value(grp_id), Value::Null());
  // The first scheme leaves a group of one assignment as it is.
  if (!Later() && CountGrpRows(grp_id, "assgn") == 1) return;
  while (assignments.Eof() == 0) {
    if (kept.count(basic::CInt(assignments.CurrentObject()->seq_no())) == 0) assignments.Remove();
    assignments.Reposition("NEXT");
  }
  assignments.Renumseq_no(grp_id);
}

int32_t GroupSplitter::CloneGroup(const GroupFacts& g) {
  cCloning cloner;
  cloner.split_grp(true);
  cloner.CloneGroup(ntc_id, ntc_id, g.grp_id, g.beam_name, g.emi_rcp);
  return cloner.newgrp_id();
}

// Keeps only the group's station classes that the row lists, moving the
// remaining ones up with their nature of service.
void GroupSplitter::RestrictClasses(int32_t grp_id, const RangeRow& row) {
  if (row.classes.empty()) return;
  cGRPset groups;
  groups.Init(Value::Null(), Value::Null(), Value::Null(), Value(grp_id));
  if (groups.Eof() != 0) {
    ShowMessage("Hey the new group is missing!", kSource);
    return;
  }
  cGRP& rec = *groups.CurrentObject();
  std::vector<std::string> cells = row.classes;  // columns 2 to 11, then 12
  while (cells.size() < kRowClasses) cells.emplace_back();
  // The padding above puts the code in the eleventh cell however few classes the row has, and
  // gives the comparison of the first class an empty cell to stop at.
  cells.push_back(row.code);
  std::array<Value, 4> cls = {rec.stn_cls(), rec.stn_cls_2(), rec.stn_cls_3(), rec.stn_cls_4()};
  std::array<Value, 4> nat = {rec.nat_srv(), rec.nat_srv_2(), rec.nat_srv_3(), rec.nat_srv_4()};
  bool changed = false;
  for (size_t i = 0; i < 4; ++i) {
    const std::string c = Text(cls[i]);
    if (c.empty()) continue;
    bool found = false;
    for (const std::string& cell : cells) {
      if (cell.empty()) {
        if (i == 0) break;  // the first class is compared up to the first empty cell
        continue;
      }
      if (cell == c) {
        found = true;
        break;
      }
    }
    if (!found) {
      cls[i] = Value::Null();
      nat[i] = Value::Null();
      changed = true;
    }
  }
  if (!changed) return;
  // Closes the gaps in one pass, each empty place taking the next class after it: Null, EK, Null,
  // EC becomes EK, Null, Null, EC and then EK, EC, Null, Null.
  for (size_t to = 0; to < 3; ++to) {
    if (!cls[to].IsNull()) continue;
    for (size_t from = to + 1; from < 4; ++from) {
      if (cls[from].IsNull()) continue;
      cls[to] = cls[from];
      nat[to] = nat[from];
      cls[from] = Value::Null();
      nat[from] = Value::Null();
      break;
    }
  }
  rec.stn_cls(cls[0]);
  rec.stn_cls_2(cls[1]);
  rec.stn_cls_3(cls[2]);
  rec.stn_cls_4(cls[3]);
  rec.nat_srv(nat[0]);
  rec.nat_srv_2(nat[1]);
  rec.nat_srv_3(nat[2]);
  rec.nat_srv_4(nat[3]);
  groups.Save();
}

// Writes a part's code into its group. An empty code, as for an assignment in no range, leaves the
// provision alone, and a group that is not found is passed over.
void GroupSplitter::SetProvision(int32_t grp_id, const std::string& code) {
  if (code.empty()) return;
  cGRPset groups;
  groups.Init(Value::Null(), Value::Null(), Value::Null(), Value(grp_id));
  if (groups.Eof() != 0) return;
  groups.CurrentObject()->prov(Value(code));
  groups.Save();
}

// Separates EC from EI without the rules database. A counted group with both classes is cloned;
// the copy then loses its EC rows in srv_cls and the source its EI rows. Analysis mode makes
// GroupCounts exempt four statuses and read f_cost_rec. The returned text is the same whether or
// not a group was divided.
std::string GroupSplitter::SplitonSTNCLS() {
  if (ntc_id <= 0) throw Error(kSplitterRefusal, kSource, "Ntc Id not specified");
  mode_ = Mode::kAnalysis;
  split_ctr = 0;
  ReadNotice(ntc_id);
  grp_CRunit_col = std::make_shared<GrpCRunitCollection>();
  InOneTransaction([&] {
    Connection& cn = SharedConnection(kSource);
    cGRPset groups;
    groups.Init(Value::Null(), Value::Null(), Value(ntc_id), Value::Null());
    while (groups.Eof() == 0) {
      const GroupFacts g = ReadGroup(*groups.CurrentObject());
      if (GroupCounts(g) && Contains(g.stncls_text, "EC") && Contains(g.stncls_text, "EI")) {
        const int32_t copy = CloneGroup(g);
        cn.Execute("DELETE FROM srv_cls WHERE grp_id = ? AND stn_cls = ?", {Value(copy), Value("EC")});
        cn.Execute("DELETE FROM srv_cls WHERE grp_id = ? AND stn_cls = ?", {Value(g.grp_id), Value("EI")});
      }
      groups.Reposition("NEXT");
    }
  });
  return "ok split notice";
}

// ---- counts ---------------------------------------------------------------------------

int32_t GroupSplitter::Countrows(int32_t the_ntc_id, const std::string& tablename) {
  const std::string table = NoticeTableIdent(tablename, kSource);
  // GRP in capitals is counted by ntc_id directly; another name goes through the notice's group
  // ids, so that table needs a grp_id column.
  const std::string sql = tablename == "GRP" ? "SELECT COUNT(grp_id) AS reccount FROM " + table + " WHERE ntc_id = ?"
                                             : "SELECT COUNT(grp_id) AS reccount FROM " + table +
                                                   " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
  const SourceRows rows = ReadRows(SharedConnection(kSource), sql, {Value(the_ntc_id)});
  if (rows.empty() || rows.rows[0][0].IsNull()) return 0;
  return basic::CLng(rows.rows[0][0]);
}

// Each class is followed by a comma, as in "EC,EK,", and a Null class leaves just the comma. The
// query sets no order, so callers cannot rely on one.
std::string GroupSplitter::GetStnClsforGrp(int32_t grp_id) {
  const SourceRows rows =
      ReadRows(SharedConnection(kSource), "SELECT DISTINCT stn_cls FROM srv_cls WHERE grp_id = ?", {Value(grp_id)});
  std::string out;
  for (const std::vector<Value>& row : rows.rows) out += Text(row[0]) + ",";
  return out;
}

}  // namespace nimbrel
