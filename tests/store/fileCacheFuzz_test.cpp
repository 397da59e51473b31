// Files of any content through every reader of the person file and the
// name index, from the disk and from the cache: nothing may crash or read
// out of bounds (run this under the sanitizers too), and every result must
// stay inside what the formats allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/dosFile.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/storeTestSupport.h"
#include "support/delimiterCode.h"

namespace rw::test {
namespace {

// Used both to fill the files and as the numbers looked up, so that lookups often hit. Besides
// plain numbers there are ones outside 0 to 9999, for which no index is kept, and ones with a
// sign, blank, leading zero or letter, an empty one and one longer than five characters.
const char* const kNumbers[] = {"1",     "2",     "3",   "7",     "12", "13",  "20",  "9999", "0",     "-5",
                                "65536", "99999", "12a", "10000", "",   "012", " 12", "X",    "123456"};

// Makes damaged or odd files from one seeded generator. Every draw moves the shared state on, so
// adding or moving one changes all that the same seed makes afterwards.
class FileMaker {
 public:
  explicit FileMaker(std::uint32_t seed) : rng_(seed) {}

  // Gives 0 to n - 1; n must be above 0, as the remainder by 0 is undefined.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string number() { return kNumbers[pick(std::size(kNumbers))]; }

  // The length is 0 to maxLen, so empty fields turn up too. The letters hold no bar and no control
  // character, so a word never splits a field or a line.
  std::string word(int maxLen) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz0123456789";
    std::string w;
    const int n = pick(maxLen + 1);
    for (int i = 0; i < n; ++i) w.push_back(letters[pick(sizeof letters - 1)]);
    return w;
  }

  // Unlike word, this can produce bars, line ends, NUL and Ctrl+Z, and so break up the line it is
  // put in.
  std::string anyBytes(int maxLen) {
    std::string s;
    const int n = pick(maxLen + 1);
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(pick(256)));
    return s;
  }

  // Four times in six a proper CR LF. A lone CR does not end a line for the field reader, so such
  // a line runs on into the next.
  std::string eol() {
    switch (pick(6)) {
      case 0:
        return "\n";
      case 1:
        return "\r";
      default:
        return "\r\n";
    }
  }

  // Most fields get up to 14 characters, more than the 5 of a number or the 11 of a date; field 20
  // gets up to 40, more than the 31 of an item. That makes the readers cut.
  std::string fields(int count, bool numbered) {
    std::string line = numbered ? number() : word(6);
    for (int f = 2; f <= count; ++f) line += "|" + (pick(4) == 0 ? number() : word(f == 20 ? 40 : 14));
    return line;
  }

  // One line of a damaged or odd file.
  std::string oddLine() {
    // Among the cases are lines with too few or too many fields, a full line behind a NUL or
    // Ctrl+Z, and name index lines with and without a group. The 100000-byte line, longer than one
    // 64 KB read of the loader, comes about once in 80 lines, as it is slow to make and read.
    switch (pick(10)) {
      case 0:
        return anyBytes(60) + eol();
      case 1:
        return fields(2, true) + eol();
      case 2:
        return fields(30, true) + eol();
      case 3:
        return number() + eol();
      case 4:
        return std::string(1, pick(2) ? '\0' : '\x1a') + fields(24, true) + eol();
      case 5:
        return pick(8) == 0 ? std::string(100000, static_cast<char>('A' + pick(26))) + eol() : "\r\n";
      case 6:
        return word(30) + "|" + number() + "|" + word(14) + "|" + word(3) + eol();
      case 7:
        return word(30) + "|" + number() + "|" + word(14) + eol();
      default:
        return fields(24, true) + eol();
    }
  }

  // Up to 11 lines; none at all gives an empty file. Dropping the last byte of a CR LF leaves a
  // lone CR at the end.
  std::string oddFile() {
    std::string file;
    const int lines = pick(12);
    for (int i = 0; i < lines; ++i) file += oddLine();
    if (pick(3) == 0 && !file.empty()) file.pop_back();  // no final newline
    return file;
  }

 private:
  std::mt19937 rng_;
};

// Checks length and characters of one value. Byte 255 is let through for values read from the
// cache and refused for values read from disk. The unsigned cast keeps bytes from 128 up from
// counting as negative.
void expectWithin(const std::string& value, std::size_t max, bool cached, const char* what) {
  EXPECT_LE(value.size(), max) << what;
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    EXPECT_GE(c, 32) << what;
    EXPECT_NE(c, '|') << what;
    if (!cached) {
      EXPECT_NE(c, 255) << what;
    }
  }
}

