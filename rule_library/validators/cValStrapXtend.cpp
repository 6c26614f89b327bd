/*
 * Checks a notice's straps against the rest of the notice: their beams, the assignments and
 * stations of those beams' groups, and the ngma rows that cover them. ValStrapXtend loads straps_
 * and ngmas_, builds pairs_ from every strap with every ngma, and lets the walks over the groups
 * raise the up and dn states held in both pairs and straps. Most Report methods read those states,
 * marks or temperatures, so they run after the last walk. Partly strapped groups are reported
 * during the walk itself.
 */
#include "cValStrapXtend.h"

#include <cmath>
#include <exception>

#include "BasicRuntime.h"
#include "EngineText.h"
#include "NoticeContext.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "StrapLinks.h"
#include "cASSGNset.h"
#include "cE_AS_STNset.h"
#include "cErrMsg.h"
#include "cGRPset.h"
#include "cS_BEAMset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr const char* kNtcCode = "gxttc";

// One finding of the checks; MsgEmiRcp is the context's unless given.
struct Finding {
  int16_t val_no;
  const char* rul_id;
  int16_t seq_no;
  const char* table;
  const char* field;
};

// Leaves the finding's value number and code behind in the context. A param selects the message
// that carries a text, as the noise findings need; msg_emi_rcp replaces the context's, as the
// duplicates need.
void Report(const Finding& f, const Value& value, const std::string& beam, const std::string& emi_rcp,
            int32_t grp_id, const Value& row, const std::string* param = nullptr,
            const std::string* msg_emi_rcp = nullptr) {
  NoticeContext& ctx = CurNtc();
  ctx.CurValNo = f.val_no;
  ctx.CurNtcCode = kNtcCode;
  const std::string& msg = msg_emi_rcp != nullptr ? *msg_emi_rcp : ctx.CurMsgEmiRcp;
  std::string flag = " ";
  if (param != nullptr) {
    cErrMsg().CreateValMsgParam(ctx.CurNtcId, ctx.CurValNo, ctx.CurNtcCode, f.rul_id, msg, f.seq_no, beam, emi_rcp,
                                grp_id, f.table, f.field, value, row, *param, ctx.CurErrNbr, ctx.CurErrSrc,
                                ctx.CurErrDscr, flag);
  } else {
    cErrMsg().CreateValMsg(ctx.CurNtcId, ctx.CurValNo, ctx.CurNtcCode, f.rul_id, msg, f.seq_no, beam, emi_rcp,
                           grp_id, f.table, f.field, value, row, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, flag);
  }
}

constexpr Finding kUpBeamMissing{152, "3", 1, "strap", "beam-up"};
constexpr Finding kUpFreqMissing{155, "3", 1, "strap", "freq-up"};
constexpr Finding kDownBeamMissing{153, "3", 1, "strap", "beam-dn"};
constexpr Finding kDownFreqMissing{157, "3", 1, "strap", "freq-dn"};
constexpr Finding kUpGroupPartly{155, "4", 1, "strap", "freq-up"};
constexpr Finding kDownGroupPartly{157, "4", 1, "strap", "freq-dn"};
constexpr Finding kDuplicate{157, "5", 1, "strap", "beam-up"};
constexpr Finding kStationMissing{168, "4", 1, "ngma", "beam-dn"};
constexpr Finding kNoiseLow{168, "5", 1, "ngma", "noise_t"};
constexpr Finding kNoiseHigh{168, "5", 2, "ngma", "noise_t"};
constexpr Finding kRangeGap{163, "4", 1, "ngma", "ngma-from-to"};
constexpr Finding kOutsideRanges{150, "4", 1, "strap", "strp-id"};

std::unique_ptr<Statement> Query(const std::string& sql, int32_t ntcId) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(std::vector<Value>{Value(ntcId)});
  return st;
}

int32_t RowCount(const std::string& table, int32_t ntcId) {
  auto st = Query("SELECT count(*) AS NbrRows FROM " + table + " WHERE ntc_id = ?", ntcId);
  return st->Step() ? basic::CLng(st->Get(0)) : 0;
}

std::string Trimmed(const Value& v) { return v.IsNull() ? std::string() : basic::Trim(basic::ToText(v)); }

