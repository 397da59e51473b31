// The Dos in force: the host's, or the one a test installed.
#include "platform/dos.h"

#include <cstdlib>

namespace rw::platform {
namespace {

Dos* currentDos = nullptr;

Dos& hostDos() {
  static Dos host = [] {
    Dos d;
    d.setUnmappedDrivesAreCurrent(true);
    // Entries that cannot be read map nothing; their letter stays the
    // current folder.
    if (const char* setting = std::getenv(kDrivesVariable)) d.mapDrives(setting);
    return d;
  }();
  return host;
}

}  // namespace

Dos& dos() { return currentDos ? *currentDos : hostDos(); }
void installDos(Dos* d) { currentDos = d; }

}  // namespace rw::platform
