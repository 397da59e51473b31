/*
 * Turns stored date text into numbers by way of the GEDCOM form, and those numbers into a vCard
 * date. birthDate splits the form into words, passes over one leading qualifier and accepts the
 * rest only as day month year, month year or year; other shapes give an empty BirthDate. vcardDate
 * relies on the plain flag set there.
 */
#include "addresses/birthDate.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "interchange/gedcomDate.h"

namespace rw::addresses {
namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int monthNumber(const std::string& word) {
  for (int m = 0; m < 12; ++m)
    if (word == kMonths[m]) return m + 1;
  return 0;
}

bool allDigits(const std::string& w) {
  if (w.empty()) return false;
  for (char c : w)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

BirthDate birthDate(std::string_view stored, bool usaFormat) {
  BirthDate d;
  const auto gedcom = interchange::parseStoredDate(stored, usaFormat);
  if (!gedcom) return d;
  std::istringstream in(*gedcom);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // The qualified forms still name a month and day worth a birthday list.
  std::size_t k = 0;
  d.plain = true;
  // A first word that is neither a number nor a month counts as a qualifier: "ABT MAR 1821" gives
  // month 3 and year 1821 with plain false.
  if (!words.empty() && !allDigits(words[0]) && monthNumber(words[0]) == 0) {
    // Without this test "FROM 1820" would pass for the single year 1820.
    if (words[0] == "BET" || words[0] == "FROM") return BirthDate{};
    d.plain = false;
    k = 1;
  }
  const std::vector<std::string> rest(words.begin() + static_cast<long>(std::min(k, words.size())),
                                      words.end());
  if (rest.size() == 3 && allDigits(rest[0]) && monthNumber(rest[1]) && allDigits(rest[2])) {
    d.day = std::atoi(rest[0].c_str());
    d.month = monthNumber(rest[1]);
    d.year = std::atoi(rest[2].c_str());
  } else if (rest.size() == 2 && monthNumber(rest[0]) && allDigits(rest[1])) {
    d.month = monthNumber(rest[0]);
    d.year = std::atoi(rest[1].c_str());
  } else if (rest.size() == 1 && allDigits(rest[0])) {
    d.year = std::atoi(rest[0].c_str());
  } else {
    return BirthDate{};
  }
  // A day past 31 discards the month and year with it.
  if (d.day < 0 || d.day > 31) d = BirthDate{};
  return d;
}

std::string vcardDate(const BirthDate& d) {
  if (!d.plain || d.year <= 0 || d.year > 9999) return {};
  char buf[32];
  // birthDate sets a day only together with a month, so the day alone can pick the full form.
  if (d.day > 0) {
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  } else if (d.month > 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d", d.year, d.month);
  } else {
    std::snprintf(buf, sizeof buf, "%04d", d.year);
  }
  return buf;
}

}  // namespace rw::addresses
