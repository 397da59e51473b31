// QUILLPAD in a real terminal: started by KINDESK's entry panel on the
// SAMPLE set and back again, and on its own over the bibliography.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// Drives QUILLPAD and KINDESK through tmux panes and checks three things: what the pane shows,
// which bytes the data files hold afterwards, and the exit status, which carries the number of
// changes made. Each test works in its own folder of copied sample files, starts its programs
// there and waits for a text on the screen before sending keys that depend on it. The programs run
// under a recorder that writes their status to a file, which the tests read back. Files are read
// in binary, so line ends compare exactly, and one that cannot be opened reads as empty.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path shareDir() {
  // A variable that is set but empty counts as unset, so the folder compiled in is used for it
  // too.
  const char* s = std::getenv("ROOTWEAVE_SHARE");
  return s && *s ? s : ROOTWEAVE_SHARE_DIR;
}

// The session objects are locals of the test bodies, so they are destroyed before TearDown removes
// the folder their programs run in.
class QuillpadTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs apart and the counter keeps the tests of one process
    // apart: the first folder ends in "-1", the next in "-2".
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("rw-quillpad-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    for (const char* name : {"KINCFG.DAT", "SAMPLE.DAT", "SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO",
                             "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.BBL"})
      std::filesystem::copy_file(shareDir() / name, dir / name);
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a leftover file cannot fail a test that
    // has passed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::vector<std::string> program(const std::string& name, std::vector<std::string> args = {}) const {
    // The program's path must come first: the recorder starts the first word of the command and
    // hands it the rest as arguments.
    args.insert(args.begin(), TmuxSession::binDirectory() + "/" + name);
    return TmuxSession::recordingStatus(statusFile().string(), args);
  }
  // There is one status file per folder, so a test that runs a second program has to give that one
  // a file of its own.
  std::filesystem::path statusFile() const { return dir / "exit.status"; }
  int exitStatus() const { return TmuxSession::recordedStatus(statusFile().string()); }
  // From KINDESK's start to the biography panel of person 1.
  static void toBiographyPanel(TmuxSession& t) {
    ASSERT_TRUE(t.waitFor("REF")) << t.capture();
    t.sendText("1");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << t.capture();
    t.sendKeys({"F9"});
    ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
  }

  std::filesystem::path dir;
};

