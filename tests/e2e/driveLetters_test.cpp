// A data file set named with a drive letter, as two-floppy machines kept
// it (B:FAMILY), with every file copied into one folder: the programs use it
// there and KINCFG.DAT keeps its letter for the way back. With
// ROOTWEAVE_DRIVES the letter is a folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/childRun.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& p) { return readFile(p.string()); }
void writeBytes(const fs::path& p, const std::string& bytes) { writeFile(p.string(), bytes); }

std::string config(const std::string& base) {
  return base + "\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n";
}

std::string genLine(const std::string& number, const std::string& birthDate, const std::string& birthPlace,
                    const std::string& deathPlace = "") {
  std::vector<std::string> fields(24);
  fields[0] = number;
  fields[1] = birthDate;
  fields[2] = birthPlace;
  fields[4] = deathPlace;
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "|" : "") + fields[k];
  return line + "\r\n";
}

// Every line ends with CR LF, and no LF stands alone.
bool allCrLf(const std::string& bytes) {
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
  return bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n";
}

struct DriveCase {
  const char* name;
  const char* base;  // KINCFG.DAT's line 1
  bool lowerCaseFiles;
};

class DriveLetterSet : public ::testing::TestWithParam<DriveCase> {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("rw-drives-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The set's files in folder, named in upper or in lower case.
  void makeSet(const fs::path& folder, bool lower) {
    writeBytes(folder / fileName("FAMILY.NAM", lower), "ASHWORTH JONAS|1|1 JAN 1800|\r\n");
    writeBytes(folder / fileName("FAMILY.GEN", lower), genLine("1", "1 JAN 1800", "OLD MILL"));
    writeBytes(folder / fileName("FAMILY.BIO", lower), "\r\n|1\r\nMiller at the old mill.\r\n\r\n|\r\n");
  }
  static std::string fileName(std::string name, bool lower) {
    if (lower)
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
  std::vector<std::string> program(const std::string& name, const std::vector<std::string>& env = {}) const {
    fs::remove(dir / "exit.status");  // the last program's
    std::vector<std::string> argv = env;
    argv.push_back(TmuxSession::binDirectory() + "/exitStatusRecorder");
    argv.push_back((dir / "exit.status").string());
    argv.push_back(TmuxSession::binDirectory() + "/" + name);
    return argv;
  }
  int exitStatus() const { return TmuxSession::recordedStatus((dir / "exit.status").string()); }

  // KINDESK: person 1 gets a place of death with a letter beyond ASCII and
  // is saved; then QUILLPAD edits the biography. Three changes.
  void enterPersonAndBiography(const std::vector<std::string>& env = {}) {
    TmuxSession t(program("kindesk", env), dir.string());
    ASSERT_TRUE(t.waitFor("REF")) << t.capture();
    t.sendText("1");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << t.capture();
    t.sendKeys({"Enter", "Enter", "Enter", "Enter"});  // to PLACE OF DEATH
    t.sendText("MÜNCHEN");
    ASSERT_TRUE(t.waitFor("PLACE OF DEATH MÜNCHEN")) << t.capture();
    t.sendKeys({"NPage"});
    ASSERT_TRUE(t.waitFor("NAME ______________________________   NUMBER _____")) << t.capture();
    t.sendText("1");
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitFor("PLACE OF DEATH MÜNCHEN")) << "saved and read back" << t.capture();
    t.sendKeys({"F9"});
    ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
    t.sendKeys({"F4"});
    ASSERT_TRUE(t.waitFor("Edit biography of ASHWORTH JONAS (#1)")) << t.capture();
    ASSERT_TRUE(t.waitFor("Miller at the old mill.")) << t.capture();
    t.sendText("Früh: ");
    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitFor("Add biographical data for ASHWORTH JONAS (#1)")) << t.capture();
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitFor("BIO    │REF")) << t.capture();
    t.sendKeys({"Escape"});
    EXPECT_EQ(exitStatus(), 3) << "the difference, the save and QUILLPAD's change" << t.capture();
  }

  // The saved files, found in folder whatever their case.
  void expectSaved(const fs::path& folder, bool lower) {
    const std::string gen = fileBytes(folder / fileName("FAMILY.GEN", lower));
    EXPECT_EQ(gen, genLine("1", "1 JAN 1800", "OLD MILL", "M\x9ANCHEN")) << "code page 437, CR LF";
    const std::string bio = fileBytes(folder / fileName("FAMILY.BIO", lower));
    EXPECT_NE(bio.find("|1\r\nFr\x81h: Miller at the old mill.\r\n"), std::string::npos) << bio;
    EXPECT_TRUE(allCrLf(bio)) << bio;
    EXPECT_TRUE(allCrLf(gen)) << gen;
    for (const char* temp : {"GEN.TMP", "NAME.TMP", "EDIT.TMP", "EDIT1.TMP"})
      EXPECT_FALSE(fs::exists(dir / temp)) << temp;
  }

  fs::path dir;
};

