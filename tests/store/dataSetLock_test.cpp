#include "store/dataSetLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/console.h"
#include "store/dataText.h"
#include "store/tempFiles.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/toldOutcome.h"
#include "support/watchingKeyboard.h"

namespace rw {
namespace {

TEST(DataSetLock, SecondHolderIsToldWhoHasTheSet) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("FAMILY");
  s.baseName = "FAMILY";
  EXPECT_EQ(dataSetLockName(s), "FAMILY.LCK");
  const DataSetLock first = lockDataSet(s);
  ASSERT_TRUE(first.held()) << first.refusal();
  EXPECT_TRUE(first.refusal().empty());
  EXPECT_TRUE(tp.fileExists("FAMILY.LCK"));

  const DataSetLock second = lockDataSet(s);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holder(), platform::currentProcessId());
  EXPECT_EQ(second.refusal(), "The data file set FAMILY is in use by another program (process " +
                                  std::to_string(platform::currentProcessId()) +
                                  "). Try again when it has finished.");
}

// Temporary files have fixed names in the current folder, so a second set
// there is refused while a program writes the first; once the first is let
// go, the second is had. A set kept in another folder is refused all the
// same: its temporary files would be written here too.
TEST(DataSetLock, TwoSetsInOneFolderAreNotWrittenAtOnce) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("FAMILY");
  s.baseName = "FAMILY";
  auto first = std::make_unique<DataSetLock>(lockDataSet(s));
  ASSERT_TRUE(first->held()) << first->refusal();
  EXPECT_TRUE(tp.fileExists(kFolderLockName));

  const std::string refusal = "Another program (process " + std::to_string(platform::currentProcessId()) +
                              ") is writing data files in this folder, and the temporary files of the two "
                              "would clash. Try again when it has finished.";
  Settings other = s;
  other.baseName = "SAMPLE";
  const DataSetLock second = lockDataSet(other);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.refusal(), refusal);
  EXPECT_EQ(second.holder(), platform::currentProcessId());
  // The refused program keeps no lock of its own set either.
  first.reset();
  {
    const DataSetLock again = lockDataSet(other);
    EXPECT_TRUE(again.held()) << again.refusal();
    Settings firstAgain = s;
    const DataSetLock blocked = lockDataSet(firstAgain);
    EXPECT_FALSE(blocked.held());
  }

  std::filesystem::create_directory(tp.path("ELSEWHERE"));
  const DataSetLock here = lockDataSet(s);
  ASSERT_TRUE(here.held()) << here.refusal();
  Settings away = s;
  away.baseName = "ELSEWHERE\\SMITH";
  const DataSetLock there = lockDataSet(away);
  EXPECT_FALSE(there.held());
  EXPECT_EQ(there.refusal(), refusal);
}

// A set whose name makes its lock file the folder's own takes one lock for both.
TEST(DataSetLock, SetNamedAfterTheFolderLockTakesItOnce) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("TMPFILES");
  s.baseName = "TMPFILES";
  const DataSetLock lock = lockDataSet(s);
  EXPECT_TRUE(lock.held()) << lock.refusal();
}

TEST(DataSetLock, SetInAFolderThatIsNotThereCannotBeLocked) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings();
  s.baseName = "GONE\\FAMILY";
  const DataSetLock lock = lockDataSet(s);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(
      lock.refusal(),
      "The data file set GONE\\FAMILY cannot be locked: its lock file GONE\\FAMILY.LCK cannot be created or "
      "opened here.");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The ways a lock file can be walked around while its holder runs; none of
// them lets a second program have the set.
enum class WalkAround { Deleted, ReplacedByAFreshFile, ReplacedByALink };

void walkAround(const test::TestPlatform& tp, const std::string& name, WalkAround how) {
  const std::string path = tp.path(name);
  std::filesystem::remove(path);
  if (how == WalkAround::ReplacedByAFreshFile) {
    tp.writeFile("FRESH.TMP", "1\r\n");
    std::filesystem::rename(tp.path("FRESH.TMP"), path);
  } else if (how == WalkAround::ReplacedByALink) {
    tp.writeFile("ELSEWHERE.TXT", "");
    std::filesystem::create_symlink(tp.path("ELSEWHERE.TXT"), path);
  }
}

TEST(DataSetLock, DeletedOrReplacedLockFilesDoNotLetASecondProgramIn) {
  for (WalkAround how :
       {WalkAround::Deleted, WalkAround::ReplacedByAFreshFile, WalkAround::ReplacedByALink}) {
    test::TestPlatform tp;
    Settings& s = test::useFreshSettings("SAMPLE");
    const DataSetLock first = lockDataSet(s);
    ASSERT_TRUE(first.held()) << first.refusal();
    walkAround(tp, "SAMPLE.LCK", how);
    walkAround(tp, kFolderLockName, how);

    const DataSetLock second = lockDataSet(s);
    EXPECT_FALSE(second.held()) << static_cast<int>(how);
    EXPECT_FALSE(second.refusal().empty());
    const DataSetLock third = lockDataSet(s);
    EXPECT_FALSE(third.held()) << static_cast<int>(how);
  }
}

