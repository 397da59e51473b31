// The full-screen terminal session: ncursesw set up and put back, and the
// terminal given back in a sane state on every way out (normal exit, Ctrl+C,
// SIGTERM, SIGHUP, a failed assertion).
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/consoleInternal.h"
#include "platform/cursorStyle.h"
#include "platform/terminalCheck.h"
#include "platform/terminalState.h"

namespace rw::platform {
namespace terminal {

Session S;

}  // namespace terminal

namespace {

using terminal::S;

constexpr int kEscDelayMs = 20;

constexpr int kFatalSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

const char* capability(const char* capName) {
  char* s = tigetstr(const_cast<char*>(capName));
  return !s || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void addResetText(const char* s) {
  if (!s) return;
  std::size_t n = std::strlen(s);
  if (S.resetLength + n >= sizeof S.reset) return;
  std::memcpy(S.reset + S.resetLength, s, n);
  S.resetLength += n;
}

// Only async-signal-safe calls: put the terminal back by hand and let the
// signal take its default course.
void onFatalSignal(int sig) {
  if (S.open && !S.suspended) {
    if (S.resetLength) {
      ssize_t w = ::write(STDOUT_FILENO, S.reset, S.resetLength);
      (void)w;
    }
    if (S.haveOriginal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &S.original);
  }
  ::raise(sig);
}

void onContinue(int) { S.continued = 1; }

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &sa, &S.previous[i]);
  // No SA_RESTART: the key read that waits is broken off, so the screen
  // comes back at once rather than at the next key.
  struct sigaction cont {};
  cont.sa_handler = onContinue;
  sigemptyset(&cont.sa_mask);
  sigaction(SIGCONT, &cont, &S.previousContinue);
  S.continued = 0;
}

void restoreSignalHandlers() {
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &S.previous[i], nullptr);
  sigaction(SIGCONT, &S.previousContinue, nullptr);
}

bool chooseUtf8Locale() {
  auto isUtf8 = [] {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  };
  if (std::setlocale(LC_ALL, "") && isUtf8()) return true;
  if (std::setlocale(LC_ALL, "C.UTF-8") && isUtf8()) return true;
  std::setlocale(LC_ALL, "");
  return isUtf8();
}

// Ctrl+C still stops the program (and the handler gives the terminal back);
// Ctrl+\ is a plain key, as on the PC. Ctrl+Z arrives as a key too, and the
// keyboard stops the program itself after giving the terminal back (the
// terminal's own suspend would leave it in full-screen mode).
void adjustTerminalModes() {
  termios t;
  if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_lflag |= ISIG;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
  def_prog_mode();
}

// The terminal's modes as the program set them, and the whole screen
// drawn again: after a child or a shell has had the terminal.
void retakeTerminal() {
  reset_prog_mode();
  clearok(curscr, TRUE);
  terminal::invalidate();
  terminal::present();
}

void endSessionAtExit() {
  if (S.open && !S.suspended) endwin();
  S.open = false;
}

}  // namespace

TerminalSession::TerminalSession() {
  if (S.open) throw std::logic_error("only one terminal session can be open");
  if (!S.started) {
    // Refused before anything is drawn: a terminal that cannot place the
    // cursor would show the screens as a stream of lines.
    requireTerminal();
    S.utf8 = chooseUtf8Locale();
    S.haveOriginal = ::tcgetattr(STDIN_FILENO, &S.original) == 0;
    S.screen = newterm(nullptr, stdout, stdin);
    if (!S.screen) {
      const char* term = std::getenv("TERM");
      throw TerminalUnavailable("ROOTWEAVE needs a terminal: TERM=" + std::string(term ? term : "") +
                                " could not be opened");
    }
    set_term(S.screen);
    S.started = true;
    std::atexit(endSessionAtExit);
  } else {
    reset_prog_mode();
  }
  set_escdelay(kEscDelayMs);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  adjustTerminalModes();
  terminal::setUpColours();
  terminal::findExtendedKeys();
  // The cursor style: terminfo's Ss and Se, or DECSCUSR where TERM says the
  // terminal takes it although its entry does not list it.
  const char* term = std::getenv("TERM");
  S.term = term ? term : "";
  S.styleCap = capability("Ss");
  const char* se = capability("Se");
  const bool styled = S.styleCap || !cursorStyleSequence(CursorStyle::Block, nullptr, S.term).empty();
  S.styleReset = se ? se : styled ? "\033[0 q" : "";
  S.resetLength = 0;
  addResetText(capability("sgr0"));
  addResetText(capability("cnorm"));
  addResetText(S.styleReset.c_str());
  addResetText(capability("rmkx"));
  addResetText(capability("rmcup"));
  S.open = true;
  S.suspended = false;
  S.keyboard.reset();
  S.lastBells = video().bellCount();
  terminal::invalidate();
  clear();
  installSignalHandlers();
  detail::setOwnKeyboard(&S.keyboard);
  terminal::present();
}

TerminalSession::~TerminalSession() {
  detail::setOwnKeyboard(nullptr);
  restoreSignalHandlers();
  if (!S.suspended) {
    terminal::resetCursorStyle();
    curs_set(1);
    endwin();
  }
  S.open = false;
  S.suspended = false;
}

void TerminalSession::refresh() { terminal::present(); }

void TerminalSession::suspend() {
  if (!S.open || S.suspended) return;
  def_prog_mode();
  terminal::resetCursorStyle();
  curs_set(1);
  endwin();
  S.suspended = true;
}

void TerminalSession::resume() {
  if (!S.open || !S.suspended) return;
  S.suspended = false;
  S.continued = 0;  // all that a SIGCONT asks for is done here
  retakeTerminal();
}

bool TerminalSession::active() { return S.open && !S.suspended; }

void terminal::stopForShell() {
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  if (current.sa_handler == SIG_IGN) {
    beep();
    ::refresh();
    return;
  }
  TerminalSession::suspend();
  // The default action, not a handler ncurses may have set: we have done
  // its work already.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &current);
  ::kill(0, SIGTSTP);  // returns once continued (or at once, with no shell to stop for)
  sigaction(SIGTSTP, &current, nullptr);
  TerminalSession::resume();
}

void terminal::retakeAfterContinue() {
  if (!S.continued) return;
  S.continued = 0;
  if (!S.open || S.suspended) return;  // a child has the terminal; we take it back when it ends
  retakeTerminal();
}

}  // namespace rw::platform
