// The driver: the menu, and behind it the programs installed beside this
// one, in the current folder's data file set.
#include "menu/packageDriver.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/programGuard.h"

int main() {
  return rw::platform::runGuarded("ROOTWEAVE", [] {
    rw::platform::TerminalSession session;
    return rw::menu::runPackage([](const std::string& name) { return rw::platform::installedProgram(name); });
  });
}
