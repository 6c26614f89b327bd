#pragma once
// IniFile: one settings file in the classic profile format, read and written
// with the semantics of the classic profile-string calls:
//
//   [Section]
//   Key=Value
//   ; comment
//
// Sections and keys match without regard to case (ASCII). A value is read
// with the blanks around it removed and, when it is wrapped in a pair of
// matching quotes, without them. The first of two equal sections or keys wins.
// A missing file or entry gives the caller's default.
//
// The shared settings file is QX_SOFT.ini, at $NIMBREL_INI, else
// $XDG_CONFIG_HOME/nimbrel/QX_SOFT.ini, else ~/.config/nimbrel/QX_SOFT.ini.
//
// Writing rewrites the whole file through a temporary file and a rename, so
// that a failed write leaves the old file as it was; a new file is readable by
// its owner only (settings may hold passwords). Lines the write does not
// touch (comments, other sections, the line ends) stay as they were. Writes
// report failure by their result and never raise; reads never fail.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class IniFile {
 public:
  // The buffer of the classic calls: at most kDefaultBuffer - 1 characters come back.
  static constexpr size_t kDefaultBuffer = 200;

  explicit IniFile(std::string path);

  // Where QX_SOFT.ini lives (see above); the file need not exist.
  static std::string SettingsPath();
  // The folder of SettingsPath(), where settings files named without a folder live.
  static std::string SettingsFolder();
  static IniFile Settings() { return IniFile(SettingsPath()); }

  const std::string& Path() const noexcept { return path_; }

  // The value of key in section, or default_value (without its trailing
  // blanks) when the file, the section or the key is absent. The result is
  // cut to buffer_size - 1 bytes, never inside a UTF-8 character; a
  // buffer_size of 0 gives "". A key present with nothing after '=' gives "".
  std::string GetString(std::string_view section, std::string_view key, std::string_view default_value,
                        size_t buffer_size = kDefaultBuffer) const;

  // One key of GetStrings, with the value given when it is absent.
  struct Wanted {
    std::string_view key;
    std::string_view default_value;
  };
  // What GetString gives for each key of section, in order, from one
  // reading of the file: a caller that needs several settings at once (the
  // regional settings, at every run) opens and parses the file once.
  std::vector<std::string> GetStrings(std::string_view section, std::span<const Wanted> wanted,
                                      size_t buffer_size = kDefaultBuffer) const;

  // The leading whole number of the value (an optional sign, then digits); 0
  // when the value starts with no number; default_value when the key is absent.
  int GetInt(std::string_view section, std::string_view key, int default_value) const;

  // Sets key in section to value, adding the section and the key when they
  // are missing and creating the file and its folder when needed. An empty
  // value removes the key. False, with the file unchanged, when the file
  // cannot be written or when section, key or value hold a line break or a
  // NUL, the section a ']', or the key a '=' (or is empty or starts with '[' or ';').
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  std::string path_;
};

}  // namespace nimbrel
