#include "store/personFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fieldReader.h"
#include "store/lineFields.h"
#include "store/personFields.h"

namespace rw {

namespace {

int fieldSize(int field) { return personField(field).size(); }
std::string& fieldOf(PersonRecord& p, int field) { return personField(field).value(p); }

// The two places records are read from: the file itself or the cached text.
struct PlainSource {
  platform::DosFile& file;
  FieldDelimiter field(std::string& buffer, int size) { return readField(buffer, size, file); }
  FieldDelimiter skipField() {
    for (;;) {
      const int c = file.getc();
      if (c < 0 || c == '\n' || c == '|') return delimiterOf(c);
    }
  }
  FieldDelimiter skipLine() { return skipRestOfLine(file); }
  bool lineMayHold(const std::string&) { return true; }
};

struct CachedSource {
  FileCache& cache;
  // Whether the text holds no control byte but newlines: only then can a
  // line without the text of a number not name it (the reader drops
  // control bytes, so 1, a control byte and 2 read as 12).
  bool plainText = false;
  FieldDelimiter field(std::string& buffer, int size) { return readCachedField(cache, buffer, size); }
  FieldDelimiter skipField() { return skipCachedField(cache); }
  FieldDelimiter skipLine() { return skipCachedLine(cache); }
  // Whether the text of the line from the position on holds text at all:
  // a line that does not cannot have a field equal to it.
  bool lineMayHold(const std::string& text) {
    if (!plainText) return true;
    const std::size_t end = cache.text.size() - 1;
    if (cache.position >= end) return true;
    const char* from = cache.text.data() + cache.position;
    const void* nl = std::memchr(from, '\n', end - cache.position);
    const std::string_view line(
        from, nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) : end - cache.position);
    return line.find(text) != std::string_view::npos;
  }
};

// The fields of one line, from either source: once the line has ended,
// every further field is empty and nothing more is read, so a short line
// never takes fields from the next one.
template <class Source>
class LineFields {
 public:
  explicit LineFields(Source& src) : src_(src) {}
  FieldDelimiter field(std::string& buffer, int size) {
    if (last_ != FieldDelimiter::bar) {
      buffer.clear();
      return last_;
    }
    return last_ = src_.field(buffer, size);
  }
  FieldDelimiter skipField() { return last_ == FieldDelimiter::bar ? last_ = src_.skipField() : last_; }
  // Past the rest of the line: FieldDelimiter::newline, or FieldDelimiter::end
  // at the end of the text.
  FieldDelimiter endLine() {
    const FieldDelimiter d = last_ == FieldDelimiter::bar ? src_.skipLine() : last_;
    last_ = FieldDelimiter::bar;
    return d;
  }

