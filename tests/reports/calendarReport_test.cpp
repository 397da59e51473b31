// The calendar: living people only unless asked, 29 February in other years,
// and death anniversaries as a choice.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/calendarReport.h"

namespace rw::reports::test {
namespace {

// Runs calendarEvents over one five-person family under different living rules, dates for today
// and settings of the deaths switch, and compares the events with rows written out by hand. seen()
// cuts each event down to a Seen, and the test walks its table of cases comparing row by row. The
// comparison goes by position, so the order of the events through the year is tested too. The
// person numbers in the rows are those given here, so a changed date or number here needs changed
// rows there.
Family calendarFamily() {
  FamilyFixture f;
  f.add({1, "LEAP LIVING", "29 FEB 1960", "", 0, 0, {{2, "5 JUN 1990"}}})
      .add({2, "WIFE LIVING", "10 OCT 1962"})
      .add({3, "DEAD ELDER", "3 MAR 1900", "1 JAN 1980", 0, 0, {{4, "7 JUL 1925"}}})
      .add({4, "LIVING WIDOW", "ABT 1905"})
      .add({5, "VAGUE BIRTH", "MAR 1970"});
  return f.family();
}

// Holds just what the cases compare, so that a row can be written as {6, 5, wedding, 1}. A wedding
// carries the person whose record holds the marriage: 1 here, not the wife 2.
struct Seen {
  int month, day;
  CalendarKind kind;
  int person;
};

std::vector<Seen> seen(const Family& family, LivingRule living, long today, bool deaths = false) {
  ReportOptions o = optionsFor(ReportKind::calendar, 0, today);
  o.living = living;
  o.deathAnniversaries = deaths;
  std::vector<Seen> out;
  for (const CalendarEvent& e : calendarEvents(family, o)) out.push_back({e.month, e.day, e.kind, e.person});
  return out;
}

bool operator==(const Seen& a, const Seen& b) {
  return a.month == b.month && a.day == b.day && a.kind == b.kind && a.person == b.person;
}

TEST(Calendar, LivingOnlyByDefaultAndLeapDays) {
  const Family family = calendarFamily();
  const auto birthday = CalendarKind::birthday, wedding = CalendarKind::wedding, death = CalendarKind::death;
  const struct {
    LivingRule living;
    long today;
    bool deaths;
    std::vector<Seen> expected;
  } cases[] = {
      // 2027 has no 29 February. 3 is dead and 4, born about 1905, surely
      // over 100: neither counts, nor their wedding; 5's birth has no day.
      {LivingRule::omit, day(2027, 1, 3), false, {{2, 28, birthday, 1}, {6, 5, wedding, 1}, {10, 10, birthday, 2}}},
      {LivingRule::omit, day(2028, 1, 3), false, {{2, 29, birthday, 1}, {6, 5, wedding, 1}, {10, 10, birthday, 2}}},
      {LivingRule::full,
       day(2027, 1, 3),
       false,
       {{2, 28, birthday, 1}, {3, 3, birthday, 3}, {6, 5, wedding, 1}, {7, 7, wedding, 3}, {10, 10, birthday, 2}}},
      {LivingRule::full,
       day(2027, 1, 3),
       true,
       {{1, 1, death, 3}, {2, 28, birthday, 1}, {3, 3, birthday, 3}, {6, 5, wedding, 1}, {7, 7, wedding, 3},
        {10, 10, birthday, 2}}},
      // Before the first birthday's year, nothing of that person.
      {LivingRule::omit, day(1959, 1, 3), false, {}},
  };
  for (const auto& c : cases) {
    const std::vector<Seen> got = seen(family, c.living, c.today, c.deaths);
    EXPECT_EQ(got.size(), c.expected.size());
    // A wrong size does not stop the test, so the loop ends at the shorter list and never reads
    // past either.
    for (std::size_t k = 0; k < std::min(got.size(), c.expected.size()); ++k)
      EXPECT_TRUE(got[k] == c.expected[k]) << k << ": " << got[k].month << "/" << got[k].day << " #" << got[k].person;
  }
  EXPECT_NE(calendarDocument(family, optionsFor(ReportKind::calendar, 0, day(2027, 1, 3))).find("FEBRUARY"),
            std::string::npos);
}

}  // namespace
}  // namespace rw::reports::test
