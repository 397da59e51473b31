// QUILLPAD, the text editor. Its exit status is the number of changes it
// wrote to the data files.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/quillpad.h"
#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "store/dataSetStart.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  rw::platform::keepFreedMemory();
  // The lock is held for the whole run; started by KINDESK, it shares KINDESK's.
  const rw::DataSetStart start = rw::startOnDataSet(rw::loadSettings());
  if (start.refused()) {
    std::fprintf(stderr, "QUILLPAD: %s\n", start.refusal.c_str());
    return rw::kRefusedStartStatus;
  }
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  rw::platform::TerminalSession session;
  return rw::changesExitStatus(rw::editor::runQuillpad(args));
}
