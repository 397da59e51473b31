// Whether the terminal that TERM names can carry a full-screen program,
// told from its terminfo entry before anything is drawn. A terminal that
// cannot place the cursor would show the screens as a stream of lines
// while the keys still act on the data, so it is refused at start.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace rw::platform {

// What the terminfo entry says about one terminal type.
struct TerminalTraits {
  bool named = false;            // TERM is set and not empty
  std::string name;              // TERM
  bool known = false;            // terminfo has an entry for it
  bool hardCopy = false;         // it prints on paper (hc)
  bool generic = false;          // a generic type that stands for no real terminal (gn)
  bool addressesCursor = false;  // it can move the cursor to a cell (cup)
  int colours = 0;               // colors, 0 when it has none
  int pairs = 0;                 // pairs
};

// Reads the entry of term (null: TERM is not set). Writes nothing to the
// terminal and leaves a curses terminal already set up as it was.
TerminalTraits readTerminalTraits(const char* term);

// The message that refuses the terminal, or nothing when it will do.
std::optional<std::string> terminalRefusal(const TerminalTraits& traits);

// Thrown where a full-screen program cannot run in the terminal it has;
// what() is the message for standard error.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws TerminalUnavailable when the environment's TERM will not do.
void requireTerminal();

}  // namespace rw::platform
