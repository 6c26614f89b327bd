#include "SqlText.h"

#include <cctype>

namespace nimbrel {

bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])) != 0) ++i;
  if (sql.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
  }
  const size_t end = i + word.size();
  return end == sql.size() || (std::isalnum(static_cast<unsigned char>(sql[end])) == 0 && sql[end] != '_');
}

}  // namespace nimbrel
