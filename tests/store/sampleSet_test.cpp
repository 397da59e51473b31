// The SAMPLE data file set that ships in share/ is the first thing a
// newcomer opens: it must load through the real readers and hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/addressBook.h"
#include "store/entryFiles.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "support/testPlatform.h"
#include "tools/dataSetGenerator.h"

namespace rw {
namespace {

// Checks two kinds of genealogy data sets, the shipped sample and generated ones, by reading them
// back and judging what they say. One reader here turns the person and name files into in-memory
// maps, and the checkers work on those maps and return lists of problem texts, so an empty list
// means nothing was found. The checkers are first tried on small made-up files with known faults,
// then turned on the real sets. The set tests depend on an order: files are written into the test
// platform's directory, the shared settings are reset and loaded, and only then are the file names
// in those settings used.
const char* const kFiles[] = {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF",
                              "SAMPLE.ADR", "SAMPLE.BBL", "SAMPLE.DAT", "KINCFG.DAT"};

// A non-empty ROOTWEAVE_SHARE wins over the directory built in at compile time. A variable that is
// set but empty counts as not set.
std::string shareDir() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

// ---- what the code cannot see: the records must make sense as a family ----

// A date as the sets write them: "3 FEB 1821", "ABT 1790", "1920".
struct Date {
  // A year of 0 stands for an unknown date. "ABT 1790" and "1920" both fill in the year alone, so
  // known() is true for them and exact() is false.
  int year = 0, month = 0, day = 0;  // month and day 0 when not known
  bool known() const { return year != 0; }
  bool exact() const { return day != 0; }
};

// Returns false only for text that fits none of the forms. Empty text is accepted and leaves d
// unknown, because a missing date is no fault. d is reset first, so nothing of an earlier date
// stays in it.
bool parseDate(const std::string& text, Date& d) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  d = Date{};
  if (text.empty()) return true;
  int day = 0, year = 0;
  char month[4] = {};
  int used = 0;
  // The %n count is not part of sscanf's return value, so it is compared with the length
  // separately. "3 FEB 1821" uses all 10 characters and passes. With a letter added at the end it
  // would use 10 of 11, drop to the year form below and be refused there for its length.
  if (std::sscanf(text.c_str(), "%d %3s %d%n", &day, month, &year, &used) == 3 &&
      used == static_cast<int>(text.size())) {
    for (int m = 0; m < 12; ++m) {
      // A month that is not in the upper-case table or a day outside 1 to 31 leaves d unknown, and
      // the return below then reports the text as unreadable. The day is not checked against the
      // length of the month.
      if (std::string(month) == kMonths[m] && day >= 1 && day <= 31) d = {year, m + 1, day};
    }
    return d.known();
  }
  // "ABT 1790" is cut to "1790" and from there treated like a plain year, so the uncertainty
  // survives only as the missing month and day.
  std::string y = text.rfind("ABT ", 0) == 0 ? text.substr(4) : text;
  if (y.size() != 4 || !std::all_of(y.begin(), y.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // The check above leaves exactly four digits, so stoi can neither throw nor overflow here.
  d.year = std::stoi(y);
  return true;
}

// Whole years from a to b, and whether a comes after b (by day when both
// are exact, else by year only, so that an uncertain date never accuses).
int yearsBetween(const Date& a, const Date& b) {
  // From 8 AUG 1824 to 20 JAN 1852 the years differ by 28, but January comes before August, so the
  // result is 27. If b is earlier the result is negative: to 20 JAN 1822 it is -2, then -3. With a
  // date known by year only, the plain difference stands and may be one too high. Callers check
  // first that both dates are known.
  int years = b.year - a.year;
  if (a.exact() && b.exact() && (b.month < a.month || (b.month == a.month && b.day < a.day))) --years;
  return years;
}
bool after(const Date& a, const Date& b) {
  if (!a.known() || !b.known()) return false;
  // The tuples compare year first, then month, then day. Equal dates are not after each other, so
  // a death on the day of birth passes.
  if (a.exact() && b.exact()) return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
  return a.year > b.year;
}
// Meant for two exact dates, as a missing month or day would count as 0. From 11 NOV 1889 to 1 SEP
// 1890 it gives 365 - 60 - 10 = 295, against 294 by the calendar, which is close enough for a
// limit of 300.
int daysFrom(const Date& a, const Date& b) {  // rough, for the months of a pregnancy
  return (b.year - a.year) * 365 + (b.month - a.month) * 30 + (b.day - a.day);
}

// One person's line of the person file, kept as text so that values can be compared letter for
// letter. The order of the members matters, because readFamily fills them by position in a braced
// list.
struct FamilyRecord {
  std::string number, birth, birthPlace, death, deathPlace, father, mother;
  std::array<std::string, 5> items;
  struct Marriage {
    std::string spouse, place, date;
  };
  // A marriage entered only on the spouse's record is not in here. allMarriages joins the two
  // sides.
  std::vector<Marriage> marriages;  // as this record holds them
};

// The two files are kept apart, because a person may be in the name index without having a record.
// The problems found while reading travel along and become the start of the list that
// familyProblems returns.
struct FamilyFiles {
  std::map<std::string, FamilyRecord> records;
  std::map<std::string, std::string> namBirth;  // number -> birth date in the name index
  std::map<std::string, std::string> namName;   // number -> name
  std::vector<std::string> problems;
};

// Reads a .GEN and a .NAM file with the real field reader.
FamilyFiles readFamily(const std::string& personFile, const std::string& nameFile) {
  // A file that does not open leaves its maps empty and adds no problem, so a caller that needs
  // the data must check the number of records itself.
  FamilyFiles out;
  if (auto f = platform::DosFile::open(personFile, "r")) {
    std::string v[24];
    // The length limit handed to the reader for each field. Field 0 is the number, 1 to 4 are
    // birth and death with their places, 5 and 6 the parents, 7 to 18 four marriages of spouse,
    // place and date, and 19 to 23 the five items.
    static const int kSizes[24] = {6,  12, 25, 12, 25, 6,  6,  6,  25, 12, 6,  25,
                                   12, 6,  25, 12, 6,  25, 12, 32, 32, 32, 32, 32};
    for (;;) {
      FieldDelimiter d = readField(v[0], 6, *f);
      // After the last line break the reader meets the end with nothing read, and that ends the
      // loop. A last record without a line break still has a number here, so it is kept, and the
      // check at the bottom of the loop ends the reading.
      if (d == FieldDelimiter::end && v[0].empty()) break;
      for (int k = 1; k < 24; ++k) {
        // The array is reused from record to record, so each field is emptied before it may be
        // read. Once a field ends in something other than a bar, the remaining ones stay empty,
        // and a short line cannot swallow the start of the next.
        v[k].clear();
        if (d == FieldDelimiter::bar) d = readField(v[k], kSizes[k], *f);
      }
      // Fields beyond the 24th are read and dropped, so that the next pass starts at a new record.
      std::string rest;
      while (d == FieldDelimiter::bar) d = readField(rest, 1, *f);
      FamilyRecord r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], {v[19], v[20], v[21], v[22], v[23]}, {}};
      for (int k = 0; k < 4; ++k) {
        // A marriage slot counts only if it has a spouse number, and slots may have gaps. For k =
        // 1 the fields are 10, 11 and 12.
        if (!v[7 + 3 * k].empty()) r.marriages.push_back({v[7 + 3 * k], v[8 + 3 * k], v[9 + 3 * k]});
      }
      // emplace does not replace, so the first record with a number stays and a later one is only
      // reported.
      if (!out.records.emplace(r.number, r).second) out.problems.push_back("record " + r.number + " twice");
      if (d == FieldDelimiter::end) break;
    }
  }
  if (auto f = platform::DosFile::open(nameFile, "r")) {
    std::string name, number, birth, group;
    while (readField(name, 31, *f) != FieldDelimiter::end) {
      readField(number, 6, *f);
      // The group is read only if a bar follows the birth date. If the line has already ended
      // there, another read would take the name of the next entry as the group.
      if (readField(birth, 12, *f) == FieldDelimiter::bar) readField(group, 2, *f);
      // For a number that occurs twice the first entry stays, and nothing is reported here. The
      // sample's own test for the name index looks for such doubles.
      out.namBirth.emplace(number, birth);
      out.namName.emplace(number, name);
    }
  }
  return out;
}

// Every person's marriages as both sides tell them: one told on one record
// only is what the implied spouses complete on the other.
std::map<std::string, std::vector<FamilyRecord::Marriage>> allMarriages(const FamilyFiles& in) {
  // If only record 1 names 2 as spouse, the result holds 2 under "1" and also 1 under "2", with
  // the same place and date. If both records tell it, each side keeps its own version and nothing
  // is added. A spouse without a record gets a list too, so the keys are not limited to recorded
  // people.
  std::map<std::string, std::vector<FamilyRecord::Marriage>> out;
  for (const auto& [n, r] : in.records) {
    for (const auto& m : r.marriages) {
      out[n].push_back(m);
      auto other = in.records.find(m.spouse);
      bool told = false;
      if (other != in.records.end()) {
        // Only the spouse number is compared. A marriage told with another date on the other side
        // still counts as told, and familyProblems reports the difference.
        for (const auto& back : other->second.marriages) told = told || back.spouse == n;
      }
      if (!told) out[m.spouse].push_back({n, m.place, m.date});
    }
  }
  return out;
}

// Everything that would make a reader of the set frown: impossible or
// unlikely dates, parents younger than their children, a marriage the two
// records tell differently, a name index that disagrees with a record.
std::vector<std::string> familyProblems(const FamilyFiles& in) {
  // Three passes follow: do couples' records agree, is each person plausible against the parents,
  // and do the marriages fit in time. Each problem starts with the number of the person concerned.
  // One fault may be listed more than once, so a caller should look for a text or for an empty
  // list, not count.
  std::vector<std::string> problems = in.problems;
  auto say = [&](const std::string& who, const std::string& what) { problems.push_back(who + ": " + what); };
  // An unreadable date is reported each time it is asked for and comes back as unknown. The
  // comparisons then stay silent about it, so one bad date does not bring a row of false
  // accusations.
  auto dateOf = [&](const std::string& who, const std::string& text) {
    Date d;
    if (!parseDate(text, d)) say(who, "unreadable date \"" + text + "\"");
    return d;
  };
  // The record comes first and the name index second, so parents and spouses who are known only by
  // name can still be checked by their birth.
  auto birthOf = [&](const std::string& n) {
    auto r = in.records.find(n);
    if (r != in.records.end()) return dateOf(n, r->second.birth);
    auto e = in.namBirth.find(n);
    return e == in.namBirth.end() ? Date{} : dateOf(n, e->second);
  };
  // Only a record holds a date of death. For someone in the name index alone the result is
  // unknown.
  auto deathOf = [&](const std::string& n) {
    auto r = in.records.find(n);
    return r == in.records.end() ? Date{} : dateOf(n, r->second.death);
  };

  // Not const, because the lookup by father further down uses operator[], which adds an empty list
  // for a father without marriages. The last pass then walks over such empty lists without effect.
  auto marriages = allMarriages(in);
  for (const auto& [n, r] : in.records) {
    for (const auto& m : r.marriages) {
      auto other = in.records.find(m.spouse);
      // Without a record on the other side there is no second account to compare with.
      if (other == in.records.end()) continue;
      for (const auto& back : other->second.marriages) {
        // A difference is seen from both records, so it is reported under each of the two numbers.
        if (back.spouse == n && (back.place != m.place || back.date != m.date))
          say(n, "marriage with " + m.spouse + " told otherwise there");
      }
    }
  }

  for (const auto& [n, r] : in.records) {
    // The two files must give the same text and not just the same time: "1821" in one and "ABT
    // 1821" in the other is a disagreement.
    auto e = in.namBirth.find(n);
    if (e == in.namBirth.end())
      say(n, "not in the name index");
    else if (e->second != r.birth)
      say(n, "born " + r.birth + " but the name index says " + e->second);
    const Date born = dateOf(n, r.birth), died = dateOf(n, r.death);
    if (after(born, died)) say(n, "dies before birth");
    if (born.known() && died.known() && yearsBetween(born, died) > 105) say(n, "dies older than 105");

    // The loop runs over pointers to the two fields, so that comparing addresses tells the mother
    // from the father whatever numbers they hold.
    for (const std::string* parent : {&r.father, &r.mother}) {
      if (parent->empty()) continue;
      const bool isMother = parent == &r.mother;
      const Date pBorn = birthOf(*parent), pDied = deathOf(*parent);
      if (pBorn.known() && born.known()) {
        // A mother born 8 AUG 1824 with a child born 20 JAN 1822 gives -3, which the lower limit
        // of 16 catches as well, so a child older than its parent needs no check of its own.
        const int age = yearsBetween(pBorn, born);
        if (age < 16) say(n, "parent " + *parent + " only " + std::to_string(age) + " at the birth");
        if (isMother && age > 50) say(n, "mother " + *parent + " " + std::to_string(age) + " at the birth");
      }
      if (isMother && after(born, pDied)) say(n, "born after the mother's death");
      // A child may be born after the father's death, but not long after. With both dates exact
      // the limit is 300 rough days. Otherwise the years decide: for a death in 1889 a birth in
      // 1890 passes and one in 1891 is reported.
      if (!isMother && pDied.known() && born.known() &&
          (pDied.exact() && born.exact() ? daysFrom(pDied, born) > 300 : born.year > pDied.year + 1))
        say(n, "born long after the father's death");
    }
    if (!r.father.empty() && !r.mother.empty()) {
      // The father's list also holds a marriage that only the mother's record tells. Parents with
      // no marriage on either record pass without a remark.
      for (const auto& m : marriages[r.father]) {
        if (m.spouse == r.mother && after(dateOf(n, m.date), born)) say(n, "born before the parents married");
      }
    }
  }

  for (const auto& [n, list] : marriages) {
    // A record has four marriage slots. The list counts the person's own marriages together with
    // those that only a spouse's record tells, so it can grow past four even though no single
    // record does.
    if (list.size() > 4) say(n, "more than four marriages");
    std::vector<std::pair<Date, std::string>> byDate;
    for (const auto& m : list) {
      const Date when = dateOf(n, m.date);
      byDate.push_back({when, m.spouse});
      // Both partners are checked under each of them, so a fault in one marriage shows up twice.
      for (const std::string& who : {n, m.spouse}) {
        const Date b = birthOf(who), d = deathOf(who);
        if (b.known() && when.known() && yearsBetween(b, when) < 16) say(who, "married younger than 16");
        if (after(when, d)) say(who, "married after death");
      }
    }
    // The check below compares neighbours only and therefore needs the list in order of time.
    // Unknown dates have year 0 and come first, and a year without a month comes before the exact
    // dates of the same year.
    std::sort(byDate.begin(), byDate.end(), [](const auto& a, const auto& b) {
      return std::tie(a.first.year, a.first.month, a.first.day) <
             std::tie(b.first.year, b.first.month, b.first.day);
    });
    // Each marriage is held against the end of the one before. With marriages to 2 in 1845 and to
    // 4 on 1 JUN 1860, the death of 2 on 27 JAN 1880 comes after the second wedding and is
    // reported. An earlier spouse who has a record but no date of death counts as still alive.
    for (std::size_t k = 1; k < byDate.size(); ++k) {
      const std::string& earlier = byDate[k - 1].second;
      if (!in.records.count(earlier)) continue;  // nothing known of that spouse's end
      const Date gone = deathOf(earlier);
      if (!gone.known() || after(gone, byDate[k].first))
        say(n, "married " + byDate[k].second + " while " + earlier + " was alive");
    }
  }
  return problems;
}

// A reference heading says what the person's record holds, in the words
// of the entry panel: "~B PLACE OF BIRTH: OLD MILL ~b".
std::vector<std::string> headingProblems(const FamilyFiles& in, const std::vector<EntryBlock>& blocks,
                                         const std::array<std::string, 5>& itemHeadings) {
  // Only lines that begin with "~B " are judged, and running text is passed over. Each heading is
  // taken apart into label and value, the values the records allow for that label are gathered,
  // and the heading's value must be one of them.
  std::vector<std::string> problems;
  const auto marriages = allMarriages(in);
  auto nameOf = [&](const std::string& n) {
    auto e = in.namName.find(n);
    return e == in.namName.end() ? std::string() : e->second;
  };
  for (const auto& b : blocks) {
    for (const auto& line : b.lines) {
      if (line.rfind("~B ", 0) != 0) continue;
      const std::size_t colon = line.find(": ");
      // After the colon there must be room for the blank and the closing " ~b", 5 characters with
      // the colon itself. The length is tested first, so the subtraction in the comparison cannot
      // run below zero.
      if (colon == std::string::npos || line.size() < colon + 5 ||
          line.compare(line.size() - 3, 3, " ~b") != 0) {
        problems.push_back(b.number + ": malformed heading " + line);
        continue;
      }
      const std::string label = line.substr(3, colon - 3);
      // In "~B PLACE OF BIRTH: OLD MILL ~b" the colon is at 17 and the length is 30. The label is
      // then the 14 characters from 3 on, and the value the 30 - 3 - 17 - 2 = 8 characters from 19
      // on, "OLD MILL".
      const std::string value = line.substr(colon + 2, line.size() - 3 - colon - 2);
      auto r = in.records.find(b.number);
      if (r == in.records.end()) {
        problems.push_back(b.number + ": a heading for someone without a record");
        continue;
      }
      const FamilyRecord& p = r->second;
      // A label that matches none of the cases leaves this empty, so an unknown label is reported
      // the same way as a wrong value.
      std::vector<std::string> holds;
      if (label == "NAME") holds = {nameOf(p.number)};
      if (label == "PLACE OF BIRTH") holds = {p.birthPlace};
      if (label == "DATE OF BIRTH") holds = {p.birth};
      if (label == "PLACE OF DEATH") holds = {p.deathPlace};
      if (label == "DATE OF DEATH") holds = {p.death};
      if (label == "MOTHER") holds = {nameOf(p.mother)};
      if (label == "FATHER") holds = {nameOf(p.father)};
      auto it = marriages.find(p.number);
      // The conditional yields a copy of the list, which the range-based loop keeps alive until it
      // ends. Someone married more than once offers several values here, and a heading may name
      // any of these marriages.
      for (const auto& m : it == marriages.end() ? std::vector<FamilyRecord::Marriage>{} : it->second) {
        if (label == "SPOUSE") holds.push_back(nameOf(m.spouse));
        if (label == "PLACE OF MARRIAGE") holds.push_back(m.place);
        if (label == "DATE OF MARRIAGE") holds.push_back(m.date);
      }
      for (int k = 0; k < 5; ++k) {
        // An empty item heading means that the item is not in use, so it must not match a label.
        if (!itemHeadings[k].empty() && label == itemHeadings[k]) holds.push_back(p.items[k]);
      }
      // An empty value is refused even where the record is empty too. Names that cannot be found
      // come back as empty text and would otherwise match it.
      if (std::find(holds.begin(), holds.end(), value) == holds.end() || value.empty())
        problems.push_back(b.number + ": " + line + " is not what the record holds");
    }
  }
  return problems;
}

// Each block in the form its writer gives it. The entry panel writes at
// most ten lines, drops empty ones (but for the one after a "~B" first
// line) and ends with an empty line; the editor gathers all of a person's
// blocks into one at the end of the file, so no block of that person can
// stand before one in the editor's form.
std::vector<std::string> blockFormProblems(const std::vector<EntryBlock>& blocks) {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const auto& b : blocks) {
    // The closing empty line is what tells the two forms apart: a block that has one is taken for
    // the entry panel's, any other for the editor's.
    const bool deskForm = !b.lines.empty() && b.lines.back().empty();
    if (deskForm) {
      int text = 0;
      // The bound leaves out the closing empty line, which belongs to the form and is neither
      // counted nor reported.
      for (std::size_t k = 0; k + 1 < b.lines.size(); ++k) {
        if (!b.lines[k].empty()) {
          ++text;
        } else if (!(k == 1 && b.lines[0].rfind("~B", 0) == 0)) {
          problems.push_back(b.number + ": an empty line the entry panel would have dropped");
        }
      }
      // Only lines with text were counted, so the empty line after a heading does not use up one
      // of the ten.
      if (text > 10) problems.push_back(b.number + ": more lines than the entry panel has");
    } else if (seen.count(b.number)) {
      problems.push_back(b.number + ": an editor's block after another block of the same person");
    }
    // Added after the check, so that a block does not count as its own predecessor. Blocks of both
    // forms are added, since an editor's block may follow neither.
    seen.insert(b.number);
  }
  return problems;
}

