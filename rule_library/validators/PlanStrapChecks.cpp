/*
 * Compares a plan notice's straps with its assignments and planned beams, adding one line of text
 * for a finding to the caller's list. Two of the checks build the channel plan with PlanChannels
 * and turn stored frequencies into channels through ChannelAt; the count check needs only its two
 * counting queries. Each check clears found on entry but leaves earlier lines in texts. Everything
 * works on CurNtc(), so the run's context and its connection must be set before a call.
 */
#include "PlanStrapChecks.h"

#include <memory>

#include "BasicRuntime.h"
#include "NoticeContext.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "cChannel.h"

namespace nimbrel {
namespace {

std::unique_ptr<Statement> Query(const std::string& sql, std::vector<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(params);
  return st;
}

// The channel of a stored frequency; a frequency too far from the plan's
// for a channel number (1e300) names its place.
int16_t ChannelAt(const cChannel& channel, const std::string& emi_rcp, const char* table, const char* field,
                  const Value& stored, int32_t grp_id = 0, const Value& row = Value::Null()) {
  const double freq = StoredDouble(table, field, stored, grp_id, row);
  try {
    // The lambda ignores the value handed to it and uses freq, converted above; ConvertStored is
    // there so that a failing channel computation is raised as an error of the stored value.
    return ConvertStored(table, field, stored, [&](const Value&) { return channel.GetCentreChannel(freq, emi_rcp); });
  } catch (const StoredValueError& e) {
    // ConvertStored is given no group or row, so they are added here; StoredDouble above takes
    // them as arguments.
    throw e.InRow(grp_id, row);
  }
}

std::unique_ptr<cChannel> PlanChannels() {
  NoticeContext& ctx = CurNtc();
  auto channel = std::make_unique<cChannel>();
  channel->plan_id(ctx.NtcPlanId);
  // A30B is numbered without the reference database, so RefDbCn is not touched for it. For other
  // plans plan_id must be set before Init.
  if (ctx.NtcPlanId != "A30B") channel->Init(*ctx.RefDbCn);
  if (!channel->HasChannels()) throw PlanWithoutChannels{ctx.NtcPlanId};
  return channel;
}

// Check 300 for one direction: the assignments of the notice's groups of
// emi_rcp without a planned strap at their frequency on that side.
// Answers whether the notice has such assignments at all.
bool AssignmentsStrapped(int32_t ntcId, const std::string& emi_rcp, const cChannel& channel,
                         std::vector<std::string>& texts, bool& found) {
  const bool up = emi_rcp == "R";
  auto assignments = Query(
      "SELECT assgn.grp_id, assgn.freq_mhz, assgn.seq_no FROM assgn WHERE assgn.grp_id IN "
      "(SELECT grp_id FROM grp WHERE ntc_id = ? AND emi_rcp = ?) ORDER BY assgn.grp_id, assgn.seq_no",
      {Value(ntcId), Value(emi_rcp)});
  bool any = false;
  while (assignments->Step()) {
    // Set before the Null test: a notice whose reception assignments all lack a frequency still
    // counts as having some, and its emission side is still checked.
    any = true;
    // An assignment without its frequency in MHz has no channel to strap:
    // a missing value, which the field's own rules report.
    if (assignments->Get(1).IsNull()) continue;
    const int32_t grp_id = basic::CLng(assignments->Get(0));
    const Value& stored = assignments->Get(1);
    const Value& seq_no = assignments->Get(2);
    const double freq = StoredDouble("assgn", "freq_mhz", stored, grp_id, seq_no);
    // Worked out before the strap is looked up, so a frequency without a channel number raises
    // even when the group has a strap for it.
    const int16_t chan = ChannelAt(channel, emi_rcp, "assgn", "freq_mhz", stored, grp_id, seq_no);
    const std::string text = PlanFreqText(freq);
    // The key is the number read back from the rounded text, not the stored double, because the
    // query compares for equality: 12345.678 is looked up as 12345.68.
    const bool strapped =
        Query(up ? "SELECT grp_id_up, freq_up FROM pl_strap WHERE grp_id_up = ? AND freq_up = ?"
                 : "SELECT grp_id_dn, freq_dn FROM pl_strap WHERE grp_id_dn = ? AND freq_dn = ?",
              {Value(grp_id), Value(basic::Val(text))})
            ->Step();
    if (strapped) continue;
    std::string line = GetGrpBeamText(grp_id) + "  grp_id " + std::to_string(grp_id);
    if (channel.plan_id() != "A30B") line += "   Channel " + std::to_string(chan);
    line += (up ? "   freq_up " : "   freq_dn ") + text;
    texts.push_back(line);
    found = true;
  }
  return any;
}

// The planned straps of the notice whose two groups lie in one planned
// beam, once per matching pair of beam_tr rows, in planned-beam order and
// then by the frequency of one side.
std::vector<cstrap_beamtr> StrapsOfPlannedBeams(int32_t ntcId, bool by_up, const cChannel& channel) {
  const Dialect& sql = CurNtc().NtcDbCn->SqlDialect();
  const std::string order = by_up ? " ORDER BY beam_tr.pbeam_name, " + sql.NanAsNull("freq_up") + ", grp_id_up, grp_id_dn"
                                  : " ORDER BY beam_tr.pbeam_name, " + sql.NanAsNull("freq_dn") + ", grp_id_dn, grp_id_up";
  auto st = Query(
      "SELECT grp_id_dn, grp_id_up, freq_dn, freq_up, beam_tr.pbeam_name"
      " FROM (beam_tr INNER JOIN pl_strap ON (beam_tr.ntc_id = pl_strap.ntc_id)"
      " AND (beam_tr.grp_id = pl_strap.grp_id_dn)) INNER JOIN beam_tr AS beam_tr_1 ON"
      " (beam_tr.pbeam_name = beam_tr_1.pbeam_name) AND (pl_strap.ntc_id = beam_tr_1.ntc_id)"
      " AND (pl_strap.grp_id_up = beam_tr_1.grp_id)"
      " WHERE pl_strap.ntc_id = ?" + order,
      {Value(ntcId)});
  std::vector<cstrap_beamtr> list;
  while (st->Step()) {
    cstrap_beamtr r;
    r.grp_id_dn = basic::CLng(st->Get(0));
    r.grp_id_up = basic::CLng(st->Get(1));
    // Filled only in the up-link list and left 0 in the other. The order check compares chan_dn
    // alone, but an up-link frequency without a channel number still raises here.
    if (by_up) r.chan_up = ChannelAt(channel, "R", "pl_strap", "freq_up", st->Get(3));
    r.chan_dn = ChannelAt(channel, "E", "pl_strap", "freq_dn", st->Get(2));
    r.pbeam_name = basic::ToText(st->Get(4));
    // Comparing with the previous row is enough because the query sorts by pbeam_name first: rows
    // of beams A, A, B are numbered 1, 2, 1.
    r.seq_no = list.empty() || list.back().pbeam_name != r.pbeam_name ? int16_t{1}
                                                                       : static_cast<int16_t>(list.back().seq_no + 1);
    list.push_back(std::move(r));
  }
  return list;
}

}  // namespace

std::string PlanFreqText(double freq_mhz) {
  std::string text = basic::CStr(Value(static_cast<float>(freq_mhz)));
  // The text is both printed and read back as a strap key, so its decimal sign must not depend on
  // how CStr writes it.
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

std::string GetGrpBeamText(int32_t grp_id) {
  auto st = Query("SELECT beam_name, emi_rcp FROM grp WHERE grp_id = ?", {Value(grp_id)});
  if (!st->Step()) return "";
  return basic::ToText(st->Get(0)) + " " + basic::ToText(st->Get(1));
}

void CheckAssgnFreqsStrapped(int32_t ntcId, std::vector<std::string>& texts, bool& found) {
  found = false;
  const auto channel = PlanChannels();
  // The answer tells whether reception assignments exist, not whether they are strapped; findings
  // travel through found, which the second call can set but never clears.
  if (!AssignmentsStrapped(ntcId, "R", *channel, texts, found)) return;
  AssignmentsStrapped(ntcId, "E", *channel, texts, found);
}

// Counts joined rows, not distinct frequencies: 3 freq rows and 2 matching beam_tr rows give 6.
// The strap count is multiplied by the same beam_tr rows, so such repeats weigh equally on both
// sides of the comparison.
int16_t CountPlanBeamGrpFreqs(int32_t ntcId, const std::string& pbeam, const std::string& emi_rcp, int32_t grp_id) {
  auto st = Query(
      "SELECT count(beam_tr.grp_id) AS freq_count FROM beam_tr INNER JOIN freq ON beam_tr.grp_id = freq.grp_id"
      " WHERE beam_tr.ntc_id = ? AND pbeam_name = ? AND beam_tr.emi_rcp = ? AND beam_tr.grp_id = ?",
      {Value(ntcId), Value(pbeam), Value(emi_rcp), Value(grp_id)});
  return st->Step() ? basic::CInt(st->Get(0)) : int16_t{0};
}

int16_t CountPlanBeamGrpStraps(int32_t ntcId, const std::string& pbeam, const std::string& emi_rcp,
                               int32_t grp_id) {
  // The group is the up-link end of its straps for "R", the down-link end
  // for "E"; the other end must be a group of the same planned beam.
  const bool up = emi_rcp == "R";
  // Column names cannot be bound as parameters, so the direction picks them from fixed text; the
  // values stay bound.
  const std::string own = up ? "pl_strap.grp_id_up" : "pl_strap.grp_id_dn";
  const std::string other = up ? "pl_strap.grp_id_dn" : "pl_strap.grp_id_up";
  auto st = Query(
      "SELECT count(" + other + ") AS strap_count FROM (beam_tr INNER JOIN pl_strap ON (beam_tr.grp_id = " + own +
          ") AND (beam_tr.ntc_id = pl_strap.ntc_id)) INNER JOIN beam_tr AS beam_tr_1 ON (" + other +
          " = beam_tr_1.grp_id) AND (pl_strap.ntc_id = beam_tr_1.ntc_id) AND"
          " (beam_tr.pbeam_name = beam_tr_1.pbeam_name)"
          " WHERE beam_tr.ntc_id = ? AND beam_tr.pbeam_name = ? AND beam_tr.emi_rcp = ? AND beam_tr.grp_id = ?",
      {Value(ntcId), Value(pbeam), Value(emi_rcp), Value(grp_id)});
  return st->Step() ? basic::CInt(st->Get(0)) : int16_t{0};
}

void CheckPlanBeamStrapCounts(int32_t ntcId, std::vector<std::string>& texts, bool& found) {
  found = false;
  // DISTINCT keeps a group with several identical beam_tr rows from being reported more than once.
  auto st = Query(
      "SELECT DISTINCT pbeam_name, grp_id, beam_name, emi_rcp FROM beam_tr WHERE ntc_id = ?"
      " ORDER BY pbeam_name, grp_id",
      {Value(ntcId)});
  while (st->Step()) {
    // A row without its group counts no frequency and no strap: nothing to compare.
    if (st->Get(1).IsNull()) continue;
    const std::string pbeam = basic::ToText(st->Get(0));
    const int32_t grp_id = basic::CLng(st->Get(1));
    const std::string beam_name = basic::ToText(st->Get(2));
    const std::string emi_rcp = basic::ToText(st->Get(3));
    // Needed because CountPlanBeamGrpStraps would take any code other than "R" for the down-link
    // end.
    if (emi_rcp != "E" && emi_rcp != "R") continue;
    const int16_t freqs = CountPlanBeamGrpFreqs(ntcId, pbeam, emi_rcp, grp_id);
    const int16_t straps = CountPlanBeamGrpStraps(ntcId, pbeam, emi_rcp, grp_id);
    // Only the totals are compared: 3 frequencies and 3 straps pass whatever the straps' own
    // frequencies are.
    if (freqs == straps) continue;
    const bool up = emi_rcp == "R";
    texts.push_back("Pbeam_name  " + pbeam + (up ? "   Grp id up " : "   Grp id dn ") + beam_name + "/" + emi_rcp +
                    "/" + std::to_string(grp_id) + (up ? "   nb Freq up " : "   nb Freq dn ") +
                    std::to_string(freqs) + (up ? "   nb Strap up " : "   nb Strap dn ") + std::to_string(straps));
    found = true;
  }
}

// Numbers the same straps twice, by up-link and by down-link frequency, and compares the down-link
// channels at equal positions. If up-link order gives down-link channels 5, 4 and down-link order
// gives 4, 5, both positions differ and two findings are written.
void CheckStrapChannelOrder(int32_t ntcId, std::vector<std::string>& texts, bool& found) {
  found = false;
  const auto channel = PlanChannels();
  const std::vector<cstrap_beamtr> by_up = StrapsOfPlannedBeams(ntcId, true, *channel);
  if (by_up.empty()) return;
  const std::vector<cstrap_beamtr> by_dn = StrapsOfPlannedBeams(ntcId, false, *channel);
  if (by_dn.empty()) return;
  // The two queries differ only in their order, so equal sizes are expected. A difference sets
  // found without a text, so callers must not judge by texts alone.
  if (by_up.size() != by_dn.size()) {
    found = true;
    return;
  }
  for (const cstrap_beamtr& u : by_up) {
    for (const cstrap_beamtr& d : by_dn) {
      if (d.pbeam_name != u.pbeam_name || d.seq_no != u.seq_no) continue;
      if (d.chan_dn != u.chan_dn) {
        // The two groups come from different lists and may belong to different straps; the channel
        // written is that of the up-link list's strap.
        texts.push_back("Grp id up " + GetGrpBeamText(u.grp_id_up) + "  " + std::to_string(u.grp_id_up) +
                        " Grp id dn " + GetGrpBeamText(d.grp_id_dn) + " " + std::to_string(d.grp_id_dn) +
                        "    Chan dn " + std::to_string(u.chan_dn));
        found = true;
      }
      // Planned beam and seq_no together pick one row of by_dn, so no later row can match.
      break;
    }
  }
}

}  // namespace nimbrel
