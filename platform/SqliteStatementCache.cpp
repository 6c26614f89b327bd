#include "SqliteStatementCache.h"

#include <sqlite3.h>

#include <cctype>

namespace nimbrel {

SqliteStatementCache::Entry SqliteStatementCache::Take(std::string_view sql) {
  auto it = idle_.find(sql);
  if (it == idle_.end()) return {};
  Entry entry = std::move(it->second);
  idle_.erase(it);
  ++reused_;
  return entry;
}

void SqliteStatementCache::Give(std::string sql, Entry entry) {
  if (entry.schema_generation != generation_) {
    sqlite3_finalize(entry.stmt);
    return;
  }
  if (idle_.size() >= kCapacity) Clear();
  idle_.emplace(std::move(sql), std::move(entry));
}

void SqliteStatementCache::Clear() noexcept {
  for (auto& [sql, entry] : idle_) sqlite3_finalize(entry.stmt);
  idle_.clear();
}

void SqliteStatementCache::SchemaChanging() noexcept {
  ++generation_;
  Clear();
}

bool SqliteStatementCache::ChangesSchema(std::string_view sql) noexcept {
  size_t i = 0;
  for (;;) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])) != 0) ++i;
    if (sql.substr(i, 2) == "--") {
      const size_t end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == "/*") {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else {
      break;
    }
  }
  auto starts = [&](std::string_view word) {
    if (sql.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
    }
    return true;
  };
  return starts("CREATE") || starts("DROP") || starts("ALTER") || starts("ROLLBACK");
}

}  // namespace nimbrel
