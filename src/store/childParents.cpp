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
  long mark() { return file.tell(); }
  void rewind(long at) { file.seek(at); }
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
  // Appends the rest of the line as it stands, its newline included.
  int copyRest(std::string& out) {
    for (;;) {
      const int c = file.getc();
      if (c < 0) return kFieldEnd;
      out.push_back(static_cast<char>(c));
      if (c == '\n') return kFieldNewline;
    }
  }
};

struct CacheSource {
  FileCache& cache;
  std::size_t mark() const { return cache.position; }
  void rewind(std::size_t at) { cache.position = at; }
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
  int copyRest(std::string& out) {
    const std::size_t from = cache.position;
    const int d = skipLine();
    out.append(cache.text, from, cache.position - from);
    return d;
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

// One record through the rewrite, appended to out. Returns false at the end
// of the file. A record the rewrite does not concern is copied as it stands;
// a child's record is rebuilt from its fields (the first five cut to their
// sizes, as every reader takes them) with the new parents and the rest of
// its line. A line may end anywhere: the fields it has are all it has.
template <class Source>
bool copyRecord(Source& src, std::string& out, const ParentRewrite& rw, int& changes, std::string& field) {
  const auto start = src.mark();
  int d = src.field(field, kNumberSize);
  if (d == kFieldEnd && field.empty()) return false;
  const ChildChange change = rw.classify ? rw.classify(field) : ChildChange::unchanged;
  if (change == ChildChange::unchanged) {
    src.rewind(start);
    if (src.copyRest(out) == kFieldNewline) return true;
    out += '\n';
    return false;
  }
  out += field;
  int fieldsRead = 1;
  for (int k = 0; k < 4 && d == kFieldBar; ++k, ++fieldsRead) {
    out += '|';
    d = src.field(field, kLifeSizes[k]);
    out += field;
  }
  // The rest of a line is copied as it stands; a last line without a
  // newline gets one, so that a record appended after it stays a line.
  auto finish = [&](int delimiter) {
    if (delimiter == kFieldBar) {
      out += '|';
      delimiter = src.copyRest(out);
      if (delimiter == kFieldNewline) return true;
    }
    out += '\n';
    return delimiter != kFieldEnd;
  };

  if (change == ChildChange::removed && d != kFieldBar) return finish(d);

  // The parent fields as the line holds them (empty when it ends first).
  std::string father, mother;
  if (d == kFieldBar) d = src.field(father, kNumberSize);
  if (d == kFieldBar) d = src.field(mother, kNumberSize);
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
  for (; fieldsRead < 5; ++fieldsRead) out += '|';
  out += '|';
  out += father;
  out += '|';
  out += mother;
  if (d != kFieldBar && change == ChildChange::added) out += std::string(24 - 7, '|');
  return finish(d);
}

// Every record into tmp, written out a large block at a time.
template <class Source>
bool copyRecords(Source& src, platform::DosFile& tmp, const ParentRewrite& rw, int& changes) {
  constexpr std::size_t kBlock = 1 << 16;
  std::string out, field;
  out.reserve(kBlock + 1024);
  bool more = true;
  while (more) {
    more = copyRecord(src, out, rw, changes, field);
    if (out.size() >= kBlock || !more) {
      if (!tmp.puts(out)) return false;
      out.clear();
    }
  }
  return true;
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
  const std::string& dataFile = settings().personFile;
  auto tmp = createTempFile("GEN1.TMP", dataFile);
  if (!tmp) {
    persons.releasePersonCache();
    return -1;
  }
  int changes = 0;
  bool ok = true;
  // Read through the person cache (the whole text in one pass) when it
  // loads; the file itself otherwise. A missing file has no records.
  if (persons.loadPersonCache() == 1) {
    FileCache& cache = persons.cache();
    cache.position = 0;
    CacheSource src{cache};
    ok = copyRecords(src, *tmp, rw, changes);
  } else if (auto in = DosFile::open(dataFile, "r")) {
    FileSource src{*in};
    ok = copyRecords(src, *tmp, rw, changes);
  }
  persons.releasePersonCache();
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
