// QUILLPAD, the text editor. Its exit status is the number of changes it
// wrote to the data files.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/quillpad.h"
#include "entry/interruptedChange.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "store/dataSetLock.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  rw::platform::keepFreedMemory();
  // Before the settings are read: a setup save a killed run left half done
  // decides which set is current.
  const rw::FinishedChange setup = rw::finishInterruptedSetup();
  rw::loadSettings();
  // Held for the whole run; started by KINDESK, it shares KINDESK's.
  const rw::DataSetLock lock = rw::lockDataSet(rw::settings());
  if (!lock.held()) {
    std::fprintf(stderr, "QUILLPAD: %s\n", lock.refusal().c_str());
    return 0;  // nothing was changed
  }
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  rw::platform::TerminalSession session;
  rw::finishChangesAtStart(setup);
  return rw::editor::runQuillpad(args);
}
