// The menu on the video buffer: its screen, the three jobs, help and leaving.
#include "interchange/kinportMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "interchangeSupport.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/settingsFixture.h"
#include "support/shotKeyboard.h"

namespace rw::interchange {
namespace {

using rw::test::ShotKeyboard;

struct MenuFixture : ::testing::Test {
  rw::test::TestPlatform tp;
  // Declared after tp because it refers to tp.video: members are built in this order and destroyed
  // in reverse.
  ShotKeyboard keys{tp.video};
  void SetUp() override {
    rw::test::useFreshSettings("SAMPLE");
    test::copySample(tp);
    platform::installKeyboard(&keys);
  }
  // Puts the platform's own keyboard back before keys is destroyed, so that no pointer to a dead
  // object stays installed.
  void TearDown() override { platform::installKeyboard(&tp.keys); }
};

TEST_F(MenuFixture, ShowsTheJobsAndTheKeyBarAndLeavesOnEsc) {
  keys.esc();
  EXPECT_EQ(runKinportMenu(), 0);
  ASSERT_EQ(keys.shots.size(), 1u);
  const std::string& s = keys.shots[0];
  for (const char* text :
       {"Export the data file set to GEDCOM", "Import a GEDCOM file as a new data file set",
        "Check the data file set", "Data file set: [SAMPLE]", "HELP", "QUIT"})
    EXPECT_NE(s.find(text), std::string::npos) << text;
  // The first job is the chosen one, in the bar colour.
  EXPECT_EQ(tp.video.cell(16, 9).attr, 0x70);
  // Another row in the same column keeps the plain colours, so the bar does not cover the whole
  // list.
  EXPECT_EQ(tp.video.cell(16, 11).attr, 0x1F);
}

TEST_F(MenuFixture, ExportsThroughThePromptAndShowsTheSummary) {
  keys.ext(platform::scan::kDown).ext(platform::scan::kUp).enter();  // back on 1, Enter
  keys.enter();                                                      // SAMPLE.GED as offered
  keys.ch('x').fkey(10);
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_TRUE(tp.fileExists("SAMPLE.GED"));
  // Six keys are read: Down, Up, Enter, Enter, x and F10. The last shot but one is therefore the
  // screen that x met, the summary.
  const std::string& result = keys.shots[keys.shots.size() - 2];
  EXPECT_NE(result.find("SAMPLE.GED: 60 people, 26 families"), std::string::npos) << result;
  EXPECT_NE(result.find("Press any key to go back to the menu"), std::string::npos);
}

TEST_F(MenuFixture, ImportAsksForBothNamesAndEscLeavesThePrompt) {
  keys.ch('1').esc();  // export prompt left at once: nothing written
  // The Esc falls on the second prompt, so IN.GED is never needed.
  keys.ch('2').type("IN.GED").enter().esc();
  keys.esc();
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_FALSE(tp.fileExists("SAMPLE.GED"));

  // A fresh keyboard starts with no shots, so the search below sees only the second run.
  ShotKeyboard again{tp.video};
  platform::installKeyboard(&again);
  again.ch('1').enter().ch(' ');
  // Imports the file that the line above exported. The name typed as "copy" is expected in upper
  // case on disk.
  again.ch('2').type("SAMPLE.GED").enter().type("copy").enter().ch(' ');
  again.ch('3').ext(platform::scan::kPgDn).ch(' ').esc();
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_TRUE(tp.fileExists("COPY.GEN"));
  EXPECT_TRUE(tp.fileExists("COPY.LOG"));
  bool sawImport = false, sawCheck = false;
  for (const auto& s : again.shots) {
    sawImport = sawImport || s.find("COPY from SAMPLE.GED:") != std::string::npos;
    sawCheck = sawCheck || s.find("SAMPLE: 0 problems, 6 notes") != std::string::npos;
  }
  EXPECT_TRUE(sawImport);
  EXPECT_TRUE(sawCheck);
  // again is local to this test and must not stay installed after it.
  platform::installKeyboard(&keys);
}

const char* const kSmallGedcom =
    "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Ann /Long/\r\n0 TRLR\r\n";

// A path longer than the field is taken whole: the field shows its end as
// it is typed, and the import reads the file it names.
TEST_F(MenuFixture, ImportTakesAPathLongerThanTheField) {
  const std::string path = "gedcom/examples/from-another-program/sample.ged";
  ASSERT_GT(path.size(), 40u);
  std::filesystem::create_directories(std::filesystem::path(tp.dir()) / "gedcom/examples/from-another-program");
  tp.writeFile(path, kSmallGedcom);
  keys.ch('2').type(path).enter().type("LONG").enter().ch(' ').esc();
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_TRUE(tp.fileExists("LONG.NAM")) << "the whole path was read";
  // At the Enter after the path: its last 39 characters and the cursor cell.
  const std::string& typing = keys.shots[1 + path.size()];
  EXPECT_NE(typing.find(path.substr(path.size() - 39) + "_"), std::string::npos) << typing;
}

// F2 lists the .GED files of the folder typed so far (any case, nothing
// else); Enter on one puts its path into the field.
TEST_F(MenuFixture, F2ListsTheFoldersGedcomFilesToChooseFrom) {
  std::filesystem::create_directories(std::filesystem::path(tp.dir()) / "tree");
  tp.writeFile("tree/B.GED", kSmallGedcom);
  tp.writeFile("tree/a.ged", kSmallGedcom);
  tp.writeFile("tree/notes.txt", "not a tree\r\n");
  keys.ch('2').type("tree/").fkey(2);
  keys.ext(platform::scan::kDown).enter();  // the second name, a.ged
  keys.enter().type("PICKED").enter().ch(' ').esc();
  EXPECT_EQ(runKinportMenu(), 0);
  const std::string& list = keys.shots[1 + 5 + 1];
  EXPECT_NE(list.find("GED FILES IN tree/"), std::string::npos) << list;
  EXPECT_NE(list.find(" B.GED"), std::string::npos) << list;
  EXPECT_NE(list.find(" a.ged"), std::string::npos) << list;
  EXPECT_EQ(list.find("notes.txt"), std::string::npos) << list;
  const std::string& back = keys.shots[1 + 5 + 3];
  EXPECT_NE(back.find("tree/a.ged___"), std::string::npos) << back;
  EXPECT_TRUE(tp.fileExists("PICKED.NAM"));
}

TEST_F(MenuFixture, F2InAFolderWithoutGedcomFilesSaysSoAndKeepsThePrompt) {
  keys.ch('2').type("nowhere/").fkey(2).esc().esc();
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_EQ(tp.clock.pauses, 1) << "the alert's pause";
  const std::string& after = keys.shots[1 + 8 + 1];
  EXPECT_NE(after.find("NAME OF THE GEDCOM FILE TO READ:"), std::string::npos) << after;
  EXPECT_NE(after.find("nowhere/_"), std::string::npos) << after;
}

TEST_F(MenuFixture, HelpOpensOnF1) {
  keys.fkey(1).esc().esc();
  EXPECT_EQ(runKinportMenu(), 0);
  // Guards shots[1], the screen met by the first Esc; that key closes the help and the second
  // leaves the menu.
  ASSERT_GE(keys.shots.size(), 2u);
  EXPECT_NE(keys.shots[1].find("KINPORT: GEDCOM FILES"), std::string::npos) << keys.shots[1];
}

}  // namespace
}  // namespace rw::interchange
