#include "cValE_As_Stn.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <exception>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "Connection.h"
#include "CurrentValues.h"
#include "EAsStnBeamRows.h"
#include "EngineText.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "ReferenceStore.h"
#include "ReferenceTests.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "RuleStore.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "TransactionStamp.h"
#include "cE_AS_STN.h"
#include "cE_AS_STNset.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kEAsStnErrBase = 7680;
constexpr const char* kNoRule = "Error when getting data in EAsStn class";

enum Check : int {
  kNoCheck,
  kStnNameCheck,
  kLongDegCheck,
  kLongSecCheck,
  kLatSecCheck,
  kNoiseTCheck,
  kGainCheck,
  kBmwdthCheck,
  kPatternCheck,
  kPhi1Check,
  kAntDiamCheck,
  kStnClsCheck,
  kNatSrvCheck,
};

constexpr FieldRule Stn(std::string_view field, int16_t adm_msg, int check = kNoCheck) {
  return {.table = "e_as_stn", .field = field, .no_rule_text = kNoRule, .adm_msg = adm_msg, .check = check};
}

constexpr FieldRule StnName() {
  FieldRule r = Stn("stn_name", 680, kStnNameCheck);
  r.check_when = kModeB;
  r.check_param = CheckParam::kOnlyRule;
  r.param_rule = "5";
  return r;
}
constexpr FieldRule Gain() {
  FieldRule r = Stn("gain", 694, kGainCheck);
  r.check_when = kModeB;
  r.check_param = CheckParam::kAll;
  return r;
}
constexpr FieldRule Bmwdth() {
  FieldRule r = Stn("bmwdth", 695, kBmwdthCheck);
  r.check_param = CheckParam::kAll;
  r.api_ia_ngso_msg = 2;
  return r;
}
constexpr FieldRule PatternIdX() {
  FieldRule r = Stn("pattern_id_x", 709);
  r.runs = kPlanMode;
  r.steps = Steps::kBasicCx;
  return r;
}
constexpr FieldRule AntDiam() {
  FieldRule r = Stn("ant_diam", 710, kAntDiamCheck);
  r.runs = kNotApi;
  r.all_basic_findings = true;
  r.check_param = CheckParam::kAll;
  return r;
}
constexpr FieldRule AntAlt() {
  FieldRule r = Stn("ant_alt", 711);
  r.runs = kNotApi | kPlanMode;
  r.all_basic_findings = true;
  return r;
}

// The identity fields, then (after the count of P stations) the rest, as
// the one-station validation runs them.
constexpr FieldRule kIdentityFields[] = {
    StnName(), Stn("ctry", 681), Stn("stn_old", 682), Stn("act_code", 683), Stn("stn_type", 684),
};
constexpr FieldRule kStationFields[] = {
    Stn("long_deg", 685, kLongDegCheck),
    Stn("long_ew", 686),
    Stn("long_min", 687),
    Stn("long_sec", 688, kLongSecCheck),
    Stn("lat_deg", 689),
    Stn("lat_ns", 690),
    Stn("lat_min", 691),
    Stn("lat_sec", 692, kLatSecCheck),
    Stn("noise_t", 693, kNoiseTCheck),
    Gain(),
    Stn("pattern_id", 708, kPatternCheck),
    PatternIdX(),
    Bmwdth(),
    Stn("diag_e", 697),
    AntDiam(),
    AntAlt(),
    Stn("long_dec", 703),
    Stn("lat_dec", 704),
};

// The whole-group validation: the station fields with the antenna type and
// coefficients, without the pattern and size fields.
constexpr FieldRule kGroupStationFields[] = {
    StnName(),
    Stn("ctry", 681),
    Stn("stn_old", 682),
    Stn("act_code", 683),
    Stn("stn_type", 684),
    Stn("long_deg", 685, kLongDegCheck),
    Stn("long_ew", 686),
    Stn("long_min", 687),
    Stn("long_sec", 688, kLongSecCheck),
    Stn("lat_deg", 689),
    Stn("lat_ns", 690),
    Stn("lat_min", 691),
    Stn("lat_sec", 692, kLatSecCheck),
    Stn("noise_t", 693, kNoiseTCheck),
    Gain(),
    Bmwdth(),
    Stn("ant_type", 696),
    Stn("diag_e", 697),
    Stn("coefa", 698),
    Stn("coefb", 699),
    Stn("coefc", 700),
    Stn("coefd", 701),
    Stn("phi1", 702, kPhi1Check),
    Stn("long_dec", 703),
    Stn("lat_dec", 704),
};

// The names the store failure of a column reports.
constexpr std::pair<std::string_view, std::string_view> kGroupColumnNames[] = {
    {"stn_name", "StnName"}, {"ctry", "Ctry"},       {"stn_old", "StnOld"},   {"act_code", "ActCode"},
    {"stn_type", "StnType"}, {"long_deg", "LongDeg"}, {"long_ew", "LongEw"},   {"long_min", "LongMin"},
    {"long_sec", "LongSec"}, {"lat_deg", "LatDeg"},   {"lat_ns", "LatNs"},     {"lat_min", "LatMin"},
    {"lat_sec", "LatSec"},   {"noise_t", "NoiseT"},   {"gain", "Gain"},        {"bmwdth", "Bmwdth"},
    {"ant_type", "AntType"}, {"diag_e", "DiagE"},     {"coefa", "CoefA"},      {"coefb", "CoefB"},
    {"coefc", "CoefC"},      {"coefd", "CoefD"},      {"phi1", "Phi1"},        {"long_dec", "LongDec"},
    {"lat_dec", "LatDec"},
};

// The current-value slots of the group's station columns (kGroupColumnNames)
// and of the antenna pattern's values, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<std::size(kGroupColumnNames)> group_column_slots;
constinit thread_local CurValSlots<6> pattern_slots;
// Those of a station's service classes: seq_no, stn_cls, nat_srv.
constinit thread_local CurValSlots<3> srv_cls_slots;

constexpr FieldRule StnCls() {
  FieldRule r{.table = "e_srvcls", .field = "stn_cls", .no_rule_text = kNoRule, .adm_msg = 706,
              .check = kStnClsCheck, .check_when = kModeB};
  r.check_param = CheckParam::kAllButRule;
  r.param_rule = "3";
  return r;
}
constexpr FieldRule kSrvClsFields[] = {
    {.table = "e_srvcls", .field = "seq_no", .no_rule_text = kNoRule, .adm_msg = 705},
    StnCls(),
    {.table = "e_srvcls", .field = "nat_srv", .no_rule_text = kNoRule, .adm_msg = 707, .check = kNatSrvCheck},
};

// The fixed validation numbers the checks look back at.
constexpr int16_t kValCatValNo = 21;
constexpr int16_t kStnTypeValNo = 684;
constexpr int16_t kGainValNo = 694;
constexpr int16_t kGrpStnClsValNo = 631;
constexpr int16_t kGrpNatSrvValNo = 632;
constexpr int16_t kSrvClsStnClsValNo = 706;
constexpr int16_t kSrvClsNatSrvValNo = 707;

// Null, or a text of length 0 (Empty too). A number's text is never empty:
// it is not written to be tested.
bool Missing(const Value& v) {
  if (v.IsNullOrEmpty()) return true;
  if (v.IsString()) return v.RawString().empty();
  return !v.IsNumber() && basic::ToText(v).empty();
}

// A number equal to x; a test that meets Null (or no value) is false.
bool NumberIs(const Value& v, double x) {
  return !v.IsNullOrEmpty() && basic::IsNumeric(v) && basic::CDbl(v) == x;
}

bool TextIs(const Value& v, std::string_view text) { return v.IsString() && v.RawString() == text; }

