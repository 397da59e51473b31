// The terminal session's state, shared by its three parts: the session with
// its signals (terminalSession.cpp), drawing (terminalScreen.cpp) and key
// reading (terminalKeyboard.cpp). TerminalSession owns the one there is and
// hands it to each of them; it outlives each session, since ncurses is set
// up once per process.
#pragma once
#include <curses.h>
#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/terminalColours.h"
#include "platform/terminalKeys.h"
#include "platform/video.h"

namespace rw::platform::terminal {

struct Session;

// Keys decoded from the terminal by ncurses.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Session& session) : session_(session) {}
  bool keyWaiting() override;
  KeyEvent readEvent() override;
  void reset() { ahead_.clear(); }

 private:
  // Reads and decodes one key; waitMs < 0 blocks. False when none came.
  bool fetch(int waitMs);
  Session& session_;
  std::deque<KeyEvent> ahead_;
};

struct Session {
  bool open = false;       // a TerminalSession object exists
  bool suspended = false;  // handed to a child program
  bool started = false;    // ncurses has been set up once
  SCREEN* screen = nullptr;
  bool utf8 = true;
  ColourDepth depth = ColourDepth::Monochrome;
  std::array<Cell, VideoBuffer::kCols * VideoBuffer::kRows> shadow{};
  bool shadowValid = false;
  const VideoBuffer* lastVideo = nullptr;
  std::uint64_t lastGeneration = 0;
  std::uint16_t lastShape = 0;
  int lastCol = 0, lastRow = 0;
  unsigned lastBells = 0;
  int cursorState = -1;
  bool tooSmall = false;
  int smallCols = 0, smallRows = 0;
  ExtendedKeyCodes extended;
  TerminalKeyboard keyboard{*this};
  termios original{};
  bool haveOriginal = false;
  char reset[512] = {};
  std::size_t resetLength = 0;
  struct sigaction previous[4];
  struct sigaction previousContinue;
  // Set by SIGCONT: we were stopped by something that did not let us give
  // the terminal back first, and the shell has had it since.
  volatile sig_atomic_t continued = 0;
  const char* styleCap = nullptr;  // terminfo Ss, the cursor style, when the entry has it
  std::string term;                // TERM, for terminals that take the style without Ss
  std::string styleReset;          // puts the terminal's own cursor style back
};
// Draws what changed in the video buffer, or the "too small" notice.
void present(Session& s);
// Forgets what the terminal shows, so that the next present draws it all.
void invalidate(Session& s);
void setUpColours(Session& s);
// Binds the extended keys of the terminal's terminfo entry.
void findExtendedKeys(Session& s);
// Puts the terminal's own cursor style back (before the terminal is left).
void resetCursorStyle(Session& s);
// Ctrl+Z: gives the terminal back, stops the program (its process group,
// as the terminal's own suspend key would) and redraws on continuing. Rings
// the bell instead when the program was started with stopping ignored.
void stopForShell();
// After a SIGCONT that came without our own Ctrl+Z: takes the terminal's
// modes back and redraws the whole screen. Nothing when none came.
void retakeAfterContinue(Session& s);

}  // namespace rw::platform::terminal
