// Who counts as living: the birth decides when there is one, else a child's.
#include "store/livingPeople.h"

#include <gtest/gtest.h>

#include "store/dateReckoning.h"

namespace rw {
namespace {

std::optional<StoredDate> date(const char* text) { return readStoredDate(text, false); }

TEST(LivingPeople, BirthThenChildrenDecide) {
  const long today = dayNumber(2027, 1, 3);
  const struct {
    bool dead;
    const char* birth;
    std::vector<const char*> children;
    bool living;
  } cases[] = {
      {false, "1 FEB 1960", {}, true},
      {true, "1 FEB 1960", {}, false},          // a death told
      {false, "3 JAN 1927", {}, true},          // exactly 100 years
      {false, "2 JAN 1927", {}, false},         // a day more
      {false, "1927", {}, true},                // may be December
      {false, "BEF 1927", {}, false},           // surely in 1926 or before
      {false, "ABT 1925", {}, true},            // may be 1927
      {false, "1900", {"1990"}, false},         // the birth decides, not the child
      {false, "", {}, false},                   // nothing to tell
      {false, "", {"1950"}, true},              // a child under 80 years
      {false, "", {"1940"}, false},             // only children born long ago
      {false, "", {"", "1940", "2000"}, true},  // one recent child is enough
      {false, "SPRING 1950", {"1960"}, true},   // no date read: the child decides
  };
  for (const auto& c : cases) {
    std::vector<std::optional<StoredDate>> children;
    for (const char* k : c.children) children.push_back(date(k));
    EXPECT_EQ(isLiving(c.dead, date(c.birth), children, today), c.living)
        << c.birth << " with " << c.children.size() << " children";
  }
}

TEST(LivingPeople, DeathDateOrPlaceAndRuleWords) {
  PersonRecord r;
  EXPECT_FALSE(deathTold(r));
  r.deathPlace = "OLD MILL";
  EXPECT_TRUE(deathTold(r));
  r = {};
  r.deathDate = "1990";
  EXPECT_TRUE(deathTold(r));
  EXPECT_EQ(livingRuleNamed("full"), LivingRule::full);
  EXPECT_EQ(livingRuleNamed("names"), LivingRule::namesOnly);
  EXPECT_EQ(livingRuleNamed("omit"), LivingRule::omit);
  EXPECT_FALSE(livingRuleNamed("some"));
  EXPECT_FALSE(livingRuleNamed(""));
}

}  // namespace
}  // namespace rw
