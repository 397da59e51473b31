/*
 * Converts between calendar dates and day numbers, and compares dates that may be vague. daySpan
 * widens a stored date to the earliest and latest day it can mean, and the birthday tests compare
 * the outer ends of such spans. Everything rests on dayNumber and dayDate, which undo each other
 * and must change together.
 */
#include "reports/dateReckoning.h"

namespace rw::reports {

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Counting from March makes the leap day the last of the year.
long dayNumber(int year, int month, int day) {
  const long y = year - (month <= 2 ? 1 : 0);
  // Division rounds towards zero, so negative years are shifted first: -1 gives -400 / 400 = -1,
  // leaving yoe at 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Months count from March as 0; April gives (153 + 2) / 5 = 31 days before it.
  const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe + 60;  // 1 January of year 0 is day 0
}

DayDate dayDate(long n) {
  n -= 60;
  const long era = (n >= 0 ? n : n - 146096) / 146097;
  const long doe = n - era * 146097;
  // Takes out the leap days before dividing. The last day of an era, 146096, gives (146096 - 100 +
  // 4 - 1) / 365 = 399, where a plain division would give 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

namespace {

DaySpan spanOf(const DayDate& d) {
  if (d.month == 0) return {dayNumber(d.year, 1, 1), dayNumber(d.year, 12, 31)};
  const int last = daysInMonth(d.year, d.month);
  // An unknown day, or one past the month's end, stands for the whole month.
  if (d.day == 0 || d.day > last) return {dayNumber(d.year, d.month, 1), dayNumber(d.year, d.month, last)};
  const long n = dayNumber(d.year, d.month, d.day);
  return {n, n};
}

}  // namespace

DaySpan daySpan(const StoredDate& date) {
  DaySpan s = spanOf(date.date);
  if (date.rangeEnd) {
    const DaySpan e = spanOf(*date.rangeEnd);
    // Widens in both directions, so a range stored back to front gives the same span.
    if (e.latest > s.latest) s.latest = e.latest;
    if (e.earliest < s.earliest) s.earliest = e.earliest;
  }
  switch (date.qualifier) {
    case DateQualifier::exact:
      break;
    case DateQualifier::about:
    case DateQualifier::estimated:
    case DateQualifier::calculated:
      s.earliest = anniversary(s.earliest, -kAboutYears);
      s.latest = anniversary(s.latest, kAboutYears);
      break;
    case DateQualifier::before:
      // Before 1900 ends on 31 December 1899; after 1900 begins on 1 January 1901.
      s = {kFarPast, s.earliest - 1};
      break;
    case DateQualifier::after:
      s = {s.latest + 1, kFarFuture};
      break;
  }
  return s;
}

DayDate anniversaryIn(const DayDate& date, int year) {
  DayDate d{year, date.month, date.day};
  if (d.month == 2 && d.day == 29 && !isLeapYear(year)) d.day = 28;
  return d;
}

long anniversary(long birth, int years) {
  // The open ends are markers, not dates, and must come through unchanged.
  if (birth <= kFarPast || birth >= kFarFuture) return birth;
  const DayDate born = dayDate(birth);
  const DayDate d = anniversaryIn(born, born.year + years);
  return dayNumber(d.year, d.month, d.day);
}

bool surelyBeforeBirthday(const DaySpan& birth, const DaySpan& event, int years) {
  // Earliest birth against latest event: if this pair passes, every other pair does.
  return event.latest < anniversary(birth.earliest, years);
}

bool surelyAfterBirthday(const DaySpan& birth, const DaySpan& event, int years) {
  return event.earliest > anniversary(birth.latest, years);
}

std::optional<DayDate> exactDay(const StoredDate& date) {
  if (date.qualifier != DateQualifier::exact || date.rangeEnd || date.date.month == 0 || date.date.day == 0)
    return std::nullopt;
  // 31 April is no exact day, though daySpan still reads it as April.
  if (date.date.day > daysInMonth(date.date.year, date.date.month)) return std::nullopt;
  return date.date;
}

}  // namespace rw::reports
