#pragma once
// What a run says, in the window as on the batch line, when the
// station-database fix tool it was asked to run does not run as it should:
// none is set up, the one set up cannot start, or it ends with a failure
// (here a script that exits 3). Each warning names the setting and how to
// set the tool up or leave it out; a failed tool is told by its exit code.
#include <string>
#include <vector>

namespace nimbrel::test {

struct FixToolWarning {
  std::string tool;     // what [KadrixFIXV6] EXEName names ("" for none)
  std::string warning;  // the one warning the run gives
};

// The three cases for the settings file `ini`, with the tools' paths. The
// way to leave the tool out is the one open to the user: the window's
// FixThings: Skip where it shows it (and on the batch line), else a batch
// line's kadrixfix=0.
inline std::vector<FixToolWarning> FixToolWarnings(const std::string& ini, const std::string& missing_tool,
                                                   const std::string& failing_tool, bool skip_shown = true) {
  const std::string setting = " ([KadrixFIXV6] EXEName of " + ini + ")";
  const std::string skip = skip_shown ? "skip the tool (FixThings: Skip, or kadrixfix=0 on a batch line)"
                                      : "validate on a batch line with kadrixfix=0 (only the bureau's role may skip "
                                        "the tool in the window)";
  const std::string remedy =
      "set EXEName to the tool's absolute path, or " + skip + " to end this message. This run goes on without the tool.";
  return {
      {"", "warning: KADRIXFIXDB not installed.  Please install it and try again. The station-database fix tool is "
           "named by [KadrixFIXV6] EXEName of " + ini + ", which is empty: " + remedy},
      {missing_tool, "warning: the station-database fix tool " + missing_tool + setting + " could not be started: " +
                         remedy},
      {failing_tool, "warning: the station-database fix tool " + failing_tool + setting +
                         " ended with exit code 3, which reports a failure. This run goes on with the notice "
                         "database as the tool left it."},
  };
}

}  // namespace nimbrel::test
