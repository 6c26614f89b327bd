/*
 * Builds the regulatory date rows of one notice in fdg_ref, with the help of links it first stores
 * in ntc_lnk and grp_lnk. Init loads the notice's name, stage and codes into members the later
 * steps read, so it has to run before the build. The build links the notice, then its groups, and
 * picks the date steps by stage: stage A computes dates from each group's own fields, while C and
 * N take G dates over the group links and add band dates. The date steps hand back a flag and a
 * text, which the build shows to the user.
 */
#include "cRegulatoryDates.h"

#include <functional>
#include <memory>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "IdsAndText.h"
#include "NoticeMaintenance.h"
#include "Notifier.h"
#include "Recordset.h"
#include "SatNameHistory.h"
#include "TamblinState.h"
#include "cCOM_ELset.h"
#include "cFDG_REFset.h"
#include "cGRPset.h"
#include "cNTC_LNKset.h"
#include "cS_BEAMset.h"

namespace nimbrel {
namespace {

constexpr const char* kSource = "cRegulatoryDates";
constexpr int kCriticalIcon = 16;

// Below 21400 MHz and above 22000 MHz no O or E date is given; the margins
// keep band edges stored as 21400.0 and 22000.0 inside.
constexpr double kBandLow = 21399.99999;
constexpr double kBandHigh = 22000.00001;

// Asked for again at each use rather than kept, so no reference to the shared connection is held
// between calls.
Connection& Cn() { return SharedConnection(kSource); }

std::string Id(int32_t id) { return std::to_string(id); }

void Say(const std::string& text, int icon = 0) { ShowMessage(text, "", msgbox::kOkOnly | icon); }

std::string TextOf(const Value& v) { return basic::ToText(v); }

// A Date column loads Null as the zero date: both mean "missing".
double DateOf(const Value& v) {
  if (v.IsNullOrEmpty()) return 0;
  return basic::CDate(v);
}

// The stage a notice links to, from its own stage.
std::string LinkReason(const std::string& ntf_rsn) {
  if (ntf_rsn == "A") return "C";
  if (ntf_rsn == "C") return "A";
  if (ntf_rsn == "N") return "A";
  if (ntf_rsn == "U") return "N";
  return "";
}

// Yes and No hold for the whole notice, Mix is settled beam by beam, and Unknown makes the API
// step fail before it touches a group.
enum class CoordStatus { No, Yes, Mix, Unknown };

// Compares whole texts, not prefixes, so "S9.1/IA,IB" is Mix although it begins like the No entry
// "S9.1/IA". Blanks count as differences; the caller trims first.
CoordStatus ApiCoordStatus(const std::string& prov) {
  static const char* const kNo[] = {"S9.1A", "S9.2A", "S9.1/IA", "S9.2/IA", "9.1/IA", "9.2/IA"};
  static const char* const kYes[] = {"S9.1B", "S9.2B", "S9.1/IB", "S9.2/IB", "9.1/IB", "9.2/IB"};
  static const char* const kMix[] = {"S9.1/IA,IB", "S9.2/IA,IB", "9.1/IA,IB", "9.2/IA,IB"};
  for (const char* p : kNo) if (prov == p) return CoordStatus::No;
  for (const char* p : kYes) if (prov == p) return CoordStatus::Yes;
  for (const char* p : kMix) if (prov == p) return CoordStatus::Mix;
  return CoordStatus::Unknown;
}

// One processed group as the date steps see it.
struct GroupVisit {
  cGRPset& set;
  cGRP& grp;
  int32_t grp_id;
  std::string act_code;
  bool beam_under_coord;
};

// Walks the notice's beams (emi_rcp descending, beam_name ascending) and
// their groups (grp_id order), keeping those a high-range notice may touch:
// all of them below 200000000 or for an added notice ("A"); for a modified
// one ("M") the added groups of modified beams, the groups without a code of
// added beams and (API only) the modified groups of modified beams under
// coordination. Stops when visit answers false.
void ForEachProcessedGroup(int32_t nid, const std::string& ntc_act, bool api,
                           const std::function<bool(const std::string& beam_name)>& under_coord,
                           const std::function<bool(GroupVisit&)>& visit) {
  const bool all = !IsHighRangeId(nid) || ntc_act == "A";
  cS_BEAMset beams;
  beams.Init(Value(nid), Value::Null(), Value::Null());
  while (!beams.Eof()) {
    auto beam = beams.CurrentObject();
    const std::string beam_name = TextOf(beam->beam_name());
    const std::string beam_act = TextOf(beam->act_code());
    if (all || (ntc_act == "M" && (beam_act == "M" || beam_act == "A"))) {
      // Asked once per beam, since the answer depends on the beam name alone and holds for each of
      // its groups.
      const bool coord = under_coord(beam_name);
      cGRPset groups;
      groups.Init(beam->beam_name(), beam->emi_rcp(), Value(nid), Value::Null());
      while (!groups.Eof()) {
        auto grp = groups.CurrentObject();
        const std::string grp_act = TextOf(grp->act_code());
        // In a modified high-range notice with status Mix, a group "M" in a beam "M" named "ADVP"
        // is taken by the API walk, while the same group in another beam is passed over.
        const bool take = all || (ntc_act == "M" && ((grp_act == "A" && beam_act == "M") ||
                                                     (grp_act.empty() && beam_act == "A") ||
                                                     (api && coord && grp_act == "M" && beam_act == "M")));
        if (take) {
          GroupVisit v{groups, *grp, basic::CLng(grp->grp_id()), grp_act, coord};
          if (!visit(v)) return;
        }
        // The set still stands on the visited group until here, which is what lets a visitor
        // change the group and save it through the set.
        groups.Reposition("NEXT");
      }
    }
    beams.Reposition("NEXT");
  }
}

}  // namespace

// Joins the outcome of a further step to this one. A success changes nothing, a first failure
// brings its text along, and a later failure adds its own: "x" followed by "y" becomes "x" and "y"
// separated by a carriage return. An empty text adds no separator.
void cRegulatoryDates::StepResult::Combine(const StepResult& next) {
  if (next.ok) return;
  if (ok) {
    ok = false;
    text = next.text;
  } else if (!next.text.empty()) {
    text += text.empty() ? next.text : "\r" + next.text;
  }
}

// ---- notice and group links -------------------------------------------------

bool cRegulatoryDates::BuildNoticeLink(int32_t& NID) {
  const std::string reason = LinkReason(ntf_rsn_);
  if (ntf_rsn_ == "A") return true;
  // Removes the links to every stage at once, so a repeated build replaces them. It has to stand
  // before both lookups: done inside LinkNotice, the second call of a notification would delete
  // the link the first had just stored.
  Cn().Execute("DELETE FROM ntc_lnk WHERE ntc_id = ? AND ntf_rsn = ?", {Value(NID), Value(ntf_rsn_)});
  bool found = LinkNotice(NID, ntf_rsn_, reason);
  if (found && ntf_rsn_ == "N" && !LinkNotice(NID, "N", "C")) {
    // A notification may follow its API directly when it needs no coordination.
    found = ntc_type_ == "N";
  }
  return found;
}

// Finds a notice of stage reason with status 50, the same long_nom and one of the names the lookup
// gives for sat_name_, and stores one link to it. False means either that there was no match,
// which is silent, or that an error occurred, which has been shown to the user.
bool cRegulatoryDates::LinkNotice(int32_t nid, const std::string& ntf_rsn, const std::string& reason) {
  try {
    const std::vector<std::string> names = SatNameHistory::Lookup(sat_name_);
    std::string sql = "SELECT ntc_id FROM com_el WHERE st_cur = ? AND trim(sat_name) IN (";
    std::vector<Value> params{Value("50")};
    for (size_t i = 0; i < names.size(); ++i) {
      sql += i == 0 ? "?" : ", ?";
      params.emplace_back(names[i]);
    }
    sql += ") AND ntf_rsn = ?";
    params.emplace_back(reason);
    // In SQL a comparison with Null is never true, so a notice without long_nom needs its own
    // condition and matches only notices that lack it too.
    if (long_nom_.IsNullOrEmpty()) {
      sql += " AND " + Cn().SqlDialect().NanAsNull("long_nom") + " IS NULL";
    } else {
      sql += " AND long_nom = CAST(? AS REAL)";
      params.push_back(long_nom_);
    }
    sql += " ORDER BY ntc_id";
    auto rs = Cn().OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly, params);
    if (rs->Eof()) return false;
    // Only the first row is used, so among several matches the lowest ntc_id is linked.
    const int32_t linked = basic::CLng(rs->Field("ntc_id"));
    rs->Close();
    cNTC_LNKset links;
    links.AddNew(nid, linked);
    auto rec = links.CurrentObject();
    rec->ntf_rsn(Value(ntf_rsn));
    rec->lnkntf_rsn(Value(reason));
    links.Save();
    return true;
  } catch (const Error& e) {
    Say("Error storing ntc_lnk for notice: " + Id(nid) + "\r" + e.Description(), kCriticalIcon);
    return false;
  }
}

