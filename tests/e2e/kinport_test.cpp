// kinport in a real terminal, as the driver starts it for menu item 3: the
// menu, an export and a check, and leaving with Esc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/childRun.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string shareDir() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

int recordedStatus(const std::filesystem::path& file) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(file);
    int status = -1;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

TEST(KinportTerminal, MenuExportCheckAndLeave) {
  TestPlatform folder;
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    folder.writeFile(f, readFile(shareDir() + "/" + f));
  const std::string status = folder.dir() + "/exit.status";
  TmuxSession t(
      {TmuxSession::binDirectory() + "/exitStatusRecorder", status, TmuxSession::binDirectory() + "/kinport"},
      folder.dir());
  ASSERT_TRUE(t.waitFor("Export the data file set to GEDCOM")) << t.capture();
  EXPECT_NE(t.capture().find("Data file set: [SAMPLE]"), std::string::npos);

  t.sendKeys({"1"});
  ASSERT_TRUE(t.waitFor("NAME OF THE GEDCOM FILE TO WRITE:")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("SAMPLE.GED: 60 people, 26 families")) << t.capture();
  EXPECT_TRUE(folder.fileExists("SAMPLE.GED"));
  t.sendKeys({"Space", "3"});
  ASSERT_TRUE(t.waitFor("SAMPLE: 0 problems, 6 notes")) << t.capture();
  EXPECT_TRUE(t.waitFor("DUBÉ JEAN-BAPTISTE")) << t.capture();  // code page 437 shown as it is
  t.sendKeys({"Space", "Escape"});
  EXPECT_EQ(recordedStatus(status), 0);
}

// Menu item 3 of the package's main menu starts kinport from beside the
// driver, and Esc in kinport goes back to the main menu.
// The menu's start on a configuration whose set name holds a folder: a
// refusal (255) with its reason, before the terminal is taken.
TEST(KinportTerminal, TheMenuRefusesASetNameWithAFolder) {
  TestPlatform folder;
  folder.writeFile("KINCFG.DAT", "\\TMP\\EVIL\r\n");
  const std::string status = folder.path("kinport.status");
  TmuxSession t(TmuxSession::recordingStatus(status, {TmuxSession::binDirectory() + "/kinport"}), folder.dir());
  EXPECT_EQ(TmuxSession::recordedStatus(status), 255);
  const std::string pane = t.captureWithHistory();
  EXPECT_NE(pane.find("kinport: KINCFG.DAT names the set \\TMP\\EVIL:"), std::string::npos) << pane;
  EXPECT_FALSE(folder.fileExists("SAMPLE.LCK"));
}

TEST(KinportTerminal, TheDriverRunsItForMenuItemThree) {
  TestPlatform folder;
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    folder.writeFile(f, readFile(shareDir() + "/" + f));
  const std::string status = folder.dir() + "/exit.status";
  TmuxSession t({TmuxSession::binDirectory() + "/exitStatusRecorder", status,
                 TmuxSession::binDirectory() + "/rootweave"},
                folder.dir());
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("3");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("Import a GEDCOM file as a new data file set")) << t.capture();
  t.sendKeys({"3"});
  ASSERT_TRUE(t.waitFor("SAMPLE: 0 problems")) << t.capture();
  t.sendKeys({"Space", "Escape"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
}

}  // namespace
}  // namespace rw::test
