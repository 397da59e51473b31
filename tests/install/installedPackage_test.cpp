// The package installed as a user installs it: `cmake --install` into a
// temporary prefix, and the .deb unpacked into a temporary root. Each runs
// from there on a fresh folder, with the source tree's share/ moved aside,
// so that whatever it shows came from the installed share folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/childRun.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShare = fs::path(ROOTWEAVE_SOURCE_DIR) / "share";
const fs::path kShareAside = ROOTWEAVE_SHARE_ASIDE;

// Puts the tree's share/ back, also after a run that died with it aside.
void putShareBack() {
  if (fs::exists(kShareAside) && !fs::exists(kShare)) fs::rename(kShareAside, kShare);
}

// Polls the pane until text has left it; false when it stays.
bool waitUntilGone(TmuxSession& t, const std::string& text) {
  for (int k = 0; k < 250; ++k) {
    if (t.capture().find(text) == std::string::npos) return true;
    ::usleep(20000);
  }
  return false;
}

class InstalledPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rw-install-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    for (const char* sub : {"data", "elsewhere", "decoy"}) fs::create_directories(dir / sub);
    // What the environment names must not win over the installed folder.
    std::ofstream(dir / "decoy" / "KINDESK.HLP") << "DECOY HELP\r\n";
    std::ofstream(dir / "decoy" / "INSTRUCT.DOC") << "DECOY\r\n";
    putShareBack();
  }
  void TearDown() override {
    putShareBack();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void moveShareAside() {
    ASSERT_TRUE(fs::is_directory(kShare));
    fs::rename(kShare, kShareAside);
  }

  // The first run in an empty folder, from the installed bin folder, started
  // elsewhere with -C: the instructions are offered, the setup names the
  // set, data entry shows the installed help and saves a person, Esc goes
  // back to the menu and Q ends it. Nothing is copied into the folder.
  void firstRunFrom(const fs::path& bin) {
    const std::string status = (dir / "status").string();
    TmuxSession t({"ROOTWEAVE_SHARE=" + (dir / "decoy").string(), TmuxSession::binDirectory() + "/exitStatusRecorder",
                   status, (bin / "rootweave").string(), "-C", (dir / "data").string()},
                  (dir / "elsewhere").string());
    ASSERT_TRUE(t.waitFor("Do you want to print some instructions? N")) << t.capture();
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("FILE NAME FOR DATA FILES....SAMPLE")) << t.capture();
    t.sendText("smith");
    ASSERT_TRUE(t.waitFor("FILE NAME FOR DATA FILES....SMITH")) << t.capture();
    for (int k = 0; k < 12; ++k) t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("[SMITH]")) << t.capture();
    t.sendText("1");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
    t.sendKeys({"F1"});
    ASSERT_TRUE(t.waitFor("THE PERSON FORM - HELP")) << t.capture();
    EXPECT_EQ(t.capture().find("DECOY"), std::string::npos);
    t.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntilGone(t, "THE PERSON FORM - HELP")) << t.capture();
    t.sendText("WHITE ROSE");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("NUMBER 1")) << t.capture();
    t.sendKeys({"Enter"});
    t.sendKeys({"NPage"});
    ASSERT_TRUE(t.waitFor("NAME ______________________________   NUMBER _____")) << t.capture();
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << t.capture();
    // The programs of items 2 and 4 come from the same bin folder and find
    // their help in the installed share folder too.
    for (const auto& [item, screen, help] :
         {std::tuple{"2", "Pedigree chart", "KINPRINT: REPORTS AND CHARTS"},
          std::tuple{"4", "LABEL NAME", "KINBOOK: THE ADDRESS BOOK"}}) {
      t.sendText(item);
      t.sendKeys({"Enter"});
      ASSERT_TRUE(t.waitFor(screen)) << item << "\n" << t.capture();
      t.sendKeys({"F1"});
      ASSERT_TRUE(t.waitFor(help)) << item << "\n" << t.capture();
      EXPECT_EQ(t.capture().find("DECOY"), std::string::npos);
      t.sendKeys({"Escape"});
      ASSERT_TRUE(waitUntilGone(t, help)) << t.capture();
      t.sendKeys({"Escape"});
      ASSERT_TRUE(t.waitFor("ENTER SELECTION:")) << item << "\n" << t.capture();
    }
    t.sendText("Q");
    t.sendKeys({"Enter"});
    EXPECT_EQ(TmuxSession::recordedStatus(status), 0) << t.capture();

    EXPECT_EQ(readFile(dir / "data" / "SMITH.NAM").rfind("WHITE ROSE|1|", 0), 0u);
    EXPECT_EQ(readFile(dir / "data" / "KINCFG.DAT").rfind("SMITH\r\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "data" / "SAMPLE.GEN")) << "the first run copies nothing";
    EXPECT_EQ(folderNames(dir / "elsewhere"), std::vector<std::string>{});
  }

  // --version and --help of the installed programs, without a terminal.
  void answersFrom(const fs::path& bin) {
    const ChildRun version = runInFolder({(bin / "rootweave").string(), "--version"}, (dir / "elsewhere").string());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("rootweave (ROOTWEAVE) ", 0), 0u) << version.out;
    const ChildRun help = runInFolder({(bin / "kindesk").string(), "--help"}, (dir / "elsewhere").string());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: kindesk [-C DIR]\n", 0), 0u) << help.out;
    EXPECT_EQ(folderNames(dir / "elsewhere"), std::vector<std::string>{});
  }

  fs::path dir;
};