// A notification needs links to both stages: the date steps read its "A" links for the G dates and
// its "C" links for the N dates. The second set is built only if the first raised no error.
bool cRegulatoryDates::BuildGroupLinks(int32_t& NID) {
  bool stored = LinkGroups(NID, ntf_rsn_, LinkReason(ntf_rsn_));
  if (stored && ntf_rsn_ == "N") stored = LinkGroups(NID, "N", "C");
  return stored;
}

bool cRegulatoryDates::LinkGroups(int32_t nid, const std::string& ntf_rsn, const std::string& reason) {
  try {
    Connection& cn = Cn();
    // The linked stage is part of the condition, so the "C" pass of a notification leaves the rows
    // of its "A" pass in place.
    cn.Execute("DELETE FROM grp_lnk WHERE ntc_id = ? AND ntf_rsn = ? AND lnk_ntf_rsn = ?",
               {Value(nid), Value(ntf_rsn), Value(reason)});
    InsertOverlappingGroupLinks(cn, nid, ntf_rsn, reason);
    // Success means that no error was raised; whether any groups overlapped is not checked here. A
    // date step that needs a link reports its absence itself.
    return true;
  } catch (const Error& e) {
    Say("Error storing grp_lnk for notice: " + Id(nid) + "\r" + e.Description(), kCriticalIcon);
    return false;
  }
}

