// The full-screen terminal: ncursesw draws the video buffer and decodes the
// keys. Only one session exists at a time, so its state is file-local.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/consoleInternal.h"
#include "platform/cp437.h"
#include "platform/terminalKeys.h"

namespace rw::platform {
namespace {

// How long ncurses waits after an Esc byte for the rest of a key sequence; the Esc key itself is
// answered only after this delay.
constexpr int kEscDelayMs = 20;
// How long to wait after an Esc for the key it may be an Alt prefix of; the
// bytes of one key press arrive together, so this can be short.
constexpr int kAltFollowMs = 5;

// CGA colour index -> xterm 256-colour index nearest to the CGA RGB value.
constexpr std::array<short, 16> kXterm256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};
// CGA colour index -> ANSI colour index (CGA has blue at 1, ANSI has red).
constexpr std::array<short, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A queue is needed because one read can yield two events: an Esc, and the key that followed it
// without forming an Alt key.
class TerminalKeyboard : public Keyboard {
 public:
  bool keyWaiting() override;
  KeyEvent readEvent() override;
  void reset() { ahead_.clear(); }

 private:
  // Reads and decodes one key; waitMs < 0 blocks. False when none came.
  bool fetch(int waitMs);
  std::deque<KeyEvent> ahead_;
};

struct Session {
  bool open = false;       // a TerminalSession object exists
  bool suspended = false;  // handed to a child program
  bool started = false;    // ncurses has been set up once
  SCREEN* screen = nullptr;
  bool utf8 = true;
  int colours = 0;
  // The cells as last drawn, row by row from index 0; present draws only the cells that differ
  // from it.
  std::array<Cell, VideoBuffer::kCols * VideoBuffer::kRows> shadow{};
  bool shadowValid = false;
  const VideoBuffer* lastVideo = nullptr;
  std::uint64_t lastGeneration = 0;
  std::uint16_t lastShape = 0;
  int lastCol = 0, lastRow = 0;
  unsigned lastBells = 0;
  // The last value given to curs_set; -1 means unknown, so the next present sets it again.
  int cursorState = -1;
  bool tooSmall = false;
  int smallCols = 0, smallRows = 0;
  ExtendedKeyCodes extended;
  TerminalKeyboard keyboard;
  termios original{};
  bool haveOriginal = false;
  // Terminal strings fetched in advance, since the signal handler may not call terminfo.
  char reset[512] = {};
  std::size_t resetLength = 0;
  struct sigaction previous[4];
};
Session S;

constexpr int kFatalSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

void addReset(const char* capName) {
  char* s = tigetstr(const_cast<char*>(capName));
  // tigetstr answers null for a missing capability and -1 for a name that is not a string. A
  // string that would not fit is left out whole, as half an escape sequence would garble the
  // terminal.
  if (!s || s == reinterpret_cast<char*>(-1)) return;
  std::size_t n = std::strlen(s);
  if (S.resetLength + n >= sizeof S.reset) return;
  std::memcpy(S.reset + S.resetLength, s, n);
  S.resetLength += n;
}

// Only async-signal-safe calls: put the terminal back by hand and let the
// signal take its default course.
void onFatalSignal(int sig) {
  // While suspended the terminal is already out of curses mode and belongs to the child, so it is
  // left alone.
  if (S.open && !S.suspended) {
    if (S.resetLength) {
      ssize_t w = ::write(STDOUT_FILENO, S.reset, S.resetLength);
      (void)w;
    }
    if (S.haveOriginal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &S.original);
  }
  ::raise(sig);
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESETHAND puts the default action back before the handler runs, and SA_NODEFER leaves the
  // signal unblocked; together they let the raise in the handler end the process at once.
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &sa, &S.previous[i]);
}

void restoreSignalHandlers() {
  for (int i = 0; i < 4; ++i) sigaction(kFatalSignals[i], &S.previous[i], nullptr);
}

