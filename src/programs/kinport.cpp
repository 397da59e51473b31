// kinport: a data file set to and from GEDCOM, and a check of its files.
#include "interchange/kinportCommand.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // Line mode: disk space messages reach a shell or a script.
  rw::platform::useLineConsole();
  return rw::interchange::kinportMain(argc, argv);
}