// ---- the build --------------------------------------------------------------

bool cRegulatoryDates::BuildGDatesforLinkedGrps(int32_t&) {
  Say("please contact author of Tamblin classes.  This code has been commented out.");
  return false;
}

void cRegulatoryDates::BuildRegulatoryDates(int32_t&) {
  Say("Please use BuildRegulatoryDates_new, my code has been commented out.");
}

void cRegulatoryDates::Init(int32_t& NID) {
  // A refused Init leaves no notice to build: the build then says Init was
  // not called, before it writes anything.
  ntc_id_ = 0;
  LoadNoticeData(NID);
  ntc_id_ = NID;
}

void cRegulatoryDates::LoadNoticeData(int32_t nid) {
  cCOM_ELset set;
  set.Init(Value(nid));
  if (set.Eof()) return;
  // The links are found by these three: a notice without one of them is
  // refused rather than linked, or unlinked, under an empty text (which is
  // how the record reads a Null).
  auto needed = Cn().OpenRecordset("SELECT sat_name, ntf_rsn, ntc_type FROM com_el WHERE ntc_id = ?",
                                   RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(nid)});
  // Stops at the first of the three columns that is Null and names it in the error. Nothing has
  // been copied into the members at that point.
  for (int i = 0; !needed->Eof() && i < needed->FieldCount(); ++i) {
    if (needed->Field(i).IsNull()) {
      throw Error(err::kInvalidUseOfNull, "cRegulatoryDates:Init",
                  "Invalid use of Null: com_el." + needed->FieldName(i) + " of notice " + Id(nid) + " is empty");
    }
  }
  auto rec = set.CurrentObject();
  sat_name_ = basic::Trim(TextOf(rec->sat_name()));
  ntf_rsn_ = TextOf(rec->ntf_rsn());
  ntc_type_ = TextOf(rec->ntc_type());
  prov_ = TextOf(rec->prov());
  act_code_ = TextOf(rec->act_code());
  long_nom_ = rec->long_nom();
}

