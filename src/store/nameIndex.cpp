#include "store/nameIndex.h"

#include <algorithm>
#include <cstdio>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"

namespace rw {

namespace {

constexpr int kNameSize = 31, kNumberSize = 6, kBirthSize = 12, kGroupSize = 2;
constexpr int kWordMax = 31;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int skipLine(platform::DosFile& file) {
  for (;;) {
    const int c = file.getc();
    if (c < 0) return kFieldEnd;
    if (c == '\n') return kFieldNewline;
  }
}

enum class Entry { end, noNumber, more, last };

// One .NAM line through the plain reader. A line ending after the number or
// the birth date is accepted (the group then keeps its value); a field cut
// by the end of the file still counts, and any fields past the group are
// skipped, so each line is one entry whatever it holds.
Entry readPlainEntry(platform::DosFile& file, std::string& name, std::string& number, std::string& birthDate,
                     std::string& group) {
  int d = readField(name, kNameSize, file);
  if (d == kFieldEnd) return Entry::end;
  if (d == kFieldNewline) return Entry::noNumber;
  d = readField(number, kNumberSize, file);
  if (d == kFieldEnd) {
    birthDate.clear();
    return Entry::last;
  }
  if (d == kFieldNewline) {
    birthDate.clear();
    return Entry::more;
  }
  d = readField(birthDate, kBirthSize, file);
  if (d == '|') {
    d = readField(group, kGroupSize, file);
    if (d == '|') d = skipLine(file);
  }
  return d == kFieldEnd ? Entry::last : Entry::more;
}

// The pairing rule shared by the plain and the cached lookup.
bool pairMatches(std::string& name, std::string& number, const std::string& entryName,
                 const std::string& entryNumber) {
  if (entryName == name) {
    if (number.empty()) {
      number = entryNumber;
      return true;
    }
    return number == entryNumber;
  }
  if (name.empty() && number == entryNumber) {
    name = entryName;
    return true;
  }
  return false;
}

// Where in name the word occurs from position from on, compared without case; npos when nowhere.
std::size_t findWord(std::string_view name, std::string_view word, std::size_t from) {
  if (word.empty() || word.size() > name.size()) return std::string_view::npos;
  for (std::size_t i = from; i + word.size() <= name.size(); ++i) {
    std::size_t j = 0;
    while (j < word.size() && upper(name[i + j]) == upper(word[j])) ++j;
    if (j == word.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

int namesMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return 0;
  std::size_t a = 0;
  while (a < name.size() && upper(name[a]) != pattern[0]) ++a;
  if (a == name.size()) return 0;

  std::size_t p = 0;
  for (;;) {
    const std::size_t wordStart = p;
    while (p < pattern.size()) {
      const auto c = static_cast<unsigned char>(pattern[p]);
      if (c <= 32 || c >= 128) break;
      ++p;
    }
    // Words hold at most 31 characters; the rest of a longer one is not compared.
    const std::string_view word = pattern.substr(wordStart, std::min<std::size_t>(p - wordStart, kWordMax));
    const std::size_t found = findWord(name, word, a);
    if (found == std::string_view::npos) return 0;
    if (p >= pattern.size()) return 1;
    a = found + word.size();
    ++p;  // past the one separator
  }
}

void NameIndex::matchNameNumber(std::string& name, std::string& number) {
  if (name.empty() && leadingNumber(number) == 0) {
    number.clear();
    return;
  }
  std::string entryName, entryNumber;

  if (loadNameCache() == 1) {
    cache_.position = 0;
    bool digits = false;
    const long n = leadingNumber(number, &digits);
    const bool indexed =
        name.empty() && !number.empty() && cache_.hasIndex() && digits && n >= 0 && n < kIndexSize;
    if (indexed) cache_.position = cache_.index[n];
    for (;;) {
      // The cached reader takes four fields per entry, whatever the lines
      // hold. Fields that cannot make a match are passed over unread: a
      // number only counts for an entry of this name (or for any entry when
      // no name is given), birth date and group only for the match.
      if (readCachedField(cache_, entryName, kNameSize) == kFieldEnd) break;
      const bool candidate = name.empty() || entryName == name;
      if ((candidate ? readCachedField(cache_, entryNumber, kNumberSize) : skipCachedField(cache_)) ==
          kFieldEnd)
        break;
      const bool matches =
          entryName == name ? number.empty() || number == entryNumber : name.empty() && number == entryNumber;
      if (matches) {
        if (readCachedField(cache_, entryBirthDate, kBirthSize) == kFieldEnd) break;
        readCachedField(cache_, entryGroup, kGroupSize);
        pairMatches(name, number, entryName, entryNumber);  // fills in the half not given
        return;
      }
      if (skipCachedField(cache_) == kFieldEnd) break;
      const bool last = skipCachedField(cache_) == kFieldEnd;
      // The index entry is the last entry whose number reads as n, and an
      // equal text reads as the same n: no later entry can match.
      if (last || indexed) break;
    }
  } else {
    auto file = platform::DosFile::open(settings().nameFile, "r");
    if (file) {
      for (;;) {
        const Entry e = readPlainEntry(*file, entryName, entryNumber, entryBirthDate, entryGroup);
        if (e == Entry::end) break;
        if (e == Entry::noNumber) continue;
        if (pairMatches(name, number, entryName, entryNumber)) return;
        if (e == Entry::last) break;
      }
    }
  }
  number.clear();
  entryBirthDate.clear();
  entryGroup.clear();
}

void NameIndex::resolveNamePattern(std::string& text) {
  if (text.empty() || text[0] != '?') return;
  std::string pattern = text.substr(1);
  for (char& c : pattern) c = upper(c);

  if (auto file = platform::DosFile::open(settings().nameFile, "r")) {
    std::string entryName, entryNumber;
    for (;;) {
      int d = readField(entryName, kNameSize, *file);
      if (d == kFieldEnd) break;
      if (d == kFieldNewline) continue;
      d = readField(entryNumber, kNumberSize, *file);
      if (namesMatch(pattern, entryName) == 1) {
        text = entryNumber;
        return;
      }
      if (d == kFieldEnd || (d != kFieldNewline && skipLine(*file) == kFieldEnd)) break;
    }
  }
  text.assign(1, '0');  // (not = "0": g++ 12 warns falsely on that)
}

std::uint16_t NameIndex::nextPersonNumber() {
  if (lastAssignedNumber != 0) return static_cast<std::uint16_t>(lastAssignedNumber + 1);
  std::int16_t highest = 0;
  if (auto file = platform::DosFile::open(settings().nameFile, "r")) {
    std::string entryName, entryNumber;
    for (;;) {
      entryGroup.clear();
      const Entry e = readPlainEntry(*file, entryName, entryNumber, entryBirthDate, entryGroup);
      if (e == Entry::end) break;
      if (e == Entry::noNumber) continue;
      // Compared as the 16-bit signed values the numbers have always been kept in.
      const auto value = static_cast<std::int16_t>(leadingNumber(entryNumber));
      if (value > highest) highest = value;
      if (e == Entry::last) break;
    }
  }
  return static_cast<std::uint16_t>(highest + 1);
}

int NameIndex::appendName(const std::string& name, std::string& number, const std::string& birthDate,
                          const std::string& group) {
  if (name.empty()) return 1;
  const std::uint16_t n = nextPersonNumber();
  number = std::to_string(n);

  auto file = platform::DosFile::open(settings().nameFile, "a");
  if (!file) return 0;
  const bool written =
      file->printf("%s|%u|%s|%s\n", name.c_str(), static_cast<unsigned>(n), birthDate.c_str(), group.c_str());
  const bool closed = file->close();
  // Whatever reached the file, the cached copy is stale now.
  releaseNameCache();
  if (!written || !closed) return 0;

  lastAssignedNumber = n;
  if (changeCount) ++*changeCount;
  return 1;
}

int NameIndex::loadNameCache() {
  if (cache_.loaded()) return 1;
  // Entries are taken four fields at a time, exactly as the cached lookup
  // reads them, so an index entry always points where that reader starts one.
  IndexBuild build;
  if (loadCacheText(cache_, settings().nameFile, IndexRule::entryNumber, &build) != 1) return 0;
  if (build.anyEntry) {
    // A reader of the whole file leaves the last entry's values behind (the
    // builder stops at a number that gives up the index).
    cache_.position = build.lastEntryStart;
    skipCachedField(cache_);
    skipCachedField(cache_);
    readCachedField(cache_, entryBirthDate, kBirthSize);
    readCachedField(cache_, entryGroup, kGroupSize);
  }
  cache_.position = 0;
  return 1;
}

void NameIndex::releaseNameCache() { cache_.release(); }

}  // namespace rw