std::unique_ptr<Statement> Query(const std::shared_ptr<Connection>& cn, const std::string& sql,
                                 std::initializer_list<Value> params) {
  auto st = cn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

void Results(CheckCall& call, std::initializer_list<RuleResults::Entry> entries) {
  const auto n = static_cast<int16_t>(entries.size());
  if (n == 0) return;
  call.results.Recreate(n);
  int k = 1;
  for (const RuleResults::Entry& e : entries) call.results[k++] = e;
  call.results.nMsg = n;
}

// The station record holds pattern_id as a 16-bit number and rounds one
// that is not whole (a file's column holds any number as given); the
// checks compare, look up and report the id as stored. These read the
// stored ids the record changed: the rows whose id is no whole number,
// and for any other row nothing, so a station (or a group) costs one look
// and, as a rule, no row read.
constexpr const char* kUnwholePatterns =
    "select seq_no, pattern_id from e_as_stn where grp_id = ? and pattern_id <> cast(pattern_id as integer)";

// The pattern id of station seq_no of the group as stored, where the
// record's (`loaded`) is not. Only a number can be another one (a database
// without the column loads none, and is not asked for it).
Value StoredPatternId(int32_t grp_id, int16_t seq_no, const Value& loaded) {
  if (!loaded.IsNumber()) return loaded;
  static const std::string sql = std::string(kUnwholePatterns) + " and seq_no = ?";
  auto st = Query(CurNtc().NtcDbCn, sql, {Value(grp_id), Value(seq_no)});
  return st->Step() ? st->Get(1) : loaded;
}

void ResultsOf(CheckCall& call, const std::vector<RuleResults::Entry>& entries) {
  const auto n = static_cast<int16_t>(entries.size());
  if (n == 0) return;
  call.results.Recreate(n);
  for (int k = 1; k <= n; ++k) call.results[k] = entries[static_cast<size_t>(k - 1)];
  call.results.nMsg = n;
}

// A text read back from a column: Null (or a blank text) counts as Null,
// the record's way, so that two rows compare alike whichever way they were
// read.
bool NullOrBlank(const Value& v) { return v.IsNull() || (v.IsString() && v.RawString().empty()); }

// Two column values are the same: both Null, or equal texts (case counts),
// or equal numbers (in single precision when either is held so). Compared
// in place: this runs for every column of every station of the same name.
bool SameValue(const Value& x, const Value& y) {
  const bool x_null = NullOrBlank(x), y_null = NullOrBlank(y);
  if (x_null || y_null) return x_null && y_null;
  if (x.IsNumber() && y.IsNumber()) {
    if (x.Type() == VType::Single || y.Type() == VType::Single) return basic::CSng(x) == basic::CSng(y);
    return basic::CDbl(x) == basic::CDbl(y);
  }
  if (x.IsString() && y.IsString()) return x.RawString() == y.RawString();
  return basic::ToText(x) == basic::ToText(y);
}

// SameValue of column c of the statement's row and y. Against a text, the
// column's text is read into `text` (kept by the caller between calls)
// instead of a new Value; anything else is read as a Value.
bool SameAsColumn(Statement& st, int c, const Value& y, std::string& text) {
  if (!y.IsString() || !st.GetString(c, text)) return SameValue(st.Get(c), y);
  const bool x_null = text.empty(), y_null = NullOrBlank(y);
  if (x_null || y_null) return x_null && y_null;
  return y.IsString() ? text == y.RawString() : text == basic::ToText(y);
}

// Two values that no comparison tells apart: the same type and content, a
// zero's sign included (a text of -0 is not one of 0).
bool Identical(const Value& a, const Value& b) {
  if (!a.SameAs(b)) return false;
  if (a.Type() == VType::Single) return std::signbit(a.RawSingle()) == std::signbit(b.RawSingle());
  if (a.Type() == VType::Double || a.Type() == VType::Date) {
    return std::signbit(a.RawDouble()) == std::signbit(b.RawDouble());
  }
  return true;
}

// The columns a same-name comparison compares, in the order it compares them.
constexpr const auto& kCompared = EAsStnBeamRows::kCompared;
constexpr size_t kComparedCount = EAsStnBeamRows::kComparedCount;

std::string ComparedList() {
  std::string columns;
  for (std::string_view c : kCompared) columns += (columns.empty() ? "" : ", ") + std::string(c);
  return columns;
}

// The beam's groups, as the same-name comparison selects them.
constexpr const char* kBeamGroups = "grp_id in (select grp_id from grp where ntc_id = ? and beam_name = ? and emi_rcp = ?)";

bool Ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The stations a same-name comparison reads for one name in one beam (the
// compared columns of each row, in the order the query gave them, a row
// identical to an earlier one left out), kept so that the other stations of
// that name in the beam compare with them in memory instead of reading them
// again: a beam's stations usually share a few names over many groups.
// The rows of every name come from one read of the beam's stations (on
// SQLite the one the group loads share, EAsStnBeamRows), in the
// order the name's own query gives them (the groups' keys, then seq_no:
// the order in which the engine walks the beam's groups and each group's
// stations by the primary key), when that read can answer for the name:
// every name of the beam is ASCII text (so that the names equal to it are
// those equal in ASCII case, whether the engine compares in case or not,
// with NOCASE or citext) and none differs from it in case only; otherwise
// the name's own query answers. Kept for one notice connection's
// transaction (TransactionStamp: a run writes no station row) and one
// notice, beam and code; emptied when any of them is another. One per
// thread, as the run's NoticeContext.
class SameNameStations {
 public:
  using Rows = std::vector<std::vector<Value>>;

  static SameNameStations& OfThread() {
    thread_local SameNameStations kept;
    return kept;
  }

  // The kept rows of the name, or nullptr when they must be read; false in
  // `keepable` when nothing read now may be kept either.
  const Rows* Find(const Connection& cn, int32_t ntc_id, const std::string& beam, const std::string& emi,
                   const std::string& name, bool& keepable) {
    const TransactionStamp::Holds holds = stamp_.Check(cn);
    keepable = holds != TransactionStamp::Holds::kNone;
    if (holds != TransactionStamp::Holds::kKept || ntc_id_ != ntc_id || beam_ != beam || emi_ != emi) {
      rows_.clear();
      beam_read_ = false;
      Forget();
      ntc_id_ = ntc_id;
      beam_ = beam;
      emi_ = emi;
    }
    if (!keepable) return nullptr;
    const auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : &it->second;
  }

  // Keeps the rows read for the name under the key Find was just asked.
  const Rows& Keep(const std::string& name, Rows rows) { return rows_[name] = std::move(rows); }

  // The name's rows from the beam's stations (read at the first name of the
  // beam), kept; nullptr when the beam's read cannot answer for the name.
  // Only after Find answered nullptr with `keepable`.
  const Rows* FromBeam(const std::shared_ptr<Connection>& cn, const std::string& name) {
    if (!beam_read_) ReadBeam(cn);
    if (!beam_usable_ || !Ascii(name)) return nullptr;
    // A station whose name equals this one in case only: the engine's
    // comparison may or may not take it, so the name's own query answers.
    if (const auto spelled = spellings_.find(FoldedAscii(name)); spelled != spellings_.end()) {
      if (spelled->second.second || spelled->second.first != name) return nullptr;
    }
    const auto it = beam_names_.find(name);
    return &Keep(name, it == beam_names_.end() ? Rows{} : it->second);
  }

 private:
  static std::string FoldedAscii(std::string_view s) {
    std::string folded(s);
    for (char& c : folded) c = engine::FoldAscii(c);
    return folded;
  }

  // The beam's stations of a text name (a Null or, in SQLite, a blob name
  // equals no name), in the order of the groups' keys and seq_no, kept by
  // name as the name's rows: a row like an earlier one of its name answers
  // as that one did, so only the first is kept (most stations of a name are
  // one station in many groups). Each row is read into one row kept for
  // the read and copied only when it is new: the beam's stations are a
  // notice's most numerous rows and mostly repeat.
  void ReadBeam(const std::shared_ptr<Connection>& cn) {
    // A join walks the beam's groups by their key without building the
    // list that "grp_id in (...)" builds; grp_id is grp's primary key, so
    // each station comes once, as there. A text name is one that equals
    // itself made text: in SQLite that leaves out Null and blob names. A
    // server's name column holds only texts, so there it is a name that is
    // not Null, said so: the server cannot tell how many rows the
    // comparison keeps, guesses one, and then joins the beam's groups to
    // its stations by scanning one table once per row of the other.
    const auto text = [](std::string_view text_name) {
      std::string columns;
      for (std::string_view c : kCompared) columns += ", e." + std::string(c);
      return "select e.stn_name" + columns +
             " from grp g join e_as_stn e on e.grp_id = g.grp_id where g.ntc_id = ? and g.beam_name = ? "
             "and g.emi_rcp = ? and " +
             std::string(text_name) + " order by g.grp_id, e.seq_no";
    };
    static const std::string on_file = text("e.stn_name = (e.stn_name || '')");
    static const std::string on_server = text("e.stn_name is not null");
    const std::string& sql = cn->Kind() == Backend::Sqlite ? on_file : on_server;
    beam_read_ = true;
    beam_usable_ = false;
    beam_names_.clear();
    spellings_.clear();
    // The beam's stations as read for the group reads, when that read
    // answers: the same rows this statement gives, in its order.
    EAsStnBeamRows& shared = EAsStnBeamRows::OfThread();
    if (shared.Answers(*cn, ntc_id_, beam_, emi_)) {
      if (const std::vector<EAsStnBeamRows::Named>* named = shared.NamedStations()) {
        Adder add;
        for (const EAsStnBeamRows::Named& station : *named) {
          if (!add(*this, station.name, station.compared)) return Forget();
        }
        beam_usable_ = true;
        return;
      }
    }
    try {
      auto st = Query(cn, sql, {Value(ntc_id_), Value(beam_), Value(emi_)});
      std::string station;
      std::vector<Value> row(kComparedCount);
      Adder add;
      while (st->Step()) {
        if (!st->GetString(0, station)) return Forget();
        for (size_t c = 0; c < kComparedCount; ++c) st->Read(static_cast<int>(c + 1), row[c]);
        if (!add(*this, station, row)) return Forget();
      }
      beam_usable_ = true;
    } catch (const std::exception&) {  // each name reads (and fails) on its own
      Forget();
    }
  }

  // Adds the beam's stations one by one, in the read's order, to the rows
  // of their names; false for a name that is not ASCII (the beam's read
  // then answers for no name).
  class Adder {
   public:
    bool operator()(SameNameStations& kept, const std::string& station, std::span<const Value> row) {
      if (!Ascii(station)) return false;
      if (rows_ == nullptr || station != rows_of_) {
        auto [named, added] = kept.beam_names_.try_emplace(station);
        rows_ = &named->second;
        rows_of_ = station;
        if (added) {
          auto [spelled, first] = kept.spellings_.try_emplace(FoldedAscii(station), station, false);
          if (!first) spelled->second.second = true;
        }
      }
      const bool repeated = std::any_of(rows_->begin(), rows_->end(), [&](const std::vector<Value>& earlier) {
        return std::equal(row.begin(), row.end(), earlier.begin(), Identical);
      });
      if (!repeated) rows_->emplace_back(row.begin(), row.end());
      return true;
    }

   private:
    Rows* rows_ = nullptr;
    std::string rows_of_;  // the name `rows_` holds the rows of
  };

  void Forget() {
    beam_names_.clear();
    spellings_.clear();
  }

  TransactionStamp stamp_;
  int32_t ntc_id_ = 0;
  std::string beam_, emi_;
  std::unordered_map<std::string, Rows> rows_;
  bool beam_read_ = false;
  bool beam_usable_ = false;
  // The beam's rows by the station's name, and by the name folded to lower
  // case its first spelling and whether another spelling came too.
  std::unordered_map<std::string, Rows> beam_names_;
  std::unordered_map<std::string, std::pair<std::string, bool>> spellings_;
};

// The antenna types of rf_ant_type by pattern (type and coefficients, or
// none for a pattern without a usable row), kept so that the stations of a
// notice, which use a few patterns, read each once. Kept for one run: the
// notice connection's transaction (TransactionStamp; a run begins and ends
// it through the connection, so its serial moves between runs), and only
// while the reference connection is in a transaction too (a run reads the
// reference file in one read transaction for all its validators and writes
// nothing there); emptied when either is not so, or the reference
// connection is another one. One per thread.
class AntennaTypes {
 public:
  using Found = std::optional<std::array<Value, 6>>;

  static AntennaTypes& OfThread() {
    thread_local AntennaTypes kept;
    return kept;
  }

  // The pattern's row, read on refs at its first question in the run.
  Found Of(Connection& refs, const Connection* notices, double pattern_id) {
    const TransactionStamp::Holds holds =
        notices != nullptr ? stamp_.Check(*notices) : TransactionStamp::Holds::kNone;
    const bool same_refs = refs_address_ == &refs && !refs_.expired();
    const bool keepable = holds != TransactionStamp::Holds::kNone && refs.InTransaction();
    if (holds != TransactionStamp::Holds::kKept || !keepable || !same_refs) {
      found_.clear();
      refs_ = refs.weak_from_this();
      refs_address_ = &refs;
    } else if (const auto it = found_.find(pattern_id); it != found_.end()) {
      return it->second;
    }
    auto st = refs.Prepare(
        "select pattern, coefa, coefb, coefc, coefd, phi1 from rf_ant_type where pattern_id = ? "
        "and (f_sub_type <> 'O' or f_sub_type is null)");
    // A whole id is bound as one, the column's own kind.
    const bool whole = std::trunc(pattern_id) == pattern_id && std::abs(pattern_id) <= INT32_MAX;
    const Value key[] = {whole ? Value(static_cast<int32_t>(pattern_id)) : Value(pattern_id)};
    st->Bind(key);
    Found found;
    if (st->Step()) {
      found.emplace();
      for (int i = 0; i < 6; ++i) (*found)[static_cast<size_t>(i)] = st->Get(i);
    }
    if (keepable && !refs_.expired()) found_[pattern_id] = found;
    return found;
  }

 private:
  TransactionStamp stamp_;
  std::weak_ptr<const Connection> refs_;
  const Connection* refs_address_ = nullptr;
  std::unordered_map<double, Found> found_;
};

// BeamwidthWindowOfGain of the gain, kept for the last gain asked: the
// window follows from the gain alone, and a notice's stations share a few
// gains.
BeamwidthWindow WindowOfGain(float gain) {
  struct Last {
    bool known = false;
    uint32_t gain = 0;
    BeamwidthWindow window;
  };
  thread_local Last last;
  const auto bits = std::bit_cast<uint32_t>(gain);
  if (!last.known || last.gain != bits) {
    last.known = false;
    last.window = BeamwidthWindowOfGain(gain);
    last.gain = bits;
    last.known = true;
  }
  return last.window;
}

// The nine reference values of a plan notice's associated earth station.
struct RefValues {
  float diam = 0, diam_min = 0, diam_max = 0, bmwdth = 0, bmwdth_min = 0, bmwdth_max = 0, gain = 0, gain_min = 0,
        gain_max = 0;
};
RefValues ReferenceValues(const std::string& emi_rcp, const Value& pattern_id, const Value& gain) {
  RefValues r;
  GetEAsStnRefValues(emi_rcp, pattern_id, gain, r.diam, r.diam_min, r.diam_max, r.bmwdth, r.bmwdth_min,
                     r.bmwdth_max, r.gain, r.gain_min, r.gain_max);
  return r;
}

std::string SingleText(float v) { return basic::ToText(Value(v)); }
std::string RangeText(float low, float high) { return SingleText(low) + " - " + SingleText(high); }

// Some covering rf_gain row of gain type "E" accepts the gain: 1; none of
// the covering rows does: 0; no row covers the group: -1.
int GainWindows(float gain) {
  const NoticeContext& ctx = CurNtc();
  const double lowest = AssgnRangeMhz(ctx.CurGrpId, ctx.CurGrpAssgnMin);
  const double highest = AssgnRangeMhz(ctx.CurGrpId, ctx.CurGrpAssgnMax);
  const ReferenceStore::RfGainArrays& rows = Refs().RfGain;
  bool covered = false;
  for (int i = 1; i <= Refs().RfGainCount; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!(rows.freq_lo_fr[k] <= lowest && lowest <= rows.freq_lo_to[k] && rows.freq_hi_fr[k] <= highest &&
          highest <= rows.freq_hi_to[k])) {
      continue;
    }
    covered = true;
    if (rows.gain_type[k] == "E" && rows.gain_min[k] <= gain && gain <= rows.gain_max[k]) return 1;
  }
  return covered ? 0 : -1;
}

}  // namespace

