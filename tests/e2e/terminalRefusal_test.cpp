// Every interactive program refuses, at start and with a message, a
// terminal it cannot draw on: none at all (TERM not set) and a dumb one.
// A terminal without colours only is taken, in monochrome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/paneCells.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// The programs as a user starts them at a shell; kinport, kinprint and
// kinbook without arguments are their screens.
const std::vector<std::string> kInteractive = {"rootweave", "kinmenu",  "kindesk", "quillpad",
                                                "kinport",   "kinprint", "kinbook"};

std::string program(const std::string& name) { return TmuxSession::binDirectory() + "/" + name; }

TEST(TerminalRefusal, WithoutTermEachProgramSaysSoAndExitsTwo) {
  TestPlatform folder;
  for (const std::string& name : kInteractive) {
    SCOPED_TRACE(name);
    // A real terminal on standard input and output, but no TERM to say what it is.
    const std::string status = folder.path(name + ".status");
    TmuxSession t(TmuxSession::recordingStatus(status, {"env", "-u", "TERM", program(name)}), folder.dir());
    // Exit status 2, not 134 (an exception that reached the runtime's abort).
    EXPECT_EQ(TmuxSession::recordedStatus(status), 2);
    const std::string pane = t.historyHolding("ROOTWEAVE needs a terminal: TERM is not set");
    EXPECT_NE(pane.find("ROOTWEAVE needs a terminal: TERM is not set"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("F1"), std::string::npos) << pane;
  }
}

TEST(TerminalRefusal, ADumbTerminalIsRefusedBeforeAnythingIsDrawn) {
  TestPlatform folder;
  folder.writeFile("KINCFG.DAT", readFile(std::string(ROOTWEAVE_SHARE_DIR) + "/KINCFG.DAT"));
  for (const std::string& name : kInteractive) {
    SCOPED_TRACE(name);
    const std::string status = folder.path(name + ".status");
    TmuxSession t(TmuxSession::recordingStatus(status, {program(name)}), folder.dir(), 80, 25, "dumb");
    EXPECT_EQ(TmuxSession::recordedStatus(status), 2);
    const std::string pane = t.historyHolding("TERM=dumb cannot move the cursor");
    EXPECT_NE(
        pane.find("ROOTWEAVE needs a terminal that can draw a full screen: TERM=dumb cannot move the cursor"),
        std::string::npos)
        << pane;
    // Nothing of a screen went out before the refusal.
    EXPECT_EQ(pane.find("F1"), std::string::npos) << pane;
  }
}

TEST(TerminalRefusal, ATerminalWithoutColoursRunsInMonochrome) {
  TestPlatform folder;
  folder.copySampleSet();
  const std::string status = folder.path("kindesk.status");
  TmuxSession t(TmuxSession::recordingStatus(status, {program("kindesk")}), folder.dir(), 80, 25, "vt100");
  ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
  ASSERT_TRUE(t.waitFor("HELP")) << t.capture();
  const Pane pane = parsePane(t.captureEscapes());
  // The form's text and its key bar are there, in no colour at all.
  const PaneCell title = cellAt(pane, 31, 1);
  EXPECT_EQ(title.glyph, "G");
  EXPECT_EQ(title.fg, -1);
  EXPECT_EQ(title.bg, -1);
  EXPECT_EQ(cellAt(pane, 2, 25).fg, -1);
  t.sendKeys({"Escape"});
  EXPECT_EQ(TmuxSession::recordedStatus(status), 0);
}

}  // namespace
}  // namespace rw::test