// An empty list gives empty text. The tests can therefore compare with "", and a failure prints
// the problems themselves.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Gives each test its own platform. Files written through it are afterwards opened by their bare
// names.
class FamilyCheckTest : public ::testing::Test {
 protected:
  test::TestPlatform tp;
};

// The checker itself must see faults, or a clean report of it means nothing.
TEST_F(FamilyCheckTest, SeesWhatWouldMakeAReaderFrown) {
  // 1 and 2 are a couple with child 3; lines end with the 24th field.
  const std::string father = "1|3 FEB 1821|A|11 NOV 1889|A|||2|A|12 MAY 1845||||||||||||||\r\n";
  // Her record has no marriage, so in the cases that use it the marriage is known from the
  // husband's record alone and passes through allMarriages.
  const std::string mother = "2|8 AUG 1824|B|27 JAN 1880|A||||||||||||||||||\r\n";
  const std::string names = "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nC|3|20 JAN 1852|\r\n";
  // The expected piece is looked for in all problems joined together, as one change can set off
  // several. The child of 20 JAN 1822 is reported for the mother's age of -3, for the father's age
  // of 0 and for being born before the wedding.
  struct Case {
    const char* what;
    std::string gen, nam;
    const char* expected;  // a piece of the one problem, or null for none
  } cases[] = {
      {"a sound family", father + mother + "3|20 JAN 1852|A|||1|2|||||||||||||||||\r\n", names, nullptr},
      {"child born before the mother", father + mother + "3|20 JAN 1822|A|||1|2|||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nC|3|20 JAN 1822|\r\n", "only -3 at the birth"},
      {"child born after the mother died", father + mother + "3|20 JAN 1881|A|||1|2|||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nC|3|20 JAN 1881|\r\n", "after the mother's death"},
      {"child born before the marriage", father + mother + "3|20 JAN 1844|A|||1|2|||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nC|3|20 JAN 1844|\r\n", "before the parents married"},
      {"name index with another birth date", father + mother + "3|20 JAN 1852|A|||1|2|||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nC|3|21 JAN 1852|\r\n", "the name index says 21 JAN 1852"},
      {"the two records tell the marriage otherwise",
       father + "2|8 AUG 1824|B|27 JAN 1880|A|||1|A|13 MAY 1845||||||||||||||\r\n", names, "told otherwise"},
      {"a bride of twelve", father + "2|8 AUG 1833|B|27 JAN 1880|A||||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1833|\r\n", "married younger than 16"},
      {"dies at 130", "1|3 FEB 1821|A|11 NOV 1951|A||||||||||||||||||\r\n", "F|1|3 FEB 1821|\r\n",
       "older than 105"},
      {"a second wife while the first lives",
       "1|3 FEB 1821|A|11 NOV 1889|A|||2|A|12 MAY 1845|4|A|1 JUN 1860|||||||||||\r\n" + mother +
           "4|1 JAN 1830|A||||||||||||||||||||\r\n",
       "F|1|3 FEB 1821|\r\nM|2|8 AUG 1824|\r\nS|4|1 JAN 1830|\r\n", "married 4 while 2 was alive"},
      {"a date nobody can read", "1|SOMETIME|A||||||||||||||||||||\r\n", "F|1|SOMETIME|\r\n",
       "unreadable date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tp.writeFile("T.GEN", c.gen);
    tp.writeFile("T.NAM", c.nam);
    const auto problems = familyProblems(readFamily("T.GEN", "T.NAM"));
    if (!c.expected) {
      EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
  }
}

TEST_F(FamilyCheckTest, SeesHeadingsAndBlockFormsNoWriterWouldGive) {
  // MILLER stands in field 21, the second of the five items, and so belongs to the heading
  // OCCUPATION. The marriage is on record 1 only, which lets the first case test a heading under
  // person 2 that is merely implied.
  tp.writeFile("T.GEN",
               "1|3 FEB 1821|OLD MILL|||||2|ST. ALBAN|12 MAY 1845|||||||||||MILLER|||\r\n"
               "2|8 AUG 1824|BRAMBLE FORD||||||||||||||||||||\r\n");
  tp.writeFile("T.NAM", "ASHWORTH JONAS|1|3 FEB 1821|\r\nPRIOR HANNAH|2|8 AUG 1824|\r\n");
  const FamilyFiles family = readFamily("T.GEN", "T.NAM");
  const std::array<std::string, 5> items{"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", ""};
  // The first case must pass both checks. The others each break one rule, either of the headings
  // or of the block forms.
  struct Case {
    const char* what;
    std::string bytes;
    const char* expected;  // null: no problem
  } cases[] = {
      {"headings the record bears out",
       "\r\n|1\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nRegister.\r\n\r\n|\r\n"
       "\r\n|2\r\n~B DATE OF MARRIAGE: 12 MAY 1845 ~b\r\n\r\nImplied from the husband.\r\n\r\n|\r\n"
       "\r\n|1\r\n~B OCCUPATION: MILLER ~b\r\n\r\n~B SPOUSE: PRIOR HANNAH ~b\r\n\r\n|\r\n",
       nullptr},
      {"a value the record does not hold", "\r\n|1\r\n~B PLACE OF BIRTH: BRAMBLE FORD ~b\r\n\r\n|\r\n",
       "is not what the record holds"},
      {"a label the entry panel never writes", "\r\n|1\r\n~B MARRIAGE: ST. ALBAN ~b\r\n\r\n|\r\n",
       "is not what the record holds"},
      {"an empty line inside a panel block", "\r\n|1\r\nOne.\r\n\r\nTwo.\r\n\r\n|\r\n", "would have dropped"},
      {"eleven panel lines", "\r\n|1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n\r\n|\r\n",
       "more lines than"},
      {"an editor's block after the same person's", "\r\n|1\r\nPanel.\r\n\r\n|\r\n\r\n|1\r\nEditor.\r\n|\r\n",
       "after another block"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tp.writeFile("T.REF", c.bytes);
    std::vector<EntryBlock> blocks;
    auto f = platform::DosFile::open("T.REF", "r");
    ASSERT_NE(f, nullptr);
    EntryBlockReader reader(*f);
    EntryBlock b;
    while (reader.next(b)) blocks.push_back(b);
    auto problems = headingProblems(family, blocks, items);
    const auto form = blockFormProblems(blocks);
    // Both checkers run on each case and their findings are put together, so the sound case also
    // shows that neither of them objects without reason.
    problems.insert(problems.end(), form.begin(), form.end());
    if (!c.expected) {
      EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
      EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
  }
}

// Runs each test on a fresh copy of the shipped files, read by the same classes and functions the
// programs use.
class SampleSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : kFiles) {
      std::string bytes = test::readFile(shareDir() + "/" + f);
      // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
      // as such and not as a string of later errors.
      ASSERT_FALSE(bytes.empty()) << f << " is missing from " << shareDir();
      tp.writeFile(f, bytes);
    }
    // The settings are shared by the whole process and would otherwise carry over from an earlier
    // test. They must be loaded after the files are in place and before readNumbers, which takes
    // the file name from them.
    settings() = Settings{};
    loadSettings();
    numbers = readNumbers();
  }

  // The person numbers of .GEN in file order, read the way the programs read.
  std::vector<std::string> readNumbers() {
    std::vector<std::string> out;
    auto f = platform::DosFile::open(settings().personFile, "r");
    // The ASSERT macros work only in functions that return void. Helpers that return a value
    // record the failure and then leave by hand.
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    std::string field;
    for (;;) {
      // Only the first field of a line is kept. The loop below reads on until the line ends, so
      // that the next pass begins with a number again.
      FieldDelimiter d = readField(field, 6, *f);
      if (d == FieldDelimiter::end) break;
      out.push_back(field);
      while (d != FieldDelimiter::newline && d != FieldDelimiter::end) d = readField(field, 32, *f);
    }
    return out;
  }

  std::vector<NameEntry> readNames() {
    std::vector<NameEntry> out;
    auto f = platform::DosFile::open(settings().nameFile, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    for (;;) {
      NameEntry e;
      // The end of the file is looked for at the name only. The other three fields are read
      // without a check, so each line must have all four.
      if (readField(e.name, 31, *f) == FieldDelimiter::end) break;
      readField(e.number, 6, *f);
      readField(e.birthDate, 12, *f);
      readField(e.group, 2, *f);
      out.push_back(e);
    }
    return out;
  }

  std::vector<EntryBlock> readBlocks(const std::string& file) {
    std::vector<EntryBlock> out;
    auto f = platform::DosFile::open(file, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    EntryBlockReader reader(*f);
    EntryBlock b;
    while (reader.next(b)) out.push_back(b);
    return out;
  }

  // A person who is not found makes the test fail with the number shown, but a record is still
  // returned and the test goes on.
  PersonRecord load(const std::string& number) {
    PersonRecord p;
    EXPECT_EQ(people.findPerson(p, number), 1) << number;
    return p;
  }

  // The number goes in as a copy, because the lookup may change it. It coming back empty is taken
  // as no match, and the result is then empty text.
  std::string nameOf(const std::string& number) {
    std::string name, num = number;
    names.matchNameNumber(name, num);
    return num.empty() ? std::string() : name;
  }

  // Declared before the readers, so it is set up before them and taken down after them.
  test::TestPlatform tp;
  PersonFile people;
  NameIndex names;
  std::vector<std::string> numbers;
};

TEST_F(SampleSetTest, FilesAreDosTextInCodePage437) {
  for (const char* f : kFiles) {
    SCOPED_TRACE(f);
    const std::string b = tp.readFile(f);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b.substr(b.size() - 2), "\r\n") << "the last line is ended too";
    for (std::size_t k = 0; k < b.size(); ++k) {
      // char may be signed, and the accented letters above 127 would then be negative and fail the
      // test for control bytes.
      const auto c = static_cast<unsigned char>(b[k]);
      if (c == '\n') {
        ASSERT_TRUE(k > 0 && b[k - 1] == '\r') << "bare LF at " << k;
      }
      if (c == '\r') {
        ASSERT_TRUE(k + 1 < b.size() && b[k + 1] == '\n') << "bare CR at " << k;
      }
      // This also rules out byte 26, the end mark that some DOS programs put after a text.
      ASSERT_TRUE(c >= 32 || c == '\r' || c == '\n') << "control byte " << int(c) << " at " << k;
      ASSERT_NE(c, 255);
      // A UTF-8 lead byte followed by a continuation byte is a sign of
      // text saved in the wrong code page.
      if (c >= 0xC2 && c <= 0xF4 && k + 1 < b.size()) {
        // An e acute saved as UTF-8 would be C3 A9: the first byte lies in the range of lead
        // bytes, the second between 80 and BF, and the test stops there.
        const auto n = static_cast<unsigned char>(b[k + 1]);
        ASSERT_FALSE(n >= 0x80 && n <= 0xBF) << "UTF-8 sequence at " << k;
      }
    }
  }
  // Names are upper case, accented capitals included (code page 437:
  // \x90 E acute, \x9A U umlaut); running text keeps the small letters
  // (\x82 e acute, \x81 u umlaut).
  const std::string nam = tp.readFile("SAMPLE.NAM");
  // The literal is split because a hex escape takes in every hex digit that follows, so an E right
  // after \x90 would become part of the number. The L after \x9A is no hex digit and needs no
  // split.
  EXPECT_NE(nam.find("DUB\x90 REN\x90"
                     "E|"),
            std::string::npos);
  EXPECT_NE(nam.find("M\x9ALLER ANNA|"), std::string::npos);
  EXPECT_EQ(nam.find_first_of("\x81\x82"
                              "abcdefghijklmnopqrstuvwxyz"),
            std::string::npos)
      << "a small letter in a name";
  const std::string bio = tp.readFile("SAMPLE.BIO");
  EXPECT_NE(bio.find("Ren\x82"
                     "e Dub\x82"),
            std::string::npos);
  EXPECT_NE(bio.find("M\x81ller"), std::string::npos);
}

TEST_F(SampleSetTest, TheFamilyMakesSenseToAReader) {
  const FamilyFiles family = readFamily(settings().personFile, settings().nameFile);
  // The map holds each number once while the list holds one entry per line, so a doubled number
  // makes the sizes differ.
  EXPECT_EQ(family.records.size(), numbers.size());
  EXPECT_EQ(joined(familyProblems(family)), "");
  for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
    SCOPED_TRACE(file);
    const auto blocks = readBlocks(file);
    EXPECT_EQ(joined(headingProblems(family, blocks, settings().itemHeading)), "");
    EXPECT_EQ(joined(blockFormProblems(blocks)), "");
  }
}

TEST_F(SampleSetTest, ConfigurationSelectsTheSampleSet) {
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "SAMPLE");
  EXPECT_EQ(s.printerType, "0");
  EXPECT_EQ(s.itemHeading[0], "CAUSE OF DEATH");
  EXPECT_EQ(s.itemHeading[1], "OCCUPATION");
  EXPECT_EQ(s.itemHeading[2], "CHURCH AFFILIATION");
  EXPECT_EQ(s.itemHeading[3], "");
  EXPECT_EQ(s.itemHeading[4], "");
  EXPECT_EQ(s.printerAddsNewlines, "N");
  EXPECT_EQ(s.usaDateFormat, "N");
  EXPECT_EQ(s.monochrome, "N");
  EXPECT_EQ(s.outputDevice, "LPT1");
  EXPECT_EQ(s.personFile, "SAMPLE.GEN");
  const std::string cfg = tp.readFile("KINCFG.DAT"), dat = tp.readFile("SAMPLE.DAT");
  // The number of line breaks is the number of lines, since another test makes sure that the last
  // line is ended too.
  EXPECT_EQ(std::count(cfg.begin(), cfg.end(), '\n'), 11);
  EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 7);
}

