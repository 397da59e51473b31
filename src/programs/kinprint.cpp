// kinprint: the reports of a data file set. With no arguments (as the
// driver starts it for menu item 2) it shows its menu in the terminal; with
// a report named it prints that one from the command line.
#include <cstdio>

#include "platform/console.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "platform/terminalCheck.h"
#include "reports/kinprintCommand.h"
#include "reports/kinprintMenu.h"
#include "store/changeJournal.h"
#include "store/dataSetStart.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace {
// The reports and their options are kinprint's own to check.
const rw::platform::ProgramInfo kKinprint{"kinprint", "[REPORT ...]", rw::reports::kinprintUsage(),
                                          rw::platform::TerminalNeed::withoutArguments};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kKinprint)) return *end;
  return rw::platform::runGuarded("kinprint", [&] {
    if (argc < 2) {
      rw::platform::requireTerminal();
      const auto [setup, loaded] = rw::startOnSettings();
      if (loaded.refused()) {
        std::fprintf(stderr, "kinprint: %s\n", rw::setNameRefusal(loaded.refusedBaseName).c_str());
        return rw::kRefusedStartStatus;
      }
      rw::platform::TerminalSession session;
      return rw::reports::runKinprintMenu(setup);
    }
    // Line mode: the screen destination and the printer's messages reach a shell.
    rw::platform::useLineConsole();
    return rw::reports::kinprintMain(argc, argv);
  });
}
