// keyrank FILE: sorts the lines of FILE in place, also when it is far larger
// than memory. Writes nothing on success; problems go to standard error.
#include "platform/console.h"
#include "platform/programGuard.h"
#include "sort/externalSort.h"

int main(int argc, char** argv) {
  return rw::platform::runGuarded("KEYRANK", [&] {
    // Line mode, so the disk space messages and the continue prompt reach the
    // terminal from a shell.
    rw::platform::useLineConsole();
    return rw::sort::keyrankMain(argc, argv);
  });
}