TEST_F(SampleSetTest, EveryRecordHas24FieldsAndAUniqueNumber) {
  const std::string gen = tp.readFile("SAMPLE.GEN");
  std::size_t from = 0, lines = 0;
  while (from < gen.size()) {
    std::size_t end = gen.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = gen.substr(from, end - from);
    // 23 bars separate 24 fields. The raw text is counted here because the field reader would
    // accept a short line.
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 23) << line;
    from = end + 2;
    ++lines;
  }
  // The plain line count and the field reader must arrive at the same number of records, or the
  // reader has lost its place somewhere.
  ASSERT_EQ(numbers.size(), lines);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
  for (const auto& n : numbers) {
    SCOPED_TRACE(n);
    PersonRecord p = load(n);
    EXPECT_FALSE(p.birthDate.empty()) << "every recorded person has a date of birth";
    EXPECT_FALSE(p.birthPlace.empty());
  }
}

TEST_F(SampleSetTest, EveryNumberInTheRecordsIsKnownToTheNameIndex) {
  for (const auto& n : numbers) {
    SCOPED_TRACE("person " + n);
    PersonRecord p = load(n);
    std::vector<std::string> used{n, p.fatherNumber, p.motherNumber};
    for (const auto& s : p.spouseNumber) used.push_back(s);
    for (const auto& u : used) {
      if (!u.empty()) {
        EXPECT_FALSE(nameOf(u).empty()) << u << " has no name";
      }
    }
    // The birth date of the names window agrees with the record.
    std::string name, num = n;
    // The lookups in the loop above have moved the index on to a relative. The person is looked up
    // once more, so that entryBirthDate belongs to the right entry.
    names.matchNameNumber(name, num);
    EXPECT_EQ(names.entryBirthDate, p.birthDate) << name;
  }
}

