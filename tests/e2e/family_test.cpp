// KINDESK's family view (F7) and group entry (F4) in a real terminal, on
// the SAMPLE set: Jonas Ashworth, his three wives and their children.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

// Each test runs kindesk in tmux on a private copy of the sample set, then judges it both by the
// pane and by the bytes left on disk. SetUp() copies the files, keeps their bytes in original and
// writes the configuration; program() then wraps kindesk in a recorder whose status file
// exitStatus() polls. Keys are sent only after waitFor() has seen the screen they belong to. The
// tests leave the program and take its status before they compare files, so no write can still be
// under way.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order matters: SetUp() fills original in step with this list, and the tests use original[0]
// for SAMPLE.GEN and original[1] for SAMPLE.NAM. Loops that start at index 2 mean all the files
// except those two.
const std::vector<std::string> kSetFiles = {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF",
                                            "SAMPLE.ADR", "SAMPLE.BBL", "SAMPLE.DAT"};

// One row of the pane (1-based), trailing blanks dropped.
std::string row(const std::string& pane, int r) {
  std::size_t start = 0;
  // Skips r - 1 line ends: for row 3 it passes two of them and start lands on the third line. A
  // row below the end of the pane comes back as an empty string.
  for (int i = 1; i < r && start != std::string::npos; ++i) {
    start = pane.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  // On a last row without a line end, find gives npos; the count is then still huge and substr
  // cuts it at the end of the pane.
  std::string line = pane.substr(start, pane.find('\n', start) - start);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class FamilyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test programs apart and the counter keeps apart the tests
    // within one program. copy_file throws if the target is already there, so the folder must be
    // new.
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("rw-family-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    const std::string share = platform::shareDirectory();
    for (const auto& f : kSetFiles) {
      fs::copy_file(fs::path(share) / f, dir / f);
      original.push_back(bytesOf(dir / f));
    }
    // Eleven CR LF lines, two of the five item headings left blank. The stream is a temporary, so
    // the file is closed at the end of the statement, before a test starts the program.
    std::ofstream(dir / "KINCFG.DAT", std::ios::binary)
        << "SAMPLE\r\n0\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH "
           "AFFILIATION\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
  }
  void TearDown() override {
    // With an error code, a folder that can't be removed doesn't throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> program() const {
    return {TmuxSession::binDirectory() + "/exitStatusRecorder", (dir / "exit.status").string(),
            TmuxSession::binDirectory() + "/kindesk"};
  }
  // Looks every 20 ms for up to 10 seconds. A file that is missing or still empty fails the read
  // and is tried again; -1 means no status came in time.
  int exitStatus() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(dir / "exit.status");
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::string file(const std::string& name) const { return bytesOf(dir / name); }

  fs::path dir;
  // The bytes before the program ran, by index of kSetFiles.
  std::vector<std::string> original;
};

TEST_F(FamilyTerminal, WalkToAParentAndAChildThenSelect) {
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << t.capture();
  t.sendKeys({"F7"});
  ASSERT_TRUE(t.waitFor("SISTERS AND BROTHERS")) << t.capture();
  // The heading alone doesn't show that the list is there, so the last child is waited for too
  // before the pane is captured.
  ASSERT_TRUE(t.waitFor("ASHWORTH CLAIRE")) << t.capture();

  // Jonas in the middle: his parents, his eight children of three wives in
  // file order, the wives as spouses.
  std::string pane = t.capture();
  EXPECT_EQ(row(pane, 2), "  ASHWORTH MARY_________________ #3____   ASHWORTH SAMUEL_______________ #2____")
      << pane;
  EXPECT_NE(row(pane, 4).find("NAME ASHWORTH JONAS________________ #1____"), std::string::npos) << pane;
  const char* children[8] = {"ASHWORTH THOMAS", "ASHWORTH MARY ANN",  "ASHWORTH WILLIAM", "ASHWORTH ELIZA",
                             "ASHWORTH GEORGE", "ASHWORTH CHARLOTTE", "ASHWORTH LOUIS",   "ASHWORTH CLAIRE"};
  // Child k stands on row 6 + k, so Thomas is on row 6 and Claire on row 13.
  for (int k = 0; k < 8; ++k) EXPECT_NE(row(pane, 6 + k).find(children[k]), std::string::npos) << pane;
  EXPECT_NE(row(pane, 15).find("PRIOR HANNAH"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 16).find("KEMBLE SARAH"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 17).find("DUBÉ RENÉE"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 25).find("SELECT"), std::string::npos) << pane;

  t.sendKeys({"F1"});
  ASSERT_TRUE(t.waitFor("THE FAMILY VIEW - HELP")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("SISTERS AND BROTHERS")) << t.capture();

  // Up to his father, whose only child on file is Jonas.
  t.sendKeys({"F6"});
  // Samuel was already on screen as a parent; only the word NAME in front shows that he is now the
  // person in the middle. The same holds for Jonas below, who is first listed as a child.
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH SAMUEL")) << t.capture();
  pane = t.capture();
  EXPECT_NE(row(pane, 6).find("ASHWORTH JONAS"), std::string::npos) << pane;
  // Down to that child, then to his child Louis (the seventh), and SELECT.
  t.sendKeys({"Down", "F7"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << t.capture();
  ASSERT_TRUE(t.waitFor("ASHWORTH CLAIRE")) << t.capture();
  // The first Down reaches the first child, so seven of them reach Louis.
  t.sendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "F10"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH LOUIS")) << t.capture();
  ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
  pane = t.capture();
  // The mother and the birth date show that Louis's own record was loaded, not just his name.
  EXPECT_NE(pane.find("MOTHER DUBÉ RENÉE"), std::string::npos) << pane;
  EXPECT_NE(pane.find("DATE OF BIRTH 27 MAR 1869"), std::string::npos) << pane;

  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << "walking the family writes nothing";
  for (std::size_t i = 0; i < kSetFiles.size(); ++i)
    EXPECT_EQ(file(kSetFiles[i]), original[i]) << kSetFiles[i];
}

TEST_F(FamilyTerminal, GroupEntryOnAChildAddsAndRemovesChildren) {
  TmuxSession t(program(), dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  // Eliza, a daughter of Jonas and his second wife Sarah Kemble.
  t.sendText("13");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH ELIZA")) << t.capture();
  t.sendKeys({"F4"});
  ASSERT_TRUE(t.waitFor("CHILDREN")) << t.capture();
  ASSERT_TRUE(t.waitFor("ASHWORTH CHARLOTTE")) << t.capture();
  std::string pane = t.capture();
  EXPECT_NE(row(pane, 6).find("KEMBLE SARAH"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 8).find("ASHWORTH JONAS"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 11).find("ASHWORTH ELIZA"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 12).find("ASHWORTH GEORGE"), std::string::npos) << pane;
  EXPECT_NE(row(pane, 13).find("ASHWORTH CHARLOTTE"), std::string::npos) << pane;

  t.sendKeys({"F1"});
  ASSERT_TRUE(t.waitFor("GROUP ENTRY - HELP")) << t.capture();
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("CHILDREN")) << t.capture();

  // Remove Charlotte (slot 3); add William (12, a son of the first wife)
  // in slot 4 and a new person in slot 5.
  t.sendKeys({"Down", "Down"});
  t.sendText(" ");
  t.sendKeys({"Enter", "Right"});
  t.sendText("12");
  t.sendKeys({"Enter", "Right"});
  ASSERT_TRUE(t.waitFor("ASHWORTH WILLIAM")) << t.capture();
  t.sendText("ASHWORTH NEWBORN");
  t.sendKeys({"Enter"});
  // Leaves time for the number to be offered; the next Enter would otherwise arrive too early to
  // accept it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  t.sendKeys({"Enter"});  // takes the offered number
  ASSERT_TRUE(t.waitFor("ASHWORTH NEWBORN______________ #")) << t.capture();
  t.sendKeys({"F8"});
  const std::string namLine = "ASHWORTH NEWBORN|";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Escape is held back until F8 has changed SAMPLE.GEN. Running out of time doesn't fail here;
  // the comparisons further down do.
  while (file("SAMPLE.GEN") == original[0] && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("GENEALOGICAL INFORMATION")) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 4) << "the new name, William's mother, Charlotte's parents, the new record";

  // The new person's number: one above the highest in the index.
  const std::string nam = file("SAMPLE.NAM");
  ASSERT_GT(nam.size(), original[1].size());
  // The index may only grow at its end: the old bytes must stand unchanged in front. The size
  // check before this keeps substr within the string.
  ASSERT_EQ(nam.substr(0, original[1].size()), original[1]);
  const std::string added = nam.substr(original[1].size());
  ASSERT_EQ(added.rfind(namLine, 0), 0u) << added;
  // The number lies between the name's bar and the next one. With "ASHWORTH NEWBORN|21||" the name
  // part is 17 long and the next bar is at 19, which gives the two characters "21".
  const std::string number = added.substr(namLine.size(), added.find('|', namLine.size()) - namLine.size());
  EXPECT_EQ(added, namLine + number + "||\r\n");

  // The expected file is the old one with two records edited and one appended, so a change to any
  // other byte fails the comparison.
  std::string want = original[0];
  // The line feed in front of each pattern ties the number to the start of a record, so 12 can't
  // match inside 112. A failed ASSERT leaves only the lambda, and the test goes on with want
  // unchanged.
  auto replaceLine = [&](const std::string& from, const std::string& to) {
    const std::size_t at = want.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    want.replace(at, from.size(), to);
  };
  // The sixth and seventh fields are father and mother. William keeps father 1 and moves from
  // mother 4 to Sarah, 6.
  replaceLine("\n12|20 JAN 1852|OLD MILL|2 FEB 1852|OLD MILL|1|4|",
              "\n12|20 JAN 1852|OLD MILL|2 FEB 1852|OLD MILL|1|6|");
  // Charlotte loses both parents, but her record and its other fields stay.
  replaceLine("\n15|28 FEB 1861|OLD MILL|14 APR 1863|OLD MILL|1|6|",
              "\n15|28 FEB 1861|OLD MILL|14 APR 1863|OLD MILL|||");
  // The new record has its number, four empty fields and then the parents of this group, 1 and 6.
  want += number + "|||||1|6|||||||||||||||||\r\n";
  EXPECT_EQ(file("SAMPLE.GEN"), want);
  for (std::size_t i = 2; i < kSetFiles.size(); ++i)
    EXPECT_EQ(file(kSetFiles[i]), original[i]) << kSetFiles[i];
  EXPECT_FALSE(fs::exists(dir / "GEN1.TMP"));
}

}  // namespace
}  // namespace rw::test
