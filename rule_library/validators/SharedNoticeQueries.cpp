#include "SharedNoticeQueries.h"

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "EAsStnGroupRows.h"
#include "EngineText.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "CurrentValues.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "StructureRules.h"
#include "TransactionStamp.h"
#include "cE_AS_STN.h"
#include "cE_AS_STNset.h"
#include "cErrMsg.h"
#include "cNOTICEset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

std::unique_ptr<Statement> Query(const std::string& sql, std::vector<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(params);
  return st;
}

void KeepInContext(const std::exception& e) {
  NoticeContext& ctx = CurNtc();
  FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
}

// The columns of table assgn in AssgnRowValues.
constexpr const char* kAssgnRowColumns[] = {"grp_id", "seq_no", "freq_assgn", "freq_sym", "freq_mhz", "f_cmp_rec"};

// A group of the notice with a service class, as the notice's one reading
// of groups and classes gave it: its id and range, its emi_rcp and the
// stn_cls of each of its srv_cls rows (Null left out).
struct NoticeClassGroup {
  ClassGroup group;
  std::string emi_rcp;  // empty for Null
  std::vector<std::string> classes;
};

// What the run asked of the notice and will ask again: the 9.11A answer
// of a scope (a group asks it from its own validator and again from its
// modulation characteristics), the groups of some station classes, and
// each group's lowest and highest assignment and the assignment rows of
// the current beam as the beam's gain check read them. Kept for one notice connection's
// transaction (TransactionStamp): a run writes none of the rows these read
// (grp, srv_cls, freq, assgn, e_as_stn, s_as_stn), only its report and the
// notice's status, and a run begins and ends its transaction through the
// connection, so every run reads afresh. The 9.11A answers also rest on the
// reference lists, which are loaded before a run and stay as they are while
// it lasts. Emptied whenever the stamp does not hold; outside a
// transaction nothing is kept; a read that fails keeps nothing. One per
// thread, as the run's NoticeContext.
class NoticeQueryMemo {
 public:
  static NoticeQueryMemo& OfThread() {
    thread_local NoticeQueryMemo kept;
    return kept;
  }

  // Whether what is read now may be kept; empties what was kept when the
  // connection or its transaction is another.
  bool Keepable(const Connection& cn) {
    const TransactionStamp::Holds holds = stamp_.Check(cn);
    if (holds != TransactionStamp::Holds::kKept) {
      ng_r46.clear();
      ng_r46_clear_groups.clear();
      class_groups.clear();
      notice_classes_of.reset();
      notice_classes.clear();
      class_columns_readable.reset();
      assgn_ranges.clear();
      beam_assgn_rows.clear();
      assgn_rows_readable.reset();
    }
    return holds != TransactionStamp::Holds::kNone;
  }

  // Whether table assgn has every column the beam's whole reading selects
  // (asked once per transaction): where it lacks one, the aggregate alone
  // reads the ranges, and fails or not as it always has.
  bool AssgnRowsReadable(Connection& cn) {
    if (!assgn_rows_readable) {
      bool all = false;
      try {
        const std::vector<std::string> have = cn.TableColumns("assgn");
        all = std::all_of(std::begin(kAssgnRowColumns), std::end(kAssgnRowColumns), [&have](const char* name) {
          return std::find(have.begin(), have.end(), name) != have.end();
        });
      } catch (const std::exception&) {
      }
      assgn_rows_readable = all;
    }
    return *assgn_rows_readable;
  }

  // Whether grp and srv_cls have every column the notice's reading of
  // groups and classes names (asked once per transaction): where one
  // lacks one, each question's own query meets the fault as it always has.
  bool ClassColumnsReadable(Connection& cn) {
    if (!class_columns_readable) {
      const auto has = [&cn](const char* table, std::initializer_list<const char*> names) {
        const std::vector<std::string> have = cn.TableColumns(table);
        return std::all_of(names.begin(), names.end(), [&have](const char* name) {
          return std::find(have.begin(), have.end(), name) != have.end();
        });
      };
      bool all = false;
      try {
        all = has("grp", {"grp_id", "ntc_id", "freq_min", "freq_max", "emi_rcp"}) &&
              has("srv_cls", {"grp_id", "seq_no", "stn_cls"});
      } catch (const std::exception&) {
      }
      class_columns_readable = all;
    }
    return *class_columns_readable;
  }

