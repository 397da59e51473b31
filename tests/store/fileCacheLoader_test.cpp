// The cache loader reads files in 64 KB chunks, 64 bytes at a time, in one
// of two forms (AVX-512, plain C++), and builds the indexes on the way.
// Every form must give the text the text-mode reader gives, also where a
// CR LF, a NUL or a Ctrl+Z falls on a chunk or block boundary, and the
// indexes a field by field reading of that text gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/dataText.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/storeTestSupport.h"

namespace rw::test {
namespace {

constexpr std::size_t kChunk = 65536;  // the loader's read size

struct Form {
  const char* name;
  bool simd;
};
const Form kForms[] = {{"widest", true}, {"plain", false}};

void useForm(const Form& f) {
  cacheLimits() = CacheLimits{};
  cacheLimits().simdAllowed = f.simd;
}

// What DosFile's text-mode getc delivers, NUL bytes left out, then the 0 byte.
std::string textModeRead(const std::string& dosName) {
  std::string text;
  auto f = platform::DosFile::open(dosName, "r");
  EXPECT_TRUE(f);
  if (!f) return text;
  for (int c; (c = f->getc()) >= 0;) {
    if (c != 0) text.push_back(static_cast<char>(c));
  }
  text.push_back('\0');
  return text;
}

// The person index as a field by field reading of the cached text finds it:
// each line's first field (size 6) and its leading number. Empty when a
// number outside 0 to 9999 gives the index up.
// *repeated tells whether two lines gave the same number.
std::vector<std::uint32_t> personIndexByFields(FileCache cache, bool* repeated = nullptr) {
  std::vector<std::uint32_t> index(kIndexSize, 0);
  std::vector<bool> seen(kIndexSize);
  if (repeated) *repeated = false;
  const std::size_t end = cache.text.size() - 1;
  std::string field;
  cache.position = 0;
  while (cache.position < end) {
    const std::size_t start = cache.position;
    FieldDelimiter d = readCachedField(cache, field, 6);
    const long n = leadingNumber(field);
    if (n < 0 || n >= kIndexSize) return {};
    if (repeated && seen[n]) *repeated = true;
    seen[n] = true;
    index[n] = static_cast<std::uint32_t>(start);
    while (d != FieldDelimiter::end && d != FieldDelimiter::newline) d = skipCachedField(cache);
    if (d == FieldDelimiter::end) break;
  }
  return index;
}

// The name index the same way, one entry to a line with a bar in it, and
// the birth date and group of the entry the reading stopped at.
struct NameIndexByFields {
  std::vector<std::uint32_t> index;
  std::string birthDate, group;
  bool anyEntry = false;
  bool repeated = false;  // two entries gave the same number
};
NameIndexByFields nameIndexByFields(FileCache cache) {
  NameIndexByFields out;
  out.index.assign(kIndexSize, 0);
  std::vector<bool> seen(kIndexSize);
  std::string name, number;
  std::size_t lastStart = 0;
  const std::size_t end = cache.text.size() - 1;
  cache.position = 0;
  while (cache.position < end) {
    const std::size_t start = cache.position;
    FieldDelimiter d = readCachedField(cache, name, 31);
    if (d == FieldDelimiter::bar) {
      d = readCachedField(cache, number, 6);
      lastStart = start;
      out.anyEntry = true;
      const long n = leadingNumber(number);
      if (n < 0 || n >= kIndexSize) {
        out.index.clear();
        break;
      }
      if (seen[n]) out.repeated = true;
      seen[n] = true;
      out.index[n] = static_cast<std::uint32_t>(start);
    }
    while (d != FieldDelimiter::end && d != FieldDelimiter::newline) d = skipCachedField(cache);
    if (d == FieldDelimiter::end) break;
  }
  if (out.anyEntry) {
    cache.position = lastStart;
    FieldDelimiter d = skipCachedField(cache);
    if (d == FieldDelimiter::bar) d = skipCachedField(cache);
    if (d == FieldDelimiter::bar) d = readCachedField(cache, out.birthDate, 12);
    if (d == FieldDelimiter::bar) readCachedField(cache, out.group, 2);
  }
  return out;
}

class FileCacheLoaderTest : public StoreTest {
 protected:
  // Loads bytes through both caches in every form and checks text and indexes.
  void expectEveryFormRight(const std::string& bytes, const std::string& what) {
    writeGen(bytes);
    writeNam(bytes);
    const std::string expected = textModeRead("TEST.GEN");
    for (const Form& form : kForms) {
      SCOPED_TRACE(what + ", " + form.name);
      useForm(form);
      PersonFile persons;
      ASSERT_EQ(persons.loadPersonCache(), 1);
      ASSERT_EQ(persons.cache().text, expected);
      // Where a Ctrl+Z cut the text short, as the scan of the raw file finds it.
      EXPECT_EQ(persons.cache().embeddedEndMark, embeddedEndMark("TEST.GEN"));
      bool repeated = false;
      EXPECT_EQ(persons.cache().index, personIndexByFields(persons.cache(), &repeated));
      EXPECT_EQ(persons.cache().numbersUnique, persons.cache().hasIndex() && !repeated);

      NameIndex names;
      names.entryBirthDate = "BEFORE";
      names.entryGroup.assign(1, 'B');  // (not = "B": g++ 12 warns falsely on that)
      ASSERT_EQ(names.loadNameCache(), 1);
      ASSERT_EQ(names.cache().text, expected);
      const NameIndexByFields byFields = nameIndexByFields(names.cache());
      EXPECT_EQ(names.cache().index, byFields.index);
      EXPECT_EQ(names.cache().numbersUnique, names.cache().hasIndex() && !byFields.repeated);
      EXPECT_EQ(names.entryBirthDate, byFields.anyEntry ? byFields.birthDate : "BEFORE");
      EXPECT_EQ(names.entryGroup, byFields.anyEntry ? byFields.group : "B");
    }
  }
};

// Well-formed lines, so that the index survives and its entries are checked.
std::string personLines(std::mt19937& rng, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) {
    out += std::to_string(rng() % 10000);
    for (int f = 2; f <= 24; ++f) {
      out += '|';
      out.append(rng() % 12, static_cast<char>('A' + rng() % 26));
    }
    out += "\r\n";
  }
  return out;
}
std::string nameLines(std::mt19937& rng, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) {
    out.append(1 + rng() % 30, static_cast<char>('A' + rng() % 26));
    out += '|';
    out += std::to_string(rng() % 10000);
    out += "|1 JAN 19";
    out += std::to_string(10 + rng() % 90);
    out += '|';
    out += static_cast<char>('A' + rng() % 3);
    out += "\r\n";
  }
  return out;
}

