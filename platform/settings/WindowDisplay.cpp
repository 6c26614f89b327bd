#include "WindowDisplay.h"

#include <cstdlib>
#include <string_view>

namespace nimbrel {

bool WindowDisplay::Available() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') {
    const std::string_view name = platform;
    return !name.starts_with("offscreen") && !name.starts_with("minimal");
  }
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace nimbrel