// The holder puts back what was deleted or replaced before it writes, with
// its own process id, so that the next program is told who has the set.
TEST(DataSetLock, HolderPutsItsLockFilesBack) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("SAMPLE");
  const DataSetLock first = lockDataSet(s);
  ASSERT_TRUE(first.held()) << first.refusal();
  const std::string note = std::to_string(platform::currentProcessId()) + "\r\n";
  walkAround(tp, "SAMPLE.LCK", WalkAround::Deleted);
  walkAround(tp, kFolderLockName, WalkAround::ReplacedByAFreshFile);

  EXPECT_TRUE(keepDataSetLocks());
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), note);
  EXPECT_EQ(tp.readFile(kFolderLockName), note);
  // A link planted in its place cannot be locked through: it stays, and the
  // writes go on under the folder's lock.
  walkAround(tp, "SAMPLE.LCK", WalkAround::ReplacedByALink);
  EXPECT_TRUE(keepDataSetLocks());
  EXPECT_EQ(tp.readFile("ELSEWHERE.TXT"), "");
  walkAround(tp, "SAMPLE.LCK", WalkAround::Deleted);
  EXPECT_TRUE(keepDataSetLocks());
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), note);
  const DataSetLock second = lockDataSet(s);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holder(), platform::currentProcessId());
  EXPECT_NE(second.refusal().find("is in use by another program (process "), std::string::npos)
      << second.refusal();
}

// A lock file written over in place is still the locked file; its note is
// put right, so that the next program is not sent to a stranger's number.
TEST(DataSetLock, ALockFileWrittenOverInPlaceGetsItsHolderBack) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("SAMPLE");
  const DataSetLock first = lockDataSet(s);
  ASSERT_TRUE(first.held()) << first.refusal();
  for (const std::string& name : {std::string("SAMPLE.LCK"), std::string(kFolderLockName)})
    tp.writeFile(name, "99999\r\n");
  EXPECT_TRUE(keepDataSetLocks());
  const std::string note = std::to_string(platform::currentProcessId()) + "\r\n";
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), note);
  EXPECT_EQ(tp.readFile(kFolderLockName), note);
  EXPECT_EQ(lockDataSet(s).holder(), platform::currentProcessId());
}

// A whole-file rewrite (a saved person, the name index) is a write like any
// other: it puts the deleted or replaced lock files back first, and writes
// nothing once another program has taken one.
TEST(DataSetLock, RewritesKeepTheLockFilesAsAppendsDo) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("SAMPLE");
  const DataSetLock first = lockDataSet(s);
  ASSERT_TRUE(first.held()) << first.refusal();
  const std::string note = std::to_string(platform::currentProcessId()) + "\r\n";
  tp.writeFile("SAMPLE.NAM", "A|1||\r\n");
  walkAround(tp, "SAMPLE.LCK", WalkAround::Deleted);
  walkAround(tp, kFolderLockName, WalkAround::ReplacedByAFreshFile);
  EXPECT_EQ(replaceContent("NAME.TMP", "SAMPLE.NAM", "B|2||\n"), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "B|2||\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.LCK"), note);
  EXPECT_EQ(tp.readFile(kFolderLockName), note);

  walkAround(tp, "SAMPLE.LCK", WalkAround::Deleted);
  auto other = platform::FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  test::WatchingKeyboard keys;
  platform::installKeyboard(&keys);
  keys.enter();  // the alert's answer
  EXPECT_EQ(test::told(replaceContent("NAME.TMP", "SAMPLE.NAM", "C|3||\n")), Happened::lockLost);
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "B|2||\r\n");
  EXPECT_FALSE(tp.fileExists("NAME.TMP"));
  EXPECT_FALSE(keys.pending()) << "the user was told";
  platform::installKeyboard(&tp.keys);
}

// A program that knows only the lock files took the new one: the holder
// cannot put its own back, and nothing is written.
TEST(DataSetLock, ALockFileThatAnotherProgramTookStopsTheWrites) {
  test::TestPlatform tp;
  Settings& s = test::useFreshSettings("SAMPLE");
  const DataSetLock first = lockDataSet(s);
  ASSERT_TRUE(first.held()) << first.refusal();
  walkAround(tp, "SAMPLE.LCK", WalkAround::Deleted);
  auto other = platform::FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(other.status, platform::FileLock::Status::Held);
  EXPECT_FALSE(keepDataSetLocks());

  std::string alert;
  test::WatchingKeyboard keys;
  platform::installKeyboard(&keys);
  keys.beforeRead = [&](std::size_t) { alert += tp.video.screenText(); };
  keys.enter().enter();  // the alerts' answers
  tp.writeFile("SAMPLE.GEN", "1||\r\n");
  EXPECT_EQ(test::toldTempFile("GEN.TMP", "SAMPLE.GEN"), nullptr);
  EXPECT_FALSE(tp.fileExists("GEN.TMP"));
  EXPECT_NE(alert.find("IS NOW HELD BY ANOTHER PROGRAM"), std::string::npos) << alert;
  tp.writeFile("SAMPLE.NAM", "A|1||\r\n");
  EXPECT_EQ(test::told(appendDataLine("SAMPLE.NAM", "B|2||")), Happened::lockLost)
      << "appends are writes too";
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), "A|1||\r\n");
  EXPECT_FALSE(keys.pending());
  platform::installKeyboard(&tp.keys);
}

}  // namespace
}  // namespace rw
