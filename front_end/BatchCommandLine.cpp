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
    while (!rest.empty()) {
      const size_t eq = rest.find('=');
      const size_t comma = rest.find(',');
      if (comma < eq || eq == std::string_view::npos) {
        const std::string_view item = rest.substr(0, comma);
        if (!item.empty()) {
          line.error_ = "item without '=': " + std::string(item);
          return line;
        }
        rest.remove_prefix(comma + 1);
        continue;
      }
      const std::string key(rest.substr(0, eq));
      rest.remove_prefix(eq + 1);
      std::string value;
      if (!rest.empty() && rest.front() == '"') {
        // A quoted value runs to its closing quote and may hold commas.
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
          line.error_ = "value without its closing '\"': " + key;
          return line;
        }
        value = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (!rest.empty() && rest.front() != ',') {
          line.error_ = "text after the closing '\"' of " + key;
          return line;
        }
      } else {
        const size_t end = rest.find(',');
        value = std::string(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      }
      if (!rest.empty()) rest.remove_prefix(1);  // the comma
      if (!KnownKey(key)) {
        line.error_ = "unknown key: " + key;
        return line;
      }
      if (!values.emplace(key, std::move(value)).second) {
        line.error_ = "key given twice: " + key;
        return line;
      }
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
  // Only the listed values: anything else would quietly turn an option off
  // or open the database the wrong way.
  const std::array<std::pair<std::string_view, std::array<std::string_view, 2>>, 3> choices = {{
      {"dbtype", {"Access", "Ingres"}}, {"strapopt", {"Y", "N"}}, {"frqovlopt", {"Y", "N"}}}};
  for (const auto& [key, allowed] : choices) {
    const std::string value = take(key);
    if (value != allowed[0] && value != allowed[1]) {
      line.error_ = std::string(key) + " must be " + std::string(allowed[0]) + " or " + std::string(allowed[1]) +
                    ": '" + value + "'";
      return line;
    }
  }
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
