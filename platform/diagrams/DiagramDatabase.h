#pragma once
// DiagramDatabase: the graphical antenna-diagram library as the rule library
// sees it. It holds, per notice, the antenna diagrams of the notice's beams
// with the network header (network name, notification reason,
// administration) and answers searches over nine keys.
//
// Life of one use: Init with the library's work folder, OpenDatabase, then
// any number of searches (SetFindRec followed by FindDiag; the items of the
// last search are read with GetFindResult and released with
// FreeFindResult), and Exit. Codes are those of the classic library: 0
// success, negative a failure (the constants below).
//
// A search names one key "?": the search lists the distinct values of that
// field among the diagrams that match the other keys; an empty key does not
// restrict. Keys may carry NUL characters at their end (the classic calls
// took NUL-terminated texts); they are ignored. Each listed item is a text:
//
//   listed field   item text
//   network name   "<network>"<reason>
//   notice id      "<ntc_id>"<reason><<adm>>
//   beam name      <beam><<emi_rcp>,<polariz>>
//   area number    <area_no><>
//   diagram type   <diag_type>
//
// (the outer angle brackets mark the placeholders; the others are written).
//
// One library per thread, reached through Current(): the default is the
// SQLite implementation; tests install their own with SetCurrent().
// Nothing here changes the process's current folder. Members never raise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace nimbrel {

// The nine search keys, in the order the classic search record took them.
struct DiagramSearch {
  std::string network;    // network (satellite) name
  std::string adm;        // administration
  std::string beam;       // beam name
  std::string emi_rcp;    // "E" or "R"
  std::string polariz;    // "C" or "X"
  std::string area_no;    // service area number as text
  std::string ntf_rsn;    // notification reason
  std::string diag_type;  // "CO", "GSO", "SA"
  std::string ntc_id;     // notice id as text
};

namespace hv {
constexpr int32_t kOk = 0;
constexpr int32_t kNotInitialised = -1;
constexpr int32_t kConfigError = -2;
constexpr int32_t kLocationError = -4;
constexpr int32_t kNotCompatible = -5;
constexpr int32_t kNotFound = -8;
constexpr int32_t kInitFailed = -15;
constexpr int32_t kInvalidSearch = -16;
constexpr int32_t kDatabaseError = -33;
}  // namespace hv

class DiagramDatabase {
 public:
  virtual ~DiagramDatabase() = default;

  // Makes the library ready. work_folder is the library's own folder (an
  // absolute path); it is checked, never made current.
  virtual int32_t Init(const std::string& work_folder) = 0;
  // Opens the diagram file base_name (without its extension) in folder
  // (ending in "/"); replaces a database opened before.
  virtual int32_t OpenDatabase(const std::string& base_name, const std::string& folder) = 0;
  // Takes the keys of the next search. The library may rewrite them (the
  // caller reads back what it left).
  virtual void SetFindRec(DiagramSearch& keys) = 0;
  // Runs the search last set: the number of items (> 0), 0 none, or a
  // failure code; makes its items current. return_info receives the
  // library's own detail value.
  virtual int32_t FindDiag(int32_t& return_info) = 0;
  // Item index (0 for the first) of the current search; false when there is
  // no such item.
  virtual bool GetFindResult(int32_t index, std::string& item) = 0;
  // Releases the items of the current search.
  virtual void FreeFindResult() = 0;
  // Closes the database and ends the library's use; Init starts it again.
  virtual void Exit() = 0;

  // The calling thread's library (created on first use).
  static std::shared_ptr<DiagramDatabase> Current();
  // Installs `library` for the calling thread (nullptr: a new default one on
  // next use) and returns the one it replaces.
  static std::shared_ptr<DiagramDatabase> SetCurrent(std::shared_ptr<DiagramDatabase> library);

  // True when a file name ends in ".sqlite" or ".db" (any case): the other
  // names a diagram file of SQLite may carry besides ".db3". Such a file is
  // given to OpenDatabase under its whole name, which the library keeps.
  static bool HasOwnExtension(std::string_view file_name);
};

}  // namespace nimbrel
