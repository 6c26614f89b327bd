#pragma once
// WindowModule: opens the main window, which lives in its own module
// (nimbrel-window.so, the Qt side of the program) beside the program file,
// so that a batch run never maps a Qt library: the program itself links no
// Qt, and only a start without batch keys opens the module.
//
// The module is found by an absolute path made from the program's own file
// (/proc/self/exe), never from the current folder or a search path, so that
// nobody can slip another module in through where the program is started.

#include <string>

namespace nimbrel {

class WindowModule {
 public:
  // The module's file name, beside the program.
  static constexpr char kFileName[] = "nimbrel-window.so";
  // The name of the module's entry: int (int* argc, char** argv, int launcher_start).
  static constexpr char kEntryName[] = "nimbrel_window_run";

  // The module's absolute path: the program's folder and kFileName; "" when
  // the program's own file cannot be read.
  static std::string Path();

  // Opens the module and runs the window (WindowStart::Run) with the
  // program's arguments. Gives the program's exit status; 2 with the reason
  // on standard error when the module cannot be opened or has no entry.
  static int Run(int& argc, char** argv, bool launcher_start);
};

}  // namespace nimbrel
