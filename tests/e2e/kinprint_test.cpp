// kinprint in a real terminal: started by the driver for menu item 2, a
// pedigree chart to the screen stopped with Esc, and a family group sheet
// printed to a file.
#include <gtest/gtest.h>

#include <string>

#include "support/sampleSet.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

std::string config(const std::string& destination, const std::string& printerType) {
  return "SAMPLE\r\n" + printerType + "\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nN\r\nN\r\n" +
         destination + "\r\n";
}

// The driver's main menu, then menu item 2: the print utilities.
::testing::AssertionResult openPrintUtilities(TmuxSession& t) {
  if (!t.waitFor("ENTER SELECTION:")) return ::testing::AssertionFailure() << t.capture();
  t.sendText("2");
  t.sendKeys({"Enter"});
  return ::testing::AssertionSuccess();
}

// From kinprint's menu back to the driver's, then Q: the driver ends with 0.
::testing::AssertionResult quitsThroughTheMainMenu(TmuxSession& t) {
  if (!t.waitFor("Relationship of two people", 8000)) return ::testing::AssertionFailure() << t.capture();
  t.sendKeys({"Escape"});
  if (!t.waitFor("ENTER SELECTION:")) return ::testing::AssertionFailure() << t.capture();
  t.sendText("q");
  t.sendKeys({"Enter"});
  if (const int status = t.waitForExit(); status != 0)
    return ::testing::AssertionFailure() << "exit status " << status;
  return ::testing::AssertionSuccess();
}

TEST(KinprintTerminal, MenuItemTwoPrintsAPedigreeToTheScreenAndEscStopsIt) {
  TestPlatform folder;
  copySampleSet(folder);
  folder.writeFile("KINCFG.DAT", config("SCREEN", "1"));
  TmuxSession t({TmuxSession::binDirectory() + "/rootweave"}, folder.dir());
  ASSERT_TRUE(openPrintUtilities(t));
  ASSERT_TRUE(t.waitFor("Pedigree chart")) << t.capture();
  EXPECT_NE(t.capture().find("Data file set: [SAMPLE]"), std::string::npos) << t.capture();
  t.sendKeys({"1"});
  ASSERT_TRUE(t.waitFor("PEDIGREE CHART OPTIONS")) << t.capture();
  t.sendText("53");
  t.sendKeys({"Enter", "F10"});
  // The first screen page: the heading, then the chart with its brackets.
  ASSERT_TRUE(t.waitFor("Press <ENTER> to continue")) << t.capture();
  const std::string page = t.capture();
  EXPECT_NE(page.find("SAMPLE  PEDIGREE CHART  ASHWORTH PETER (#53)"), std::string::npos) << page;
  EXPECT_NE(page.find("PAGE 1"), std::string::npos) << page;
  // Printer type 1 keeps the line characters (type 0 would give "/-").
  EXPECT_NE(page.find("┌─ASHWORTH THOMAS"), std::string::npos) << page;
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("STOPPED")) << t.capture();
  EXPECT_EQ(t.capture().find("WYATT GLADYS"), std::string::npos) << "the rest of the chart was not shown";
  ASSERT_TRUE(quitsThroughTheMainMenu(t));
}

TEST(KinprintTerminal, AFamilyGroupSheetToAFile) {
  TestPlatform folder;
  copySampleSet(folder);
  folder.writeFile("KINCFG.DAT", config("GROUP.TXT", "0"));
  TmuxSession t({TmuxSession::binDirectory() + "/kinprint"}, folder.dir());
  ASSERT_TRUE(t.waitFor("Printout destination: GROUP.TXT")) << t.capture();
  t.sendKeys({"2"});
  ASSERT_TRUE(t.waitFor("FAMILY GROUP SHEET OPTIONS")) << t.capture();
  t.sendText("?ashworth tho");
  t.sendKeys({"Enter", "F10"});
  ASSERT_TRUE(t.waitFor("Relationship of two people")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(), 0);
  const std::string sheet = folder.readFile("GROUP.TXT");
  EXPECT_NE(sheet.find("SAMPLE  FAMILY GROUP SHEET  ASHWORTH THOMAS (#9)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("WIFE: FENWICK MARGARET (#18)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("ASHWORTH ARTHUR (#32)"), std::string::npos) << "the last of the ten children";
  EXPECT_FALSE(folder.fileExists("KINPRINT.TMP"));
}

// Menu item 2, then CHARTS: the descendants of Jonas Ashworth as an SVG,
// with every name as text in it.
TEST(KinprintTerminal, AChartFromMenuItemTwo) {
  TestPlatform folder;
  copySampleSet(folder);
  folder.writeFile("KINCFG.DAT", config("FAMILY.PDF", "5"));
  TmuxSession t({TmuxSession::binDirectory() + "/rootweave"}, folder.dir());
  ASSERT_TRUE(openPrintUtilities(t));
  ASSERT_TRUE(t.waitFor("0  CHARTS")) << t.capture();
  t.sendKeys({"0"});
  ASSERT_TRUE(t.waitFor("PEDIGREE CHART OPTIONS")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter", "F10"});
  ASSERT_TRUE(t.waitFor("H HOURGLASS (BOTH)?")) << t.capture();
  t.sendText("d");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("THE CHART GOES TO THE FILE")) << t.capture();
  t.sendText("TREE.SVG");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("THE CHART WAS")) << t.capture();
  EXPECT_NE(t.capture().find("THE CHART WAS WRITTEN"), std::string::npos) << t.capture();
  ASSERT_TRUE(quitsThroughTheMainMenu(t));
  const std::string svg = folder.readFile("TREE.SVG");
  ASSERT_NE(svg.find("<svg"), std::string::npos) << svg.substr(0, 200);
  for (const char* name : {"DESCENDANT CHART OF ASHWORTH JONAS (#1)", "ASHWORTH THOMAS", "ASHWORTH ARTHUR"})
    EXPECT_NE(svg.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace rw::test
