#pragma once
// UserAccount: the account the process runs as, in place of the network
// user name of the classic platform: the login name of the effective user
// id, from the system's user database.
//
// Tests can put a name of their own in place of the account's (an empty
// name stands for an account the system cannot name); that override is
// process-wide and ends with ClearOverride(). Nothing here raises.

#include <optional>
#include <string>

namespace nimbrel {

class UserAccount {
 public:
  UserAccount() = delete;

  // The login name, as the system spells it; "" when the system knows no
  // name for the effective user id.
  static std::string Name();

  static void OverrideName(std::string name);
  static void ClearOverride();
};

}  // namespace nimbrel
