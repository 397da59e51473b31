/*
 * Picks the report to build, writes the heading of its pages and turns typed text into a person's
 * number. The kind in the options drives both the choice of document and the title in the heading.
 * The report functions work on person numbers, so typed text has to go through findPerson first,
 * where 0 stands for nobody.
 */
#include "reports/reportDocument.h"

#include <cctype>

#include "reports/calendarReport.h"
#include "reports/dateReckoning.h"
#include "reports/familySheets.h"
#include "reports/lineage.h"
#include "reports/looseEnds.h"
#include "reports/nameIndexReport.h"
#include "reports/pedigreeChart.h"
#include "reports/relationship.h"
#include "reports/reportText.h"
#include "store/nameIndex.h"

namespace rw::reports {

std::string reportDocument(const Family& family, const ReportOptions& options) {
  switch (options.kind) {
    case ReportKind::pedigree: return pedigreeDocument(family, options);
    case ReportKind::group: return groupSheetDocument(family, options);
    case ReportKind::descendants: return descendantDocument(family, options);
    case ReportKind::ancestors: return ancestorDocument(family, options);
    case ReportKind::person: return personSheetDocument(family, options);
    case ReportKind::names: return nameIndexDocument(family, options);
    case ReportKind::calendar: return calendarDocument(family, options);
    case ReportKind::looseEnds: return looseEndsDocument(family, options);
    case ReportKind::relationship: return relationshipDocument(family, options);
  }
  return {};
}

std::string dayText(long day) {
  const DayDate d = dayDate(day);
  return std::to_string(d.day) + ' ' + monthAbbreviation(d.month) + ' ' + std::to_string(d.year);
}

std::string pageHeading(const Family& family, const ReportOptions& options, unsigned page) {
  const ReportName& name = reportName(options.kind);
  std::string left = family.base() + "  " + name.title;
  auto who = [&](int number) {
    const Person* p = family.find(number);
    if (!p) return std::string();
    // The heading follows the same living rule as the report: a person whom the options hide
    // altogether appears as "(living)" instead of by his label.
    return "  " + (shownOf(family, *p, options) == Shown::nothing ? std::string("(living)") : family.label(number));
  };
  if (name.needsPerson) left += who(options.person);
  if (options.kind == ReportKind::relationship) left += " TO" + who(options.other);
  const std::string right = dayText(options.today) + "  PAGE " + std::to_string(page);
  constexpr std::size_t kWidth = 79;
  // Only the left part is cut, so date and page stay whole, with at least two blanks before them.
  // With "3 JAN 2027  PAGE 12", 19 characters, the left part may take 79 - 19 - 2 = 58.
  if (left.size() + right.size() + 2 > kWidth) left.resize(kWidth - right.size() - 2);
  std::string line = left + std::string(kWidth - left.size() - right.size(), ' ') + right;
  // The heading bypasses the markup: data text goes as it stands.
  return line + '\n' + std::string(kWidth, '\xC4') + "\n\n";
}

int findPerson(const Family& family, const std::string& typed) {
  std::string text = typed;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (text.empty()) return 0;
  // Text that reads as a number is settled here: if nobody has that number the answer is 0, and
  // the names are not searched.
  if (const int n = personNumber(text)) return family.find(n) ? n : 0;
  if (text[0] == '?') {
    std::string pattern = text.substr(1);
    // Only a pattern is put in capitals; a full name below must match the index letter for letter.
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : pattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The index's order, as the person form's "?" takes the first match.
    for (const NameEntry& e : family.set().names)
      if (namesMatch(pattern, e.name) == 1)
        if (const int n = personNumber(e.number); n && family.find(n)) return n;
    return 0;
  }
  // An index entry whose number leads to no person in the family is passed over, and the search
  // goes on to the next entry of that name.
  for (const NameEntry& e : family.set().names)
    if (e.name == text)
      if (const int n = personNumber(e.number); n && family.find(n)) return n;
  return 0;
}

}  // namespace rw::reports