TEST_F(SampleSetTest, NameIndexHoldsAboutSixtyPeopleSomeOnlyByName) {
  const auto entries = readNames();
  EXPECT_GE(entries.size(), 55u);
  EXPECT_LE(entries.size(), 70u);
  std::set<std::string> recorded(numbers.begin(), numbers.end()), indexed;
  int nameOnly = 0;
  for (const auto& e : entries) {
    EXPECT_TRUE(indexed.insert(e.number).second) << "number " << e.number << " twice";
    EXPECT_FALSE(e.name.empty());
    // Someone without a record is known to the index only. The last loop of the test checks the
    // other direction, that nobody with a record is absent from the index.
    if (!recorded.count(e.number)) ++nameOnly;
  }
  EXPECT_GE(nameOnly, 3) << "people known only to the name index";
  for (const auto& n : numbers) EXPECT_TRUE(indexed.count(n)) << n;
}

TEST_F(SampleSetTest, FamilyShapesTheListsNeed) {
  std::map<std::pair<std::string, std::string>, int> children;
  std::map<std::string, std::set<std::string>> mothersByFather;
  std::map<std::string, std::pair<std::string, std::string>> parents;
  int mostSpouses = 0;
  std::string mostMarried;
  int implied = 0;
  for (const auto& n : numbers) {
    PersonRecord p = load(n);
    if (!p.fatherNumber.empty() && !p.motherNumber.empty()) {
      ++children[{p.fatherNumber, p.motherNumber}];
      mothersByFather[p.fatherNumber].insert(p.motherNumber);
    }
    parents[n] = {p.fatherNumber, p.motherNumber};
    // Must come before the spouses are counted: it adds to p the marriages that only the other
    // record tells, and its return value is summed up as their number.
    implied += people.addImpliedSpouses(p, n);
    int spouses = 0;
    for (const auto& s : p.spouseNumber) spouses += !s.empty();
    // Only a higher count replaces the holder, so if two people had equally many spouses the first
    // in the file would be named.
    if (spouses > mostSpouses) mostSpouses = spouses, mostMarried = n;
  }
  int largest = 0;
  for (const auto& [couple, count] : children) largest = std::max(largest, count);
  EXPECT_EQ(largest, 10) << "a family of ten children pages the lists";
  EXPECT_EQ(mostSpouses, 3) << "a person with three spouses";
  EXPECT_EQ(nameOf(mostMarried), "ASHWORTH JONAS");
  std::size_t mostMothers = 0;
  for (const auto& [father, mothers] : mothersByFather) mostMothers = std::max(mostMothers, mothers.size());
  EXPECT_EQ(mostMothers, 3u) << "half-siblings by three mothers";
  EXPECT_GE(implied, 1) << "a marriage entered on one record only shows on both";

  // Five generations from the oldest to the youngest.
  std::function<int(const std::string&)> depth = [&](const std::string& n) {
    // A number that is not a key, the empty one included, counts 0. Someone without parents
    // therefore counts 1, a child of such a person 2, and so on up the longer of the two lines.
    // The recursion relies on nobody being their own ancestor.
    auto it = parents.find(n);
    if (it == parents.end()) return 0;
    return 1 + std::max(depth(it->second.first), depth(it->second.second));
  };
  int deepest = 0;
  for (const auto& n : numbers) deepest = std::max(deepest, depth(n));
  EXPECT_EQ(deepest, 5);
}

