// The driver: the menu, and behind it the programs installed beside this
// one, in the current folder's data file set.
#include <string_view>

#include "menu/packageDriver.h"
#include "platform/console.h"
#include "platform/dos.h"

int main(int argc, char** argv) {
  rw::platform::TerminalSession session;
  // START, as the menu takes it: the first run's offer of the instructions.
  const bool start = argc == 2 && std::string_view(argv[1]) == "START";
  return rw::menu::runPackage([](const std::string& name) { return rw::platform::installedProgram(name); },
                              start);
}