cValE_As_Stn::cValE_As_Stn() : FieldValidatorFrame(ClassTraits{.fatal_source = "Error in EAsStn class"}) {
  ResetCurrValues("e_as_stn");
}

void cValE_As_Stn::GrpId(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "cValE_As_Stn:GrpId");
  grp_id_prop_ = basic::CLng(v);
}

void cValE_As_Stn::SeqNo(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "cValE_As_Stn:SeqNo");
  seq_no_ = basic::CInt(v);
}

Value cValE_As_Stn::* cValE_As_Stn::MemberOf(std::string_view column) {
  static constexpr std::pair<std::string_view, Value cValE_As_Stn::*> kMembers[] = {
      {"stn_name", &cValE_As_Stn::stn_name_},     {"ctry", &cValE_As_Stn::ctry_},
      {"stn_old", &cValE_As_Stn::stn_old_},       {"act_code", &cValE_As_Stn::act_code_},
      {"stn_type", &cValE_As_Stn::stn_type_},     {"long_deg", &cValE_As_Stn::long_deg_},
      {"long_ew", &cValE_As_Stn::long_ew_},       {"long_min", &cValE_As_Stn::long_min_},
      {"long_sec", &cValE_As_Stn::long_sec_},     {"lat_deg", &cValE_As_Stn::lat_deg_},
      {"lat_ns", &cValE_As_Stn::lat_ns_},         {"lat_min", &cValE_As_Stn::lat_min_},
      {"lat_sec", &cValE_As_Stn::lat_sec_},       {"noise_t", &cValE_As_Stn::noise_t_},
      {"gain", &cValE_As_Stn::gain_},             {"bmwdth", &cValE_As_Stn::bmwdth_},
      {"ant_type", &cValE_As_Stn::ant_type_},     {"diag_e", &cValE_As_Stn::diag_e_},
      {"coefa", &cValE_As_Stn::coefa_},           {"coefb", &cValE_As_Stn::coefb_},
      {"coefc", &cValE_As_Stn::coefc_},           {"coefd", &cValE_As_Stn::coefd_},
      {"phi1", &cValE_As_Stn::phi1_},             {"long_dec", &cValE_As_Stn::long_dec_},
      {"lat_dec", &cValE_As_Stn::lat_dec_},       {"pattern_id", &cValE_As_Stn::pattern_id_},
      {"ant_diam", &cValE_As_Stn::ant_diam_},     {"ant_alt", &cValE_As_Stn::ant_alt_},
      {"pattern_id_x", &cValE_As_Stn::pattern_id_x_},
  };
  for (const auto& [name, member] : kMembers) {
    if (name == column) return member;
  }
  return nullptr;
}

Value* cValE_As_Stn::Member(std::string_view column) {
  Value cValE_As_Stn::* member = MemberOf(column);
  if (member == nullptr) Raise(err::kItemNotFound, "cValE_As_Stn");
  return &(this->*member);
}

// The members of a table's fields, found once: the fields are asked for
// many times per station, always from these tables.
template <const auto& Fields>
Value cValE_As_Stn::* cValE_As_Stn::KnownMember(const FieldRule& rule) {
  constexpr size_t n = std::size(Fields);
  static const std::array<Value cValE_As_Stn::*, n> members = [] {
    std::array<Value cValE_As_Stn::*, n> found{};
    for (size_t i = 0; i < n; ++i) found[i] = MemberOf(Fields[i].field);
    return found;
  }();
  const std::less<const FieldRule*> before;
  if (before(&rule, std::begin(Fields)) || !before(&rule, std::end(Fields))) return nullptr;
  return members[static_cast<size_t>(&rule - std::begin(Fields))];
}

