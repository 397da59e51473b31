// KINDESK, the data-entry program. Its exit status is the number of changes
// it wrote to the data files.
#include <cstdio>

#include "entry/desk.h"
#include "entry/entryPanel.h"
#include "entry/familyView.h"
#include "entry/groupEntry.h"
#include "entry/kindeskLoop.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "platform/terminalCheck.h"
#include "screens/dataSearch.h"
#include "screens/interruptedChange.h"
#include "store/dataSetStart.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace {
// The check at the end accepts an empty argument list only.
const rw::platform::ProgramInfo kKindesk{
    "kindesk", "",
    "Data entry on the data file set named in KINCFG.DAT: the person form, the names\n"
    "window, the search, the family view and group entry. The exit status is the\n"
    "number of changes written to the data files (at most 254); 255 a refused start.\n",
    rw::platform::TerminalNeed::always, [](std::span<char* const> args) { return args.empty(); }};
}  // namespace

int main(int argc, char** argv) {
  // A value here means the run ends at once, with that value as exit status.
  if (const auto end = rw::platform::startProgram(argc, argv, kKindesk)) return *end;
  return rw::platform::runGuarded("KINDESK", [] {
    rw::platform::requireTerminal();
    rw::platform::keepFreedMemory();
    // Settings come first because the data set is opened from what they loaded; setup is kept for
    // finishChangesAtStart.
    const auto [setup, loaded] = rw::startOnSettings();
    // The lock is held for the whole run: no other program writes the set meanwhile.
    const rw::DataSetStart start = rw::startOnDataSet(loaded);
    // The refusal is written before the terminal session exists, so it goes out as a plain line on
    // standard error.
    if (start.refused()) {
      std::fprintf(stderr, "KINDESK: %s\n", start.refusal.c_str());
      return rw::kRefusedStartStatus;
    }
    rw::platform::TerminalSession session;
    // Runs under the lock and before the desk is made, so no entry comes ahead of it.
    rw::finishChangesAtStart(setup);
    rw::Desk desk;
    rw::DeskScreens screens;
    // The search needs the desk's names only, hence the wrapper; the other screens are plugged in
    // directly.
    screens.search = [](rw::Desk& d) { rw::searchDataFiles(d.names); };
    screens.entryPanel = rw::enterEntry;
    screens.groupEntry = rw::groupEntry;
    screens.familyView = rw::showFamily;
    // The count has to stay below 255, or it would read as a refused start.
    return rw::changesExitStatus(rw::runKindesk(desk, screens));
  });
}
