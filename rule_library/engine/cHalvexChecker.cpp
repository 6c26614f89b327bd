/*
 * Lists the antenna diagrams the diagram library holds for a notice and tells whether a given
 * beam's diagram is among them. A search yields a count; ReadItems then fetches the answers as
 * delimited texts, which the Parse routines cut into members of the checker, to be copied out
 * before the next item overwrites them. GetListGraphic stores its result in the list of
 * Diagrams(), and FindmyHalvexGraphic looks there without searching the library, so the listing
 * has to come first. FindmyGraphic searches the library directly, with keys read from the notice
 * database.
 */
#include "cHalvexChecker.h"

#include <algorithm>
#include <memory>

#include "BasicRuntime.h"
#include "Connection.h"
#include "DiagramDatabase.h"
#include "DiagramLists.h"
#include "Error.h"
#include "IniFile.h"
#include "NoticeContext.h"
#include "Notifier.h"
#include "Statement.h"

namespace nimbrel {
namespace {

constexpr size_t kItemWidth = 50;
constexpr size_t kAdmItemWidth = 40;
constexpr char kNul = '\0';

std::string WithNul(const std::string& text) { return text + kNul; }

std::string WithoutNuls(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), kNul), text.end());
  return text;
}

// Takes the keys by value, so nothing SetFindRec may write into them reaches the caller:
// GetListGraphic narrows one set of keys step by step and searches with it again.
int32_t Search(DiagramSearch keys, int32_t& return_info) {
  const auto library = DiagramDatabase::Current();
  library->SetFindRec(keys);
  return library->FindDiag(return_info);
}

// The classic item readers cut their text at a delimiter found by position;
// a missing one was an invalid call.
[[noreturn]] void BadItem(const char* routine) { Raise(err::kInvalidCall, std::string("cHalvexChecker:") + routine); }

// Characters from 1-based position `from` up to `to`, both included.
std::string Between(const std::string& s, int64_t from, int64_t to, const char* routine) {
  // An empty stretch (to = from - 1) is allowed and gives ""; only delimiters closer together than
  // that raise.
  if (to < from - 1) BadItem(routine);
  return basic::Mid(s, from, to - from + 1);
}

// The notice connection; the readers treat a missing one as any failure.
Connection& NoticeConnection() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "cHalvexChecker");
  return *cn;
}

}  // namespace

// Hands each result to `each` as a text of exactly `width` characters, until it returns false. An
// index the library cannot give is skipped, so fewer than `count` items may arrive. A count of 0
// or less reads nothing.
template <typename Each>
void cHalvexChecker::ReadItems(int32_t count, size_t width, Each each) {
  const auto library = DiagramDatabase::Current();
  std::string item;
  for (int32_t index = 0; index < count; ++index) {
    if (!library->GetFindResult(index, item)) continue;
    std::string buffer(width, ' ');
    // One place is kept for the NUL: at width 50 an item of 60 characters is cut to 49, and one of
    // 10 gets its NUL at index 10 with 39 blanks behind it.
    const size_t n = std::min(item.size(), width - 1);
    buffer.replace(0, n, item, 0, n);
    buffer[n] = kNul;
    if (!each(buffer)) break;
  }
  library->FreeFindResult();
}

// Takes two searches, the field set to "?" being the one whose values come back: first the
// networks of the notice, then the notices of that network, among which ReadAdmForNotice finds
// this one. False only when the first finds nothing; Adm stays as it was when the second has no
// entry for ntc_id.
bool cHalvexChecker::GetHeaderInfo(int32_t ntc_id, std::string& sat_name, std::string& ntf_rsn, std::string& Adm) {
  notice_key_ = WithNul(std::to_string(ntc_id));
  DiagramSearch networks;
  networks.network = "?";
  networks.ntc_id = notice_key_;
  const int32_t n = Search(networks, gReturnInfo);
  if (n <= 0) return false;
  ReadNetNames(n);

  DiagramSearch notices;
  notices.network = WithNul(basic::Trim(network_part_));
  notices.ntc_id = '?';
  const int32_t m = Search(notices, gReturnInfo);
  ReadAdmForNotice(m, Adm, ntc_id);
  sat_name = network_part_;
  ntf_rsn = reason_part_;
  return true;
}