TEST_F(SampleSetTest, EntryBlocksInBothFormsBelongToKnownPeople) {
  for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
    SCOPED_TRACE(file);
    const auto blocks = readBlocks(file);
    ASSERT_GE(blocks.size(), 8u);
    int deskForm = 0, editorForm = 0, headings = 0;
    std::map<std::string, int> perPerson;
    for (const auto& b : blocks) {
      EXPECT_FALSE(nameOf(b.number).empty()) << b.number;
      // Fatal, because the next statement looks at the last line, and back() on an empty list is
      // undefined.
      ASSERT_FALSE(b.lines.empty());
      (b.lines.back().empty() ? deskForm : editorForm)++;
      ++perPerson[b.number];
      for (const auto& l : b.lines) {
        EXPECT_LE(l.size(), 70u) << l;
        if (l.rfind("~B ", 0) == 0) {
          ++headings;
          EXPECT_GE(l.size(), 6u);
          EXPECT_EQ(l.substr(l.size() - 3), " ~b") << l;
          EXPECT_NE(l.find(": "), std::string::npos) << l;
        }
      }
    }
    EXPECT_GE(deskForm, 1);
    EXPECT_GE(editorForm, 1);
    int spread = 0;
    // The highest number of blocks that one person has in this file.
    for (const auto& [n, count] : perPerson) spread = std::max(spread, count);
    EXPECT_GE(spread, 2) << "someone's entries are spread over the file";
    if (file == settings().referenceFile) {
      EXPECT_GE(headings, 5);
    }
  }
  // A reference heading is followed by the empty line that the entry panel writes.
  const auto refs = readBlocks(settings().referenceFile);
  ASSERT_FALSE(refs.empty());
  // at() throws if the block is too short, which fails the test, where a plain index would read
  // past the end.
  EXPECT_EQ(refs[0].lines.at(0), "~B PLACE OF BIRTH: OLD MILL ~b");
  EXPECT_EQ(refs[0].lines.at(1), "");
}

