// The driver with a Dos whose child programs are scripted: which programs
// start with which arguments, and what the user is told on the menu's
// screen when a program is missing or dies.
#include "menu/packageDriver.h"

#include <csignal>
#include <deque>
#include <functional>
#include <set>

#include "menuFixture.h"
#include "platform/clock.h"
#include "platform/fileLock.h"

namespace rw::testing {
namespace {

using platform::ChildExit;

// Runs menu::runPackage without starting real programs. ScriptedDos notes each start and hands
// back the next scripted end, and the driver goes from menu to item program and back until an end
// stops it. WatchingClock keeps the screen at each pause, which catches messages that time out;
// those that wait for a key are caught through keys.beforeRead. DriverTest installs both for the
// platform. A test sets files and ends first, calls run(), then compares the starts and the
// screens.
class ScriptedDos : public platform::TestDos {
 public:
  ChildExit runChild(std::string_view program, const std::vector<std::string>& args) override {
    spawns.push_back({std::string(program), args});
    // A driver that starts more programs than the test expects is stopped here instead of going
    // round again.
    if (ends.empty()) throw std::runtime_error("no more child programs scripted");
    ChildExit e = ends.front();
    ends.pop_front();
    // Error text goes only to children whose errors are to be kept, so errors holds one entry for
    // each such run, not one for each start.
    if (keepChildErrors_ && !errors.empty()) {
      childErrors_ = errors.front();
      errors.pop_front();
    }
    return e;
  }
  // One end for each expected start, in order, the menu's own runs included: 101, 3, 0 is menu,
  // data entry, menu.
  std::deque<ChildExit> ends;
  std::deque<std::string> errors;  // what the children write to standard error, in turn
};

// Remembers the screen's text whenever the alert box pauses.
class WatchingClock : public platform::TestClock {
 public:
  // Keeps only a reference, so the buffer must outlive the clock. In DriverTest it belongs to tp
  // of the base class, which is destroyed after this member.
  explicit WatchingClock(const platform::VideoBuffer& v) : video_(v) {}
  void sleepMilliseconds(int ms) override {
    // Taken before the pause, while the message is still up.
    screens.push_back(video_.screenText());
    TestClock::sleepMilliseconds(ms);
  }
  std::vector<std::string> screens;

 private:
  const platform::VideoBuffer& video_;
};

// The second field depends on the first: a status after Exited, a signal number after Killed. A
// default ChildExit{} is the program that could not be started.
ChildExit exited(int status) { return {ChildExit::End::Exited, status}; }
ChildExit killed(int signal) { return {ChildExit::End::Killed, signal}; }

class DriverTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // writeFile puts its files in tp's folder; the mapping lets this second Dos work in the same
    // place.
    dos.mapDrive('C', tp.dir());
    platform::installDos(&dos);
    platform::installClock(&clock);
  }
  void TearDown() override {
    // Taken out before the members are destroyed, so that the platform is not left with pointers
    // to them.
    platform::installDos(nullptr);
    platform::installClock(nullptr);
    MenuTest::TearDown();
  }
  int run(bool start = false) {
    // Stands in for the installation: a name in installed gives a path under /opt/rw, another one
    // an empty string, which means not installed. The set is read at each lookup, so a test may
    // change it before run().
    return menu::runPackage(
        [this](const std::string& name) { return installed.count(name) ? "/opt/rw/" + name : std::string(); },
        start);
  }
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    for (const auto& s : dos.spawns) {
      std::string line = s.program;
      for (const auto& a : s.args) line += " " + a;
      out.push_back(line);
    }
    return out;
  }
  bool toldOnMenu(std::size_t k, const std::string& words) const {
    // A message that was not shown makes the check fail instead of reading past the end.
    if (k >= clock.screens.size()) return false;
    const std::string& screen = clock.screens[k];
    // The prompt must be there too, which proves that the words stand on the menu's screen and not
    // on a blank one.
    return screen.find("ENTER SELECTION:") != std::string::npos && screen.find(words) != std::string::npos;
  }

  ScriptedDos dos;
  WatchingClock clock{tp.video};
  std::set<std::string> installed = {"kinmenu", "kindesk"};
};

