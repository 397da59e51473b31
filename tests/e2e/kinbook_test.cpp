// kinbook in a real terminal, as the driver starts it for menu item 4: an
// address added for a person of the SAMPLE set, edited, labels printed to
// a file, and Esc back to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string shareDir() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

TEST(KinbookTerminal, TheDriverRunsItForMenuItemFour) {
  TestPlatform folder;
  for (const char* f : {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT"})
    folder.writeFile(f, readFile(shareDir() + "/" + f));
  // The setup's output device is a file here, so that the labels can be read.
  std::string config = readFile(shareDir() + "/KINCFG.DAT");
  ASSERT_NE(config.find("\r\nLPT1\r\n"), std::string::npos);
  config.replace(config.find("\r\nLPT1\r\n"), 8, "\r\nLABELS.TXT\r\n");
  folder.writeFile("KINCFG.DAT", config);
  const std::string adr = folder.readFile("SAMPLE.ADR");

  TmuxSession t({TmuxSession::binDirectory() + "/rootweave"}, folder.dir());
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  t.sendText("4");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("Data file set: [SAMPLE]   7 addresses")) << t.capture();
  EXPECT_TRUE(t.waitFor("MISS JEAN ASHWORTH")) << t.capture();

  // F4: the person by name; the number comes from the name index.
  t.sendKeys({"F4"});
  ASSERT_TRUE(t.waitFor("LABEL NAME:")) << t.capture();
  t.sendText("ASHWORTH JONAS");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NUMBER: 1")) << t.capture();
  t.sendKeys({"Enter"});
  for (const char* v : {"MR J. ASHWORTH", "THE MILL", "OLD MILL", "KV3 7AH", "0421 1"}) {
    t.sendText(v);
    t.sendKeys({"Enter"});
  }
  t.sendKeys({"F8"});
  ASSERT_TRUE(t.waitFor("8 addresses")) << t.capture();
  EXPECT_EQ(folder.readFile("SAMPLE.ADR"), adr + "1|MR J. ASHWORTH|THE MILL|OLD MILL|KV3 7AH|0421 1|\r\n");

  // Found by typing, edited: the city.
  t.sendText("MR J");
  ASSERT_TRUE(t.waitFor("FIND: MR J")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("F8: save")) << t.capture();
  t.sendKeys({"Down", "Down", "Down"});
  t.sendText("NEW MILL");
  t.sendKeys({"F8"});
  ASSERT_TRUE(t.waitFor("NEW MILL")) << t.capture();
  ASSERT_TRUE(t.waitFor("8 addresses")) << t.capture();
  EXPECT_EQ(folder.readFile("SAMPLE.ADR"), adr + "1|MR J. ASHWORTH|THE MILL|NEW MILL|KV3 7AH|0421 1|\r\n");

  // F7: labels from the first place of the sheet, to the setup's file (CR LF:
  // the SAMPLE printer adds no line feeds of its own).
  t.sendKeys({"F7"});
  ASSERT_TRUE(t.waitFor("1 MAILING LABELS")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("START AT LABEL")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("the labels went to LABELS.TXT")) << t.capture();
  const std::string labels = folder.readFile("LABELS.TXT");
  EXPECT_NE(labels.find("\nMR J. ASHWORTH             SUSAN ASHWORTH\r\n"), std::string::npos) << labels;
  EXPECT_NE(labels.find("\nNEW MILL                   PORT ALDER\r\n"), std::string::npos) << labels;
  t.sendKeys({"Space", "Escape"});
  ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
  EXPECT_FALSE(folder.fileExists("KINBOOK.TMP"));
  EXPECT_FALSE(folder.fileExists("ADDRESS.TMP"));
}

// kinbook opens the set as KINDESK does: the deletion of 55 that a killed
// run left half done is finished at its start and told, so the book no
// longer lists her address.
TEST(KinbookTerminal, StartFinishesADeletionAKilledRunLeftHalfDone) {
  TestPlatform folder;
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    folder.writeFile(f, readFile(shareDir() + "/" + f));
  folder.writeFile("SAMPLE.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 55\r\nDELETE|55\r\nEND\r\n");
  TmuxSession t({TmuxSession::binDirectory() + "/kinbook"}, folder.dir());
  ASSERT_TRUE(t.waitFor("INTERRUPTED DELETION OF PERSON 55 FINISHED")) << t.capture();
  ASSERT_TRUE(t.waitFor("Data file set: [SAMPLE]   6 addresses")) << t.capture();
  EXPECT_EQ(t.capture().find("MISS JEAN ASHWORTH"), std::string::npos) << t.capture();
  EXPECT_FALSE(folder.fileExists("SAMPLE.JNL"));
  EXPECT_EQ(folder.readFile("SAMPLE.ADR").find("\n55|"), std::string::npos);
  EXPECT_EQ(folder.readFile("SAMPLE.NAM").find("|55|"), std::string::npos);
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(), 0) << t.capture();
}

}  // namespace
}  // namespace rw::test