TEST_F(SampleSetTest, AddressBookWithAndWithoutMemo) {
  auto f = platform::DosFile::open(settings().addressFile, "r");
  ASSERT_NE(f, nullptr);
  AddressLine a;
  int withMemo = 0, without = 0, lines = 0;
  std::map<std::string, int> perPerson;
  while (readAddressLine(*f, a)) {
    ++lines;
    EXPECT_FALSE(nameOf(a.number).empty()) << a.number;
    // load also demands a record, so someone known only to the name index may not stand in the
    // address book either.
    EXPECT_TRUE(load(a.number).deathDate.empty()) << a.number << " has an address but has died";
    EXPECT_FALSE(a.labelName.empty());
    EXPECT_FALSE(a.city.empty());
    (a.hasMemo ? withMemo : without)++;
    ++perPerson[a.number];
  }
  EXPECT_GE(lines, 5);
  EXPECT_GE(withMemo, 2);
  EXPECT_GE(without, 2);
  int most = 0;
  for (const auto& [n, c] : perPerson) most = std::max(most, c);
  EXPECT_EQ(most, 2) << "a person with two addresses";
}

TEST_F(SampleSetTest, BibliographyIsPlainTextWithTheEditorsMargin) {
  const std::string b = tp.readFile("SAMPLE.BBL");
  EXPECT_EQ(b.find('|'), std::string::npos);
  std::size_t from = 0;
  int lines = 0;
  while (from < b.size()) {
    std::size_t end = b.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(b.compare(from, 5, "     "), 0) << b.substr(from, end - from);
    // The length includes the margin of five blanks, which leaves 70 characters for the text. An
    // empty line would fail the margin check above.
    EXPECT_LE(end - from, 75u);
    from = end + 2;
    ++lines;
  }
  EXPECT_GE(lines, 5);
}