// Holds each field of a person to its own limit: 5 for numbers, 11 for dates, 24 for places, 31
// for items.
void expectPersonWithin(const PersonRecord& p, bool cached) {
  expectWithin(p.birthDate, 11, cached, "birthDate");
  expectWithin(p.birthPlace, 24, cached, "birthPlace");
  expectWithin(p.deathDate, 11, cached, "deathDate");
  expectWithin(p.deathPlace, 24, cached, "deathPlace");
  expectWithin(p.fatherNumber, 5, cached, "fatherNumber");
  expectWithin(p.motherNumber, 5, cached, "motherNumber");
  for (int k = 0; k < 4; ++k) {
    expectWithin(p.spouseNumber[k], 5, cached, "spouseNumber");
    expectWithin(p.marriagePlace[k], 24, cached, "marriagePlace");
    expectWithin(p.marriageDate[k], 11, cached, "marriageDate");
  }
  for (const auto& i : p.item) expectWithin(i, 31, cached, "item");
}

using FileCacheFuzzTest = StoreTest;

TEST_F(FileCacheFuzzTest, AnyFileThroughEveryReader) {
  FileMaker make(20240601u);
  for (int round = 0; round < 150; ++round) {
    const std::string gen = make.oddFile();
    const std::string nam = make.pick(2) ? make.oddFile() : gen;
    writeGen(gen);
    writeNam(nam);
    SCOPED_TRACE("round " + std::to_string(round));
    for (Lookup l : {Lookup::plain, Lookup::indexed, Lookup::scanned}) {
      // The lookup is chosen before the two readers are made, and both are new for each way, so no
      // cache of the previous way is reused.
      useLookup(l);
      const bool cached = l != Lookup::plain;
      PersonFile persons;
      NameIndex names;
      for (const char* number : kNumbers) {
        PersonRecord p;
        p.number = number;
        // The number and a marker name are set beforehand: findPerson must leave both alone
        // whether it finds a line or not.
        p.name = "KEPT";
        const int found = persons.findPerson(p, number);
        ASSERT_TRUE(found == 0 || found == 1);
        EXPECT_EQ(p.number, number);
        EXPECT_EQ(p.name, "KEPT");
        expectPersonWithin(p, cached);
        // A miss has to leave every field of the person line empty but the number, with nothing
        // kept from a line tried on the way.
        if (!found) {
          PersonRecord blank;
          blank.number = p.number;
          EXPECT_EQ(formatPersonLine(p), formatPersonLine(blank));
        }

        int before = 0, after = 0;
        for (const auto& s : p.spouseNumber) before += !s.empty();
        const int added = persons.addImpliedSpouses(p, number);
        for (const auto& s : p.spouseNumber) after += !s.empty();
        // The return value must equal the number of spouse slots newly filled. This runs after a
        // miss as well, when the slots start out empty.
        EXPECT_EQ(added, after - before);
        expectPersonWithin(p, cached);

        // An empty name with a number set asks for the name by number. The call may clear the
        // number but not change it to another.
        std::string name, num = number;
        names.matchNameNumber(name, num);
        EXPECT_TRUE(num.empty() || num == number);
        expectWithin(name, 30, cached, "name");
        expectWithin(names.entryBirthDate, 11, cached, "entryBirthDate");
        expectWithin(names.entryGroup, 1, cached, "entryGroup");
        // The way back is checked for its bounds only, since in these files several lines may
        // carry the same name.
        if (!name.empty()) {
          std::string back;
          names.matchNameNumber(name, back);
          expectWithin(back, 5, cached, "number");
        }
      }
      // Up to six characters go in, the question mark and a word of five, while at most five may
      // come out.
      std::string text = "?" + make.word(5);
      names.resolveNamePattern(text);
      expectWithin(text, 5, false, "resolved");
      const std::uint16_t next = names.nextPersonNumber();
      EXPECT_GE(next, 1);
      EXPECT_LE(next, 32768);
      // The index may have been given up because of a number out of range. Where it exists, unused
      // entries are 0, and the closing 0 byte keeps the text from being empty, so the bound holds
      // even for an empty file.
      if (persons.cache().hasIndex()) {
        for (std::uint32_t offset : persons.cache().index) ASSERT_LT(offset, persons.cache().text.size());
      }
    }
  }
}

