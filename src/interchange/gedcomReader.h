// A GEDCOM file as a tree of lines, whatever the file holds: lines that do
// not parse are counted and passed over, a level that jumps is taken as one
// level down, and line ends may be CR LF, LF, CR or LF CR.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "interchange/gedcomText.h"

namespace rw::interchange {

struct GedcomNode {
  int level = 0;
  int line = 0;                  // 1-based line number in the file
  std::string xref, tag, value;  // value as raw bytes of the file's character set
  std::vector<int> children;
};

struct GedcomTree {
  std::vector<GedcomNode> nodes;
  std::vector<int> records;  // the level 0 lines, in file order
  GedcomCharset charset = GedcomCharset::utf8;
  std::string charsetName;  // as the header says it, or "UTF-8 (byte order mark)"
  bool hasHeader = false, hasTrailer = false;
  int badLines = 0;                   // no level, no tag, or before the first record
  int levelJumps = 0;                 // a level more than one below its parent
  std::vector<std::string> problems;  // the first of them, with line numbers

  // The first child of node with tag, or -1.
  int child(int node, std::string_view tag) const;
  // node's value with its CONT and CONC lines joined ('\n' for CONT), raw.
  std::string text(int node) const;
  // The value of the first child with tag, or empty.
  std::string childValue(int node, std::string_view tag) const;
};

GedcomTree parseGedcom(std::string_view bytes);

}  // namespace rw::interchange