TEST_F(QuillpadTerminal, ReferenceTypedThenBiographyEditedInTheEditorAndBack) {
  const std::string refBefore = fileBytes(dir / "SAMPLE.REF");
  const std::string bioBefore = fileBytes(dir / "SAMPLE.BIO");
  TmuxSession t(program("kindesk"), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << t.capture();
  t.sendKeys({"Enter", "Enter", "F10"});  // to PLACE OF BIRTH
  ASSERT_TRUE(t.waitFor("Add reference for ASHWORTH JONAS (#1)")) << t.capture();
  ASSERT_TRUE(t.waitFor("~B PLACE OF BIRTH: OLD MILL ~b")) << t.capture();
  t.sendText("Baptism register, page 41.");
  t.sendKeys({"F8"});
  ASSERT_TRUE(t.waitFor("BIO    │REF")) << t.capture();
  // Waits about two seconds at most (100 times 20 ms) for the file to change size. Running out of
  // time is not reported here; the comparison below then fails.
  for (int k = 0; k < 100 && fileBytes(dir / "SAMPLE.REF").size() == refBefore.size(); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(
      fileBytes(dir / "SAMPLE.REF"),
      refBefore + "\r\n|1\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nBaptism register, page 41.\r\n\r\n|\r\n");

  t.sendKeys({"F9"});
  ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
  t.sendText("typed before EDIT");
  // The typed text must be on the screen before the snapshot is taken, or the later comparison
  // would be with a half-drawn panel.
  ASSERT_TRUE(t.waitFor("typed before EDIT")) << t.capture();
  const std::string before = t.capture();
  t.sendKeys({"F4"});
  ASSERT_TRUE(t.waitFor("Edit biography of ASHWORTH JONAS (#1)")) << t.capture();
  ASSERT_TRUE(t.waitFor("Jonas Ashworth took over the water mill")) << t.capture();
  t.sendText("NOTE: ");
  t.sendKeys({"F8"});
  ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
  // The title alone does not show that the rest of the screen has been repainted, so the full
  // comparison waits a little longer.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(t.capture(), before) << "KINDESK's screen comes back as it was";

  const std::string bio = fileBytes(dir / "SAMPLE.BIO");
  EXPECT_NE(bio, bioBefore);
  // Starting the search at the "|1" line ties the text to person 1's block and shows that the
  // typing went in at its very start.
  EXPECT_NE(bio.find("\r\n|1\r\nNOTE: Jonas Ashworth took over"), std::string::npos);
  EXPECT_EQ(bio.find("\r\n|1\r\nJonas Ashworth took over"), std::string::npos)
      << "the person's old block is gone";
  EXPECT_FALSE(std::filesystem::exists(dir / "EDIT.TMP"));
  EXPECT_FALSE(std::filesystem::exists(dir / "EDIT1.TMP"));

  // The first Esc leaves the panel and the second ends KINDESK. The text typed before EDIT is
  // dropped with the panel and adds nothing to the status.
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("BIO    │REF")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 2) << "one reference block and QUILLPAD's one change";
}

// A data folder received from someone else holds programs named like the
// editor: F9 then F4 runs the installed QUILLPAD, never one of them.
TEST_F(QuillpadTerminal, AnEditorInTheDataFolderIsNeverRun) {
  for (const char* name : {"quillpad", "quillpad.exe", "QUILLPAD.EXE"}) {
    // The stream is a temporary, so the script is written and closed before its permissions are
    // set. If it ran, it would leave RAN.TXT behind.
    std::ofstream(dir / name) << "#!/bin/sh\necho ran > " << (dir / "RAN.TXT").string() << "\n";
    // Without the execute permission the decoys could not run at all, and the test would pass
    // without proving anything.
    std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
  }
  TmuxSession t(program("kindesk"), dir.string());
  // A failed ASSERT in the helper returns only from the helper; this wrapper makes it end the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(toBiographyPanel(t));
  t.sendKeys({"F4"});
  ASSERT_TRUE(t.waitFor("Edit biography of ASHWORTH JONAS (#1)")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("BIO    │REF")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "RAN.TXT"));
}

TEST_F(QuillpadTerminal, AMissingEditorIsToldAndTheChangeCountStays) {
  // A KINDESK with no QUILLPAD beside it, started where there is none either.
  std::filesystem::create_directories(dir / "alone");
  std::filesystem::copy_file(TmuxSession::binDirectory() + "/kindesk", dir / "alone" / "kindesk");
  // The command is built by hand because program() would name the KINDESK in the common program
  // folder. The working folder is still the one with the data set.
  TmuxSession t(TmuxSession::recordingStatus(statusFile().string(), {(dir / "alone" / "kindesk").string()}),
                dir.string());
  ASSERT_NO_FATAL_FAILURE(toBiographyPanel(t));
  t.sendKeys({"F4"});
  ASSERT_TRUE(t.waitFor("THE EDITOR COULD NOT BE STARTED")) << t.capture();
  // No key is sent after the message, so the panel has to be there by itself, within a longer
  // limit.
  ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)", 8000)) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("BIO    │REF")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(QuillpadTerminal, OnItsOwnWhileKindeskHasTheSetItDoesNotStart) {
  const std::string before = fileBytes(dir / "SAMPLE.BBL");
  // KINDESK records to desk.status, because exitStatus() reads the file that belongs to the
  // editor.
  TmuxSession desk(TmuxSession::recordingStatus((dir / "desk.status").string(),
                                                {TmuxSession::binDirectory() + "/kindesk"}),
                   dir.string());
  // KINDESK must be up before the editor starts, or the editor might get the set first.
  ASSERT_TRUE(desk.waitFor("REF")) << desk.capture();
  TmuxSession editor(program("quillpad", {"SAMPLE.BBL"}), dir.string());
  EXPECT_EQ(exitStatus(), 255) << "refused, not \"no changes\"" << editor.capture();
  const std::string shown = editor.captureWithHistory();
  EXPECT_NE(shown.find("QUILLPAD: The data file set SAMPLE is in use by another program"), std::string::npos)
      << shown;
  EXPECT_EQ(fileBytes(dir / "SAMPLE.BBL"), before);
  desk.sendKeys({"Escape"});
  EXPECT_EQ(TmuxSession::recordedStatus((dir / "desk.status").string()), 0);
}

