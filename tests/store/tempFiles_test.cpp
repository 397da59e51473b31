/*
 * Runs the store's space check, its making of temporary files and its replacing of data files
 * against a simulated DOS whose free space, renames, removals, syncs and write budget can be made
 * to fail. A rewrite checks the space, creates the temporary file, writes and closes it, then
 * renames it over the data file; when the target is on another drive or file system, a copy is
 * made beside it and renamed instead. The told helpers turn an outcome into an alert and a plain
 * result, and ScreenAtPause keeps the screen, so both files and messages can be checked.
 */
#include "store/tempFiles.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/video.h"
#include "store/nameIndex.h"
#include "store/personDeletion.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/toldOutcome.h"

namespace rw {
namespace {

using platform::DiskFree;

// Remembers what the screen showed while an alert box was waiting.
class ScreenAtPause : public platform::Clock {
 public:
  // Returns at once and keeps the screen instead, so the number of shots is the number of pauses;
  // an empty list shows that no alert paused.
  void sleepMilliseconds(int) override { shots.push_back(platform::video().screenText()); }
  std::vector<std::string> shots;
};

// The names in a folder, sorted, each followed by a blank.
std::string filesIn(const std::string& dir) {
  // The directory iterator gives names in no set order; the set sorts them so that the result can
  // be compared as one string.
  std::set<std::string> sorted;
  for (const auto& e : std::filesystem::directory_iterator(dir)) sorted.insert(e.path().filename().string());
  std::string names;
  for (const auto& n : sorted) names += n + " ";
  return names;
}

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings();
    // The clock is a member of the fixture, so TearDown has to take it out again before the
    // fixture goes.
    platform::installClock(&pause);
  }
  void TearDown() override { platform::installClock(nullptr); }

  DiskFree clusters(std::uint64_t count, std::uint64_t bytesPerSector, std::uint64_t sectorsPerCluster) {
    DiskFree f;
    f.availableClusters = count;
    f.totalClusters = count + 100;
    f.bytesPerSector = bytesPerSector;
    f.sectorsPerCluster = sectorsPerCluster;
    return f;
  }

  test::TestPlatform tp;
  ScreenAtPause pause;
};

// ---- the space check ----

struct SpaceCase {
  const char* what;
  long fileBytes;  // -1: no data file
  DiskFree free;
  int expected;
  const char* reason;  // the second line of the message, or null
};

// The figures come from twice the sum of the file size and one cluster, and the free bytes must be
// more than that. For 100352 bytes with clusters of 1024 the need is 2 * (100352 + 1024) = 202752,
// which is just 198 clusters, so 198 are refused and 199 pass. For 100000 bytes it is 202048, so
// 197 clusters (201728) fail and 198 pass.
TEST_F(TempFilesTest, SpaceCheckAsksForTwiceTheFilePlusOneCluster) {
  const std::uint64_t k = 1024;
  const SpaceCase cases[] = {
      {"missing file passes with a full disk", -1, clusters(0, 512, 2), 0, nullptr},
      {"100000 bytes need more than 202048: 197 clusters (201728)", 100000, clusters(197, 512, 2), -1,
       "NOT ENOUGH DISK SPACE!"},
      {"100000 bytes, 198 clusters (202752) are enough", 100000, clusters(198, 512, 2), 0, nullptr},
      {"need exactly met is not enough", 100352, clusters(198, 512, 2), -1, "NOT ENOUGH DISK SPACE!"},
      {"one cluster more than the need", 100352, clusters(199, 512, 2), 0, nullptr},
      {"empty file still needs two clusters", 0, clusters(2, 1024, 1), -1, "NOT ENOUGH DISK SPACE!"},
      {"empty file, three clusters", 0, clusters(3, 1024, 1), 0, nullptr},
      // 4 Mi clusters of 4 KiB = 16 GiB: the 32-bit product would wrap to 0.
      {"a 16 GiB disk is not read as empty", 100000, clusters(4 * k * k, 512, 8), 0, nullptr},
      {"an absurd report does not overflow", 100000, clusters(~0ull, 512, 8), 0, nullptr},
      {"an absurd cluster size asks for everything", 100000, clusters(~0ull, ~0ull, 8), -1,
       "NOT ENOUGH DISK SPACE!"},
      {"invalid drive, even for a missing file", -1, clusters(1000, 512, 0xFFFF), -1,
       "UNABLE TO READ DISK FREE SPACE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the file of the case before, or the last case would not be one of a missing file.
    std::filesystem::remove(tp.path("DATA.GEN"));
    if (c.fileBytes >= 0) tp.writeFile("DATA.GEN", std::string(static_cast<std::size_t>(c.fileBytes), 'x'));
    tp.dos.free = c.free;
    tp.video.clear(0x07);
    // An Enter is queued just for the cases that should ask for it; the count taken next shows
    // whether it was used.
    if (c.reason) tp.keys.enter();
    const std::size_t keysBefore = tp.keys.consumed();

    EXPECT_EQ(test::toldSpace(checkDiskSpace("DATA.GEN")), c.expected);

    const std::string screen = tp.video.screenText();
    if (c.reason) {
      EXPECT_NE(screen.find("TEMPORARY FILE CREATION ERROR!"), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.reason), std::string::npos) << screen;
      EXPECT_NE(screen.find("Press <ENTER> to continue"), std::string::npos) << screen;
      EXPECT_EQ(tp.keys.consumed(), keysBefore + 1) << "the continue prompt must wait for Enter";
    } else {
      EXPECT_EQ(screen.find("ERROR"), std::string::npos) << screen;
      EXPECT_EQ(tp.keys.consumed(), keysBefore);
    }
  }
}