// Returns 0 on every path; the outcome is what ListDiagram has added to the list. The search
// narrows from beams to service areas to diagram types, and each answer is collected whole before
// the next search starts, since ReadItems frees the results at its end.
int32_t cHalvexChecker::GetListGraphic(int32_t ntc_id) {
  notice_key_ = WithNul(std::to_string(ntc_id));
  DiagramSearch beams;
  beams.beam = "?";
  beams.ntc_id = notice_key_;
  const int32_t n = Search(beams, gReturnInfo);
  if (ShowApiError(n, "hvFindDiagEx") || n <= 0) return 0;

  for (const BeamItem& beam : CollectBeams(n)) {
    DiagramSearch keys;
    keys.beam = beam.beam_name;
    keys.emi_rcp = beam.emi_rcp;
    keys.polariz = beam.polariz;
    keys.ntc_id = notice_key_;
    keys.area_no = '?';
    const int32_t m = Search(keys, gReturnInfo);
    // Set after the area search, which leaves the type open; the searches below ask for the types
    // of one area.
    keys.diag_type = '?';
    if (m > 0) {
      for (const std::string& area : CollectServiceAreas(m)) {
        keys.area_no = area;
        const int32_t k = Search(keys, gReturnInfo);
        if (k <= 0) continue;
        for (const std::string& raw : CollectDiagramTypes(k)) {
          // NULs go before the trimming, so that blanks on both sides of the NUL are trimmed;
          // otherwise "SA" followed by a blank and a NUL would not equal "SA".
          const std::string type = basic::Trim(WithoutNuls(raw));
          // Only "SA" keeps its area number. A "CO" diagram met under areas 1 and 2 gets area 0
          // both times, hence the same key.
          ListDiagram(beam, type, type == "SA" ? basic::CInt(Value(basic::Val(area))) : 0);
        }
      }
    } else {
      keys.area_no = '0';
      const int32_t k = Search(keys, gReturnInfo);
      if (k > 0) {
        for (const std::string& raw : CollectDiagramTypes(k)) ListDiagram(beam, basic::Trim(WithoutNuls(raw)), 0);
      }
    }
  }
  return 0;
}

void cHalvexChecker::ListDiagram(const BeamItem& beam, const std::string& diag_type, int32_t area_no) {
  // FindmyHalvexGraphic builds its key from the same parts, with area 0 for all types but "SA"; a
  // change to one side alone would leave every diagram unmatched.
  const std::string key = DiagramKey(beam.beam_name, beam.polariz, diag_type, beam.emi_rcp, area_no);
  BeamInfoList& held = Diagrams().BeamInfoCol1;
  // A key met again (a non-area diagram filed under several areas) is the
  // same diagram: listing it once is all, and it must not count as matched,
  // or an unused diagram would go unreported.
  if (held.Find(key) != nullptr) return;
  cBeamInfo info;
  info.BeamName = beam.beam_name;
  info.EmiRcp = beam.emi_rcp;
  info.coCross = beam.polariz;
  info.SrvAreNo = std::to_string(area_no);
  info.DiagType = diag_type;
  held.Add(key, std::move(info));
}

// In "B1<E,C" the "<" is at 3, so the beam is "B1", the emission code is at 4 and the polarisation
// at 6; the character between those two is skipped unread.
void cHalvexChecker::ParseHvString(std::string aHvBeamInfo) {
  const int64_t p = basic::InStr(aHvBeamInfo, "<");
  if (p == 0) BadItem("ParseHvString");
  beam_part_ = basic::Left(aHvBeamInfo, p - 1);
  emi_part_ = basic::Mid(aHvBeamInfo, p + 1, 1);
  polar_part_ = basic::Mid(aHvBeamInfo, p + 3, 1);
}

void cHalvexChecker::ParseHvNetName(std::string aNetNameInfo) {
  // The search starts at 2 because the text may itself open with "<". In "<SAT><N>" it finds 6:
  // the name is characters 2 to 4, "SAT", leaving out the ">" before the delimiter, and the reason
  // is "N".
  const int64_t p = basic::InStr(aNetNameInfo, "<", 2);
  if (p == 0) BadItem("ParseHvNetName");
  network_part_ = Between(aNetNameInfo, 2, p - 2, "ParseHvNetName");
  reason_part_ = basic::Mid(aNetNameInfo, p + 1, 1);
}

// In "<123><N><ABC>" p is 6, q is 9 and r is 13: the notice is "123", the administration "ABC",
// and the field between them is passed over.
void cHalvexChecker::ParseHvAdmInfo(std::string aAdmInfo) {
  const int64_t p = basic::InStr(aAdmInfo, "<", 2);
  if (p == 0) BadItem("ParseHvAdmInfo");
  const int64_t q = basic::InStr(aAdmInfo, "<", p + 1);
  if (q == 0) BadItem("ParseHvAdmInfo");
  const int64_t r = basic::InStr(aAdmInfo, ">", q + 1);
  if (r == 0) BadItem("ParseHvAdmInfo");
  notice_part_ = Between(aAdmInfo, 2, p - 2, "ParseHvAdmInfo");
  adm_part_ = Between(aAdmInfo, q + 1, r - 1, "ParseHvAdmInfo");
}