// A missing text (Null) is the empty text: it names no beam, symbol or
// station.
std::string TextOf(const Value& v) { return v.IsNull() ? std::string() : basic::CStr(v); }

// Where a frequency was read: its table, column, group (0 for none) and
// row number.
struct Place {
  const char* table;
  const char* field;
  int32_t grp_id;
  Value row;
};

// A frequency in single precision; one a single cannot hold (1e300) names
// its place.
float SingleAt(const Value& v, const Place& at) {
  // ConvertStored is told only the table and column; the group and row are added in the catch
  // before the error goes on.
  try {
    return ConvertStored(at.table, at.field, v, [](const Value& x) { return basic::CSng(x); });
  } catch (const StoredValueError& e) {
    throw e.InRow(at.grp_id, at.row);
  }
}

// Two frequencies equal in single precision; a missing one (Null, or an
// empty text as a Null down-link frequency is loaded) equals none.
bool SameSingle(const Value& a, const Place& at_a, const Value& b, const Place& at_b) {
  // Blanks are tested first, so SingleAt is never given one. Single precision makes 14000.0001 and
  // 14000.0002 equal, as singles of that size lie about 0.001 apart.
  return !engine::IsBlank(a) && !engine::IsBlank(b) && SingleAt(a, at_a) == SingleAt(b, at_b);
}

// The places of a strap's frequencies and of an assignment's.
Place StrapPlace(const char* field, int32_t strp_id) {
  return {"strap", field, 0, Value(static_cast<int16_t>(strp_id))};
}
Place AssignmentPlace(int32_t grp_id, const Value& seq_no) { return {"assgn", "freq_assgn", grp_id, seq_no}; }

// The classic engine's text of a whole number: a blank before a number that
// is not negative.
std::string SignedText(int32_t n) { return n >= 0 ? ' ' + std::to_string(n) : std::to_string(n); }

}  // namespace

// The gain is in decibels and is turned into a factor first: te 100, ts 50 and gain 10 give 100 +
// 50 * 10 = 600, and gain 0 gives 150. A sum past a whole number's range raises an error, which
// ReportNoiseTemperatures turns into one naming the value at fault.
int32_t cValStrapXtend::RequiredNoiseT(double te, double ts, double gain) {
  return basic::CLng(Value(te + ts * std::pow(10.0, gain / 10.0)));
}

void cValStrapXtend::ValStrapXtend(int32_t ntcId) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.PlanMode && !ctx.ValCat34) return;
  straps_.clear();
  ngmas_.clear();
  pairs_.clear();
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);

  LoadStraps(ntcId);
  // Without straps, or without ngma rows below, the call ends before any finding, the duplicates
  // included.
  if (straps_.empty()) return;
  LoadNgmas(ntcId);
  if (ngmas_.empty()) return;
  BuildPairs();

  // up and dn tell how far a pair has come: 0 beam missing, 1 beam found, 2 frequency found in an
  // assignment of the beam, and for dn also 3, the ngma's station found. The walks start from 1,
  // so the beam queries must come before them.
  for (Pair& p : pairs_) {
    p.up = 0;
    p.dn = 0;
  }
  for (Pair& p : pairs_) {
    if (BeamExists(ntcId, straps_[p.strap].beam_up, "R")) p.up = straps_[p.strap].up = 1;
  }
  for (Pair& p : pairs_) {
    if (BeamExists(ntcId, straps_[p.strap].beam_dn, "E")) p.dn = straps_[p.strap].dn = 1;
  }

  // Walks a beam's groups once, at the first pair that names it. With 3 straps and 2 ngmas, pairs
  // 0 to 2 hold the straps with the first ngma; pairs 3 to 5 repeat these straps and only copy ts.
  for (size_t k = 0; k < pairs_.size(); ++k) {
    const Strap& s = straps_[pairs_[k].strap];
    size_t first = k;
    for (size_t e = 0; e < k; ++e) {
      if (straps_[pairs_[e].strap].strp_id == s.strp_id) {
        first = e;
        break;
      }
    }
    // Only the group temperature is copied. WalkDownBeam writes te to the pairs itself, because it
    // depends on the station each ngma names.
    if (first != k) {
      pairs_[k].ts = pairs_[first].ts;
      pairs_[k].ts_grp_id = pairs_[first].ts_grp_id;
      continue;
    }
    if (pairs_[k].up != 0) {
      size_t same_beam = k;
      for (size_t e = 0; e < k; ++e) {
        if (straps_[pairs_[e].strap].beam_up == s.beam_up) {
          same_beam = e;
          break;
        }
      }
      // The earlier pair's walk already raised the states of the other pairs on this beam; a
      // second walk would report its partly strapped groups again.
      if (same_beam != k) {
        pairs_[k].ts = pairs_[same_beam].ts;
        pairs_[k].ts_grp_id = pairs_[same_beam].ts_grp_id;
      } else {
        WalkUpBeam(ntcId, s.beam_up, k);
      }
    }
    if (pairs_[k].dn != 0) {
      bool walked = false;
      for (size_t e = 0; e < k && !walked; ++e) walked = straps_[pairs_[e].strap].beam_dn == s.beam_dn;
      if (!walked) WalkDownBeam(ntcId, s.beam_dn);
    }
  }

  ReportStrapStates();
  ReportNgmaStations();
  ReportNoiseTemperatures();
  ReportNgmaRanges();
  ReportStrapsOutsideRanges();
  ReportDuplicates(ntcId);
  if (ctx.StrapLinkChk) CheckMissingStrapLinks(ntcId);
}

