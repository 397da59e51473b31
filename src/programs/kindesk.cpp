// KINDESK, the data-entry program. Its exit status is the number of changes
// it wrote to the data files.
#include <cstdio>

#include "entry/dataSearch.h"
#include "entry/desk.h"
#include "entry/entryPanel.h"
#include "entry/familyView.h"
#include "entry/groupEntry.h"
#include "entry/interruptedChange.h"
#include "entry/kindeskLoop.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "store/dataSetLock.h"
#include "store/settings.h"

int main() {
  rw::platform::keepFreedMemory();
  // Before the settings are read: a setup save a killed run left half done
  // decides which set is current.
  const rw::FinishedChange setup = rw::finishInterruptedSetup();
  rw::loadSettings();
  // Held for the whole run: no other program writes the set meanwhile.
  const rw::DataSetLock lock = rw::lockDataSet(rw::settings());
  if (!lock.held()) {
    std::fprintf(stderr, "KINDESK: %s\n", lock.refusal().c_str());
    return 0;  // nothing was changed
  }
  rw::platform::TerminalSession session;
  rw::finishChangesAtStart(setup);
  rw::Desk desk;
  rw::DeskScreens screens;
  screens.search = [](rw::Desk& d) { rw::searchDataFiles(d.names); };
  screens.entryPanel = rw::enterEntry;
  screens.groupEntry = rw::groupEntry;
  screens.familyView = rw::showFamily;
  return rw::runKindesk(desk, screens);
}
