// QUILLPAD, the text editor. Its exit status is the number of changes it
// wrote to the data files.
#include "editor/quillpad.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/memoryBlock.h"
#include "platform/programGuard.h"
#include "platform/programStart.h"
#include "platform/terminalCheck.h"
#include "screens/interruptedChange.h"
#include "store/dataSetStart.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace {
const rw::platform::ProgramInfo kQuillpad{
    "quillpad", "[FILE | NUMBER KIND]",
    "The text editor. FILE: edit that text file. NUMBER KIND: edit the references (KIND 1)\n"
    "or the biography (KIND 2) of person NUMBER. Nothing: it asks for a file name.\n"
    "The exit status is the number of changes written to the data files.\n",
    // More than two arguments: it does nothing, as the editor always has.
    rw::platform::TerminalNeed::always, nullptr};
}  // namespace

int main(int argc, char** argv) {
  if (const auto end = rw::platform::startProgram(argc, argv, kQuillpad)) return *end;
  return rw::platform::runGuarded("QUILLPAD", [&]() -> int {
    rw::platform::requireTerminal();
    rw::platform::keepFreedMemory();
    const auto [setup, loaded] = rw::startOnSettings();
    // The lock is held for the whole run; started by KINDESK, it shares KINDESK's.
    const rw::DataSetStart start = rw::startOnDataSet(loaded);
    if (start.refused()) {
      std::fprintf(stderr, "QUILLPAD: %s\n", start.refusal.c_str());
      return rw::kRefusedStartStatus;
    }
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    rw::platform::TerminalSession session;
    rw::finishChangesAtStart(setup);
    return rw::changesExitStatus(rw::editor::runQuillpad(args));
  });
}
