/*
 * Prints everyone with a name in sorted order, as far as the options let each be shown.
 * nameIndexOrder builds one text key a person, sorts references into the joined keys and reads the
 * person numbers back from the key ends; nameIndexDocument looks each number up again and writes
 * its line.
 */
#include "reports/nameIndexReport.h"

#include <cstdio>

#include "reports/reportText.h"
#include "sort/lineOrder.h"
#include "store/dateReckoning.h"
#include "store/fieldLimits.h"

namespace rw::reports {
namespace {

// Below every character of a name, so that a shorter surname sorts first
// ("ASH" before "ASHWORTH") whatever follows it.
constexpr char kFieldEnd = '\x01';

std::string surnameOf(const std::string& name) { return name.substr(0, name.find(' ')); }
std::string givenOf(const std::string& name) {
  const auto blank = name.find(' ');
  return blank == std::string::npos ? std::string() : name.substr(blank + 1);
}

// The sort key: surname, given names, the earliest day of birth (an
// unknown birth last), the number; each part closed by kFieldEnd.
std::string sortKey(const Person& p) {
  char birth[24], number[8];
  const long day = p.birth ? daySpan(*p.birth).earliest : kFarFuture;
  // Counted from kFarPast and padded with zeros to ten digits, so that comparing the text compares
  // the days: 42 becomes 0000000042 and stands before 0000000107.
  std::snprintf(birth, sizeof birth, "%010ld", day - kFarPast);
  std::snprintf(number, sizeof number, "%0*d", kNumberLen, p.number);
  return surnameOf(p.name) + kFieldEnd + givenOf(p.name) + kFieldEnd + birth + kFieldEnd + number;
}

}  // namespace

std::vector<int> nameIndexOrder(const Family& family) {
  std::string keys;
  std::vector<sort::LineRef> refs;
  std::vector<int> numbers;
  for (const Person& p : family.people()) {
    if (p.name.empty()) continue;
    const std::string k = sortKey(p);
    sort::LineRef ref;
    // An offset and not a pointer, since keys may move its text as it grows. For the same reason
    // lineKey waits until the last key is in.
    ref.offset = static_cast<std::uint32_t>(keys.size());
    ref.length = static_cast<std::uint32_t>(k.size());
    keys += k;
    refs.push_back(ref);
  }
  for (sort::LineRef& r : refs) r.key = sort::lineKey(keys.data() + r.offset, r.length);
  sort::partitionSort(refs.data(), refs.data() + refs.size(), keys.data());
  numbers.reserve(refs.size());
  for (const sort::LineRef& r : refs) {
    // The number is the key's last kNumberLen characters.
    numbers.push_back(std::stoi(keys.substr(r.offset + r.length - kNumberLen, kNumberLen)));
  }
  return numbers;
}

std::string nameIndexDocument(const Family& family, const ReportOptions& options) {
  std::string doc;
  char initial = 0;
  for (int n : nameIndexOrder(family)) {
    const Person* p = family.find(n);
    const Shown shown = shownOf(family, *p, options);
    if (shown == Shown::nothing) continue;
    // initial changes only for a person who is shown, so a letter whose people are all left out
    // gets no heading.
    if (p->name[0] != initial) {
      initial = p->name[0];
      doc += (doc.empty() ? "" : "\n") + std::string("~B") + plainText(std::string(1, initial)) + "~b\n";
    }
    std::string line = "  " + fitted(plainText(p->name), 31) + fitted(std::to_string(n), 6);
    if (shown == Shown::everything && p->record) {
      // An empty birth still takes its 16 columns, so that the deaths stand under each other.
      line += fitted(p->record->birthDate.empty() ? "" : "b. " + plainText(p->record->birthDate), 16);
      if (!p->record->deathDate.empty()) line += "d. " + plainText(p->record->deathDate);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    doc += line + '\n';
  }
  return doc;
}

}  // namespace rw::reports
