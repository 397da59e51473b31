// The set's free-text dates read as a genealogist reads them: "3 FEB 1821",
// "FEB 1821", "1821", "3/2/1821" (day-month-year, or month-day-year for a
// set with the USA date format), "ABT 1790", "BEF 1850", "1820-1825", the
// short signs "~3 FEB 1821", "<23.7.1930", ">1850" (about, before, after),
// and dates in prose ("Tuesday, 9th November 1841"). The
// one reader of them: the set check, GEDCOM and the reports all use it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// A day of the calendar as far as a date tells it: month and day 0 when not given.
struct DayDate {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const DayDate&, const DayDate&) = default;
};

enum class DateQualifier { exact, about, before, after, estimated, calculated };

struct StoredDate {
  DateQualifier qualifier = DateQualifier::exact;
  DayDate date;                     // the date, or the first end of a range
  std::optional<DayDate> rangeEnd;  // "1820-1825": 1825
};

// What a death date holds when the person is known to have died but not
// when; it reads as no date, and the person as not living.
inline constexpr const char* kUndatedDeath = "DECEASED";
bool isUndatedDeath(std::string_view text);
// The same for a marriage date: the couple married, nobody knows when.
inline constexpr const char* kUndatedMarriage = "MARRIED";
bool isUndatedMarriage(std::string_view text);

// Nothing when the text is not a date (empty, "SPRING 1821", "32 JAN 1821").
std::optional<StoredDate> readStoredDate(std::string_view text, bool usaFormat);

// The pieces the date forms are made of, for readers of other date forms
// (GEDCOM's) that must agree with readStoredDate.
std::string upperTrimmed(std::string_view text);
std::vector<std::string> dateWords(std::string_view text);  // split at blanks and commas
int monthOfWord(std::string word);                          // JAN, JANUARY, SEPT., ... 1-12, else 0
bool isDayWord(std::string_view word);                      // 1 to 31
bool isYearWord(std::string_view word);                     // three or four digits
const char* monthAbbreviation(int month);                   // 1-12: "JAN" ... "DEC"

}  // namespace rw
