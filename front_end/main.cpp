// nimbrel: validates a notice from the main window or, given batch keys, from
// the command line.
#include <cstdio>
#include <cstring>

namespace {

void PrintUsage() {
  std::puts(
      "usage: nimbrel [ntc_id=NNNNNNNNN dbtype=... dbname=FILE|dsn=NAME ...]\n"
      "       nimbrel --version");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("nimbrel %s\n", NIMBREL_VERSION);
    return 0;
  }
  std::printf("nimbrel %s\n", NIMBREL_VERSION);
  PrintUsage();
  return 0;
}