bool chooseUtf8Locale() {
  auto isUtf8 = [] {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  };
  // The user's own locale comes first, then C.UTF-8. If neither gives UTF-8, the user's locale is
  // set again and drawing falls back to ASCII.
  if (std::setlocale(LC_ALL, "") && isUtf8()) return true;
  if (std::setlocale(LC_ALL, "C.UTF-8") && isUtf8()) return true;
  std::setlocale(LC_ALL, "");
  return isUtf8();
}

// Ctrl+C still stops the program (and the handler gives the terminal back);
// Ctrl+\ and Ctrl+Z are plain keys, as on the PC.
void adjustTerminalModes() {
  termios t;
  if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
  // raw() switches ISIG off, so this must run after it.
  t.c_lflag |= ISIG;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
  // Makes curses remember these modes as its own; otherwise reset_prog_mode would bring back the
  // ones from before this change.
  def_prog_mode();
}

void findExtendedKeys() {
  S.extended.clear();
  // Codes of our own start above KEY_MAX, clear of the key codes curses defines.
  int nextCode = KEY_MAX + 64;
  for (std::size_t i = 0; i < kExtendedKeyNameCount; ++i) {
    const auto& k = kExtendedKeyNames[i];
    char* seq = tigetstr(const_cast<char*>(k.name));
    if (!seq || seq == reinterpret_cast<char*>(-1) || !*seq) continue;
    // Positive is the code already bound to this sequence, which is then reused; 0 is unbound and
    // negative is a clash with other bindings.
    int code = key_defined(seq);
    if (code <= 0) {
      // Not bound yet (or only as a prefix): give it a code of our own.
      code = nextCode++;
      if (define_key(seq, code) != OK) continue;
    }
    S.extended.emplace(code, k.scan);
  }
  // Sequences some terminals send although their terminfo entry names
  // others (tmux sends ESC [1~ for Home under TERM=xterm-256color, for
  // instance). Only sequences not bound already are added.
  static const struct {
    const char* seq;
    int code;
  } plain[] = {{"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
               {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
               {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},  {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
               {"\033[Z", KEY_BTAB}};
  for (const auto& p : plain)
    if (key_defined(p.seq) == 0) define_key(p.seq, p.code);
  // These have no KEY_ constant here, so each takes a fresh code, and S.extended leads from that
  // code to the scan code.
  static const struct {
    const char* seq;
    std::uint8_t scan;
  } modified[] = {{"\033[1;5D", 0x73}, {"\033[1;5C", 0x74}, {"\033[1;5H", 0x77}, {"\033[1;5F", 0x75},
                  {"\033[1;5~", 0x77}, {"\033[4;5~", 0x75}, {"\033Od", 0x73},    {"\033Oc", 0x74}};
  for (const auto& m : modified) {
    if (key_defined(m.seq) != 0) continue;
    int code = nextCode++;
    if (define_key(m.seq, code) == OK) S.extended.emplace(code, m.scan);
  }
}

void setUpColours() {
  S.colours = 0;
  if (!has_colors() || start_color() != OK) return;
  S.colours = COLORS;
  // The pairs run from 1 to 1 + 15 + 7 * 16 = 128, and pair 0 is the terminal's default, so 129
  // are needed. With fewer, colours stays 0 and drawCell uses the monochrome reading.
  if (COLOR_PAIRS < 129) {
    S.colours = 0;
    return;
  }
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      short f, b;
      if (S.colours >= 256) {
        f = kXterm256[fg];
        b = kXterm256[bg];
      } else if (S.colours >= 16) {
        f = kAnsi[fg];
        b = kAnsi[bg];
      } else {
        // With fewer than 16 colours a bright one shares the number of its dark partner: 12 maps
        // to 9, and 9 & 7 = 1. drawCell adds bold to tell them apart.
        f = static_cast<short>(kAnsi[fg] & 7);
        b = kAnsi[bg];
      }
      init_pair(static_cast<short>(1 + fg + bg * 16), f, b);
    }
}

wchar_t asciiFallback(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return ch;
  // Order matters: 0xBA here, and 0xC4 and 0xCD on the next test, also lie in the corner range
  // below and would otherwise become '+'.
  if (ch == 0xB3 || ch == 0xBA || (ch >= 0xB4 && ch <= 0xB9)) return '|';
  if (ch == 0xC4 || ch == 0xCD) return '-';
  if ((ch >= 0xBA && ch <= 0xDA)) return '+';
  if (ch >= 0xB0 && ch <= 0xB2) return '#';
  if (ch >= 0xDB && ch <= 0xDF) return '#';
  return ch == 0 ? ' ' : '?';
}

void drawCell(int col, int row, Cell c) {
  wchar_t text[2] = {0, 0};
  if (S.utf8) {
    char32_t u = cp437ToUnicode(c.ch);
    text[0] = u == 0 ? L' ' : static_cast<wchar_t>(u);
  } else {
    text[0] = asciiFallback(c.ch);
  }
  attr_t attrs = A_NORMAL;
  short pair = 0;
  // Attribute 0x1E is foreground 14 on background 1, so pair 1 + 14 + 16 = 31, the same sum as in
  // setUpColours. Bit 7 is blink, not a ninth background.
  const int fg = c.attr & 0x0F, bg = (c.attr >> 4) & 0x07;
  if (S.colours > 0) {
    pair = static_cast<short>(1 + fg + bg * 16);
    if (S.colours < 16 && fg >= 8) attrs |= A_BOLD;
  } else {
    // No colours: the monochrome adapter's reading of the attribute.
    if (bg == 7) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
    // The mask drops the bright and blink bits, so 0x09 is underlined like 0x01, and 0x08 is blank
    // like 0x00.
    if ((c.attr & 0x77) == 0x01) attrs |= A_UNDERLINE;
    if ((c.attr & 0x77) == 0x00) text[0] = L' ';
  }
  if (c.attr & 0x80) attrs |= A_BLINK;
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // Video positions count from 1, curses positions from 0.
  mvadd_wch(row - 1, col - 1, &cc);
}

int cursorVisibility(const VideoBuffer& v) {
  if (!v.cursorVisible()) return 0;
  // The high byte is the first scan line of the cursor and the low byte the last. Shape 0x0607 is
  // 2 lines high, and 2 * 3 <= 8 gives the underline; 0x0007 is 8 lines high and gives the block.
  // An end before the start counts as full height.
  const int start = (v.cursorShape() >> 8) & 0x1F, end = v.cursorShape() & 0x1F;
  const int cellLines = v.videoMode() == 7 ? 14 : 8;
  const int height = end >= start ? end - start + 1 : cellLines;
  return height * 3 <= cellLines ? 1 : 2;  // underline or block
}

// Brings the terminal up to date with the current video buffer, and does nothing without an open,
// unsuspended session. The keyboard calls it before it reads, so what the program has written
// shows before it waits.
void present() {
  if (!S.open || S.suspended) return;
  VideoBuffer& v = video();
  if (v.bellCount() != S.lastBells) {
    // Several bells since the last call make one beep. A different buffer has its own count, which
    // is only taken over as the new starting point.
    if (&v == S.lastVideo && v.bellCount() > S.lastBells) beep();
    S.lastBells = v.bellCount();
  }
  if (LINES < VideoBuffer::kRows || COLS < VideoBuffer::kCols) {
    // The message is drawn once for each new size, not at every call.
    if (!S.tooSmall || S.smallCols != COLS || S.smallRows != LINES) {
      S.tooSmall = true;
      S.smallCols = COLS;
      S.smallRows = LINES;
      attrset(A_NORMAL);
      erase();
      std::string msg = "ROOTWEAVE needs a terminal of at least 80 x 25; this one is " +
                        std::to_string(COLS) + "x" + std::to_string(LINES);
      // Word-wrapped, since the terminal may be narrower than the text.
      int row = 0;
      std::string line;
      std::size_t i = 0;
      while (i <= msg.size()) {
        std::size_t sp = msg.find(' ', i);
        if (sp == std::string::npos) sp = msg.size();
        std::string word = msg.substr(i, sp - i);
        // The 1 is the space that joins the word to the line.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
          mvaddnstr(row++, 0, line.c_str(), COLS);
          line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        i = sp + 1;
      }
      if (!line.empty()) mvaddnstr(row, 0, line.c_str(), COLS);
      curs_set(0);
      S.cursorState = 0;
      ::refresh();
    }
    S.lastVideo = &v;
    return;
  }
  if (S.tooSmall) {
    S.tooSmall = false;
    // The message has overwritten the screen, so the shadow no longer tells what is there.
    S.shadowValid = false;
    clear();
  }
  const bool full = !S.shadowValid || &v != S.lastVideo;
  const bool cursorMoved = v.cursorCol() != S.lastCol || v.cursorRow() != S.lastRow;
  // Nothing has changed since the last drawing, so polling for keys costs no redraw.
  if (!full && v.generation() == S.lastGeneration && v.cursorShape() == S.lastShape && !cursorMoved) return;
  for (int r = 1; r <= VideoBuffer::kRows; ++r)
    for (int c = 1; c <= VideoBuffer::kCols; ++c) {
      Cell cell = v.cell(c, r);
      Cell& old = S.shadow[(r - 1) * VideoBuffer::kCols + (c - 1)];
      if (full || cell != old) {
        drawCell(c, r, cell);
        old = cell;
      }
    }
  S.shadowValid = true;
  S.lastVideo = &v;
  S.lastGeneration = v.generation();
  S.lastShape = v.cursorShape();
  S.lastCol = v.cursorCol();
  S.lastRow = v.cursorRow();
  int vis = cursorVisibility(v);
  if (vis != S.cursorState) {
    curs_set(vis);
    S.cursorState = vis;
  }
  // Comes after the cells, because drawing them moves the curses cursor.
  move(v.cursorRow() - 1, v.cursorCol() - 1);
  ::refresh();
}

void invalidate() {
  S.shadowValid = false;
  S.cursorState = -1;
  S.tooSmall = false;
}

// exit() does not destroy automatic objects, so a session still open on the stack gets its endwin
// here.
void endSessionAtExit() {
  if (S.open && !S.suspended) endwin();
  S.open = false;
}

// ---- keyboard ----

bool TerminalKeyboard::fetch(int waitMs) {
  // With waitMs >= 0 this reads once and may return false. With a negative waitMs it goes round
  // until at least one event is in ahead_, so resizes and keys that decode to nothing do not end
  // the wait.
  for (;;) {
    timeout(waitMs);
    wint_t wc = 0;
    int rc = get_wch(&wc);
    timeout(-1);
    if (rc == ERR) {
      if (waitMs >= 0) return false;
      // A blocking read failed: the terminal went away or a signal came in.
      if (!::isatty(STDIN_FILENO)) {
        // An Esc answers for the ended input, so a prompt can be left instead of waiting for ever.
        ahead_.push_back({27, 0x01});  // input is not a terminal and has ended
        return true;
      }
      pollfd p{STDIN_FILENO, POLLIN, 0};
      // The 10 ms also keep this loop from spinning when reads fail one after another with no
      // input there.
      if (::poll(&p, 1, 10) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        ahead_.push_back({27, 0x01});
        return true;
      }
      continue;
    }
    const bool isKey = rc == KEY_CODE_YES;
    if (isKey && wc == KEY_RESIZE) {
      // Redraws for the new size at once, even while the program sits in a blocking read.
      present();
      if (waitMs >= 0) return false;
      continue;
    }
    if (!isKey && wc == 27) {
      // Alt+letter comes as Esc and the letter.
      timeout(kAltFollowMs);
      wint_t next = 0;
      int rc2 = get_wch(&next);
      timeout(-1);
      if (rc2 == OK) {
        // If the pair is no Alt key, both count: Esc is queued first, then the key by itself.
        if (auto alt = decodeAltKey(static_cast<std::uint32_t>(next))) {
          ahead_.push_back(*alt);
          return true;
        }
        ahead_.push_back({27, 0x01});
        if (auto e = decodeTerminalKey(false, static_cast<std::uint32_t>(next), S.extended))
          ahead_.push_back(*e);
        return true;
      }
      ahead_.push_back({27, 0x01});
      // A resize needs no event: the next present compares LINES and COLS itself.
      if (rc2 == KEY_CODE_YES && next != KEY_RESIZE) {
        if (auto e = decodeTerminalKey(true, static_cast<std::uint32_t>(next), S.extended))
          ahead_.push_back(*e);
      }
      return true;
    }
    if (auto e = decodeTerminalKey(isKey, static_cast<std::uint32_t>(wc), S.extended)) {
      ahead_.push_back(*e);
      return true;
    }
    if (waitMs >= 0) return false;
  }
}

bool TerminalKeyboard::keyWaiting() {
  if (!ahead_.empty()) return true;
  present();
  return fetch(0);
}

KeyEvent TerminalKeyboard::readEvent() {
  while (ahead_.empty()) {
    present();
    fetch(-1);
  }
  KeyEvent e = ahead_.front();
  ahead_.pop_front();
  return e;
}

}  // namespace

TerminalSession::TerminalSession() {
  if (S.open) throw std::logic_error("only one terminal session can be open");
  // newterm runs once per process; later sessions reuse its screen and only restore the modes.
  if (!S.started) {
    S.utf8 = chooseUtf8Locale();
    // Must come before newterm, which changes the modes; this copy is what the signal handler
    // restores.
    S.haveOriginal = ::tcgetattr(STDIN_FILENO, &S.original) == 0;
    S.screen = newterm(nullptr, stdout, stdin);
    if (!S.screen) throw std::runtime_error("ROOTWEAVE needs a terminal (is TERM set?)");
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
  // Makes get_wch return function and cursor keys as single codes instead of their escape bytes.
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  adjustTerminalModes();
  setUpColours();
  findExtendedKeys();
  // Collected in the order the handler writes them: plain attributes, normal cursor, keypad mode
  // off, then leaving the full-screen mode.
  S.resetLength = 0;
  addReset("sgr0");
  addReset("cnorm");
  addReset("rmkx");
  addReset("rmcup");
  // Set before the handlers go in and before present, since both do nothing while it is false.
  S.open = true;
  S.suspended = false;
  S.keyboard.reset();
  // Bells rung before the session opened are not sounded now.
  S.lastBells = video().bellCount();
  invalidate();
  clear();
  installSignalHandlers();
  detail::setOwnKeyboard(&S.keyboard);
  present();
}

TerminalSession::~TerminalSession() {
  detail::setOwnKeyboard(nullptr);
  restoreSignalHandlers();
  // A suspended session has already had its endwin.
  if (!S.suspended) {
    curs_set(1);
    endwin();
  }
  S.open = false;
  S.suspended = false;
}

void TerminalSession::refresh() { present(); }

void TerminalSession::suspend() {
  if (!S.open || S.suspended) return;
  // Saves the modes that resume brings back with reset_prog_mode.
  def_prog_mode();
  curs_set(1);
  endwin();
  S.suspended = true;
}

void TerminalSession::resume() {
  if (!S.open || !S.suspended) return;
  S.suspended = false;
  reset_prog_mode();
  // The child may have written anywhere, and curses compares only with its own record of the
  // screen. This makes the next refresh repaint everything; invalidate alone would only renew our
  // shadow.
  clearok(curscr, TRUE);
  invalidate();
  present();
}

bool TerminalSession::active() { return S.open && !S.suspended; }

}  // namespace rw::platform