 private:
  Source& src_;
  FieldDelimiter last_ = FieldDelimiter::bar;
};

// Fields 2 to 24 of the line whose number was just read (its delimiter
// given), then the rest of the line. Returns FieldDelimiter::newline or
// FieldDelimiter::end.
template <class Source>
FieldDelimiter readRecordRest(Source& src, FieldDelimiter numberDelimiter, PersonRecord& person) {
  FieldDelimiter d = numberDelimiter;
  int f = 2;
  for (; f <= kPersonFieldCount && d == FieldDelimiter::bar; ++f)
    d = src.field(fieldOf(person, f), fieldSize(f));
  // The line (or the text) ended early: the fields it lacks are empty.
  for (; f <= kPersonFieldCount; ++f) fieldOf(person, f).clear();
  return d == FieldDelimiter::bar ? src.skipLine() : d;
}

// A lookup number's index slot, or -1 when the scan must start at the top.
long indexSlot(const FileCache& cache, const std::string& number) {
  if (!cache.hasIndex()) return -1;
  bool digits = false;
  const long n = leadingNumber(number, &digits);
  return digits && n >= 0 && n < kIndexSize ? n : -1;
}

bool anySpouseSlotEmpty(const PersonRecord& p) {
  for (const auto& s : p.spouseNumber)
    if (s.empty()) return true;
  return false;
}

// One line of the implied-spouse scan, the source at its start: when the
// line's record names number as a spouse and is not one of person's
// spouses yet, it takes the first empty slot (count raised). False when
// the text ended with this line.
template <class Source>
bool impliedSpouseLine(Source& src, PersonRecord& person, const std::string& number, int& count) {
  std::string recordNumber, spouse, place, date;
  LineFields<Source> line(src);
  if (line.field(recordNumber, fieldSize(1)) == FieldDelimiter::end && recordNumber.empty()) return false;
  for (int f = 2; f <= 7; ++f) line.skipField();
  bool namesUs = false;
  for (int k = 0; k < kSpouseSlots; ++k) {
    if (line.field(spouse, kNumberFieldSize) != FieldDelimiter::bar && spouse.empty()) break;
    if (spouse != number) {
      // The place and date of a marriage to someone else are passed over unread.
      line.skipField();
      line.skipField();
      continue;
    }
    line.field(place, kPlaceFieldSize);
    line.field(date, kDateFieldSize);
    namesUs = true;
    break;
  }
  const bool lastRecord = line.endLine() == FieldDelimiter::end;

  bool known = false;
  for (const auto& s : person.spouseNumber) known = known || s == recordNumber;
  if (!known && namesUs) {
    for (int k = 0; k < kSpouseSlots; ++k) {
      if (!person.spouseNumber[k].empty()) continue;
      person.spouseNumber[k] = recordNumber;
      person.marriagePlace[k] = place;
      person.marriageDate[k] = date;
      ++count;
      break;
    }
  }
  return !lastRecord;
}

template <class Source>
int collectImpliedSpouses(Source& src, PersonRecord& person, const std::string& number) {
  int count = 0;
  while (anySpouseSlotEmpty(person)) {
    if (!src.lineMayHold(number)) {
      if (src.skipLine() == FieldDelimiter::end) break;
      continue;
    }
    if (!impliedSpouseLine(src, person, number, count)) break;
  }
  return count;
}

}  // namespace

void clearPerson(PersonRecord& person) {
  for (int f = 2; f <= kPersonFieldCount; ++f) fieldOf(person, f).clear();
  person.fatherName.clear();
  person.motherName.clear();
  for (auto& s : person.spouseName) s.clear();
}

PersonLineRead readPersonLine(PersonRecord& person, platform::DosFile& file) {
  PlainSource src{file};
  PersonLineRead r;
  const FieldDelimiter d = src.field(person.number, fieldSize(1));
  if (d != FieldDelimiter::bar) {
    r.kind = d == FieldDelimiter::end ? PersonLine::end : PersonLine::numberOnly;
    r.lastLine = d == FieldDelimiter::end;
    return r;
  }
  clearPerson(person);
  r.kind = PersonLine::record;
  r.lastLine = readRecordRest(src, FieldDelimiter::bar, person) == FieldDelimiter::end;
  return r;
}

std::string formatPersonLine(const PersonRecord& person) {
  std::string line;
  line.reserve(200);
  for (const PersonField& f : personFields()) {
    appendFieldValue(line, f.value(person), f.length);
    if (f.index < kPersonFieldCount) line.push_back('|');
  }
  return line;
}

int PersonFile::findPerson(PersonRecord& person, const std::string& number) {
  const std::string wanted = number;  // the caller may pass one of person's own fields
  clearPerson(person);
  if (wanted.empty()) return 0;

  if (loadPersonCache() == 1) {
    CachedSource src{cache_};
    const long slot = indexSlot(cache_, wanted);
    cache_.position = slot >= 0 ? cache_.index[slot] : 0;
    std::string field;
    for (;;) {
      const FieldDelimiter d = src.field(field, fieldSize(1));
      if (d == FieldDelimiter::end) break;
      if (field != wanted) {
        // The index entry is the last line whose number reads as n, and an
        // equal text reads as the same n: no later line can match.
        if (slot >= 0) break;
        if (d != FieldDelimiter::newline && src.skipLine() == FieldDelimiter::end) break;
        continue;
      }
      readRecordRest(src, d, person);
      return 1;
    }
    clearPerson(person);
    return 0;
  }

  auto file = platform::DosFile::open(settings().personFile, "r");
  if (!file) return 0;
  PlainSource src{*file};
  std::string field;
  for (;;) {
    const FieldDelimiter d = src.field(field, fieldSize(1));
    if (d == FieldDelimiter::end) break;
    if (field == wanted) {
      readRecordRest(src, d, person);
      return 1;
    }
    if (d != FieldDelimiter::newline && src.skipLine() == FieldDelimiter::end) break;
  }
  clearPerson(person);
  return 0;
}

