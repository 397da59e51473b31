#include "interchange/gedcomDate.h"

#include <vector>

#include "store/storedDate.h"

namespace rw::interchange {
namespace {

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

const char* qualifierSign(DateQualifier q) {
  switch (q) {
    case DateQualifier::about: return "~";
    case DateQualifier::before: return "<";
    case DateQualifier::after: return ">";
    default: return nullptr;
  }
}

std::string numericDay(const DayDate& d) {
  std::string out;
  if (d.day) out = std::to_string(d.day) + '.';
  if (d.month) out += std::to_string(d.month) + '.';
  return out + std::to_string(d.year);
}

// The stored forms of a date that reads, longest first.
std::vector<std::string> storedForms(const StoredDate& d) {
  if (d.rangeEnd) return {gedcomDay(d.date) + '-' + gedcomDay(*d.rangeEnd)};
  std::vector<std::string> forms = {gedcomQualifier(d.qualifier) + gedcomDay(d.date)};
  if (const char* sign = qualifierSign(d.qualifier)) {
    forms.push_back(sign + gedcomDay(d.date));
    if (d.date.day && d.date.month) forms.push_back(sign + numericDay(d.date));
  }
  return forms;
}

std::string trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// The years a text names, in its order.
std::vector<std::string> yearsIn(std::string_view text) {
  std::vector<std::string> out;
  std::string digits;
  for (std::size_t k = 0; k <= text.size(); ++k) {
    const char c = k < text.size() ? text[k] : ' ';
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
      continue;
    }
    if (isYearWord(digits)) out.push_back(digits);
    digits.clear();
  }
  return out;
}

}  // namespace

ImportedDate importedDate(std::string_view gedcom, std::size_t maxLength) {
  const std::string text = trimmed(gedcom);
  if (text.empty()) return {};
  const bool escape = text.find("@#") != std::string::npos;
  const std::string plain = fromGedcomDate(text, std::string::npos);
  const auto sameGedcom = [&](const std::string& stored) {
    return !escape && toGedcomDate(stored, false) == upperTrimmed(text);
  };
  if (const auto d = readStoredDate(plain, false)) {
    for (const std::string& form : storedForms(*d))
      if (form.size() <= maxLength) return {form, sameGedcom(form)};
    // Too long in every form: the day, then the month, goes.
    return {fromGedcomDate(storedForms(*d).front(), maxLength), false};
  }
  if (plain.size() <= maxLength) return {plain, sameGedcom(plain) || (toGedcomDate(plain, false) == text && !escape)};
  const std::vector<std::string> years = yearsIn(plain);
  if (years.size() == 1) return {years.front(), false};
  if (years.size() > 1) return {years.front() + '-' + years.back(), false};
  return {fromGedcomDate(plain, maxLength), false};
}

std::optional<std::string> parseStoredDate(std::string_view stored, bool usaFormat) {
  const std::optional<StoredDate> d = readStoredDate(stored, usaFormat);
  if (!d) return std::nullopt;
  if (d->rangeEnd) return "BET " + gedcomDay(d->date) + " AND " + gedcomDay(*d->rangeEnd);
  return gedcomQualifier(d->qualifier) + gedcomDay(d->date);
}

std::string toGedcomDate(std::string_view stored, bool usaFormat) {
  const std::string text = upperTrimmed(stored);
  if (text.empty()) return {};
  if (auto d = parseStoredDate(text, usaFormat)) return *d;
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
    text = upperTrimmed(text);
    // Calendar escapes such as @#DJULIAN@.
    for (auto at = text.find("@#"); at != std::string::npos; at = text.find("@#")) {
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
      if (andAt != std::string::npos) text = text.substr(4, andAt - 4) + '-' + text.substr(andAt + 5);
    } else if (text.compare(0, 5, "FROM ") == 0 && text.find(" TO ") != std::string::npos) {
      const auto to = text.find(" TO ");
      text = text.substr(5, to - 5) + '-' + text.substr(to + 4);
    }
  }
  if (text.size() <= maxLength) return text;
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
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

}  // namespace rw::interchange
