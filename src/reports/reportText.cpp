/*
 * Turns stored names, dates and places into report text and decides how much of a person is shown.
 * plainText alters every tilde, so the printer's own markup, such as the ~B in section(), has to
 * be added after it. personLabel rests on shownOf and shownOf on isLiving, so a change to the
 * living rule reaches the labels too.
 */
#include "reports/reportText.h"

#include <algorithm>

#include "reports/dateReckoning.h"

namespace rw::reports {

const ReportName& reportName(ReportKind kind) {
  for (const ReportName& r : kReportNames)
    if (r.kind == kind) return r;
  // A kind that the table does not list gets the first entry.
  return kReportNames[0];
}

int generationsFor(const ReportOptions& options) {
  // Zero asks for the report's own default; the clamp holds for that as well.
  const int g = options.generations ? options.generations : reportName(options.kind).defaultGenerations;
  return std::clamp(g, kMinGenerations, kMaxGenerations);
}

std::string plainText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '~')
      out += '^';
    else if (c == '@')
      out += "(at)";
    else
      out += c;
  }
  return out;
}

std::string fitted(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string wrapped(const std::string& line, std::size_t indent) {
  std::string out, rest = line;
  const std::size_t lead = std::min(indent, kPageWidth / 2);
  while (rest.size() > kPageWidth) {
    // A blank at index 80 counts too, as the piece before it is exactly 80 characters.
    std::size_t cut = rest.rfind(' ', kPageWidth);
    // A blank inside the indent is no place to break: the same rest would come back and the loop
    // would not end.
    if (cut == std::string::npos || cut <= lead) cut = kPageWidth;
    out += rest.substr(0, cut) + '\n';
    const std::size_t next = rest.find_first_not_of(' ', cut);
    rest = std::string(lead, ' ') + (next == std::string::npos ? std::string() : rest.substr(next));
  }
  return out + rest + '\n';
}

std::string blankField(std::size_t width) { return "~X " + std::string(width > 1 ? width - 1 : 0, ' ') + "~x"; }

bool isLiving(const Family& family, const Person& person, long today) {
  const PersonRecord* r = person.record;
  if (r && (!r->deathDate.empty() || !r->deathPlace.empty())) return false;
  const DayDate now = dayDate(today);
  auto longAgo = [&](const std::optional<StoredDate>& d, int years) {
    // The latest day the date can mean must lie before the limit, so a vague date leaves the
    // person living. For a child the limit is 100 - 15 = 85 years. The day is held to 28 because
    // 29 February is missing from most years.
    return d && daySpan(*d).latest < dayNumber(now.year - years, now.month, std::min(now.day, 28));
  };
  if (longAgo(person.birth, kLivingYears)) return false;
  // Someone whose child was born long ago is not alive either.
  for (int c : person.children)
    if (const Person* child = family.find(c); child && longAgo(child->birth, kLivingYears - 15)) return false;
  return true;
}

Shown shownOf(const Family& family, const Person& person, const ReportOptions& options) {
  if (options.living == LivingRule::full || !isLiving(family, person, options.today)) return Shown::everything;
  return options.living == LivingRule::namesOnly ? Shown::nameOnly : Shown::nothing;
}

std::string lifeLine(const Person& person) {
  const PersonRecord* r = person.record;
  if (!r) return {};
  auto fact = [](const char* what, const std::string& date, const std::string& place) {
    if (date.empty() && place.empty()) return std::string();
    std::string out = std::string(what) + ' ' + date;
    if (!place.empty()) out += (date.empty() ? "" : " ") + place;
    return out;
  };
  std::string b = fact("b.", r->birthDate, r->birthPlace), d = fact("d.", r->deathDate, r->deathPlace);
  if (!b.empty() && !d.empty()) return plainText(b + ", " + d);
  return plainText(b + d);
}

std::string personLabel(const Family& family, int number, const ReportOptions& options) {
  const Person* p = family.find(number);
  if (p && shownOf(family, *p, options) == Shown::nothing) return "(living)";
  return plainText(family.label(number));
}

void Unfollowed::add(std::string what) {
  // Repeats are dropped by their raw text, and the order of first meeting is kept.
  if (std::find(items_.begin(), items_.end(), what) == items_.end()) items_.push_back(std::move(what));
}

std::string Unfollowed::section() const {
  if (items_.empty()) return {};
  std::string out = "\n~BWHAT THIS REPORT COULD NOT FOLLOW~b\n";
  for (const std::string& s : items_) out += "  " + plainText(s) + '\n';
  return out;
}

}  // namespace rw::reports