TEST_F(FileCacheLoaderTest, ByteThatMattersOnAChunkBoundary) {
  // The first read takes kChunk bytes; a CR left at its end waits for the
  // next read, which then starts one byte early.
  struct Case {
    const char* name;
    std::size_t at;  // offset of the first byte of what
    std::string what;
  } cases[] = {
      {"CR LF split by the first read", kChunk - 1, "\r\n"},
      {"CR LF after a carried CR", 2 * kChunk - 2, "\r\r\n"},
      {"lone CR last of a read", kChunk - 1, "\rX"},
      {"CR CR LF across the boundary", kChunk - 2, "\r\r\n"},
      {"NUL last of a read", kChunk - 1, std::string("\0\n", 2)},
      {"CR NUL LF across the boundary", kChunk - 1, std::string("\r\0\n", 3)},
      {"Ctrl+Z first of the second read", kChunk,
       "\x1a"
       "99|AFTER\r\n"},
      {"Ctrl+Z after a carried CR", kChunk - 1,
       "\r\x1a"
       "99|AFTER\r\n"},
      {"bar where a line number ends", kChunk - 2, "7|"},
  };
  std::mt19937 rng(11);
  for (const auto& c : cases) {
    std::string gen = personLines(rng, c.at);
    gen.resize(c.at);
    // The cut line goes on for a while, then well-formed lines follow.
    gen += c.what + "|TAIL\r\n" + personLines(rng, kChunk / 2);
    expectEveryFormRight(gen, std::string("person lines, ") + c.name);

    std::string nam = nameLines(rng, c.at);
    nam.resize(c.at);
    nam += c.what + "|7|X|Y\r\n" + nameLines(rng, kChunk / 2);
    expectEveryFormRight(nam, std::string("name lines, ") + c.name);
  }
}

TEST_F(FileCacheLoaderTest, LongFilesOfEveryLineKind) {
  std::mt19937 rng(5);
  // Plain CR LF files over three reads, LF-only, and lines longer than a block.
  expectEveryFormRight(personLines(rng, 3 * kChunk), "person file");
  expectEveryFormRight(nameLines(rng, 3 * kChunk), "name file");
  std::string lfOnly = nameLines(rng, kChunk + 100);
  std::erase(lfOnly, '\r');
  expectEveryFormRight(lfOnly, "LF only");
  // Lines that read as a person line and a name line alike; the first
  // line's number comes again, and the first line starts at offset 0.
  expectEveryFormRight("7|7|D|G\r\n8|8|D|G\r\n", "numbers once");
  expectEveryFormRight("7|7|D|G\r\n8|8|D|G\r\n7|7|D|G\r\n", "first number again");
  expectEveryFormRight("0|0|D|G\r\n\r\n", "number 0, then an empty line reading as 0");
  std::string longLines;
  for (int i = 0; i < 400; ++i) {
    longLines += std::to_string(i);
    longLines += '|';
    longLines.append(rng() % 300, 'L');
    longLines += '|';
    longLines += std::to_string(i);
    longLines += "|D|G\r\n";
  }
  expectEveryFormRight(longLines, "long lines");
}

