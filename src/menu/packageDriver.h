// The driver of the whole package: runs the menu program, then the program
// of the item chosen, and the menu again, until the user quits.
#pragma once
#include <functional>
#include <string>

namespace rw::menu {

// The host path of an installed program by name, or empty when it is not
// installed.
using ProgramFinder = std::function<std::string(const std::string& name)>;

// The programs behind the menu items 1 to 4, each run from beside the
// driver; when one is not installed there the menu says so.
struct MenuItemProgram {
  int status;         // KINMENU's exit status for the item
  const char* title;  // as the menu names it
  const char* program;
};
inline constexpr MenuItemProgram kMenuItemPrograms[] = {
    {101, "DATA ENTRY", "kindesk"},
    {102, "PRINT UTILITIES", "kinprint"},
    {103, "MISCELLANEOUS UTILITIES", "kinport"},
    {104, "ADDRESS BOOK", "kinbook"},
};

// Runs the package in the current folder and returns the driver's exit
// status: 0 when the user quit from the menu. The first start of the menu
// gets START when the folder holds no configuration yet, or when start is
// asked for (rootweave START), which offers the instructions again. The program of
// an item runs under the data file set's lock, which it inherits; a set in
// use by another program is refused before it starts. A program that
// cannot start, is missing or ends by a signal brings the user back to
// the menu with a message on the menu's screen.
int runPackage(const ProgramFinder& findProgram, bool start = false);

}  // namespace rw::menu
