// kinprint: the reports of a data file set. With no arguments (as the
// driver starts it for menu item 2) it shows its menu in the terminal; with
// a report named it prints that one from the command line.
#include "platform/console.h"
#include "reports/kinprintCommand.h"
#include "reports/kinprintMenu.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    rw::loadSettings();
    rw::platform::TerminalSession session;
    return rw::reports::runKinprintMenu();
  }
  // Line mode: the screen destination and the printer's messages reach a shell.
  rw::platform::useLineConsole();
  return rw::reports::kinprintMain(argc, argv);
}