// The rows are written under NID, but the name, stage and codes come from the last Init, so both
// calls must be given the same notice. Links come before dates because the date steps for C and N
// read grp_lnk. A stage other than A, C and N gets its links and no dates.
bool cRegulatoryDates::BuildRegulatoryDates_new(int32_t& NID) {
  if (ntc_id_ <= 0) {
    Say("Build Regulatory Dates failed because Init was not called.");
    return false;
  }
  if (!BuildNoticeLink(NID)) {
    Say("Build Regulatory Dates failed when creating Notice links.");
    return false;
  }
  if (!BuildGroupLinks(NID)) {
    Say("Build Regulatory Dates failed when creating group links.");
    return false;
  }
  StepResult result;
  if (ntf_rsn_ == "C" || ntf_rsn_ == "N") {
    result = BuildGDatesFromLinks(NID, ntf_rsn_);
    // Runs even when the G dates failed, so band dates are still stored and the user sees the
    // texts of both steps.
    result.Combine(BuildBandDates(NID));
  } else if (ntf_rsn_ == "A") {
    result = BuildApiDates(NID);
  }
  if (result.ok) return true;
  Say(result.text.empty() ? "Something went wrong with the build of regulatory dates." : result.text);
  return false;
}

// Gives each group the G date of the API groups it is linked to. If group 7 is linked to G dates
// in 2001 and 2003, the 2001 row comes first and is stored; the 2003 row then finds a different
// date and only marks group 7 as a duplicate. A G date the group already had is likewise kept, so
// a repeated build adds no second row. Duplicates are reported to the user but do not fail the
// step.
cRegulatoryDates::StepResult cRegulatoryDates::BuildGDatesFromLinks(int32_t nid, const std::string& ntf_rsn) {
  StepResult result;
  // Declared outside the try block so that the error text can name the group being worked on; 0
  // means the failure came before the first row.
  int32_t g = 0;
  try {
    auto rs = Cn().OpenRecordset(
        "SELECT DISTINCT grp_lnk.grp_id, fdg_ref.d_fdg_rev, fdg_ref.d_type"
        " FROM grp_lnk INNER JOIN fdg_ref ON grp_lnk.lnk_grp_id = fdg_ref.grp_id"
        " WHERE grp_lnk.ntc_id = ? AND grp_lnk.ntf_rsn = ? AND grp_lnk.lnk_ntf_rsn = ? AND fdg_ref.d_type = ?"
        " ORDER BY grp_lnk.grp_id, fdg_ref.d_fdg_rev",
        RecordsetType::Snapshot, LockType::ReadOnly,
        std::vector<Value>{Value(nid), Value(ntf_rsn), Value("A"), Value("G")});
    if (rs->Eof()) return {false, "Create G Dates failed - no G dates found for API"};
    duplicates_.clear();
    for (; !rs->Eof(); rs->MoveNext()) {
      g = basic::CLng(rs->Field("grp_id"));
      const double d = DateOf(rs->Field("d_fdg_rev"));
      const cDupRegDate stored = GetGDate(g);
      // Group id 0 is how GetGDate says that no G date is stored.
      if (stored.grp_id() == 0) {
        AddDate(g, d, "G");
      } else if (stored.a_date() != d) {
        // A group offered a third date is already reported: keep the first entry.
        duplicates_.try_emplace(Id(g), stored);
      }
    }
    if (!duplicates_.empty()) {
      Say("Hey!  " + std::to_string(duplicates_.size()) +
          " group(s) have duplicate G dates with different date values!  Please verify.");
    }
    duplicates_.clear();
  } catch (const Error&) {
    duplicates_.clear();
    return {false, "Error storing API G-date for notice: " + Id(nid) + " / group: " + Id(g) + "\r"};
  }
  return result;
}

