// keyrank FILE: sorts the lines of FILE in place, also when it is far larger
// than memory. Writes nothing on success; problems go to standard error.
#include "platform/console.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "sort/externalSort.h"

namespace {
// The count of file names is keyrank's own to check: its usage message stays.
const rw::platform::ProgramInfo kKeyrank{
    "keyrank", "FILE",
    "Sorts the lines of FILE in place, also when it is larger than memory.\n"
    "KEYRANK_BUFFER_BYTES sets the size of the sort buffer.\n",
    rw::platform::TerminalNeed::never};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kKeyrank)) return *end;
  return rw::platform::runGuarded("KEYRANK", [&] {
    // Line mode, so the disk space messages and the continue prompt reach the
    // terminal from a shell.
    rw::platform::useLineConsole();
    return rw::sort::keyrankMain(argc, argv);
  });
}
