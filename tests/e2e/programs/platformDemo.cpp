// A small full-screen program on the platform layer alone, for the terminal
// end-to-end test: it paints glyphs in colours and shows every key event it
// decodes, until 'q' ('h' hides the cursor, 'v' shows it as a block, 'b'
// rings the bell, 's' starts a copy of itself as a child program). Its exit status is the number of events
// before 'q'.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"

using namespace rw::platform;

namespace {

void text(int col, int row, std::uint8_t attr, const char* utf8) {
  VideoBuffer& v = video();
  v.gotoXY(col, row);
  v.setAttribute(attr);
  v.putText(utf8ToCp437(utf8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "child") {
    // Started by the full-screen copy: a line-mode program on the same terminal.
    useLineConsole();
    video().putText("CHILD RUNNING\r\n");
    keyboard().readEvent();
    return 5;
  }
  TerminalSession session;
  VideoBuffer& v = video();
  v.clear(0x07);
  text(1, 1, 0x1E, "╔══════════════════╗");
  text(1, 2, 0x1E, "║");
  text(2, 2, 0x1F, " Café ░▒▓█ ☺♥ ");
  text(20, 2, 0x1E, "║");
  text(1, 3, 0x1E, "╚══════════════════╝");
  text(1, 4, 0x4E, "YELLOW ON RED");
  text(20, 4, 0x8A, "BLINK");
  text(1, 5, 0x07, "READY");
  char pid[32];
  std::snprintf(pid, sizeof pid, "PID %d.", static_cast<int>(getpid()));
  text(60, 25, 0x07, pid);
  if (argc > 1 && std::string(argv[1]) == "bell") v.bell();
  int events = 0;
  for (;;) {
    v.gotoXY(40, 12);
    KeyEvent e = keyboard().readEvent();
    if (e.ch == 'q') break;
    if (e.ch == 'h') {
      v.setCursorShape(kCursorHidden);
      continue;
    }
    if (e.ch == 'v') {
      v.setCursorShape(0x0007);
      continue;
    }
    if (e.ch == 'b') {
      v.bell();
      continue;
    }
    if (e.ch == 's') {
      // Found beside this executable, named the DOS way.
      int rc = dos().spawn("PLATFORMDEMO.EXE", {"child"});
      char line[32];
      std::snprintf(line, sizeof line, "CHILD RC=%03d", rc);
      text(40, 6, 0x0E, line);
      continue;
    }
    ++events;
    char line[64];
    std::snprintf(line, sizeof line, "EV%02d ch=%03d scan=%03d", events, e.ch, e.scan);
    text(1, 6 + (events - 1) % 18, 0x07, line);
    char last[32];
    std::snprintf(last, sizeof last, "LAST ch=%03d scan=%03d", e.ch, e.scan);
    text(40, 5, 0x0B, last);
  }
  return events;
}
