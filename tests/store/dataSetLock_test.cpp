#include "store/dataSetLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/settingsFixture.h"
#include "support/testPlatform.h"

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
