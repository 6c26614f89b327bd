#pragma once
// UserRole: who runs the program. The operator id comes from the account's
// login name (blanks removed, upper case, at most 8 characters; "NONAME"
// when the system knows none, or the name does not fit 19 characters). The
// bureau role belongs to accounts in the Unix group named by the setting
// [Nimbrel_V6] BureauGroup (default "ORVANE_USERS"); a request from the
// command line may lower the role but never raise it past the account's.
// Nothing here raises.

#include <string>

namespace nimbrel {

class IniFile;

class UserRole {
 public:
  static constexpr const char* kDefaultGroup = "ORVANE_USERS";

  static std::string OperId(const std::string& account_name);
  // Whether the process's account belongs to the group.
  static bool InGroup(const std::string& group_name);
  // "Y" for a bureau account, else "N".
  static std::string FoundRole(const IniFile& settings);
  // The role a run uses: `requested` (the qxuser key) when it is empty or
  // lowers the role; a request for "Y" that the account does not allow keeps
  // `found` and sets `refused`.
  static std::string Effective(const std::string& found, const std::string& requested, bool& refused);
};

}  // namespace nimbrel
