/*
 * Words the refusals for a settings file that cannot serve, with its path escaped. Problem
 * examines the file itself, from its existence down to its text, and returns at the first fault.
 * NoEntry and NamedBy read nothing and only word a fault of a [GLOBAL] entry that the caller has
 * found.
 */
#include "SettingsFileCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "BasicRuntime.h"
#include "IniFile.h"
#include "ShownText.h"

namespace nimbrel {

std::string SettingsFileCheck::Problem(const IniFile& settings) {
  const std::string shown = ShownText::Escaped(settings.Path());
  std::error_code ec;
  const auto status = std::filesystem::status(settings.Path(), ec);
  if (!std::filesystem::exists(status)) {
    return "The settings file " + shown +
           " does not exist (looked for at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/QX_SOFT.ini, else "
           "~/.config/nimbrel/QX_SOFT.ini).";
  }
  // Asked before the opening, because on Linux a folder can be opened for reading and fails only
  // at the read.
  if (std::filesystem::is_directory(status)) return "The settings file " + shown + " is a folder, not a file.";
  std::ifstream in(settings.Path(), std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    return "The settings file " + shown + " cannot be read: " + std::strerror(errno) + ".";
  }
  bool has_section = false;
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the text's size: for "[GLOBAL]" alone end is 8 and at
    // becomes 9, which ends the loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = basic::Trim(text.substr(at, end - at));
    has_section = has_section || line.starts_with('[');
    at = end + 1;
  }
  // An empty file has no section and is refused here; a NUL byte refuses even a text with a
  // section line.
  if (text.find('\0') != std::string::npos || !has_section) {
    return "The settings file " + shown + " is not a settings file: it holds no [section] lines of text.";
  }
  return {};
}

std::string SettingsFileCheck::NoEntry(const IniFile& settings, std::string_view what, std::string_view key) {
  return fmt::format("The settings file {} names no {}: [GLOBAL] {} is missing or empty.",
                     ShownText::Escaped(settings.Path()), what, key);
}

std::string SettingsFileCheck::NamedBy(std::string_view problem, std::string_view key, const IniFile& settings) {
  // Drops the full stop so that the sentence ends after the added bracket.
  if (problem.ends_with('.')) problem.remove_suffix(1);
  return fmt::format("{} (named by [GLOBAL] {} of {}).", problem, key, ShownText::Escaped(settings.Path()));
}

}  // namespace nimbrel
