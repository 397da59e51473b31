/*
 * Turns bibliography text into entries and back, with the indent alone marking the structure. The
 * parser takes lines as the file reader returns them and stores their text without indents; the
 * formatter puts fixed indents back, so a continuation that stood at twelve spaces comes out at
 * eight.
 */
#include "store/bibliography.h"

#include <algorithm>

#include "platform/dosFile.h"

namespace rw {

namespace {
constexpr std::size_t kEntryIndent = 5, kMoreIndent = 8;

std::size_t indentOf(const std::string& l) {
  const std::size_t k = l.find_first_not_of(' ');
  return k == std::string::npos ? std::string::npos : k;
}
}  // namespace

std::vector<BibliographyEntry> bibliographyEntries(const std::vector<std::string>& lines) {
  std::vector<BibliographyEntry> out;
  bool inEntry = false;
  for (const std::string& l : lines) {
    const std::size_t at = indentOf(l);
    if (at == kEntryIndent) {
      out.push_back({l.substr(at), {}});
      inEntry = true;
    } else if (inEntry && at != std::string::npos && at > kEntryIndent) {
      out.back().more.push_back(l.substr(at));
    } else {
      // A blank line or an indent under five closes the entry, so a line at eight after it is
      // dropped until a new title comes at five.
      inEntry = false;
    }
  }
  return out;
}

std::string bibliographyKey(const std::string& title) { return title.substr(0, kBibliographyKeyMax); }

std::vector<std::string> bibliographyLines(const BibliographyEntry& entry) {
  // For an all-space title the search gives npos, on which substr would throw; min makes it the
  // size. Leading spaces must go: one left over would put the title at six, read back as a
  // continuation.
  const std::size_t from = std::min(entry.title.find_first_not_of(' '), entry.title.size());
  std::vector<std::string> out{std::string(kEntryIndent, ' ') + entry.title.substr(from)};
  // A blank line would end the entry: an entry has none.
  for (const std::string& m : entry.more)
    if (m.find_first_not_of(' ') != std::string::npos) out.push_back(std::string(kMoreIndent, ' ') + m);
  return out;
}

std::vector<std::string> readBibliography(const std::string& dosName) {
  std::vector<std::string> out;
  auto f = platform::DosFile::open(dosName, "r");
  if (!f) return out;
  std::string line;
  for (int c; (c = f->getc()) != -1;) {
    if (c == '\n') {
      out.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // Keeps a last line without a newline; a final newline adds no empty line.
  if (!line.empty()) out.push_back(std::move(line));
  return out;
}

}  // namespace rw
