#include "store/dataSetLock.h"

#include <gtest/gtest.h>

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

  Settings other = s;
  other.baseName = "SAMPLE";
  EXPECT_TRUE(lockDataSet(other).held()) << "each set has a lock of its own";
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