TEST_F(FileCacheFuzzTest, WellFormedFilesReadTheSameEveryWay) {
  // With one line per number, the three lookups must agree on everything.
  FileMaker make(77u);
  for (int round = 0; round < 40; ++round) {
    std::string gen, nam;
    std::vector<int> numbers;
    for (int i = 0; i < 30; ++i) numbers.push_back(make.pick(10000));
    // unique removes only neighbours, hence the sort before it; the shuffle then puts the lines
    // out of number order, so no lookup can rely on ascending numbers.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(round));
    for (int n : numbers) {
      std::string line = std::to_string(n);
      for (int f = 2; f <= 24; ++f) {
        // True for fields 8, 11, 14 and 17, the four spouse numbers. A third of them name a person
        // of this file, so addImpliedSpouses has real links to follow.
        const bool spouse = f >= 8 && f <= 19 && (f - 8) % 3 == 0;
        line += "|" + (spouse && make.pick(3) == 0 ? std::to_string(numbers[make.pick(numbers.size())])
                                                   : make.word(f >= 20 ? 31 : 11));
      }
      gen += line + "\r\n";
      nam += "NAME " + std::to_string(n) + "|" + std::to_string(n) + "|" + make.word(11) + "|" +
             make.word(1) + "\r\n";
    }
    writeGen(gen);
    writeNam(nam);
    // One list for each way of looking up, filled in the same order of numbers, so entry k is the
    // same person in all three.
    std::vector<std::string> results[3];
    int mode = 0;
    for (Lookup l : {Lookup::plain, Lookup::indexed, Lookup::scanned}) {
      useLookup(l);
      PersonFile persons;
      NameIndex names;
      for (int n : numbers) {
        const std::string number = std::to_string(n);
        PersonRecord p;
        p.number = number;
        const int found = persons.findPerson(p, number);
        const int added = persons.addImpliedSpouses(p, number);
        std::string name, num = number;
        names.matchNameNumber(name, num);
        results[mode].push_back(std::to_string(found) + formatPersonLine(p) + "#" + std::to_string(added) +
                                "#" + name + "#" + names.entryBirthDate + names.entryGroup);
      }
      ++mode;
    }
    // Plain reading from disk is the yardstick for both cached ways. Full equality can be asked
    // because the maker's words hold no byte 255, which disk and cache may treat differently.
    EXPECT_EQ(results[0], results[1]) << "round " << round;
    EXPECT_EQ(results[0], results[2]) << "round " << round;
  }
}

TEST_F(FileCacheFuzzTest, CachedTextIsWhatTheTextModeReaderReads) {
  FileMaker make(99u);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = make.anyBytes(300);
    // Plenty of the bytes that matter: CR, LF, Ctrl+Z, NUL.
    for (char& c : bytes) {
      // The literal has five characters to choose from, the NUL written as \0 among them; pick(5)
      // leaves out its closing NUL.
      if (make.pick(4) == 0) c = "\r\n\x1a\0|"[make.pick(5)];
    }
    writeGen(bytes);
    std::string expected;
    {
      auto f = platform::DosFile::open("TEST.GEN", "r");
      ASSERT_TRUE(f);
      // getc already applies text mode, so only NUL bytes are left to drop here. The loop ends on
      // a negative value, not on 0, which is an ordinary byte of the file.
      for (int c; (c = f->getc()) >= 0;) {
        if (c != 0) expected.push_back(static_cast<char>(c));
      }
    }
    // The cache ends its text with one 0 byte of its own. As the file's NULs are dropped, it is
    // the only one in the text.
    expected.push_back('\0');
    PersonFile persons;
    ASSERT_EQ(persons.loadPersonCache(), 1);
    ASSERT_EQ(persons.cache().text, expected) << "round " << round;
  }
}

// Works on a FileCache filled by hand, with no file or loader behind it, so states that a load
// would not give are tried too.
TEST(ReadCachedFieldFuzz, AnyTextAnyPositionAnySize) {
  FileMaker make(5u);
  for (int round = 0; round < 2000; ++round) {
    FileCache c;
    c.text = make.anyBytes(40);
    // Without the closing 0 byte in half the rounds, the reader must stop by the text's size
    // alone.
    if (make.pick(2)) c.text.push_back('\0');
    // The text has at most 41 bytes and the position goes up to 49, so some reads start beyond the
    // end; afterwards the position must lie within the text.
    c.position = static_cast<std::size_t>(make.pick(50));
    std::string b;
    for (int i = 0; i < 20; ++i) {
      const int size = make.pick(8) - 1;
      // Skipping on a copy must give the same delimiter and stop at the same place as reading, so
      // the size given may cut the value but never move the position. With size 3, "abcd|" gives
      // "ab" and the bar; a size of 1, 0 or -1 keeps nothing.
      FileCache skipped = c;
      const int s = delimiterCode(skipCachedField(skipped));
      const int d = delimiterCode(readCachedField(c, b, size));
      ASSERT_EQ(s, d);
      ASSERT_EQ(skipped.position, c.position);
      ASSERT_TRUE(d == -1 || d == '\n' || d == '|');
      ASSERT_LE(b.size(), static_cast<std::size_t>(size > 1 ? size - 1 : 0));
      ASSERT_LE(c.position, c.text.size());
    }
  }
}

}  // namespace
}  // namespace rw::test
