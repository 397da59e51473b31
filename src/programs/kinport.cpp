// kinport: a data file set to and from GEDCOM, and a check of its files.
// With no arguments (as the driver starts it for menu item 3) it shows its
// menu in the terminal; with a command it works on the command line.
#include <cstdio>

#include "interchange/kinportCommand.h"
#include "interchange/kinportMenu.h"
#include "platform/console.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "platform/terminalCheck.h"
#include "store/changeJournal.h"
#include "store/dataSetStart.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"
#include "toolkit/boxes.h"

namespace {
// The commands are kinport's own to check.
const rw::platform::ProgramInfo kKinport{"kinport", "[COMMAND ...]", rw::interchange::kinportUsage(),
                                         rw::platform::TerminalNeed::withoutArguments};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kKinport)) return *end;
  return rw::platform::runGuarded("kinport", [&] {
    if (argc < 2) {
      rw::platform::requireTerminal();
      const auto [setup, loaded] = rw::startOnSettings();
      if (loaded.refused()) {
        std::fprintf(stderr, "kinport: %s\n", rw::setNameRefusal(loaded.refusedBaseName).c_str());
        return rw::kRefusedStartStatus;
      }
      rw::platform::TerminalSession session;
      if (const std::string line = setup.message(); !line.empty())
        rw::alertBox(line, "", "", "", rw::AlertWait::ThreeSeconds);
      return rw::interchange::runKinportMenu();
    }
    // Line mode: disk space messages reach a shell or a script.
    rw::platform::useLineConsole();
    return rw::interchange::kinportMain(argc, argv);
  });
}
