// The instruction document's pictures in share/ are what the picture tool
// draws today, so that they cannot drift from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../tools/pcxPictures.h"
#include "platform/console.h"
#include "support/testPlatform.h"

namespace rw::testing {
namespace {

TEST(InstructionPictures, ShareHoldsTheToolsOutput) {
  const std::string share = platform::shareDirectory();
  const std::string tree = tools::encodePcx(tools::familyTreePicture());
  const std::string form = tools::encodePcx(tools::personFormPicture());
  EXPECT_EQ(test::readFile(share + "/FAMTREE.PCX"), tree) << "run build/bin/pcxPictures share";
  EXPECT_EQ(test::readFile(share + "/PERSFORM.PCX"), form) << "run build/bin/pcxPictures share";
  // Black ink on white paper, one plane.
  EXPECT_EQ(tree[0], '\x0a');
  EXPECT_EQ(tree[65], '\x01');
}

}  // namespace
}  // namespace rw::testing
