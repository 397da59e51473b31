/*
 * Finds how one person is related to another and writes the result as a document. Blood kinship is
 * tried first: the ancestors of both are gathered, the common ones cut down to the nearest, and
 * the generations on each side turned into words. Only when that yields no words are marriages
 * tried: a direct one, then the kin of B's spouse, then the spouse of B's kin. The words say what
 * A is to B, so the order of the two arguments matters.
 */
#include "reports/relationship.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "reports/reportText.h"

namespace rw::reports {
namespace {

const char* bySex(Sex s, const char* male, const char* female, const char* either) {
  return s == Sex::male ? male : s == Sex::female ? female : either;
}

// Numbers past ten are written in figures. 11 to 13 take "th" whatever their last digit, so 12
// gives "12th" and 112 "112th", but 22 gives "22nd".
std::string ordinal(int n) {
  static const char* const kWords[] = {"",      "first",   "second", "third", "fourth", "fifth",
                                       "sixth", "seventh", "eighth", "ninth", "tenth"};
  if (n >= 1 && n <= 10) return kWords[n];
  const int last = n % 10, tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// "great-" once, then "second great-" and on: the generations past the grand one.
std::string greats(int n) {
  // Callers pass the distance less two: a grandparent is 2 generations off and gets no prefix, one
  // 4 off gets "second great-".
  if (n <= 0) return {};
  if (n == 1) return "great-";
  return ordinal(n) + " great-";
}

std::string times(int removed) {
  if (removed == 0) return {};
  if (removed == 1) return " once removed";
  if (removed == 2) return " twice removed";
  // The first three entries are never read, as 0, 1 and 2 have returned above; they keep the index
  // equal to the number.
  static const char* const kWords[] = {"", "", "", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  return " " + (removed <= 10 ? std::string(kWords[removed]) : std::to_string(removed)) + " times removed";
}

struct Upward {
  int distance;
  int towards;  // the child through which the ancestor was reached (0 for the person)
};

// Every ancestor of person with the fewest generations to him; each is
// met once, so a loop in the data ends the walk.
std::unordered_map<int, Upward> ancestorsOf(const Family& family, int person) {
  // The person himself is in the map at distance 0. Thus when A is an ancestor of B, A counts as a
  // common ancestor and comes out as father or grandfather.
  std::unordered_map<int, Upward> out{{person, {0, 0}}};
  std::deque<int> todo{person};
  while (!todo.empty()) {
    const int n = todo.front();
    todo.pop_front();
    for (int parent : family.parentsOf(n)) {
      // The queue goes generation by generation, so the first way to an ancestor is a shortest
      // one. emplace refuses a later way, and the refused ancestor is not queued again.
      if (out.emplace(parent, Upward{out[n].distance + 1, n}).second) todo.push_back(parent);
    }
  }
  return out;
}

// Follows the towards links from the ancestor back to the person, then reverses, so the path
// begins with the person and ends with the ancestor. The ancestor must be in the map, or at()
// throws.
std::vector<int> pathDown(const std::unordered_map<int, Upward>& up, int ancestor) {
  std::vector<int> path{ancestor};
  for (int n = up.at(ancestor).towards; n != 0; n = up.at(n).towards) path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

Sex sexOf(const Family& family, int n) {
  const Person* p = family.find(n);
  return p ? p->sex : Sex::unknown;
}

// The parent of child who is not parent, 0 when none is known.
int otherParent(const Family& family, int child, int parent) {
  for (int p : family.parentsOf(child))
    if (p != parent) return p;
  return 0;
}

std::string spouseWord(const Family& family, int n) { return bySex(sexOf(family, n), "husband", "wife", "spouse"); }

Relationship byBlood(const Family& family, int a, int b) {
  Relationship r;
  if (a == b) {
    r.words = "the same person";
    return r;
  }
  const auto upA = ancestorsOf(family, a), upB = ancestorsOf(family, b);
  auto common = [&](int n) { return upA.count(n) && upB.count(n); };
  // The nearest common ancestors: those whose child on either path is not one.
  std::map<std::pair<int, int>, BloodLine> byChildren;
  for (const auto& [c, fromA] : upA) {
    auto it = upB.find(c);
    if (it == upB.end()) continue;
    const Upward& fromB = it->second;
    // When the child that leads to c is itself common, c lies above a nearer ancestor and is
    // dropped: for two siblings the parents stay and the grandparents reached through them go. A
    // towards of 0 means c is the person himself, with no child to test.
    if (fromA.towards && common(fromA.towards)) continue;
    if (fromB.towards && common(fromB.towards)) continue;
    // Ancestors reached through the same two children belong to one line, so a couple becomes one
    // entry with two ancestors. Two separate links between A and B have different children and
    // stay separate lines.
    BloodLine& line = byChildren[{fromA.towards, fromB.towards}];
    if (line.ancestors.empty()) {
      // Setting the distances once is enough: ancestors sharing the same child on each side are
      // equally far up, one generation above that child.
      line.upFromA = fromA.distance;
      line.upFromB = fromB.distance;
    }
    line.ancestors.push_back(c);
  }
  for (auto& [children, line] : byChildren) {
    // The hash map has no fixed order. Sorting by number settles which ancestor comes first and so
    // whose paths are kept.
    std::sort(line.ancestors.begin(), line.ancestors.end());
    line.pathA = pathDown(upA, line.ancestors[0]);
    line.pathB = pathDown(upB, line.ancestors[0]);
    // Half kin: one common ancestor, and the two children below him have
    // other parents who are known and not the same. An unknown parent
    // tells nothing, so the kinship is not called half for it.
    if (line.upFromA > 0 && line.upFromB > 0 && line.ancestors.size() == 1) {
      const int c = line.ancestors[0];
      // The path ends with the ancestor, so the last but one is the child below him. Both
      // distances are above 0 here, so each path has at least two entries.
      const int otherA = otherParent(family, line.pathA[line.pathA.size() - 2], c);
      const int otherB = otherParent(family, line.pathB[line.pathB.size() - 2], c);
      line.half = otherA && otherB && otherA != otherB;
    }
    line.words = kinshipWords(line.upFromA, line.upFromB, sexOf(family, a), line.half);
    r.lines.push_back(line);
  }
  // Lines of equal length keep the map's order, by the child on A's side and then on B's. The
  // first line after sorting supplies the words of the whole relationship.
  std::stable_sort(r.lines.begin(), r.lines.end(), [](const BloodLine& x, const BloodLine& y) {
    return x.upFromA + x.upFromB < y.upFromA + y.upFromB;
  });
  if (!r.lines.empty()) r.words = r.lines.front().words;
  return r;
}

}  // namespace

// a counts A's generations below the common ancestor and b those of B, and 0 means that one is the
// ancestor himself. With a = 0 and b = 3, A is a great-grandfather; with a = 1 and b = 3, a
// great-uncle. Direct descent ignores half.
std::string kinshipWords(int a, int b, Sex s, bool half) {
  const std::string h = half ? "half-" : "";
  if (a == 0 && b == 0) return "the same person";
  if (a == 0) {
    if (b == 1) return bySex(s, "father", "mother", "parent");
    return greats(b - 2) + bySex(s, "grandfather", "grandmother", "grandparent");
  }
  if (b == 0) {
    if (a == 1) return bySex(s, "son", "daughter", "child");
    return greats(a - 2) + bySex(s, "grandson", "granddaughter", "grandchild");
  }
  if (a == 1 && b == 1) return h + bySex(s, "brother", "sister", "sibling");
  if (a == 1) return h + greats(b - 2) + bySex(s, "uncle", "aunt", "uncle or aunt");
  if (b == 1) return h + greats(a - 2) + bySex(s, "nephew", "niece", "nephew or niece");
  // Both are at least 2 here, so the ordinal starts at "first". With a = 3 and b = 4 the smaller
  // gives 3 - 1 = 2 and the difference 1: "second cousin once removed".
  return (half ? "half " : "") + ordinal(std::min(a, b) - 1) + " cousin" + times(std::abs(a - b));
}

Relationship relationshipOf(const Family& family, int a, int b) {
  Relationship r = byBlood(family, a, b);
  // Blood goes before marriage, so married cousins are reported as cousins.
  if (!r.words.empty()) return r;
  const Person* pa = family.find(a);
  const Person* pb = family.find(b);
  if (!pa || !pb) return r;
  for (const Marriage& m : pb->marriages)
    if (m.spouse == a) {
      r.words = spouseWord(family, a);
      return r;
    }
  // A is kin of B's spouse: "husband's sister".
  for (const Marriage& m : pb->marriages) {
    Relationship through = byBlood(family, a, m.spouse);
    // The marriages are taken in their stored order and the first with a kinship ends the search,
    // even if a later one would be closer. A himself as the spouse is passed over, since byBlood
    // would call him "the same person".
    if (through.words.empty() || m.spouse == a) continue;
    through.words = spouseWord(family, m.spouse) + "'s " + through.words;
    // The lines kept from byBlood join A to the spouse, not to B, and the document prints them so.
    through.throughSpouse = m.spouse;
    return through;
  }
  // A is the spouse of B's kin: "brother's wife".
  for (const Marriage& m : pa->marriages) {
    // The blood relation is now asked of A's spouse: if she is B's sister, the words become
    // "sister's husband" for a male A.
    Relationship through = byBlood(family, m.spouse, b);
    if (through.words.empty() || m.spouse == b) continue;
    through.words = through.words + "'s " + spouseWord(family, a);
    through.throughSpouse = m.spouse;
    return through;
  }
  return r;
}

std::string relationshipDocument(const Family& family, const ReportOptions& options) {
  const int a = options.person, b = options.other;
  std::string doc;
  if (!family.find(a) || !family.find(b)) return "No person has number " + std::to_string(family.find(a) ? b : a) + ".\n";
  const Relationship r = relationshipOf(family, a, b);
  const std::string la = plainText(family.label(a)), lb = plainText(family.label(b));
  if (r.words.empty()) return "~B" + la + "~b and ~B" + lb + "~b: no relationship found.\n";
  doc += la + "\nis to " + lb + " the\n  ~B" + plainText(r.words) + "~b\n";
  if (r.throughSpouse) doc += "(through the marriage with " + plainText(family.label(r.throughSpouse)) + ")\n";
  for (const BloodLine& line : r.lines) {
    doc += "\nCommon ancestor" + std::string(line.ancestors.size() > 1 ? "s " : " ");
    for (std::size_t k = 0; k < line.ancestors.size(); ++k)
      doc += (k ? " and " : "") + plainText(family.label(line.ancestors[k]));
    doc += ": " + line.words + "\n";
    for (const std::vector<int>* path : {&line.pathA, &line.pathB}) {
      std::string text = "  ";
      for (std::size_t k = 0; k < path->size(); ++k) {
        const std::string step = (k ? " > " : "") + plainText(family.label((*path)[k]));
        // A path is broken only between persons. The width is measured on the text after
        // plainText, and a continued line is indented by four blanks instead of two.
        if (text.size() + step.size() > 78) {
          doc += text + '\n';
          text = "    ";
        }
        text += step;
      }
      doc += text + '\n';
    }
  }
  return doc;
}

}  // namespace rw::reports