TEST_F(QuillpadTerminal, OnItsOwnOverTheBibliography) {
  const std::string before = fileBytes(dir / "SAMPLE.BBL");
  TmuxSession t(program("quillpad", {"SAMPLE.BBL"}), dir.string());
  ASSERT_TRUE(t.waitFor("Edit file 'SAMPLE.BBL'")) << t.capture();
  ASSERT_TRUE(t.waitFor("SOURCES FOR THE ASHWORTH FAMILY")) << t.capture();
  t.sendText("ALL ");
  t.sendKeys({"F8"});
  EXPECT_EQ(exitStatus(), 1) << t.capture();
  const std::string after = fileBytes(dir / "SAMPLE.BBL");
  const std::string firstLine = "     SOURCES FOR THE ASHWORTH FAMILY\r\n";
  // Makes sure the sample begins with the expected line, since the next check cuts exactly that
  // length off the old contents.
  ASSERT_EQ(before.substr(0, firstLine.size()), firstLine);
  EXPECT_EQ(after, "     ALL SOURCES FOR THE ASHWORTH FAMILY\r\n" + before.substr(firstLine.size()));
}

// Typing on past the end of a line: the word that does not fit shows on a
// new line below, the cursor with it, and typing goes on there.
TEST_F(QuillpadTerminal, AWordTypedPastTheLineEndGoesOnBelow) {
  const std::string first = std::string(60, 'a') + " they had";  // 69 characters
  // The five blanks are the margin in the file; the text proper starts in column 6.
  std::ofstream(dir / "NOTES.TXT", std::ios::binary) << "     " << first << "\r\n     NEXT\r\n";
  TmuxSession t(program("quillpad", {"NOTES.TXT"}), dir.string());
  ASSERT_TRUE(t.waitFor("Edit file 'NOTES.TXT'")) << t.capture();
  t.sendKeys({"End"});
  // The line has 69 characters, and a blank and "three" would make 75, which does not fit; the
  // break therefore falls before "three", and "children" follows it below.
  t.sendText(" three children");
  ASSERT_TRUE(t.waitFor("children_")) << t.capture();
  const std::string screen = t.capture();
  EXPECT_NE(screen.find(first + "_"), std::string::npos) << screen;
  EXPECT_NE(screen.find("three children___"), std::string::npos) << screen;
  const TmuxSession::Cursor c = t.cursor();
  EXPECT_EQ(c.row, 6) << "on the new second line";
  // Text starts in column 6 and "three children" has 14 characters, filling columns 6 to 19, so
  // the cursor stands in column 20.
  EXPECT_EQ(c.col, 6 + 14);
  t.sendKeys({"F8"});
  EXPECT_EQ(exitStatus(), 1) << t.capture();
  // The blank typed at the break is in neither line, and the new line gets the same margin as its
  // neighbours.
  EXPECT_EQ(fileBytes(dir / "NOTES.TXT"), "     " + first + "\r\n     three children\r\n     NEXT\r\n");
}

}  // namespace
}  // namespace rw::test
