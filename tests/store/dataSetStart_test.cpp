#include "store/dataSetStart.h"

#include <gtest/gtest.h>

#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

// A refused set name stops the start before any lock is taken; a good one
// takes the lock, and a second start on it is refused with the lock's words.
TEST(DataSetStart, ARefusedNameOrASetInUseIsNoStart) {
  test::TestPlatform tp;
  test::useFreshSettings();
  tp.writeFile("KINCFG.DAT", "\\TMP\\EVIL\r\n");
  const DataSetStart refused = startOnDataSet(loadSettings());
  EXPECT_TRUE(refused.refused());
  EXPECT_NE(refused.refusal.find("KINCFG.DAT names the set \\TMP\\EVIL"), std::string::npos)
      << refused.refusal;
  EXPECT_FALSE(refused.lock.held());
  EXPECT_FALSE(tp.fileExists("SAMPLE.LCK")) << "no lock of the fallback set either";

  tp.dos.setUnmappedDrivesAreCurrent(true);  // as the programs run
  tp.writeFile("KINCFG.DAT", "B:FAMILY\r\n");
  const DataSetStart first = startOnDataSet(loadSettings());
  EXPECT_FALSE(first.refused()) << first.refusal;
  EXPECT_TRUE(first.lock.held());
  const DataSetStart second = startOnDataSet(loadSettings());
  EXPECT_TRUE(second.refused());
  EXPECT_EQ(second.refusal, second.lock.refusal());
}

// No count of changes leaves as the refusal's status, nor wraps round to
// "no changes".
TEST(DataSetStart, ChangesAsAnExitStatus) {
  const std::pair<unsigned, int> cases[] = {{0, 0},     {1, 1},     {253, 253}, {254, 254},
                                            {255, 254}, {256, 254}, {511, 254}, {65535, 254}};
  for (const auto& [count, status] : cases) {
    EXPECT_EQ(changesExitStatus(count), status) << count;
    EXPECT_NE(changesExitStatus(count), kRefusedStartStatus) << count;
  }
}

}  // namespace
}  // namespace rw