TEST_F(TempFilesTest, SpaceMessageStartsEachLineAtTheLeftEdge) {
  tp.writeFile("DATA.GEN", std::string(5000, 'x'));
  tp.dos.setFreeBytes(0);
  tp.keys.enter();
  // The cursor starts in mid-row, so a message that merely moved down a row would begin at column
  // 30 and not be found.
  tp.video.gotoXY(30, 1);
  ASSERT_EQ(test::toldSpace(checkDiskSpace("DATA.GEN")), -1);
  // The message rows begin in column 1 (standard output turns '\n' into CR LF).
  bool found = false;
  for (int row = 1; row <= 25; ++row) {
    if (tp.video.rowText(row).rfind("NOT ENOUGH DISK SPACE!", 0) == 0) found = true;
  }
  EXPECT_TRUE(found) << tp.video.screenText();
}

TEST_F(TempFilesTest, CreateTempFileRefusesWhenTheDiskIsFull) {
  tp.writeFile("DATA.GEN", std::string(100000, 'x'));
  // Room for the file once but not for twice its 100000 bytes, so the refusal has to come before
  // GEN.TMP is made.
  tp.dos.setFreeBytes(150000);
  tp.keys.enter();
  EXPECT_EQ(test::toldTempFile("GEN.TMP", "DATA.GEN"), nullptr);
  EXPECT_FALSE(tp.fileExists("GEN.TMP"));
}

TEST_F(TempFilesTest, CreateTempFileTruncatesAndWritesText) {
  tp.writeFile("GEN.TMP", "old content that must go\r\n");
  tp.dos.setFreeBytes(1 << 30);
  auto f = test::toldTempFile("GEN.TMP", "MISSING.GEN");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->puts("12|A\n"));
  EXPECT_TRUE(f->close());
  EXPECT_EQ(tp.readFile("GEN.TMP"), "12|A\r\n");
}

// ---- replacing a data file ----

const std::string kOld = "1|OLD|\r\n2|OLD|\r\n";
// Three lines of 16 bytes, 48 in all, against 16 bytes of old content, so that neither a cut copy
// nor a mix of the two can pass for either file.
const std::string kNew = "1|NEW CONTENT|\r\n2|NEW CONTENT|\r\n3|NEW CONTENT|\r\n";

TEST_F(TempFilesTest, ReplaceRenamesOverTheDataFileWithoutDeletingItFirst) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  // toldCode gives 1 when the new content is in place and 0 when it is not.
  ASSERT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kNew);
  EXPECT_FALSE(tp.fileExists("GEN.TMP"));
  // One rename swaps the content in a single step; deleting first would leave a moment with no
  // data file at all.
  EXPECT_EQ(tp.dos.renames, std::vector<std::string>{"GEN.TMP -> SAMPLE.GEN"});
  EXPECT_TRUE(tp.dos.removes.empty()) << "the data file must never be deleted before the new one is in place";
  EXPECT_TRUE(pause.shots.empty());
}

