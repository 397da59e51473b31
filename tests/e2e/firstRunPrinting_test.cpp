// The first run's printing in a real terminal: a fresh folder with the
// instruction document and its pictures, Y to the question, and the
// document printed to a file on printer types 0, 1 and 2; Esc stopping it,
// Ctrl+S pausing it, and the screen's pages.
// KINMENU's first run drives it (kinmenu START).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "support/childRun.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

// Each test writes a configuration, starts kinmenu in tmux in a folder of its own and drives it
// through the same path. configure() picks the printer type and the device, startPrinting() gets
// past the question and the ready prompt, and finish() goes from the closing prompt through setup
// and menu to the exit. Because finish() waits for the program to end, output() called after it
// reads a complete file. With SCREEN as the device, the pane is read instead.
std::vector<std::string> firstRunCommand() { return {TmuxSession::binDirectory() + "/kinmenu", "START"}; }

class FirstRunPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rw-firstrun-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name is the same whenever this test repeats in one process, so what an earlier round
    // left is removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string share = platform::shareDirectory();
    for (const char* f : {"INSTRUCT.DOC", "FAMTREE.PCX", "PERSFORM.PCX"})
      fs::copy_file(share + "/" + f, dir / f);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Base name, printer type, five item headings, new-lines, date format,
  // monochrome, output device.
  void configure(const std::string& type, const std::string& device) {
    // A device such as OUT.PRN is a file name, and the file appears in the test's folder; SCREEN
    // shows the document page by page.
    std::ofstream(dir / "KINCFG.DAT", std::ios::binary)
        << "SAMPLE\r\n"
        << type << "\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nN\r\nN\r\n"
        << device << "\r\n";
  }
  // A missing file reads as an empty string, so the callers' checks on content also catch output
  // that was never written.
  std::string output(const std::string& name = "OUT.PRN") const {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Answers the question with Y and the ready prompt with the keys given.
  void startPrinting(TmuxSession& t, const std::vector<std::string>& readyKeys = {"Enter"}) {
    ASSERT_TRUE(t.waitFor("Do you want to print some instructions?")) << t.capture();
    t.sendText("y");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("Make sure your printer is ready")) << t.capture();
    ASSERT_TRUE(t.waitFor("Press <ENTER> to continue")) << t.capture();
    // The keys go out together, so any after the first are typed ahead of the printing; the Ctrl+S
    // test depends on that.
    t.sendKeys(readyKeys);
  }
  // The closing prompt; KINMENU then shows the setup screen (left with
  // Esc) and the menu (left with Q).
  void finish(TmuxSession& t) {
    ASSERT_TRUE(t.waitFor("Read the instructions before you continue")) << t.capture();
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("SETUP INFORMATION")) << t.capture();
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
    t.sendText("Q");
    t.sendKeys({"Enter"});
    EXPECT_EQ(t.waitForExit(10000), 0);
  }

  fs::path dir;
};

