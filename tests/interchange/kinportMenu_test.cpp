// The menu on the video buffer: its screen, the three jobs, help and leaving.
#include "interchange/kinportMenu.h"

#include <gtest/gtest.h>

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
  ShotKeyboard keys{tp.video};
  void SetUp() override {
    rw::test::useFreshSettings("SAMPLE");
    test::copySample(tp);
    platform::installKeyboard(&keys);
  }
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
  EXPECT_EQ(tp.video.cell(16, 11).attr, 0x1F);
}

TEST_F(MenuFixture, ExportsThroughThePromptAndShowsTheSummary) {
  keys.ext(platform::scan::kDown).ext(platform::scan::kUp).enter();  // back on 1, Enter
  keys.enter();                                                      // SAMPLE.GED as offered
  keys.ch('x').fkey(10);
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_TRUE(tp.fileExists("SAMPLE.GED"));
  const std::string& result = keys.shots[keys.shots.size() - 2];
  EXPECT_NE(result.find("SAMPLE.GED: 60 people, 26 families"), std::string::npos) << result;
  EXPECT_NE(result.find("Press any key to go back to the menu"), std::string::npos);
}

TEST_F(MenuFixture, ImportAsksForBothNamesAndEscLeavesThePrompt) {
  keys.ch('1').esc();  // export prompt left at once: nothing written
  keys.ch('2').type("IN.GED").enter().esc();
  keys.esc();
  EXPECT_EQ(runKinportMenu(), 0);
  EXPECT_FALSE(tp.fileExists("SAMPLE.GED"));

  ShotKeyboard again{tp.video};
  platform::installKeyboard(&again);
  again.ch('1').enter().ch(' ');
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
  platform::installKeyboard(&keys);
}

TEST_F(MenuFixture, HelpOpensOnF1) {
  keys.fkey(1).esc().esc();
  EXPECT_EQ(runKinportMenu(), 0);
  ASSERT_GE(keys.shots.size(), 2u);
  EXPECT_NE(keys.shots[1].find("KINPORT: GEDCOM FILES"), std::string::npos) << keys.shots[1];
}

}  // namespace
}  // namespace rw::interchange