void cHalvexChecker::ParseSAString(std::string aHvSAInfo) {
  const int64_t p = basic::InStr(aHvSAInfo, "<");
  if (p == 0) BadItem("ParseSAString");
  area_part_ = basic::Left(aHvSAInfo, p - 1);
}

// Returns the information code FindDiag writes to gReturnInfo, not FindDiag's own result; 0 also
// comes back when the notice header cannot be read. polariz goes in as a key and comes out as
// SetFindRec leaves it.
int32_t cHalvexChecker::FindmyGraphic(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                                      int32_t grp_id, const std::string& diag_type, std::string& polariz) {
  notice_key_ = WithNul(std::to_string(ntc_id));
  if (!ReadNoticeHeader(ntc_id)) {
    ShowMessage("Set Search Structure failed.", "", msgbox::kOkOnly, msgbox::kOk);
    return 0;
  }
  area_no_ = 0;
  // A failed read is not reported: the search then goes on with area 0.
  if (diag_type == "SA") ReadAreaNo(ntc_id, beam_name, emi_rcp, grp_id);
  DiagramSearch keys;
  keys.network = network_key_;
  keys.adm = adm_key_;
  keys.beam = beam_key_ = WithNul(beam_name);
  keys.emi_rcp = emission_key_ = WithNul(emi_rcp);
  keys.polariz = polariz;
  keys.area_no = std::to_string(area_no_);
  keys.ntf_rsn = reason_key_;
  keys.diag_type = WithNul(diag_type);
  keys.ntc_id = notice_key_;
  const auto library = DiagramDatabase::Current();
  library->SetFindRec(keys);
  // The search uses the keys as SetFindRec left them, so the members take them back to hold the
  // same texts.
  network_key_ = keys.network;
  adm_key_ = keys.adm;
  beam_key_ = keys.beam;
  emission_key_ = keys.emi_rcp;
  polariz = keys.polariz;
  reason_key_ = keys.ntf_rsn;
  notice_key_ = keys.ntc_id;
  library->FindDiag(gReturnInfo);
  return gReturnInfo;
}

// True when GetListGraphic has listed the diagram, which is then marked as matched. Calling it
// therefore changes the list, even if the answer is ignored.
bool cHalvexChecker::FindmyHalvexGraphic(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                                         int32_t grp_id, const std::string& diag_type, const std::string& polariz) {
  area_no_ = 0;
  if (diag_type == "SA") ReadAreaNo(ntc_id, beam_name, emi_rcp, grp_id);
  return FindDiagEx(DiagramKey(beam_name, polariz, diag_type, emi_rcp, area_no_));
}

bool cHalvexChecker::FindDiagEx(const std::string& sDiagKey) {
  cBeamInfo* entry = Diagrams().BeamInfoCol1.Find(sDiagKey);
  if (entry == nullptr) return false;
  entry->f_exist = '1';
  return true;
}

int32_t cHalvexChecker::InitHalvexAPI() {
  const std::string work_folder = IniFile::Settings().GetString("HALVEX", "WorkDir", "");
  if (work_folder.empty()) return kNotInstalled;
  return DiagramDatabase::Current()->Init(work_folder);
}

int32_t cHalvexChecker::OpenHalvexdb(const std::string& thehalvexdb) {
  const int64_t length = basic::Len(thehalvexdb);
  if (length < 4) Raise(err::kInvalidCall, "cHalvexChecker:OpenHalvexdb");
  // The library adds ".db3" to a base name; a file of another SQLite name
  // goes to it whole.
  std::string rest = DiagramDatabase::HasOwnExtension(thehalvexdb) ? thehalvexdb : basic::Left(thehalvexdb, length - 4);
  std::string folder;
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
    folder += rest.substr(0, slash + 1);
    rest.erase(0, slash + 1);
  }
  return DiagramDatabase::Current()->OpenDatabase(WithNul(rest), WithNul(folder));
}