  // Scope of a 9.11A answer: kind (group, beam, notice), id, beam, code.
  std::map<std::tuple<int, int32_t, std::string, std::string>, std::string> ng_r46;
  // The groups a notice's or beam's 9.11A reading went through wholly and
  // found outside the bands: each group's own reading is a part of it (its
  // one grp row, grp_id being the key, met the wider filter), so each
  // answers " " too.
  std::unordered_set<int32_t> ng_r46_clear_groups;
  // Notice, the classes joined by a separator no class holds, emission only.
  std::map<std::tuple<int32_t, std::string, bool>, std::vector<ClassGroup>> class_groups;
  // The last notice's groups with their service classes, as one reading
  // of the notice gave them (NoticeClassGroups), for every class question
  // of that notice; notice_classes_usable false when that reading cannot
  // stand for the questions' own queries. One notice at a time.
  std::optional<int32_t> notice_classes_of;
  bool notice_classes_usable = false;
  std::vector<NoticeClassGroup> notice_classes;
  std::optional<bool> class_columns_readable;
  std::unordered_map<int32_t, std::pair<Value, Value>> assgn_ranges;
  // The assignment rows of the last beam read, by group, each handed over
  // once: one beam's rows at a time, never the notice's.
  std::unordered_map<int32_t, std::vector<AssgnRowValues>> beam_assgn_rows;
  std::optional<bool> assgn_rows_readable;

 private:
  TransactionStamp stamp_;
};


using Window = std::pair<double, double>;
constexpr std::array<Window, 5> kReceptionWindows = {
    {{14500, 14511.8}, {14788.14, 14800}, {17300, 17314}, {17788, 17800}, {18089, 18100}}};
constexpr std::array<Window, 5> kEmissionWindows = {
    {{11700, 11714}, {12189, 12200}, {12200, 12212}, {12489, 12500}, {12688, 12700}}};

}  // namespace

bool HasSrvClsES(int32_t GrpId) {
  try {
    return Query("SELECT grp_id FROM srv_cls WHERE grp_id = ? AND stn_cls = 'ES'", {Value(GrpId)})->Step();
  } catch (const std::exception& e) {
    KeepInContext(e);
    return false;
  }
}

bool HasOtherSrvCls(int32_t GrpId) {
  try {
    return !Query(
                "SELECT grp_id FROM srv_cls WHERE grp_id = ? AND stn_cls <> 'ED' AND stn_cls <> 'EK' "
                "AND stn_cls <> 'ER' AND stn_cls <> 'ET'",
                {Value(GrpId)})
                ->Step();
  } catch (const std::exception& e) {
    KeepInContext(e);
    return false;
  }
}

bool GetAssgnBdwdth(int32_t GrpId, const std::string& EmiRcp) {
  bool result = false;
  try {
    auto st = Query(
        "SELECT assgn.freq_sym, assgn.freq_assgn, grp.bdwdth FROM assgn INNER JOIN grp ON assgn.grp_id = grp.grp_id "
        "WHERE assgn.grp_id = ?",
        {Value(GrpId)});
    while (st->Step()) {
      const double freq = basic::CDbl(st->Get(1));
      const std::string sym = basic::ToText(st->Get(0));
      const Value bdwdth = st->Get(2);
      if (bdwdth.IsNull()) return result;
      const double half = basic::CDbl(bdwdth) / 2000;  // kHz to MHz, halved
      const double centre = sym == "K" ? basic::Round(freq / 1000, 5) : sym == "G" ? basic::Round(freq * 1000, 5) : freq;
      const double lower = centre - half, upper = centre + half;
      const auto inside = [&](const auto& windows) {
        for (const Window& w : windows) {
          if (lower >= w.first && upper <= w.second) return true;
        }
        return false;
      };
      if ((EmiRcp == "R" && inside(kReceptionWindows)) || (EmiRcp == "E" && inside(kEmissionWindows))) result = true;
    }
  } catch (const std::exception& e) {
    KeepInContext(e);
  }
  return result;
}

