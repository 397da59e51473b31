// KINDESK, the data-entry program. Its exit status is the number of changes
// it wrote to the data files.
#include "entry/desk.h"
#include "entry/entryPanel.h"
#include "entry/kindeskLoop.h"
#include "platform/console.h"
#include "store/settings.h"

int main() {
  rw::loadSettings();
  rw::platform::TerminalSession session;
  rw::Desk desk;
  rw::DeskScreens screens;
  screens.entryPanel = [](rw::Desk& d, int field, int kind) {
    rw::enterEntry(d, field, kind == 1 ? rw::EntryKind::Reference : rw::EntryKind::Biography);
  };
  return rw::runKindesk(desk, screens);
}
