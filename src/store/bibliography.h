// The entries of a set's bibliography (<base>.BBL), the user's own text:
// an entry begins on a line indented five spaces, and the lines indented
// further that follow it are its continuation. Other lines (a heading, a
// blank line) belong to no entry.
#pragma once
#include <string>
#include <vector>

namespace rw {

struct BibliographyEntry {
  std::string title;               // its first line, without the indent
  std::vector<std::string> more;   // its continuation lines, without their indent
};

std::vector<BibliographyEntry> bibliographyEntries(const std::vector<std::string>& lines);
// What a reference's first line "~B SOURCE: key ~b" names an entry by: its
// title, or as much of it as leaves that line one line of an entry.
inline constexpr std::size_t kBibliographyKeyMax = 56;
std::string bibliographyKey(const std::string& title);

// The lines of one entry, indented as the reader takes them.
std::vector<std::string> bibliographyLines(const BibliographyEntry& entry);

// The bibliography file's lines, CR LF and end marks taken off; empty when
// there is none.
std::vector<std::string> readBibliography(const std::string& dosName);

}  // namespace rw
