/*
 * Checks a family for gaps and contradictions and prints what it finds under one heading a rule. A
 * Checker first takes each person with a record through the checks on dates, parents and children,
 * then makes three passes over the whole family for loops, ends of lines and duplicates. All of
 * them add to one list, which is sorted by rule and person before looseEndsDocument turns it into
 * text.
 */
#include "reports/looseEnds.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "reports/lineage.h"
#include "reports/reportText.h"
#include "store/dateReckoning.h"

namespace rw::reports {
namespace {

struct RuleText {
  LooseEndRule rule;
  const char* heading;
};
// Looked up by rule, so the order of the rows does not set the order of the report. A rule without
// a row would print its lines with no heading.
constexpr RuleText kHeadings[] = {
    {LooseEndRule::noBirthDate, "NO BIRTH DATE"},
    {LooseEndRule::noParents, "NO PARENTS"},
    {LooseEndRule::noRecord, "A NAME WITH NO RECORD"},
    {LooseEndRule::unreadableDate, "DATES THAT CANNOT BE READ"},
    {LooseEndRule::bornAfterDeath, "BORN AFTER DEATH"},
    {LooseEndRule::marriedYoung, "MARRIED VERY YOUNG"},
    {LooseEndRule::marriedOld, "MARRIED VERY OLD"},
    {LooseEndRule::motherYoung, "A VERY YOUNG MOTHER"},
    {LooseEndRule::motherOld, "A VERY OLD MOTHER"},
    {LooseEndRule::fatherYoung, "A VERY YOUNG FATHER"},
    {LooseEndRule::fatherOld, "A VERY OLD FATHER"},
    {LooseEndRule::aliveTooLong, "ALIVE FOR VERY LONG, NO DEATH TOLD"},
    {LooseEndRule::childrenFarApart, "CHILDREN FAR APART"},
    {LooseEndRule::bornAfterParentDied, "BORN AFTER A PARENT'S DEATH"},
    {LooseEndRule::ownAncestor, "ONE'S OWN ANCESTOR (A LOOP IN THE PARENTS)"},
    {LooseEndRule::endOfLine, "END-OF-LINE ANCESTORS"},
    {LooseEndRule::possibleDuplicate, "POSSIBLE DUPLICATES"},
};

std::optional<DaySpan> spanOf(const std::optional<StoredDate>& d) {
  if (!d) return std::nullopt;
  return daySpan(*d);
}

class Checker {
 public:
  Checker(const Family& family, const ReportOptions& options, const LooseEndLimits& limits)
      : family_(family), options_(options), limits_(limits) {}

  std::vector<LooseEnd> run() {
    for (const Person& p : family_.people()) {
      // person() and the checks it calls dereference record, so people without one must stop here.
      // One who has no name either gives no line.
      if (!p.record) {
        if (!p.name.empty()) add(LooseEndRule::noRecord, p.number, "");
        continue;
      }
      person(p);
    }
    ownAncestors();
    endOfLine();
    duplicates();
    // Grouped by rule in enum order, which looseEndsDocument needs to open each heading once.
    // Being stable, the sort keeps several lines of one rule and person in the order they were
    // found.
    std::stable_sort(out_.begin(), out_.end(), [](const LooseEnd& a, const LooseEnd& b) {
      return a.rule != b.rule ? a.rule < b.rule : a.person < b.person;
    });
    // out_ is a member and would be copied without the move. It is left spent, so run() is for one
    // call.
    return std::move(out_);
  }

 private:
  void add(LooseEndRule rule, int person, std::string what) { out_.push_back({rule, person, std::move(what)}); }

  void readable(const Person& p, const char* field, const std::string& text) {
    if (!text.empty() && !readStoredDate(text, family_.usaDates()))
      add(LooseEndRule::unreadableDate, p.number, std::string(field) + " \"" + text + "\"");
  }

  void person(const Person& p) {
    const PersonRecord& r = *p.record;
    if (r.birthDate.empty()) add(LooseEndRule::noBirthDate, p.number, "");
    if (!p.father && !p.mother) add(LooseEndRule::noParents, p.number, "");
    readable(p, "birth", r.birthDate);
    // Texts that stand for a death without a date would otherwise be told as unreadable.
    if (!isUndatedDeath(r.deathDate)) readable(p, "death", r.deathDate);
    for (const std::string& d : r.marriageDate)
      if (!isUndatedMarriage(d)) readable(p, "marriage", d);
    const auto birth = spanOf(p.birth), death = spanOf(p.death);
    if (birth && death && surelyBefore(*death, *birth))
      add(LooseEndRule::bornAfterDeath, p.number, "b. " + r.birthDate + ", d. " + r.deathDate);
    // Any text in the death date or place, even an unreadable date, counts as a death told. Today
    // goes in as a span of one day, since the helper compares spans.
    if (birth && r.deathDate.empty() && r.deathPlace.empty() &&
        surelyAfterBirthday(*birth, {options_.today, options_.today}, limits_.aliveAfter))
      add(LooseEndRule::aliveTooLong, p.number, "b. " + r.birthDate + ", over " + std::to_string(limits_.aliveAfter));
    if (birth) {
      for (const Marriage& m : p.marriages) {
        const auto when = readStoredDate(m.date, family_.usaDates());
        if (!when) continue;
        const DaySpan w = daySpan(*when);
        const std::string with = " at the marriage to #" + std::to_string(m.spouse) + " on " + m.date;
        if (surelyBeforeBirthday(*birth, w, limits_.marriedBefore))
          add(LooseEndRule::marriedYoung, p.number, "under " + std::to_string(limits_.marriedBefore) + with);
        if (surelyAfterBirthday(*birth, w, limits_.marriedAfter))
          add(LooseEndRule::marriedOld, p.number, "over " + std::to_string(limits_.marriedAfter) + with);
      }
    }
    parentsAtBirth(p);
    childrenApart(p);
  }

