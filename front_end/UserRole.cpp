/*
 * Derives an operator id from a login name and settles the bureau role in two steps: FoundRole
 * turns InGroup's answer about the running process into a letter, which Effective then weighs
 * against the requested role.
 */
#include "UserRole.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "BasicRuntime.h"
#include "IniFile.h"

namespace nimbrel {
namespace {

// The classic user-name buffer held 20 characters with its terminator.
constexpr size_t kNameBuffer = 20;
constexpr size_t kOperIdLength = 8;

}  // namespace

std::string UserRole::OperId(const std::string& account_name) {
  // The length is tested on the untrimmed name, so blanks count: 19 characters pass, 20 give
  // "NONAME".
  if (basic::Trim(account_name).empty() || account_name.size() >= kNameBuffer) return "NONAME";
  std::string id = account_name;
  // Blanks go before the cut, so "Ann Lee Smith" gives "ANNLEESM".
  id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
  return basic::UCase(id.substr(0, kOperIdLength));
}

bool UserRole::InGroup(const std::string& group_name) {
  if (group_name.empty()) return false;
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  // An unknown group returns 0 with `found` null, so both are tested; a lookup error also counts
  // as not belonging.
  if (getgrnam_r(group_name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return false;
  }
  const gid_t gid = found->gr_gid;
  // getgroups need not list the effective group, hence this separate test.
  if (getegid() == gid || getgid() == gid) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

std::string UserRole::FoundRole(const IniFile& settings) {
  return InGroup(settings.GetString("Nimbrel_V6", "BureauGroup", kDefaultGroup)) ? "Y" : "N";
}

std::string UserRole::Effective(const std::string& found, const std::string& requested, bool& refused) {
  refused = false;
  if (requested.empty()) return found;
  if (requested == "Y" && found != "Y") {
    refused = true;
    return found;
  }
  return requested;
}

}  // namespace nimbrel
