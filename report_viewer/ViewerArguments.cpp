/*
 * Turns the viewer's arguments into a database name and a notice id. Parse joins them with commas,
 * cuts the line at every comma, and lets KeyOf decide whether a piece opens a new item or
 * continues the value before it. The items are then read in order, so a later DB or ID replaces an
 * earlier one.
 */
#include "ViewerArguments.h"

#include <array>
#include <cctype>
#include <string_view>

namespace nimbrel {
namespace {

constexpr char kUsage[] = "The viewer is started as: nimbrel-viewer \" DB=<database>,ID=<notice id>,QQ=12,GO=Yes\"";
// Compared with upper-cased text, so a key must stand here in capitals. A key left out would run
// into the item before it: without GO, the usual line would give QQ the value "12,GO=Yes" and be
// refused.
constexpr std::array<std::string_view, 4> kKeys = {"DB", "ID", "QQ", "GO"};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The key a piece starts with ("" for none), after blanks before it.
std::string KeyOf(std::string_view piece, size_t& value_at) {
  size_t at = 0;
  while (at < piece.size() && piece[at] == ' ') ++at;
  const size_t eq = piece.find('=', at);
  if (eq == std::string_view::npos) return "";
  const std::string key = Upper(piece.substr(at, eq - at));
  for (std::string_view known : kKeys) {
    if (key == known) {
      value_at = eq + 1;
      return key;
    }
  }
  return "";
}

}  // namespace

ViewerArguments ViewerArguments::Parse(const std::vector<std::string>& args) {
  ViewerArguments parsed;
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : ",") + a;

  std::vector<std::pair<std::string, std::string>> items;
  size_t from = 0;
  while (from <= line.size()) {
    size_t comma = line.find(',', from);
    if (comma == std::string::npos) comma = line.size();
    const std::string_view piece(line.data() + from, comma - from);
    size_t value_at = 0;
    const std::string key = KeyOf(piece, value_at);
    if (!key.empty()) {
      items.emplace_back(key, std::string(piece.substr(value_at)));
    } else if (!items.empty()) {
      // Puts back the comma the cut removed: "DB=a,b.db,ID=7" gives the pieces "DB=a", "b.db" and
      // "ID=7", and the second makes the database "a,b.db".
      items.back().second.append(",").append(piece);
    } else if (piece.find_first_not_of(' ') != std::string_view::npos) {
      parsed.error_ = kUsage;
      return parsed;
    }
    from = comma + 1;
  }

  std::string id;
  for (const auto& [key, value] : items) {
    if (key == "DB") parsed.database_ = value;
    if (key == "ID") id = value;
    if (key == "QQ" && value != "12") {
      parsed.error_ = "Query QQ=" + value + " is not known here: this viewer shows the validation report (QQ=12).";
      return parsed;
    }
  }
  if (parsed.database_.empty()) {
    parsed.error_ = std::string("No database was given (DB=). ") + kUsage;
  } else if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) {
    parsed.error_ = "The notice id '" + id + "' is not a notice id: at most 9 digits. " + kUsage;
  } else {
    // Cannot overflow: the check above lets through at most nine digits, so 999999999 is the
    // largest id.
    parsed.ntc_id_ = std::stoi(id);
  }
  return parsed;
}

}  // namespace nimbrel
