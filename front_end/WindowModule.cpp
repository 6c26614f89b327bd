/*
 * Loads the window's shared module from the folder of the running executable and passes control to
 * its entry function. Path works out the file name, and Run stops with a message and 2 at the
 * first step that fails: no path, no module or no entry. Otherwise the entry's result is returned
 * unchanged.
 */
#include "WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace nimbrel {

std::string WindowModule::Path() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink adds no terminating zero and cuts long paths silently, so a result that fills all
  // 4096 bytes counts as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "";
  std::string program(buffer.data(), static_cast<size_t>(n));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "";
  // The slash is kept: /opt/app/nimbrel gives /opt/app/nimbrel-window.so.
  return program.substr(0, slash + 1) + kFileName;
}

int WindowModule::Run(int& argc, char** argv, bool launcher_start) {
  const std::string path = Path();
  if (path.empty()) {
    std::fputs("nimbrel: the program cannot find its own file, so not the main window's module either; give the "
               "batch keys for a run without a window (see --help)\n",
               stderr);
    return 2;
  }
  // The module stays open until the program ends: Qt's objects may still be
  // torn down at exit.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr,
                 "nimbrel: the main window's module cannot be opened (%s); it belongs beside the program. Give the "
                 "batch keys for a run without a window (see --help)\n",
                 dlerror());
    return 2;
  }
  using Entry = int (*)(int*, char**, int);
  // dlsym carries no type, so Entry must match the module's function exactly.
  auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName));
  if (entry == nullptr) {
    std::fprintf(stderr, "nimbrel: %s has no entry %s: it is not this program's window module\n", path.c_str(),
                 kEntryName);
    return 2;
  }
  return entry(&argc, argv, launcher_start ? 1 : 0);
}

}  // namespace nimbrel
