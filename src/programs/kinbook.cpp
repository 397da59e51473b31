// kinbook: the address book of a data file set. With no arguments (as the
// driver starts it for menu item 4) it shows its list in the terminal;
// with a command it works on the command line.
#include <cstdio>

#include "addresses/kinbookCommand.h"
#include "addresses/kinbookScreen.h"
#include "platform/console.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "platform/terminalCheck.h"
#include "screens/interruptedChange.h"
#include "store/changeJournal.h"
#include "store/dataSetLock.h"
#include "store/dataSetStart.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace {
// The commands are kinbook's own to check.
const rw::platform::ProgramInfo kKinbook{"kinbook", "[COMMAND ...]", rw::addresses::kinbookUsage(),
                                         rw::platform::TerminalNeed::withoutArguments};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kKinbook)) return *end;
  return rw::platform::runGuarded("kinbook", [&] {
    if (argc < 2) {
      rw::platform::requireTerminal();
      const auto [setup, loaded] = rw::startOnSettings();
      if (loaded.refused()) {
        std::fprintf(stderr, "kinbook: %s\n", rw::setNameRefusal(loaded.refusedBaseName).c_str());
        return rw::kRefusedStartStatus;
      }
      // Held for the whole run; started by the driver, it shares the driver's.
      const rw::DataSetLock lock = rw::lockDataSet(rw::settings());
      if (!lock.held()) {
        std::fprintf(stderr, "kinbook: %s\n", lock.refusal().c_str());
        return 1;
      }
      rw::platform::TerminalSession session;
      rw::finishChangesAtStart(setup);
      rw::addresses::runKinbookScreen();
      return 0;
    }
    rw::platform::useLineConsole();
    return rw::addresses::kinbookMain(argc, argv);
  });
}