TEST_P(DriveLetterSet, WorksInTheDataFolderAndKeepsItsLetter) {
  const DriveCase& c = GetParam();
  writeBytes(dir / "KINCFG.DAT", config(c.base));
  makeSet(dir, c.lowerCaseFiles);

  enterPersonAndBiography();
  expectSaved(dir, c.lowerCaseFiles);
  EXPECT_FALSE(fs::exists(dir / "FAMILY.GEN") && fs::exists(dir / "family.gen"))
      << "the file was replaced under its own name, not beside it";

  const ChildRun check = runInFolder({TmuxSession::binDirectory() + "/kinport", "check"}, dir.string());
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find(std::string(c.base) + ": 1 names, 1 records"), std::string::npos) << check.out;

  // The setup screen lists the set, and saving it keeps the letter.
  TmuxSession menu(program("kinmenu"), dir.string());
  ASSERT_TRUE(menu.waitFor("ENTER SELECTION:")) << menu.capture();
  menu.sendText("S");
  menu.sendKeys({"Enter"});
  ASSERT_TRUE(menu.waitFor("SETUP INFORMATION")) << menu.capture();
  ASSERT_TRUE(menu.waitFor("║   FAMILY ")) << menu.capture();
  ASSERT_TRUE(menu.waitFor(std::string("FILE NAME FOR DATA FILES....") + c.base)) << menu.capture();
  menu.sendKeys({"Escape"});
  ASSERT_TRUE(menu.waitFor("ENTER SELECTION: __")) << menu.capture();
  menu.sendText("Q");
  menu.sendKeys({"Enter"});
  EXPECT_EQ(exitStatus(), 0) << menu.capture();
  EXPECT_EQ(fileBytes(dir / "KINCFG.DAT").substr(0, 10), std::string(c.base) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, DriveLetterSet,
                         ::testing::Values(DriveCase{"SecondFloppyUpperCase", "B:FAMILY", false},
                                           DriveCase{"SecondFloppyLowerCase", "B:FAMILY", true},
                                           DriveCase{"FirstFloppyUpperCase", "A:FAMILY", false},
                                           DriveCase{"FirstFloppyLowerCase", "A:FAMILY", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The files of a floppy copied onto a folder that had them already, in the
// other case: KINDESK uses one and says at start which it leaves; so does
// kinport check.
TEST_F(DriveLetterSet, TwinsInCaseAreNamed) {
  writeBytes(dir / "KINCFG.DAT", config("B:FAMILY"));
  makeSet(dir, false);
  writeBytes(dir / "family.nam", "OTHER ONE|1||\r\n");
  TmuxSession t(program("kindesk"), dir.string());
  ASSERT_TRUE(t.waitFor("NOT USED: family.nam is not used (FAMILY.NAM is)")) << t.capture();
  t.sendText("1");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(t.waitFor("NAME ASHWORTH JONAS")) << "the exact name is the one used" << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(exitStatus(), 0) << t.capture();

  const ChildRun check = runInFolder({TmuxSession::binDirectory() + "/kinport", "check"}, dir.string());
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find("family.nam is not used (FAMILY.NAM is)"), std::string::npos) << check.err;
}

// ROOTWEAVE_DRIVES sends B: to a folder of its own: the set's files are read
// and written there, the temporary files stay in the current folder, and the
// replacement copies across (on a file system of its own when /dev/shm is
// one, where a rename could not reach).
TEST_F(DriveLetterSet, AMappedDriveIsItsFolder) {
  fs::path floppy = dir / "floppyb";
  struct stat here {
  }, shm{};
  const bool otherFileSystem =
      ::stat(dir.c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev;
  if (otherFileSystem) floppy = fs::path("/dev/shm") / ("rw-floppyb-" + std::to_string(::getpid()));
  fs::create_directories(floppy);
  writeBytes(dir / "KINCFG.DAT", config("B:FAMILY"));
  makeSet(floppy, false);

  enterPersonAndBiography({"ROOTWEAVE_DRIVES=B=" + floppy.string()});
  expectSaved(floppy, false);
  for (const char* name : {"FAMILY.GEN", "FAMILY.NAM", "FAMILY.BIO"})
    EXPECT_FALSE(fs::exists(dir / name)) << name << " is not made in the current folder";
  EXPECT_TRUE(fs::exists(dir / "TMPFILES.LCK")) << "the temporary files' lock is the current folder's";
  EXPECT_TRUE(fs::exists(floppy / "FAMILY.LCK"));
  std::vector<std::string> onFloppy;
  for (const auto& e : fs::directory_iterator(floppy)) onFloppy.push_back(e.path().filename().string());
  std::sort(onFloppy.begin(), onFloppy.end());
  EXPECT_EQ(onFloppy, (std::vector<std::string>{"FAMILY.BIO", "FAMILY.GEN", "FAMILY.LCK", "FAMILY.NAM"}))
      << "no copy or temporary file is left there";

  const ChildRun check = runInFolder({TmuxSession::binDirectory() + "/kinport", "check"}, dir.string(),
                                     {"ROOTWEAVE_DRIVES=B=" + floppy.string()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("B:FAMILY: 1 names, 1 records"), std::string::npos) << check.out;
  const ChildRun unmapped = runInFolder({TmuxSession::binDirectory() + "/kinport", "check"}, dir.string());
  EXPECT_NE(unmapped.status, 0) << "without the mapping B: is the current folder, which has no set";

  // The two-floppy machine: started from A: (the current folder), the
  // configuration is the one on B:.
  fs::copy_file(dir / "KINCFG.DAT", floppy / "KINCFG.DAT");
  fs::remove(dir / "KINCFG.DAT");
  const ChildRun fromA = runInFolder({TmuxSession::binDirectory() + "/kinport", "check"}, dir.string(),
                                     {"ROOTWEAVE_DRIVES=A=.,B=" + floppy.string()});
  EXPECT_EQ(fromA.status, 0) << fromA.err;
  EXPECT_NE(fromA.out.find("B:FAMILY: 1 names, 1 records"), std::string::npos) << fromA.out;
  if (otherFileSystem) fs::remove_all(floppy);
}

}  // namespace
}  // namespace rw::test
