#include "EmissionDesignation.h"

#include <cmath>
#include <cstring>

#include "EngineText.h"

namespace nimbrel {
namespace {

// Nearest whole number, halves to the even one.
double WholeHalfEven(double x) { return std::nearbyint(x); }

// The characters a position allows: the listed letters, and ranges "a-z".
struct Position {
  const char* allowed;
  const char* rul_id;
  int16_t msg_seq_no;
};

// Ranges are written out; a comma is allowed at every position (the lists
// separate their members with it).
constexpr Position kPositions[9] = {
    {"123456789,H", "3.1", 1},
    {"0123456789,HKMG", "3.2", 1},
    {"0123456789,HKMG", "3.2", 2},
    {"0123456789,HKMG", "3.2", 3},
    {"ABCDFGHJKLMNPQRVWX,", "4.1", 1},
    {"0123789X,", "4.2", 1},
    {"ABCDEFNWX,", "4.3", 1},
    {"ABCDEFGHIJKLMNWX,-", "4.4", 1},
    {"NCFTWX,-", "4.5", 1},
};

// The bytes of the first `n` characters of a UTF-8 text (a byte that starts
// no well-formed character counts as one).
size_t BytesOfCharacters(std::string_view text, size_t n) {
  size_t at = 0;
  for (size_t k = 0; k < n && at < text.size(); ++k) at += CharacterAt(text, at).size();
  return at;
}

}  // namespace

std::string_view CharacterAt(std::string_view text, size_t at) {
  if (at >= text.size()) return {};
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (at + length > text.size()) return text.substr(at, 1);
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return text.substr(at, 1);
  }
  return text.substr(at, length);
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += CharacterAt(text, at).size()) ++count;
  return count;
}

std::optional<DesignationBandwidth> SplitDesignationBandwidth(std::string_view designation) {
  const std::string_view part = designation.substr(0, BytesOfCharacters(designation, 4));
  const size_t u = part.find_first_of("GMKH");
  if (u == std::string_view::npos) return std::nullopt;
  const std::string sign(engine::RegionalDecimal());
  const auto chars = [&](size_t from, size_t to) {  // 0-based, to exclusive, within the four
    from = std::min(from, part.size());
    to = std::min(to, part.size());
    return std::string(part.substr(from, to > from ? to - from : 0));
  };
  DesignationBandwidth out;
  out.unit = part[u];
  switch (u) {
    case 0: out.number_text = chars(1, 4); break;
    case 1: out.number_text = chars(0, 1) + sign + chars(2, 4); break;
    case 2: out.number_text = chars(0, 2) + sign + chars(3, 4); break;
    default: out.number_text = chars(0, 3); break;
  }
  return out;
}

std::optional<int32_t> NecessaryBandwidthKhz(std::string_view designation) {
  const auto split = SplitDesignationBandwidth(designation);
  if (!split) return std::nullopt;
  const auto number = engine::RegionalNumber(split->number_text);
  if (!number) return std::nullopt;
  // The designation states three figures: single precision holds them, and
  // reading in it keeps "1M23" at 1230 kHz where a double would not change.
  const float n = static_cast<float>(*number);
  double khz = 0;
  switch (split->unit) {
    case 'H': khz = std::trunc(WholeHalfEven(n) / 1000); break;
    case 'K': khz = WholeHalfEven(n); break;
    case 'M': khz = WholeHalfEven(static_cast<float>(n * 1000.0f)); break;
    default: khz = WholeHalfEven(static_cast<float>(n * 1000.0f * 1000.0f)); break;
  }
  return static_cast<int32_t>(khz);
}

std::vector<DesignationFinding> DesignationPositionFindings(std::string_view designation, bool no_f_at_5) {
  std::vector<DesignationFinding> out;
  size_t at = 0;
  for (size_t p = 0; p < 9; ++p) {
    // Positions are characters: one of several bytes is allowed nowhere.
    const std::string_view character = CharacterAt(designation, at);
    at += character.size();
    const char c = character.size() == 1 ? character[0] : character.empty() ? ' ' : '\x80';
    const char* allowed = kPositions[p].allowed;
    bool fits = c != ' ' && c != '\0' && std::strchr(allowed, c) != nullptr;
    if (p == 4 && no_f_at_5 && c == 'F') fits = false;
    if (!fits) out.push_back({kPositions[p].rul_id, kPositions[p].msg_seq_no});
  }
  return out;
}

}  // namespace nimbrel