// Stores the group's d_rcv as its E or O date when the whole frequency range lies within the band.
// A group from 21400 to 22000 qualifies; one from 21300 to 21500 does not, because its lower end
// is outside. A group without d_rcv ends the walk and fails the step, and the groups before it
// keep the dates they were given.
cRegulatoryDates::StepResult cRegulatoryDates::BuildBandDates(int32_t nid) {
  const std::string kind = basic::Trim(prov_) == "Res553" ? "E" : "O";
  std::string text;
  ForEachProcessedGroup(
      nid, act_code_, /*api=*/false, [](const std::string&) { return false; },
      [&](GroupVisit& v) {
        const double d_rcv = DateOf(v.grp.d_rcv());
        if (d_rcv == 0) {
          text = "No d_rcv for Grp " + Id(v.grp_id);
          return false;
        }
        const Value& fmin = v.grp.freq_min();
        const Value& fmax = v.grp.freq_max();
        if (fmin.IsNullOrEmpty() || fmax.IsNullOrEmpty()) return true;
        if (!(basic::CDbl(fmin) > kBandLow && basic::CDbl(fmax) < kBandHigh)) return true;
        StoreDate(v.grp_id, v.act_code, d_rcv, kind);
        // The answer is not used: a failure shows in text, which fails the step at the end while
        // the walk goes on. A later failure replaces the text, so the last one is reported.
        if (ntf_rsn_ == "N") StoreCoordNDates(nid, v.grp_id, d_rcv, text);
        return true;
      });
  return {text.empty(), text};
}

// Puts the notification's date as an N date on the coordination groups linked to grp_id, not on
// grp_id itself.
bool cRegulatoryDates::StoreCoordNDates(int32_t nid, int32_t grp_id, double date, std::string& text) {
  int32_t l = 0;
  try {
    auto rs = Cn().OpenRecordset(
        "SELECT DISTINCT grp_id, lnk_grp_id FROM grp_lnk WHERE grp_id = ? AND lnk_ntf_rsn = ? ORDER BY lnk_grp_id",
        RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(grp_id), Value("C")});
    if (rs->Eof()) {
      text = "Create N Dates failed - no grp link found for coordination";
      return false;
    }
    std::vector<int32_t> linked;
    for (; !rs->Eof(); rs->MoveNext()) {
      const int32_t id = basic::CLng(rs->Field("lnk_grp_id"));
      if (linked.empty() || linked.back() != id) linked.push_back(id);
    }
    // The linked ids are collected and the recordset closed before the first row is added through
    // the shared connection.
    rs->Close();
    for (int32_t id : linked) {
      l = id;
      // An N date that is already there, from another group or an earlier build, stays as it is.
      if (!HasRegDate(l, "N")) AddDate(l, date, "N");
    }
    return true;
  } catch (const Error&) {
    text = "Error storing Coord N-date for notice: " + Id(nid) + " / group: " + Id(l) + "\r";
    return false;
  }
}

