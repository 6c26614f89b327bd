#include "IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace nimbrel {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool HasControl(std::string_view s) {
  return s.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// One line of the file as the profile calls see it.
struct Parsed {
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string_view name;   // section name or key
  std::string_view value;  // entries only, trimmed, quotes kept
};

Parsed Parse(std::string_view raw) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  const std::string_view t = Trim(raw);
  if (t.empty() || t.front() == ';') return {};
  if (t.front() == '[') {
    const size_t close = t.find(']');
    return {Parsed::kSection, Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)), {}};
  }
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  return {Parsed::kEntry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// At most buffer_size - 1 bytes, never ending inside a UTF-8 sequence.
std::string Cut(std::string_view s, size_t buffer_size) {
  if (buffer_size == 0) return {};
  size_t n = buffer_size - 1;
  if (s.size() <= n) return std::string(s);
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n));
}

struct FileLines {
  std::vector<std::string> lines;  // without '\n'; a '\r' before it stays
  bool crlf = false;               // the file's own line end, for lines we add
};

// nullopt when the file exists but cannot be read. Read whole with one
// open and plain reads: the settings are read at every run, where a stream
// with its buffer and locale cost more than the file's few hundred bytes.
std::optional<FileLines> ReadLines(const std::string& path) {
  FileLines out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file there (nor a folder of its path): no entries.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // Lines as getline splits them: at '\n', the last one kept when the
  // file does not end with a line end.
  size_t pos = 0;
  while (pos < content.size()) {
    size_t eol = content.find('\n', pos);
    if (eol == std::string::npos) eol = content.size();
    out.lines.emplace_back(content, pos, eol - pos);
    pos = eol + 1;
  }
  out.crlf = !out.lines.empty() && !out.lines.front().empty() && out.lines.front().back() == '\r';
  return out;
}

// Where the entry `key` of `section` is: the section's header line (npos when
// absent), the key's line (npos when absent) and the line after the section's
// last entry or other non-blank line.
struct Place {
  size_t header = std::string::npos;
  size_t entry = std::string::npos;
  size_t end = std::string::npos;
};

Place Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  Place place;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Parsed p = Parse(lines[i]);
    if (place.header == std::string::npos) {
      if (p.kind == Parsed::kSection && SameName(p.name, section)) place.header = place.end = i;
      continue;
    }
    if (p.kind == Parsed::kSection) break;
    if (!Trim(lines[i]).empty() && Trim(lines[i]) != "\r") place.end = i;
    if (p.kind == Parsed::kEntry && place.entry == std::string::npos && SameName(p.name, key)) place.entry = i;
  }
  if (place.end != std::string::npos) ++place.end;
  return place;
}

std::optional<std::string_view> Lookup(const std::vector<std::string>& lines, std::string_view section,
                                       std::string_view key) {
  const Place place = Find(lines, section, key);
  if (place.entry == std::string::npos) return std::nullopt;
  return Unquote(Parse(lines[place.entry]).value);
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return ".";
}

// Writes content to path through a temporary file in the same folder and a
// rename; keeps the mode of a file that was there.
bool ReplaceFile(const std::string& path, const std::string& content) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::path(path);
  // Through a link, the file it points at is the one replaced.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  ec.clear();
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return false;
    ::chmod(folder.c_str(), 0700);
  }
  std::string pattern = (folder / (target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());  // mode 0600
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  struct stat old {};
  if (ok && ::stat(target.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::SettingsPath() {
  if (const char* ini = std::getenv("NIMBREL_INI"); ini != nullptr && *ini != '\0') return ini;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else {
    config = HomeFolder() + "/.config";
  }
  return config + "/nimbrel/QX_SOFT.ini";
}

std::string IniFile::SettingsFolder() {
  const std::filesystem::path path(SettingsPath());
  return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view default_value,
                               size_t buffer_size) const {
  const Wanted wanted[] = {{key, default_value}};
  return std::move(GetStrings(section, wanted, buffer_size).front());
}

std::vector<std::string> IniFile::GetStrings(std::string_view section, std::span<const Wanted> wanted,
                                             size_t buffer_size) const {
  const std::optional<FileLines> file = ReadLines(path_);
  std::vector<std::string> out;
  out.reserve(wanted.size());
  for (const Wanted& w : wanted) {
    std::optional<std::string_view> value;
    if (file) value = Lookup(file->lines, section, w.key);
    if (value) {
      out.push_back(Cut(*value, buffer_size));
      continue;
    }
    const size_t last = w.default_value.find_last_not_of(' ');
    out.push_back(
        Cut(last == std::string_view::npos ? std::string_view() : w.default_value.substr(0, last + 1), buffer_size));
  }
  return out;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int default_value) const {
  const std::optional<FileLines> file = ReadLines(path_);
  if (!file) return default_value;
  const std::optional<std::string_view> value = Lookup(file->lines, section, key);
  if (!value) return default_value;
  std::string_view v = Trim(*value);
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  if (HasControl(section) || HasControl(key) || HasControl(value)) return false;
  if (section.find(']') != std::string_view::npos || Trim(section).empty()) return false;
  if (Trim(key).empty() || key.find('=') != std::string_view::npos || Trim(key).front() == '[' ||
      Trim(key).front() == ';') {
    return false;
  }
  std::optional<FileLines> file = ReadLines(path_);
  if (!file) return false;
  std::vector<std::string>& lines = file->lines;
  const std::string eol = file->crlf ? "\r" : "";
  const Place place = Find(lines, section, key);

  if (value.empty()) {
    if (place.entry == std::string::npos) return true;  // nothing to remove
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place.entry));
  } else if (place.entry != std::string::npos) {
    // Keep the key as the file spells it and the line's own end.
    const std::string& old = lines[place.entry];
    const bool had_cr = !old.empty() && old.back() == '\r';
    lines[place.entry] = std::string(Parse(old).name) + "=" + std::string(value) + (had_cr ? "\r" : "");
  } else if (place.header != std::string::npos) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.end),
                 std::string(Trim(key)) + "=" + std::string(value) + eol);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty() && Trim(lines.back()) != "\r") lines.push_back(eol);
    lines.push_back("[" + std::string(Trim(section)) + "]" + eol);
    lines.push_back(std::string(Trim(key)) + "=" + std::string(value) + eol);
  }
  std::string content;
  for (const auto& line : lines) {
    content += line;
    content += '\n';
  }
  return ReplaceFile(path_, content);
}

}  // namespace nimbrel
