// kinbook: the address book of a data file set. With no arguments (as the
// driver starts it for menu item 4) it shows its list in the terminal;
// with a command it works on the command line.
#include <cstdio>

#include "addresses/kinbookCommand.h"
#include "addresses/kinbookScreen.h"
#include "platform/console.h"
#include "store/dataSetLock.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    rw::loadSettings();
    // Held for the whole run; started by the driver, it shares the driver's.
    const rw::DataSetLock lock = rw::lockDataSet(rw::settings());
    if (!lock.held()) {
      std::fprintf(stderr, "kinbook: %s\n", lock.refusal().c_str());
      return 1;
    }
    rw::platform::TerminalSession session;
    rw::addresses::runKinbookScreen();
    return 0;
  }
  rw::platform::useLineConsole();
  return rw::addresses::kinbookMain(argc, argv);
}