TEST_F(TempFilesTest, ReplaceCreatesADataFileThatDidNotExist) {
  tp.writeFile("NAME.TMP", kNew);
  ASSERT_EQ(test::toldCode(replaceFile("NAME.TMP", "SAMPLE.NAM")), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), kNew);
  EXPECT_FALSE(tp.fileExists("NAME.TMP"));
}

void expectToldUser(const ScreenAtPause& pause, const std::string& dataFile) {
  ASSERT_EQ(pause.shots.size(), 1u) << "one alert";
  const std::string& s = pause.shots[0];
  EXPECT_NE(s.find("FILE REPLACEMENT ERROR!"), std::string::npos) << s;
  EXPECT_NE(s.find(dataFile), std::string::npos) << s;
  EXPECT_NE(s.find("THE OLD FILE IS UNCHANGED"), std::string::npos) << s;
}

TEST_F(TempFilesTest, FailedRenameKeepsBothFilesAndTellsTheUser) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  tp.dos.failRenameAt = 1;
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 0);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kOld);
  EXPECT_EQ(tp.readFile("GEN.TMP"), kNew) << "the only copy of the new content must stay";
  EXPECT_TRUE(tp.dos.removes.empty());
  expectToldUser(pause, "SAMPLE.GEN");
  EXPECT_NE(pause.shots[0].find("GEN.TMP"), std::string::npos) << pause.shots[0];
}

TEST_F(TempFilesTest, MissingTempFileLeavesTheDataFileAlone) {
  tp.writeFile("SAMPLE.GEN", kOld);
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 0);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kOld);
  EXPECT_TRUE(tp.dos.renames.empty());
  expectToldUser(pause, "SAMPLE.GEN");
}

class DriveReplaceTest : public TempFilesTest {
 protected:
  void SetUp() override {
    TempFilesTest::SetUp();
    char tmpl[] = "/tmp/rwdriveb-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    driveB = tmpl;
    tp.dos.mapDrive('B', driveB);
    test::writeFile(driveB + "/SAMPLE.GEN", kOld);
    tp.writeFile("GEN.TMP", kNew);
  }
  void TearDown() override {
    std::filesystem::remove_all(driveB);
    TempFilesTest::TearDown();
  }
  // What has to hold after a copy that failed at whatever step: the old file whole, no partial
  // copy beside it, the new content still in GEN.TMP, and one alert.
  void expectOldIntact() {
    EXPECT_EQ(test::readFile(driveB + "/SAMPLE.GEN"), kOld);
    EXPECT_EQ(filesIn(driveB), "SAMPLE.GEN ") << "the half-made copy must be cleaned up";
    EXPECT_EQ(tp.readFile("GEN.TMP"), kNew);
    expectToldUser(pause, "B:SAMPLE.GEN");
  }
  std::string driveB;
};

