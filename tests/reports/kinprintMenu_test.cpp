// The menu and the options panel on the video buffer: the reports, help,
// a person typed or not found, and a report printed from the panel.
#include "reports/kinprintMenu.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/sampleSet.h"
#include "support/settingsFixture.h"
#include "support/shotKeyboard.h"

namespace rw::reports {
namespace {

// Photographs the screen at each pause of an alert box.
class ShotClock : public platform::TestClock {
 public:
  explicit ShotClock(const platform::VideoBuffer& v) : video_(v) {}
  void sleepMilliseconds(int ms) override {
    shots.push_back(rw::test::screenText(video_));
    TestClock::sleepMilliseconds(ms);
  }
  std::vector<std::string> shots;

 private:
  const platform::VideoBuffer& video_;
};

using rw::test::ShotKeyboard;

struct MenuFixture : ::testing::Test {
  rw::test::TestPlatform tp;
  ShotKeyboard keys{tp.video};
  ShotClock pauses{tp.video};
  void SetUp() override {
    keys.reportWaitingKeys = false;
    platform::installClock(&pauses);
    Settings& s = rw::test::useFreshSettings("SAMPLE");
    s.outputDevice = "OUT.TXT";
    s.printerType = "0";
    s.printerAddsNewlines = "Y";
    rw::test::copySampleSet(tp);
    platform::installKeyboard(&keys);
  }
  void TearDown() override {
    platform::installKeyboard(&tp.keys);
    platform::installClock(&tp.clock);
  }
};

TEST_F(MenuFixture, ShowsTheReportsAndLeavesOnEsc) {
  keys.ext(platform::scan::kDown).esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  ASSERT_EQ(keys.shots.size(), 2u);
  for (const char* text : {"Pedigree chart", "Family group sheet", "Relationship of two people",
                           "Data file set: [SAMPLE]", "Printout destination: OUT.TXT", "HELP", "QUIT"})
    EXPECT_NE(keys.shots[0].find(text), std::string::npos) << text;
  EXPECT_EQ(tp.video.cell(17, 8).attr, 0x1F);
  EXPECT_EQ(tp.video.cell(17, 9).attr, 0x70) << "Down chose the second report";
}

TEST_F(MenuFixture, PedigreeOfATypedPersonToTheDestination) {
  keys.ch('1');                      // pedigree: its options panel
  keys.type("?ASHWORTH PE").enter();  // the person as on the person form
  keys.fkey(10);                     // print
  keys.esc();                        // leave the menu
  EXPECT_EQ(runKinprintMenu(), 0);
  bool panel = false;
  for (const std::string& s : keys.shots)
    panel = panel || (s.find("PEDIGREE CHART OPTIONS") != std::string::npos &&
                      s.find("GENERATIONS (1 TO 15)") != std::string::npos && s.find("PRINT") != std::string::npos);
  EXPECT_TRUE(panel);
  const std::string out = tp.readFile("OUT.TXT");
  EXPECT_NE(out.find("SAMPLE  PEDIGREE CHART  ASHWORTH PETER (#53)"), std::string::npos) << out;
  EXPECT_NE(out.find("WYATT GLADYS"), std::string::npos);
  EXPECT_FALSE(tp.fileExists("KINPRINT.TMP"));
}

TEST_F(MenuFixture, ChartsFromTheMenuGoToTheFileNamed) {
  keys.ch('0');  // CHARTS: the pedigree's panel for the person
  keys.type("?ASHWORTH PE").enter();
  keys.fkey(10);
  keys.enter();  // the kind: H, the hourglass, as offered
  keys.enter();  // the file: CHART.PDF, as offered
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool listed = false, asked = false, told = false;
  for (const std::string& s : keys.shots) {
    listed = listed || s.find("0  CHARTS: boxes and lines to a PDF or SVG file") != std::string::npos;
    asked = asked || s.find("H HOURGLASS (BOTH)?") != std::string::npos;
  }
  for (const std::string& s : pauses.shots)
    told = told || s.find("THE CHART WAS WRITTEN") != std::string::npos;
  EXPECT_TRUE(listed);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(told);
  EXPECT_EQ(tp.readFile("CHART.PDF").substr(0, 5), "%PDF-");
  EXPECT_FALSE(tp.fileExists("OUT.TXT")) << "a chart is not a printout";
}

TEST_F(MenuFixture, AnUnknownPersonIsToldAndNothingIsPrinted) {
  keys.ch('5');
  keys.type("NOBODY AT ALL").enter();
  keys.fkey(10);  // refused: the alert, then the panel again
  keys.esc();     // back to the menu
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool told = false;
  for (const std::string& s : pauses.shots) told = told || s.find("NO SUCH PERSON!") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_FALSE(tp.fileExists("OUT.TXT"));
}

// The menu opens the set as KINDESK does: a deletion a killed run left half
// done is finished under the lock, told in one line, and gone from the
// reports.
TEST_F(MenuFixture, AnInterruptedDeletionIsFinishedAndToldFirst) {
  tp.writeFile("SAMPLE.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 12\r\nDELETE|12\r\nEND\r\n");
  keys.ch('6').fkey(10);  // the name index, printed
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  ASSERT_FALSE(pauses.shots.empty());
  EXPECT_NE(pauses.shots[0].find("INTERRUPTED DELETION OF PERSON 12 FINISHED"), std::string::npos)
      << pauses.shots[0];
  EXPECT_FALSE(tp.fileExists("SAMPLE.JNL"));
  const std::string out = tp.readFile("OUT.TXT");
  EXPECT_EQ(out.find("ASHWORTH WILLIAM"), std::string::npos) << out;
  EXPECT_NE(out.find("ASHWORTH ELIZA"), std::string::npos) << out;
}

// A printout to a file that cannot take the file's name (the rename is
// refused) is told as not printed, and the earlier file stays as it was.
TEST_F(MenuFixture, APrintoutThatCannotTakeItsNameIsToldAsNotPrinted) {
  keys.ch('6').fkey(10).esc();
  ASSERT_EQ(runKinprintMenu(), 0);
  ASSERT_FALSE(tp.dos.renames.empty());
  ASSERT_NE(tp.dos.renames.back().find("-> OUT.TXT"), std::string::npos) << tp.dos.renames.back();
  const int printoutRename = static_cast<int>(tp.dos.renames.size());

  tp.writeFile("OUT.TXT", "earlier\r\n");
  pauses.shots.clear();
  tp.dos.failRenameAt = printoutRename;
  keys.ch('6').fkey(10).enter().esc();  // Enter: past the printer's own word on it
  ASSERT_EQ(runKinprintMenu(), 0);
  bool told = false;
  for (const std::string& shot : pauses.shots) told = told || shot.find("THE REPORT WAS NOT PRINTED") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(tp.readFile("OUT.TXT"), "earlier\r\n");
  EXPECT_TRUE(platform::dos().findFiles("RW*.TMP").empty());
}

// Esc while a report prints to a file stops it; the file keeps what was
// printed, and the user is told so.
TEST_F(MenuFixture, AReportStoppedWithEscSaysTheFileKeepsWhatWasPrinted) {
  keys.reportWaitingKeys = true;  // so that the printer's poll finds the Esc
  keys.ch('6').fkey(10).esc();
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool told = false;
  for (const std::string& shot : pauses.shots)
    told = told || (shot.find("STOPPED") != std::string::npos &&
                    shot.find("OUT.TXT KEEPS WHAT") != std::string::npos &&
                    shot.find("WAS PRINTED UNTIL THEN") != std::string::npos);
  EXPECT_TRUE(told);
  EXPECT_TRUE(tp.fileExists("OUT.TXT"));
}

TEST_F(MenuFixture, LooseEndsTakeThePersonWhoseLinesEnd) {
  keys.ch('8');                 // loose ends: the person is optional
  keys.type("53").enter();      // Peter: his ancestors by number
  keys.fkey(10);
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool panel = false;
  for (const std::string& s : keys.shots)
    panel = panel || (s.find("LOOSE ENDS OPTIONS") != std::string::npos &&
                      s.find("ANCESTORS OF (EMPTY: NONE)") != std::string::npos && s.find("NAMES") != std::string::npos);
  EXPECT_TRUE(panel);
  const std::string out = tp.readFile("OUT.TXT");
  EXPECT_NE(out.find("END-OF-LINE ANCESTORS"), std::string::npos) << out;
  EXPECT_NE(out.find("#48    WYATT GLADYS  ancestor 3"), std::string::npos) << out;
}

TEST_F(MenuFixture, APanelWithoutAPersonOffersNoNames) {
  keys.ch('6');  // the name index: only the living rule
  keys.esc().esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool panel = false;
  for (const std::string& s : keys.shots) {
    if (s.find("NAME INDEX OPTIONS") == std::string::npos) continue;
    panel = true;
    EXPECT_EQ(s.find("Person: a name"), std::string::npos) << s;
    EXPECT_EQ(s.find("NAMES"), std::string::npos) << s;
  }
  EXPECT_TRUE(panel);
}

TEST_F(MenuFixture, TheCalendarsLivingRuleSaysWhomItShows) {
  keys.ch('7');  // the calendar: living people only unless F
  keys.fkey(10);
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  bool panel = false;
  for (const std::string& s : keys.shots) {
    if (s.find("CALENDAR OPTIONS") == std::string::npos) continue;
    panel = true;
    EXPECT_NE(s.find("LIVING PEOPLE (F/N/O)........ O"), std::string::npos) << s;
    EXPECT_NE(s.find("N or O living people only, F everyone"), std::string::npos) << s;
    EXPECT_EQ(s.find("O left out"), std::string::npos) << s;
  }
  EXPECT_TRUE(panel);
  EXPECT_NE(tp.readFile("OUT.TXT").find("living people only"), std::string::npos) << tp.readFile("OUT.TXT");
}

TEST_F(MenuFixture, APersonAddedInTheNamesWindowIsPrinted) {
  keys.ch('5');                   // the person sheet
  keys.fkey(2);                   // the names window, as on the person form
  keys.fkey(9);                   // add a name ...
  keys.type("NEW PERSON X").enter();
  keys.fkey(8);                   // ... save it: it gets the next number
  keys.fkey(10);                  // and choose it
  keys.fkey(10);                  // print
  keys.esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  EXPECT_NE(tp.readFile("SAMPLE.NAM").find("NEW PERSON X|61|"), std::string::npos);
  for (const std::string& s : pauses.shots) EXPECT_EQ(s.find("NO SUCH PERSON!"), std::string::npos) << s;
  const std::string out = tp.readFile("OUT.TXT");
  EXPECT_NE(out.find("SAMPLE  PERSON SHEET  NEW PERSON X (#61)"), std::string::npos) << out;
}

TEST_F(MenuFixture, HelpOnTheMenuAndOnThePanel) {
  keys.fkey(1).esc();             // help on the menu
  keys.ch('6').fkey(1).esc();     // help on the panel of the name index
  keys.esc().esc();
  EXPECT_EQ(runKinprintMenu(), 0);
  int helps = 0;
  for (const std::string& s : keys.shots) helps += s.find("KINPRINT: REPORTS AND CHARTS") != std::string::npos;
  EXPECT_GE(helps, 2);
}

}  // namespace
}  // namespace rw::reports
