// Dates reckoned by the calendar: a stored date as the span of days it may
// mean, anniversaries (29 February falls on 28 February in other years) and
// the rules "before the Nth birthday" and "after the Nth birthday" decided
// only when every day the dates may mean agrees, so that a vague date never
// raises a false alarm.
#pragma once
#include <optional>

#include "store/storedDate.h"

namespace rw::reports {

// Days since 1 January of year 0 in the proleptic Gregorian calendar.
long dayNumber(int year, int month, int day);
DayDate dayDate(long number);
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The first and last day a date may mean. Open ends (BEF, AFT) are far away.
struct DaySpan {
  long earliest = 0, latest = 0;
};
inline constexpr long kFarPast = -100000000L, kFarFuture = 100000000L;
// "ABT", "EST" and "CAL" dates are taken to mean two years either side.
inline constexpr int kAboutYears = 2;
DaySpan daySpan(const StoredDate& date);

// The day of date's anniversary in year: 29 February falls on 28 February
// in a year that has none.
DayDate anniversaryIn(const DayDate& date, int year);
// The day a person born on birth has the given birthday (years after).
long anniversary(long birth, int years);

// Whether the event is surely before the years-th birthday of someone born in birth.
bool surelyBeforeBirthday(const DaySpan& birth, const DaySpan& event, int years);
// Whether the event is surely after the years-th birthday.
bool surelyAfterBirthday(const DaySpan& birth, const DaySpan& event, int years);
// Whether a surely ends before b begins.
inline bool surelyBefore(const DaySpan& a, const DaySpan& b) { return a.latest < b.earliest; }

// The month and day of a date that gives both and nothing vague.
std::optional<DayDate> exactDay(const StoredDate& date);

}  // namespace rw::reports
