#include "DatabaseWaits.h"

#include "IniFile.h"
#include "OdbcConnection.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

constexpr char kSection[] = "Database";

std::chrono::seconds Seconds(const IniFile& settings, const char* key, int default_value) {
  const int value = settings.GetInt(kSection, key, default_value);
  return std::chrono::seconds(value > 0 ? value : default_value);
}

}  // namespace

DatabaseWaits DatabaseWaits::FromSettings(const IniFile& settings) {
  DatabaseWaits waits;
  waits.lock_wait = Seconds(settings, "LockWaitSeconds", kDefaultLockWaitSeconds);
  waits.statement_timeout = Seconds(settings, "StatementTimeoutSeconds", kDefaultStatementTimeoutSeconds);
  return waits;
}

DatabaseWaits DatabaseWaits::Current() { return FromSettings(IniFile::Settings()); }

void DatabaseWaits::ApplyTo(Connection& cn) const {
  if (auto* file = dynamic_cast<SqliteConnection*>(&cn)) file->SetWaits(lock_wait, statement_timeout);
  if (auto* server = dynamic_cast<OdbcConnection*>(&cn)) server->SetWaits(lock_wait, statement_timeout);
}

}  // namespace nimbrel