std::string cHalvexChecker::GetErrorInfo(int32_t myerr_no) const {
  switch (myerr_no) {
    case 0: return "Halvex diagram not found";
    case -1: return "Halvex initialization not called";
    case -2: return "File CFG error";
    case -3: return "Hardware error";
    case -4: return "File location error";
    case -5: return "File not compatable";
    case -6: return "Failed MALLOC";
    case -8: case -9: case -10: case -12: case -17: case -23: return "Halvex diagram not found ";
    case -11: case -13: case -14: return "Halvex diagram not found";
    case -15: return "Halvex initialization failed";
    case -16: return "Find error - the HALVFINDRECEX data structure passed to the function is invalid";
    case -33: return "Database error";
    default: return "";
  }
}

// Every item overwrites the same two parts, so with several networks the last one read is the one
// GetHeaderInfo uses.
void cHalvexChecker::ReadNetNames(int32_t count) {
  ReadItems(count, kItemWidth, [&](const std::string& item) {
    ParseHvNetName(item);
    return true;
  });
}

void cHalvexChecker::ReadAdmForNotice(int32_t count, std::string& adm, int32_t ntc_id) {
  ReadItems(count, kAdmItemWidth, [&](const std::string& item) {
    ParseHvAdmInfo(item);
    // Compared as numbers, so blanks or leading zeros in the library's text do not matter. The
    // first match ends the reading.
    if (basic::Val(notice_part_) != ntc_id) return true;
    adm = adm_part_;
    return false;
  });
}

std::vector<cHalvexChecker::BeamItem> cHalvexChecker::CollectBeams(int32_t count) {
  std::vector<BeamItem> beams;
  ReadItems(count, kItemWidth, [&](const std::string& item) {
    ParseHvString(item);
    beams.push_back({beam_part_, emi_part_, polar_part_});
    return true;
  });
  return beams;
}

std::vector<std::string> cHalvexChecker::CollectServiceAreas(int32_t count) {
  std::vector<std::string> areas;
  ReadItems(count, kItemWidth, [&](const std::string& item) {
    ParseSAString(item);
    areas.push_back(area_part_);
    return true;
  });
  return areas;
}

std::vector<std::string> cHalvexChecker::CollectDiagramTypes(int32_t count) {
  std::vector<std::string> types;
  ReadItems(count, kItemWidth, [&](const std::string& item) {
    // Kept as read, with the NUL and the padding; GetListGraphic strips both before it uses the
    // type.
    types.push_back(item);
    return true;
  });
  return types;
}

// True only for the four codes it has a message for. Other negative codes pass silently, which is
// why GetListGraphic tests n <= 0 as well.
bool cHalvexChecker::ShowApiError(int32_t code, const std::string& where) const {
  const char* text = nullptr;
  switch (code) {
    case -1: text = " : The library has not been initialized"; break;
    case -15: text = " : The library has not been initialized correctly"; break;
    case -33: text = " : Database access error"; break;
    case -8: text = " : hvFindDiagEx was not called or the diagram does not exist"; break;
    default: return false;
  }
  ShowMessage(where + text, "", msgbox::kOkOnly, msgbox::kOk);
  return true;
}

// False for a missing connection, a database error or an unknown notice alike. A Null column
// becomes a key holding just the NUL.
bool cHalvexChecker::ReadNoticeHeader(int32_t ntc_id) {
  try {
    auto st = NoticeConnection().Prepare("SELECT adm, sat_name, ntf_rsn FROM com_el WHERE ntc_id = ?");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    if (!st->Step()) return false;
    auto key = [&](int i) {
      const Value v = st->Get(i);
      return WithNul(v.IsNull() ? std::string() : basic::Trim(basic::ToText(v)));
    };
    adm_key_ = key(0);
    network_key_ = key(1);
    reason_key_ = key(2);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool cHalvexChecker::ReadAreaNo(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                                int32_t grp_id) {
  area_no_ = 0;
  try {
    std::unique_ptr<Statement> st;
    // Without a group id the first row of the beam and emission code decides. Only the column is
    // trimmed there, so beam_name has to come without outer blanks to match.
    if (grp_id < 1) {
      st = NoticeConnection().Prepare(
          "SELECT area_no FROM grp WHERE ntc_id = ? AND trim(beam_name) = ? AND emi_rcp = ?");
      st->Bind(std::vector<Value>{Value(ntc_id), Value(beam_name), Value(emi_rcp)});
    } else {
      st = NoticeConnection().Prepare("SELECT area_no FROM grp WHERE grp_id = ?");
      st->Bind(std::vector<Value>{Value(grp_id)});
    }
    if (!st->Step()) return false;
    const Value area = st->Get(0);
    area_no_ = area.IsNull() ? int16_t{0} : basic::CInt(area);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void hvExit() { DiagramDatabase::Current()->Exit(); }

}  // namespace nimbrel
