#pragma once
// SavedEnv: puts an environment variable back, when it goes, as it was when
// it was made (set to its value, or unset), so that a test that points the
// settings or ODBC files elsewhere leaves the next test the process's own.

#include <cstdlib>
#include <optional>
#include <string>

namespace nimbrel::test {

class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) value_ = v;
  }
  // Saves the variable, then sets it to `value` for the object's lifetime.
  SavedEnv(const char* name, const std::string& value) : SavedEnv(name) { setenv(name, value.c_str(), 1); }
  ~SavedEnv() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SavedEnv(const SavedEnv&) = delete;
  SavedEnv& operator=(const SavedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

}  // namespace nimbrel::test