  void parentsAtBirth(const Person& child) {
    const auto birth = spanOf(child.birth);
    if (!birth) return;
    const std::string at = " at the birth of #" + std::to_string(child.number) + " (" + child.record->birthDate + ")";
    // Runs once for each known parent. Ages are told under the parent, a birth after the parent's
    // death under the child.
    auto check = [&](int parent, bool mother) {
      const Person* p = family_.find(parent);
      if (!p || !p->record) return;
      const int before = mother ? limits_.motherBefore : limits_.fatherBefore;
      const int after = mother ? limits_.motherAfter : limits_.fatherAfter;
      if (const auto b = spanOf(p->birth)) {
        if (surelyBeforeBirthday(*b, *birth, before))
          add(mother ? LooseEndRule::motherYoung : LooseEndRule::fatherYoung, parent,
              "under " + std::to_string(before) + at);
        if (surelyAfterBirthday(*b, *birth, after))
          add(mother ? LooseEndRule::motherOld : LooseEndRule::fatherOld, parent, "over " + std::to_string(after) + at);
      }
      if (const auto d = spanOf(p->death)) {
        // A father may die before his child is born; a mother may not.
        DaySpan last = *d;
        // Only the latest day moves. The year must be carried before the month is folded back:
        // with 9 months, a death on 31 May 1900 gives month 14, so the year becomes 1901 and the
        // month 2, and day 31 is cut to 28.
        if (!mother) {
          const DayDate day = dayDate(d->latest);
          int month = day.month + limits_.fatherDiedMonths, year = day.year;
          year += (month - 1) / 12;
          month = (month - 1) % 12 + 1;
          // A span that is open at its end has no last day to move and stays as it is.
          if (d->latest < kFarFuture) last.latest = dayNumber(year, month, std::min(day.day, daysInMonth(year, month)));
        }
        if (surelyBefore(last, *birth))
          add(LooseEndRule::bornAfterParentDied, child.number,
              std::string(mother ? "mother" : "father") + " #" + std::to_string(parent) + " d. " +
                  p->record->deathDate + ", child b. " + child.record->birthDate);
      }
    };
    if (child.father) check(child.father, false);
    if (child.mother) check(child.mother, true);
  }

  void childrenApart(const Person& p) {
    std::optional<DaySpan> first, last;
    int firstChild = 0, lastChild = 0;
    for (int c : p.children) {
      const Person* child = family_.find(c);
      const auto b = child ? spanOf(child->birth) : std::nullopt;
      if (!b) continue;
      // first gets the smallest latest day and last the greatest earliest day, so a vague date
      // cannot stretch the gap. A child born on 1 June 1900 comes before one born some day in
      // 1900, whose latest day is 31 December.
      if (!first || b->latest < first->latest) first = b, firstChild = c;
      if (!last || b->earliest > last->earliest) last = b, lastChild = c;
    }
    if (first && last && surelyAfterBirthday(*first, *last, limits_.childrenApart))
      add(LooseEndRule::childrenFarApart, p.number,
          "children #" + std::to_string(firstChild) + " and #" + std::to_string(lastChild) + " more than " +
              std::to_string(limits_.childrenApart) + " years apart");
  }

  // Everyone on a father or mother line that comes back to him, his own
  // parent included: the other reports stop such a line, this one tells it.
  void ownAncestors() {
    std::set<int> told;
    std::unordered_map<int, int> state;  // 1 on the walk, 2 done
    for (const Person& p : family_.people()) {
      // Someone entered as his own parent is found from the number fields of the record, apart
      // from the walk, which goes by father and mother. told is a set, so being found both ways
      // still gives one line.
      if (p.record && (personNumber(p.record->fatherNumber) == p.number ||
                       personNumber(p.record->motherNumber) == p.number))
        told.insert(p.number);
      if (state[p.number] != 0) continue;
      state[p.number] = 1;
      std::vector<std::pair<int, int>> walk{{p.number, 0}};  // person, parents tried
      while (!walk.empty()) {
        const int n = walk.back().first;
        // Counts the visits to the top of the walk: 0 tries the father, 1 the mother, 2 leaves
        // him. Both values are copied out because the push_back below may move the elements.
        const int tried = walk.back().second++;
        const Person* q = family_.find(n);
        if (tried < 2) {
          const int up = q ? (tried == 0 ? q->father : q->mother) : 0;
          if (up == 0) continue;
          int& s = state[up];
          if (s == 0) {
            s = 1;
            walk.push_back({up, 0});
          } else if (s == 1) {
            // Back to someone still on the walk: all from there on are in the loop.
            for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
              // With the walk at 5, 7, 9 and 7 again as the father of 9, this tells 9 and 7 and
              // stops; 5 only leads into the loop.
              told.insert(it->first);
              if (it->first == up) break;
            }
          }
          continue;
        }
        // Once done he no longer counts as on the walk, so two children who share a parent are not
        // taken for a loop.
        state[n] = 2;
        walk.pop_back();
      }
    }
    for (int n : told) add(LooseEndRule::ownAncestor, n, "");
  }

