// kinprint: the reports of a data file set, printed from the command line.
#include "platform/console.h"
#include "reports/kinprintCommand.h"

int main(int argc, char** argv) {
  // Line mode: the screen destination and the printer's messages reach a shell.
  rw::platform::useLineConsole();
  return rw::reports::kinprintMain(argc, argv);
}
