// Key reading from the terminal: ncurses decodes, terminalKeys maps to BIOS
// key events.
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include "platform/terminalState.h"

namespace rw::platform::terminal {
namespace {

constexpr wint_t kCtrlZ = 26;

// How long to wait after an Esc for the key it may be an Alt prefix of; the
// bytes of one key press arrive together, so this can be short.
constexpr int kAltFollowMs = 5;

}  // namespace

void findExtendedKeys(Session& s) {
  s.extended.clear();
  int nextCode = KEY_MAX + 64;
  for (std::size_t i = 0; i < kExtendedKeyNameCount; ++i) {
    const auto& k = kExtendedKeyNames[i];
    char* seq = tigetstr(const_cast<char*>(k.name));
    if (!seq || seq == reinterpret_cast<char*>(-1) || !*seq) continue;
    int code = key_defined(seq);
    if (code <= 0) {
      // Not bound yet (or only as a prefix): give it a code of our own.
      code = nextCode++;
      if (define_key(seq, code) != OK) continue;
    }
    s.extended.emplace(code, k.scan);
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
  static const struct {
    const char* seq;
    std::uint8_t scan;
  } modified[] = {{"\033[1;5D", scan::kCtrlLeft}, {"\033[1;5C", scan::kCtrlRight},
                  {"\033[1;5H", scan::kCtrlHome}, {"\033[1;5F", scan::kCtrlEnd},
                  {"\033[1;5~", scan::kCtrlHome}, {"\033[4;5~", scan::kCtrlEnd},
                  {"\033Od", scan::kCtrlLeft},    {"\033Oc", scan::kCtrlRight}};
  for (const auto& m : modified) {
    if (key_defined(m.seq) != 0) continue;
    int code = nextCode++;
    if (define_key(m.seq, code) == OK) s.extended.emplace(code, m.scan);
  }
}

bool TerminalKeyboard::fetch(int waitMs) {
  for (;;) {
    timeout(waitMs);
    wint_t wc = 0;
    int rc = get_wch(&wc);
    timeout(-1);
    retakeAfterContinue(session_);
    if (rc == ERR) {
      if (waitMs >= 0) return false;
      // A blocking read failed: the terminal went away or a signal came in.
      if (!::isatty(STDIN_FILENO)) {
        ahead_.push_back({27, scan::kEsc});  // input is not a terminal and has ended
        return true;
      }
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        ahead_.push_back({27, scan::kEsc});
        return true;
      }
      continue;
    }
    const bool isKey = rc == KEY_CODE_YES;
    if (isKey && wc == KEY_RESIZE) {
      present(session_);
      if (waitMs >= 0) return false;
      continue;
    }
    // Keys typed while the screen did not fit were typed blind: they are
    // dropped, not acted on once the terminal is large enough again.
    const bool dropped = session_.tooSmall;
    if (!dropped && !isKey && wc == kCtrlZ) stopForShell();
    if (dropped || (!isKey && wc == kCtrlZ)) {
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
        if (auto alt = decodeAltKey(static_cast<std::uint32_t>(next))) {
          ahead_.push_back(*alt);
          return true;
        }
        ahead_.push_back({27, scan::kEsc});
        if (auto e = decodeTerminalKey(false, static_cast<std::uint32_t>(next), session_.extended))
          ahead_.push_back(*e);
        return true;
      }
      ahead_.push_back({27, scan::kEsc});
      if (rc2 == KEY_CODE_YES && next != KEY_RESIZE) {
        if (auto e = decodeTerminalKey(true, static_cast<std::uint32_t>(next), session_.extended))
          ahead_.push_back(*e);
      }
      return true;
    }
    if (auto e = decodeTerminalKey(isKey, static_cast<std::uint32_t>(wc), session_.extended)) {
      ahead_.push_back(*e);
      return true;
    }
    if (typedCharacterLost(isKey, static_cast<std::uint32_t>(wc))) {
      beep();
      ::refresh();
    }
    if (waitMs >= 0) return false;
  }
}

bool TerminalKeyboard::keyWaiting() {
  if (!ahead_.empty()) return true;
  present(session_);
  return fetch(0);
}

KeyEvent TerminalKeyboard::readEvent() {
  while (ahead_.empty()) {
    present(session_);
    fetch(-1);
  }
  KeyEvent e = ahead_.front();
  ahead_.pop_front();
  return e;
}

}  // namespace rw::platform::terminal
