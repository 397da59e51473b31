#include "store/childParents.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/settings.h"
#include "store/tempFiles.h"

namespace rw {
namespace {

using platform::DosFile;

constexpr int kNumberSize = kNumberLen + 1;
// Fields 2 to 5 (birth date, birth place, death date, death place) as the
// rewrite passes them through.
constexpr int kLifeSizes[4] = {kDateLen + 1, kPlaceLen + 1, kDateLen + 1, kPlaceLen + 1};

struct FileSource {
  DosFile& file;
  int field(std::string& buffer, int size) { return readField(buffer, size, file); }
  int skipField() {
    for (;;) {
      const int c = file.getc();
      if (c < 0) return kFieldEnd;
      if (c == '\n' || c == '|') return c;
    }
  }
  int skipLine() {
    for (;;) {
      const int c = file.getc();
      if (c < 0) return kFieldEnd;
      if (c == '\n') return kFieldNewline;
    }
  }
};

struct CacheSource {
  FileCache& cache;
  int field(std::string& buffer, int size) { return readCachedField(cache, buffer, size); }
  int skipField() { return skipCachedField(cache); }
  int skipLine() {
    // The text's only 0 byte is its last.
    const std::size_t end = cache.text.size() - 1;
    const void* nl = cache.position < end
                         ? std::memchr(cache.text.data() + cache.position, '\n', end - cache.position)
                         : nullptr;
    if (!nl) {
      cache.position = end;
      return kFieldEnd;
    }
    cache.position = static_cast<std::size_t>(static_cast<const char*>(nl) - cache.text.data()) + 1;
    return kFieldNewline;
  }
};

template <class Source>
void visitLines(Source& src, const std::function<void(const ParentLinks&)>& visit) {
  ParentLinks links;
  for (;;) {
    int d = src.field(links.number, kNumberSize);
    if (d == kFieldEnd && links.number.empty()) return;
    links.father.clear();
    links.mother.clear();
    for (int f = 2; f <= 5 && d == kFieldBar; ++f) d = src.skipField();
    if (d == kFieldBar) d = src.field(links.father, kNumberSize);
    if (d == kFieldBar) d = src.field(links.mother, kNumberSize);
    if (d == kFieldBar) d = src.skipLine();
    visit(links);
    if (d == kFieldEnd) return;
  }
}

// The rest of a line, up to and including its newline; a last line without
// one gets it, so that a record appended after it stays a line of its own.
bool copyRestOfLine(DosFile& in, DosFile& out, std::string& scratch) {
  scratch.clear();
  for (int c = in.getc(); c >= 0; c = in.getc()) {
    scratch.push_back(static_cast<char>(c));
    if (c == '\n') return out.puts(scratch);
  }
  scratch.push_back('\n');
  return out.puts(scratch);
}

// One record through the rewrite. Returns false when a write failed; *end
// is set when the file has no more lines.
bool copyRecord(DosFile& in, DosFile& out, const ParentRewrite& rw, int& changes, bool& end,
                std::string& line, std::string& field) {
  line.clear();
  int d = readField(field, kNumberSize, in);
  if (d == kFieldEnd && field.empty()) {
    end = true;
    return true;
  }
  const std::string number = field;
  line += field;
  // A line may end anywhere: the fields it has are all it has.
  int fieldsRead = 1;
  for (int k = 0; k < 4 && d == kFieldBar; ++k, ++fieldsRead) {
    line += '|';
    d = readField(field, kLifeSizes[k], in);
    line += field;
  }
  const ChildChange change = rw.classify ? rw.classify(number) : ChildChange::unchanged;
  if (change == ChildChange::unchanged || (change == ChildChange::removed && d != kFieldBar)) {
    if (d == kFieldBar) {
      line += '|';
      return out.puts(line) && copyRestOfLine(in, out, field);
    }
    end = d == kFieldEnd;
    line += '\n';
    return out.puts(line);
  }

  // The parent fields as the line holds them (empty when it ends first).
  std::string father, mother;
  if (d == kFieldBar) d = readField(father, kNumberSize, in);
  if (d == kFieldBar) d = readField(mother, kNumberSize, in);
  if (change == ChildChange::removed) {
    if (!father.empty() || !mother.empty()) ++changes;
    father.clear();
    mother.clear();
  } else {
    if (!rw.fatherNumber.empty()) {
      changes += father != rw.fatherNumber;
      father = rw.fatherNumber;
    }
    if (!rw.motherNumber.empty()) {
      changes += mother != rw.motherNumber;
      mother = rw.motherNumber;
    }
  }
  // A line cut short before its parents is made a whole record around them.
  for (; fieldsRead < 5; ++fieldsRead) line += '|';
  line += '|';
  line += father;
  line += '|';
  line += mother;
  if (d == kFieldBar) {
    line += '|';
    return out.puts(line) && copyRestOfLine(in, out, field);
  }
  if (d == kFieldNewline || d == kFieldEnd) {
    if (change == ChildChange::added) line += std::string(24 - 7, '|');
    end = d == kFieldEnd;
    line += '\n';
    return out.puts(line);
  }
  return false;
}

}  // namespace

bool forEachParentLinks(PersonFile& persons, const std::function<void(const ParentLinks&)>& visit) {
  if (persons.loadPersonCache() == 1) {
    FileCache& cache = persons.cache();
    cache.position = 0;
    CacheSource src{cache};
    visitLines(src, visit);
    return true;
  }
  auto file = DosFile::open(settings().personFile, "r");
  if (!file) return false;
  FileSource src{*file};
  visitLines(src, visit);
  return true;
}

std::string newChildRecord(std::uint16_t number, const std::string& fatherNumber,
                           const std::string& motherNumber) {
  char text[64];
  std::snprintf(text, sizeof text, "%u|||||%.5s|%.5s|||||||||||||||||\n", static_cast<unsigned>(number),
                fatherNumber.c_str(), motherNumber.c_str());
  return text;
}

int rewriteChildrenParents(PersonFile& persons, const ParentRewrite& rw) {
  persons.releasePersonCache();
  const std::string& dataFile = settings().personFile;
  auto in = DosFile::open(dataFile, "r");
  auto tmp = createTempFile("GEN1.TMP", dataFile);
  if (!tmp) return -1;

  int changes = 0;
  bool ok = true;
  std::string line, field;
  line.reserve(256);
  for (bool end = !in; ok && !end;) ok = copyRecord(*in, *tmp, rw, changes, end, line, field);
  in.reset();
  if (ok && rw.newRecords) {
    for (const std::uint16_t n : rw.newRecords()) {
      ok = tmp->puts(newChildRecord(n, rw.fatherNumber, rw.motherNumber));
      if (!ok) break;
      ++changes;
    }
  }
  ok = tmp->close() && ok;
  tmp.reset();
  if (!ok) {
    platform::dos().remove("GEN1.TMP");
    return -1;
  }
  // A failed replacement has told the user where the new text is kept.
  return replaceFile("GEN1.TMP", dataFile) == 1 ? changes : -1;
}

}  // namespace rw
