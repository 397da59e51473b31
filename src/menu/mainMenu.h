// KINMENU's main menu and the first run of an installation.
#pragma once
#include <string>
#include <vector>

#include "menu/instructionPrinter.h"
#include "toolkit/screenImage.h"

namespace rw::menu {

// Exit statuses of KINMENU: the menu item chosen.
inline constexpr int kQuit = 0;
inline constexpr int kDataEntry = 101;
inline constexpr int kPrintUtilities = 102;
inline constexpr int kMiscellaneousUtilities = 103;
inline constexpr int kAddressBook = 104;

// The main menu screen, for showBanner.
const ScreenImage& menuImage();

// Runs the menu until an item is chosen and returns its exit status. args
// are the command line without the program name: exactly "START" runs the
// first run before the menu; anything else is ignored.
int mainMenu(const std::vector<std::string>& args, InstructionPrinter& printer);

// Offers to print the instructions, then shows the setup screen unless the
// installation already works on a data file set of its own (START there
// is the way to print the instructions again).
void firstRun(InstructionPrinter& printer);

// The instruction document: INSTRUCT.DOC of the current folder, else the one
// of the installed share folder; empty when neither exists.
std::string instructionDocument();

}  // namespace rw::menu