TEST_F(DriverTest, FreshFolderStartsTheMenuWithStartOnce) {
  // Status 3 from data entry is no failure. The scripted children write no KINCFG.DAT, so the
  // folder is still fresh at the second menu, which must get no START all the same.
  dos.ends = {exited(101), exited(3), exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(),
            (std::vector<std::string>{"/opt/rw/kinmenu START", "/opt/rw/kindesk", "/opt/rw/kinmenu"}));
  EXPECT_TRUE(clock.screens.empty()) << "nothing to tell";
}

TEST_F(DriverTest, ConfiguredFolderStartsTheMenuPlainly) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  dos.ends = {exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(), std::vector<std::string>{"/opt/rw/kinmenu"});
}

// rootweave START: a folder already set up gets START once, so that the
// menu offers to print the instructions again.
TEST_F(DriverTest, StartAskedForOnAConfiguredFolderIsPassedOnce) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  dos.ends = {exited(101), exited(0), exited(0)};
  EXPECT_EQ(run(true), 0);
  EXPECT_EQ(started(),
            (std::vector<std::string>{"/opt/rw/kinmenu START", "/opt/rw/kindesk", "/opt/rw/kinmenu"}));
}

TEST_F(DriverTest, ItemsWithoutAProgramAreToldOnTheMenuScreen) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  // 102 to 104 choose items 2 to 4, whose programs are not in installed. The four starts are
  // therefore the menu's own, and each of the three items leaves one screen.
  dos.ends = {exited(102), exited(103), exited(104), exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(), std::vector<std::string>(4, "/opt/rw/kinmenu"));
  ASSERT_EQ(clock.screens.size(), 3u);
  EXPECT_TRUE(toldOnMenu(0, "2 PRINT UTILITIES")) << clock.screens[0];
  EXPECT_TRUE(toldOnMenu(0, "IS NOT INSTALLED")) << clock.screens[0];
  EXPECT_TRUE(toldOnMenu(1, "3 MISCELLANEOUS UTILITIES")) << clock.screens[1];
  EXPECT_TRUE(toldOnMenu(2, "4 ADDRESS BOOK")) << clock.screens[2];
}

TEST_F(DriverTest, AnInstalledItemProgramRuns) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  // 103 chooses item 3, whose program is kinport.
  installed.insert("kinport");
  dos.ends = {exited(103), exited(0), exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(), (std::vector<std::string>{"/opt/rw/kinmenu", "/opt/rw/kinport", "/opt/rw/kinmenu"}));
}

struct EndCase {
  const char* name;
  ChildExit end;
  const char* told;  // nullptr: nothing
};

class DataEntryEnds : public DriverTest, public ::testing::WithParamInterface<EndCase> {};

// However data entry ends, the menu comes back; only a death is told.
TEST_P(DataEntryEnds, BackToTheMenu) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  dos.ends = {exited(101), GetParam().end, exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(), (std::vector<std::string>{"/opt/rw/kinmenu", "/opt/rw/kindesk", "/opt/rw/kinmenu"}));
  if (!GetParam().told) {
    EXPECT_TRUE(clock.screens.empty());
  } else {
    ASSERT_EQ(clock.screens.size(), 1u);
    EXPECT_TRUE(toldOnMenu(0, "DATA ENTRY")) << clock.screens[0];
    EXPECT_TRUE(toldOnMenu(0, GetParam().told)) << clock.screens[0];
  }
}