Value cValE_As_Stn::FieldValue(const FieldRule& rule) {
  if (rule.table == "e_srvcls") {
    if (rule.field == "seq_no") return Value(seq_no_);
    return rule.field == "stn_cls" ? stn_cls_ : nat_srv_;
  }
  Value cValE_As_Stn::* member = KnownMember<kStationFields>(rule);
  if (member == nullptr) member = KnownMember<kIdentityFields>(rule);
  if (member == nullptr) member = KnownMember<kGroupStationFields>(rule);
  if (member != nullptr) return this->*member;
  return *Member(rule.field);
}

// ---- entries -----------------------------------------------------------------

// The instance keys of the group: the run's current beam, or in mode "O"
// the group's own row. A failed read records run-time message 57 and raises.
void cValE_As_Stn::Keys(int32_t GrpId, bool sets_group) {
  NoticeContext& ctx = CurNtc();
  if (ctx.ValMode != "O") {
    stn_ntc_id_ = ctx.CurNtcId;
    stn_beam_name_ = ctx.CurBeamName;
    stn_emi_rcp_ = ctx.CurEmiRcp;
    return;
  }
  if (sets_group) ctx.CurGrpId = GrpId;
  int32_t ntc_id = 0;
  std::string beam_name, emi_rcp, flag = " ";
  GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  if (flag == "E") {
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(stn_ntc_id_, ctx.CurValNo, ctx.CurRulId, 57, stn_beam_name_, stn_emi_rcp_,
                               stn_grp_id_, "", "", Value(""), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                               recorded);
    RaiseBlock(error_);
  }
  stn_ntc_id_ = ntc_id;
  stn_beam_name_ = beam_name;
  stn_emi_rcp_ = emi_rcp;
}

void cValE_As_Stn::FailWith(int16_t msg, const char* source, const char* text) {
  cErrMsg().CreateAdmMsg(block_.ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, block_.TableName,
                         block_.FieldName, block_.FieldValue, msg, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                         error_.ErrFlag);
  if (error_.ErrFlag != "E") {
    error_.ErrNbr = CurNtc().ErrBase;
    error_.ErrSrc = source;
    error_.ErrDscr = text;
  }
  RaiseBlock(error_);
}

void cValE_As_Stn::ValEAsStn(int32_t GrpId, int16_t SeqNo, int16_t TotalEAsStn) {
  NoticeContext& ctx = CurNtc();
  error_ = ErrorBlock{};
  error_.ErrFlag = "";
  Keys(GrpId, true);
  const int32_t found_ntc_id = ctx.ValMode == "O" ? stn_ntc_id_ : 0;
  ctx.ErrBase = kEAsStnErrBase;
  stn_seq_no_ = SeqNo;
  stn_total_ = TotalEAsStn;
  stn_grp_id_ = GrpId;
  block_ = MessageBlock{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, GrpId, "notice", "ntc_id", Value(found_ntc_id)};

  if (stn_ntc_id_ != ctx.CurNtcId) FailWith(24, "EAsStn Class", "Invalid NtcId - as parameter - in EAsStn class ");
  block_.TableName = "e_as_stn";
  block_.FieldName = "grp_id";
  block_.FieldValue = Value(GrpId);
  if (GrpId != ctx.CurGrpId) FailWith(25, "EAsStn Class", "Invalid GrpId - as parameter - in EAsStn class ");
  if (ctx.ValMode == "O") {
    std::string table = "e_as_stn";
    ClearRepDetScopeGrpRec(stn_ntc_id_, table, GrpId, SeqNo, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                           error_.ErrFlag);
  }

  GetEAsStnData(stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, GrpId, SeqNo, error_.ErrNbr, error_.ErrSrc,
                error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(stn_ntc_id_, ctx.CurValNo, ctx.CurRulId, 58, stn_beam_name_, stn_emi_rcp_, GrpId,
                               block_.TableName, block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc,
                               error_.ErrDscr, recorded);
    RaiseBlock(error_);
  }
  if (TextIs(act_code_, "S")) return;

  block_.TableName = "e_srv_cls";
  int16_t count = 0;
  GetESrvClsData(stn_grp_id_, SeqNo, count, error_.ErrFlag);
  if (error_.ErrFlag == "E" || error_.ErrFlag == "F") FailWith(26, "Grp Class", "Error when getting ESrvCls data ");
  e_srv_cls_count_ = count;

  block_.TableName = "e_as_stn";
  const RowKeys keys{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, stn_grp_id_, Value(seq_no_)};
  RunFields(kIdentityFields, keys, block_, error_);
  PStations();
  RunFields(kStationFields, keys, block_, error_);

  GetGrpSrvClsData(stn_grp_id_, error_.ErrFlag);
  if (error_.ErrFlag == "E" || error_.ErrFlag == "F") {
    FailWith(23, "Grp Class", "Error when getting group SrvCls data ");
  }
  ServiceClasses();
}

// More than the allowed number of type-P stations, once per group: at the
// station the caller names as the last, in plan categories 5 and 6.
void cValE_As_Stn::PStations() {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode != "B" || !ctx.PlanMode || !ctx.ValCat56 || stn_seq_no_ != stn_total_) return;
  // A failed count keeps the source that stood before it.
  const std::string source = error_.ErrSrc;
  CountPStations(stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, stn_grp_id_, seq_no_, error_.ErrNbr, error_.ErrSrc,
                 error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag != "E" && error_.ErrFlag != "F") return;
  error_.ErrSrc = source;
  cErrMsg().CreateAdmMsg(block_.ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, block_.TableName,
                         block_.FieldName, block_.FieldValue, 9999, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                         error_.ErrFlag);
  RaiseBlock(error_);
}

void cValE_As_Stn::ServiceClasses() {
  NoticeContext& ctx = CurNtc();
  // A value that cannot be stored is let pass, as it always was.
  const auto store = [&](size_t k, const char* field, const Value& value) {
    SetCurrValueAt(srv_cls_slots.Of(k, "e_srvcls", field), stn_ntc_id_, stn_beam_name_, stn_emi_rcp_,
                   stn_grp_id_, value);
  };
  if (e_srv_cls_count_ == 0) {
    stn_cls_ = Value::Null();
    store(1, "stn_cls", stn_cls_);
    const RowKeys keys{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, stn_grp_id_, Value(seq_no_)};
    RunFields(std::span(&kSrvClsFields[1], 1), keys, block_, error_);
    return;
  }
  RuleStore& rules = Rules();
  // The rule store is not changed by validating: one look-up serves every row.
  const std::vector<int>& slots = rules.CurValSlotsOfTable("e_srvcls");
  for (int16_t i = 1; i <= e_srv_cls_count_; ++i) {
    for (int slot : slots) {
      const auto k = static_cast<size_t>(slot);
      rules.CurValBeam[k] = stn_beam_name_;
      rules.CurValEmiRcp[k] = stn_emi_rcp_;
      rules.CurValGrpId[k] = stn_grp_id_;
      rules.CurValValue[k] = Value(" ");
      rules.CurValSet[k] = 0;
    }
    const StationClass& row = e_srv_cls_[static_cast<size_t>(i)];
    e_srv_cls_idx_ = i;
    seq_no_ = row.seq_no;
    store(0, "seq_no", Value(seq_no_));
    stn_cls_ = basic::Trim(row.stn_cls).empty() ? Value::Null() : Value(row.stn_cls);
    store(1, "stn_cls", stn_cls_);
    nat_srv_ = basic::Trim(row.nat_srv).empty() ? Value::Null() : Value(row.nat_srv);
    store(2, "nat_srv", nat_srv_);
    const RowKeys keys{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, stn_grp_id_, Value(seq_no_)};
    RunFields(kSrvClsFields, keys, block_, error_);
  }
  (void)ctx;
}

