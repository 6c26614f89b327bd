#pragma once
// BatchCommandLine: reads the program's arguments. No arguments, or exactly
// the launcher's word "INGRES", mean an interactive start; anything else is a
// batch request: items "key=value" separated by commas, spread over one or
// more arguments (each argument ends an item as a comma does, so a file path
// holding blanks stays whole when it is one argument). A value in double
// quotes runs to its closing quote and may hold commas (dbname="/a,b/n.db3");
// the quotes are not part of it.
//
// Keys are matched whole and case-sensitively: "dbname" is never found
// inside "halvexdbname", and items may come in any order. Blanks and tabs
// around a key or an unquoted value are ignored. A key that is not known,
// given twice, or an item without "=" makes the line invalid; so does a
// missing required key (all of them named at once, with the keys whose
// value holds one, as a line parted by ';' or blanks leaves it), a switch (kadrixfix,
// partmrg, skipapi) that is not a whole number within 16 bits (0 is off,
// any other number on), a dbtype other than Access or Ingres,
// and a strapopt or frqovlopt other than Y or N (exactly so written). Parse
// never raises: an invalid line comes back with the reason in `error`, in
// the user's words, every piece of the line it quotes escaped (ShownText).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

struct BatchRequest {
  std::string ntc_id;
  std::string dbtype;
  std::string dsn;
  std::string dbname;
  std::string halvexdbname;   // empty: no graphical-database cross-check
  int16_t kadrixfix = 0;
  std::string strapopt;
  int16_t partmrg = 0;
  int16_t skipapi = 0;
  std::string qxuser;         // empty: the role found at start-up
  std::string frqovlopt;
};

class BatchCommandLine {
 public:
  enum class Start { Interactive, Launcher, Batch };

  // What a switch (kadrixfix, partmrg, skipapi) takes, for the refusal and
  // the program's help alike.
  static constexpr std::string_view kSwitchValues = "a whole number from -32768 to 32767";

  // args: the arguments after the program name.
  static BatchCommandLine Parse(const std::vector<std::string>& args);
  // The keys in their usual order, joined by ", " (only the required ones
  // when asked).
  static std::string KeyList(bool required_only);

  Start Kind() const noexcept { return kind_; }
  bool Valid() const noexcept { return error_.empty(); }
  // Why the batch line is invalid; empty when it is valid.
  const std::string& Error() const noexcept { return error_; }
  const BatchRequest& Request() const noexcept { return request_; }

 private:
  Start kind_ = Start::Interactive;
  std::string error_;
  BatchRequest request_;
};

}  // namespace nimbrel
