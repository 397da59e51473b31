// KINMENU, the menu and setup program. Its exit status is the menu item
// chosen: 101 to 104, or 0 to quit.
#include <string>
#include <vector>

#include "menu/instructionPrinter.h"
#include "menu/mainMenu.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "printing/documentPrinter.h"

namespace {
const rw::platform::ProgramInfo kKinmenu{
    "kinmenu", "[START]",
    "The main menu and the setup screen. START is the first run: it offers to print\n"
    "the instructions and shows the setup screen first. The exit status is the item\n"
    "chosen: 101 data entry, 102 print utilities, 103 miscellaneous utilities,\n"
    "104 address book, 0 quit.\n",
    // Any other arguments show the menu as without them.
    rw::platform::TerminalNeed::always, nullptr};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kKinmenu)) return *end;
  return rw::platform::runGuarded("KINMENU", [&] {
    rw::platform::keepFreedMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    rw::platform::TerminalSession session;
    rw::printing::DocumentPrinter printer;
    rw::menu::DocumentPrinterOutput output(printer);
    return rw::menu::mainMenu(args, output);
  });
}
