#pragma once
// EmissionDesignation: the designation of an emission, nine characters:
// the necessary bandwidth in characters 1 to 4 (three figures and a unit
// letter H, K, M or G standing where the decimal point is: "36M0" 36.0 MHz,
// "2K70" 2.70 kHz, "400H" 400 Hz), then the class of emission in 5 to 9.
//
// The one decoder of the necessary bandwidth lives here: the emission
// checks and FreqUnitFactor (NumericRoutines.h) both use it, so a
// designation means the same bandwidth everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// A designation is text in UTF-8, and its positions are characters, not
// bytes: the character at byte `at` (empty past the end; a byte that
// starts no well-formed character is one of its own), and how many
// characters a text has.
std::string_view CharacterAt(std::string_view text, size_t at);
size_t CharacterCount(std::string_view text);

// The unit letter of the bandwidth part and the number written around it.
struct DesignationBandwidth {
  char unit = 0;            // 'H', 'K', 'M' or 'G'
  std::string number_text;  // with the regional decimal sign where the letter stood
};

// The first of the first four characters, in position order, that is G, M,
// K or H (letter case counts) and the number text around it: letter first,
// the three characters after it; letter second or third, the characters
// before it, the regional decimal sign, the rest up to the fourth; letter
// fourth, the three before it. Nullopt without a unit letter.
std::optional<DesignationBandwidth> SplitDesignationBandwidth(std::string_view designation);

// The necessary bandwidth in kHz: the number read in single precision and
// brought to kHz, each step to a whole number taking the nearest, halves to
// the even one ("2K50" 2, "2K70" 3, "1M25" 1250, "36M0" 36000); hertz are
// made whole and then divided by 1000 dropping the rest ("400H" 0).
// Nullopt when there is no unit letter or the number text is no number.
std::optional<int32_t> NecessaryBandwidthKhz(std::string_view designation);

// One failed position of a designation: the rule and message it reports.
struct DesignationFinding {
  std::string rul_id;
  int16_t msg_seq_no = 1;
  bool operator==(const DesignationFinding&) const = default;
};

// Tests the nine positions in order against their allowed characters, each
// character with its spaces removed (a missing or blank position fails);
// one finding per failed position. Letter case counts. `no_f_at_5` takes F
// out of the allowed classes of position 5.
std::vector<DesignationFinding> DesignationPositionFindings(std::string_view designation, bool no_f_at_5 = false);

}  // namespace nimbrel
