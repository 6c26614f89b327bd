#pragma once
// NoticeListQueries: the main window's reads of the notice database: the
// notice ids offered in the notice-id box (at most 51), the plan kind of a
// database file, the name of a notice typed in the box, and the two lists of
// the notice finder (satellite names, then one line per notice of a
// satellite). Values reach SQL as bound parameters, so a satellite name
// holding a quote is found like any other.
//
// Borrows the connection. Raises the database's errors (nimbrel::Error).

#include <cstdint>
#include <string>
#include <vector>

#include "Value.h"

namespace nimbrel {

class Connection;

class NoticeListQueries {
 public:
  static constexpr size_t kMaxListedIds = 51;

  // Ids for the notice-id box: on a server database the notices in status
  // "07" with reason "C" or "N" below 200000000 (by status, receipt date and
  // id); on a database file every notice by id.
  static std::vector<std::string> NoticeIds(Connection& cn, bool server);
  // "PLAN", "BOTH" or "NONPLAN" ("NONPLAN" for an empty notice table).
  static std::string DbValType(Connection& cn);
  // The station name of the notice, else its satellite name ("" for a text
  // that is not a whole number of at most 9 digits); sets
  // plan_notice when the notice has a summary row (left alone otherwise).
  static std::string ShowNoticeInfo(Connection& cn, const std::string& id_text, bool& plan_notice);
  // Satellite names of com_el, sorted; {"No satellite names"} when there is none.
  static std::vector<std::string> SatNames(Connection& cn);
  // One line per notice of the satellite, by id; empty when there is none.
  static std::vector<std::string> SatNotices(Connection& cn, const std::string& sat_name);
  // id + " " + reason + " " + information, as the finder lists it.
  static std::string NoticeLine(int32_t ntc_id, const Value& ntf_rsn, const Value& ntc_type, const Value& long_nom,
                                const Value& stn_name, const Value& sat_name);
};

}  // namespace nimbrel
