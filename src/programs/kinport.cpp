// kinport: a data file set to and from GEDCOM, and a check of its files.
// With no arguments (as the driver starts it for menu item 3) it shows its
// menu in the terminal; with a command it works on the command line.
#include <cstdio>

#include "interchange/kinportCommand.h"
#include "interchange/kinportMenu.h"
#include "platform/console.h"
#include "store/dataSetStart.h"
#include "store/setName.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    if (const rw::SettingsLoad loaded = rw::loadSettings(); loaded.refused()) {
      std::fprintf(stderr, "kinport: %s\n", rw::setNameRefusal(loaded.refusedBaseName).c_str());
      return rw::kRefusedStartStatus;
    }
    rw::platform::TerminalSession session;
    return rw::interchange::runKinportMenu();
  }
  // Line mode: disk space messages reach a shell or a script.
  rw::platform::useLineConsole();
  return rw::interchange::kinportMain(argc, argv);
}