void cValStrapXtend::LoadStraps(int32_t ntcId) {
  if (RowCount("strap", ntcId) == 0) return;
  // Ordered by strp_id, so that "the first earlier pair" is the same on
  // every engine.
  auto st = Query(
      "SELECT strp_id, beam_up, freq_symup, freq_up, beam_dn, freq_symdn, freq_dn FROM strap WHERE ntc_id = ?"
      " ORDER BY strp_id",
      ntcId);
  while (st->Step()) {
    Strap s;
    s.strp_id = basic::CLng(st->Get(0));  // a key column: never Null
    s.beam_up = basic::Trim(TextOf(st->Get(1)));
    s.freq_symup = TextOf(st->Get(2));
    s.freq_up = st->Get(3);
    s.beam_dn = basic::Trim(TextOf(st->Get(4)));
    s.freq_symdn = TextOf(st->Get(5));
    // A Null down-link frequency becomes an empty text, which a finding then shows as its value;
    // freq_up keeps its Null. Both count as blank when frequencies are compared.
    s.freq_dn = st->Get(6).IsNull() ? Value("") : st->Get(6);
    straps_.push_back(std::move(s));
  }
}

void cValStrapXtend::LoadNgmas(int32_t ntcId) {
  if (RowCount("ngma", ntcId) == 0) return;
  auto st = Query(
      "SELECT ngma_id, strp_id_fr, strp_id_to, noise_t_lo, gain_as_lo, noise_t_hr, gain_as_hr, stn_name FROM ngma"
      " WHERE ntc_id = ? ORDER BY ngma_id",
      ntcId);
  while (st->Step()) {
    Ngma n;
    n.ngma_id = StoredInteger("ngma", "ngma_id", st->Get(0));
    // A range without both its bounds holds no strap.
    n.ranged = !engine::IsBlank(st->Get(1)) && !engine::IsBlank(st->Get(2));
    // The bounds are converted only when both are there. An ngma lacking one still gets its pairs,
    // but none of them is in range.
    if (n.ranged) {
      n.strp_id_fr = StoredInteger("ngma", "strp_id_fr", st->Get(1), 0, Value(n.ngma_id));
      n.strp_id_to = StoredInteger("ngma", "strp_id_to", st->Get(2), 0, Value(n.ngma_id));
    }
    n.noise_t_lo = st->Get(3);
    n.gain_as_lo = st->Get(4);
    n.noise_t_hr = st->Get(5);
    n.gain_as_hr = st->Get(6);
    n.stn_name = TextOf(st->Get(7));
    // One Null among the four is enough to leave out both noise comparisons, the low and the high.
    n.incomplete = n.noise_t_lo.IsNull() || n.gain_as_lo.IsNull() || n.noise_t_hr.IsNull() || n.gain_as_hr.IsNull();
    ngmas_.push_back(std::move(n));
  }
}

