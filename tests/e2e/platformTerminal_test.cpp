// The terminal renderer and key decoder in a real terminal (tmux), through
// a small program that shows what it decodes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string demoPath() { return TmuxSession::binDirectory() + "/platformDemo"; }

TEST(PlatformTerminal, KeysArriveAsBiosEvents) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  struct Case {
    const char* key;  // tmux key name, or literal text when literal is set
    bool literal;
    const char* shown;
  } cases[] = {
      {"F3", false, "ch=000 scan=061"},      {"IC", false, "ch=000 scan=082"},
      {"DC", false, "ch=000 scan=083"},      {"C-Left", false, "ch=000 scan=115"},
      {"C-Right", false, "ch=000 scan=116"}, {"C-Home", false, "ch=000 scan=119"},
      {"C-End", false, "ch=000 scan=117"},   {"Escape", false, "ch=027 scan=001"},
      {"é", true, "ch=130 scan=000"},        {"M-x", false, "ch=000 scan=045"},
      {"BTab", false, "ch=000 scan=015"},    {"F11", false, "ch=000 scan=133"},
      {"F12", false, "ch=000 scan=134"},     {"S-F1", false, "ch=000 scan=084"},
      {"BSpace", false, "ch=008 scan=014"},  {"Enter", false, "ch=013 scan=028"},
      {"Home", false, "ch=000 scan=071"},    {"End", false, "ch=000 scan=079"},
      {"PPage", false, "ch=000 scan=073"},   {"NPage", false, "ch=000 scan=081"},
      {"Up", false, "ch=000 scan=072"},      {"Left", false, "ch=000 scan=075"},
      {"Tab", false, "ch=009 scan=015"},     {"F10", false, "ch=000 scan=068"},
  };
  int n = 0;
  for (const auto& c : cases) {
    if (c.literal)
      t.sendText(c.key);
    else
      t.sendKeys({c.key});
    ++n;
    char want[64];
    std::snprintf(want, sizeof want, "EV%02d %s", n, c.shown);
    // Each key on its own, so an Esc is never read as an Alt prefix.
    EXPECT_TRUE(t.waitFor(want, 3000)) << c.key << "\n" << t.capture();
  }
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), n);
}

TEST(PlatformTerminal, GlyphsAndColoursReachTheScreen) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  std::string screen = t.capture();
  EXPECT_NE(screen.find("╔══════════════════╗"), std::string::npos) << screen;
  EXPECT_NE(screen.find("║ Café ░▒▓█ ☺♥     ║"), std::string::npos) << screen;
  EXPECT_NE(screen.find("╚══════════════════╝"), std::string::npos) << screen;
  std::string colours = t.captureEscapes();
  // Yellow (CGA 14) on blue (CGA 1) in the xterm 256-colour palette.
  EXPECT_NE(colours.find("38;5;227"), std::string::npos) << colours;
  EXPECT_NE(colours.find("48;5;19"), std::string::npos) << colours;
  // Yellow on red for the second line, and blink for attribute bit 7.
  EXPECT_NE(colours.find("48;5;124"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[5m"), std::string::npos) << colours;
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 0);
}

TEST(PlatformTerminal, SmallTerminalGetsAMessageAndARedrawWhenItGrows) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string(), 60, 20);
  ASSERT_TRUE(t.waitFor("60x20", 3000)) << t.capture();
  // The message is word-wrapped to the narrow pane.
  EXPECT_NE(t.capture().find("ROOTWEAVE needs a terminal of at least 80 x 25; this one is\n60x20"),
            std::string::npos)
      << t.capture();
  t.resize(80, 25);
  EXPECT_TRUE(t.waitFor("READY", 3000)) << t.capture();
  EXPECT_NE(t.capture().find("YELLOW ON RED"), std::string::npos);
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 0);
}

TEST(PlatformTerminal, KeysTypedWhileTooSmallAreDropped) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string(), 60, 20);
  ASSERT_TRUE(t.waitFor("60x20", 3000)) << t.capture();
  t.sendText("xy");
  t.sendKeys({"Enter", "F2"});
  // Give the program the time to read them: they must be gone, not queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  t.resize(80, 25);
  ASSERT_TRUE(t.waitFor("READY", 3000)) << t.capture();
  t.sendText("z");
  ASSERT_TRUE(t.waitFor("EV01 ch=122", 3000)) << t.capture();
  EXPECT_EQ(t.capture().find("EV02"), std::string::npos) << t.capture();
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 1);
}

// A character code page 437 lacks comes as its nearest one; one with none
// near rings the bell and is not taken.
TEST(PlatformTerminal, TypedCharactersWithoutACodePage437Form) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendText("È");
  ASSERT_TRUE(t.waitFor("EV01 ch=069")) << t.capture();
  t.sendText("Ł");
  ASSERT_TRUE(t.waitFor("EV02 ch=076")) << t.capture();
  EXPECT_FALSE(t.bellRang());
  t.sendText("€");
  t.sendText("é");
  ASSERT_TRUE(t.waitFor("EV03 ch=130")) << t.capture();
  EXPECT_TRUE(t.bellRang());
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 3);
}