TEST_F(FileCacheLoaderTest, OddLinesEverywhere) {
  // Fields of every count, numbers with signs, blanks, control bytes and
  // too many digits, empty lines, lone CRs, NULs inside fields: the entries
  // of the name index then run across lines, and the indexes must still be
  // what the field reader finds. The safe pieces never make a number
  // outside 0 to 9999 however they join, so the index survives and its
  // entries are compared; the others mostly give it up.
  const std::string nul(1, '\0');
  const std::vector<std::string> safe = {"12|",
                                         "7|",
                                         "|",
                                         "0\r\n",
                                         "9999|",
                                         "+3|",
                                         " 4|",
                                         "1\x01"
                                         "2|",
                                         "12a",
                                         "A B",
                                         "\r",
                                         "\n",
                                         "\r\n",
                                         "\r\n",
                                         "\t8|",
                                         "\xff",
                                         nul};
  std::vector<std::string> any = safe;
  for (const char* bad : {"10000", "-5", "123456", "12", "7", "\x7f", "|||||"}) any.push_back(bad);
  std::mt19937 rng(2024);
  for (int round = 0; round < 80; ++round) {
    const auto& pieces = round % 2 ? any : safe;
    const std::size_t size = round % 10 == 0 ? kChunk + rng() % 2000 : rng() % 3000;
    std::string bytes;
    while (bytes.size() < size) bytes += pieces[rng() % pieces.size()];
    if (rng() % 4 == 0)
      bytes +=
          "\x1a"
          "5|LATE|X|Y\r\n";
    expectEveryFormRight(bytes, "round " + std::to_string(round));
  }
}

TEST_F(FileCacheLoaderTest, PiecesAtEveryPlaceOfABlock) {
  // The widest form looks at 64 bytes at once and reads number fields
  // eight bytes at a time once they are written: each piece here lands at
  // every offset of the first blocks, so that it straddles a block end
  // (a CR last in one block and its LF first in the next), starts one, or
  // meets the end of what is written so far.
  const std::string nul(1, '\0');
  const std::string pieces[] = {"\r\n",
                                "12|A\r\n",
                                "N|9999|D|G\r\n",
                                "\r\n\r\n\n",
                                "N|12345|D\r\n",
                                "N|00042|D\r\n",
                                "NO BAR AT ALL\r\n",
                                "N|7",
                                "1" + nul + "2|A\r\n",
                                "N|3\r|D\r\n"};
  std::mt19937 rng(64);
  for (const std::string& piece : pieces) {
    SCOPED_TRACE("piece " + std::to_string(&piece - pieces));
    for (std::size_t at = 0; at < 140; ++at) {
      std::string lead = nameLines(rng, at);
      lead.resize(at);
      expectEveryFormRight(lead + piece + nameLines(rng, 300), "piece at " + std::to_string(at));
      std::string persons = personLines(rng, at);
      persons.resize(at);
      expectEveryFormRight(persons + piece + personLines(rng, 300), "person piece at " + std::to_string(at));
    }
  }
  // Many lines to a block, and a file of nothing but line ends.
  expectEveryFormRight(std::string(200, '\n'), "LFs only");
  std::string shortLines;
  for (int i = 0; i < 500; ++i) shortLines += std::to_string(i % 10) + (i % 3 ? "\n" : "|\r\n");
  expectEveryFormRight(shortLines, "short lines");
}

TEST_F(FileCacheLoaderTest, NumbersAsTheFieldReaderKeepsThem) {
  // The number of a line is what a 6-byte field read keeps (control bytes
  // dropped, at most five characters), then its leading digits.
  struct Case {
    std::string line;
    int number;  // where the line's offset must land; -1: the index is given up
  } cases[] = {
      {"12|A", 12},
      {"0012|A", 12},
      {"12345|A", -1},
      {"9999\r\n", 9999},
      {"1\x01"
       "2|A",
       12},
      {"\x01\x02\x03"
       "42|",
       42},
      {" 42|A", 42},
      {"+42|A", 42},
      {"-0|A", 0},
      {"-3|A", -1},
      {"12a|A", 12},
      {"99999", -1},
      {"1234567|A", -1},
      {"1234\x01"
       "5|A",
       -1},
      {"123\x01"
       "|A",
       123},
      {"", 0},
      {"X|A", 0},
      {"7\r|A", 7},
      {"98\x1a"
       "7",
       98},
      {std::string("4\0"
                   "2|A",
                   5),
       42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string before = "5|FIRST\r\n";
    writeGen(before + c.line + "\r\n");
    for (const Form& form : kForms) {
      SCOPED_TRACE(form.name);
      useForm(form);
      PersonFile persons;
      ASSERT_EQ(persons.loadPersonCache(), 1);
      if (c.number < 0) {
        EXPECT_FALSE(persons.cache().hasIndex());
        continue;
      }
      ASSERT_TRUE(persons.cache().hasIndex());
      EXPECT_EQ(persons.cache().index[5], 0u);
      EXPECT_EQ(persons.cache().index[c.number], before.size() - 1);
    }
  }
}

}  // namespace
}  // namespace rw::test
