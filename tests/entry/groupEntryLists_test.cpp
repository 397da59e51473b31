#include "entry/groupEntryLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace rw::testing {
namespace {

using Places = std::vector<std::uint16_t>;

GroupLists make(const Places& loaded, const Places& current) {
  GroupLists l;
  for (std::size_t i = 0; i < loaded.size(); ++i) l.loaded[i] = loaded[i];
  for (std::size_t i = 0; i < current.size(); ++i) l.current[i] = current[i];
  return l;
}

struct ClassifyCase {
  const char* what;
  Places loaded, current;
  std::vector<std::uint16_t> order;  // numbers classified, in this order
  std::vector<ChildChange> want;     // what each gives
  Places loadedAfter, currentAfter;  // the first places afterwards
};

class ClassifyCases : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyCases, Classify) {
  const ClassifyCase& c = GetParam();
  GroupLists l = make(c.loaded, c.current);
  std::vector<ChildChange> got;
  for (auto x : c.order) got.push_back(l.classify(x));
  EXPECT_EQ(got, c.want);
  for (std::size_t i = 0; i < c.loadedAfter.size(); ++i)
    EXPECT_EQ(l.loaded[i], c.loadedAfter[i]) << "place " << i;
  for (std::size_t i = 0; i < c.currentAfter.size(); ++i)
    EXPECT_EQ(l.current[i], c.currentAfter[i]) << "place " << i;
}

using C = ChildChange;
INSTANTIATE_TEST_SUITE_P(
    Places, ClassifyCases,
    ::testing::Values(
        ClassifyCase{"Unchanged",
                     {5, 6},
                     {5, 6},
                     {5, 6, 7},
                     {C::unchanged, C::unchanged, C::unchanged},
                     {5, 6},
                     {5, 6}},
        ClassifyCase{"Zero", {5}, {5}, {0}, {C::unchanged}, {5}, {5}},
        ClassifyCase{"Removed", {5, 6}, {5, 0}, {6, 6}, {C::removed, C::unchanged}, {5, 0}, {5, 0}},
        ClassifyCase{"Added", {5}, {5, 9}, {9, 9}, {C::added, C::unchanged}, {5, 9}, {5, 9}},
        // 7 replaced by 9 at place 1: 9 added, 7 kept for later at place 2, then removed there.
        ClassifyCase{"Replaced", {5, 7}, {5, 9}, {9, 7}, {C::added, C::removed}, {5, 9, 0}, {5, 9, 0}},
        ClassifyCase{
            "ReplacedOldOneMetFirst", {5, 7}, {5, 9}, {7, 9}, {C::removed, C::added}, {5, 9}, {5, 9}},
        // A child moved to another place is decided at the first place naming it.
        ClassifyCase{"MovedUp", {0, 5}, {5, 0}, {5, 5}, {C::added, C::unchanged}, {5, 5}, {5, 0}},
        // Moved to a later place: still a child, decided once; loaded follows it.
        ClassifyCase{"MovedDown", {5, 0}, {0, 5}, {5, 5}, {C::unchanged, C::unchanged}, {0, 5}, {0, 5}},
        // Moved down over 7: 7 is kept for later at the first free place and removed there.
        ClassifyCase{"MovedDownOverAnother",
                     {5, 7, 0},
                     {0, 5, 0},
                     {5, 7},
                     {C::unchanged, C::removed},
                     {0, 5, 0},
                     {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(GroupListsTest, MembersCoverBothLists) {
  GroupLists l = make({5, 7}, {5, 9});
  l.takeMembers();
  EXPECT_TRUE(l.mayConcern(5));
  EXPECT_TRUE(l.mayConcern(7));
  EXPECT_TRUE(l.mayConcern(9));
  EXPECT_FALSE(l.mayConcern(6));
  EXPECT_FALSE(l.mayConcern(0));
}

TEST(GroupListsTest, ReplacedNumberDroppedWhenNoPlaceIsFree) {
  GroupLists l;
  for (int i = 0; i < kChildPlaces; ++i) l.loaded[i] = l.current[i] = static_cast<std::uint16_t>(i + 1);
  l.current[0] = 500;
  EXPECT_EQ(l.classify(500), ChildChange::added);
  EXPECT_EQ(l.classify(1), ChildChange::unchanged) << "1 had nowhere to go and is forgotten";
}

}  // namespace
}  // namespace rw::testing