// Ctrl+Z under a job-control shell: the terminal is given back and the
// program stops; fg brings the screen back, and Ctrl+Z was no key event.
TEST(PlatformTerminal, CtrlZSuspendsAndTheScreenComesBackOnContinue) {
  TmuxSession t({"bash", "--norc", "--noprofile", "-i"}, std::filesystem::temp_directory_path().string());
  t.sendText(demoPath());
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("READY", 5000)) << t.capture();
  t.sendKeys({"C-z"});
  ASSERT_TRUE(t.waitFor("Stopped", 5000)) << t.capture();
  EXPECT_EQ(t.capture().find("YELLOW ON RED"), std::string::npos)
      << "the shell's screen is back: " << t.capture();
  t.sendText("fg");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("YELLOW ON RED", 5000)) << t.capture();
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV01 ch=120", 3000)) << t.capture();
  t.sendText("q");
  t.sendText("echo \"status=$?\"");
  t.sendKeys({"Enter"});
  EXPECT_TRUE(t.waitFor("status=1", 5000)) << t.capture();
  t.sendText("exit");
  t.sendKeys({"Enter"});
}

TEST(PlatformTerminal, CursorFollowsTheBufferAndItsShape) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV01"));
  auto c = t.cursor();
  EXPECT_EQ(c.col, 40);
  EXPECT_EQ(c.row, 12);
  EXPECT_TRUE(c.visible);
  t.sendText("h");
  t.sendText("y");
  ASSERT_TRUE(t.waitFor("EV02"));
  EXPECT_FALSE(t.cursor().visible);
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 2);
}

// Under the tmux and screen terminfo entries the "very visible" cursor does
// not undo a hidden one: a cursor shown again must be shown in the normal form.
TEST(PlatformTerminal, CursorComesBackAfterBeingHiddenUnderTmuxTerminfo) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string(), 80, 25, "tmux-256color");
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendText("h");
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV01"));
  EXPECT_FALSE(t.cursor().visible);
  t.sendText("v");
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV02"));
  EXPECT_TRUE(t.cursor().visible);
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 2);
}

// The cursor's style goes out with the screen it belongs to, not when the
// program ends: the terminal shows insert and replace as they happen.
TEST(PlatformTerminal, CursorStyleReachesTheTerminalWhileTheProgramRuns) {
  test::TestPlatform tp;
  TmuxSession t({demoPath()}, tp.dir(), 80, 25, "tmux-256color");
  t.logOutput(tp.path("OUTPUT.LOG"));
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendText("v");
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV01"));
  EXPECT_NE(tp.readFile("OUTPUT.LOG").find("\033[1 q"), std::string::npos)
      << "a block cursor for shape 0x0007";
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 1);
}

TEST(PlatformTerminal, BellRingsTheTerminal) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  EXPECT_FALSE(t.bellRang());
  t.sendText("b");
  t.sendText("x");
  ASSERT_TRUE(t.waitFor("EV01"));
  EXPECT_TRUE(t.bellRang());
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 1);
}

TEST(PlatformTerminal, ChildProgramGetsTheTerminalAndTheScreenComesBack) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendText("s");
  ASSERT_TRUE(t.waitFor("CHILD RUNNING", 3000)) << t.capture();
  EXPECT_EQ(t.capture().find("READY"), std::string::npos) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("CHILD RC=005", 3000)) << t.capture();
  std::string screen = t.capture();
  EXPECT_NE(screen.find("READY"), std::string::npos) << screen;
  EXPECT_NE(screen.find("╔══"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("CHILD RUNNING"), std::string::npos) << screen;
  t.sendText("x");
  EXPECT_TRUE(t.waitFor("EV01 ch=120", 3000)) << t.capture();  // keys work again
  t.sendText("q");
  EXPECT_EQ(t.waitForExit(3000), 1);
}

int shownPid(const std::string& screen) {
  auto at = screen.find("PID ");
  return at == std::string::npos ? -1 : std::atoi(screen.c_str() + at + 4);
}

TEST(PlatformTerminal, CtrlCEndsTheProgram) {
  TmuxSession t({demoPath()}, std::filesystem::temp_directory_path().string());
  ASSERT_TRUE(t.waitFor("READY")) << t.capture();
  t.sendKeys({"C-c"});
  EXPECT_EQ(t.waitForExit(3000), 128 + SIGINT);
}

TEST(PlatformTerminal, TerminalIsRestoredWhenTheProgramIsKilled) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
    SCOPED_TRACE(sig);
    // The shell shows what the terminal is like after the program died. (It
    // prints a line first: tmux loses the first line after leaving the
    // alternate screen of a pane that has printed nothing before it.)
    TmuxSession t({"/bin/sh", "-c",
                   "trap '' INT; echo BEFORE; " + demoPath() +
                       "; echo AFTER rc=$?; stty -a | tr ' ;' '\\n\\n' | grep -x echo"},
                  std::filesystem::temp_directory_path().string());
    ASSERT_TRUE(t.waitFor("READY")) << t.capture();
    int pid = shownPid(t.capture());
    ASSERT_GT(pid, 0) << t.capture();
    ASSERT_EQ(::kill(pid, sig), 0);
    ASSERT_GE(t.waitForExit(3000), 0);
    std::string after = "\n" + t.capture();
    EXPECT_NE(after.find("AFTER rc=" + std::to_string(128 + sig)), std::string::npos) << after;
    EXPECT_NE(after.find("\necho\n"), std::string::npos) << after;  // echo is back on
    EXPECT_EQ(after.find("READY"), std::string::npos) << after;     // the full screen is gone
  }
}

}  // namespace
}  // namespace rw::test
