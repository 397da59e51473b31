/*
 * Checks what a user sees and waits for when an Outcome is told. Hooks on the test clock and the
 * keyboard copy the screen at the moment tellOutcome pauses or reads a key, since the final screen
 * alone would not show what stood there during the wait. Most tests go through tell(), which
 * clears the old record and returns the screens, pause time and key count of one telling. Keys are
 * queued before the telling, because the scripted keyboard supplies what the teller reads.
 */
#include "telling/outcomeTeller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/video.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/watchingKeyboard.h"

namespace rw {
namespace {

// What the user saw of one telling: the screen at each wait (a pause or
// a key read), and how long the pauses were.
struct Seen {
  // One entry per wait, in order, so its size is the number of alerts and the last entry is the
  // alert told last.
  std::vector<std::string> screens;
  long long sleptMs = 0;
  std::size_t keysRead = 0;
};

// Puts a watching keyboard in place of the platform's own for the length of a test. TearDown has
// to put the old one back: keys is declared after tp and so is destroyed before it, and must not
// stay installed by then.
class OutcomeTellerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings();
    platform::installKeyboard(&keys);
    // Both hooks write to the member seen, so it must be reset before each telling or screens of
    // an earlier one would be counted again.
    tp.clock.duringPause = [this] { seen.screens.push_back(tp.video.screenText()); };
    keys.beforeRead = [this](std::size_t) { seen.screens.push_back(tp.video.screenText()); };
  }
  void TearDown() override { platform::installKeyboard(&tp.keys); }

  Seen tell(const Outcome& o) {
    seen = {};
    tp.video.clear(0x07);
    // The clock and the keyboard keep running totals over the whole test, so one telling's share
    // is the difference between after and before.
    const long long sleptBefore = tp.clock.slept;
    const std::size_t keysBefore = keys.consumed();
    tellOutcome(o);
    seen.sleptMs = tp.clock.slept - sleptBefore;
    seen.keysRead = keys.consumed() - keysBefore;
    return seen;
  }

  test::TestPlatform tp;
  test::WatchingKeyboard keys;
  Seen seen;
};

// Fills in each detail a teller might print, whatever the kind, so that a case fails for its
// wording or its wait and not for a missing detail.
Outcome outcome(Happened what, const std::string& file) {
  Outcome o{what, file};
  o.keptIn = "NAME.TMP";
  o.reason = "Input/output error";
  o.at = 1234;
  o.subject = "SMITH JOHN";
  return o;
}

TEST_F(OutcomeTellerTest, EachOutcomeHasItsAlertAndItsWait) {
  struct Case {
    Happened what;
    std::vector<std::string> lines;  // each on the screen while the user waits
    long long sleptMs;
    std::size_t keysRead;
  };
  // Each kind waits in one way only: five pause for 3000 ms and read no key, while lockLost,
  // noSpace and spaceUnknown read one key and do not pause.
  const Case cases[] = {
      {Happened::doneNotFlushed,
       {"FILE SAVED,", "SAMPLE.NAM", "BUT NOT FLUSHED TO THE DISK:", "Input/output error"},
       3000,
       0},
      {Happened::lockLost,
       {"THE DATA FILE SET'S LOCK FILE", "IS NOW HELD BY ANOTHER PROGRAM:", "SAMPLE.NAM IS UNCHANGED",
        "LEAVE AND START AGAIN"},
       0,
       1},
      {Happened::endMark,
       {"FILE NOT CHANGED!", "SAMPLE.NAM", "It holds a Ctrl+Z at byte 1234", "with more data after it"},
       3000,
       0},
      {Happened::noSpace,
       {"TEMPORARY FILE CREATION ERROR!", "NOT ENOUGH DISK SPACE!", "Press <ENTER> to continue"},
       0,
       1},
      {Happened::spaceUnknown,
       {"TEMPORARY FILE CREATION ERROR!", "UNABLE TO READ DISK FREE SPACE", "Press <ENTER> to continue"},
       0,
       1},
      {Happened::notReplaced,
       {"FILE REPLACEMENT ERROR!", "SAMPLE.NAM", "THE OLD FILE IS UNCHANGED", "THE NEW TEXT IS IN NAME.TMP"},
       3000,
       0},
      {Happened::numbersTaken,
       {"SMITH JOHN", "NAME NOT ADDED!", "Every number from 1 to 9999 is taken"},
       3000,
       0},
      {Happened::nameNotAdded,
       {"SMITH JOHN", "NAME NOT ADDED!", "The name index could not be written"},
       3000,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.what));
    // Enter is queued for the pausing kinds too, where keysRead must then stay 0. The key they
    // leave is drained at the end of the round so that it cannot answer the next case's alert.
    keys.enter();
    const Seen s = tell(outcome(c.what, "SAMPLE.NAM"));
    // A fatal check, because screens[0] is read below and would not exist without a wait.
    ASSERT_EQ(s.screens.size(), 1u) << "one wait for one alert";
    for (const std::string& line : c.lines)
      EXPECT_NE(s.screens[0].find(line), std::string::npos) << line << "\n" << s.screens[0];
    EXPECT_EQ(s.sleptMs, c.sleptMs);
    EXPECT_EQ(s.keysRead, c.keysRead);
    while (keys.pending()) keys.readEvent();
  }
}