TEST_F(DriveReplaceTest, CopiesBesideTheTargetAndRenames) {
  std::filesystem::create_directory(driveB + "/DATA");
  struct Case {
    const char* dataFile;
    const char* hostName;
  } cases[] = {{"B:SAMPLE.GEN", "SAMPLE.GEN"},
               {"B:\\DATA\\SAMPLE.GEN", "DATA/SAMPLE.GEN"},
               {"b:\\data\\sample.gen", "DATA/SAMPLE.GEN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataFile);
    const std::string host = driveB + "/" + c.hostName;
    // A success uses up GEN.TMP and replaces the old file, so both are made again for each case.
    test::writeFile(host, kOld);
    tp.writeFile("GEN.TMP", kNew);
    tp.dos.renames.clear();
    ASSERT_EQ(test::toldCode(replaceFile("GEN.TMP", c.dataFile)), 1);
    EXPECT_EQ(test::readFile(host), kNew);
    EXPECT_FALSE(tp.fileExists("GEN.TMP"));
    // The copy went into a file beside the target, which then took its name.
    ASSERT_EQ(tp.dos.renames.size(), 1u);
    // The source of the rename is on drive B as well: the copy is what crosses drives, and the
    // step that changes the data file stays a rename within one drive.
    EXPECT_EQ(tp.dos.renames[0].rfind("B:", 0) == 0 || tp.dos.renames[0].rfind("b:", 0) == 0, true)
        << tp.dos.renames[0];
    EXPECT_NE(tp.dos.renames[0].find(std::string(" -> ") + c.dataFile), std::string::npos)
        << tp.dos.renames[0];
    EXPECT_EQ(filesIn(driveB), "DATA SAMPLE.GEN ") << "no copy may be left behind";
    EXPECT_EQ(filesIn(driveB + "/DATA"), std::string(c.hostName) == "SAMPLE.GEN" ? "" : "SAMPLE.GEN ");
    if (std::string(c.hostName) != "SAMPLE.GEN") std::filesystem::remove(host);
  }
  EXPECT_TRUE(pause.shots.empty());
}

TEST_F(DriveReplaceTest, CopyCutShortAtAnyByteLeavesTheOldFileWhole) {
  // The budget is the number of bytes the disk still takes: none, one, one byte into the second
  // line (16 + 1), and all but the last of the 48.
  for (long long budget : {0LL, 1LL, 17LL, static_cast<long long>(kNew.size()) - 1}) {
    SCOPED_TRACE(budget);
    pause.shots.clear();
    tp.dos.writeBudget = budget;
    EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "B:SAMPLE.GEN")), 0);
    tp.dos.writeBudget = -1;
    expectOldIntact();
  }
  // With room for the whole copy it goes through.
  pause.shots.clear();
  // Exactly 48 bytes are enough, so the line ends are copied as they stand and not widened to CR
  // CR LF.
  tp.dos.writeBudget = static_cast<long long>(kNew.size());
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "B:SAMPLE.GEN")), 1);
  EXPECT_EQ(test::readFile(driveB + "/SAMPLE.GEN"), kNew);
  EXPECT_TRUE(pause.shots.empty());
}

TEST_F(DriveReplaceTest, FailedFinalRenameLeavesTheOldFileWhole) {
  // The copy itself succeeds here and only its rename fails, so the finished copy on drive B has
  // to be removed again.
  tp.dos.failRenameAt = 1;
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "B:SAMPLE.GEN")), 0);
  expectOldIntact();
}

TEST_F(DriveReplaceTest, UnmappedDriveIsAFailureNotALoss) {
  tp.writeFile("GEN.TMP", kNew);
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "Q:SAMPLE.GEN")), 0);
  EXPECT_EQ(tp.readFile("GEN.TMP"), kNew);
  expectToldUser(pause, "Q:SAMPLE.GEN");
}

TEST_F(DriveReplaceTest, TempFileThatCannotBeRemovedAfterwardsIsStillASuccess) {
  // By the time GEN.TMP is removed the new content is already under the data file's name, so a
  // failure here loses nothing and raises no alert.
  tp.dos.failRemoveAt = 1;
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "B:SAMPLE.GEN")), 1);
  EXPECT_EQ(test::readFile(driveB + "/SAMPLE.GEN"), kNew);
  EXPECT_TRUE(pause.shots.empty());
}

