// Ctrl+Z and fg at a job-control shell while the driver runs data entry:
// the terminal stays the child's, and its screen comes back exactly, colours
// and all, with nothing of the driver's menu drawn over it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/processTree.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

class DriverAtAShell : public ::testing::Test {
 protected:
  void SetUp() override { folder.copySampleSet(); }
  // bash in the pane, rootweave started from it, and data entry on person 1.
  void startDataEntry(TmuxSession& t) {
    t.sendText(TmuxSession::binDirectory() + "/rootweave");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION: __")) << t.capture();
    t.sendText("1");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
    ASSERT_TRUE(t.waitFor("HELP")) << t.capture();
  }
  // Polls until the pane, with its colours, is exactly screen.
  static bool showsExactly(TmuxSession& t, const std::string& screen) {
    for (int i = 0; i < 250; ++i) {
      if (t.captureEscapes() == screen) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static void quitAtTheShell(TmuxSession& t) {
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION: __")) << t.capture();
    t.sendText("q");
    t.sendKeys({"Enter"});
    t.sendText("echo \"driver status=$?\"");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("driver status=0")) << t.capture();
    // The shell's own screen is back, not the menu's.
    EXPECT_EQ(t.capture().find("MAIN MENU"), std::string::npos) << t.capture();
  }

  TestPlatform folder;
};

TEST_F(DriverAtAShell, CtrlZAndFgBringTheChildsScreenBackExactly) {
  TmuxSession t({"bash", "--norc", "--noprofile", "-i"}, folder.dir());
  startDataEntry(t);
  t.sendText("1");  // the person's number field, to show a changed screen
  const std::string form = t.settledEscapes();
  // The garbling came in some tries only: a few rounds.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    t.sendKeys({"C-z"});
    ASSERT_TRUE(t.waitFor("Stopped")) << t.capture();
    EXPECT_EQ(t.capture().find("GENEALOGICAL INFORMATION"), std::string::npos)
        << "the shell's screen while stopped: " << t.capture();
    t.sendText("clear; fg");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(showsExactly(t, form)) << t.captureEscapes();
    // Nothing is drawn over it afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.captureEscapes(), form);
  }
  // The keys reach the form again.
  t.sendText("2");
  ASSERT_TRUE(t.waitFor("12")) << t.capture();
  quitAtTheShell(t);
}

// The child stopped on its own (a signal sent to it alone): the driver
// stops as well, so the shell has its terminal; fg continues both.
TEST_F(DriverAtAShell, AChildStoppedAloneStopsTheDriverAndFgContinuesBoth) {
  TmuxSession t({"bash", "--norc", "--noprofile", "-i"}, folder.dir());
  startDataEntry(t);
  const std::string form = t.settledEscapes();
  const int desk = descendantNamed(t.panePid(), "kindesk");
  ASSERT_GT(desk, 0);
  int driver = 0;
  std::string name;
  ASSERT_TRUE(processInfo(desk, driver, name));
  ASSERT_EQ(::kill(desk, SIGSTOP), 0);
  ASSERT_TRUE(t.waitFor("Stopped")) << t.capture();
  EXPECT_EQ(processState(driver), 'T');
  t.sendText("fg");
  t.sendKeys({"Enter"});
  for (int i = 0; i < 250 && processState(desk) == 'T'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(processState(desk), 'T');
  EXPECT_NE(processState(driver), 'T');
  // Stopped without a word, data entry takes its terminal modes and its
  // screen back when continued.
  EXPECT_TRUE(showsExactly(t, form)) << t.captureEscapes();
  quitAtTheShell(t);
}

}  // namespace
}  // namespace rw::test
