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
namespace {

using terminal::Session;

// The session the signal handlers and the exit hook put back: a handler
// gets no arguments, so it finds the state here (set once, when ncurses is
// first set up, and never changed).
Session* handlersSession = nullptr;

constexpr int kEscDelayMs = 20;

constexpr int kFatalSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

const char* capability(const char* capName) {
  char* s = tigetstr(const_cast<char*>(capName));
  return !s || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

void addResetText(Session& s, const char* text) {
  if (!text) return;
  std::size_t n = std::strlen(text);
  if (s.resetLength + n >= sizeof s.reset) return;
  std::memcpy(s.reset + s.resetLength, text, n);
  s.resetLength += n;
}

// Only async-signal-safe calls: put the terminal back by hand and let the
// signal take its default course.
void onFatalSignal(int sig) {
  Session& s = *handlersSession;
  if (s.open && !s.suspended) {
    if (s.resetLength) {
      ssize_t w = ::write(STDOUT_FILENO, s.reset, s.resetLength);
      (void)w;
    }
    if (s.haveOriginal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &s.original);
  }
  ::raise(sig);
}

void onContinue(int) { handlersSession->continued = 1; }

void installSignalHandlers(Session& s) {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &sa, &s.previous[i]);
  // No SA_RESTART: the key read that waits is broken off, so the screen
  // comes back at once rather than at the next key.
  struct sigaction cont {};
  cont.sa_handler = onContinue;
  sigemptyset(&cont.sa_mask);
  sigaction(SIGCONT, &cont, &s.previousContinue);
  s.continued = 0;
}

void restoreSignalHandlers(Session& s) {
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &s.previous[i], nullptr);
  sigaction(SIGCONT, &s.previousContinue, nullptr);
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
void retakeTerminal(Session& s) {
  reset_prog_mode();
  clearok(curscr, TRUE);
  terminal::invalidate(s);
  terminal::present(s);
}

void endSessionAtExit() {
  Session& s = *handlersSession;
  if (s.open && !s.suspended) endwin();
  s.open = false;
}

}  // namespace

terminal::Session& TerminalSession::state() {
  static Session session;
  return session;
}

TerminalSession::TerminalSession() {
  Session& s = state();
  if (s.open) throw std::logic_error("only one terminal session can be open");
  if (!s.started) {
    // Refused before anything is drawn: a terminal that cannot place the
    // cursor would show the screens as a stream of lines.
    requireTerminal();
    s.utf8 = chooseUtf8Locale();
    s.haveOriginal = ::tcgetattr(STDIN_FILENO, &s.original) == 0;
    s.screen = newterm(nullptr, stdout, stdin);
    if (!s.screen) {
      const char* term = std::getenv("TERM");
      throw TerminalUnavailable("ROOTWEAVE needs a terminal: TERM=" + std::string(term ? term : "") +
                                " could not be opened");
    }
    set_term(s.screen);
    s.started = true;
    handlersSession = &s;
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
  terminal::setUpColours(s);
  terminal::findExtendedKeys(s);
  // The cursor style: terminfo's Ss and Se, or DECSCUSR where TERM says the
  // terminal takes it although its entry does not list it.
  const char* term = std::getenv("TERM");
  s.term = term ? term : "";
  s.styleCap = capability("Ss");
  const char* se = capability("Se");
  const bool styled = s.styleCap || !cursorStyleSequence(CursorStyle::Block, nullptr, s.term).empty();
  s.styleReset = se ? se : styled ? "\033[0 q" : "";
  s.resetLength = 0;
  addResetText(s, capability("sgr0"));
  addResetText(s, capability("cnorm"));
  addResetText(s, s.styleReset.c_str());
  addResetText(s, capability("rmkx"));
  addResetText(s, capability("rmcup"));
  s.open = true;
  s.suspended = false;
  s.keyboard.reset();
  s.lastBells = video().bellCount();
  terminal::invalidate(s);
  clear();
  installSignalHandlers(s);
  detail::setOwnKeyboard(&s.keyboard);
  terminal::present(s);
}

TerminalSession::~TerminalSession() {
  Session& s = state();
  detail::setOwnKeyboard(nullptr);
  restoreSignalHandlers(s);
  if (!s.suspended) {
    terminal::resetCursorStyle(s);
    curs_set(1);
    endwin();
  }
  s.open = false;
  s.suspended = false;
}

void TerminalSession::refresh() { terminal::present(state()); }

void TerminalSession::suspend() {
  Session& s = state();
  if (!s.open || s.suspended) return;
  def_prog_mode();
  terminal::resetCursorStyle(s);
  curs_set(1);
  endwin();
  s.suspended = true;
}

void TerminalSession::resume() {
  Session& s = state();
  if (!s.open || !s.suspended) return;
  s.suspended = false;
  s.continued = 0;  // all that a SIGCONT asks for is done here
  retakeTerminal(s);
}

bool TerminalSession::active() {
  const Session& s = state();
  return s.open && !s.suspended;
}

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

void terminal::retakeAfterContinue(Session& s) {
  if (!s.continued) return;
  s.continued = 0;
  if (!s.open || s.suspended) return;  // a child has the terminal; we take it back when it ends
  retakeTerminal(s);
}

}  // namespace rw::platform
