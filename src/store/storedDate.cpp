/*
 * Turns a date typed as free text into a qualifier and one or two calendar days, or into nothing
 * when no form fits. readStoredDate upper-cases and trims the text, then tries the forms in a
 * fixed order: a plain date, a qualifier word before a date, a sign glued to one, and a range.
 * Each attempt cuts off its own mark and hands the remainder to readExact, which must account for
 * every word left in it. The small word tests below decide what counts as a day, month or year,
 * and no state is kept between calls.
 */
#include "store/storedDate.h"

#include <cctype>

namespace rw {
namespace {

// The position gives the month number less one, here and in kMonthNames, so both lists must stay
// in calendar order.
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Empty text is no number, which rules out the empty parts of a date such as "3//1821".
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks neither for other characters nor for overflow: callers first make sure of plain digits,
// four at most.
int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

constexpr const char* kWeekdays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY",
                                     "MON",    "TUE",     "TUES",      "WED",      "THU",    "THUR",     "THURS",
                                     "FRI",    "SAT",     "SUN"};

// The words of a date as people write it in prose: "Tuesday, the 9th of
// November 1841" has the words 9 NOVEMBER 1841.
std::vector<std::string> plainDateWords(std::string_view text) {
  std::vector<std::string> out;
  for (std::string w : dateWords(text)) {
    // A closing full stop goes before the comparisons below, so "TUES." is found as a weekday and
    // "1821." can be a year. "FEB." may keep its stop because monthOfWord drops it itself.
    if (!w.empty() && w.back() == '.' && !monthOfWord(w)) w.pop_back();
    if (w == "THE" || w == "OF") continue;
    bool weekday = false;
    for (const char* d : kWeekdays) weekday = weekday || w == d;
    if (weekday) continue;
    // 1ST, 2ND, 3RD, 9TH
    if (w.size() >= 3 && w.size() <= 4) {
      const std::string tail = w.substr(w.size() - 2);
      const std::string head = w.substr(0, w.size() - 2);
      // The ending is not matched to the number, so "3TH" also gives 3. "32ND" stays whole, as 32
      // is no day, and then fits no date form.
      if ((tail == "ST" || tail == "ND" || tail == "RD" || tail == "TH") && isDayWord(head)) w = head;
    }
    out.push_back(w);
  }
  return out;
}

// A date without qualifier or range.
std::optional<DayDate> readExact(std::string_view text, bool usa) {
  // The text must be in upper case already, since the word lists are compared letter for letter.
  const std::vector<std::string> w = plainDateWords(text);
  if (w.size() == 1) {
    if (isYearWord(w[0])) return DayDate{number(w[0]), 0, 0};
    // A number alone is a year, also of the first centuries ("46").
    if (allDigits(w[0]) && w[0].size() <= 2 && number(w[0]) > 0) return DayDate{number(w[0]), 0, 0};
    // Numeric day, month, year with one kind of separator.
    for (char sep : {'/', '.', '-'}) {
      std::vector<std::string> parts;
      std::string cur;
      for (char c : w[0]) {
        if (c == sep) {
          parts.push_back(cur);
          cur.clear();
        } else {
          cur.push_back(c);
        }
      }
      parts.push_back(cur);
      // The year has to come last, and mixed separators never give three parts: "3/2.1821" splits
      // into two at either sign.
      if (parts.size() != 3 || !isYearWord(parts[2])) continue;
      if (allDigits(parts[0]) && allDigits(parts[1]) && parts[0].size() <= 2 && parts[1].size() <= 2) {
        const int a = number(parts[0]), b = number(parts[1]);
        // "3/2/1821" has a = 3 and b = 2: 3 February, or 2 March with usa set.
        const int day = usa ? b : a, month = usa ? a : b;
        // The order is not swapped when the month is out of range: "2/23/1821" without usa is no
        // date. The day is held to 31 whatever the month.
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return DayDate{number(parts[2]), month, day};
      }
      // A month in letters, as in "3-FEB-1821", leaves no doubt about the order, so usa plays no
      // part.
      if (isDayWord(parts[0]) && monthOfWord(parts[1]))
        return DayDate{number(parts[2]), monthOfWord(parts[1]), number(parts[0])};
    }
    return std::nullopt;
  }
  if (w.size() == 2 && monthOfWord(w[0]) && isYearWord(w[1])) return DayDate{number(w[1]), monthOfWord(w[0]), 0};
  if (w.size() == 3 && isDayWord(w[0]) && monthOfWord(w[1]) && isYearWord(w[2]))
    return DayDate{number(w[2]), monthOfWord(w[1]), number(w[0])};
  if (w.size() == 3 && monthOfWord(w[0]) && isDayWord(w[1]) && isYearWord(w[2]))  // FEB 3 1821
    return DayDate{number(w[2]), monthOfWord(w[0]), number(w[1])};
  return std::nullopt;
}

}  // namespace

