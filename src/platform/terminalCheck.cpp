#include "platform/terminalCheck.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace rw::platform {

TerminalTraits readTerminalTraits(const char* term) {
  TerminalTraits t;
  if (!term || !*term) return t;
  t.named = true;
  t.name = term;
  // setupterm makes the entry it reads the current one; the one a session
  // may have set up already is put back afterwards.
  TERMINAL* before = cur_term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    // error 1 is a hard-copy terminal, 0 an entry missing or too generic.
    t.known = t.hardCopy = error == 1;
    if (cur_term != before) set_curterm(before);
    return t;
  }
  t.known = true;
  t.hardCopy = tigetflag(const_cast<char*>("hc")) > 0;
  t.generic = tigetflag(const_cast<char*>("gn")) > 0;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  t.addressesCursor = cup && cup != reinterpret_cast<char*>(-1) && *cup;
  t.colours = std::max(0, tigetnum(const_cast<char*>("colors")));
  t.pairs = std::max(0, tigetnum(const_cast<char*>("pairs")));
  TERMINAL* entry = cur_term;
  set_curterm(before);
  del_curterm(entry);
  return t;
}

std::optional<std::string> terminalRefusal(const TerminalTraits& t) {
  if (!t.named) return "ROOTWEAVE needs a terminal: TERM is not set";
  if (!t.known)
    return "ROOTWEAVE needs a terminal: TERM=" + t.name + " is no terminal type this system knows";
  if (t.hardCopy || t.generic || !t.addressesCursor)
    return "ROOTWEAVE needs a terminal that can draw a full screen: TERM=" + t.name +
           " cannot move the cursor";
  return std::nullopt;
}

void requireTerminal() {
  if (auto refusal = terminalRefusal(readTerminalTraits(std::getenv("TERM"))))
    throw TerminalUnavailable(*refusal);
}

}  // namespace rw::platform
