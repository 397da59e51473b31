// The driver: the menu, and behind it the programs installed beside this
// one, in the current folder's data file set.
#include "menu/packageDriver.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"

namespace {
const rw::platform::ProgramInfo kRootweave{
    "rootweave", "",
    "The main menu, and behind it the programs of its items, on the data file set of\n"
    "the current folder (or DIR). A folder without KINCFG.DAT is a first run.\n",
    rw::platform::TerminalNeed::always, [](std::span<char* const> args) { return args.empty(); }};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kRootweave)) return *end;
  return rw::platform::runGuarded("ROOTWEAVE", [] {
    rw::platform::TerminalSession session;
    return rw::menu::runPackage([](const std::string& name) { return rw::platform::installedProgram(name); });
  });
}