// ---- generated data sets (tools/makeDataSet) ----

class GeneratedSetTest : public ::testing::Test {
 protected:
  // Writes a complete set named BIG into dir and refills summary. The configuration is written
  // along with it, so that loadSettings can then find the set. The result is returned so that
  // callers can stop with a fatal check, which this function cannot make itself.
  bool generate(int people, std::uint64_t seed, const std::string& dir) {
    tools::DataSetOptions o;
    o.people = people;
    o.seed = seed;
    o.dir = dir;
    o.base = "BIG";
    o.writeConfig = true;
    std::string error;
    bool ok = tools::writeDataSet(o, summary, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  test::TestPlatform tp;
  tools::DataSetSummary summary;
};

TEST_F(GeneratedSetTest, SameSeedSameBytesOtherSeedOtherBytes) {
  const std::string a = tp.path("A"), b = tp.path("B"), c = tp.path("C");
  // The directories are made before the generator is asked to write into them.
  for (const auto& d : {a, b, c}) std::filesystem::create_directory(d);
  ASSERT_TRUE(generate(2500, 7, a));
  ASSERT_TRUE(generate(2500, 7, b));
  ASSERT_TRUE(generate(2500, 8, c));
  for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR"}) {
    SCOPED_TRACE(ext);
    const std::string x = test::readFile(a + "/BIG" + ext);
    // Two empty files would compare as equal, so that is ruled out before the bytes are compared.
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, test::readFile(b + "/BIG" + ext));
    EXPECT_NE(x, test::readFile(c + "/BIG" + ext));
  }
}

