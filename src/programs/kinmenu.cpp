// KINMENU, the menu and setup program. Its exit status is the menu item
// chosen: 101 to 104, or 0 to quit.
#include <string>
#include <vector>

#include "menu/instructionPrinter.h"
#include "menu/mainMenu.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "platform/programGuard.h"
#include "printing/documentPrinter.h"

int main(int argc, char** argv) {
  return rw::platform::runGuarded("KINMENU", [&] {
    rw::platform::keepFreedMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    rw::platform::TerminalSession session;
    rw::printing::DocumentPrinter printer;
    rw::menu::DocumentPrinterOutput output(printer);
    return rw::menu::mainMenu(args, output);
  });
}
