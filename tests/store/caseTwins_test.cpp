#include "store/caseTwins.h"

#include <gtest/gtest.h>

#include "support/testPlatform.h"

namespace rw {
namespace {

// A copy from a floppy onto a folder that has the set already: upper and
// lower case names side by side. The one the programs read is named, and
// the others with it; a file with no twin is not mentioned.
TEST(CaseTwins, TheFileUsedAndTheOthers) {
  test::TestPlatform tp;
  for (const char* name : {"FAMILY.NAM", "family.nam", "Family.Nam", "FAMILY.GEN", "family.bio", "Family.Bio",
                           "KINCFG.DAT", "kincfg.dat", "OTHER.NAM", "other.nam"})
    tp.writeFile(name, "");
  const std::vector<CaseTwin> twins = findCaseTwins("FAMILY");
  ASSERT_EQ(twins.size(), 3u);
  EXPECT_EQ(twins[0].dosName, "FAMILY.NAM");
  EXPECT_EQ(twins[0].used, "FAMILY.NAM");
  EXPECT_EQ(twins[0].unused, (std::vector<std::string>{"Family.Nam", "family.nam"}));
  EXPECT_EQ(caseTwinText(twins[0]), "Family.Nam, family.nam are not used (FAMILY.NAM is)");
  EXPECT_EQ(twins[1].dosName, "FAMILY.BIO");
  EXPECT_EQ(twins[1].used, "Family.Bio") << "no exact match: the first by name";
  EXPECT_EQ(caseTwinText(twins[1]), "family.bio is not used (Family.Bio is)");
  EXPECT_EQ(twins[2].dosName, "KINCFG.DAT");
  EXPECT_EQ(twins[2].unused, std::vector<std::string>{"kincfg.dat"});
  EXPECT_TRUE(findCaseTwins("NOSUCH").size() == 1u) << "the configuration's twin stays whatever the set";
}

}  // namespace
}  // namespace rw