// The whole text must be the word, in any case and with blanks around it; "DECEASED 1850" does not
// count.
bool isUndatedDeath(std::string_view text) { return upperTrimmed(text) == kUndatedDeath; }

bool isUndatedMarriage(std::string_view text) { return upperTrimmed(text) == kUndatedMarriage; }

namespace {

std::optional<DateQualifier> qualifierOf(const std::string& w) {
  static const struct {
    const char* word;
    DateQualifier qualifier;
  } kQualifiers[] = {
      {"ABT", DateQualifier::about},    {"ABT.", DateQualifier::about},    {"ABOUT", DateQualifier::about},
      {"C", DateQualifier::about},      {"C.", DateQualifier::about},      {"CA", DateQualifier::about},
      {"CA.", DateQualifier::about},    {"CIRCA", DateQualifier::about},   {"BEF", DateQualifier::before},
      {"BEF.", DateQualifier::before},  {"BEFORE", DateQualifier::before}, {"AFT", DateQualifier::after},
      {"AFT.", DateQualifier::after},   {"AFTER", DateQualifier::after},   {"EST", DateQualifier::estimated},
      {"CAL", DateQualifier::calculated}, {"~", DateQualifier::about}};
  for (const auto& q : kQualifiers)
    if (w == q.word) return q.qualifier;
  return std::nullopt;
}

}  // namespace

std::string upperTrimmed(std::string_view text) {
  std::string out;
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast.
  for (char c : text) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  const auto a = out.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = out.find_last_not_of(' ');
  return out.substr(a, b - a + 1);
}

std::vector<std::string> dateWords(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      // Runs of separators give no empty words, so "FEB 3, 1821" makes three.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

int monthOfWord(std::string w) {
  if (!w.empty() && w.back() == '.') w.pop_back();
  for (int m = 0; m < 12; ++m)
    if (w == kMonths[m] || w == kMonthNames[m]) return m + 1;
  return w == "SEPT" ? 9 : 0;
}

bool isDayWord(std::string_view w) {
  // The length test comes before number(), so a long run of digits is never converted.
  return allDigits(w) && w.size() <= 2 && number(w) >= 1 && number(w) <= 31;
}

bool isYearWord(std::string_view w) { return allDigits(w) && w.size() >= 3 && w.size() <= 4; }

const char* monthAbbreviation(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

std::optional<StoredDate> readStoredDate(std::string_view stored, bool usaFormat) {
  const std::string text = upperTrimmed(stored);
  if (text.empty()) return std::nullopt;
  // The plain date goes first, so the dashes in "3-2-1821" are taken as separators before any
  // range is looked for.
  if (auto d = readExact(text, usaFormat)) return StoredDate{DateQualifier::exact, *d, std::nullopt};
  const std::vector<std::string> w = dateWords(text);
  if (w.empty()) return std::nullopt;  // only separators, such as ","
  // A qualifier word, or "C." glued to the date ("C.1850").
  if (auto q = qualifierOf(w[0]); q && w.size() > 1) {
    // The text is trimmed, so the first blank ends the qualifier: "ABT 3 FEB 1821" leaves "3 FEB
    // 1821". A remainder that is no date falls through to the later forms.
    if (auto d = readExact(text.substr(text.find(' ') + 1), usaFormat)) return StoredDate{*q, *d, std::nullopt};
  }
  // Signs glued to the date: short forms that leave room for day and month.
  static const struct {
    std::string_view sign;
    DateQualifier qualifier;
  } kGlued[] = {{"C.", DateQualifier::about},
                {"~", DateQualifier::about},
                {"<", DateQualifier::before},
                {">", DateQualifier::after}};
  for (const auto& g : kGlued) {
    // A sign with nothing after it does not count. Blanks after the sign are trimmed below, so "<
    // 1850" works too.
    if (text.size() > g.sign.size() && text.compare(0, g.sign.size(), g.sign) == 0) {
      if (auto d = readExact(upperTrimmed(text.substr(g.sign.size())), usaFormat))
        return StoredDate{g.qualifier, *d, std::nullopt};
    }
  }
  // A range "1820-1825" or "1820 - 1825", each end a date.
  for (std::size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
    // Every dash is tried because the ends may hold dashes themselves: "3-2-1820-5-2-1825" splits
    // at the third, the first with a date on both sides. Neither end may carry a qualifier, so
    // "ABT 1820-1825" gives nothing.
    auto a = readExact(upperTrimmed(text.substr(0, dash)), usaFormat);
    auto b = readExact(upperTrimmed(text.substr(dash + 1)), usaFormat);
    if (a && b) return StoredDate{DateQualifier::exact, *a, *b};
  }
  return std::nullopt;
}

}  // namespace rw