  void endOfLine() {
    if (!options_.person) return;
    for (const AncestorEntry& e : ancestorEntries(family_, options_.person, generationsFor(options_))) {
      const Person* p = family_.find(e.person);
      // Left out are repeats, the chosen person himself and anyone with a known parent, so a line
      // cut short by the generation limit is no end. A number that find does not know does count
      // as one.
      if (e.see || e.number == 1 || (p && (p->father || p->mother))) continue;
      add(LooseEndRule::endOfLine, e.person, "ancestor " + std::to_string(e.number));
    }
  }

  // The same name; the same surname and first given name with the same
  // birth year makes a stronger case (also for "SMITH JOHN" and "SMITH JOHN W").
  void duplicates() {
    std::map<std::string, std::vector<int>> byName, byYear;
    for (const Person& p : family_.people()) {
      // People without a name would otherwise all meet under the empty name.
      if (p.name.empty()) continue;
      byName[p.name].push_back(p.number);
      if (!p.birth) continue;
      const auto first = p.name.find(' ');
      // Finds the end of the second word: SMITH JOHN W born in 1850 goes under SMITH JOHN|1850,
      // beside a SMITH JOHN of that year. With fewer than two blanks this is npos, and substr
      // takes the whole name.
      const auto second = first == std::string::npos ? first : p.name.find(' ', first + 1);
      byYear[p.name.substr(0, second) + '|' + std::to_string(p.birth->date.year)].push_back(p.number);
    }
    std::unordered_map<int, bool> sameYear;
    for (const auto& [key, numbers] : byYear)
      if (numbers.size() > 1)
        for (int n : numbers) sameYear[n] = true;
    auto list = [](const std::vector<int>& numbers) {
      std::string out;
      for (int n : numbers) out += (out.empty() ? "#" : ", #") + std::to_string(n);
      return out;
    };
    for (const auto& [name, numbers] : byName) {
      if (numbers.size() < 2) continue;
      const bool year = std::any_of(numbers.begin(), numbers.end(), [&](int n) { return sameYear.count(n) > 0; });
      add(LooseEndRule::possibleDuplicate, numbers[0],
          "the name " + name + ": " + list(numbers) + (year ? ", born in the same year" : ""));
    }
    for (const auto& [key, numbers] : byYear) {
      if (numbers.size() < 2) continue;
      // Told above when they all share one name.
      const std::string& name = family_.find(numbers[0])->name;
      if (std::all_of(numbers.begin(), numbers.end(), [&](int n) { return family_.find(n)->name == name; })) continue;
      add(LooseEndRule::possibleDuplicate, numbers[0],
          "born in " + key.substr(key.find('|') + 1) + ", " + key.substr(0, key.find('|')) + ": " + list(numbers));
    }
  }

  // Held by reference, so the caller's objects must outlive the checker; looseEnds makes, runs and
  // drops it in one expression.
  const Family& family_;
  const ReportOptions& options_;
  const LooseEndLimits& limits_;
  std::vector<LooseEnd> out_;
};

}  // namespace

std::vector<LooseEnd> looseEnds(const Family& family, const ReportOptions& options, const LooseEndLimits& limits) {
  return Checker(family, options, limits).run();
}

std::string looseEndsDocument(const Family& family, const ReportOptions& options) {
  std::string doc;
  std::optional<LooseEndRule> rule;
  for (const LooseEnd& e : looseEnds(family, options)) {
    if (rule != e.rule) {
      rule = e.rule;
      for (const RuleText& t : kHeadings)
        if (t.rule == e.rule) doc += (doc.empty() ? "~B" : "\n~B") + std::string(t.heading) + "~b\n";
    }
    std::string line = "  " + fitted("#" + std::to_string(e.person), 7) + plainText(family.nameOf(e.person));
    if (!e.what.empty()) line += "  " + plainText(e.what);
    doc += wrapped(line, 9);
  }
  if (doc.empty()) doc = "Nothing to report.\n";
  // The heading goes in before the first of these only, as each later turn finds it already in
  // doc.
  for (const std::string& u : family.unreadableNumbers())
    if (doc.find("~BNUMBERS THAT NAME NOBODY~b") == std::string::npos) doc += "\n~BNUMBERS THAT NAME NOBODY~b\n  " + plainText(u) + '\n';
    else doc += "  " + plainText(u) + '\n';
  return doc;
}

}  // namespace rw::reports
