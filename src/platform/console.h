// The program's screen and keyboard, and the terminal session that presents
// them. Full-screen programs open a TerminalSession (ncurses renderer and
// keyboard); tests install a VideoBuffer and a scripted keyboard instead.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/video.h"

namespace rw::platform {

namespace terminal {
struct Session;
}

VideoBuffer& video();
Keyboard& keyboard();
void installVideo(VideoBuffer* v);  // null restores the program's own
void installKeyboard(Keyboard* k);  // null restores the program's own

// Takes the real terminal for a full-screen program: raw keys, the screen
// drawn from video() (changed cells only, CGA colours, code page 437 glyphs),
// a clear message while the terminal is smaller than 80 x 25, and the
// terminal restored on exit, on SIGINT, SIGTERM, SIGHUP and on abort.
// Installs its keyboard; the video buffer is presented before every wait
// for a key. Only one can be open.
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Present the video buffer now.
  static void refresh();
  // Give the terminal back for a child program and take it again.
  static void suspend();
  static void resume();
  static bool active();

 private:
  // The one session's state (terminalState.h): what the terminal shows,
  // its modes and signals, the keyboard. Kept across sessions, since
  // ncurses is set up once per process.
  static terminal::Session& state();
};

// For line-mode programs (KEYRANK): console output is echoed to standard
// output and keys are read from standard input, so the continue prompt still
// works from a shell.
void useLineConsole();

// Where the share folder is (help files, INSTRUCT.DOC, the SAMPLE set): the
// installed one beside the program (../share/rootweave), else the folder
// named by ROOTWEAVE_SHARE, else the source tree's share/.
std::string shareDirectory();
// A file of the share folder by a name the current drive resolves (relative
// to the drive's folder, since a mapped drive takes a leading '/' as its own
// root); empty when there is no share folder.
std::string sharedFileName(std::string_view name);

}  // namespace rw::platform
