// QUILLPAD, the text editor. Its exit status is the number of changes it
// wrote to the data files.
#include "editor/quillpad.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "store/settings.h"

int main(int argc, char** argv) {
  rw::loadSettings();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  rw::platform::TerminalSession session;
  return rw::editor::runQuillpad(args);
}
