// The one symbol the window module shows the program (WindowModule.h): the
// module holds its own copy of everything else and exports nothing more.
#include "WindowStart.h"

extern "C" __attribute__((visibility("default"))) int nimbrel_window_run(int* argc, char** argv,
                                                                         int launcher_start) {
  return nimbrel::WindowStart::Run(*argc, argv, launcher_start != 0);
}
