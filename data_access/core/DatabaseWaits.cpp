/*
 * Turns two settings entries into a pair of waits and hands them to a connection. Read does the
 * parsing for its callers, which differ in what they do with a refused entry: FromSettings throws
 * its text, Problem returns it, and CurrentForMessage drops it and keeps the default. ApplyTo then
 * passes the waits on.
 */
#include "DatabaseWaits.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Error.h"
#include "IniFile.h"
#include "OdbcConnection.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

constexpr char kSection[] = "Database";
constexpr char kSource[] = "DatabaseWaits";

struct Entry {
  std::string_view key;
  int default_seconds;
  std::chrono::seconds DatabaseWaits::*wait;
};

// A new wait needs a row here and a field with the same default: Read leaves the field's own
// initializer in place and uses the row's number only in its message.
constexpr std::array<Entry, 2> kEntries = {{
    {"LockWaitSeconds", DatabaseWaits::kDefaultLockWaitSeconds, &DatabaseWaits::lock_wait},
    {"StatementTimeoutSeconds", DatabaseWaits::kDefaultStatementTimeoutSeconds, &DatabaseWaits::statement_timeout},
}};

// The seconds of a value: a whole number from 1 to kMaxSeconds (a sign of
// + and leading zeros allowed); nothing for any other value.
std::optional<int> WholeSeconds(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  int64_t seconds = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
    // Checked at each digit, so the value is at most 2147483 before the next multiplication and a
    // long run of digits cannot overflow: 2147483 passes, 2147484 is refused at its last digit.
    if (seconds > DatabaseWaits::kMaxSeconds) return std::nullopt;
  }
  if (seconds < 1) return std::nullopt;
  return static_cast<int>(seconds);
}

// The waits of the settings, a refused entry's the default; `problem`
// says why the first refused entry is refused, or stays "".
DatabaseWaits Read(const IniFile& settings, std::string& problem) {
  std::vector<IniFile::Wanted> wanted;
  for (const Entry& entry : kEntries) wanted.push_back({entry.key, ""});
  // Answers are matched to kEntries by position, so `wanted` must keep that order.
  const std::vector<std::string> values = settings.GetStrings(kSection, wanted);
  DatabaseWaits waits;
  for (size_t i = 0; i < kEntries.size(); ++i) {
    const Entry& entry = kEntries[i];
    const std::string& value = values[i];
    // Nothing after '=' is no entry, as the settings file's writer has it.
    if (value.empty()) continue;
    if (const std::optional<int> seconds = WholeSeconds(value)) {
      waits.*entry.wait = std::chrono::seconds(*seconds);
    } else if (problem.empty()) {
      problem = fmt::format(
          "The settings file {} holds [{}] {}={}: it must be a whole number of seconds from 1 to {} (without the "
          "entry it is {} s).",
          settings.Path(), kSection, entry.key, value, DatabaseWaits::kMaxSeconds, entry.default_seconds);
    }
  }
  return waits;
}

}  // namespace

DatabaseWaits DatabaseWaits::FromSettings(const IniFile& settings) {
  std::string problem;
  DatabaseWaits waits = Read(settings, problem);
  if (!problem.empty()) throw Error(err::kInvalidCall, kSource, problem);
  return waits;
}

DatabaseWaits DatabaseWaits::Current() { return FromSettings(IniFile::Settings()); }

DatabaseWaits DatabaseWaits::CurrentForMessage() noexcept {
  try {
    std::string problem;
    return Read(IniFile::Settings(), problem);
  } catch (...) {
    // Anything thrown while reading gives both defaults; letting it out of a noexcept function
    // would end the program.
    return DatabaseWaits();
  }
}

std::string DatabaseWaits::Problem(const IniFile& settings) {
  std::string problem;
  Read(settings, problem);
  return problem;
}

void DatabaseWaits::ApplyTo(Connection& cn) const {
  // A connection of neither type is left as it is.
  if (auto* file = dynamic_cast<SqliteConnection*>(&cn)) file->SetWaits(lock_wait, statement_timeout);
  if (auto* server = dynamic_cast<OdbcConnection*>(&cn)) server->SetWaits(lock_wait, statement_timeout);
}

}  // namespace nimbrel