void cValStrapXtend::BuildPairs() {
  for (size_t i = 0; i < ngmas_.size(); ++i) {
    for (size_t j = 0; j < straps_.size(); ++j) {
      Pair p;
      p.strap = j;
      p.ngma = i;
      // Both bounds belong to the range: with 5 to 8, straps 5 and 8 are in and 9 is out. Pairs
      // out of range are kept, because the walks reach a strap's state through its pairs.
      p.in_range = ngmas_[i].ranged && ngmas_[i].strp_id_fr <= straps_[j].strp_id &&
                   straps_[j].strp_id <= ngmas_[i].strp_id_to;
      if (p.in_range) straps_[j].in_ngma = true;
      pairs_.push_back(std::move(p));
    }
  }
}

bool cValStrapXtend::BeamExists(int32_t ntcId, const std::string& beam, const char* emi_rcp) {
  try {
    cS_BEAMset set;
    set.Init(Value(ntcId), Value(emi_rcp), Value(beam));
    if (set.Eof()) return false;
    (void)set.CurrentObject()->beam_name();
    return true;
  } catch (const std::exception&) {
    return false;  // whatever keeps the beam from being read, it is missing
  }
}

// Compares the assignments of the beam's receiving groups with all pairs. Pair k ends with the
// temperature of the last strapped group: if groups 11 and 12 are both strapped and read in that
// order, ts is the noise_t of 12. The caller copies it to the other pairs of the beam.
void cValStrapXtend::WalkUpBeam(int32_t ntcId, const std::string& beam, size_t k) {
  cGRPset groups;
  groups.Init(Value(beam), Value("R"), Value(ntcId), Value::Null());
  while (!groups.Eof()) {
    const auto g = groups.CurrentObject();
    const int32_t grp_id = basic::CLng(g->grp_id());
    bool strapped = false, unstrapped = false;
    cASSGNset assignments;
    assignments.Init(Value(grp_id), Value::Null());
    while (!assignments.Eof()) {
      const auto a = assignments.CurrentObject();
      const std::string sym = TextOf(a->freq_sym());
      bool hit = false;
      for (Pair& m : pairs_) {
        Strap& s = straps_[m.strap];
        // The frequency is compared first, so a filled one that does not convert raises an error
        // whatever beam its strap names. A pair already at 2 still counts as a hit, or a second
        // group on the same frequency would pass for unstrapped.
        if (SameSingle(s.freq_up, StrapPlace("freq_up", s.strp_id), a->freq_assgn(),
                       AssignmentPlace(grp_id, a->seq_no())) &&
            s.freq_symup == sym && s.beam_up == beam && m.up > 0) {
          m.up = s.up = 2;
          hit = true;
        }
      }
      (hit ? strapped : unstrapped) = true;
      std::string next = "NEXT";
      assignments.Reposition(next);
    }
    // Only a mixture is reported: three assignments with two on straps give one finding for the
    // group. All or none on straps gives nothing, and neither does a group without assignments.
    if (strapped && unstrapped) Report(kUpGroupPartly, Value(), beam, "R", grp_id, Value());
    if (strapped) {
      pairs_[k].ts = g->noise_t();
      pairs_[k].ts_grp_id = grp_id;
    }
    std::string next = "NEXT";
    groups.Reposition(next);
  }
}