// A shell reports death by signal 11 as 139, but here an exit status of 139 is an ordinary end and
// nothing is told. Only the End field tells a death from a status.
INSTANTIATE_TEST_SUITE_P(Table, DataEntryEnds,
                         ::testing::Values(EndCase{"NoChanges", exited(0), nullptr},
                                           EndCase{"ManyChanges", exited(139), nullptr},
                                           EndCase{"Crashed", killed(SIGSEGV), "WAS STOPPED BY SIGNAL 11"},
                                           EndCase{"Killed", killed(SIGKILL), "WAS STOPPED BY SIGNAL 9"},
                                           EndCase{"Interrupted", killed(SIGINT), "WAS STOPPED BY SIGNAL 2"},
                                           EndCase{"NotStarted", ChildExit{}, "COULD NOT BE STARTED"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A set that another program has: the item's program does not start, and
// the menu's screen says why.
TEST_F(DriverTest, SetInUseIsRefusedBeforeTheProgramStarts) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  const auto other = platform::FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  std::string told;
  keys.beforeRead = [&](std::size_t) { told = video.screenText(); };
  // The refusal waits for a key, so one Enter is queued. Data entry has no place in ends: the two
  // entries are for the menu.
  keys.enter();
  dos.ends = {exited(101), exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started(), std::vector<std::string>(2, "/opt/rw/kinmenu"));
  EXPECT_NE(told.find("DATA ENTRY"), std::string::npos) << told;
  EXPECT_NE(told.find("SAMPLE is in use by"), std::string::npos) << told;
  EXPECT_NE(told.find("ENTER SELECTION:"), std::string::npos) << told;
}

// A program refused at start (status 255) ends at once; the menu's screen
// shows its words until a key, instead of coming straight back.
TEST_F(DriverTest, ARefusedStartIsShownOnTheMenuScreen) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  std::vector<std::string> told;
  keys.beforeRead = [&](std::size_t) { told.push_back(video.screenText()); };
  keys.enter();
  // Data entry runs twice here, ending first with 255 and then with 254, and errors has one entry
  // for each of these runs. Only 255 is a refusal, so a single Enter is enough.
  dos.ends = {exited(101), exited(255), exited(101), exited(254), exited(0)};
  dos.errors = {"KINDESK: The data file set SAMPLE is in use by\nanother program.\n", ""};
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(told.size(), 1u) << "one refusal told, and nothing for a run of 254 changes";
  EXPECT_NE(told[0].find("DATA ENTRY"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("The data file set SAMPLE is in use by"), std::string::npos) << told[0];
  // The program's name in front of the message is cut off before it is shown.
  EXPECT_EQ(told[0].find("KINDESK:"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("ENTER SELECTION:"), std::string::npos) << told[0];
  EXPECT_TRUE(clock.screens.empty()) << "it waits for a key, not for the clock";
  EXPECT_FALSE(keys.pending());
}

TEST_F(DriverTest, MenuThatDiesIsStartedAgain) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  // A signal and an unknown status are both bad ends of the menu. Two in a row are told and the
  // menu starts again; in MenuThatKeepsDyingEndsTheDriver the third one ends the driver with 1.
  dos.ends = {killed(SIGSEGV), exited(7), exited(0)};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(started().size(), 3u);
  ASSERT_EQ(clock.screens.size(), 2u);
  EXPECT_TRUE(toldOnMenu(0, "WAS STOPPED BY SIGNAL 11")) << clock.screens[0];
  EXPECT_TRUE(toldOnMenu(1, "ENDED WITH STATUS 7")) << clock.screens[1];
}

TEST_F(DriverTest, MenuThatKeepsDyingEndsTheDriver) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  dos.ends = {killed(SIGSEGV), killed(SIGSEGV), killed(SIGSEGV)};
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(started().size(), 3u);
  ASSERT_EQ(clock.screens.size(), 3u);
  EXPECT_TRUE(toldOnMenu(2, "ROOTWEAVE STOPS")) << clock.screens[2];
}

TEST_F(DriverTest, CtrlCInTheMenuLeaves) {
  writeFile("KINCFG.DAT", "SAMPLE\r\n");
  dos.ends = {killed(SIGINT)};
  // SIGINT is 2, so the result is 130, as a shell would report it. In the menu Ctrl-C leaves the
  // package without a word, while the same signal in data entry is told and leads back to the
  // menu.
  EXPECT_EQ(run(), 128 + SIGINT);
  EXPECT_TRUE(clock.screens.empty());
}

TEST_F(DriverTest, MissingMenuProgramIsTold) {
  installed.clear();
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(dos.spawns.empty());
  ASSERT_EQ(clock.screens.size(), 1u);
  // Looks for the name alone and not through toldOnMenu, so the test does not ask for the menu's
  // prompt here.
  EXPECT_NE(clock.screens[0].find("KINMENU"), std::string::npos);
}

}  // namespace
}  // namespace rw::testing