TEST_F(OutcomeTellerTest, AReplacementWithoutAKeptFileNamesNone) {
  // keptIn stays unset here, unlike in outcome(), so the line that names the kept file has to be
  // left out while the rest of the alert remains.
  Outcome o{Happened::notReplaced, "SAMPLE.GEN"};
  const Seen s = tell(o);
  ASSERT_EQ(s.screens.size(), 1u);
  EXPECT_NE(s.screens[0].find("THE OLD FILE IS UNCHANGED"), std::string::npos);
  EXPECT_EQ(s.screens[0].find("THE NEW TEXT IS IN"), std::string::npos) << s.screens[0];
}

// The kinds whose words are the caller's, and a plain success, leave the
// screen as it was and wait for nothing.
TEST_F(OutcomeTellerTest, SilentKindsDrawNothing) {
  for (Happened what : {Happened::done, Happened::noFile, Happened::notCreated, Happened::notWritten}) {
    SCOPED_TRACE(static_cast<int>(what));
    tp.video.clear(0x07);
    // tell() clears the screen with the same attribute, so this picture is still the right one to
    // compare with afterwards.
    const std::string before = tp.video.screenText();
    const Seen s = tell(outcome(what, "SAMPLE.GEN"));
    EXPECT_TRUE(s.screens.empty());
    EXPECT_EQ(s.sleptMs, 0);
    EXPECT_EQ(s.keysRead, 0u);
    EXPECT_EQ(tp.video.screenText(), before);
  }
}

// What an operation met on the way comes first, in order, then its own end.
TEST_F(OutcomeTellerTest, WhatWasMetOnTheWayIsToldFirstInOrder) {
  Outcome o;
  Outcome flushed{Happened::doneNotFlushed, "FIRST.GEN"};
  flushed.reason = "no sync";
  // then() adds what came next, and the latest outcome becomes the result: notReplaced here. Three
  // outcomes were added but only two screens are expected, since notWritten has no alert of its
  // own.
  o.then(flushed);
  o.then(Outcome{Happened::notWritten, "QUIET.GEN"});  // the caller's words: nothing here
  o.then(Outcome{Happened::notReplaced, "LAST.NAM"});
  EXPECT_EQ(o.what, Happened::notReplaced);
  const Seen s = tell(o);
  ASSERT_EQ(s.screens.size(), 2u);
  EXPECT_NE(s.screens[0].find("FIRST.GEN"), std::string::npos) << s.screens[0];
  EXPECT_NE(s.screens[1].find("LAST.NAM"), std::string::npos) << s.screens[1];
}

// The caller's alert of what was not done follows a failure, but not a
// refusal (whose own alert says the file is unchanged) nor a success.
TEST_F(OutcomeTellerTest, TheCallersAlertFollowsFailuresButNotRefusals) {
  const NotDone notDone{"SMITH JOHN", "(#12)", "PERSON NOT SAVED!", "The data file could not be written"};
  struct Case {
    Happened what;
    std::size_t alerts;
    bool callers;
  };
  // notWritten shows the caller's alert alone, and notReplaced shows its own and then the
  // caller's, hence 2. endMark and lockLost stop at their own single alert.
  for (const Case& c : {Case{Happened::done, 0, false}, Case{Happened::doneNotFlushed, 1, false},
                        Case{Happened::notWritten, 1, true}, Case{Happened::notReplaced, 2, true},
                        Case{Happened::endMark, 1, false}, Case{Happened::lockLost, 1, false}}) {
    SCOPED_TRACE(static_cast<int>(c.what));
    keys.enter();
    // These cases need the form of tellOutcome that takes a NotDone, so tell() is not used and the
    // record is emptied by hand.
    seen = {};
    tellOutcome(outcome(c.what, "SAMPLE.GEN"), notDone);
    ASSERT_EQ(seen.screens.size(), c.alerts);
    const bool shown =
        !seen.screens.empty() && seen.screens.back().find("PERSON NOT SAVED!") != std::string::npos;
    // shown was taken from the last screen only, so this also proves that the caller's alert comes
    // after the outcome's own.
    EXPECT_EQ(shown, c.callers);
    while (keys.pending()) keys.readEvent();
  }
}

}  // namespace
}  // namespace rw