TEST_F(GeneratedSetTest, FullSizeSetHoldsTogether) {
  // Written straight into the platform's directory, where the readers look for bare file names.
  ASSERT_TRUE(generate(9999, 1, tp.dir()));
  settings() = Settings{};
  loadSettings();
  ASSERT_EQ(settings().personFile, "BIG.GEN");

  // Every byte is DOS text.
  for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".BBL", ".DAT"}) {
    SCOPED_TRACE(ext);
    const std::string bytes = tp.readFile(std::string("BIG") + ext);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const auto ch = static_cast<unsigned char>(bytes[k]);
      if (ch == '\n') {
        ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << k;
      } else if (ch == '\r') {
        ASSERT_TRUE(k + 1 < bytes.size() && bytes[k + 1] == '\n') << k;
      } else {
        ASSERT_GE(ch, 32) << k;
      }
    }
  }

  // Upper-case names with accented capitals; small accented letters in
  // running text.
  const std::string nam = tp.readFile("BIG.NAM"), bio = tp.readFile("BIG.BIO");
  EXPECT_NE(nam.find_first_of("\x90\x9A"), std::string::npos);
  EXPECT_EQ(nam.find_first_of("\x81\x82"), std::string::npos);
  EXPECT_NE(bio.find_first_of("\x81\x82"), std::string::npos);

  // Created only now, when the generated files and the settings that name them are in place.
  NameIndex names;
  PersonFile people;
  EXPECT_EQ(names.nextPersonNumber(), 0) << "the set takes every number from 1 to 9999";
  EXPECT_EQ(summary.people, 9999);
  EXPECT_GT(summary.nameOnly, 0);
  // Everybody either has a record or is known by name only, so the two counts must add up to the
  // whole.
  EXPECT_EQ(summary.records + summary.nameOnly, 9999);

  // Works on a copy of the number, which the lookup may empty when there is no match.
  auto known = [&](const std::string& n) {
    std::string name, num = n;
    names.matchNameNumber(name, num);
    return !num.empty() && !name.empty();
  };
  const std::string gen = tp.readFile("BIG.GEN");
  std::size_t from = 0;
  int lines = 0, spouses = 0, maxChildren = 0, multiMarried = 0;
  std::map<std::string, int> children;
  while (from < gen.size()) {
    const std::size_t end = gen.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = gen.substr(from, end - from);
    from = end + 2;
    ++lines;
    ASSERT_EQ(std::count(line.begin(), line.end(), '|'), 23) << line;
    const std::string number = line.substr(0, line.find('|'));
    PersonRecord p;
    // Each line of the raw file is looked up again by its number, so this covers finding every
    // single record and not just reading through them.
    ASSERT_EQ(people.findPerson(p, number), 1) << number;
    int mine = 0;
    const std::string used[] = {number,
                                p.fatherNumber,
                                p.motherNumber,
                                p.spouseNumber[0],
                                p.spouseNumber[1],
                                p.spouseNumber[2],
                                p.spouseNumber[3]};
    for (const auto& n : used) {
      if (!n.empty()) {
        ASSERT_TRUE(known(n)) << n << " in the record of " << number;
      }
    }
    for (const auto& s : p.spouseNumber) mine += !s.empty();
    // Counts spouse slots as the records hold them, without the implied ones. A couple told on
    // both records counts twice.
    spouses += mine;
    multiMarried += mine >= 2;
    if (!p.fatherNumber.empty()) {
      // The count goes up and is compared in one step. The stroke in the key keeps couples apart:
      // 1 with 23 and 12 with 3 would otherwise both read "123".
      maxChildren = std::max(maxChildren, ++children[p.fatherNumber + "/" + p.motherNumber]);
    }
  }
  EXPECT_EQ(lines, summary.records);
  EXPECT_GT(spouses, 3000);
  EXPECT_GT(multiMarried, 10) << "remarriages";
  EXPECT_GE(maxChildren, 10) << "large families";

  for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
    SCOPED_TRACE(file);
    auto f = platform::DosFile::open(file, "r");
    ASSERT_NE(f, nullptr);
    EntryBlockReader reader(*f);
    EntryBlock b;
    int blocks = 0, desk = 0;
    // Hides the PersonFile of the same name inside this loop. It holds each person once, however
    // many blocks they have.
    std::set<std::string> people;
    while (reader.next(b)) {
      ++blocks;
      people.insert(b.number);
      desk += !b.lines.empty() && b.lines.back().empty();
      ASSERT_TRUE(known(b.number)) << b.number;
      for (const auto& l : b.lines) ASSERT_LE(l.size(), 70u) << l;
    }
    EXPECT_EQ(blocks, file == settings().biographyFile ? summary.biographyBlocks : summary.referenceBlocks);
    EXPECT_GT(desk, 0);
    EXPECT_LT(desk, blocks) << "both block forms";
    // The division is a whole-number one and gives 4999, so at least 5000 different people are
    // needed.
    EXPECT_GT(people.size(), 9999u / 2) << "entries for most people";
  }

  auto adr = platform::DosFile::open(settings().addressFile, "r");
  ASSERT_NE(adr, nullptr);
  AddressLine a;
  int addresses = 0, memos = 0;
  std::set<std::string> addressed;
  while (readAddressLine(*adr, a)) {
    ++addresses;
    addressed.insert(a.number);
    // hasMemo adds 1 or 0. The two checks below then make sure that lines with and without a memo
    // both occur.
    memos += a.hasMemo;
    ASSERT_TRUE(known(a.number)) << a.number;
  }
  EXPECT_EQ(addresses, summary.addressLines);
  EXPECT_GT(memos, 0);
  EXPECT_LT(memos, addresses);
  EXPECT_GT(addressed.size(), 9999u / 2) << "most people in the address book";
}

// The generated families must read as believably as the sample: the
// benchmarks and tests that use them stand for a real user's files.
TEST_F(GeneratedSetTest, GeneratedFamiliesMakeSenseToAReader) {
  for (std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each seed writes over the set of the one before in the same directory, so the settings and
    // the family are read anew in every round.
    ASSERT_TRUE(generate(9999, seed, tp.dir()));
    settings() = Settings{};
    loadSettings();
    const FamilyFiles family = readFamily(settings().personFile, settings().nameFile);
    // A doubled number would leave fewer entries in the map than the generator says it wrote.
    EXPECT_EQ(static_cast<int>(family.records.size()), summary.records);
    // With thousands of people one fault in the generator can repeat endlessly, so a failure shows
    // 20 problems at most. An empty list still gives empty text.
    auto firstFew = [](std::vector<std::string> p) {
      if (p.size() > 20) p.resize(20);
      return joined(p);
    };
    EXPECT_EQ(firstFew(familyProblems(family)), "");
    int headings = 0;
    for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
      SCOPED_TRACE(file);
      std::vector<EntryBlock> blocks;
      auto f = platform::DosFile::open(file, "r");
      ASSERT_NE(f, nullptr);
      EntryBlockReader reader(*f);
      EntryBlock b;
      while (reader.next(b)) {
        blocks.push_back(b);
        // Counted so that the check after this loop can show that the heading checker had
        // something to judge. Without headings it would pass with nothing tested.
        for (const auto& l : b.lines) headings += l.rfind("~B ", 0) == 0;
      }
      EXPECT_EQ(firstFew(headingProblems(family, blocks, settings().itemHeading)), "");
      EXPECT_EQ(firstFew(blockFormProblems(blocks)), "");
    }
    EXPECT_GT(headings, 1000);

    auto adr = platform::DosFile::open(settings().addressFile, "r");
    ASSERT_NE(adr, nullptr);
    AddressLine a;
    while (readAddressLine(*adr, a)) {
      auto r = family.records.find(a.number);
      // Fatal, because the next line reads the record through this iterator.
      ASSERT_NE(r, family.records.end()) << a.number;
      EXPECT_EQ(r->second.death, "") << a.number << " has an address but has died";
    }
  }
}

}  // namespace
}  // namespace rw