// Raises dn in two stages within a group: the assignments bring a pair to 2, then the stations
// bring it to 3. The stations come second because only a pair at 2 is matched; it may have reached
// 2 in an earlier group of the beam.
void cValStrapXtend::WalkDownBeam(int32_t ntcId, const std::string& beam) {
  cGRPset groups;
  groups.Init(Value(beam), Value("E"), Value(ntcId), Value::Null());
  while (!groups.Eof()) {
    const auto g = groups.CurrentObject();
    const int32_t grp_id = basic::CLng(g->grp_id());
    bool strapped = false, unstrapped = false;
    cASSGNset assignments;
    assignments.Init(Value(grp_id), Value::Null());
    while (!assignments.Eof()) {
      const auto a = assignments.CurrentObject();
      const std::string sym = TextOf(a->freq_sym());
      const Value freq = a->freq_assgn();
      bool hit = false;
      for (Pair& m : pairs_) {
        Strap& s = straps_[m.strap];
        const bool same = s.freq_symdn == sym && s.beam_dn == beam;
        if (SameSingle(s.freq_dn, StrapPlace("freq_dn", s.strp_id), freq, AssignmentPlace(grp_id, a->seq_no())) &&
            same && (m.dn == 1 || m.dn == 2)) {
          m.dn = s.dn = 2;
          hit = true;
        }
        // A pair whose station is already found keeps its frequency strapped.
        if (same && m.dn == 3 && !s.freq_dn.IsNullOrEmpty() && !s.freq_dn.IsString() && !freq.IsNullOrEmpty() &&
            basic::CDbl(s.freq_dn) == basic::CDbl(freq)) {
          hit = true;
        }
      }
      (hit ? strapped : unstrapped) = true;
      std::string next = "NEXT";
      assignments.Reposition(next);
    }
    if (strapped && unstrapped) Report(kDownGroupPartly, Value(), beam, "E", grp_id, Value());

    cE_AS_STNset stations;
    stations.Init(Value(grp_id), Value::Null());
    while (!stations.Eof()) {
      const auto station = stations.CurrentObject();
      const Value name = station->stn_name();
      // A nameless station would otherwise match an ngma whose missing name was loaded as an empty
      // text.
      if (!name.IsNull()) {
        const std::string trimmed = Trimmed(name);
        for (Pair& m : pairs_) {
          // The first station that matches wins, as the pair then leaves state 2. Its group and
          // seq_no are kept so that an error over te can name the place.
          if (m.dn == 2 && trimmed == basic::Trim(ngmas_[m.ngma].stn_name) && m.in_range) {
            m.te = station->noise_t();
            m.te_grp_id = grp_id;
            m.te_seq_no = station->seq_no();
            m.dn = straps_[m.strap].dn = 3;
          }
        }
      }
      std::string next = "NEXT";
      stations.Reposition(next);
    }
    std::string next = "NEXT";
    groups.Reposition(next);
  }
}

// Goes through the straps and not the pairs, so a strap is not reported again for each ngma.
// States 2 and 3 both mean that the frequency was found and give nothing.
void cValStrapXtend::ReportStrapStates() {
  for (const Strap& s : straps_) {
    const Value row(static_cast<int16_t>(s.strp_id));
    if (s.up == 0) Report(kUpBeamMissing, Value(s.beam_up), s.beam_up, "R", 0, row);
    if (s.up == 1) Report(kUpFreqMissing, s.freq_up, s.beam_up, "R", 0, row);
    if (s.dn == 0) Report(kDownBeamMissing, Value(s.beam_dn), s.beam_dn, "E", 0, row);
    if (s.dn == 1) Report(kDownFreqMissing, s.freq_dn, s.beam_dn, "E", 0, row);
  }
}

void cValStrapXtend::ReportNgmaStations() {
  for (const Pair& p : pairs_) {
    // State 2 means that the frequency was found but the ngma's station was not; states 0 and 1
    // are reported for the strap already.
    if (!p.in_range || p.dn != 2) continue;
    const std::string& beam = straps_[p.strap].beam_dn;
    Report(kStationMissing, Value(beam), beam, "E", 0, Value(ngmas_[p.ngma].ngma_id));
  }
}

