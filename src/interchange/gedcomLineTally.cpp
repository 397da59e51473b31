/*
 * Counts the lines of a parsed file by where they were stored and writes those counts as log text.
 * tallyLines walks the tree from its level 0 records down; each node passes its own destination
 * and the tag of the current run of unkept lines to its children. lineTallyText only formats a
 * finished tally.
 */
#include "interchange/gedcomLineTally.h"

#include <algorithm>

namespace rw::interchange {
namespace {

// Indexed by LineDestination, so the order must follow the enum; the first two are empty because
// the loop that prints them starts at field.
constexpr const char* kStoredIn[] = {"", "", "in fields", "in items", "in biography lines", "in references",
                                     "in the bibliography", "in addresses"};

struct Walk {
  const GedcomTree& tree;
  const std::vector<LineDestination>& marks;
  LineTally& tally;

  // parent: where the parent went; top: the tag a line not kept is counted
  // under when its parent was not kept either.
  void visit(int n, LineDestination parent, const std::string& top) {
    const GedcomNode& node = tree.nodes[static_cast<std::size_t>(n)];
    // A node past the end of marks counts as not kept, so a short vector is not read out of
    // bounds.
    LineDestination d = static_cast<std::size_t>(n) < marks.size() ? marks[static_cast<std::size_t>(n)]
                                                                     : LineDestination::notKept;
    const bool continuation = node.tag == "CONT" || node.tag == "CONC";
    // Records are visited with header as their parent, so without the level test an unmarked CONT
    // at level 0 would be counted as header.
    if (continuation && node.level > 0 && d == LineDestination::notKept) d = parent;
    ++tally.in[static_cast<std::size_t>(d)];
    std::string under = top;
    if (d == LineDestination::notKept) {
      // A new run of lines not kept starts where the parent was kept.
      if (node.level == 0 || parent != LineDestination::notKept || top.empty()) {
        under = node.tag;
        ++tally.notKept[under].times;
      }
      ++tally.notKept[under].lines;
    }
    for (int c : node.children) visit(c, d, under);
  }
};

}  // namespace

int LineTally::stored() const {
  int n = 0;
  for (std::size_t d = static_cast<std::size_t>(LineDestination::field); d < kLineDestinations; ++d) n += in[d];
  return n;
}

int LineTally::dataLines() const { return stored() + of(LineDestination::notKept); }

LineTally tallyLines(const GedcomTree& tree, const std::vector<LineDestination>& marks) {
  LineTally t;
  t.notUnderstood = tree.badLines;
  Walk walk{tree, marks, t};
  for (int r : tree.records) walk.visit(r, LineDestination::header, std::string());
  // Summed only after the walk has filled the counts; lines the reader rejected are added from its
  // own count.
  t.lines = t.notUnderstood;
  for (int n : t.in) t.lines += n;
  return t;
}

std::string lineTallyText(const LineTally& t) {
  std::string s = "lines of the file: " + std::to_string(t.lines) + " (" +
                  std::to_string(t.of(LineDestination::header)) + " header, records and links, " +
                  std::to_string(t.dataLines()) + " data lines";
  if (t.notUnderstood) s += ", " + std::to_string(t.notUnderstood) + " not understood";
  s += ")\n";
  s += "data lines: " + std::to_string(t.stored()) + " stored (";
  bool first = true;
  for (std::size_t d = static_cast<std::size_t>(LineDestination::field); d < kLineDestinations; ++d) {
    if (!t.in[d]) continue;
    s += (first ? "" : ", ") + std::to_string(t.in[d]) + " " + kStoredIn[d];
    first = false;
  }
  s += first ? "none)" : ")";
  s += ", " + std::to_string(t.of(LineDestination::notKept)) + " not kept\n";
  if (t.notKept.empty()) return s;
  // The largest losses first, so the log's reader sees them at once.
  std::vector<std::pair<std::string, NotKeptTag>> tags(t.notKept.begin(), t.notKept.end());
  // The map hands the tags over in alphabetical order, and the stable sort keeps that order among
  // equal counts.
  std::stable_sort(tags.begin(), tags.end(),
                   [](const auto& a, const auto& b) { return a.second.lines > b.second.lines; });
  s += "not kept, by tag:";
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const auto& [tag, n] = tags[k];
    s += std::string(k ? "," : "") + " " + std::to_string(n.times) + " " + tag;
    // The bracket appears only when a run took other lines with it: "1 OBJE (3 lines)", but plain
    // "2 NOTE".
    if (n.lines != n.times) s += " (" + std::to_string(n.lines) + " lines)";
  }
  return s + "\n";
}

}  // namespace rw::interchange
