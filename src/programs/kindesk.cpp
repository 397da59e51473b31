// KINDESK, the data-entry program. Its exit status is the number of changes
// it wrote to the data files.
#include <cstdio>

#include "entry/dataSearch.h"
#include "entry/desk.h"
#include "entry/entryPanel.h"
#include "entry/familyView.h"
#include "entry/groupEntry.h"
#include "entry/kindeskLoop.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "store/dataSetStart.h"
#include "store/settings.h"

int main() {
  rw::platform::keepFreedMemory();
  // The lock is held for the whole run: no other program writes the set meanwhile.
  const rw::DataSetStart start = rw::startOnDataSet(rw::loadSettings());
  if (start.refused()) {
    std::fprintf(stderr, "KINDESK: %s\n", start.refusal.c_str());
    return rw::kRefusedStartStatus;
  }
  rw::platform::TerminalSession session;
  rw::Desk desk;
  rw::DeskScreens screens;
  screens.search = [](rw::Desk& d) { rw::searchDataFiles(d.names); };
  screens.entryPanel = rw::enterEntry;
  screens.groupEntry = rw::groupEntry;
  screens.familyView = rw::showFamily;
  return rw::changesExitStatus(rw::runKindesk(desk, screens));
}