void cValStrapXtend::ReportNoiseTemperatures() {
  for (const Pair& p : pairs_) {
    const Ngma& n = ngmas_[p.ngma];
    // A Null temperature ends the comparison, unlike an unset one, which goes on as 0.
    if (!p.in_range || p.te.IsNull() || p.ts.IsNull()) continue;
    if (p.dn != 3 || p.up != 2 || n.incomplete) continue;
    // A temperature never found counts as 0, as an unset value does in the
    // classic engine's arithmetic.
    // A value that is no number names its place.
    const double te = p.te.IsEmpty() ? 0 : StoredDouble("e_as_stn", "noise_t", p.te, p.te_grp_id, p.te_seq_no);
    const double ts = p.ts.IsEmpty() ? 0 : StoredDouble("grp", "noise_t", p.ts, p.ts_grp_id);
    const Value ngma_id(n.ngma_id);
    const auto required = [&](const char* field, const Value& gain) {
      const double g = StoredDouble("ngma", field, gain, 0, ngma_id);
      try {
        return RequiredNoiseT(te, ts, g);
      } catch (const Error& e) {
        // A temperature asked past a whole number comes of the greater of
        // its two terms: the station's temperature, or the group's times
        // the gain, where the group's temperature is at fault when it is
        // itself past a whole number (1e300 in a file's column), else the
        // gain.
        const double group_term = std::fabs(ts * std::pow(10.0, g / 10.0));
        // With te 1e300 and a small group term the station is named. With a small te, ts 1e300 and
        // gain 0 name the group; with ts 290 and gain 100 the term is 2.9e12 while ts alone would
        // fit, so the gain is named.
        if (std::fabs(te) >= group_term) {
          throw StoredValueError(e, "e_as_stn", "noise_t", p.te).InRow(p.te_grp_id, p.te_seq_no);
        }
        try {
          (void)basic::CLng(Value(ts));
        } catch (const Error&) {
          throw StoredValueError(e, "grp", "noise_t", p.ts).InRow(p.ts_grp_id, Value::Null());
        }
        throw StoredValueError(e, "ngma", field, gain).InRow(0, ngma_id);
      }
    };
    const int32_t t_lo = required("gain_as_lo", n.gain_as_lo);
    // Equal is enough: with 600 required, 600 passes and 599.5 is reported with the text " 600".
    // The high gain is compared on its own, so one pair can give both findings.
    if (StoredDouble("ngma", "noise_t_lo", n.noise_t_lo, 0, ngma_id) < t_lo) {
      const std::string text = SignedText(t_lo);
      Report(kNoiseLow, n.noise_t_lo, "", "", 0, Value(n.ngma_id), &text);
    }
    const int32_t t_hr = required("gain_as_hr", n.gain_as_hr);
    if (StoredDouble("ngma", "noise_t_hr", n.noise_t_hr, 0, ngma_id) < t_hr) {
      const std::string text = SignedText(t_hr);
      Report(kNoiseHigh, n.noise_t_hr, "", "", 0, Value(n.ngma_id), &text);
    }
  }
}

void cValStrapXtend::ReportNgmaRanges() {
  for (const Ngma& n : ngmas_) {
    if (!n.ranged) continue;
    // With a range of 1 to 4 and straps 1, 2 and 4, the one finding has value 3. A range whose
    // first bound is the greater gives none.
    for (int32_t id = n.strp_id_fr; id <= n.strp_id_to; ++id) {
      bool exists = false;
      for (const Strap& s : straps_) exists = exists || s.strp_id == id;
      if (!exists) Report(kRangeGap, Value(id), "", "", 0, Value(n.ngma_id));
    }
  }
}

void cValStrapXtend::ReportStrapsOutsideRanges() {
  for (const Strap& s : straps_) {
    // BuildPairs sets this mark as soon as one ngma covers the strap, so overlapping ranges make
    // no difference.
    if (!s.in_ngma) Report(kOutsideRanges, Value(s.strp_id), "", "", 0, Value(static_cast<int16_t>(s.strp_id)));
  }
}

void cValStrapXtend::ReportDuplicates(int32_t ntcId) {
  // A server's NaN equals itself there; as a file's Null, it equals nothing.
  const Dialect& sql = CurNtc().NtcDbCn->SqlDialect();
  const auto same = [&sql](const char* column) {
    return sql.NanAsNull(std::string("a.") + column) + " = " + sql.NanAsNull(std::string("b.") + column);
  };
  // The table is joined with itself, so straps 4 and 9 alike give two rows and a finding for each;
  // three alike give six. A Null in a compared column equals nothing in SQL and keeps the strap
  // out.
  auto st = Query(
      "SELECT a.beam_up, a.strp_id FROM strap a, strap b WHERE a.ntc_id = b.ntc_id AND a.ntc_id = ?"
      " AND a.beam_up = b.beam_up AND a.beam_dn = b.beam_dn AND a.freq_symup = b.freq_symup"
      " AND " + same("freq_up") + " AND a.freq_symdn = b.freq_symdn AND " + same("freq_dn") +
      " AND a.strp_id <> b.strp_id ORDER BY a.strp_id, b.strp_id",
      ntcId);
  // Passed as msg_emi_rcp, so these findings carry "R" whatever the context's CurMsgEmiRcp holds.
  static const std::string kReception = "R";
  while (st->Step()) {
    const std::string beam = basic::CStr(st->Get(0));
    Report(kDuplicate, Value(beam), beam, "R", 0, Value(basic::CInt(st->Get(1))), nullptr, &kReception);
  }
}

}  // namespace nimbrel
