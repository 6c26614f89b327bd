/*
 * Maps lower-cased data source names to database files in one process-wide table, where every
 * operation folds the name first and then works under the table's mutex.
 */
#include "ProcessDataSources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace nimbrel {
namespace {

std::string Key(const std::string& dsn) {
  std::string key = dsn;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

struct Sources {
  std::mutex mutex;
  std::map<std::string, std::string> files;
};

// Built on first use, which the language makes happen once even when threads race to it.
Sources& All() {
  static Sources sources;
  return sources;
}

}  // namespace

void ProcessDataSources::Add(const std::string& dsn, const std::string& file) {
  Sources& s = All();
  const std::lock_guard lock(s.mutex);
  s.files[Key(dsn)] = file;
}

bool ProcessDataSources::Remove(const std::string& dsn) {
  Sources& s = All();
  const std::lock_guard lock(s.mutex);
  return s.files.erase(Key(dsn)) > 0;
}

std::optional<std::string> ProcessDataSources::File(const std::string& dsn) {
  Sources& s = All();
  const std::lock_guard lock(s.mutex);
  const auto it = s.files.find(Key(dsn));
  if (it == s.files.end()) return std::nullopt;
  // The text is copied while the lock is held, so a later Add or Remove cannot disturb the
  // caller's result.
  return it->second;
}

}  // namespace nimbrel
