// Stored dates read into their parts, the days they may mean, and birthdays
// reckoned by the calendar.
#include <gtest/gtest.h>

#include "reports/dateReckoning.h"

namespace rw::reports {
namespace {

// Reads a table of texts with readStoredDate, then turns dates into day numbers and checks spans,
// birthdays and leap years on those. A month or day that is not given is kept as 0, and an empty
// DayDate in the last column means no range end. The usa flag decides how 3/2/1821 reads: 3
// February without it, 2 March with it. A text that cannot be read gives an empty optional, and
// the rest of its row is then passed over.
TEST(StoredDates, PartsOfTheFormsPeopleType) {
  const struct {
    const char* text;
    bool usa;
    bool reads;
    DateQualifier qualifier;
    DayDate date;
    DayDate rangeEnd;
  } cases[] = {
      {"3 FEB 1821", false, true, DateQualifier::exact, {1821, 2, 3}, {}},
      {"3/2/1821", false, true, DateQualifier::exact, {1821, 2, 3}, {}},
      {"3/2/1821", true, true, DateQualifier::exact, {1821, 3, 2}, {}},
      {"feb 1821", false, true, DateQualifier::exact, {1821, 2, 0}, {}},
      {"ABT 1790", false, true, DateQualifier::about, {1790, 0, 0}, {}},
      {"BEF 12 MAY 1850", false, true, DateQualifier::before, {1850, 5, 12}, {}},
      {"AFTER 1850", false, true, DateQualifier::after, {1850, 0, 0}, {}},
      {"1820-1825", false, true, DateQualifier::exact, {1820, 0, 0}, {1825, 0, 0}},
      {"SPRING 1821", false, false, DateQualifier::exact, {}, {}},
      {"\xFF\x01|", false, false, DateQualifier::exact, {}, {}},
  };
  for (const auto& c : cases) {
    const auto d = readStoredDate(c.text, c.usa);
    ASSERT_EQ(d.has_value(), c.reads) << c.text;
    if (!d) continue;
    EXPECT_EQ(d->qualifier, c.qualifier) << c.text;
    EXPECT_EQ(d->date, c.date) << c.text;
    EXPECT_EQ(d->rangeEnd.value_or(DayDate{}), c.rangeEnd) << c.text;
  }
}

TEST(DateReckoning, SpansAndBirthdays) {
  // The result is used without a check, so only texts that can be read may be given here.
  auto span = [](const char* text) { return daySpan(*readStoredDate(text, false)); };
  EXPECT_EQ(span("3 FEB 1821").earliest, dayNumber(1821, 2, 3));
  EXPECT_EQ(span("3 FEB 1821").latest, dayNumber(1821, 2, 3));
  EXPECT_EQ(span("FEB 1900").latest, dayNumber(1900, 2, 28));
  EXPECT_EQ(span("FEB 2000").latest, dayNumber(2000, 2, 29));
  EXPECT_EQ(span("1820-1825").latest, dayNumber(1825, 12, 31));
  // ABT reaches two years back from the year named, while BEF and AFT leave that year out
  // altogether.
  EXPECT_EQ(span("ABT 1850").earliest, dayNumber(1848, 1, 1));
  EXPECT_EQ(span("BEF 1850").latest, dayNumber(1849, 12, 31));
  EXPECT_EQ(span("AFT 1850").earliest, dayNumber(1851, 1, 1));
  // 29 February has its birthday on 28 February in other years.
  EXPECT_EQ(anniversary(dayNumber(1960, 2, 29), 17), dayNumber(1977, 2, 28));
  EXPECT_EQ(anniversary(dayNumber(1960, 2, 29), 20), dayNumber(1980, 2, 29));
  // dayNumber and dayDate must undo each other, also on a leap day and at the start of year 1.
  for (long n : {dayNumber(1, 1, 1), dayNumber(1600, 2, 29), dayNumber(1900, 3, 1), dayNumber(2027, 12, 31)}) {
    const DayDate d = dayDate(n);
    EXPECT_EQ(dayNumber(d.year, d.month, d.day), n);
  }
  EXPECT_EQ(dayNumber(1900, 3, 1) - dayNumber(1900, 2, 28), 1);
  EXPECT_EQ(dayNumber(2000, 3, 1) - dayNumber(2000, 2, 28), 2);
}

}  // namespace
}  // namespace rw::reports
