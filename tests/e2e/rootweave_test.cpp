// The whole package in a real terminal, through the driver: the first run
// in a fresh data folder, data entry behind the menu, and a program that
// dies under the menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fileLock.h"
#include "support/processTree.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// Runs the built programs in a tmux pane and checks them from outside: by the text in the pane,
// the recorded exit status and the bytes of the files they leave. The fixture gives a test its own
// temporary folder, with data for the session and share for the driver. Commands go through
// exitStatusRecorder, and exitStatus() polls the status file after the quit key. Keys are sent
// once waitFor has seen the screen they are meant for, because the program runs in another process
// and may still be starting or drawing. File contents are compared after a later screen or the
// exit status shows that the write is over.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RootweaveTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static counter separates the tests of one process and the process id separates test
    // processes that run side by side, so no two tests share a folder.
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("rw-rootweave-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "share");
    std::ofstream(dir / "share" / "INSTRUCT.DOC") << "ROOTWEAVE\r\n";
  }
  void TearDown() override {
    // With an error_code, a folder that cannot be removed is passed over; without it remove_all
    // would throw out of TearDown and fail a test that had passed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The first element sets an environment variable for the command and is not a program. The
  // recorder comes next, given the status file that exitStatus() reads and then the program to
  // run.
  std::vector<std::string> program() const {
    return {"ROOTWEAVE_SHARE=" + (dir / "share").string(),
            TmuxSession::binDirectory() + "/exitStatusRecorder", (dir / "status").string(),
            TmuxSession::binDirectory() + "/rootweave"};
  }
  // Tries every 20 ms to read a number. A file that is not there yet, or is still empty, fails the
  // extraction and is tried again. After the timeout the result is -1, which no caller expects, so
  // a program that hangs fails its test.
  int exitStatus(int timeoutMs = 10000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(dir / "status");
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::filesystem::path data() const { return dir / "data"; }
  // The driver and the menu in a folder of their own, with data entry but
  // without the print utilities: a package where item 2 has no program.
  std::vector<std::string> programWithoutPrintUtilities() const {
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    // The three programs are copied next to each other under bin, while the recorder stays in the
    // build's folder. A program added to this list is installed as far as the copied driver and
    // menu can tell, so a print program here would undo the case for item 2.
    for (const char* name : {"rootweave", "kinmenu", "kindesk"})
      std::filesystem::copy_file(std::filesystem::path(TmuxSession::binDirectory()) / name, bin / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return {"ROOTWEAVE_SHARE=" + (dir / "share").string(),
            TmuxSession::binDirectory() + "/exitStatusRecorder", (dir / "status").string(),
            (bin / "rootweave").string()};
  }

  std::filesystem::path dir;
};

TEST_F(RootweaveTerminal, FirstRunToDataEntryAndBack) {
  TmuxSession t(program(), data().string());
  ASSERT_TRUE(t.waitFor("Do you want to print some instructions? N")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SETUP INFORMATION")) << t.capture();
  ASSERT_TRUE(t.waitFor("FILE NAME FOR DATA FILES....SAMPLE")) << t.capture();
  t.sendText("smith");
  ASSERT_TRUE(t.waitFor("FILE NAME FOR DATA FILES....SMITH")) << t.capture();
  // The Enters take the remaining fields as they stand and end the setup, for the next wait is for
  // the menu. A field added to or taken from the setup screen changes the number needed.
  for (int k = 0; k < 12; ++k) t.sendKeys({"Enter"});

  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  ASSERT_TRUE(t.waitFor("[SMITH]")) << t.capture();
  // Exact bytes, so the order of the lines, the empty ones and the CR LF ends all count. The name
  // typed as smith is stored in capitals, as the field showed it.
  EXPECT_EQ(
      fileBytes(data() / "KINCFG.DAT"),
      "SMITH\r\n0\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nY\r\nN\r\nLPT1\r\n");
  EXPECT_EQ(fileBytes(data() / "SMITH.DAT"),
            "CAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\n\r\nY\r\n");

  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
  ASSERT_TRUE(t.waitFor("CHURCH AFFILIATION")) << t.capture();
  t.sendText("WHITE ROSE");
  t.sendKeys({"Enter"});
  // The new name has been given number 1 by the program; the Enter that follows takes that number
  // as offered.
  ASSERT_TRUE(t.waitFor("NUMBER 1")) << t.capture();
  t.sendKeys({"Enter"});
  t.sendKeys({"Down"});
  t.sendText("YORK");
  t.sendKeys({"Enter"});
  t.sendText("3 JUN 1950");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("DATE OF BIRTH 3 JUN 1950")) << t.capture();
  t.sendKeys({"NPage"});
  // An empty name and number show that PgDn has left the first person's record, so Escape is
  // pressed on a blank form.
  ASSERT_TRUE(t.waitFor("NAME ______________________________   NUMBER _____")) << t.capture();
  t.sendKeys({"Escape"});

  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("S");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SETUP INFORMATION")) << t.capture();
  ASSERT_TRUE(t.waitFor("Existing ROOTWEAVE data files...")) << t.capture();
  // The frame character in front ties the match to an entry in the list of data files; in the file
  // name field SMITH follows a row of dots instead.
  ASSERT_TRUE(t.waitFor("║   SMITH ")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();

  EXPECT_EQ(fileBytes(data() / "SMITH.NAM"), "WHITE ROSE|1|3 JUN 1950|\r\n");
  const std::string gen = fileBytes(data() / "SMITH.GEN");
  // The place was typed before the date, but the record holds number, date, place. The compared
  // start, 1|3 JUN 1950|YORK|, is 18 characters long.
  EXPECT_EQ(gen.substr(0, 18), "1|3 JUN 1950|YORK|") << gen;
  // The bars are counted over the whole file, so a missing field and a second record would both
  // show here.
  EXPECT_EQ(std::count(gen.begin(), gen.end(), '|'), 23) << gen;
  EXPECT_EQ(fileBytes(data() / "KINCFG.DAT").substr(0, 7), "SMITH\r\n");
  // Names used while files are being replaced must be gone after a normal exit.
  for (const char* temp : {"SMITH.$$$", "KINCFG.$$$", "GEN.TMP", "NAME.TMP"})
    EXPECT_FALSE(std::filesystem::exists(data() / temp)) << temp;
}

TEST_F(RootweaveTerminal, ItemWithoutAProgramAndADyingProgram) {
  // With a configuration in place before the start, the driver goes straight to the menu, without
  // the instructions question and the setup of a first run.
  std::ofstream(data() / "KINCFG.DAT", std::ios::binary)
      << "FAMILY\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
  TmuxSession t(programWithoutPrintUtilities(), data().string());
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  ASSERT_TRUE(t.waitFor("[FAMILY]")) << t.capture();
  t.sendText("2");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("IS NOT INSTALLED")) << t.capture();
  EXPECT_NE(t.capture().find("2 PRINT UTILITIES"), std::string::npos);
  EXPECT_NE(t.capture().find("MAIN MENU"), std::string::npos) << "on the menu's screen";

  // No key is sent to the message: it has to go away by itself, hence the longer wait of 8
  // seconds.
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:", 8000)) << t.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
  // The search starts at the pane's own process, so a kindesk run by another session is not the
  // one that gets killed.
  const int desk = descendantNamed(t.panePid(), "kindesk");
  // This must stop the test before the kill: to kill(), 0 means the caller's whole process group
  // and -1 every process it may signal.
  ASSERT_GT(desk, 0);
  // SIGKILL cannot be caught, so data entry has no chance to put the terminal back or say
  // anything. The message and the usable menu must come from the programs that are still running.
  ASSERT_EQ(::kill(desk, SIGKILL), 0);
  ASSERT_TRUE(t.waitFor("WAS STOPPED BY SIGNAL 9")) << t.capture();
  ASSERT_TRUE(t.waitFor("DATA ENTRY")) << t.capture();

  // The menu again, whole, and the keys still work.
  ASSERT_TRUE(t.waitFor("ENTER SELECTION: __", 8000)) << t.capture();
  EXPECT_NE(t.capture().find("4 ADDRESS BOOK"), std::string::npos) << t.capture();
  // Nothing of the dead program's form may be left under the redrawn menu.
  EXPECT_EQ(t.capture().find("GENEALOGICAL"), std::string::npos) << t.capture();
  t.sendText("q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
}

// A configuration that names a set with a folder: the menu says so at its
// start, data entry refuses to start (status 255) and the menu shows its
// words until a key, and nothing is made outside the data folder.
TEST_F(RootweaveTerminal, ARefusedDataEntryIsToldOnTheMenu) {
  std::ofstream(data() / "KINCFG.DAT", std::ios::binary)
      << "..\\EVIL\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
  TmuxSession t(program(), data().string());
  ASSERT_TRUE(t.waitFor("THE SET NAME IS NOT USED")) << t.capture();
  EXPECT_NE(t.capture().find("KINCFG.DAT names the set ..\\EVIL:"), std::string::npos) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION: __")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("DATA ENTRY")) << t.capture();
  ASSERT_TRUE(t.waitFor("KINCFG.DAT names the set ..\\EVIL:")) << t.capture();
  EXPECT_NE(t.capture().find("MAIN MENU"), std::string::npos) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("THE SET NAME IS NOT USED")) << "the menu again tells of its start" << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION: __")) << t.capture();
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
  for (const char* name : {"EVIL.GEN", "EVIL.NAM", "EVIL.LCK", "EVIL.DAT"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

// Another program has the set: data entry does not start, the menu says
// why, and the menu goes on.
TEST_F(RootweaveTerminal, SetInUseIsToldOnTheMenu) {
  std::ofstream(data() / "KINCFG.DAT", std::ios::binary)
      << "FAMILY\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
  // The result stays in scope to the end of the test, so the test's own process has the set for as
  // long as the session runs.
  const auto other = platform::FileLock::acquire((data() / "FAMILY.LCK").string());
  // Without the lock data entry would simply start, and the rest of the test would say nothing
  // about a set in use.
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  TmuxSession t(program(), data().string());
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("FAMILY is in use by")) << t.capture();
  EXPECT_NE(t.capture().find("MAIN MENU"), std::string::npos) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION: __")) << t.capture();
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
}

// KINMENU alone, in a folder whose KINCFG.DAT cannot be replaced (a folder
// of that name stands in the way, which holds also for root): the setup is
// refused with a message, and the menu shows what is in force.
TEST_F(RootweaveTerminal, SetupThatCannotBeSavedSaysSo) {
  std::filesystem::create_directories(data() / "KINCFG.DAT");
  TmuxSession t({TmuxSession::binDirectory() + "/exitStatusRecorder", (dir / "status").string(),
                 TmuxSession::binDirectory() + "/kinmenu"},
                data().string());
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("S");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SETUP INFORMATION")) << t.capture();
  t.sendText("smith");
  // The first Escape tries to save, which fails here. The second one, after the message, leaves
  // without saving.
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("THE SETUP WAS NOT SAVED!", 8000)) << t.capture();
  EXPECT_NE(t.capture().find("KINCFG.DAT"), std::string::npos) << t.capture();
  t.sendKeys({"Enter"});
  // The screen stays with what was typed; Esc now leaves it unsaved.
  ASSERT_TRUE(t.waitFor("Esc: leave unsaved")) << t.capture();
  EXPECT_NE(t.capture().find("FILE NAME FOR DATA FILES....SMITH___"), std::string::npos) << t.capture();
  const TmuxSession::Cursor cursor = t.cursor();
  EXPECT_EQ(cursor.col, 39) << "on the file name, whose files could not be written";
  EXPECT_EQ(cursor.row, 9);
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  // With no readable configuration the menu shows SAMPLE, so the typed SMITH has not become the
  // set in force.
  ASSERT_TRUE(t.waitFor("[SAMPLE]")) << t.capture();
  // The setup is saved as a whole: when KINCFG.DAT cannot be replaced, the set's own SMITH.DAT
  // must not be left behind either.
  EXPECT_FALSE(std::filesystem::exists(data() / "SMITH.DAT"));
  EXPECT_TRUE(std::filesystem::is_directory(data() / "KINCFG.DAT"));
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
}

// KINMENU alone after a setup save that was killed between KINCFG.DAT and
// SMITH.DAT: the menu's start finishes it, says so, and shows SMITH.
TEST_F(RootweaveTerminal, MenuFinishesASetupSaveAKilledRunLeftHalfDone) {
  const std::string config = "SMITH\r\n0\r\nCAUSE OF DEATH\r\n\r\n\r\n\r\n\r\nN\r\nY\r\nN\r\nLPT1\r\n";
  // This is the state after the journal's first step: KINCFG.DAT already has the new content and
  // KINCFG.$$$ is gone, while SMITH.$$$ still waits for its rename.
  std::ofstream(data() / "KINCFG.DAT", std::ios::binary) << config;
  std::ofstream(data() / "SMITH.$$$", std::ios::binary) << "CAUSE OF DEATH\r\n\r\n\r\n\r\n\r\n\r\nY\r\n";
  // The journal has a heading with the kind of change, one REPLACE|from|to line for each step, and
  // END. Its first step names a source that no longer exists, so finishing the change has to take
  // that step as done and go on to the second.
  std::ofstream(data() / "KINCFG.JNL", std::ios::binary)
      << "ROOTWEAVE CHANGE|SETUP SAVE\r\nREPLACE|KINCFG.$$$|KINCFG.DAT\r\nREPLACE|SMITH.$$$|SMITH.DAT\r\nEND\r\n";
  TmuxSession t({TmuxSession::binDirectory() + "/exitStatusRecorder", (dir / "status").string(),
                 TmuxSession::binDirectory() + "/kinmenu"},
                data().string());
  ASSERT_TRUE(t.waitFor("INTERRUPTED SETUP SAVE FINISHED")) << t.capture();
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  ASSERT_TRUE(t.waitFor("[SMITH]")) << t.capture();
  t.sendText("Q");
  t.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();
  EXPECT_EQ(fileBytes(data() / "SMITH.DAT"), "CAUSE OF DEATH\r\n\r\n\r\n\r\n\r\n\r\nY\r\n");
  EXPECT_FALSE(std::filesystem::exists(data() / "SMITH.$$$"));
  // The journal must go once the change is finished, or the next start would find an interrupted
  // save again.
  EXPECT_FALSE(std::filesystem::exists(data() / "KINCFG.JNL"));
}

}  // namespace
}  // namespace rw::test
