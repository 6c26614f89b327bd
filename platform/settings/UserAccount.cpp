/*
 * Gives the override when one is set, else looks the account up anew at each call; one mutex
 * guards the override.
 */
#include "UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace nimbrel {
namespace {

struct Override {
  std::mutex mutex;
  std::optional<std::string> name;
};

Override& TheOverride() {
  static Override o;
  return o;
}

}  // namespace

std::string UserAccount::Name() {
  {
    Override& o = TheOverride();
    std::lock_guard lock(o.mutex);
    if (o.name) return *o.name;
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the entry did not fit: the buffer doubles, from 16384 to 32768 and so on, and
    // once it holds 1048576 bytes the error gives "".
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_name == nullptr) return {};
    // pw_name points into buffer, so the name is copied out before buffer goes.
    return found->pw_name;
  }
}

void UserAccount::OverrideName(std::string name) {
  Override& o = TheOverride();
  std::lock_guard lock(o.mutex);
  o.name = std::move(name);
}

void UserAccount::ClearOverride() {
  Override& o = TheOverride();
  std::lock_guard lock(o.mutex);
  o.name.reset();
}

}  // namespace nimbrel