// Computes G and H dates from each group's own dates. Received on 1 March 2000, a group gets G on
// 1 March 2007 (84 months) and, under coordination, H on 1 March 2002 (24 months). Received on 1
// October 1997 with d_wic 1 December 1997, it gets G on 1 December 2006 (108 months from d_wic)
// and H on 1 October 1999, since H counts from d_rcv in both cases.
cRegulatoryDates::StepResult cRegulatoryDates::BuildApiDates(int32_t nid) {
  const CoordStatus status = ApiCoordStatus(basic::Trim(prov_));
  if (status == CoordStatus::Unknown) {
    Say("Cannot define if the API is under coordination or not; ntc_id: " + Id(nid), kCriticalIcon);
    return {false, "notice.prov not correct; ntc_id: " + Id(nid)};
  }
  const double cutoff = basic::DateSerial(1997, 11, 22);
  std::string text;
  auto under_coord = [status](const std::string& beam_name) {
    return status == CoordStatus::Yes || (status == CoordStatus::Mix && basic::Trim(beam_name) == "ADVP");
  };
  ForEachProcessedGroup(nid, act_code_, /*api=*/true, under_coord, [&](GroupVisit& v) {
    const double d_rcv = DateOf(v.grp.d_rcv());
    // Groups published before the 1997 change count from their publication.
    const bool by_wic = d_rcv < cutoff;
    const double d_wic = by_wic ? DateOf(v.grp.d_wic()) : 0;
    // A missing d_rcv is the zero date, which also lies before the cutoff, so it is tested by
    // itself. The text is the same for an early group that lacks d_wic.
    if (d_rcv == 0 || (by_wic && d_wic == 0)) {
      text = "No d_rcv for Grp " + Id(v.grp_id);
      return false;
    }
    // The zero date is what DateOf reads as missing. It is saved before the date rows are written.
    v.grp.d_prot_eff(Value::Date(0));
    v.set.Save();
    const double g_date = by_wic ? basic::DateAdd("m", 108, d_wic) : basic::DateAdd("m", 84, d_rcv);
    StoreDate(v.grp_id, v.act_code, g_date, "G");
    if (v.beam_under_coord) StoreDate(v.grp_id, v.act_code, basic::DateAdd("m", 24, d_rcv), "H");
    return true;
  });
  return {text.empty(), text};
}

// ---- date rows --------------------------------------------------------------

void cRegulatoryDates::StoreDate(int32_t grp_id, const std::string& grp_act_code, double date,
                                 const std::string& kind) {
  cFDG_REFset set;
  set.Init(Value(grp_id), Value::Null());
  while (!set.Eof()) {
    auto rec = set.CurrentObject();
    if (basic::Trim(TextOf(rec->d_type())) == kind) {
      // A modified group keeps the dates it was given.
      if (grp_act_code != "M") {
        rec->d_fdg_rev(Value::Date(date));
        set.Save();
      }
      return;
    }
    set.Reposition("NEXT");
  }
  AddDate(grp_id, date, kind);
}

// Adds without looking for a row of the same kind, so callers check first: StoreDate by its scan,
// the link steps through GetGDate and HasRegDate.
void cRegulatoryDates::AddDate(int32_t grp_id, double date, const std::string& kind) {
  cFDG_REFset set;
  set.Init(Value(grp_id), Value::Null());
  set.AddNew(grp_id);
  auto rec = set.CurrentObject();
  rec->d_fdg_rev(Value::Date(date));
  rec->d_type(Value(kind));
  rec->fdg_prov(Value::Null());
  set.Save();
}

// Returns the G row with the lowest seq_no. A row whose date is Null comes back with date 0 and a
// valid group id, which sets it apart from no row at all.
cDupRegDate cRegulatoryDates::GetGDate(int32_t grp_id) {
  cDupRegDate found;
  auto rs = Cn().OpenRecordset("SELECT * FROM fdg_ref WHERE grp_id = ? AND d_type = ? ORDER BY seq_no",
                               RecordsetType::Snapshot, LockType::ReadOnly,
                               std::vector<Value>{Value(grp_id), Value("G")});
  if (!rs->Eof()) {
    found.grp_id(grp_id);
    found.a_date(DateOf(rs->Field("d_fdg_rev")));
    found.d_type(TextOf(rs->Field("d_type")));
  }
  return found;
}

// Counts rows, not dates: a row of this kind with an empty date is enough for true.
bool cRegulatoryDates::HasRegDate(int32_t grp_id, const std::string& kind) {
  const Value n = Cn().Scalar("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = ? AND d_type = ?",
                              {Value(grp_id), Value(kind)});
  return !n.IsNull() && basic::CDbl(n) > 0;
}

}  // namespace nimbrel
