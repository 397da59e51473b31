/*
 * Turns dates typed as free text into GEDCOM date values and back, working on plain strings
 * without shared state. On the way out the text is upper-cased and trimmed, then tried as one
 * exact date, as a qualifier with an exact date, and as a range of two, in that order; parseExact
 * settles each piece, and text that fits none of these becomes a phrase in parentheses. On the way
 * back GEDCOM's keywords are reduced to a shorter form, which is thinned out word by word if it is
 * still too long.
 */
#include "interchange/gedcomDate.h"

#include <cctype>
#include <vector>

namespace rw::interchange {
namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

std::string upperTrim(std::string_view text) {
  std::string out;
  // The cast is needed because std::toupper is undefined for negative values, which a plain char
  // above 127 can be.
  for (char c : text) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  const auto a = out.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = out.find_last_not_of(' ');
  return out.substr(a, b - a + 1);
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int monthOf(std::string w) {
  // One closing dot is allowed, as in "FEB."; the result is 1 to 12, and 0 serves the callers as
  // "not a month".
  if (!w.empty() && w.back() == '.') w.pop_back();
  for (int m = 0; m < 12; ++m) {
    if (w == kMonths[m] || w == kMonthNames[m]) return m + 1;
    if (w == "SEPT" && m == 8) return 9;
  }
  return 0;
}

// Three or four digits, so that a shorter number can only be a day or a month; "3/2/21" is
// therefore no date and ends up as a phrase.
bool isYear(std::string_view w) { return allDigits(w) && w.size() >= 3 && w.size() <= 4; }
bool isDay(std::string_view w) {
  // The size test comes first, so that std::stoi sees at most two digits and cannot throw.
  return allDigits(w) && w.size() <= 2 && std::stoi(std::string(w)) >= 1 && std::stoi(std::string(w)) <= 31;
}

std::string exact(int day, int month, const std::string& year) {
  std::string out;
  if (day) out = std::to_string(day) + ' ';
  if (month) out += std::string(kMonths[month - 1]) + ' ';
  // Going through std::stoi drops leading zeros: "0987" comes out as "987".
  return out + std::to_string(std::stoi(year));
}

// A date without qualifier or range.
std::optional<std::string> parseExact(std::string_view text, bool usa) {
  const std::vector<std::string> w = words(text);
  if (w.size() == 1) {
    if (isYear(w[0])) return exact(0, 0, w[0]);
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
      if (parts.size() == 3 && allDigits(parts[0]) && allDigits(parts[1]) && isYear(parts[2]) &&
          parts[0].size() <= 2 && parts[1].size() <= 2) {
        // 3/2/1821 gives a = 3 and b = 2: 3 FEB 1821, or 2 MAR 1821 when usa. The other order is
        // not tried when the month is above 12, so 2/13/1821 without usa is no date.
        int a = std::stoi(parts[0]), b = std::stoi(parts[1]);
        const int day = usa ? b : a, month = usa ? a : b;
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return exact(day, month, parts[2]);
      }
      if (parts.size() == 3 && allDigits(parts[0]) && isYear(parts[2]) && monthOf(parts[1]) &&
          isDay(parts[0]))
        return exact(std::stoi(parts[0]), monthOf(parts[1]), parts[2]);
    }
    return std::nullopt;
  }
  if (w.size() == 2 && monthOf(w[0]) && isYear(w[1])) return exact(0, monthOf(w[0]), w[1]);
  if (w.size() == 3 && isDay(w[0]) && monthOf(w[1]) && isYear(w[2]))
    return exact(std::stoi(w[0]), monthOf(w[1]), w[2]);
  if (w.size() == 3 && monthOf(w[0]) && isDay(w[1]) && isYear(w[2]))  // FEB 3 1821
    return exact(std::stoi(w[1]), monthOf(w[0]), w[2]);
  return std::nullopt;
}

std::string qualifierOf(const std::string& w) {
  static const struct {
    const char* word;
    const char* gedcom;
  } kQualifiers[] = {{"ABT", "ABT"},    {"ABT.", "ABT"}, {"ABOUT", "ABT"}, {"C", "ABT"},     {"C.", "ABT"},
                     {"CA", "ABT"},     {"CA.", "ABT"},  {"CIRCA", "ABT"}, {"BEF", "BEF"},   {"BEF.", "BEF"},
                     {"BEFORE", "BEF"}, {"AFT", "AFT"},  {"AFT.", "AFT"},  {"AFTER", "AFT"}, {"EST", "EST"},
                     {"CAL", "CAL"},    {"~", "ABT"}};
  for (const auto& q : kQualifiers)
    if (w == q.word) return q.gedcom;
  return {};
}

}  // namespace

