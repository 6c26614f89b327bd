/*
 * Edits and looks up data sources through the ODBC installer and the driver manager. Each function
 * checks its names before it calls either, and a refused name gives the same false or empty result
 * as a failed call. Writing, removing and reading an attribute hold a UserMode meanwhile; the
 * presence check walks the driver manager's list instead.
 */
#include "OdbcIni.h"

#include <odbcinst.h>

#include <string_view>
#include <vector>

#include "OdbcApi.h"

namespace nimbrel {

namespace {

constexpr const char* kFile = "odbc.ini";

// Switches the installer to the user's data sources for its lifetime and
// restores the mode it found.
class UserMode {
 public:
  UserMode() {
    if (!SQLGetConfigMode(&previous_)) previous_ = ODBC_BOTH_DSN;
    SQLSetConfigMode(ODBC_USER_DSN);
  }
  ~UserMode() { SQLSetConfigMode(previous_); }
  UserMode(const UserMode&) = delete;
  UserMode& operator=(const UserMode&) = delete;

 private:
  UWORD previous_ = ODBC_BOTH_DSN;
};

bool HasControl(std::string_view text) {
  // The length 3 keeps the leading NUL in the set: a view made from the literal alone would stop
  // there and be empty, matching nothing.
  return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

bool ValidName(std::string_view name) {
  return !name.empty() && !HasControl(name) && name.find_first_of("[]") == std::string_view::npos;
}

bool ValidKey(std::string_view key) {
  return !key.empty() && !HasControl(key) && key.find_first_of("[]=;") == std::string_view::npos &&
         key.front() != ' ';
}

}  // namespace

bool OdbcIni::WriteDsn(const std::string& dsn, const std::string& driver,
                       const std::map<std::string, std::string>& attributes) {
  if (!ValidName(dsn) || driver.empty() || HasControl(driver)) return false;
  // Every attribute is checked before the first write, so a bad last key leaves the file
  // untouched.
  for (const auto& [key, value] : attributes) {
    if (!ValidKey(key) || HasControl(value)) return false;
  }
  UserMode mode;
  if (!SQLWriteDSNToIni(dsn.c_str(), driver.c_str())) return false;
  for (const auto& [key, value] : attributes) {
    if (!SQLWritePrivateProfileString(dsn.c_str(), key.c_str(), value.c_str(), kFile)) {
      // Drops the whole data source rather than leave it with only some attributes.
      SQLRemoveDSNFromIni(dsn.c_str());
      return false;
    }
  }
  return true;
}

bool OdbcIni::RemoveDsn(const std::string& dsn) {
  if (!ValidName(dsn)) return false;
  UserMode mode;
  const bool removed = SQLRemoveDSNFromIni(dsn.c_str()) != 0;
  // Removing does not clear the installer's cache of profile strings, so the
  // old attributes would still be read back; a write (deleting the already
  // absent section) clears it.
  SQLWritePrivateProfileString(dsn.c_str(), nullptr, nullptr, kFile);
  return removed;
}

bool OdbcIni::IsDsnPresent(const std::string& dsn) {
  if (!ValidName(dsn)) return false;
  SQLHENV env = nullptr;
  try {
    env = odbc::Environment();
  } catch (const Error&) {
    return false;
  }
  const std::string wanted = odbc::Lower(dsn);
  SQLCHAR name[256];
  SQLCHAR description[512];
  // Only the first call may use this value: repeated, it would start the list over and return the
  // same entry forever.
  SQLUSMALLINT direction = SQL_FETCH_FIRST_USER;
  for (;;) {
    SQLSMALLINT name_length = 0;
    SQLSMALLINT description_length = 0;
    const SQLRETURN rc = SQLDataSources(env, direction, name, sizeof name, &name_length, description,
                                        sizeof description, &description_length);
    // The end of the list and an error both end here, as absent.
    if (!SQL_SUCCEEDED(rc)) return false;
    if (odbc::Lower(reinterpret_cast<const char*>(name)) == wanted) return true;
    direction = SQL_FETCH_NEXT;
  }
}

std::string OdbcIni::GetAttribute(const std::string& dsn, const std::string& key) {
  if (!ValidName(dsn) || !ValidKey(key)) return {};
  UserMode mode;
  std::vector<char> buffer(4096);
  const int length = SQLGetPrivateProfileString(dsn.c_str(), key.c_str(), "", buffer.data(),
                                                static_cast<int>(buffer.size()), kFile);
  if (length <= 0) return {};
  // The cap keeps the copy inside the buffer: a reported length of 5000 would give 4095
  // characters, leaving out the terminator.
  return std::string(buffer.data(), std::min<size_t>(static_cast<size_t>(length), buffer.size() - 1));
}

}  // namespace nimbrel