void cValE_As_Stn::ValAllEAsStn(int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  error_ = ErrorBlock{};
  error_.ErrFlag = "";
  Keys(GrpId, false);
  const int32_t found_ntc_id = ctx.ValMode == "O" ? stn_ntc_id_ : 0;
  ctx.ErrBase = kEAsStnErrBase;
  stn_grp_id_ = GrpId;
  block_ = MessageBlock{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, GrpId, "notice", "ntc_id", Value(found_ntc_id)};

  if (stn_ntc_id_ != ctx.CurNtcId) FailWith(24, "EAsStn Class", "Invalid NtcId - as parameter - in EAsStn class ");
  block_.TableName = "e_as_stn";
  block_.FieldName = "grp_id";
  block_.FieldValue = Value(GrpId);
  if (GrpId != ctx.CurGrpId) FailWith(25, "EAsStn Class", "Invalid GrpId - as parameter - in EAsStn class ");
  if (ctx.ValMode == "O") {
    std::string table = "e_as_stn";
    ClearRepDetScopeGrp(stn_ntc_id_, table, GrpId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  }

  int16_t count = 0;
  GetAllEAsStnData(GrpId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string recorded = " ";
    cErrMsg().CreateRunTimeMsg(stn_ntc_id_, ctx.CurValNo, ctx.CurRulId, 58, stn_beam_name_, stn_emi_rcp_, GrpId,
                               "e_as_stn", "grp_id", Value(GrpId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                               recorded);
    RaiseBlock(error_);
  }
  stn_total_ = count;

  for (int16_t i = 1; i <= count; ++i) {
    const std::vector<Value>& row = all_rows_[static_cast<size_t>(i)];
    for (int c = 0; c < kColumns; ++c) {
      const auto& [column, name] = kGroupColumnNames[c];
      const auto at = static_cast<size_t>(c);
      if (!SetCurrValueAt(group_column_slots.Of(at, "e_as_stn", column), stn_ntc_id_, stn_beam_name_,
                          stn_emi_rcp_, stn_grp_id_, row[at])) {
        ctx.CurErrNbr = ctx.ErrBase;
        ctx.CurErrSrc = " error in subroutine SetCurrValue in EAsStn class";
        ctx.CurErrDscr = " invalid index or invalid field name when processing " + std::string(name);
        return;
      }
      *Member(column) = row[static_cast<size_t>(c)];
    }
    // The station-name check compares the pattern and the diameter too,
    // which this pass neither validates nor records: they must be the
    // station's own, not what an earlier station left.
    pattern_id_ = all_compared_[static_cast<size_t>(i)].pattern_id;
    ant_diam_ = all_compared_[static_cast<size_t>(i)].ant_diam;
    // The station in hand is the i-th: its findings carry that number, and
    // the checks that look back at its findings or at the group's last
    // station read it here.
    stn_seq_no_ = i;
    seq_no_ = i;
    RunFields(kGroupStationFields, RowKeys{stn_ntc_id_, stn_beam_name_, stn_emi_rcp_, stn_grp_id_, Value(i)},
              block_, error_);
  }
}

// ---- loaders -------------------------------------------------------------------

void cValE_As_Stn::GetEAsStnData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                                 int32_t GrpId, int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc,
                                 std::string& ErrDscr, std::string& ErrFlag) {
  const EAsStnField fields[] = {
      {cE_AS_STN::stn_name_col, &stn_name_, "StnName"},     {cE_AS_STN::ctry_col, &ctry_, "Ctry"},
      {cE_AS_STN::act_code_col, &act_code_, "ActCode"},     {cE_AS_STN::stn_type_col, &stn_type_, "StnType"},
      {cE_AS_STN::long_deg_col, &long_deg_, "LongDeg"},     {cE_AS_STN::long_ew_col, &long_ew_, "LongEw"},
      {cE_AS_STN::long_min_col, &long_min_, "LongMin"},     {cE_AS_STN::long_sec_col, &long_sec_, "LongSec"},
      {cE_AS_STN::lat_deg_col, &lat_deg_, "LatDeg"},        {cE_AS_STN::lat_ns_col, &lat_ns_, "LatNs"},
      {cE_AS_STN::lat_min_col, &lat_min_, "LatMin"},        {cE_AS_STN::lat_sec_col, &lat_sec_, "LatSec"},
      {cE_AS_STN::noise_t_col, &noise_t_, "NoiseT"},        {cE_AS_STN::gain_col, &gain_, "Gain"},
      {cE_AS_STN::bmwdth_col, &bmwdth_, "Bmwdth"},          {cE_AS_STN::diag_e_col, &diag_e_, "DiagE"},
      {cE_AS_STN::stn_old_col, &stn_old_, "StnOld"},        {cE_AS_STN::pattern_id_col, &pattern_id_, "pattern_id"},
      {cE_AS_STN::pattern_id_x_col, &pattern_id_x_, "pattern_id_x"},
      {cE_AS_STN::ant_diam_col, &ant_diam_, "ant_diam"},    {cE_AS_STN::ant_alt_col, &ant_alt_, "ant_alt"},
      {cE_AS_STN::long_dec_col, &long_dec_, "LongDec"},     {cE_AS_STN::lat_dec_col, &lat_dec_, "LatDec"},
  };
  LoadEAsStn("cValE_As_Stn:GetEAsStnData", ntcId, BeamName, EmiRcp, GrpId, SeqNo, seq_no_, fields, ErrNbr, ErrSrc,
             ErrDscr, ErrFlag);
  if (ErrFlag == "E") return;
  try {
    const Value stored = StoredPatternId(GrpId, seq_no_, pattern_id_);
    if (stored.SameAs(pattern_id_)) return;
    pattern_id_ = stored;
    std::string flag = " ";
    SetCurrValue(ntcId, BeamName, EmiRcp, GrpId, "e_as_stn", "pattern_id", pattern_id_, flag);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValE_As_Stn::GetAllEAsStnData(int32_t GrpId, int16_t& EAsStnNbr, int32_t& ErrNbr, std::string& ErrSrc,
                                    std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    auto counted = Query(ctx.NtcDbCn, "select count(*) as n from e_as_stn where grp_id = ?", {Value(GrpId)});
    EAsStnNbr = counted->Step() ? basic::CInt(counted->Get(0)) : int16_t{0};
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    cE_AS_STNset set;
    set.Init(Value(GrpId), Value::Null());
    if (EAsStnNbr == 0) return;
    all_seq_no_.assign(static_cast<size_t>(EAsStnNbr) + 1, 0);
    all_rows_.assign(static_cast<size_t>(EAsStnNbr) + 1, std::vector<Value>(kColumns));
    all_compared_.assign(static_cast<size_t>(EAsStnNbr) + 1, {});
    int16_t i = 0;
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      if (++i > EAsStnNbr) Raise(err::kSubscript, "cValE_As_Stn:GetAllEAsStnData");
      const auto k = static_cast<size_t>(i);
      all_seq_no_[k] = StoredInteger("e_as_stn", "seq_no", row->seq_no());
      const Value columns[kColumns] = {
          row->stn_name(), row->ctry(),    row->stn_old(), row->act_code(), row->stn_type(), row->long_deg(),
          row->long_ew(),  row->long_min(), row->long_sec(), row->lat_deg(), row->lat_ns(),  row->lat_min(),
          row->lat_sec(),  row->noise_t(), row->gain(),    row->bmwdth(),   Value(),         row->diag_e(),
          Value(),         Value(),        Value(),        Value(),         Value(),         row->long_dec(),
          row->lat_dec(),
      };
      for (int c = 0; c < kColumns; ++c) {
        all_rows_[k][static_cast<size_t>(c)] = columns[c].IsNull() ? Value::Null() : columns[c];
      }
      all_compared_[k] = {row->pattern_id().IsNull() ? Value::Null() : row->pattern_id(),
                          row->ant_diam().IsNull() ? Value::Null() : row->ant_diam()};
      set.Reposition("NEXT");
    }
    EAsStnNbr = i;
    const bool any_pattern = std::any_of(all_compared_.begin(), all_compared_.end(),
                                         [](const Compared& c) { return c.pattern_id.IsNumber(); });
    if (!any_pattern) return;
    auto unwhole = Query(ctx.NtcDbCn, kUnwholePatterns, {Value(GrpId)});
    while (unwhole->Step()) {
      const Value seq_no = unwhole->Get(0);
      for (int16_t k = 1; k <= EAsStnNbr; ++k) {
        const auto at = static_cast<size_t>(k);
        if (NumberIs(seq_no, all_seq_no_[at])) all_compared_[at].pattern_id = unwhole->Get(1);
      }
    }
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void cValE_As_Stn::GetESrvClsData(int32_t GrpId, int16_t SeqNo, int16_t& Count, std::string& Flag) {
  try {
    std::vector<StationClass> rows(1);
    const auto take = [&](const Value& seq_no, const Value& cls, const Value& nat) {
      rows.push_back({StoredInteger("e_srvcls", "seq_no", seq_no), cls.IsNull() ? " " : basic::Trim(basic::CStr(cls)),
                      nat.IsNull() ? " " : basic::Trim(basic::CStr(nat)), 0});
    };
    if (const std::vector<std::array<Value, 3>>* kept = GroupESrvCls(GrpId, SeqNo)) {
      for (const std::array<Value, 3>& row : *kept) take(row[0], row[1], row[2]);
    } else {
      auto st = Query(CurNtc().NtcDbCn,
                      "select seq_no, stn_cls, nat_srv from e_srvcls where grp_id = ? and seq_e_as = ? order by seq_no",
                      {Value(GrpId), Value(SeqNo)});
      while (st->Step()) take(st->Get(0), st->Get(1), st->Get(2));
    }
    Count = static_cast<int16_t>(rows.size() - 1);
    if (Count > 0) e_srv_cls_ = std::move(rows);
  } catch (const std::exception& e) {
    Flag = "E";
    FillErrorTriple(e, "", error_.ErrNbr, error_.ErrSrc, error_.ErrDscr);
  }
}

const std::vector<std::array<Value, 3>>* cValE_As_Stn::GroupESrvCls(int32_t GrpId, int16_t SeqNo) {
  const NoticeContext& ctx = CurNtc();
  const TransactionStamp::Holds holds =
      ctx.NtcDbCn ? e_srv_cls_stamp_.Check(*ctx.NtcDbCn) : TransactionStamp::Holds::kNone;
  if (holds == TransactionStamp::Holds::kNone) {
    e_srv_cls_of_group_.clear();
    e_srv_cls_group_read_ = false;
    return nullptr;
  }
  if (holds != TransactionStamp::Holds::kKept || !e_srv_cls_group_read_ || e_srv_cls_read_for_ != GrpId) {
    e_srv_cls_group_read_ = true;
    e_srv_cls_read_for_ = GrpId;
    e_srv_cls_of_group_.clear();
    e_srv_cls_group_usable_ = false;
    try {
      auto st = Query(ctx.NtcDbCn,
                      "select seq_e_as, seq_no, stn_cls, nat_srv from e_srvcls where grp_id = ? "
                      "order by seq_e_as, seq_no",
                      {Value(GrpId)});
      const auto whole = [](const Value& v) { return v.Type() == VType::Integer || v.Type() == VType::Long; };
      int32_t last_station = 0, last_seq = 0;
      bool first = true;
      while (st->Step()) {
        const Value station = st->Get(0), seq_no = st->Get(1);
        // The rows of a station are those "seq_e_as = ?" selects, in the
        // order "order by seq_no" gives, only when both keys are whole
        // numbers and no row repeats a station's seq_no.
        if (!whole(station) || !whole(seq_no)) return nullptr;
        const int32_t s = basic::CLng(station), q = basic::CLng(seq_no);
        if (!first && s == last_station && q == last_seq) return nullptr;
        first = false;
        last_station = s;
        last_seq = q;
        e_srv_cls_of_group_[s].push_back({seq_no, st->Get(2), st->Get(3)});
      }
      e_srv_cls_group_usable_ = true;
    } catch (const std::exception&) {  // each station reads (and fails) on its own
      e_srv_cls_of_group_.clear();
      return nullptr;
    }
  }
  if (!e_srv_cls_group_usable_) return nullptr;
  static const std::vector<std::array<Value, 3>> kNone;
  const auto it = e_srv_cls_of_group_.find(SeqNo);
  return it == e_srv_cls_of_group_.end() ? &kNone : &it->second;
}

void cValE_As_Stn::GetGrpSrvClsData(int32_t GrpId, std::string& Flag) {
  try {
    const NoticeContext& ctx = CurNtc();
    const TransactionStamp::Holds holds =
        ctx.NtcDbCn ? srv_cls_stamp_.Check(*ctx.NtcDbCn) : TransactionStamp::Holds::kNone;
    const bool kept = holds == TransactionStamp::Holds::kKept && srv_cls_read_for_ == GrpId && !srv_cls_as_read_.empty();
    std::vector<GroupClass> rows;
    if (kept) {
      rows = srv_cls_as_read_;
    } else {
      srv_cls_as_read_.clear();
      auto st = Query(ctx.NtcDbCn, "select stn_cls, nat_srv from srv_cls where grp_id = ? order by seq_no",
                      {Value(GrpId)});
      rows.resize(1);
      while (st->Step()) {
        const Value cls = st->Get(0), nat = st->Get(1);
        rows.push_back({cls.IsNull() ? " " : basic::Trim(basic::CStr(cls)),
                        nat.IsNull() ? " " : basic::Trim(basic::CStr(nat)), false});
      }
      if (holds != TransactionStamp::Holds::kNone) {
        srv_cls_as_read_ = rows;
        srv_cls_read_for_ = GrpId;
      }
    }
    if (rows.size() > 1) {
      srv_cls_count_ = static_cast<int16_t>(rows.size() - 1);
      srv_cls_ = std::move(rows);
    }
  } catch (const std::exception& e) {
    Flag = "E";
    FillErrorTriple(e, "", error_.ErrNbr, error_.ErrSrc, error_.ErrDscr);
  }
}

// ---- hard-coded checks -------------------------------------------------------------

void cValE_As_Stn::HardCodedCheck(CheckCall& call) {
  try {
    const bool plan = CurNtc().PlanMode;
    switch (call.rule.check) {
      case kStnNameCheck: return plan ? plan_XtendValOfStnName(call) : XtendValOfStnName(call);
      case kLongDegCheck: return XtendValOfLongDeg(call);
      case kLongSecCheck: return XtendValOfSeconds(call, {685, 686, 687, 688}, long_deg_, long_min_, long_sec_, 180);
      case kLatSecCheck: return XtendValOfSeconds(call, {689, 690, 691, 692}, lat_deg_, lat_min_, lat_sec_, 90);
      case kNoiseTCheck: return XtendValOfNoiseT(call);
      case kGainCheck: return plan ? plan_XtendValOfGain(call) : XtendValOfGain(call);
      case kBmwdthCheck: return plan ? plan_XtendValOfBmwdth(call) : XtendValOfBmwdth(call);
      case kPatternCheck: return XtendValOfPatternId(call);
      case kPhi1Check: return XtendValOfPhi1(call);
      case kAntDiamCheck: return plan ? plan_XtendValOfAntDiam(call) : XtendValOfAntDiam(call);
      case kStnClsCheck: return XtendValOfStnCls(call);
      case kNatSrvCheck: return XtendValOfNatSrv(call);
      default: return;
    }
  } catch (const std::exception& e) {
    // The check ends "F" with the error's number and description; its
    // source stays as it was, and nothing it found is reported.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
    call.results.nMsg = 0;
  }
}

// A fatal finding under val_no stands for the station in hand (its number
// in SeqNo) or for the group. A failing count answers none.
bool cValE_As_Stn::FatalOfStation(CheckCall& call, int16_t val_no) {
  bool exists = false;
  std::string flag = " ";
  CountFatalFindingsGrpRec(CurNtc().CurNtcId, call.keys.grp_id, seq_no_, val_no, exists, call.ErrNbr, call.ErrSrc,
                           call.ErrDscr, flag);
  return exists;
}

bool cValE_As_Stn::FatalOfGroup(CheckCall& call, int16_t val_no) {
  bool exists = false;
  std::string flag = " ";
  CountFatalFindingsGrp(CurNtc().CurNtcId, call.keys.grp_id, val_no, exists, call.ErrNbr, call.ErrSrc,
                        call.ErrDscr, flag);
  return exists;
}

// The first compared column in which a station of the same name in the
// beam's groups differs from this one; false when none does.
bool cValE_As_Stn::SameNameDiffers(std::string& column) {
  const NoticeContext& ctx = CurNtc();
  static const std::string sql = "select " + ComparedList() + " from e_as_stn where " + kBeamGroups +
                                 " and stn_name = ?";
  // This station's values, found once for every station of the same name.
  static const std::array<Value cValE_As_Stn::*, kComparedCount> kMembers = [] {
    std::array<Value cValE_As_Stn::*, kComparedCount> found{};
    for (size_t c = 0; c < kComparedCount; ++c) found[c] = MemberOf(kCompared[c]);
    return found;
  }();
  const Value* mine[kComparedCount];
  for (size_t c = 0; c < kComparedCount; ++c) mine[c] = &(this->*kMembers[c]);
  const auto differs = [&](const std::vector<Value>& row) {
    for (size_t c = 0; c < kComparedCount; ++c) {
      if (!SameValue(row[c], *mine[c])) {
        column = std::string(kCompared[c]);
        return true;
      }
    }
    return false;
  };
  // The stations of the name as kept, taken from the beam's, or read whole
  // once to be kept. A read that fails keeps nothing and the comparison
  // reads as below, so that it fails (or not) where it always has: at the
  // row it reaches.
  SameNameStations& kept = SameNameStations::OfThread();
  bool keepable = false;
  const SameNameStations::Rows* rows =
      stn_name_.IsString() && ctx.NtcDbCn ? kept.Find(*ctx.NtcDbCn, ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp,
                                                      stn_name_.RawString(), keepable)
                                          : nullptr;
  if (rows == nullptr && keepable) rows = kept.FromBeam(ctx.NtcDbCn, stn_name_.RawString());
  if (rows == nullptr && keepable) {
    try {
      auto st = Query(ctx.NtcDbCn, sql, {Value(ctx.CurNtcId), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp), stn_name_});
      SameNameStations::Rows read;
      std::vector<Value> row(kComparedCount);
      while (st->Step()) {
        for (size_t c = 0; c < kComparedCount; ++c) row[c] = st->Get(static_cast<int>(c));
        // A row like an earlier one answers as that one did: only the first
        // is kept (most stations of a name are one station in many groups).
        bool repeated = false;
        for (const std::vector<Value>& earlier : read) {
          repeated = std::equal(row.begin(), row.end(), earlier.begin(), Identical);
          if (repeated) break;
        }
        if (!repeated) read.push_back(row);
      }
      rows = &kept.Keep(stn_name_.RawString(), std::move(read));
    } catch (const std::exception&) {
      rows = nullptr;
    }
  }
  if (rows != nullptr) {
    for (const std::vector<Value>& row : *rows) {
      if (differs(row)) return true;
    }
    return false;
  }
  auto st = Query(ctx.NtcDbCn, sql, {Value(ctx.CurNtcId), Value(ctx.CurBeamName), Value(ctx.CurEmiRcp), stn_name_});
  std::string text;
  while (st->Step()) {
    for (size_t c = 0; c < kComparedCount; ++c) {
      if (!SameAsColumn(*st, static_cast<int>(c), *mine[c], text)) {
        column = std::string(kCompared[c]);
        return true;
      }
    }
  }
  return false;
}

void cValE_As_Stn::plan_XtendValOfStnName(CheckCall& call) {
  const auto failed_read = [&](int32_t nbr, const std::string& src, const std::string& dscr) {
    call.results.Recreate(1);
    call.results[1] = {"", "R", 1};
    call.results.nMsg = 1;
    call.ErrNbr = nbr;
    call.ErrSrc = src;
    call.ErrDscr = dscr;
    call.status = "R";
  };
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  Value category;
  GetValueDefinedByValNo(" ", " ", 0, kValCatValNo, category, nbr, src, dscr, flag);
  if (flag == "S" || flag == "E") return failed_read(nbr, src, dscr);
  const double cat = basic::CDbl(category);
  const bool compared = cat == 1 || cat == 3 || cat == 4 || (cat == 2 && call.keys.emi_rcp == "R");
  if (!compared) return;
  Value type;
  flag = " ";
  GetValueDefinedByValNo(call.keys.beam_name, call.keys.emi_rcp, call.keys.grp_id, kStnTypeValNo, type, nbr, src,
                         dscr, flag);
  if (flag == "S" || flag == "E") return failed_read(nbr, src, dscr);
  if (!TextIs(type, "S")) return;

  std::vector<RuleResults::Entry> found;
  if (call.value.IsNull() || basic::ToText(call.value).empty()) found.push_back({"3", "V", 1});
  if (FatalOfGroup(call, CurNtc().CurValNo)) return;
  std::string column;
  if (!stn_name_.IsNull() && SameNameDiffers(column)) {
    found.push_back({"4", "V", 1});
    call.param = column;
  }
  ResultsOf(call, found);
}

void cValE_As_Stn::XtendValOfStnName(CheckCall& call) {
  std::vector<RuleResults::Entry> found;
  if (stn_seq_no_ == stn_total_) {
    auto st = Query(CurNtc().NtcDbCn, "select count(*) from s_as_stn where grp_id = ?", {Value(call.keys.grp_id)});
    if (st->Step() && basic::CLng(st->Get(0)) > 0) found.push_back({"4", "V", 1});
  }
  if (FatalOfGroup(call, CurNtc().CurValNo)) return;
  std::string column;
  if (!stn_name_.IsNull() && SameNameDiffers(column)) {
    found.push_back({"5", "V", 1});
    call.param = column;
  }
  ResultsOf(call, found);
}

// The two checks below, and those of the gain, the beamwidth and the
// nature of service, test the station's values first and ask for the
// station's fatal findings only when the values make a finding: the
// value tests cannot fail and change nothing, and a fatal finding only ever
// withholds a finding, so the findings are those of asking first, without
// a report query per check of every station. Where a conversion could
// raise (a value that is not a number), the check asks first as before.
void cValE_As_Stn::XtendValOfLongDeg(CheckCall& call) {
  if (!TextIs(long_ew_, "W") || !NumberIs(long_min_, 0) || !NumberIs(long_sec_, 0)) return;
  const bool at_0 = NumberIs(long_deg_, 0);
  if (!at_0 && !NumberIs(long_deg_, 180)) return;
  if (FatalOfStation(call, CurNtc().CurValNo)) return;
  Results(call, {{"5", "V", static_cast<int16_t>(at_0 ? 1 : 2)}});
}

// Minutes or seconds at the largest degree value (180 of longitude, 90 of
// latitude), whatever the hemisphere.
void cValE_As_Stn::XtendValOfSeconds(CheckCall& call, std::initializer_list<int16_t> val_nos, const Value& deg,
                                     const Value& min, const Value& sec, double limit) {
  if (Missing(deg) || Missing(min) || Missing(sec)) return;
  if (!NumberIs(deg, limit)) return;
  if (NumberIs(min, 0) && NumberIs(sec, 0)) return;
  for (int16_t val_no : val_nos) {
    if (FatalOfStation(call, val_no)) return;
  }
  Results(call, {{"5", "V", 1}});
}

void cValE_As_Stn::XtendValOfNoiseT(CheckCall& call) {
  if (Missing(call.value) || call.keys.emi_rcp != "R") return;
  std::string band, src, dscr, flag = " ";
  GetBandType(call.keys.beam_name, call.keys.emi_rcp, call.keys.grp_id, kGrpFreqMinValNo, kGrpFreqMaxValNo, band, src,
              dscr, flag);
  if (flag == "E") {
    call.ErrNbr = CurNtc().ErrBase;
    call.ErrSrc = "Subroutine validation of noise temperature ";
    call.ErrDscr = "Band type not found ";
    return;
  }
  // A whole number's text reads back as itself; anything else is read from
  // its text.
  const double t = call.value.Type() == VType::Long      ? call.value.RawLong()
                   : call.value.Type() == VType::Integer ? call.value.RawInteger()
                                                         : basic::Val(basic::ToText(call.value));
  const char* rule = nullptr;
  if (band == "C" && (t < 10 || t > 140)) rule = "5";
  if (band == "Ku" && (t < 10 || t > 200)) rule = "6";
  if (basic::CDbl(call.value) < 0) rule = "6";
  if (rule != nullptr) Results(call, {{rule, "V", 1}});
}

void cValE_As_Stn::XtendValOfGain(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  const bool missing = Missing(ctx.CurGrpAssgnMin) || Missing(ctx.CurGrpAssgnMax) || Missing(call.value);
  if (missing) return;
  if (call.value.Type() == VType::Single && ctx.CurGrpAssgnMin.IsNumber() && ctx.CurGrpAssgnMax.IsNumber() &&
      GainWindows(call.value.RawSingle()) != 0) {
    return;
  }
  if (FatalOfStation(call, ctx.CurValNo)) return;
  if (GainWindows(basic::CSng(call.value)) == 0) Results(call, {{"3", "V", 1}});
}

void cValE_As_Stn::plan_XtendValOfGain(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (Missing(call.value)) return;
  if (FatalOfStation(call, ctx.CurValNo)) return;
  const RefValues ref = ReferenceValues(call.keys.emi_rcp, pattern_id_, gain_);
  const double value = basic::CDbl(call.value);
  if (!(ref.gain_min <= value && value <= ref.gain_max)) {
    call.param = RangeText(ref.gain_min, ref.gain_max);
    return Results(call, {{"3", "V", 1}});
  }
  if (ctx.ValCat12) {
    if (Missing(ant_diam_)) return;
    const float d = basic::CSng(ant_diam_);
    if (ref.gain != 0 && ref.diam != 0 && d != 0) {
      const float expected = ExpectedGainOfDiameter(ref.gain, ref.diam, d);
      if (value != static_cast<double>(expected)) {
        call.param = SingleText(expected);
        return Results(call, {{"4", "V", 1}});
      }
      return;
    }
  }
  if (ctx.ValCat34) {
    if (Missing(ctx.CurGrpAssgnMin) || Missing(ctx.CurGrpAssgnMax)) return;
    if (GainWindows(basic::CSng(call.value)) == 0) {
      // Only the diameter branch works out an expected gain.
      call.param = "0";
      Results(call, {{"5", "V", 1}});
    }
  }
}

void cValE_As_Stn::XtendValOfBmwdth(CheckCall& call) {
  if (Missing(call.value)) return;
  if (gain_.Type() == VType::Single && bmwdth_.Type() == VType::Single) {
    const BeamwidthWindow window = WindowOfGain(gain_.RawSingle());
    const float bmwdth = bmwdth_.RawSingle();
    if (bmwdth >= static_cast<float>(window.low) && bmwdth <= static_cast<float>(window.high)) return;
  }
  if (FatalOfStation(call, kGainValNo) || FatalOfStation(call, CurNtc().CurValNo)) return;
  // Without a gain there is no window to hold the beamwidth against; the
  // gain's own rules report it missing.
  if (Missing(gain_)) return;
  const BeamwidthWindow window = WindowOfGain(basic::CSng(gain_));
  // The stated beamwidth is a Single: compare it with the bounds as such.
  const float bmwdth = basic::CSng(bmwdth_);
  if (bmwdth >= static_cast<float>(window.low) && bmwdth <= static_cast<float>(window.high)) return;
  call.param = window.Text();
  Results(call, {{"4", "V", 1}});
}

void cValE_As_Stn::plan_XtendValOfBmwdth(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOfStation(call, ctx.CurValNo)) return;
  const RefValues ref = ReferenceValues(call.keys.emi_rcp, pattern_id_, gain_);
  const auto outside = [&](float low, float high) {
    const double v = basic::CDbl(call.value);
    return !(low <= v && v <= high);
  };
  if (ctx.ValCat34) {
    if (Missing(call.value)) {
      const bool exempt = NumberIs(pattern_id_, 607) || NumberIs(pattern_id_, 608) || NumberIs(pattern_id_, 609) ||
                          NumberIs(pattern_id_, 610);
      if (!exempt) Results(call, {{"5.1", "V", 1}});
      return;
    }
    if (FatalOfStation(call, kGainValNo) || Missing(gain_)) return;
    const BeamwidthWindow window = WindowOfGain(basic::CSng(gain_));
    const float bmwdth = basic::CSng(bmwdth_);
    if (bmwdth >= static_cast<float>(window.low) && bmwdth <= static_cast<float>(window.high)) return;
    call.param = window.Text();
    return Results(call, {{"5.2", "V", 1}});
  }
  if (Missing(call.value)) return;
  if (ctx.ValCat12) {
    if (outside(ref.bmwdth_min, ref.bmwdth_max)) {
      call.param = RangeText(ref.bmwdth_min, ref.bmwdth_max);
      return Results(call, {{"3", "V", 1}});
    }
    if (Missing(ant_diam_)) return;
    const float d = basic::CSng(ant_diam_);
    if (ref.bmwdth != 0 && ref.diam != 0 && d != 0) {
      const float expected = ExpectedBeamwidthOfDiameter(ref.diam, ref.bmwdth, d);
      if (basic::CDbl(call.value) != static_cast<double>(expected)) {
        call.param = SingleText(expected);
        Results(call, {{"3", "V", 2}});
      }
      return;
    }
  }
  if (ctx.ValCat56) {
    if (outside(ref.bmwdth_min, ref.bmwdth_max)) {
      call.param = RangeText(ref.bmwdth_min, ref.bmwdth_max);
      return Results(call, {{"4", "V", 1}});
    }
    if (FatalOfStation(call, kGainValNo) || Missing(gain_)) return;
    const float expected = ExpectedBeamwidthOfGain(basic::CDbl(gain_));
    if (basic::CDbl(call.value) != static_cast<double>(expected)) {
      call.param = SingleText(expected);
      Results(call, {{"4", "V", 2}});
    }
  }
}

void cValE_As_Stn::XtendValOfPatternId(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  Value found[6] = {Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null()};
  if (!Missing(call.value)) {
    const double pattern_id = basic::CDbl(call.value);
    if (!ctx.RefDbCn) Raise(err::kObjectNotSet, "cValE_As_Stn");
    const AntennaTypes::Found row = AntennaTypes::OfThread().Of(*ctx.RefDbCn, ctx.NtcDbCn.get(), pattern_id);
    if (row) {
      for (int i = 0; i < 6; ++i) found[i] = (*row)[static_cast<size_t>(i)];
    } else {
      Results(call, {{"4", "V", 1}});
    }
  }
  const std::pair<const char*, Value*> targets[] = {{"ant_type", &ant_type_}, {"coefa", &coefa_}, {"coefb", &coefb_},
                                                    {"coefc", &coefc_},       {"coefd", &coefd_}, {"phi1", &phi1_}};
  for (size_t i = 0; i < 6; ++i) {
    *targets[i].second = found[i].IsNull() ? Value::Null() : found[i];
    // A value that cannot be stored is let pass, as it always was.
    SetCurrValueAt(pattern_slots.Of(i, "e_as_stn", targets[i].first), ctx.CurNtcId, call.keys.beam_name,
                   call.keys.emi_rcp, call.keys.grp_id, *targets[i].second);
  }
}

void cValE_As_Stn::XtendValOfPhi1(CheckCall& call) {
  const Value* coefs[] = {&coefa_, &coefb_, &coefc_, &coefd_, &phi1_};
  bool all_missing = true, any_null = false;
  for (const Value* c : coefs) {
    all_missing = all_missing && Missing(*c);
    any_null = any_null || c->IsNull();
  }
  if (all_missing) return;
  const bool a_only = !coefa_.IsNull() && coefb_.IsNull() && coefc_.IsNull() && coefd_.IsNull() && phi1_.IsNull();
  if (any_null) {
    const bool typed = TextIs(ant_type_, "A-25*LOG(FI)") || TextIs(ant_type_, "AP30B");
    if (!(typed && a_only)) Results(call, {{"4", "V", 1}});
    return;
  }
  if (!Missing(ant_type_)) Results(call, {{"5", "V", 1}});
}

void cValE_As_Stn::XtendValOfAntDiam(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  bool t_class = false, tg_class = false;
  for (int16_t i = 1; i <= e_srv_cls_count_; ++i) {
    const std::string& cls = e_srv_cls_[static_cast<size_t>(i)].stn_cls;
    t_class = t_class || cls == "TC" || cls == "TD" || cls == "TK" || cls == "TT";
    tg_class = tg_class || cls == "TG";
  }
  if (Missing(ctx.CurGrpFreqMin) || Missing(ctx.CurGrpFreqMax)) return;
  const DiameterBands bands = DiameterBandsOfGroup(basic::CDbl(ctx.CurGrpFreqMin), basic::CDbl(ctx.CurGrpFreqMax));
  const bool geo = ctx.NtcType == "G";
  const bool none = Missing(call.value);
  const double d = none ? 0 : basic::CDbl(call.value);
  std::vector<RuleResults::Entry> found;
  if (t_class && bands.lower) {
    if (none) return Results(call, {{"2", "V", 1}});
    if (geo && d < kLeastGeoDiameter) found.push_back({"2.1", "V", 1});
    if (!geo && d < kLeastDiameter) found.push_back({"2.3", "V", 1});
  }
  if (t_class && bands.upper) {
    if (none) return Results(call, {{"2", "V", 3}});
    if (geo && d < kLeastDiameter) found.push_back({"2.2", "V", 1});
  }
  if (tg_class && bands.lower && none) found.push_back({"3", "V", 1});
  ResultsOf(call, found);
}

void cValE_As_Stn::plan_XtendValOfAntDiam(CheckCall& call) {
  if (Missing(call.value)) return;
  const RefValues ref = ReferenceValues(call.keys.emi_rcp, pattern_id_, gain_);
  const double d = basic::CDbl(call.value);
  if (ref.diam_min <= d && d <= ref.diam_max) {
    if (ref.diam == 0 || d == static_cast<double>(ref.diam)) return;
    call.param = ") " + SingleText(ref.diam) + " metres";
    return Results(call, {{"3", "V", 2}});
  }
  call.param = RangeText(ref.diam_min, ref.diam_max);
  Results(call, {{"3", "V", 1}});
}

void cValE_As_Stn::XtendValOfStnCls(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (FatalOfGroup(call, kGrpStnClsValNo) || FatalOfStation(call, ctx.CurValNo)) return;
  const std::string cls = basic::CStr(call.value);
  std::array<std::string, 5> classes;
  int16_t count = 0;
  bool found_any = false;
  std::string status = " ";
  ChkRfStnClsX(cls, classes, count, found_any, status);
  if (status == "E") {
    call.status = "E";
    return;
  }
  StationClass& row = e_srv_cls_[static_cast<size_t>(e_srv_cls_idx_)];
  bool matched = false;
  for (int16_t g = 1; g <= srv_cls_count_ && !matched; ++g) {
    for (int16_t c = 1; c <= count && !matched; ++c) {
      if (srv_cls_[static_cast<size_t>(g)].stn_cls != classes[static_cast<size_t>(c)]) continue;
      row.matched = g;
      srv_cls_[static_cast<size_t>(g)].matched = true;
      matched = true;
    }
  }
  std::vector<RuleResults::Entry> found;
  if (!matched) found.push_back({"3", "V", 1});
  const bool last = seq_no_ == e_srv_cls_[static_cast<size_t>(e_srv_cls_count_)].seq_no;
  if (last) {
    if (srv_cls_count_ > e_srv_cls_count_) {
      found.push_back({"4", "V", 2});
      call.param = srv_cls_[static_cast<size_t>(srv_cls_count_)].stn_cls;
    } else {
      for (int16_t g = 1; g <= srv_cls_count_; ++g) {
        GroupClass& group = srv_cls_[static_cast<size_t>(g)];
        if (group.matched) continue;
        bool covered = false;
        for (int16_t h = 1; h < g && !covered; ++h) {
          covered = srv_cls_[static_cast<size_t>(h)].matched && srv_cls_[static_cast<size_t>(h)].stn_cls == group.stn_cls;
        }
        if (covered) {
          group.matched = true;
          continue;
        }
        found.push_back({"4", "V", 1});
        call.param = group.stn_cls;
        break;
      }
    }
  }
  ResultsOf(call, found);
}

void cValE_As_Stn::XtendValOfNatSrv(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  std::vector<RuleResults::Entry> found;
  if (seq_no_ != 1 && e_srv_cls_count_ != 1) {
    if (FatalOfStation(call, kSrvClsStnClsValNo) || FatalOfStation(call, kSrvClsNatSrvValNo)) return;
    const std::string cls = basic::CStr(stn_cls_);
    const std::string nat = basic::CStr(nat_srv_);
    for (int16_t r = 1; r < e_srv_cls_idx_; ++r) {
      const StationClass& earlier = e_srv_cls_[static_cast<size_t>(r)];
      if (earlier.stn_cls == cls && earlier.nat_srv == nat) {
        found.push_back({"3", "V", 1});
        break;
      }
    }
  }
  if (ctx.ValMode != "O") {
    // As in the checks of the coordinates: with nothing found so far, two
    // texts (whose conversion cannot raise) and a nature the group
    // declares there is nothing a fatal finding could withhold, so the
    // four report queries are not asked.
    if (found.empty() && stn_cls_.IsString() && nat_srv_.IsString() && !NatureUndeclared(nat_srv_.RawString())) {
      return;
    }
    if (FatalOfGroup(call, kGrpStnClsValNo) || FatalOfGroup(call, kGrpNatSrvValNo) ||
        FatalOfStation(call, kSrvClsStnClsValNo) || FatalOfStation(call, kSrvClsNatSrvValNo)) {
      return;
    }
    (void)basic::CStr(stn_cls_);
    if (NatureUndeclared(basic::CStr(nat_srv_))) found.push_back({"4", "V", 1});
  }
  ResultsOf(call, found);
}

// The station's class row in hand matched a class of the group (see
// XtendValOfStnCls), and no row of that class from there on declares nat.
bool cValE_As_Stn::NatureUndeclared(const std::string& nat) const {
  const int16_t n = e_srv_cls_[static_cast<size_t>(e_srv_cls_idx_)].matched;
  if (n < 1) return false;
  for (int16_t g = n; g <= srv_cls_count_; ++g) {
    const GroupClass& group = srv_cls_[static_cast<size_t>(g)];
    if (group.stn_cls == srv_cls_[static_cast<size_t>(n)].stn_cls && group.nat_srv == nat) return false;
  }
  return true;
}

}  // namespace nimbrel
