// Relationship words from parent to fifth cousin three times removed,
// half-relations, in-laws, no relation, and a person to himself.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/relationship.h"

namespace rw::reports::test {
namespace {

// The couple 100 and 101 have sons X1 and Y1 and a daughter D. Line X runs
// down nine generations (X1 = 1 ... X9 = 9), line Y six (Y1 = 21 ... Y6 =
// 26). 100 has a son Z (30) by 102; D is the mother of 40, whose sex the
// data does not tell. X1 is married to W (50), the mother of X2.
Family kin() {
  FamilyFixture f;
  f.add({100, "COUPLE HUSBAND", "", "", 0, 0, {{101, ""}, {102, ""}}}).add({101, "COUPLE WIFE"}).add({102, "OTHER WIFE"});
  for (int k = 1; k <= 9; ++k)
    f.add({k, "LINE X" + std::to_string(k), "", "", k == 1 ? 100 : k - 1, k == 1 ? 101 : (k == 2 ? 50 : 0),
           k == 1 ? std::initializer_list<std::pair<int, std::string>>{{50, "1 JAN 1900"}}
                  : std::initializer_list<std::pair<int, std::string>>{}});
  for (int k = 1; k <= 6; ++k) f.add({20 + k, "LINE Y" + std::to_string(k), "", "", k == 1 ? 100 : 19 + k, k == 1 ? 101 : 0});
  f.add({50, "WIFE W"}).add({30, "HALF Z", "", "", 100, 102}).add({31, "CHILD OF Z", "", "", 30});
  f.add({60, "DAUGHTER D", "", "", 100, 101}).add({40, "CHILD OF D", "", "", 0, 60});
  f.add({200, "STRANGER"});
  return f.family();
}

TEST(Relationship, WordsForEachKindOfKin) {
  const Family family = kin();
  const struct {
    int a, b;
    const char* words;
  } cases[] = {
      {100, 1, "father"},
      {101, 1, "mother"},
      {1, 100, "son"},
      {60, 100, "daughter"},
      {100, 2, "grandfather"},
      {100, 3, "great-grandfather"},
      {100, 4, "second great-grandfather"},
      {3, 100, "great-grandson"},
      {1, 21, "brother"},
      {60, 1, "sister"},
      {30, 1, "half-brother"},
      {60, 2, "aunt"},
      {21, 3, "great-uncle"},
      {21, 4, "second great-uncle"},
      {40, 1, "nephew or niece"},
      {2, 60, "nephew"},
      {31, 2, "half first cousin"},
      {2, 22, "first cousin"},
      {3, 22, "first cousin once removed"},
      {22, 4, "first cousin twice removed"},
      {3, 23, "second cousin"},
      {6, 26, "fifth cousin"},
      {9, 26, "fifth cousin three times removed"},
      {26, 9, "fifth cousin three times removed"},
      {50, 1, "wife"},
      {1, 50, "husband"},
      {50, 21, "brother's wife"},
      {21, 50, "husband's brother"},
      {1, 1, "the same person"},
      {200, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(relationshipOf(family, c.a, c.b).words, c.words) << c.a << " to " << c.b;
}

TEST(Relationship, CommonAncestorsAndPathsShortestFirst) {
  const Family family = kin();
  const Relationship r = relationshipOf(family, 3, 23);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].ancestors, (std::vector<int>{100, 101}));
  EXPECT_EQ(r.lines[0].pathA, (std::vector<int>{3, 2, 1, 100}));
  EXPECT_EQ(r.lines[0].pathB, (std::vector<int>{23, 22, 21, 100}));
  EXPECT_FALSE(r.lines[0].half);
  // Half-cousins share one ancestor only.
  const Relationship half = relationshipOf(family, 31, 2);
  ASSERT_EQ(half.lines.size(), 1u);
  EXPECT_EQ(half.lines[0].ancestors, (std::vector<int>{100}));
  EXPECT_TRUE(half.lines[0].half);
}

TEST(Relationship, TwoLinesOfDescentAreToldShortestFirst) {
  // 5 descends from 1 through his son 2, and again through 2's daughter
  // 3, who married her own nephew 4: the shorter line names the kinship.
  FamilyFixture f;
  f.add({1, "TOP ONE"}).add({2, "SON TWO", "", "", 1}).add({3, "DAUGHTER THREE", "", "", 2});
  f.add({6, "SON SIX", "", "", 1}).add({4, "GRANDSON FOUR", "", "", 6}).add({5, "CHILD FIVE", "", "", 4, 3});
  const Relationship r = relationshipOf(f.family(), 5, 1);
  ASSERT_EQ(r.lines.size(), 1u) << "1 is the one nearest ancestor, reached by the shortest line";
  EXPECT_EQ(r.words, "great-grandchild");
  const Relationship cousins = relationshipOf(f.family(), 3, 4);
  ASSERT_FALSE(cousins.lines.empty());
  EXPECT_EQ(cousins.words, "first cousin");
}

TEST(KinshipWords, SexUnknownAndFarOff) {
  const struct {
    int a, b;
    Sex sex;
    bool half;
    const char* words;
  } cases[] = {
      {0, 1, Sex::unknown, false, "parent"},   {2, 0, Sex::female, false, "granddaughter"},
      {1, 1, Sex::unknown, true, "half-sibling"}, {12, 12, Sex::male, false, "11th cousin"},
      {3, 15, Sex::male, false, "second cousin 12 times removed"},
  };
  for (const auto& c : cases) EXPECT_EQ(kinshipWords(c.a, c.b, c.sex, c.half), c.words);
}

}  // namespace
}  // namespace rw::reports::test
