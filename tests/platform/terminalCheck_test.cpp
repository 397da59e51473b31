// The terminal check reads the real terminfo entries of the system's
// ncurses-base (dumb, vt100, screen, xterm-256color are always there).
#include "platform/terminalCheck.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace rw::platform {
namespace {

TEST(TerminalCheck, EachTerminalTypeIsTakenOrRefusedWithItsReason) {
  // A row gives the TERM value, the exact refusal text and the colour count. An empty TERM must
  // read like an unset one, hence the same message in the first two rows.
  struct Case {
    const char* term;     // null: TERM not set
    const char* refusal;  // null: taken
    int colours;
  } cases[] = {
      {nullptr, "ROOTWEAVE needs a terminal: TERM is not set", 0},
      {"", "ROOTWEAVE needs a terminal: TERM is not set", 0},
      {"no-such-terminal-here",
       "ROOTWEAVE needs a terminal: TERM=no-such-terminal-here is no terminal type this system knows", 0},
      {"dumb", "ROOTWEAVE needs a terminal that can draw a full screen: TERM=dumb cannot move the cursor", 0},
      {"vt100", nullptr, 0},
      {"screen", nullptr, 8},
      {"linux", nullptr, 8},
      {"xterm-256color", nullptr, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    const TerminalTraits traits = readTerminalTraits(c.term);
    const std::optional<std::string> refusal = terminalRefusal(traits);
    if (c.refusal) {
      // The check ends the test here on failure, because the next line would dereference an empty
      // optional.
      ASSERT_TRUE(refusal.has_value());
      EXPECT_EQ(*refusal, c.refusal);
    } else {
      // The streamed text is evaluated only when the expectation fails, that is when there is a
      // refusal to show, so the dereference is never reached with an empty optional.
      EXPECT_FALSE(refusal.has_value()) << *refusal;
      EXPECT_TRUE(traits.addressesCursor);
    }
    // Checked for refused entries too. vt100 is taken with 0 colours, so colour is no condition
    // for being accepted.
    EXPECT_EQ(traits.colours, c.colours);
  }
}

TEST(TerminalCheck, HardCopyAndGenericEntriesAreRefusedEvenWithACursorMove) {
  // The traits are built by hand with addressesCursor true, so the refusal has to come from
  // hardCopy here and from generic in the next one.
  const TerminalTraits printer{
      .named = true, .name = "tty33", .known = true, .hardCopy = true, .addressesCursor = true};
  const TerminalTraits generic{
      .named = true, .name = "network", .known = true, .generic = true, .addressesCursor = true};
  for (const TerminalTraits& t : {printer, generic}) {
    SCOPED_TRACE(t.name);
    const auto refusal = terminalRefusal(t);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("TERM=" + t.name + " cannot move the cursor"), std::string::npos) << *refusal;
  }
}

// A program with its terminal set up asks again (a second session); the
// entry it has stays the current one.
TEST(TerminalCheck, ReadingAnotherEntryKeepsTheOneSetUp) {
  int error = 0;
  // With an error pointer given, setupterm returns ERR on failure; with a null one it would print
  // a message and exit the whole test program.
  ASSERT_EQ(setupterm("xterm-256color", STDOUT_FILENO, &error), OK);
  TERMINAL* mine = cur_term;
  EXPECT_TRUE(readTerminalTraits("dumb").known);
  EXPECT_FALSE(readTerminalTraits("no-such-terminal-here").known);
  // The same pointer alone would not show that the entry still works, so the next line also reads
  // a capability through it: 256 colours, as xterm-256color has.
  EXPECT_EQ(cur_term, mine);
  EXPECT_EQ(tigetnum(const_cast<char*>("colors")), 256);
  del_curterm(mine);
}

TEST(TerminalCheck, RequireTerminalThrowsTheRefusalForTheEnvironmentsTerm) {
  const char* saved = std::getenv("TERM");
  // Copied because the pointer from getenv may no longer be valid once the variable is changed.
  // Afterwards saved is only tested for null, which tells an unset TERM from an empty one.
  const std::string before = saved ? saved : "";
  ::unsetenv("TERM");
  try {
    requireTerminal();
    ADD_FAILURE() << "no TERM was taken";
  } catch (const TerminalUnavailable& e) {
    EXPECT_STREQ(e.what(), "ROOTWEAVE needs a terminal: TERM is not set");
  }
  ::setenv("TERM", "screen", 1);
  EXPECT_NO_THROW(requireTerminal());
  if (saved)
    ::setenv("TERM", before.c_str(), 1);
  else
    ::unsetenv("TERM");
}

}  // namespace
}  // namespace rw::platform
