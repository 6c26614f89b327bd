#include "BatchCommandLine.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "ShownText.h"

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

// Blanks and tabs around a key or an unquoted value are the typist's, not
// part of it ("ntc_id=5, dbname=/n.db3").
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An echoed piece of the line, in quotes, its control characters shown as
// escapes (a path may hold any byte).
std::string Quoted(std::string_view text) { return '\'' + ShownText::Escaped(text) + '\''; }

// A switch's value: an optional sign and decimal digits within 16 bits.
// Anything else (a fraction, text, a number out of range) is no switch.
std::optional<int16_t> SwitchValue(std::string_view text) {
  // from_chars takes a minus sign, not a plus.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  int16_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Whether value holds "key=" where another item would start ("1;dbtype=Access",
// "1 dbtype=Access"): a key after a character that cannot end a key, blanks
// allowed before the '='. "halvexdbname=" holds no "dbname=" so.
bool HoldsItemOf(std::string_view value, std::string_view key) {
  const auto part_of_key = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (size_t at = value.find(key); at != std::string_view::npos; at = value.find(key, at + 1)) {
    if (at == 0 || part_of_key(value[at - 1])) continue;
    const std::string_view after = Trimmed(value.substr(at + key.size()));
    if (after.starts_with('=')) return true;
  }
  return false;
}

}  // namespace

std::string BatchCommandLine::KeyList(bool required_only) {
  std::string list;
  for (const BatchKey& entry : kKeys) {
    if (required_only && !entry.required) continue;
    if (!list.empty()) list += ", ";
    list += entry.key;
  }
  return list;
}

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
        const std::string_view item = Trimmed(rest.substr(0, comma));
        if (!item.empty()) {
          line.error_ = "item without '=': " + Quoted(item);
          return line;
        }
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        continue;
      }
      const std::string key(Trimmed(rest.substr(0, eq)));
      rest.remove_prefix(eq + 1);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      std::string value;
      if (!rest.empty() && rest.front() == '"') {
        // A quoted value runs to its closing quote and may hold commas and
        // blanks of its own.
        const size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
          line.error_ = "the value of " + Quoted(key) + " has no closing '\"'";
          return line;
        }
        value = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        const size_t end = rest.find(',');
        if (!Trimmed(rest.substr(0, end)).empty()) {
          line.error_ = "text after the closing '\"' of " + Quoted(key);
          return line;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      } else {
        const size_t end = rest.find(',');
        value = std::string(Trimmed(rest.substr(0, end)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
      }
      if (!rest.empty()) rest.remove_prefix(1);  // the comma
      if (!KnownKey(key)) {
        line.error_ = "unknown key " + Quoted(key) + " (the keys: " + KeyList(false) + ")";
        return line;
      }
      if (!values.emplace(key, std::move(value)).second) {
        line.error_ = "key " + Quoted(key) + " given twice";
        return line;
      }
    }
  }
  // Every missing key at once: one correction, not one run per key.
  std::string missing;
  int missing_count = 0;
  for (const BatchKey& entry : kKeys) {
    if (entry.required && !values.contains(entry.key)) {
      if (!missing.empty()) missing += ", ";
      missing += entry.key;
      ++missing_count;
    }
  }
  if (missing_count > 0) {
    line.error_ = (missing_count == 1 ? "missing key: " : "missing keys: ") + missing;
    // A line parted by ';' or blanks reads as one item whose value holds the
    // rest: the keys are there, in the wrong place, and the user must learn
    // what parts items rather than add keys that are already given.
    std::string holders;
    for (const BatchKey& holder : kKeys) {
      const auto given = values.find(holder.key);
      if (given == values.end()) continue;
      for (const BatchKey& entry : kKeys) {
        if (entry.required && !values.contains(entry.key) && HoldsItemOf(given->second, entry.key)) {
          if (!holders.empty()) holders += ", ";
          holders += holder.key;
          break;
        }
      }
    }
    if (!holders.empty()) {
      line.error_ += " (found inside the value of " + holders +
                     ": items are parted by commas, not by ';' or blanks)";
    }
    return line;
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
                    ": " + Quoted(value);
      return line;
    }
  }
  // A switch is a whole number, 0 off and any other on: a launcher may
  // pass Basic's True (-1) or a check box's grey state (2).
  const std::array<std::pair<std::string_view, int16_t*>, 3> flags = {{
      {"kadrixfix", &r.kadrixfix}, {"partmrg", &r.partmrg}, {"skipapi", &r.skipapi}}};
  for (const auto& [key, target] : flags) {
    const std::string value = take(key);
    const std::optional<int16_t> number = SwitchValue(value);
    if (!number) {
      line.error_ = std::string(key) + " must be " + std::string(kSwitchValues) + " (0 off, any other on): " +
                    Quoted(value);
      return line;
    }
    *target = *number;
  }
  return line;
}

}  // namespace nimbrel
