/*
 * Reads GEDCOM text into a flat vector of nodes linked by index, one node for each line it
 * accepts. A stack of the open levels gives each line its parent, and faulty lines are counted and
 * passed over or moved to a level that fits. Once all lines are in, the HEAD record settles the
 * character set; values stay in the file's own bytes.
 */
#include "interchange/gedcomReader.h"

namespace rw::interchange {
namespace {

// Limits only the messages; the counters in the tree go on.
constexpr std::size_t kProblemsKept = 100;
constexpr int kDeepestLevel = 99;

void problem(GedcomTree& t, int line, const std::string& what) {
  if (t.problems.size() < kProblemsKept) t.problems.push_back("line " + std::to_string(line) + ": " + what);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

int GedcomTree::child(int node, std::string_view tag) const {
  for (int c : nodes[static_cast<std::size_t>(node)].children)
    if (nodes[static_cast<std::size_t>(c)].tag == tag) return c;
  return -1;
}

// Joins continuation lines: CONT starts a new line, CONC goes on without a blank.
std::string GedcomTree::text(int node) const {
  const GedcomNode& n = nodes[static_cast<std::size_t>(node)];
  std::string out = n.value;
  for (int c : n.children) {
    const GedcomNode& k = nodes[static_cast<std::size_t>(c)];
    if (k.tag == "CONT") {
      out += '\n';
      out += k.value;
    } else if (k.tag == "CONC") {
      out += k.value;
    }
  }
  return out;
}

// An absent child and an empty one both give an empty string.
std::string GedcomTree::childValue(int node, std::string_view tag) const {
  const int c = child(node, tag);
  return c < 0 ? std::string() : text(c);
}

GedcomTree parseGedcom(std::string_view bytes) {
  GedcomTree t;
  std::size_t i = 0;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    i = 3;
    t.charsetName = "UTF-8 (byte order mark)";
  }
  // One node a line: counting the line ends first saves the vector's regrowth.
  std::size_t ends = 0;
  // (A CR LF pair is one end.)
  for (std::size_t k = 0; k < bytes.size(); ++k)
    ends += bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n'));
  t.nodes.reserve(ends + 1);
  std::vector<int> stack;  // stack[level] = the node at that level
  int lineNo = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::string_view l = bytes.substr(i, end - i);
    // One line end: CR LF, LF CR, CR or LF.
    if (end < bytes.size()) {
      const char a = bytes[end];
      ++end;
      // Only a different second character belongs to the same line end; two equal ones are two
      // ends, with a blank line between.
      if (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n') && bytes[end] != a) ++end;
    }
    i = end;
    ++lineNo;

    std::size_t p = 0;
    while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
    if (p == l.size()) continue;  // blank lines carry nothing
    int level = 0, digits = 0;
    // Stops at the third digit, which is then refused below, so a level is at most 99.
    while (p < l.size() && l[p] >= '0' && l[p] <= '9' && digits < 3) {
      level = level * 10 + (l[p] - '0');
      ++p;
      ++digits;
    }
    if (digits == 0 || digits == 3 || p >= l.size() || l[p] != ' ') {
      ++t.badLines;
      problem(t, lineNo, "not a GEDCOM line (no level), passed over");
      continue;
    }
    while (p < l.size() && l[p] == ' ') ++p;
    GedcomNode n;
    n.line = lineNo;
    if (p < l.size() && l[p] == '@') {
      const std::size_t close = l.find('@', p + 1);
      // "0 @I1@ INDI" has the identifier "@I1@", kept with its signs so that it equals the value
      // of a link.
      if (close != std::string_view::npos && close + 1 < l.size() && l[close + 1] == ' ') {
        n.xref = std::string(l.substr(p, close - p + 1));
        p = close + 1;
        while (p < l.size() && l[p] == ' ') ++p;
      }
    }
    std::size_t tagEnd = p;
    while (tagEnd < l.size() && l[tagEnd] != ' ') ++tagEnd;
    n.tag = upper(l.substr(p, tagEnd - p));
    if (n.tag.empty()) {
      ++t.badLines;
      problem(t, lineNo, "a line without a tag, passed over");
      continue;
    }
    // Drops just one blank after the tag; more belong to the value, which matters where CONC joins
    // text.
    if (tagEnd < l.size()) n.value = std::string(l.substr(tagEnd + 1));

    if (level == 0) {
      stack.clear();
    } else if (stack.empty()) {
      ++t.badLines;
      problem(t, lineNo, "a line before the first record, passed over");
      continue;
    } else if (level > static_cast<int>(stack.size()) || level > kDeepestLevel) {
      ++t.levelJumps;
      problem(t, lineNo,
              "level " + std::to_string(level) + " after level " + std::to_string(stack.size() - 1) +
                  ", taken as one level down");
      // A level 4 after a level 1 becomes 2, a child of the line before.
      level = static_cast<int>(stack.size());
    }
    n.level = level;
    // Leaves the ancestors only, so the back is the parent: for level 2, the entries of levels 0
    // and 1.
    stack.resize(static_cast<std::size_t>(level));
    const int index = static_cast<int>(t.nodes.size());
    if (level == 0) {
      t.records.push_back(index);
    } else {
      // By index, as a pointer to a node might not survive a growing vector.
      t.nodes[static_cast<std::size_t>(stack.back())].children.push_back(index);
    }
    stack.push_back(index);
    t.nodes.push_back(std::move(n));
  }

  for (int r : t.records) {
    const auto& n = t.nodes[static_cast<std::size_t>(r)];
    if (n.tag == "HEAD") {
      t.hasHeader = true;
      const std::string cs = upper(t.childValue(r, "CHAR"));
      // A byte order mark has set the name already, so the comparisons below fail and CHAR cannot
      // override it.
      if (t.charsetName.empty()) t.charsetName = cs.empty() ? "not given (read as UTF-8)" : cs;
      if (cs == "ANSEL" && t.charsetName == cs) t.charset = GedcomCharset::ansel;
      if ((cs == "ASCII" || cs == "ANSI" || cs == "LATIN1" || cs == "ISO-8859-1") && t.charsetName == cs)
        t.charset = GedcomCharset::ascii;
      if (cs == "IBMPC" && t.charsetName == cs) t.charset = GedcomCharset::ibmpc;
    }
    if (n.tag == "TRLR") t.hasTrailer = true;
  }
  if (!t.hasHeader) problem(t, 1, "no HEAD record");
  if (!t.hasTrailer) problem(t, lineNo, "no TRLR: the file may have been cut short");
  return t;
}

}  // namespace rw::interchange