TEST_F(FirstRunPrinting, PrintsTheDocumentToAFileOnTypesZeroOneAndTwo) {
  // The strings in present must occur in the output and those in absent must not. Type 0 may hold
  // no escape byte at all, while types 1 and 2 must each keep clear of a sequence the other uses.
  // The shade characters come in threes followed by three backspaces (\x08), which step back over
  // them.
  struct Case {
    const char* type;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"0", {" ---", "|"}, {"\x1b"}},
      {"1", {"\x1bG", "\x1b-1", "\x1b*\x03", "\r\x1bJ\x06", "\xB0\xB0\xB0\x08\x08\x08"}, {"\x1b(s3B"}},
      {"2",
       {"\x1b(s3B", "\x1b*t300R", "\x1b*r1A", "\x1b*b150W", "\x1b*rB", "\xB1\xB1\xB1\x08\x08\x08"},
       {"\x1bG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("printer type ") + c.type);
    // Without this, output left by the previous type could satisfy the checks for this one.
    fs::remove(dir / "OUT.PRN");
    configure(c.type, "OUT.PRN");
    TmuxSession t(firstRunCommand(), dir.string());
    startPrinting(t);
    ASSERT_TRUE(t.waitFor("Printing instructions...")) << t.capture();
    finish(t);
    const std::string out = output();
    // Stops here on empty output, for which back() would be undefined.
    ASSERT_GT(out.size(), 1000u);
    EXPECT_EQ(out.substr(0, 2), "\r\n") << "new-lines N: CR LF";
    EXPECT_EQ(out.back(), '\f');
    EXPECT_NE(out.find("ROOTWEAVE"), std::string::npos);
    EXPECT_EQ(out.find("@TITLE"), std::string::npos);
    EXPECT_EQ(out.find("PERSFORM.PCX"), std::string::npos) << "picture lines are not printed";
    // A page ends with its number in columns 38 to 40, after 37 blanks, then a line end and a form
    // feed.
    EXPECT_NE(out.find(std::string(37, ' ') + "-1-\r\n\f"), std::string::npos);
    EXPECT_NE(out.find(std::string(37, ' ') + "-2-\r\n\f"), std::string::npos);
    for (const auto& s : c.present) EXPECT_NE(out.find(s), std::string::npos) << "missing " << s;
    for (const auto& s : c.absent) EXPECT_EQ(out.find(s), std::string::npos) << "unexpected " << s;
  }
}

// Printer type 5 with the destination FAMILY: the instructions become
// FAMILY.PDF, which a PDF reader opens, and the setup keeps type 5.
TEST_F(FirstRunPrinting, TypeFiveMakesAPdfOfTheInstructions) {
  if (!onPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing (Debian package poppler-utils)";
  configure("5", "FAMILY");
  TmuxSession t(firstRunCommand(), dir.string());
  startPrinting(t);
  ASSERT_TRUE(t.waitFor("Printing instructions...")) << t.capture();
  ASSERT_TRUE(t.waitFor("Read the instructions before you continue")) << t.capture();
  EXPECT_EQ(output("FAMILY.PDF").substr(0, 5), "%PDF-") << "there to read while the prompt waits";
  finish(t);
  EXPECT_FALSE(fs::exists(dir / "FAMILY"));
  ASSERT_EQ(output("FAMILY.PDF").substr(0, 5), "%PDF-");
  const ChildRun text = runInFolder({"pdftotext", "-layout", "FAMILY.PDF", "-"}, dir.string());
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("ROOTWEAVE - A GUIDE FOR THE NEW USER"), std::string::npos)
      << text.out.substr(0, 500);
  EXPECT_NE(text.out.find("-2-"), std::string::npos);
  // The setup screen, left with Esc, saved what it showed: type 5.
  EXPECT_EQ(output("KINCFG.DAT").substr(0, 11), "SAMPLE\r\n5\r\n");
  // No work file of the printout is left beside it.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".TMP"), std::string::npos) << e.path();
}

TEST_F(FirstRunPrinting, EscAtTheReadyPromptStopsAfterTheFirstLine) {
  configure("0", "OUT.PRN");
  TmuxSession t(firstRunCommand(), dir.string());
  startPrinting(t, {"Escape"});
  // Stopping early skips the document only: the closing prompt, setup and menu still follow.
  finish(t);
  const std::string out = output();
  EXPECT_EQ(out, "\r\n\r\n") << "the leading line and the document's first (a note) line, no form feed";
}

TEST_F(FirstRunPrinting, EscAtAScreenPageStopsTheRest) {
  configure("1", "SCREEN");
  TmuxSession t(firstRunCommand(), dir.string());
  startPrinting(t);
  ASSERT_TRUE(t.waitFor("Press <ENTER> to continue")) << t.capture();
  const std::string page1 = t.capture();
  EXPECT_NE(page1.find("A GUIDE FOR THE NEW USER"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("~B"), std::string::npos) << "markup is not shown";
  t.sendKeys({"Enter"});
  // The prompt reads the same on every page, so text from the second page is waited for first;
  // otherwise Escape could be sent while page 1 is still up.
  ASSERT_TRUE(t.waitFor("MAIN MENU")) << t.capture();
  ASSERT_TRUE(t.waitFor("Press <ENTER> to continue")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("Read the instructions before you continue")) << t.capture();
  EXPECT_EQ(t.capture().find("THE SETUP SCREEN"), std::string::npos) << "stopped before page 3";
  finish(t);
}

TEST_F(FirstRunPrinting, CtrlSPausesUntilTheNextKey) {
  configure("2", "OUT.PRN");
  TmuxSession t(firstRunCommand(), dir.string());
  // Ctrl+S typed ahead: the first poll, after the first line, finds it.
  startPrinting(t, {"Enter", "C-s"});
  ASSERT_TRUE(t.waitFor("Printing instructions...")) << t.capture();
  // Something that must not happen can't be waited for, so the test gives the printing time to
  // finish if the pause failed. The exited() check then tells a paused program from one that has
  // ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(t.capture().find("Read the instructions"), std::string::npos) << "paused";
  EXPECT_FALSE(t.exited());
  t.sendText("x");
  finish(t);
  const std::string out = output();
  // The form feed at the end shows that printing went on to the last page after the pause.
  EXPECT_EQ(out.back(), '\f');
  EXPECT_EQ(out.find("Read the instructions"), std::string::npos);
  EXPECT_NE(out.find("Welcome to ROOTWEAVE."), std::string::npos);
}

// A destination the printer refuses: "Cannot open" with the reason at
// once, before anything is printed, then the menu; every file as it was.
TEST_F(FirstRunPrinting, ARefusedDestinationIsToldAndLeavesEveryFileAlone) {
  const std::string share = platform::shareDirectory();
  for (const char* f : {"SAMPLE.NAM", "SAMPLE.GEN"}) fs::copy_file(share + "/" + f, dir / f);
  fs::create_directories(dir / "away");
  std::ofstream(dir / "away" / "outside.txt", std::ios::binary) << "9 bytes\r\n";
  fs::create_symlink(dir / "away" / "outside.txt", dir / "TWOSIDE2.TMP");
  struct Case {
    const char* device;
    const char* shownName;
    const char* says;
  };
  const Case cases[] = {
      {"SAMPLE.NAM", "SAMPLE.NAM", "the name index of the data file set SAMPLE"},
      {"TWOSIDE.TMP", "TWOSIDE2.TMP", "it is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    configure("0", c.device);
    TmuxSession t(firstRunCommand(), dir.string());
    startPrinting(t);
    ASSERT_TRUE(t.waitFor(std::string("Cannot open '") + c.shownName + "'")) << t.capture();
    EXPECT_TRUE(t.waitFor(c.says)) << t.capture();
    EXPECT_EQ(t.capture().find("Printing instructions"), std::string::npos);
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
    t.sendText("Q");
    t.sendKeys({"Enter"});
    EXPECT_EQ(t.waitForExit(10000), 0);
  }
  EXPECT_EQ(output("SAMPLE.NAM"), readFile(share + "/SAMPLE.NAM")) << "the name index is whole";
  EXPECT_EQ(output("away/outside.txt"), "9 bytes\r\n");
  EXPECT_TRUE(fs::is_symlink(dir / "TWOSIDE2.TMP")) << "the link is left alone";
  EXPECT_FALSE(fs::exists(dir / "TWOSIDE.TMP"));
}

}  // namespace
}  // namespace rw::test
