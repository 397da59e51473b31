/*
 * Turns the parent and child links of a Family into two flat lists, ancestors by generation and
 * descendants depth first, and prints either list as a report. The list functions walk the family
 * and mark a person met again; the document functions run down the entries in that order, label
 * them as the options allow and close with the section gathered in Unfollowed.
 */
#include "reports/lineage.h"

#include <algorithm>
#include <unordered_map>

#include "reports/reportText.h"

namespace rw::reports {

std::vector<AncestorEntry> ancestorEntries(const Family& family, int person, int generations) {
  std::vector<AncestorEntry> out;
  std::unordered_map<int, std::uint64_t> first;  // person -> first number
  std::vector<AncestorEntry> level{{1, 1, person, 0}};
  for (int g = 1; g <= generations && !level.empty(); ++g) {
    std::vector<AncestorEntry> next;
    for (AncestorEntry e : level) {
      // emplace leaves an existing entry alone, so a repeat gets the lower number under which the
      // person was first listed. Nobody is expanded twice, which also ends a loop in the data.
      auto [it, fresh] = first.emplace(e.person, e.number);
      if (!fresh) e.see = it->second;
      out.push_back(e);
      if (!fresh) continue;  // his ancestors are listed under the first number
      const Person* p = family.find(e.person);
      // A number that find does not know is still listed; it just has no parents to follow.
      if (!p) continue;
      // Since n gives 2n and 2n + 1, next stays in number order: entries 2 and 3 give 4, 5, 6 and
      // 7. An unknown parent (0) leaves a gap in the numbers.
      if (p->father) next.push_back({2 * e.number, g + 1, p->father, 0});
      if (p->mother) next.push_back({2 * e.number + 1, g + 1, p->mother, 0});
    }
    level = std::move(next);
  }
  return out;
}

std::vector<DescendantEntry> descendantEntries(const Family& family, int person, int generations) {
  std::vector<DescendantEntry> out;
  std::unordered_map<int, std::string> first;
  // An explicit stack: a set may be deeper than a call stack likes.
  struct Frame {
    int person;
    std::string number;
    int generation;
  };
  std::vector<Frame> stack{{person, "1", 1}};
  while (!stack.empty()) {
    Frame f = std::move(stack.back());
    stack.pop_back();
    DescendantEntry e{f.number, f.generation, f.person, {}};
    // Noted when popped, not when pushed, so the first number is the one that stands higher in the
    // list.
    auto [it, fresh] = first.emplace(f.person, f.number);
    if (!fresh) e.see = it->second;
    out.push_back(e);
    if (!fresh || f.generation >= generations) continue;
    const Person* p = family.find(f.person);
    if (!p) continue;
    // Pushed last child first, since the stack hands back the newest: of three children 1.3, 1.2
    // and 1.1 go on, and 1.1 with its whole line comes off before 1.2.
    for (std::size_t k = p->children.size(); k-- > 0;)
      stack.push_back({p->children[k], f.number + "." + std::to_string(k + 1), f.generation + 1});
  }
  return out;
}

namespace {

// The tests go from knowing nothing of the number to lacking only its name, and only the first
// that holds is told.
void noteMissing(const Family& family, int n, Unfollowed& unfollowed) {
  const Person* p = family.find(n);
  if (!p)
    unfollowed.add("number " + std::to_string(n) + " is nobody in the name index or the person file");
  else if (!p->record)
    unfollowed.add(family.label(n) + " has no record in the person file");
  else if (p->name.empty())
    unfollowed.add("number " + std::to_string(n) + " has a record but no name in the name index");
}

std::string facts(const Family& family, int n, const ReportOptions& options) {
  const Person* p = family.find(n);
  if (!p || shownOf(family, *p, options) != Shown::everything) return {};
  return lifeLine(*p);
}

}  // namespace

std::string ancestorDocument(const Family& family, const ReportOptions& options) {
  Unfollowed unfollowed;
  std::string doc;
  int generation = 0;
  for (const AncestorEntry& e : ancestorEntries(family, options.person, generationsFor(options))) {
    if (e.generation != generation) {
      generation = e.generation;
      doc += (generation > 1 ? "\n" : "") + std::string("~BGENERATION ") + std::to_string(generation) + "~b\n";
    }
    noteMissing(family, e.person, unfollowed);
    std::string line = fitted(std::to_string(e.number) + ".", 8) + personLabel(family, e.person, options);
    if (e.see) {
      line += "  see " + std::to_string(e.see);
    } else if (const std::string f = facts(family, e.person, options); !f.empty()) {
      line += "  " + f;
    }
    doc += wrapped(line, 10);
  }
  return doc + unfollowed.section();
}

std::string descendantDocument(const Family& family, const ReportOptions& options) {
  Unfollowed unfollowed;
  std::string doc;
  for (const DescendantEntry& e : descendantEntries(family, options.person, generationsFor(options))) {
    noteMissing(family, e.person, unfollowed);
    // Indented two columns a generation, at most 20, so that deep lists stay readable.
    const std::string indent(static_cast<std::size_t>(std::min(e.generation - 1, 10) * 2), ' ');
    std::string line = fitted(std::to_string(e.generation), 3) + indent + e.number + "  " +
                       personLabel(family, e.person, options);
    if (!e.see.empty()) {
      doc += wrapped(line + "  see " + e.see, indent.size() + 5);
      continue;
    }
    doc += wrapped(line, indent.size() + 5);
    // Facts and spouses start under the name: for number 1.2 in generation 2 that is 3 + 2 + 3 + 2
    // = 10 blanks.
    const std::string more = "   " + indent + std::string(e.number.size() + 2, ' ');
    if (const std::string f = facts(family, e.person, options); !f.empty()) doc += wrapped(more + f, more.size() + 2);
    const Person* p = family.find(e.person);
    if (!p || shownOf(family, *p, options) == Shown::nothing) continue;
    for (const Marriage& m : p->marriages) {
      std::string sp = more + "sp. " + personLabel(family, m.spouse, options);
      const Person* s = family.find(m.spouse);
      // A marriage date tells about both partners, so it is withheld unless both may be shown in
      // full; a spouse that find does not know holds nothing back.
      const bool dated = shownOf(family, *p, options) == Shown::everything &&
                         (!s || shownOf(family, *s, options) == Shown::everything);
      if (!m.date.empty() && dated) sp += "  m. " + plainText(m.date);
      doc += wrapped(sp, more.size() + 4);
    }
  }
  return doc + unfollowed.section();
}

}  // namespace rw::reports
