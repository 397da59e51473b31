// The batch driver: runs the menu program and starts what the user chose,
// until the menu says quit. Programs are found beside this executable; the
// data files are those of the current directory.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"

namespace {

// The menu program is not built yet: go straight to data entry.
constexpr bool kMenuReady = false;

// Only the programs beside this executable are run, never one of the same
// name in the data folder. -1 when it could not start.
int runProgram(const std::string& name, const std::vector<std::string>& args) {
  const std::string folder = rw::platform::programFolder();
  const int status = folder.empty() ? -1 : rw::platform::dos().spawn(folder + "/" + name, args);
  if (status < 0) std::fprintf(stderr, "ROOTWEAVE: cannot start %s\n", (folder + "/" + name).c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!kMenuReady) return runProgram("kindesk", {}) < 0 ? 1 : 0;

  std::vector<std::string> menuArgs;
  if (argc > 1) menuArgs.push_back(argv[1]);  // START on the first run
  for (;;) {
    int choice = runProgram("kinmenu", menuArgs);
    menuArgs.clear();
    switch (choice) {
      case 0:
        return 0;
      case 101:
        runProgram("kindesk", {});
        break;
      case 102:
      case 103:
      case 104:
        std::fputs("That menu item belongs to a program outside ROOTWEAVE.\n", stderr);
        rw::platform::clock().sleepMilliseconds(2000);
        break;
      default:
        std::fprintf(stderr, "ROOTWEAVE: the menu program ended with status %d\n", choice);
        return 1;
    }
  }
}
