#include "BatchCommandLine.h"

#include <array>
#include <charconv>
#include <map>
#include <string_view>

namespace nimbrel {
namespace {

struct BatchKey {
  std::string_view key;
  bool required;
};

constexpr std::array<BatchKey, 11> kKeys = {{
    {"ntc_id", true},
    {"dbtype", true},
    {"dsn", true},
    {"dbname", true},
    {"halvexdbname", false},
    {"kadrixfix", true},
    {"strapopt", true},
    {"partmrg", true},
    {"skipapi", true},
    {"qxuser", false},
    {"frqovlopt", true},
}};

bool KnownKey(std::string_view key) {
  for (const BatchKey& entry : kKeys) {
    if (entry.key == key) return true;
  }
  return false;
}

bool ToInt16(const std::string& text, int16_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}

}  // namespace

BatchCommandLine BatchCommandLine::Parse(const std::vector<std::string>& args) {
  BatchCommandLine line;
  if (args.empty()) return line;
  if (args.size() == 1 && args[0] == "INGRES") {
    line.kind_ = Start::Launcher;
    return line;
  }
  line.kind_ = Start::Batch;

  std::map<std::string, std::string, std::less<>> values;
  for (const std::string& arg : args) {
    std::string_view rest(arg);
    while (true) {
      const size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      if (!item.empty()) {
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
          line.error_ = "item without '=': " + std::string(item);
          return line;
        }
        const std::string key(item.substr(0, eq));
        if (!KnownKey(key)) {
          line.error_ = "unknown key: " + key;
          return line;
        }
        if (!values.emplace(key, std::string(item.substr(eq + 1))).second) {
          line.error_ = "key given twice: " + key;
          return line;
        }
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  for (const BatchKey& entry : kKeys) {
    if (entry.required && !values.contains(entry.key)) {
      line.error_ = "missing key: " + std::string(entry.key);
      return line;
    }
  }

  BatchRequest& r = line.request_;
  auto take = [&values](std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  r.ntc_id = take("ntc_id");
  r.dbtype = take("dbtype");
  r.dsn = take("dsn");
  r.dbname = take("dbname");
  r.halvexdbname = take("halvexdbname");
  r.strapopt = take("strapopt");
  r.qxuser = take("qxuser");
  r.frqovlopt = take("frqovlopt");
  const std::array<std::pair<std::string_view, int16_t*>, 3> flags = {{
      {"kadrixfix", &r.kadrixfix}, {"partmrg", &r.partmrg}, {"skipapi", &r.skipapi}}};
  for (const auto& [key, target] : flags) {
    if (!ToInt16(take(key), *target)) {
      line.error_ = std::string(key) + " is not a whole number: '" + take(key) + "'";
      return line;
    }
  }
  return line;
}

}  // namespace nimbrel
