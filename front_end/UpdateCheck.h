#pragma once
// UpdateCheck: whether a newer release of the program exists. The bureau
// publishes the newest build in a version-control file (the path is the
// setting [Nimbrel_V6] UpdateInfoFile; section [Nimbrel_V6], keys
// VersionSeqNo, VersionNoLit, UpdateComments, UpdateNotifySound,
// UpdateRequired). Nothing is fetched over the network, downloaded or run:
// the check only tells.
//
// The announcement sound is looked for in the program's own folder only:
// whatever folder the file names, its last component is taken, so a
// version file cannot make the program play (or hand the player) a file
// from elsewhere, and nothing depends on the current folder. Never raises.

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

class IniFile;

class UpdateCheck {
 public:
  static constexpr char kSection[] = "Nimbrel_V6";

  struct Outcome {
    bool newer = false;      // a newer build is announced
    bool required = false;   // the program must end after the message
    std::string text;        // the message, when newer
    std::string title;
    std::string sound;       // UpdateNotifySound as written; empty: none
  };

  // Check4NewerVersion without its side effects: what to tell.
  static Outcome Check4NewerVersion(const IniFile& version_file, int32_t my_version_seq,
                                    const std::string& my_version_lit);
  // The file of the announcement sound: program_dir + the last component of
  // `sound`, when that is an existing regular file.
  static std::optional<std::string> SoundFile(const std::string& program_dir, const std::string& sound);
  // Plays the sound, when there is one, with the player of [Nimbrel_V6]
  // SoundPlayer (an absolute path) without waiting for it. True when started.
  static bool PlaySound(const IniFile& settings, const std::string& program_dir, const std::string& sound);
};

}  // namespace nimbrel