std::optional<std::string> parseStoredDate(std::string_view stored, bool usaFormat) {
  const std::string text = upperTrim(stored);
  if (text.empty()) return std::nullopt;
  if (auto d = parseExact(text, usaFormat)) return d;
  const std::vector<std::string> w = words(text);
  if (w.empty()) return std::nullopt;  // only separators, such as ","
  // A qualifier word, or "C." glued to the date ("C.1850").
  std::string q = qualifierOf(w[0]);
  if (!q.empty() && w.size() > 1) {
    if (auto d = parseExact(text.substr(text.find(' ') + 1), usaFormat)) return q + ' ' + *d;
  }
  for (const char* glued : {"C.", "~"}) {
    const std::string g = glued;
    if (text.size() > g.size() && text.compare(0, g.size(), g) == 0) {
      if (auto d = parseExact(text.substr(g.size()), usaFormat)) return "ABT " + *d;
    }
  }
  // A range "1820-1825" or "1820 - 1825", each end a date.
  for (std::size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
    // Each dash is tried as the divider, since an end may hold dashes itself: in
    // "3-2-1821-4-2-1825" the first two leave no date on the left, and the third gives BET 3 FEB
    // 1821 AND 4 FEB 1825. A lone 3-2-1821 does not get this far, because parseExact took it
    // first.
    auto a = parseExact(upperTrim(text.substr(0, dash)), usaFormat);
    auto b = parseExact(upperTrim(text.substr(dash + 1)), usaFormat);
    if (a && b) return "BET " + *a + " AND " + *b;
  }
  return std::nullopt;
}

std::string toGedcomDate(std::string_view stored, bool usaFormat) {
  const std::string text = upperTrim(stored);
  if (text.empty()) return {};
  if (auto d = parseStoredDate(text, usaFormat)) return *d;
  // The phrase holds the text as stored, with its case and outer spaces, not the upper-cased copy.
  return "(" + std::string(stored) + ")";
}

std::string fromGedcomDate(std::string_view gedcom, std::size_t maxLength, bool* shortened) {
  std::string text(gedcom);
  const auto a = text.find_first_not_of(' ');
  text = a == std::string::npos ? std::string() : text.substr(a);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
  } else {
    text = upperTrim(text);
    // Calendar escapes such as @#DJULIAN@.
    for (auto at = text.find("@#"); at != std::string::npos; at = text.find("@#")) {
      const auto end = text.find('@', at + 2);
      // Without a closing '@' everything from "@#" on goes. Each turn removes at least those two
      // characters, so the loop ends.
      text.erase(at, end == std::string::npos ? text.npos : end - at + 1);
      text = upperTrim(text);
    }
    if (text.compare(0, 4, "INT ") == 0) {
      const auto paren = text.find('(');
      text = upperTrim(text.substr(4, paren == std::string::npos ? text.npos : paren - 4));
    }
    if (text.compare(0, 4, "BET ") == 0) {
      const auto andAt = text.find(" AND ");
      // "BET 1820 AND 1825" has " AND " at 8, so the ends are the 4 characters from 4 and the rest
      // from 13: "1820-1825".
      if (andAt != std::string::npos) text = text.substr(4, andAt - 4) + '-' + text.substr(andAt + 5);
    } else if (text.compare(0, 5, "FROM ") == 0 && text.find(" TO ") != std::string::npos) {
      const auto to = text.find(" TO ");
      // A period takes the same dash form, so toGedcomDate later writes it as BET and AND, not
      // FROM and TO.
      text = text.substr(5, to - 5) + '-' + text.substr(to + 4);
    }
  }
  if (text.size() <= maxLength) return text;
  // Only ever set to true, so the caller has to start it as false.
  if (shortened) *shortened = true;
  // Drop days, then months, of each end, until it fits.
  for (int pass = 0; pass < 2 && text.size() > maxLength; ++pass) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
      const auto dash = text.find('-', start);
      std::string part = text.substr(start, dash == std::string::npos ? text.npos : dash - start);
      std::vector<std::string> w = words(part);
      std::string rebuilt;
      for (std::size_t k = 0; k < w.size(); ++k) {
        // With a limit of 11, "3 FEB 1821-4 MAR 1825" becomes "FEB 1821-MAR 1825" (17) in the
        // first pass and "1821-1825" (9) in the second. A word such as ABT survives both.
        const bool dropDay = pass == 0 && isDay(w[k]) && k + 1 < w.size() && monthOf(w[k + 1]);
        const bool dropMonth = pass == 1 && monthOf(w[k]) && k + 1 < w.size() && isYear(w[k + 1]);
        if (dropDay || dropMonth) continue;
        if (!rebuilt.empty()) rebuilt += ' ';
        rebuilt += w[k];
      }
      out += rebuilt;
      if (dash == std::string::npos) break;
      out += '-';
      start = dash + 1;
    }
    text = out;
  }
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

}  // namespace rw::interchange
