#include "store/personFile.h"

#include <cstring>

#include "platform/fieldReader.h"

namespace rw {

namespace {

constexpr int kFieldCount = 24;

// Buffer sizes (characters plus the terminator) of the .GEN fields 1 to 24.
int fieldSize(int field) {
  if (field == 1 || field == 6 || field == 7) return kNumberLen + 1;
  if (field <= 5) return (field % 2 == 0 ? kDateLen : kPlaceLen) + 1;
  if (field <= 19) {
    switch ((field - 8) % 3) {
      case 0:
        return kNumberLen + 1;
      case 1:
        return kPlaceLen + 1;
      default:
        return kDateLen + 1;
    }
  }
  return kItemLen + 1;
}

template <class Record>
auto& fieldOf(Record& p, int field) {
  switch (field) {
    case 1:
      return p.number;
    case 2:
      return p.birthDate;
    case 3:
      return p.birthPlace;
    case 4:
      return p.deathDate;
    case 5:
      return p.deathPlace;
    case 6:
      return p.fatherNumber;
    case 7:
      return p.motherNumber;
    default:
      break;
  }
  if (field <= 19) {
    const int k = (field - 8) / 3;
    switch ((field - 8) % 3) {
      case 0:
        return p.spouseNumber[k];
      case 1:
        return p.marriagePlace[k];
      default:
        return p.marriageDate[k];
    }
  }
  return p.item[field - 20];
}

// The two places records are read from: the file itself or the cached text.
struct PlainSource {
  platform::DosFile& file;
  int field(std::string& buffer, int size) { return readField(buffer, size, file); }
  int skipField() {
    for (;;) {
      const int c = file.getc();
      if (c < 0 || c == '\n' || c == '|') return c < 0 ? kFieldEnd : c;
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

struct CachedSource {
  FileCache& cache;
  int field(std::string& buffer, int size) { return readCachedField(cache, buffer, size); }
  int skipField() { return skipCachedField(cache); }
  int skipLine() {
    // The loaded text holds no 0 byte but its last, so memchr up to there is exact.
    const std::size_t end = cache.text.size() - 1;
    if (cache.position >= end) {
      cache.position = end;
      return kFieldEnd;
    }
    const char* base = cache.text.data();
    const void* nl = std::memchr(base + cache.position, '\n', end - cache.position);
    if (!nl) {
      cache.position = end;
      return kFieldEnd;
    }
    cache.position = static_cast<std::size_t>(static_cast<const char*>(nl) - base) + 1;
    return kFieldNewline;
  }
};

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

template <class Source>
int collectImpliedSpouses(Source& src, PersonRecord& person, const std::string& number) {
  int count = 0;
  std::string recordNumber, spouse, place, date;
  while (anySpouseSlotEmpty(person)) {
    int d = src.field(recordNumber, fieldSize(1));
    if (d == kFieldEnd) break;
    for (int f = 2; f <= 7 && d != kFieldEnd; ++f) d = src.skipField();
    if (d == kFieldEnd) break;
    bool namesUs = false;
    for (int k = 0; k < 4 && d != kFieldEnd; ++k) {
      d = src.field(spouse, kNumberLen + 1);
      if (d == kFieldEnd) break;
      if (spouse != number) {
        // The place and date of a marriage to someone else are passed over unread.
        d = src.skipField();
        if (d != kFieldEnd) d = src.skipField();
        continue;
      }
      d = src.field(place, kPlaceLen + 1);
      if (d != kFieldEnd) d = src.field(date, kDateLen + 1);
      namesUs = d != kFieldEnd;
      break;
    }
    if (d == kFieldEnd) break;
    // The record's own line may already have ended; then there is no rest to skip.
    const bool lastRecord = d != kFieldNewline && src.skipLine() == kFieldEnd;

    bool known = false;
    for (const auto& s : person.spouseNumber) known = known || s == recordNumber;
    if (!known && namesUs) {
      for (int k = 0; k < 4; ++k) {
        if (!person.spouseNumber[k].empty()) continue;
        person.spouseNumber[k] = recordNumber;
        person.marriagePlace[k] = place;
        person.marriageDate[k] = date;
        ++count;
        break;
      }
    }
    if (lastRecord) break;
  }
  return count;
}

// Keeps a value inside what its field can hold on disk: no bar or control
// character (either would shift every later field), at most max characters.
void appendField(std::string& line, const std::string& value, int max) {
  int kept = 0;
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == '|') continue;
    if (kept++ == max) break;
    line.push_back(ch);
  }
}

}  // namespace

void clearPerson(PersonRecord& person) {
  for (int f = 2; f <= kFieldCount; ++f) fieldOf(person, f).clear();
  person.fatherName.clear();
  person.motherName.clear();
  for (auto& s : person.spouseName) s.clear();
}

int readPersonFields(PersonRecord& person, platform::DosFile& file) {
  PlainSource src{file};
  int d = kFieldNewline;
  for (int f = 2; f <= kFieldCount; ++f) {
    d = src.field(fieldOf(person, f), fieldSize(f));
    if (d == kFieldEnd) return kFieldEnd;
  }
  if (d != kFieldNewline) d = src.skipLine();
  return d;
}

std::string formatPersonLine(const PersonRecord& person) {
  std::string line;
  line.reserve(200);
  for (int f = 1; f <= kFieldCount; ++f) {
    appendField(line, fieldOf(person, f), fieldSize(f) - 1);
    if (f < kFieldCount) line.push_back('|');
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
      const int d = src.field(field, fieldSize(1));
      if (d == kFieldEnd) break;
      if (field != wanted) {
        // The index entry is the last line whose number reads as n, and an
        // equal text reads as the same n: no later line can match.
        if (slot >= 0) break;
        if (d != kFieldNewline && src.skipLine() == kFieldEnd) break;
        continue;
      }
      for (int f = 2; f <= kFieldCount; ++f) {
        // The last field may end with the text; any earlier end means the record is cut short.
        if (src.field(fieldOf(person, f), fieldSize(f)) == kFieldEnd && f < kFieldCount) {
          clearPerson(person);
          return 0;
        }
      }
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
    const int d = src.field(field, fieldSize(1));
    if (d == kFieldEnd) break;
    if (field == wanted) {
      readPersonFields(person, *file);
      return 1;
    }
    if (d != kFieldNewline && src.skipLine() == kFieldEnd) break;
  }
  clearPerson(person);
  return 0;
}

int PersonFile::addImpliedSpouses(PersonRecord& person, const std::string& number) {
  const std::string wanted = number;
  if (wanted.empty()) return 0;
  if (loadPersonCache() == 1) {
    cache_.position = 0;
    CachedSource src{cache_};
    return collectImpliedSpouses(src, person, wanted);
  }
  auto file = platform::DosFile::open(settings().personFile, "r");
  if (!file) return 0;
  PlainSource src{*file};
  return collectImpliedSpouses(src, person, wanted);
}

int PersonFile::loadPersonCache() {
  if (cache_.loaded()) return 1;
  // Every line is a record to the lookup's scan, so every line start is
  // what the index may point at. Reading 24 fields per record instead would
  // let one short or long line shift all later entries into mid-line.
  return loadCacheText(cache_, settings().personFile, IndexRule::lineNumber);
}

void PersonFile::releasePersonCache() { cache_.release(); }

}  // namespace rw
