#include "PeerSession.h"

#include <iterator>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Statement.h"

namespace nimbrel {

namespace {

// What the login gave the session, as the message names it and as the
// server shows it: what the login set, and the rest of what a statement's
// answer rests on (where its names are looked up, how times, intervals and
// byte strings read and show, what its transaction sees of other
// sessions' work, whether row policies apply), each compared as the
// server showed it at the login, since some show otherwise than they are
// set (a time zone's name, the role).
struct Setting {
  const char* name;
  const char* shown_by;
};
constexpr Setting kSettings[] = {
    {"the role", "current_user"},
    {"default_transaction_read_only", "pg_catalog.current_setting('default_transaction_read_only')"},
    {"standard_conforming_strings", "pg_catalog.current_setting('standard_conforming_strings')"},
    {"statement_timeout", "pg_catalog.current_setting('statement_timeout')"},
    {"lock_timeout", "pg_catalog.current_setting('lock_timeout')"},
    {"DateStyle", "pg_catalog.current_setting('DateStyle')"},
    {"extra_float_digits", "pg_catalog.current_setting('extra_float_digits')"},
    {"search_path", "pg_catalog.current_setting('search_path')"},
    {"TimeZone", "pg_catalog.current_setting('TimeZone')"},
    {"IntervalStyle", "pg_catalog.current_setting('IntervalStyle')"},
    {"bytea_output", "pg_catalog.current_setting('bytea_output')"},
    {"default_transaction_isolation", "pg_catalog.current_setting('default_transaction_isolation')"},
    {"row_security", "pg_catalog.current_setting('row_security')"},
};

// The settings, read once the session has let go of its advisory locks
// (a lock a statement took for the session would hold off every other
// session asking for it for as long as the peer lives).
const std::string& SettingsQuery() {
  static const std::string sql = [] {
    std::string s = "SELECT ";
    for (const Setting& setting : kSettings) {
      if (&setting != kSettings) s += ", ";
      s += setting.shown_by;
    }
    return s + " FROM (SELECT pg_catalog.pg_advisory_unlock_all()) AS unlocked";
  }();
  return sql;
}

}  // namespace

PeerSession& PeerSession::OfThread() {
  thread_local PeerSession kept;
  return kept;
}

PeerSession::Settings PeerSession::Read(Connection& peer) {
  auto st = peer.Prepare(SettingsQuery());
  Settings out;
  if (!st->Step()) return out;
  for (int i = 0; i < static_cast<int>(std::size(kSettings)); ++i) {
    out.emplace_back(kSettings[i].name, basic::ToText(st->Get(i)));
  }
  while (st->Step()) {
  }
  return out;
}

void PeerSession::Know(Connection& peer) {
  if (peer_address_ == &peer && !peer_.expired()) return;
  Settings settings = Read(peer);
  peer_ = peer.weak_from_this();
  peer_address_ = &peer;
  kept_ = std::move(settings);
}

std::string PeerSession::Changed(Connection& peer) {
  const Settings now = Read(peer);
  if (peer_address_ != &peer || peer_.expired()) return "";  // nothing kept to compare with
  if (now.size() != kept_.size()) return "its settings could not be read";
  std::string changed;
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].second == kept_[i].second) continue;
    if (!changed.empty()) changed += "; ";
    changed += now[i].first + " is " + now[i].second + " where the login set " + kept_[i].second;
  }
  return changed;
}

}  // namespace nimbrel