// A data file reached through a folder on another file system: rename(2)
// refuses with EXDEV and the copy takes over, even without a drive letter.
TEST_F(TempFilesTest, AnotherFileSystemWithoutADriveLetterIsCopied) {
  struct stat here {
  }, shm{};
  // Different device numbers are what makes rename(2) fail with EXDEV; with both folders on one
  // device the test would prove nothing, so it is skipped.
  if (::stat(tp.dir().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  }
  char tmpl[] = "/dev/shm/rwxdev-XXXXXX";
  if (!::mkdtemp(tmpl)) GTEST_SKIP() << "cannot write /dev/shm";
  const std::string far = tmpl;
  // The link makes FAR look like a subfolder of the data folder, so the path gives no hint of the
  // other file system.
  std::filesystem::create_directory_symlink(far, tp.path("FAR"));
  test::writeFile(far + "/SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "FAR\\SAMPLE.GEN")), 1);
  EXPECT_EQ(test::readFile(far + "/SAMPLE.GEN"), kNew);
  EXPECT_FALSE(tp.fileExists("GEN.TMP"));
  EXPECT_EQ(filesIn(far), "SAMPLE.GEN ");
  EXPECT_TRUE(pause.shots.empty());
  std::filesystem::remove_all(far);
}

// The whole writer's sequence as the programs use it.
TEST_F(TempFilesTest, WriterSequenceRewritesThroughTheTemporaryFile) {
  tp.writeFile("SAMPLE.NAM", "SMITH JOHN|12|1 JAN 1900|A\r\n");
  tp.dos.setFreeBytes(10'000'000);
  auto out = test::toldTempFile("NAME.TMP", "SAMPLE.NAM");
  ASSERT_NE(out, nullptr);
  out->puts("SMITH JOHN|12|2 JAN 1900|A\n");
  ASSERT_TRUE(out->close());
  out.reset();
  ASSERT_EQ(test::toldCode(replaceFile("NAME.TMP", "SAMPLE.NAM")), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "SMITH JOHN|12|2 JAN 1900|A\r\n");
  EXPECT_FALSE(tp.fileExists("NAME.TMP"));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// ---- durability and exclusive creation ----

TEST_F(TempFilesTest, ReplaceSyncsTheFolderAfterTheRename) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  ASSERT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 1);
  // Syncing the folder is what makes the rename itself last through a power cut; the data file's
  // path tells which folder is meant.
  EXPECT_EQ(tp.dos.folderSyncs, std::vector<std::string>{"SAMPLE.GEN"});
}

TEST_F(TempFilesTest, AFolderThatCannotBeFlushedIsToldNotPassedOver) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  tp.dos.failFolderSyncAt = 1;
  // Still 1: the rename has happened, so reporting failure would make the caller think the old
  // file is there. The alert tells of the doubt about the flush.
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 1) << "the new content is in place";
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kNew);
  ASSERT_EQ(pause.shots.size(), 1u);
  EXPECT_NE(pause.shots[0].find("NOT FLUSHED TO THE DISK"), std::string::npos) << pause.shots[0];
  EXPECT_NE(pause.shots[0].find("SAMPLE.GEN"), std::string::npos) << pause.shots[0];
}

TEST_F(TempFilesTest, TempFileThatCannotBeSyncedIsNotPutInPlace) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  // Renaming a file whose bytes may not be on the disk could leave an empty or partial data file
  // after a crash, so a failed sync stops before the rename.
  tp.dos.failSyncAt = 1;
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 0);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kOld);
  EXPECT_TRUE(tp.dos.renames.empty());
  expectToldUser(pause, "SAMPLE.GEN");
}

// The platform says the target is on another file system: the copy takes
// over and its own rename is synced as well.
TEST_F(TempFilesTest, RenameAcrossFileSystemsFallsBackToTheCopy) {
  tp.writeFile("SAMPLE.GEN", kOld);
  tp.writeFile("GEN.TMP", kNew);
  // The flag holds for each rename, so the direct one and then the copy's own rename both report
  // another file system.
  tp.dos.renamesCrossFileSystems = true;
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 0) << "the copy's rename crosses too";
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kOld);
  EXPECT_EQ(tp.readFile("GEN.TMP"), kNew);
  EXPECT_EQ(filesIn(tp.dir()), "GEN.TMP SAMPLE.GEN ") << "the half-made copy is gone";
  pause.shots.clear();
  tp.dos.renamesCrossFileSystems = false;
  tp.dos.renames.clear();
  tp.dos.failRenameAt = 0;
  // First rename crosses, the copy's rename beside the target works.
  struct CrossOnce : platform::TestDos {
    bool crossed = false;
    // Answers the first rename with OtherFileSystem and passes the later ones on, which takes
    // replaceFile() through the copy to a rename that works.
    platform::RenameResult renameOver(std::string_view from, std::string_view to) override {
      if (!crossed) {
        crossed = true;
        return platform::RenameResult::OtherFileSystem;
      }
      return TestDos::renameOver(from, to);
    }
  } dos;
  // This TestDos has a drive map of its own, so C: is pointed at the folder that tp uses.
  dos.mapDrive('C', tp.dir());
  platform::installDos(&dos);
  EXPECT_EQ(test::toldCode(replaceFile("GEN.TMP", "SAMPLE.GEN")), 1);
  // Put back before dos goes out of scope, so that the platform is not left pointing at a dead
  // object.
  platform::installDos(&tp.dos);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), kNew);
  EXPECT_EQ(filesIn(tp.dir()), "SAMPLE.GEN ");
  ASSERT_EQ(dos.folderSyncs.size(), 1u);
  EXPECT_EQ(dos.folderSyncs[0], "SAMPLE.GEN");
}

