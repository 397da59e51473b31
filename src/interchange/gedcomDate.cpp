/*
 * Turns stored dates into GEDCOM text and GEDCOM text back into short stored text. Outward,
 * readStoredDate does the reading and the helpers only spell out its result, with a phrase in
 * parentheses as the fallback for text it rejects. Inward, the text is rewritten step by step as a
 * string, and only shortened if it exceeds the caller's limit.
 */
#include "interchange/gedcomDate.h"

#include <vector>

#include "store/storedDate.h"

namespace rw::interchange {
namespace {

// A day or month of 0 is unknown and left out, so 0, 2, 1821 gives the month and year only.
std::string gedcomDay(const DayDate& d) {
  std::string out;
  if (d.day) out = std::to_string(d.day) + ' ';
  if (d.month) out += std::string(monthAbbreviation(d.month)) + ' ';
  return out + std::to_string(d.year);
}

const char* gedcomQualifier(DateQualifier q) {
  switch (q) {
    case DateQualifier::about: return "ABT ";
    case DateQualifier::before: return "BEF ";
    case DateQualifier::after: return "AFT ";
    case DateQualifier::estimated: return "EST ";
    case DateQualifier::calculated: return "CAL ";
    case DateQualifier::exact: break;
  }
  return "";
}

}  // namespace

std::optional<std::string> parseStoredDate(std::string_view stored, bool usaFormat) {
  const std::optional<StoredDate> d = readStoredDate(stored, usaFormat);
  if (!d) return std::nullopt;
  // A range is written without its qualifier, since BET and AND take that place.
  if (d->rangeEnd) return "BET " + gedcomDay(d->date) + " AND " + gedcomDay(*d->rangeEnd);
  return gedcomQualifier(d->qualifier) + gedcomDay(d->date);
}

std::string toGedcomDate(std::string_view stored, bool usaFormat) {
  const std::string text = upperTrimmed(stored);
  if (text.empty()) return {};
  if (auto d = parseStoredDate(text, usaFormat)) return *d;
  // The phrase holds the text as it was passed in, not the trimmed uppercase copy used for
  // reading.
  return "(" + std::string(stored) + ")";
}

std::string fromGedcomDate(std::string_view gedcom, std::size_t maxLength, bool* shortened) {
  std::string text(gedcom);
  const auto a = text.find_first_not_of(' ');
  text = a == std::string::npos ? std::string() : text.substr(a);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // A phrase keeps its case and skips the keyword steps, but is still subject to the length limit
  // below.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
  } else {
    text = upperTrimmed(text);
    // Calendar escapes such as @#DJULIAN@.
    for (auto at = text.find("@#"); at != std::string::npos; at = text.find("@#")) {
      // An escape without its closing @ takes the rest of the text with it. Trimming after each
      // removal brings the next keyword to position 0, where the tests below look for it.
      const auto end = text.find('@', at + 2);
      text.erase(at, end == std::string::npos ? text.npos : end - at + 1);
      text = upperTrimmed(text);
    }
    if (text.compare(0, 4, "INT ") == 0) {
      const auto paren = text.find('(');
      text = upperTrimmed(text.substr(4, paren == std::string::npos ? text.npos : paren - 4));
    }
    if (text.compare(0, 4, "BET ") == 0) {
      const auto andAt = text.find(" AND ");
      // For "BET 1820 AND 1825", andAt is 8, so 4 characters from position 4 and the rest from 13
      // give "1820-1825". Without an AND the text stays as it is.
      if (andAt != std::string::npos) text = text.substr(4, andAt - 4) + '-' + text.substr(andAt + 5);
    } else if (text.compare(0, 5, "FROM ") == 0 && text.find(" TO ") != std::string::npos) {
      const auto to = text.find(" TO ");
      text = text.substr(5, to - 5) + '-' + text.substr(to + 4);
    }
  }
  if (text.size() <= maxLength) return text;
  // The flag is only ever set, not cleared, so the caller must start it as false.
  if (shortened) *shortened = true;
  // Drop days, then months, of each end, until it fits.
  for (int pass = 0; pass < 2 && text.size() > maxLength; ++pass) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
      const auto dash = text.find('-', start);
      std::string part = text.substr(start, dash == std::string::npos ? text.npos : dash - start);
      std::vector<std::string> w = dateWords(part);
      std::string rebuilt;
      for (std::size_t k = 0; k < w.size(); ++k) {
        // A day goes only when a month follows it, and a month only when a year does, so other
        // words survive. At a limit of 11, "ABT 23 FEB 1821" becomes "ABT FEB 1821", still 12
        // long, and then "ABT 1821".
        const bool dropDay = pass == 0 && isDayWord(w[k]) && k + 1 < w.size() && monthOfWord(w[k + 1]);
        const bool dropMonth = pass == 1 && monthOfWord(w[k]) && k + 1 < w.size() && isYearWord(w[k + 1]);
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
  // Text with no day or month to drop, such as a long phrase, ends up here and loses its tail.
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

}  // namespace rw::interchange
