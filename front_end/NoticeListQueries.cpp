/*
 * Turns rows of com_el and counts of notice into the short texts shown to the user, keeping
 * nothing between calls. Text fields go through the local Text helper, which makes a Null an empty
 * string before it is compared or joined. SatNotices builds its lines with NoticeLine, and the
 * finder dialog cuts them apart again by position and by the first colon, so that layout and the
 * dialog's parsing have to change together.
 */
#include "NoticeListQueries.h"

#include <fmt/format.h>

#include <algorithm>

#include "BasicRuntime.h"
#include "Connection.h"
#include "NoticeQueries.h"
#include "Recordset.h"

namespace nimbrel {
namespace {

constexpr int32_t kFirstNonListedId = 200000000;

std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

std::string Reason(const std::string& ntf_rsn) {
  if (ntf_rsn == "N") return "Notif";
  if (ntf_rsn == "C" || ntf_rsn == "D") return "Coord";
  if (ntf_rsn == "U") return "Res49";
  if (ntf_rsn == "A") return "API  ";
  if (ntf_rsn == "B") return "BSS  ";
  if (ntf_rsn == "P" || ntf_rsn == "F") return "FSS";
  return "?????";
}

}  // namespace

std::vector<std::string> NoticeListQueries::NoticeIds(Connection& cn, bool server) {
  std::vector<std::string> ids;
  auto rs = server ? cn.OpenRecordset("SELECT ntc_id, ntf_rsn FROM com_el WHERE st_cur = ? ORDER BY st_cur, d_rcv, ntc_id",
                                      RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value("07")})
                   : cn.OpenRecordset("SELECT ntc_id, ntf_rsn FROM com_el ORDER BY ntc_id", RecordsetType::Snapshot,
                                      LockType::ReadOnly, std::vector<Value>{});
  // The limit counts ids kept, not rows read: rows skipped below do not use up places, and the
  // loop reads on until the list is full or the rows end.
  for (; !rs->Eof() && ids.size() < kMaxListedIds; rs->MoveNext()) {
    const int32_t id = basic::CLng(rs->Field("ntc_id"));
    if (server) {
      const std::string rsn = basic::UCase(Text(rs->Field("ntf_rsn")));
      // A Null reason has become "" and is skipped here. Id 199999999 is kept and 200000000 is
      // not.
      if ((rsn != "C" && rsn != "N") || id >= kFirstNonListedId) continue;
    }
    ids.push_back(std::to_string(id));
  }
  return ids;
}

std::string NoticeListQueries::DbValType(Connection& cn) {
  const Value plan = cn.Scalar(
      "SELECT count(ntc_id) FROM notice WHERE prov = 'A30-30A' OR prov = 'A30B#8.1' OR plan_id IS NOT NULL");
  const Value all = cn.Scalar("SELECT count(ntc_id) FROM notice");
  const double plan_count = plan.IsNullOrEmpty() ? 0 : basic::CDbl(plan);
  const double all_count = all.IsNullOrEmpty() ? 0 : basic::CDbl(all);
  // With 5 of 5 notices counted as plan the answer is PLAN, with 0 of 5 NONPLAN, with 2 of 5 BOTH.
  // The test for all_count above zero keeps an empty table, where both counts are 0, from passing
  // as PLAN.
  if (plan_count == all_count && all_count > 0) return "PLAN";
  if (plan_count == 0) return "NONPLAN";
  return "BOTH";
}

// An empty result can mean a refused text, an unknown id, or a row with neither name. Callers pass
// in their current plan_notice, and it changes only once a row was found.
std::string NoticeListQueries::ShowNoticeInfo(Connection& cn, const std::string& id_text, bool& plan_notice) {
  // Only a whole number names a notice: rounding 126500003.6 would name another.
  const std::string digits = basic::Trim(id_text);
  // Nine digits at most keep the number within int32_t (999999999 is below 2147483647), so neither
  // stol nor the cast can overflow. Signs and decimal points fail the digit test.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  const auto id = static_cast<int32_t>(std::stol(digits));
  // Catches texts such as "000", which pass the digit test.
  if (id <= 0) return {};
  auto rs = cn.OpenRecordset("SELECT sat_name, stn_name, plan_id, prov FROM com_el WHERE ntc_id = ?",
                             RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(id)});
  if (rs->Eof()) return {};
  plan_notice = NoticeQueries::IsPlanKind(rs->Field("plan_id"), Text(rs->Field("prov")));
  const Value& stn = rs->Field("stn_name");
  return stn.IsNullOrEmpty() ? Text(rs->Field("sat_name")) : Text(stn);
}

std::vector<std::string> NoticeListQueries::SatNames(Connection& cn) {
  std::vector<std::string> names;
  auto rs = cn.OpenRecordset("SELECT DISTINCT sat_name FROM com_el WHERE sat_name IS NOT NULL ORDER BY sat_name",
                             RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{});
  for (; !rs->Eof(); rs->MoveNext()) names.push_back(Text(rs->Field("sat_name")));
  // The placeholder is an ordinary entry: if the user picks it, the finder looks it up like a
  // name.
  if (names.empty()) names.emplace_back("No satellite names");
  return names;
}

std::vector<std::string> NoticeListQueries::SatNotices(Connection& cn, const std::string& sat_name) {
  std::vector<std::string> lines;
  auto rs = cn.OpenRecordset(
      "SELECT ntc_id, ntf_rsn, ntc_type, long_nom, stn_name, sat_name FROM com_el WHERE sat_name = ? ORDER BY ntc_id",
      RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(basic::Trim(sat_name))});
  for (; !rs->Eof(); rs->MoveNext()) {
    lines.push_back(NoticeLine(basic::CLng(rs->Field("ntc_id")), rs->Field("ntf_rsn"), rs->Field("ntc_type"),
                               rs->Field("long_nom"), rs->Field("stn_name"), rs->Field("sat_name")));
  }
  return lines;
}

std::string NoticeListQueries::NoticeLine(int32_t ntc_id, const Value& ntf_rsn, const Value& ntc_type,
                                          const Value& long_nom, const Value& stn_name, const Value& sat_name) {
  // A Null type becomes "" and takes the last branch, which still writes the colon the finder
  // looks for.
  const std::string type = Text(ntc_type);
  std::string info;
  if (type == "N") {
    info = "NonGeo";
  } else if (type == "G") {
    // The two bytes are the degree sign in UTF-8, which QString::fromStdString expects. A Null
    // longitude leaves the brackets with the sign alone.
    info = "Geo (" + (long_nom.IsNullOrEmpty() ? std::string() : basic::Format(long_nom, "####.#0")) + "\xC2\xB0)";
  } else {
    info = type + ":" + (stn_name.IsNullOrEmpty() ? Text(sat_name) : Text(stn_name));
  }
  // Id 123456 with reason N and type N gives "000123456 Notif NonGeo"; the zero padding is what
  // lets the finder take a fixed nine characters.
  return fmt::format("{:09} {} {}", ntc_id, Reason(Text(ntf_rsn)), info);
}

}  // namespace nimbrel
