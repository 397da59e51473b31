// KINDESK, the data-entry program. Its exit status is the number of changes
// it wrote to the data files.
#include "entry/desk.h"
#include "entry/familyView.h"
#include "entry/groupEntry.h"
#include "entry/kindeskLoop.h"
#include "platform/console.h"
#include "store/settings.h"

int main() {
  rw::loadSettings();
  rw::platform::TerminalSession session;
  rw::Desk desk;
  rw::DeskScreens screens;
  screens.groupEntry = rw::groupEntry;
  screens.familyView = rw::showFamily;
  return rw::runKindesk(desk, screens);
}
