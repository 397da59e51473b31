// kinport: a data file set to and from GEDCOM, and a check of its files.
// With no arguments (as the driver starts it for menu item 3) it shows its
// menu in the terminal; with a command it works on the command line.
#include "interchange/kinportCommand.h"
#include "interchange/kinportMenu.h"
#include "platform/console.h"
#include "store/changeJournal.h"
#include "store/settings.h"
#include "toolkit/boxes.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    // A setup save that a killed run left half done decides the current set.
    const rw::FinishedChange setup = rw::finishInterruptedSetup();
    rw::loadSettings();
    rw::platform::TerminalSession session;
    if (const std::string line = setup.message(); !line.empty())
      rw::alertBox(line, "", "", "", rw::AlertWait::ThreeSeconds);
    return rw::interchange::runKinportMenu();
  }
  // Line mode: disk space messages reach a shell or a script.
  rw::platform::useLineConsole();
  return rw::interchange::kinportMain(argc, argv);
}
