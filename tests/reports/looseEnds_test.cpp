// Each loose-end rule at its threshold (not told) and one day past it (told).
#include <gtest/gtest.h>

#include <algorithm>

#include "familyFixture.h"
#include "reports/looseEnds.h"

namespace rw::reports::test {
namespace {

// Runs the full looseEnds list and looks for one entry with both this rule and this person, so
// other findings on the same small family do not disturb a case. False means that this rule did
// not name this person; another rule may have. The default today is a fixed day, which keeps the
// age rules independent of the machine's clock.
bool told(const Family& family, LooseEndRule rule, int person, long today = day(2027, 1, 3)) {
  // Person 0 chooses nobody, so the end-of-line ancestors, which need a chosen person, are tested
  // below through looseEnds itself.
  const ReportOptions o = optionsFor(ReportKind::looseEnds, 0, today);
  const std::vector<LooseEnd> all = looseEnds(family, o);
  return std::any_of(all.begin(), all.end(), [&](const LooseEnd& e) { return e.rule == rule && e.person == person; });
}

// A mother (1), a father (2) and their child (3), with the dates of the case.
Family parents(const std::string& mother, const std::string& motherDied, const std::string& father,
               const std::string& fatherDied, const std::string& child) {
  FamilyFixture f;
  // The last two numbers of the child's record are father, then mother, while this function takes
  // the mother's dates first. Swapping 2 and 1 would turn the cases for mothers into cases for
  // fathers.
  f.add({1, "MOTHER M", mother, motherDied}).add({2, "FATHER F", father, fatherDied}).add({3, "CHILD C", child, "", 2, 1});
  return f.family();
}

TEST(LooseEnds, ParentsAgesAtTheirThresholds) {
  // The person column holds whoever the rule names: the mother (1) or the father (2) for their
  // ages, but the child (3) for a birth after a parent's death. A mother's death allows a birth up
  // to that same day, a father's up to nine months later: 5 APR 1930 gives 5 JAN 1931. A birthday
  // on 29 Feb counts as 28 Feb in 1977, which has no leap day. With years alone, 1900 to 1917 may
  // be 17 full years, but 1900 to 1915 is 15 at the most.
  const struct {
    const char* what;
    LooseEndRule rule;
    int person;
    std::string mother, motherDied, father, fatherDied, child;
    bool expected;
  } cases[] = {
      {"mother 17 that day", LooseEndRule::motherYoung, 1, "10 MAY 1900", "", "1 JAN 1890", "", "10 MAY 1917", false},
      {"mother a day short of 17", LooseEndRule::motherYoung, 1, "10 MAY 1900", "", "1 JAN 1890", "", "9 MAY 1917", true},
      {"mother born on 29 Feb, 17 on 28 Feb", LooseEndRule::motherYoung, 1, "29 FEB 1960", "", "1 JAN 1950", "",
       "28 FEB 1977", false},
      {"mother born on 29 Feb, a day short", LooseEndRule::motherYoung, 1, "29 FEB 1960", "", "1 JAN 1950", "",
       "27 FEB 1977", true},
      {"mother 48 that day", LooseEndRule::motherOld, 1, "10 MAY 1900", "", "1 JAN 1890", "", "10 MAY 1948", false},
      {"mother 48 and a day", LooseEndRule::motherOld, 1, "10 MAY 1900", "", "1 JAN 1890", "", "11 MAY 1948", true},
      {"father 18 that day", LooseEndRule::fatherYoung, 2, "1 JAN 1900", "", "3 JUN 1902", "", "3 JUN 1920", false},
      {"father a day short of 18", LooseEndRule::fatherYoung, 2, "1 JAN 1900", "", "3 JUN 1902", "", "2 JUN 1920", true},
      {"father 65 that day", LooseEndRule::fatherOld, 2, "1 JAN 1900", "", "3 JUN 1870", "", "3 JUN 1935", false},
      {"father 65 and a day", LooseEndRule::fatherOld, 2, "1 JAN 1900", "", "3 JUN 1870", "", "4 JUN 1935", true},
      {"born the day the mother died", LooseEndRule::bornAfterParentDied, 3, "1 JAN 1900", "5 APR 1930", "1 JAN 1900",
       "", "5 APR 1930", false},
      {"born the day after", LooseEndRule::bornAfterParentDied, 3, "1 JAN 1900", "5 APR 1930", "1 JAN 1900", "",
       "6 APR 1930", true},
      {"born nine months after the father died", LooseEndRule::bornAfterParentDied, 3, "1 JAN 1900", "", "1 JAN 1900",
       "5 APR 1930", "5 JAN 1931", false},
      {"nine months and a day", LooseEndRule::bornAfterParentDied, 3, "1 JAN 1900", "", "1 JAN 1900", "5 APR 1930",
       "6 JAN 1931", true},
      // Vague dates count only when every day they may mean breaks the rule.
      {"mother perhaps 17", LooseEndRule::motherYoung, 1, "1900", "", "1 JAN 1890", "", "1917", false},
      {"mother surely under 17", LooseEndRule::motherYoung, 1, "1900", "", "1 JAN 1890", "", "1915", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(told(parents(c.mother, c.motherDied, c.father, c.fatherDied, c.child), c.rule, c.person), c.expected)
        << c.what;
}

// Person 1 is the one tested in each row, and today matters to the rows on being alive too long:
// born 3 MAR 1937, he is 90 on 3 MAR 2027 and told from the next day. The last row would make him
// 127, yet the question mark in the death field is enough to keep him out.
TEST(LooseEnds, OwnDatesAtTheirThresholds) {
  const struct {
    const char* what;
    LooseEndRule rule;
    std::string birth, death, married;
    long today;
    bool expected;
  } cases[] = {
      {"died the day of birth", LooseEndRule::bornAfterDeath, "3 MAR 1900", "3 MAR 1900", "", day(2027, 1, 3), false},
      {"died the day before", LooseEndRule::bornAfterDeath, "3 MAR 1900", "2 MAR 1900", "", day(2027, 1, 3), true},
      {"married on the 17th birthday", LooseEndRule::marriedYoung, "3 MAR 1900", "", "3 MAR 1917", day(2027, 1, 3), false},
      {"married the day before", LooseEndRule::marriedYoung, "3 MAR 1900", "", "2 MAR 1917", day(2027, 1, 3), true},
      {"married on the 50th birthday", LooseEndRule::marriedOld, "3 MAR 1900", "", "3 MAR 1950", day(2027, 1, 3), false},
      {"married the day after", LooseEndRule::marriedOld, "3 MAR 1900", "", "4 MAR 1950", day(2027, 1, 3), true},
      {"90 today", LooseEndRule::aliveTooLong, "3 MAR 1937", "", "", day(2027, 3, 3), false},
      {"90 and a day", LooseEndRule::aliveTooLong, "3 MAR 1937", "", "", day(2027, 3, 4), true},
      {"a death told, no date", LooseEndRule::aliveTooLong, "3 MAR 1900", "?", "", day(2027, 3, 4), false},
  };
  for (const auto& c : cases) {
    FamilyFixture f;
    // The marriage stands in the subject's own spouse list, as the spouse's number with the date;
    // the two zeros before it mean that no parents are known.
    f.add({1, "SUBJECT S", c.birth, c.death, 0, 0, {{2, c.married}}}).add({2, "SPOUSE S", "", ""});
    EXPECT_EQ(told(f.family(), c.rule, 1, c.today), c.expected) << c.what;
  }
}

// Married, date unknown, is no unreadable date; a word that is no date is.
TEST(LooseEnds, AMarriageWithoutADateIsNoUnreadableDate) {
  for (const auto& [date, unreadable] : {std::pair{"MARRIED", false}, std::pair{"SOMETIME", true}}) {
    FamilyFixture f;
    f.add({1, "SUBJECT S", "3 MAR 1900", "", 0, 0, {{2, date}}}).add({2, "SPOUSE S", "1 JAN 1901"});
    EXPECT_EQ(told(f.family(), LooseEndRule::unreadableDate, 1), unreadable) << date;
    // Neither word gives a day from which to count an age at marriage, so the age rule must stay
    // silent even where the date is told as unreadable.
    EXPECT_FALSE(told(f.family(), LooseEndRule::marriedYoung, 1)) << date;
  }
}

TEST(LooseEnds, ChildrenApartAndTheOtherLists) {
  // The limit is 25 years between the first and the last child: 3 MAR 1900 to 3 MAR 1925 passes,
  // one day more is told. The finding names the parent, not either child.
  for (const auto& [last, expected] : {std::pair{"3 MAR 1925", false}, std::pair{"4 MAR 1925", true}}) {
    FamilyFixture f;
    f.add({1, "PARENT P", "1 JAN 1870"}).add({2, "FIRST F", "3 MAR 1900", "", 1}).add({3, "LAST L", last, "", 1});
    EXPECT_EQ(told(f.family(), LooseEndRule::childrenFarApart, 1), expected) << last;
  }
  FamilyFixture f;
  // One family feeds several lists: 1 has no birth date, 2 has one that cannot be read, 4 has a
  // name but no record, and 1, 3 and 5 have names alike. Changing a person here can move the
  // result of several checks below.
  f.add({1, "SMITH JOHN", "", "", 2})
      .add({2, "SMITH OLD", "SPRING 1850"})
      .add({3, "SMITH JOHN", "1 JAN 1900"})
      .nameOnly(4, "JONES NOBODY")
      .add({5, "SMITH JOHN WILLIAM", "1900", "", 2});
  const Family family = f.family();
  EXPECT_TRUE(told(family, LooseEndRule::noBirthDate, 1));
  EXPECT_FALSE(told(family, LooseEndRule::noBirthDate, 3));
  EXPECT_TRUE(told(family, LooseEndRule::noParents, 2));
  // Person 1 has a father but no mother, so one known parent is enough to stay off this list.
  EXPECT_FALSE(told(family, LooseEndRule::noParents, 1));
  EXPECT_TRUE(told(family, LooseEndRule::noRecord, 4));
  EXPECT_TRUE(told(family, LooseEndRule::unreadableDate, 2));
  {
    // Died, date unknown: not an unreadable date, and not alive too long.
    FamilyFixture g;
    g.add({1, "OLD O", "1 JAN 1800", "DECEASED"});
    EXPECT_FALSE(told(g.family(), LooseEndRule::unreadableDate, 1));
    EXPECT_FALSE(told(g.family(), LooseEndRule::aliveTooLong, 1));
    FamilyFixture h;
    // The same birth without the word in the death field. It shows that DECEASED, and not some
    // other limit, kept the person above off the list.
    h.add({1, "OLD O", "1 JAN 1800"});
    EXPECT_TRUE(told(h.family(), LooseEndRule::aliveTooLong, 1));
  }
  // Person 1 has no birth date and is told all the same: a missing date does not rule out a
  // duplicate.
  EXPECT_TRUE(told(family, LooseEndRule::possibleDuplicate, 1));
  EXPECT_TRUE(told(family, LooseEndRule::possibleDuplicate, 3)) << "SMITH JOHN and SMITH JOHN WILLIAM, both of 1900";
  // End-of-line ancestors are those of the chosen person, by ancestor number.
  ReportOptions o = optionsFor(ReportKind::looseEnds, 1);
  // Person 1 has the number 1, so his father is 2 * 1 = 2. The father has no parents, and the line
  // ends with him.
  const std::vector<LooseEnd> all = looseEnds(family, o);
  const auto end = std::find_if(all.begin(), all.end(), [](const LooseEnd& e) { return e.rule == LooseEndRule::endOfLine; });
  ASSERT_NE(end, all.end());
  EXPECT_EQ(end->person, 2);
  EXPECT_EQ(end->what, "ancestor 2");
  EXPECT_NE(looseEndsDocument(family, o).find("  #2     SMITH OLD  ancestor 2"), std::string::npos)
      << looseEndsDocument(family, o);
}

TEST(LooseEnds, OwnAncestorsAreTold) {
  // 1, 2 and 3 go round through their fathers and 5 is his own mother;
  // 4, a child of the loop, and the cousin marriage of 10 are no loop.
  FamilyFixture f;
  // Each of the three is reached again after three steps through the fathers: 1, 2, 3, then 1.
  f.add({1, "LOOP ONE", "", "", 2}).add({2, "LOOP TWO", "", "", 3}).add({3, "LOOP THREE", "", "", 1});
  f.add({4, "CHILD FOUR", "", "", 1}).add({5, "SELF FIVE", "", "", 0, 5});
  // Person 15 is met twice above 10, as ancestor 8 through 11 and 13 and as ancestor 14 through 12
  // and 14. A walk that took any repeated person for a loop would wrongly tell 10.
  f.add({10, "CHILD TEN", "", "", 11, 12}).add({11, "FATHER", "", "", 13}).add({12, "MOTHER", "", "", 0, 14});
  f.add({13, "BROTHER", "", "", 15}).add({14, "SISTER", "", "", 15}).add({15, "SHARED"});
  const Family family = f.family();
  // The list's type is written out because auto cannot deduce pairs from nested braces.
  for (const auto& [person, expected] : std::initializer_list<std::pair<int, bool>>{
           {1, true}, {2, true}, {3, true}, {5, true}, {4, false}, {10, false}, {15, false}})
    EXPECT_EQ(told(family, LooseEndRule::ownAncestor, person), expected) << person;
  EXPECT_NE(looseEndsDocument(family, optionsFor(ReportKind::looseEnds)).find("OWN ANCESTOR"), std::string::npos);
}

}  // namespace
}  // namespace rw::reports::test
