// The driver: the menu, and behind it the programs installed beside this
// one, in the current folder's data file set.
#include "menu/packageDriver.h"
#include "platform/console.h"
#include "platform/dos.h"

int main() {
  rw::platform::TerminalSession session;
  return rw::menu::runPackage([](const std::string& name) { return rw::platform::installedProgram(name); });
}
