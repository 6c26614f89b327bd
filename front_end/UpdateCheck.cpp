/*
 * Compares the build number in a version file with the program's own, words the announcement and
 * starts its sound. Check4NewerVersion only fills an Outcome, whose sound is still the raw text of
 * the file. PlaySound has SoundFile reduce such a text to a file in the program's folder before a
 * player gets it.
 */
#include "UpdateCheck.h"

#include <sys/stat.h>

#include <cmath>

#include "BasicRuntime.h"
#include "DetachedProcess.h"
#include "IniFile.h"

namespace nimbrel {
namespace {

// The classic Str() of a whole number: a leading blank before a positive one.
std::string StrOf(int64_t n) { return n >= 0 ? ' ' + std::to_string(n) : std::to_string(n); }

}  // namespace

UpdateCheck::Outcome UpdateCheck::Check4NewerVersion(const IniFile& version_file, int32_t my_version_seq,
                                                     const std::string& my_version_lit) {
  Outcome outcome;
  const std::string seq_text = version_file.GetString(kSection, "VersionSeqNo", "");
  const double leading = seq_text.empty() ? 0 : basic::Val(seq_text);
  // An infinite or NaN number counts as build 0, since llround has no defined result for it.
  const int64_t new_seq = std::isfinite(leading) ? static_cast<int64_t>(std::llround(leading)) : 0;
  // An equal build is not newer: with 118 running, 118 returns the empty Outcome and 119 goes on.
  if (new_seq <= my_version_seq) return outcome;

  const std::string new_lit = version_file.GetString(kSection, "VersionNoLit", "");
  const std::string comments = version_file.GetString(kSection, "UpdateComments", "");
  outcome.newer = true;
  // StrOf puts a blank before the number, so build 118 reads "(build  118)" here and "( 118 )" in
  // the title.
  outcome.text = "NB!  There is a newer version of Nimbrel available!  You are currently using version " +
                 my_version_lit + " (build " + StrOf(my_version_seq) + ").\n\nTo update your Nimbrel software to version " +
                 new_lit + " (build " + StrOf(new_seq) + "), please run the Nimbrel setup from the m:drive.";
  if (!comments.empty()) outcome.text += "\n\n" + comments;
  outcome.title = "QX Nimbrel Version Control  (" + StrOf(my_version_seq) + " )";
  outcome.sound = version_file.GetString(kSection, "UpdateNotifySound", "");
  // Only "yes", in any case of letters, makes the update required; a missing key leaves it
  // optional.
  outcome.required = basic::LCase(version_file.GetString(kSection, "UpdateRequired", "")) == "yes";
  return outcome;
}

std::optional<std::string> UpdateCheck::SoundFile(const std::string& program_dir, const std::string& sound) {
  if (program_dir.empty() || sound.empty()) return std::nullopt;
  // Either separator: the version file comes from a Windows share.
  const size_t cut = sound.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? sound : sound.substr(cut + 1);
  // A text ending in a separator leaves no name, and "." or ".." would name a folder.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  std::string path = program_dir;
  if (path.back() != '/') path += '/';
  path += name;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return path;
}

bool UpdateCheck::PlaySound(const IniFile& settings, const std::string& program_dir, const std::string& sound) {
  const auto file = SoundFile(program_dir, sound);
  if (!file) return false;
  const std::string player = settings.GetString(kSection, "SoundPlayer", "");
  if (player.empty()) return false;
  // False covers a missing sound file, an unset player and a failed start alike.
  return DetachedProcess::Start(player, {*file}).Error() == 0;
}

}  // namespace nimbrel
