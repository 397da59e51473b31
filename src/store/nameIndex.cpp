#include "store/nameIndex.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/dataText.h"
#include "store/lineFields.h"

namespace rw {

namespace {

constexpr int kWordMax = 31;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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
  if (loadNameCache() == 1) {
    cache_.position = 0;
    bool digits = false;
    const long n = leadingNumber(number, &digits);
    const bool inIndex = !number.empty() && cache_.hasIndex() && digits && n >= 0 && n < kIndexSize;
    const bool indexed = inIndex && name.empty();
    // A name and a number: only a line with that number text can match, and
    // such a line reads as n. When no number stands on two lines, that is
    // the one line the index points at.
    const bool pairIndexed = inIndex && !name.empty() && cache_.numbersUnique;
    if (indexed || pairIndexed) cache_.position = cache_.index[n];
    std::string entryName, entryNumber;
    for (;;) {
      // One entry per line, as the plain reader takes them. Lines that
      // cannot make a match are passed over unread: a number only counts
      // for an entry of this name (or for any entry when no name is given),
      // birth date and group only for the match.
      FieldDelimiter d = readCachedField(cache_, entryName, kNameFieldSize);
      if (d == FieldDelimiter::bar && (name.empty() || entryName == name)) {
        d = readCachedField(cache_, entryNumber, kNumberFieldSize);
        const bool matches = entryName == name ? number.empty() || number == entryNumber
                                               : name.empty() && number == entryNumber;
        if (matches) {
          entryBirthDate.clear();
          entryGroup.clear();
          if (d == FieldDelimiter::bar) d = readCachedField(cache_, entryBirthDate, kDateFieldSize);
          if (d == FieldDelimiter::bar) d = readCachedField(cache_, entryGroup, kGroupFieldSize);
          pairMatches(name, number, entryName, entryNumber);  // fills in the half not given
          return;
        }
      }
      // The index entry is the last line whose number reads as n, and an
      // equal text reads as the same n: no later line can match.
      if (indexed || pairIndexed || d == FieldDelimiter::end) break;
      if (d == FieldDelimiter::bar && skipCachedLine(cache_) == FieldDelimiter::end) break;
    }
  } else if (auto file = platform::DosFile::open(settings().nameFile, "r")) {
    NameEntry e;
    for (;;) {
      const NameLineRead r = readNameLine(*file, e);
      if (r.kind == NameLine::end) break;
      if (r.kind == NameLine::entry && r.fields >= 2 && pairMatches(name, number, e.name, e.number)) {
        entryBirthDate = e.birthDate;
        entryGroup = e.group;
        return;
      }
      if (r.lastLine) break;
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
    NameEntry e;
    for (;;) {
      const NameLineRead r = readNameLine(*file, e);
      if (r.kind == NameLine::end) break;
      if (r.kind == NameLine::entry && r.fields >= 2 && namesMatch(pattern, e.name) == 1) {
        text = e.number;
        return;
      }
      if (r.lastLine) break;
    }
  }
  text.assign(1, '0');  // (not = "0": g++ 12 warns falsely on that)
}

std::uint16_t NameIndex::nextPersonNumber() {
  if (lastAssignedNumber != 0 && lastWasHighest_ && lastAssignedNumber < kHighestPersonNumber)
    return static_cast<std::uint16_t>(lastAssignedNumber + 1);
  // Numbers are compared at their full width. Entries outside 1 to 9999
  // name nobody a record can be saved under, so they neither count as the
  // highest nor block a number; when 9999 itself is taken, the lowest
  // number nobody has comes next, and 0 when every one is taken.
  std::vector<bool> used(kHighestPersonNumber + 1, false);
  long highest = 0;
  if (auto file = platform::DosFile::open(settings().nameFile, "r")) {
    // Read into two entries in turn, so that the last entry's values are
    // still there at the end without a copy per line.
    NameEntry read[2];
    int current = 0, last = -1;
    for (;;) {
      NameEntry& e = read[current];
      const NameLineRead r = readNameLine(*file, e);
      if (r.kind == NameLine::end) break;
      if (r.kind == NameLine::entry && r.fields >= 2) {
        const long value = leadingNumber(e.number);
        if (value >= kLowestPersonNumber && value <= kHighestPersonNumber) {
          used[static_cast<std::size_t>(value)] = true;
          highest = std::max(highest, value);
        }
        last = current;
        current ^= 1;
      }
      if (r.lastLine) break;
    }
    if (last >= 0) {
      entryBirthDate = read[last].birthDate;
      entryGroup = read[last].group;
    }
  }
  lastWasHighest_ = highest < kHighestPersonNumber;
  if (lastWasHighest_) return static_cast<std::uint16_t>(highest + 1);
  for (long n = 1; n <= kHighestPersonNumber; ++n)
    if (!used[static_cast<std::size_t>(n)]) return static_cast<std::uint16_t>(n);
  return 0;
}

bool NameIndex::isSavableNumber(const std::string& number) {
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const long n = leadingNumber(number);
  // Written as the index hands numbers out: "012" would read as 12 and
  // shadow the person 12 in the cache's index.
  if (n < kLowestPersonNumber || n > kHighestPersonNumber || std::to_string(n) != number) return false;
  std::string name, known = number;
  matchNameNumber(name, known);
  return !known.empty();
}

Outcome NameIndex::appendName(const std::string& name, std::string& number, const std::string& birthDate,
                              const std::string& group) {
  if (name.empty()) return {};
  const std::uint16_t n = nextPersonNumber();
  if (n == 0) {
    number.clear();
    Outcome full{Happened::numbersTaken, settings().nameFile};
    full.subject = name;
    return full;
  }
  const NameEntry entry{name, std::to_string(n), birthDate, group};
  // The new line is joined to the text held, when the file is that text.
  if (!cache_.loaded())
    takeHandedText();
  else if (!handed_.cacheIsFile(settings().nameFile))
    releaseNameCache();
  WrittenText added;
  Outcome written = appendDataLine(settings().nameFile, formatNameLine(entry), &added);
  // Whatever reached the file, the cached copy is stale now: the new line
  // joins it, or it goes.
  keepWrittenText(added);
  if (!written.ok()) {
    // The number is given back: the next offer is the same one.
    number.clear();
    // A refusal says itself why the index is as it was.
    if (!written.refusal()) {
      written.what = Happened::nameNotAdded;
      written.subject = name;
    }
    return written;
  }
  number = entry.number;
  lastAssignedNumber = n;
  return written;
}

int NameIndex::loadNameCache() {
  if (cache_.loaded() || takeHandedText()) {
    if (lastEntryPending_) takeLastEntry(lastEntryStart_);
    return 1;
  }
  // One entry per line, as the lookups read them, so an index entry always
  // points at the start of a line.
  IndexBuild build;
  if (!loadCacheText(cache_, settings().nameFile, IndexRule::entryNumber, &build)) return 0;
  handed_.noteLoaded(settings().nameFile);
  if (build.anyEntry) takeLastEntry(build.lastEntryStart);
  cache_.position = 0;
  return 1;
}

// A reader of the whole file leaves the last entry's values behind (the
// builder stops at a number that gives up the index).
void NameIndex::takeLastEntry(std::size_t start) {
  lastEntryPending_ = false;
  cache_.position = start;
  NameEntry e;
  readCachedNameLine(cache_, e);
  entryBirthDate = e.birthDate;
  entryGroup = e.group;
  cache_.position = 0;
}

bool NameIndex::takeHandedText() {
  if (!handed_.takeInto(cache_, settings().nameFile)) return false;
  lastEntryPending_ = handed_.build().anyEntry;
  lastEntryStart_ = handed_.build().lastEntryStart;
  return true;
}

void NameIndex::releaseNameCache() {
  cache_.release();
  handed_.drop();
  handed_.forgetLoaded();
  lastEntryPending_ = false;
}

void NameIndex::keepWrittenText(WrittenText& written) {
  lastEntryPending_ = false;
  handed_.hand(settings().nameFile, written, IndexRule::entryNumber, cache_);
}

Outcome rewriteNameIndex(const NameLineEditor& edit, WrittenText* written) {
  return rewriteNameIndex(settings().nameFile, edit, written);
}

Outcome rewriteNameIndex(const std::string& nameFile, const NameLineEditor& edit, WrittenText* written) {
  FileCache text;
  if (Outcome read = readRewritableText(nameFile, text); !read.ok()) return read;
  std::string out;
  out.reserve(text.text.size() + 64);
  NameEntry entry;
  for (;;) {
    const std::size_t start = text.position;
    const NameLineRead r = readCachedNameLine(text, entry);
    if (r.kind == NameLine::end) break;
    const std::size_t stop = text.position;
    switch (edit(entry, r)) {
      case LineEdit::keep: {
        const std::size_t bodyEnd = r.lastLine ? stop : stop - 1;
        out.append(text.text, start, bodyEnd - start);
        out.push_back('\n');
        break;
      }
      case LineEdit::rewrite:
        out += formatNameLine(entry);
        out.push_back('\n');
        break;
      case LineEdit::drop:
        break;
    }
    if (r.lastLine) break;
  }
  return replaceContent("NAME.TMP", nameFile, std::move(out), false, written);
}

Outcome setIndexBirthDate(const std::string& number, const std::string& birthDate, WrittenText* written) {
  return rewriteNameIndex(
      [&](NameEntry& entry, const NameLineRead& r) {
        if (r.kind == NameLine::blank) return LineEdit::keep;
        if (entry.number == number) entry.birthDate = birthDate;
        return LineEdit::rewrite;
      },
      written);
}

}  // namespace rw