void FixNgR46NtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     std::string& Result, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status) {
  Result = " ";
  if (ntcId == 0) {
    Result = "E";
    return;
  }
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  const auto scope = GrpId != 0            ? std::make_tuple(0, GrpId, std::string(), std::string())
                     : BeamName != " "     ? std::make_tuple(1, ntcId, BeamName, EmiRcp)
                                           : std::make_tuple(2, ntcId, std::string(), std::string());
  try {
    const bool keepable = memo.Keepable(*CurNtc().NtcDbCn);
    if (keepable) {
      if (const auto it = memo.ng_r46.find(scope); it != memo.ng_r46.end()) {
        Result = it->second;
        return;
      }
      if (GrpId != 0 && memo.ng_r46_clear_groups.contains(GrpId)) return;
      // A notice whose reading found nothing: a beam's reading is a part of
      // it (the same join, fewer rows, each of which passed without a
      // fault), so it finds nothing either. The beam's filter names
      // grp.beam_name, which the notice's does not; the beam validator has
      // counted the beam's stations by that column just before.
      if (GrpId == 0 && BeamName != " ") {
        const auto notice = memo.ng_r46.find(std::make_tuple(2, ntcId, std::string(), std::string()));
        if (notice != memo.ng_r46.end() && notice->second == " ") return;
      }
    }
    std::vector<int32_t> groups_read;
    const auto keep = [&] {
      if (keepable) memo.ng_r46[scope] = Result;
    };
    std::string sql =
        "SELECT srv_cls.stn_cls, freq.freq_min, freq.freq_max, grp.emi_rcp, grp.grp_id, freq.seq_no "
        "FROM (grp INNER JOIN srv_cls ON grp.grp_id = srv_cls.grp_id) INNER JOIN freq ON grp.grp_id = freq.grp_id ";
    std::vector<Value> params;
    if (GrpId != 0) {
      sql += "WHERE grp.grp_id = ?";
      params = {Value(GrpId)};
    } else if (BeamName != " ") {
      sql += "WHERE grp.ntc_id = ? AND grp.beam_name = ? AND grp.emi_rcp = ?";
      params = {Value(ntcId), Value(BeamName), Value(EmiRcp)};
    } else {
      sql += "WHERE grp.ntc_id = ?";
      params = {Value(ntcId)};
    }
    const ReferenceStore& refs = Refs();
    // Whether a row's class and range meet a 9.11A band of its direction
    // (touching edges do not; a row without both edges meets none); raises
    // where an edge is no number, naming it.
    const auto meets = [&refs](Statement& st) {
      const Value lo = st.Get(1), hi = st.Get(2);
      if (lo.IsNull() || hi.IsNull()) return false;
      const double freq_min = FreqEdgeMhz("freq_min", lo, st.Get(4), st.Get(5));
      const double freq_max = FreqEdgeMhz("freq_max", hi, st.Get(4), st.Get(5));
      const std::string stn_cls = basic::ToText(st.Get(0));
      const std::string emi_rcp = basic::ToText(st.Get(3));
      for (int i = 1; i <= refs.RfFreq911ACount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (refs.RfFreq911A.freq_fr[k] > freq_max) break;  // bands ordered by their lower edge
        if (freq_max > refs.RfFreq911A.freq_fr[k] && freq_min < refs.RfFreq911A.freq_to[k] &&
            emi_rcp == refs.RfFreq911A.emi_rcp[k] && stn_cls == refs.RfFreq911A.cls_stn[k]) {
          return true;
        }
      }
      return false;
    };
    bool whole_ids = true;
    const auto note_group = [&](Statement& st) {
      if (!keepable || GrpId != 0 || !whole_ids) return;
      int32_t id = 0;
      whole_ids = WholeGrpId(st.Get(4), id);
      groups_read.push_back(id);
    };
    // The rows are walked in freq_min order, which tells which row's answer
    // counts, a band met or an edge that is no number, when several rows
    // have one. Most scopes have none: the rows are walked first as the
    // join gives them, without the sort, and only when some row has an
    // answer (or that walk fails) are they walked again in order. Both
    // walks read the same rows, so an unsorted walk that meets nothing
    // stands for the sorted one. On a file only: on a server a failed
    // statement may end the run's transaction, and the sorted walk must
    // meet the fault first there.
    if (!CurNtc().NtcDbCn->SqlDialect().server) {
      bool answered = true;
      try {
        auto st = Query(sql, params);
        answered = false;
        while (!answered && st->Step()) {
          note_group(*st);
          answered = meets(*st);
        }
      } catch (const std::exception&) {  // the sorted walk meets it in its place
        answered = true;
      }
      if (!answered) {
        keep();
        if (keepable && whole_ids) memo.ng_r46_clear_groups.insert(groups_read.begin(), groups_read.end());
        return;
      }
      groups_read.clear();
      whole_ids = true;
    }
    sql += " ORDER BY " + CurNtc().NtcDbCn->SqlDialect().NanAsNull("freq.freq_min");
    auto st = Query(sql, std::move(params));
    while (st->Step()) {
      note_group(*st);
      if (meets(*st)) {
        Result = "Y";
        return keep();
      }
    }
    keep();
    if (keepable && whole_ids) memo.ng_r46_clear_groups.insert(groups_read.begin(), groups_read.end());
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void GetMainGrpData(int32_t GrpId, int32_t& ntcId, std::string& BeamName, std::string& EmiRcp, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    auto st = Query("SELECT ntc_id, beam_name, emi_rcp FROM grp WHERE grp_id = ?", {Value(GrpId)});
    if (st->Step()) {
      ntcId = basic::CLng(st->Get(0));
      BeamName = basic::ToText(st->Get(1));
      EmiRcp = basic::ToText(st->Get(2));
    }
  } catch (const std::exception& e) {
    Flag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

void CountPStations(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                    int16_t SeqNo, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& Flag) {
  try {
    NoticeContext& ctx = CurNtc();
    Flag = " ";
    const Value count = ctx.NtcDbCn->Scalar(
        "SELECT count(grp_id) AS countofgrp_id FROM e_as_stn WHERE grp_id = ? AND stn_type = 'P'", {Value(GrpId)});
    if (!count.IsNull() && basic::CLng(count) > kMostPStations) {
      std::string status = Flag;
      cErrMsg().CreateValMsg(ntcId, 9999, ctx.CurNtcCode, "1", ctx.CurMsgEmiRcp, 3, BeamName, EmiRcp, GrpId,
                             "e_as_stn", "", Value(""), Value(SeqNo), ErrNbr, ErrSrc, ErrDscr, status);
    }
  } catch (const std::exception& e) {
    Flag = "F";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

namespace {

// A stored value that SetCurrValue could not take ends the loader.
struct StoreFailed {};

// The slots of the station columns LoadEAsStn stores, by their number in
// cE_AS_STN (its callers store different columns), then seq_no; found once
// per thread (see CurValSlots).
constinit thread_local CurValSlots<cE_AS_STN::kColumnCount + 1> e_as_stn_slots;

}  // namespace

std::shared_ptr<cE_AS_STN> ReadEAsStnRow(int32_t GrpId, int16_t SeqNo) {
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);
  std::shared_ptr<cE_AS_STN> row;
  // A group's stations are read together once (EAsStnGroupRows says when
  // that read stands for each station's).
  if (CurNtc().NtcDbCn && EAsStnGroupRows::OfThread().Find(*CurNtc().NtcDbCn, GrpId, SeqNo, row)) return row;
  // When the plain read cannot stand for the record set's, the set meets
  // the same fault and raises it as callers have always seen it.
  cE_AS_STNset set;
  if (set.ReadFirst(Value(GrpId), Value(SeqNo), row)) return row;
  set.Init(Value(GrpId), Value(SeqNo));
  return set.CurrentObject();
}

void LoadEAsStn(const char* Source, int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                int32_t GrpId, int16_t SeqNo, int16_t& SeqNoRead, std::span<const EAsStnField> Fields,
                int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    const std::shared_ptr<cE_AS_STN> row = ReadEAsStnRow(GrpId, SeqNo);
    if (!row) Raise(err::kObjectNotSet, Source);
    const auto store = [&](size_t k, std::string_view column, const Value& value, const char* property) {
      if (SetCurrValueAt(e_as_stn_slots.Of(k, "e_as_stn", column), ntcId, BeamName, EmiRcp, GrpId, value)) return;
      ErrFlag = "E";
      ErrNbr = ctx.ErrBase;
      ErrSrc = " error in subroutine SetCurrValue called from EAsStn class ";
      ErrDscr = std::string(" invalid index or invalid field name when processing ") + property;
      throw StoreFailed{};
    };
    if (row->seq_no().IsNull()) Raise(err::kInvalidUseOfNull, Source);
    SeqNoRead = basic::CInt(row->seq_no());
    store(cE_AS_STN::kColumnCount, "seq_no", Value(SeqNoRead), "SeqNo");
    for (const EAsStnField& field : Fields) {
      *field.member = row->At(field.column);
      store(field.column, cE_AS_STN::kColumns[field.column].name, *field.member, field.property);
    }
  } catch (const StoreFailed&) {
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

std::string GetNtcId(int32_t ntcId) {
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);
  cNOTICEset set;
  set.Init(Value(ntcId));
  const std::shared_ptr<cNOTICE> row = set.CurrentObject();
  if (!row) Raise(err::kObjectNotSet, "GetNtcId");
  const Value id = row->ntc_id();
  return id.IsNull() ? " " : basic::ToText(id);
}

namespace {

// The beam's stations of each kind as `head` ... `tail` (a count around
// the select of their grp_id) reads them: the same tables, groups and
// faults whatever it counts.
IssStationCounts ReadIssStations(const char* head, int32_t ntcId, const std::string& BeamName,
                                 const std::string& EmiRcp, const char* tail = "") {
  const auto count = [&](const char* table) {
    const Value n = CurNtc().NtcDbCn->Scalar(
        std::string(head) + table +
            " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?)" + tail,
        {Value(ntcId), Value(BeamName), Value(EmiRcp)});
    return n.IsNull() ? 0 : basic::CLng(n);
  };
  IssStationCounts counts;
  counts.space = count("s_as_stn");
  counts.earth = count("e_as_stn");
  return counts;
}

}  // namespace

IssStationCounts CountIssStations(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp) {
  return ReadIssStations("SELECT count(grp_id) AS n FROM ", ntcId, BeamName, EmiRcp);
}

std::string IssNtcType(IssStationCounts counts, MixedIssBeam mixed) {
  if (counts.space > 0 && counts.earth > 0) return mixed == MixedIssBeam::kBoth ? "B" : "E";
  if (counts.space > 0) return "Y";
  if (counts.earth > 0) return "N";
  return "E";
}

namespace {

// Whether the beam has a station of each kind (a count of 0 or 1 each), by
// one statement that walks the beam's groups and looks each up in the
// station tables, stopping at the first station of a kind: no list of the
// beam's groups is built per table, and one statement asks for both kinds.
// A station belongs to a group exactly as in ReadIssStations' IN list
// (s.grp_id = g.grp_id compares as "grp_id IN (SELECT grp_id ...)" does),
// so each count is that of ReadIssStations limited to one row. nullopt when
// the statement fails (a table or column missing): the caller then reads
// table by table and meets the fault as it always has. Asked on a file
// only: on a server a failed statement may end the run's transaction, and
// the table-by-table reading must meet the fault first there.
std::optional<IssStationCounts> ReadIssPresence(int32_t ntcId, const std::string& BeamName,
                                                const std::string& EmiRcp) {
  constexpr char kPresence[] =
      "SELECT (SELECT count(*) FROM (SELECT s.grp_id FROM grp g INNER JOIN s_as_stn s ON s.grp_id = g.grp_id "
      "WHERE g.ntc_id = ? AND g.beam_name = ? AND g.emi_rcp = ? LIMIT 1) x) AS space, "
      "(SELECT count(*) FROM (SELECT e.grp_id FROM grp g INNER JOIN e_as_stn e ON e.grp_id = g.grp_id "
      "WHERE g.ntc_id = ? AND g.beam_name = ? AND g.emi_rcp = ? LIMIT 1) y) AS earth";
  try {
    if (CurNtc().NtcDbCn->SqlDialect().server) return std::nullopt;
    const Value id(ntcId), beam(BeamName), code(EmiRcp);
    auto st = Query(kPresence, {id, beam, code, id, beam, code});
    if (!st->Step()) return std::nullopt;
    const Value space = st->Get(0), earth = st->Get(1);
    IssStationCounts counts;
    counts.space = space.IsNull() ? 0 : basic::CLng(space);
    counts.earth = earth.IsNull() ? 0 : basic::CLng(earth);
    return counts;
  } catch (const std::exception&) {  // met again table by table
    return std::nullopt;
  }
}

}  // namespace

void FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, std::string& ValNtcType,
                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag,
                   MixedIssBeam mixed) {
  try {
    if (const std::optional<IssStationCounts> counts = ReadIssPresence(ntcId, BeamName, EmiRcp)) {
      ValNtcType = IssNtcType(*counts, mixed);
      return;
    }
    // The type asks only whether each kind is there: a count of at most
    // one stops at the beam's first station instead of counting them all.
    ValNtcType = IssNtcType(ReadIssStations("SELECT count(*) AS n FROM (SELECT grp_id FROM ", ntcId, BeamName,
                                            EmiRcp, " LIMIT 1) x"),
                            mixed);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

}  // namespace nimbrel

namespace nimbrel {

bool GroupOverlaps(const ClassGroup& group, double lo, double hi, BandBounds bounds) {
  if (!basic::IsNumeric(group.freq_min) || !basic::IsNumeric(group.freq_max)) return false;
  const double fmin = basic::CDbl(group.freq_min);
  const double fmax = basic::CDbl(group.freq_max);
  if (bounds == BandBounds::kStrict) return fmin < hi && fmax > lo;
  return fmin <= hi && fmax >= lo;
}

namespace {

bool AsciiText(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The notice's groups with their service classes in one reading, ordered
// as each question's own query orders its groups (grp_id, grp's key, so
// that a group's rows come together). False when that reading cannot
// stand for the questions': a grp_id that is no whole number, a srv_cls
// row met twice (a grp_id on more than one grp row, or a seq_no repeated
// or Null), an emi_rcp or stn_cls that is not ASCII text.
bool ReadNoticeClassGroups(int32_t ntcId, std::vector<NoticeClassGroup>& groups) {
  groups.clear();
  auto st = Query(
      "SELECT g.grp_id, g.freq_min, g.freq_max, g.emi_rcp, s.stn_cls, s.seq_no FROM grp g "
      "INNER JOIN srv_cls s ON s.grp_id = g.grp_id WHERE g.ntc_id = ? ORDER BY g.grp_id",
      {Value(ntcId)});
  std::vector<int32_t> seq_nos;  // of the group in hand
  const auto text = [](const Value& v, std::string& out) {
    if (v.IsNull()) return true;
    if (!v.IsString() || !AsciiText(v.RawString())) return false;
    out = v.RawString();
    return true;
  };
  while (st->Step()) {
    int32_t grp_id = 0, seq_no = 0;
    if (!WholeGrpId(st->Get(0), grp_id) || !WholeGrpId(st->Get(5), seq_no)) return false;
    if (groups.empty() || groups.back().group.grp_id != grp_id) {
      if (!groups.empty() && groups.back().group.grp_id > grp_id) return false;
      NoticeClassGroup group{ClassGroup{grp_id, st->Get(1), st->Get(2)}, {}, {}};
      if (!text(st->Get(3), group.emi_rcp)) return false;
      groups.push_back(std::move(group));
      seq_nos.clear();
    }
    if (std::find(seq_nos.begin(), seq_nos.end(), seq_no) != seq_nos.end()) return false;
    seq_nos.push_back(seq_no);
    std::string cls;
    const Value read = st->Get(4);
    if (!text(read, cls)) return false;
    if (!read.IsNull()) groups.back().classes.push_back(std::move(cls));
  }
  return true;
}

// Whether `value` equals `wanted` as the engine compares them. Unknown
// (nullopt) when the answer rests on the column's collation: texts alike
// but for case or trailing blanks (equal under a case-blind collation or a
// padded type, not under a plain one).
std::optional<bool> SameClassText(std::string_view value, std::string_view wanted) {
  if (value == wanted) return true;
  std::string_view trimmed = value;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  if (engine::CompareIgnoreCase(trimmed, wanted) == 0) return std::nullopt;
  return false;
}

// The groups of the classes from the notice's one reading of groups and
// classes (read at the notice's first question, kept for the transaction):
// a group counts when one of its classes equals one of those asked (and,
// when EmissionOnly, its emi_rcp is "E"), in grp_id order, as the
// question's own query selects them. False when the reading cannot answer
// (outside a transaction, columns missing, a reading that cannot stand
// for the query's, a comparison that rests on the collation).
bool ClassGroupsFromNotice(NoticeQueryMemo& memo, int32_t ntcId, std::initializer_list<std::string_view> Classes,
                           bool EmissionOnly, std::vector<ClassGroup>& groups) {
  Connection& cn = *CurNtc().NtcDbCn;
  if (memo.notice_classes_of != ntcId) {
    memo.notice_classes_of.reset();
    memo.notice_classes.clear();
    memo.notice_classes_usable = false;
    if (!memo.ClassColumnsReadable(cn)) return false;
    try {
      memo.notice_classes_usable = ReadNoticeClassGroups(ntcId, memo.notice_classes);
    } catch (const std::exception&) {
      memo.notice_classes_usable = false;
      // The tables and columns both statements name are there: on a file
      // the question's own query meets the same fault and raises it; a
      // server's transaction ended with the failed statement, and its
      // fault is the query's.
      if (cn.Kind() != Backend::Sqlite) throw;
    }
    if (!memo.notice_classes_usable) memo.notice_classes.clear();
    memo.notice_classes_of = ntcId;
  }
  if (!memo.notice_classes_usable) return false;
  for (std::string_view cls : Classes) {
    if (!AsciiText(cls)) return false;
  }
  // Filled apart: a question left to its own query starts from no groups.
  std::vector<ClassGroup> found;
  for (const NoticeClassGroup& group : memo.notice_classes) {
    if (EmissionOnly) {
      const std::optional<bool> emission = SameClassText(group.emi_rcp, "E");
      if (!emission) return false;
      if (group.emi_rcp.empty() || !*emission) continue;
    }
    bool member = false;
    for (const std::string& held : group.classes) {
      for (std::string_view cls : Classes) {
        const std::optional<bool> same = SameClassText(held, cls);
        if (!same) return false;
        member = member || *same;
      }
    }
    if (member) found.push_back(group.group);
  }
  groups = std::move(found);
  return true;
}

}  // namespace

std::vector<ClassGroup> GroupsOfStationClasses(int32_t ntcId, std::initializer_list<std::string_view> Classes,
                                               bool EmissionOnly) {
  std::vector<ClassGroup> groups;
  if (Classes.size() == 0) return groups;
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  const bool keepable = memo.Keepable(*CurNtc().NtcDbCn);
  std::string joined;
  for (std::string_view cls : Classes) (joined += cls) += '\0';
  const auto key = std::make_tuple(ntcId, std::move(joined), EmissionOnly);
  if (keepable) {
    if (const auto it = memo.class_groups.find(key); it != memo.class_groups.end()) return it->second;
    if (ClassGroupsFromNotice(memo, ntcId, Classes, EmissionOnly, groups)) {
      memo.class_groups[key] = groups;
      return groups;
    }
  }
  std::string sql =
      "SELECT g.grp_id, g.freq_min, g.freq_max FROM grp g WHERE g.ntc_id = ?";
  if (EmissionOnly) sql += " AND g.emi_rcp = 'E'";
  sql += " AND EXISTS (SELECT 1 FROM srv_cls s WHERE s.grp_id = g.grp_id AND s.stn_cls IN (";
  std::vector<Value> params{Value(ntcId)};
  for (std::string_view cls : Classes) {
    sql += params.size() == 1 ? "?" : ", ?";
    params.emplace_back(std::string(cls));
  }
  sql += ")) ORDER BY g.grp_id";
  auto st = Query(sql, params);
  while (st->Step()) groups.push_back(ClassGroup{basic::CLng(st->Get(0)), st->Get(1), st->Get(2)});
  if (keepable) memo.class_groups[key] = groups;
  return groups;
}

namespace {

// The lowest and highest assignment of each group the condition (on grp g)
// selects, a server's NaN left out as a file's Null is, so that the
// aggregate answers as the rows read in memory do (AssgnRangeOf).
std::string AssgnRangeSql(std::string_view condition) {
  const std::string freq = CurNtc().NtcDbCn->SqlDialect().NanAsNull("a.freq_mhz");
  std::string sql = "SELECT g.grp_id, min(" + freq + ") AS MinFreq, max(" + freq + ") AS MaxFreq ";
  sql += "FROM assgn a, grp g WHERE a.grp_id = g.grp_id AND ";
  sql += condition;
  sql += " GROUP BY g.grp_id";
  return sql;
}

}  // namespace

namespace {

// A beam's assignments, whole, in the order each group's own read gives
// them: grp_id and the columns the validator keeps (AssgnRowValues), each
// an assgn column, so that the rows count as the table's rows read. The
// group's own read also selects f_cmp_rec, which loads nothing the
// validator keeps and cannot fail a load: that the table has it is asked
// once (AssgnRowsReadable), so a table lacking it still fails alike
// without every row paying for a column nobody reads. The join keeps only
// rows whose a.grp_id equals grp's grp_id, an integer key: a.grp_id names
// the group as grp's own column would.
constexpr char kBeamAssgnRows[] =
    "SELECT a.grp_id, a.seq_no, a.freq_assgn, a.freq_sym, a.freq_mhz FROM assgn a, grp g "
    "WHERE a.grp_id = g.grp_id AND g.emi_rcp = ? AND g.beam_name = ? AND g.ntc_id = ? "
    "ORDER BY g.grp_id, a.seq_no";
constexpr int kReadGrpId = 0;    // grp_id in the statement
constexpr int kFirstKept = 1;    // seq_no, the first column of AssgnRowValues in the statement
constexpr size_t kFreqMhz = 3;  // in AssgnRowValues

// Lowest and highest freq_mhz of a group's rows as min() and max() give
// them on a database file: Nulls left out (a server's NaN among them, as
// every read gives it), the first of equal values kept. False when a
// value is neither Null nor a number (text in a database file's column):
// the engine's own aggregate compares those.
bool AssgnRangeOf(const std::vector<AssgnRowValues>& rows, Value& min, Value& max) {
  min = max = Value::Null();
  double lo = 0, hi = 0;
  for (const AssgnRowValues& row : rows) {
    const Value& v = row[kFreqMhz];
    if (v.IsNull()) continue;
    if (!v.IsNumber()) return false;
    const double d = v.NumberAsDouble();
    if (min.IsNull() || d < lo) {
      min = v;
      lo = d;
    }
    if (max.IsNull() || d > hi) {
      max = v;
      hi = d;
    }
  }
  return true;
}

// The beam's rows by group into `rows`, and each group's range into
// `ranges` while in_memory holds (it falls when a range must come from the
// engine's aggregate). False when the rows cannot stand for each group's
// own read (a group id that is no whole number).
bool ReadBeamAssgn(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                   std::unordered_map<int32_t, std::vector<AssgnRowValues>>& rows,
                   std::vector<GroupAssgnRange>& ranges, bool& in_memory) {
  auto st = Query(kBeamAssgnRows, {Value(EmiRcp), Value(BeamName), Value(ntcId)});
  std::vector<AssgnRowValues>* group = nullptr;
  Value group_id;
  int32_t current = 0;
  // A beam's groups mostly hold as many assignments as the one before:
  // room for that many spares each group the moves of a growing vector.
  size_t last_size = 0;
  in_memory = true;
  const auto close = [&] {
    if (group == nullptr || !in_memory) return;
    GroupAssgnRange range{group_id, Value(), Value()};
    in_memory = AssgnRangeOf(*group, range.min, range.max);
    ranges.push_back(std::move(range));
  };
  Value read_id;  // refilled by each row
  while (st->Step()) {
    int32_t id = 0;
    st->Read(kReadGrpId, read_id);
    if (!WholeGrpId(read_id, id)) return false;
    if (group == nullptr || id != current) {
      close();
      if (group != nullptr) last_size = group->size();
      const auto [it, fresh] = rows.try_emplace(id);
      if (!fresh) return false;  // not in grp_id order after all
      group = &it->second;
      group->reserve(last_size);
      group_id = read_id;
      current = id;
    }
    AssgnRowValues& row = group->emplace_back();
    for (size_t k = 0; k < row.size(); ++k) st->Read(kFirstKept + static_cast<int>(k), row[k]);
  }
  close();
  return true;
}

}  // namespace

std::vector<GroupAssgnRange> BeamAssgnRanges(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp) {
  Connection& cn = *CurNtc().NtcDbCn;
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  const bool keepable = memo.Keepable(cn);
  // The previous beam's rows go, handed over or not: one beam at a time.
  memo.beam_assgn_rows.clear();
  std::vector<GroupAssgnRange> ranges;
  bool in_memory = false;
  // Outside a transaction nothing is kept, and the aggregate alone answers.
  if (keepable && memo.AssgnRowsReadable(cn)) {
    try {
      if (!ReadBeamAssgn(ntcId, BeamName, EmiRcp, memo.beam_assgn_rows, ranges, in_memory)) {
        memo.beam_assgn_rows.clear();
        in_memory = false;
      }
    } catch (const std::exception&) {
      memo.beam_assgn_rows.clear();
      in_memory = false;
      // The tables and columns both statements name are there: on a file
      // the aggregate meets the same fault and raises it as it always has;
      // a server's transaction ended with the failed statement, and its
      // fault is the aggregate's.
      if (cn.Kind() != Backend::Sqlite) throw;
    }
  }
  if (!in_memory) {
    ranges.clear();
    auto st = Query(AssgnRangeSql("g.emi_rcp = ? AND g.beam_name = ? AND g.ntc_id = ?"),
                    {Value(EmiRcp), Value(BeamName), Value(ntcId)});
    while (st->Step()) ranges.push_back(GroupAssgnRange{st->Get(0), st->Get(1), st->Get(2)});
  }
  if (keepable) {
    for (const GroupAssgnRange& range : ranges) {
      if (int32_t grp_id = 0; WholeGrpId(range.grp_id, grp_id)) memo.assgn_ranges[grp_id] = {range.min, range.max};
    }
  }
  return ranges;
}

std::optional<std::vector<AssgnRowValues>> TakeBeamAssgnRows(int32_t GrpId) {
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  if (!memo.Keepable(*CurNtc().NtcDbCn)) return std::nullopt;
  const auto it = memo.beam_assgn_rows.find(GrpId);
  if (it == memo.beam_assgn_rows.end()) return std::nullopt;
  std::vector<AssgnRowValues> rows = std::move(it->second);
  memo.beam_assgn_rows.erase(it);
  return rows;
}

bool ReadGroupAssgnRange(int32_t GrpId, Value& Min, Value& Max) {
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  if (memo.Keepable(*CurNtc().NtcDbCn)) {
    if (const auto it = memo.assgn_ranges.find(GrpId); it != memo.assgn_ranges.end()) {
      Min = it->second.first;
      Max = it->second.second;
      return true;
    }
  }
  auto st = Query(AssgnRangeSql("g.grp_id = ?"), {Value(GrpId)});
  if (!st->Step()) return false;
  Min = st->Get(1);
  Max = st->Get(2);
  return true;
}

double FreqEdgeMhz(const char* field, const Value& Edge, const Value& GrpIdValue, const Value& SeqNo) {
  int32_t grp_id = 0;
  WholeGrpId(GrpIdValue, grp_id);
  return StoredDouble("freq", field, Edge, grp_id, SeqNo);
}

double AssgnRangeMhz(int32_t GrpId, const Value& Edge, double (*convert)(const Value&)) {
  try {
    return convert(Edge);
  } catch (const Error& e) {
    Value row = Value::Null();
    try {
      auto st = Query("SELECT seq_no FROM assgn WHERE grp_id = ? AND freq_mhz = ? ORDER BY seq_no",
                      {Value(GrpId), Edge});
      if (st->Step()) row = st->Get(0);
    } catch (const std::exception&) {  // the value's error is the one to raise
    }
    throw StoredValueError(e, "assgn", "freq_mhz", Edge).InRow(GrpId, row);
  }
}

bool GroupHasKeptAssgn(int32_t GrpId) {
  const std::shared_ptr<Connection>& cn = CurNtc().NtcDbCn;
  NoticeQueryMemo& memo = NoticeQueryMemo::OfThread();
  // A range is kept only for a group the reading found rows of.
  return cn && memo.Keepable(*cn) && memo.assgn_ranges.contains(GrpId);
}

bool GroupOfClassesInBand(int32_t ntcId, std::initializer_list<std::string_view> Classes, double lo, double hi,
                          BandBounds bounds, bool EmissionOnly) {
  for (const ClassGroup& group : GroupsOfStationClasses(ntcId, Classes, EmissionOnly)) {
    if (GroupOverlaps(group, lo, hi, bounds)) return true;
  }
  return false;
}

}  // namespace nimbrel
