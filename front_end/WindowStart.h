#pragma once
// WindowStart: the interactive start of the program: the application
// object, the message boxes, the debug messages, the update check (which
// may end the program before the window shows), the operator id and role,
// and the main window. Only this path initialises Qt; the batch path never
// reaches it.

namespace nimbrel {

class WindowStart {
 public:
  // launcher_start: the program was started by the launcher ("INGRES").
  // Gives the program's exit status.
  // Without a display that answers (WindowDisplay) it says so and gives 2.
  static int Run(int& argc, char** argv, bool launcher_start);
};

}  // namespace nimbrel