std::vector<std::string> programs() { return words(ROOTWEAVE_PROGRAMS); }

TEST_F(InstalledPackage, RunsFromAPrefixWithItsOwnShareFolder) {
  const fs::path prefix = dir / "prefix";
  const ChildRun install =
      runInFolder({CMAKE_COMMAND_PATH, "--install", ROOTWEAVE_BUILD_DIR, "--prefix", prefix.string()}, dir.string());
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  for (const std::string& p : programs()) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / p)) << p;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "man" / "man1" / (p + ".1.gz"))) << p;
  }
  const fs::path share = prefix / "share" / "rootweave";
  for (const char* f : {"KINDESK.HLP", "QUILLPAD.HLP", "INSTRUCT.DOC", "FAMTREE.PCX", "PERSFORM.PCX", "SAMPLE.GEN",
                        "SAMPLE.NAM", "SAMPLE.DAT", "SAMPLE.BBL"})
    EXPECT_EQ(readFile(share / f), readFile(kShare / f)) << f;
  // Every help file, also those of the programs added later.
  for (const auto& e : fs::directory_iterator(kShare)) {
    if (e.path().extension() == ".HLP") {
      EXPECT_EQ(readFile(share / e.path().filename()), readFile(e.path())) << e.path().filename();
    }
  }
  EXPECT_FALSE(fs::exists(share / "KINCFG.DAT")) << "a new folder must be a first run";
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "doc" / "rootweave" / "copyright"));

  moveShareAside();
  answersFrom(prefix / "bin");
  firstRunFrom(prefix / "bin");
}

TEST_F(InstalledPackage, DebianPackageUnpacksRunsAndPassesLintian) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"})
    if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (bash setup.sh test installs it)";
  const fs::path out = dir / "deb";
  const ChildRun pack = runInFolder({CPACK_COMMAND_PATH, "-G", "DEB", "-B", out.string(), "--config",
                                     std::string(ROOTWEAVE_BUILD_DIR) + "/CPackConfig.cmake"},
                                    ROOTWEAVE_BUILD_DIR);
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << pack.out;

  const ChildRun contents = runInFolder({"dpkg-deb", "--contents", deb.string()}, dir.string());
  ASSERT_EQ(contents.status, 0) << contents.err;
  for (const std::string& p : programs()) {
    EXPECT_NE(contents.out.find(" ./usr/bin/" + p + "\n"), std::string::npos) << p << "\n" << contents.out;
    EXPECT_NE(contents.out.find(" ./usr/share/man/man1/" + p + ".1.gz\n"), std::string::npos) << p;
  }
  for (const char* f : {"./usr/share/rootweave/KINDESK.HLP", "./usr/share/rootweave/INSTRUCT.DOC",
                        "./usr/share/rootweave/SAMPLE.GEN", "./usr/share/doc/rootweave/copyright",
                        "./usr/share/doc/rootweave/changelog.gz"})
    EXPECT_NE(contents.out.find(std::string(" ") + f + "\n"), std::string::npos) << f;
  EXPECT_EQ(contents.out.find("KINCFG.DAT"), std::string::npos);

  const ChildRun depends = runInFolder({"dpkg-deb", "--field", deb.string(), "Depends", "Suggests"}, dir.string());
  EXPECT_NE(depends.out.find("Depends: "), std::string::npos) << depends.out;
  for (const char* package : {"libncursesw6", "libcairo2", "libpango-1.0-0", "libzip4", "fonts-dejavu-core"})
    EXPECT_NE(depends.out.find(package), std::string::npos) << package << "\n" << depends.out;
  EXPECT_NE(depends.out.find("Suggests: cups-client"), std::string::npos) << depends.out;
  // The description tells of every program, the reports and the address book too.
  const ChildRun about = runInFolder({"dpkg-deb", "--field", deb.string(), "Description"}, dir.string());
  for (const char* what : {"data entry", "GEDCOM", "reports and charts", "address book"})
    EXPECT_NE(about.out.find(what), std::string::npos) << what << "\n" << about.out;

  const ChildRun lintian = runInFolder({"lintian", deb.string()}, dir.string());
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  std::istringstream tags(lintian.out);
  for (std::string line; std::getline(tags, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;

  const fs::path root = dir / "root";
  const ChildRun unpack = runInFolder({"dpkg-deb", "-x", deb.string(), root.string()}, dir.string());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  moveShareAside();
  answersFrom(root / "usr" / "bin");
  firstRunFrom(root / "usr" / "bin");
}

}  // namespace
}  // namespace rw::test