int PersonFile::addImpliedSpouses(PersonRecord& person, const std::string& number) {
  const std::string wanted = number;
  if (wanted.empty()) return 0;
  if (loadPersonCache() == 1) {
    CachedSource src{cache_};
    // The spouse index is one more index: without the memory for indexes
    // the text is scanned from the top.
    if (!spouses_.builtFor(cache_) && cacheLimits().indexAllowed) spouses_.build(cache_);
    std::vector<std::uint32_t> lines;
    if (spouses_.builtFor(cache_) && spouses_.linesNaming(wanted, lines)) {
      // Only the lines that name the number, in file order: the others
      // would leave every slot as it is.
      int count = 0;
      for (const std::uint32_t start : lines) {
        if (!anySpouseSlotEmpty(person)) break;
        cache_.position = start;
        if (!impliedSpouseLine(src, person, wanted, count)) break;
      }
      return count;
    }
    cache_.position = 0;
    src.plainText = !cache_.controlBytes;
    return collectImpliedSpouses(src, person, wanted);
  }
  auto file = platform::DosFile::open(settings().personFile, "r");
  if (!file) return 0;
  PlainSource src{*file};
  return collectImpliedSpouses(src, person, wanted);
}

int PersonFile::loadPersonCache() {
  if (cache_.loaded()) return 1;
  if (takeHandedText()) return 1;
  // Every line is a record to the lookup's scan, so every line start is
  // what the index may point at. Reading 24 fields per record instead would
  // let one short or long line shift all later entries into mid-line.
  if (!loadCacheText(cache_, settings().personFile, IndexRule::lineNumber)) return 0;
  handed_.noteLoaded(settings().personFile);
  return 1;
}

bool PersonFile::takeHandedText() {
  if (!handed_.takeInto(cache_, settings().personFile)) {
    handedSpouses_.clear();
    return false;
  }
  std::swap(spouses_, handedSpouses_);
  handedSpouses_.clear();
  spouses_.followText(cache_);
  return true;
}

void PersonFile::checkCache() {
  if (cache_.loaded() && !handed_.cacheIsFile(settings().personFile)) releasePersonCache();
}

FileCache* PersonFile::loadedText() {
  checkCache();
  return loadPersonCache() == 1 ? &cache_ : nullptr;
}

void PersonFile::releasePersonCache() {
  cache_.release();
  handed_.drop();
  handed_.forgetLoaded();
  spouses_.clear();
  handedSpouses_.clear();
}

void PersonFile::keepWrittenText(WrittenText& written) {
  // The spouse index is built again from the new text at its first use.
  spouses_.clear();
  handedSpouses_.clear();
  handed_.hand(settings().personFile, written, IndexRule::lineNumber, cache_);
  if (handed_.held() && cacheLimits().indexAllowed) handedSpouses_.build(handed_.text());
}

Outcome appendPersonRecord(const std::string& line, WrittenText* written) {
  return appendDataLine(settings().personFile, line, written);
}

Outcome replacePersonRecord(const std::string& number, const std::string& line, WrittenText* written,
                            FileCache* current) {
  const std::string& dataFile = settings().personFile;
  FileCache own;
  FileCache& text = current && current->loaded() ? *current : own;
  if (&text != &own) {
    if (Outcome may = mayRewrite(dataFile, text); !may.ok()) return may;
    text.position = 0;
  } else if (Outcome read = readRewritableText(dataFile, own); !read.ok()) {
    return read;
  }
  std::string out;
  out.reserve(text.text.size() + line.size() + 2);
  std::string field;
  // Each line is a line even when damaged (no bar at all), so that it never
  // swallows the one after it; a last line without its line end gets one.
  const std::size_t end = text.text.size() - 1;
  while (text.position < end) {
    const std::size_t start = text.position;
    const FieldDelimiter d = readCachedField(text, field, fieldSize(1));
    if (d == FieldDelimiter::bar) skipCachedLine(text);
    const std::size_t stop = text.position;
    if (field == number) continue;
    const std::size_t bodyEnd = stop > start && text.text[stop - 1] == '\n' ? stop - 1 : stop;
    out.append(text.text, start, bodyEnd - start);
    out.push_back('\n');
  }
  out += line;
  out.push_back('\n');
  return replaceContent("GEN.TMP", dataFile, std::move(out), false, written);
}

}  // namespace rw
