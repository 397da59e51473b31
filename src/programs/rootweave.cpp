// The driver: the menu, and behind it the programs installed beside this
// one, in the current folder's data file set.
#include <string_view>

#include "menu/packageDriver.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"

namespace {
const rw::platform::ProgramInfo kRootweave{
    "rootweave", "[START]",
    "The main menu, and behind it the programs of its items, on the data file set of\n"
    "the current folder (or DIR). A folder without KINCFG.DAT is a first run; START\n"
    "offers to print the instructions again on a folder already set up.\n",
    rw::platform::TerminalNeed::always,
    [](std::span<char* const> args) { return args.empty() || (args.size() == 1 && std::string_view(args[0]) == "START"); }};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kRootweave)) return *end;
  // START, as the menu takes it: the first run's offer of the instructions.
  const bool start = argc == 2 && std::string_view(argv[1]) == "START";
  return rw::platform::runGuarded("ROOTWEAVE", [start] {
    rw::platform::TerminalSession session;
    return rw::menu::runPackage([](const std::string& name) { return rw::platform::installedProgram(name); },
                                start);
  });
}