TEST_F(TempFilesTest, LeftOverTempFileIsReplacedNotWrittenThrough) {
  tp.dos.setFreeBytes(10'000'000);
  tp.writeFile("SAMPLE.NAM", "A|1||\r\n");
  tp.writeFile("VICTIM.TXT", "keep me\r\n");
  // Opening NAME.TMP for writing in the ordinary way would follow the link and empty VICTIM.TXT;
  // the store has to remove the name and create the file afresh.
  std::filesystem::create_symlink(tp.path("VICTIM.TXT"), tp.path("NAME.TMP"));
  auto out = test::toldTempFile("NAME.TMP", "SAMPLE.NAM");
  ASSERT_NE(out, nullptr);
  out->puts("B|2||\n");
  ASSERT_TRUE(out->close());
  EXPECT_EQ(tp.readFile("VICTIM.TXT"), "keep me\r\n")
      << "a link in the temporary file's place is not followed";
  EXPECT_FALSE(std::filesystem::is_symlink(tp.path("NAME.TMP")));
  EXPECT_EQ(tp.readFile("NAME.TMP"), "B|2||\r\n");

  tp.writeFile("GEN.TMP", std::string(5000, 'X'));  // a killed run's half-written file
  auto gen = test::toldTempFile("GEN.TMP", "SAMPLE.GEN");
  ASSERT_NE(gen, nullptr);
  gen->puts("1|\n");
  ASSERT_TRUE(gen->close());
  // Had the old file merely been overwritten from the start, the rest of the 5000 X would follow
  // the new line.
  EXPECT_EQ(tp.readFile("GEN.TMP"), "1|\r\n");
}

// The whole-file rewrites of the store make their temporary files the same
// way: a link planted at the temporary name is never written through.
TEST_F(TempFilesTest, WholeFileRewritesDoNotWriteThroughALinkAtTheTempName) {
  struct Case {
    const char* tempName;
    std::function<Outcome()> rewrite;
  };
  const std::vector<Case> cases = {
      {"GEN.TMP", [] { return replacePersonRecord("1", "1|2 MAY 1900|||||||||||||||||||||||"); }},
      {"NAME.TMP", [] { return setIndexBirthDate("1", "2 MAY 1900"); }},
      {"DELETE1.TMP", [] { return removePersonRecords("1"); }},
  };
  test::useFreshSettings("SAMPLE");
  tp.dos.setFreeBytes(10'000'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tempName);
    tp.writeFile("SAMPLE.GEN", "1|||||||||||||||||||||||\r\n2|||||||||||||||||||||||\r\n");
    tp.writeFile("SAMPLE.NAM", "A|1||\r\nB|2||\r\n");
    tp.writeFile("VICTIM.TXT", "keep me\r\n");
    // remove() takes away the link itself and not its target, and create_symlink() would throw if
    // the name were taken.
    std::filesystem::remove(tp.path(c.tempName));
    std::filesystem::create_symlink(tp.path("VICTIM.TXT"), tp.path(c.tempName));
    EXPECT_EQ(c.rewrite(), Happened::done);
    EXPECT_EQ(tp.readFile("VICTIM.TXT"), "keep me\r\n");
    // exists() follows links, and VICTIM.TXT is there, so a link left behind would count as
    // present.
    EXPECT_FALSE(std::filesystem::exists(tp.path(c.tempName)));
  }
}

TEST_F(TempFilesTest, LeftOverTempFileThatCannotGoRefusesTheTempFile) {
  tp.dos.setFreeBytes(10'000'000);
  tp.writeFile("GEN.TMP", "old");
  // The old GEN.TMP cannot be taken away, so the call gives up rather than write into it.
  tp.dos.failRemoveAt = 1;
  EXPECT_EQ(test::toldTempFile("GEN.TMP", "SAMPLE.GEN"), nullptr);
  EXPECT_EQ(tp.readFile("GEN.TMP"), "old");
}

}  // namespace
}  // namespace rw
