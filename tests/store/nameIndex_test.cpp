/*
 * Drives NameIndex over small name files written for each case, one entry a line as name, number,
 * birth date and group between bars. Lookups fill in the missing half of a name and number pair
 * and leave the entry's date and group in entryBirthDate and entryGroup, read from the disk or
 * from a cache kept inside the object. Appending drops that cache and remembers the number given
 * out in lastAssignedNumber, so the next number needs no new reading. A test that rewrites the
 * file under a live object must therefore release the cache, or set lastAssignedNumber to 0,
 * before it can expect the new contents.
 */
#include "store/nameIndex.h"

#include <gtest/gtest.h>

#include <tuple>

#include "screens/newName.h"
#include "store/storeTestSupport.h"
#include "support/toldOutcome.h"

namespace rw::test {
namespace {

// A clock that keeps the screen as it stood during the last pause (an alert).
struct ScreenAtPause : platform::TestClock {
  // The object registers its own address as the clock, so the destructor has to take it out again;
  // otherwise a pointer to a dead local would stay installed after the test.
  explicit ScreenAtPause(const platform::VideoBuffer& v) : video(v) { platform::installClock(this); }
  ~ScreenAtPause() override { platform::installClock(nullptr); }
  // The rows are copied before the base class's sleep runs, while the alert is still on the
  // screen. Each pause clears the earlier copy, and the 25 rows, counted from 1, are joined into
  // one string so that a test can search it with a single find.
  void sleepMilliseconds(int ms) override {
    screen.clear();
    for (int row = 1; row <= 25; ++row) screen += video.rowText(row) + "\n";
    TestClock::sleepMilliseconds(ms);
  }
  // Held by reference, so the video buffer must outlive this clock.
  const platform::VideoBuffer& video;
  std::string screen;
};

constexpr std::string_view kTwoSmiths = "SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|13||B\r\n";

// ---------------------------------------------------------------------------
// Pairing names and numbers: the same answers from the disk and the cache.

using MatchNameNumberTest = StoreLookupTest;

// A half that is given must match the whole field as text: SMITH finds nobody, and neither does
// smith john or 012. A miss empties the number but leaves the name as typed, as with SMITH JOHN
// and 13, where both exist but belong to different entries.
TEST_P(MatchNameNumberTest, PairsNamesAndNumbers) {
  writeNam(std::string("JONES ANN|5|3 MAR 1880|C\r\n").append(kTwoSmiths));
  struct Case {
    const char* name;
    const char* number;
    const char* nameAfter;
    const char* numberAfter;
    const char* born;
    const char* group;
  } cases[] = {
      {"SMITH MARY", "", "SMITH MARY", "13", "", "B"},
      {"", "12", "SMITH JOHN", "12", "1 JAN 1900", "A"},
      {"SMITH JOHN", "12", "SMITH JOHN", "12", "1 JAN 1900", "A"},
      {"SMITH JOHN", "13", "SMITH JOHN", "", "", ""},
      {"smith john", "", "smith john", "", "", ""},
      {"SMITH", "", "SMITH", "", "", ""},
      {"", "99", "", "", "", ""},
      {"", "012", "", "", "", ""},
      {"", "5", "JONES ANN", "5", "3 MAR 1880", "C"},
  };
  NameIndex names;
  for (const auto& c : cases) {
    std::string name = c.name, number = c.number;
    // Filled beforehand so that a miss proves something: the lookup itself has to empty both
    // values, or the stale text would show up in the comparison.
    names.entryBirthDate = names.entryGroup = "stale";
    names.matchNameNumber(name, number);
    EXPECT_EQ(name, c.nameAfter) << c.name << "/" << c.number;
    EXPECT_EQ(number, c.numberAfter) << c.name << "/" << c.number;
    EXPECT_EQ(names.entryBirthDate, c.born) << c.name << "/" << c.number;
    EXPECT_EQ(names.entryGroup, c.group) << c.name << "/" << c.number;
  }
  // Shows that the parameter really chose the way of looking: plain leaves no cache behind,
  // indexed leaves a cache with its index, and scanned leaves a cache without one. Without this
  // the three runs could all take the same path unnoticed.
  EXPECT_EQ(names.cache().loaded(), GetParam() != Lookup::plain);
  EXPECT_EQ(names.cache().hasIndex(), GetParam() == Lookup::indexed);
}

// A name with a number: the first entry holding exactly that pair, also
// where numbers repeat or are written in another form (012 reads as 12).
TEST_P(MatchNameNumberTest, NameWithNumberFindsTheFirstExactPair) {
  // Numbers are compared as text even though the index is ordered by value. With B|2 in the file,
  // asking for B and 02 fails, and "2 " with its trailing space is passed over for the later plain
  // 2. When B|2 stands twice the first one wins, so an index that points at the last entry for a
  // number cannot give the answer alone.
  struct Case {
    const char* index;
    const char* name;
    const char* number;
    const char* numberAfter;
    const char* group;
  } cases[] = {
      {"A|1||X\r\nB|2||Y\r\nC|3||Z\r\n", "B", "2", "2", "Y"},
      {"A|1||X\r\nB|2||Y\r\nC|3||Z\r\n", "B", "3", "", ""},
      {"A|1||X\r\nB|2||Y\r\nC|3||Z\r\n", "B", "02", "", ""},
      {"A|1||X\r\nB|02||Y\r\nC|3||Z\r\n", "B", "02", "02", "Y"},
      {"A|1||X\r\nB|02||Y\r\nC|3||Z\r\n", "B", "2", "", ""},
      {"B|2||W\r\nB|02||Y\r\nC|3||Z\r\n", "B", "02", "02", "Y"},
      {"B|2||W\r\nA|1||X\r\nB|2||Y\r\n", "B", "2", "2", "W"},
      {"B|2||W\r\nA|2||X\r\nC|3||Z\r\n", "A", "2", "2", "X"},
      {"A|1||X\r\nB|2 ||Y\r\nB|2||Z\r\n", "B", "2", "2", "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.name + "/" + c.number);
    writeNam(c.index);
    // A new object for each case, since the file has just been rewritten and a cache from the case
    // before would still hold the old lines.
    NameIndex names;
    std::string name = c.name, number = c.number;
    names.matchNameNumber(name, number);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(number, c.numberAfter);
    EXPECT_EQ(names.entryGroup, c.group);
  }
}

TEST_P(MatchNameNumberTest, NoNameAndNoNumberReadsNothing) {
  writeNam(kTwoSmiths);
  NameIndex names;
  // All four texts have no value above zero, and with no name there is nothing to look for. The
  // number is emptied, but the values of the last entry stay, unlike after a failed search for 99,
  // which empties them too.
  for (const char* number : {"", "0", "00", "X"}) {
    std::string name, num = number;
    names.entryBirthDate = "KEPT";
    names.entryGroup = "K";
    names.matchNameNumber(name, num);
    EXPECT_EQ(num, "") << number;
    EXPECT_EQ(name, "");
    EXPECT_EQ(names.entryBirthDate, "KEPT");
    EXPECT_EQ(names.entryGroup, "K");
  }
  EXPECT_FALSE(names.cache().loaded());
}

// A name file that is not there counts as a search without a hit: the group of an earlier lookup
// is emptied and the typed name is kept.
TEST_P(MatchNameNumberTest, MissingFileLeavesNumberEmpty) {
  NameIndex names;
  std::string name = "SMITH JOHN", number;
  names.entryGroup = "Z";
  names.matchNameNumber(name, number);
  EXPECT_EQ(number, "");
  EXPECT_EQ(names.entryGroup, "");
  EXPECT_EQ(name, "SMITH JOHN");
}

// Covers lines ended by a lone newline, a last line with no end at all, and Ctrl+Z as the end of
// the text: number 20 is found in the first file, but not in the second, where its entry stands
// behind the mark.
TEST_P(MatchNameNumberTest, LastEntryWithoutNewlineAndCtrlZ) {
  writeNam("SMITH JOHN|12|1 JAN 1900|A\nLAST ONE|20||D");
  NameIndex names;
  std::string name, number = "20";
  names.matchNameNumber(name, number);
  EXPECT_EQ(name, "LAST ONE");
  EXPECT_EQ(names.entryGroup, "D");

  writeNam("SMITH JOHN|12|1 JAN 1900|A\r\n\x1aHIDDEN|20||D\r\n");
  // The file was rewritten behind the object's back, so without this the cached lookups would go
  // on answering from the first text.
  names.releaseNameCache();
  name.clear();
  number = "20";
  names.matchNameNumber(name, number);
  EXPECT_EQ(number, "");
}

// Runs each test of the suite three times, once for each way of looking, so a difference between
// disk and cache shows as a failure in one of them.
INSTANTIATE_TEST_SUITE_P(AllLookups, MatchNameNumberTest,
                         ::testing::Values(Lookup::plain, Lookup::indexed, Lookup::scanned), LookupNamer());

// ---------------------------------------------------------------------------
// Where the cache and the disk differ.

using NameIndexTest = StoreTest;

// The index has one place for each number, so the second entry with 12 takes the place of the
// first. Both scans stop at the first hit instead. Code that relies on which of two duplicates is
// found would change its answer with the lookup in use.
TEST_F(NameIndexTest, DuplicateNumbersPlainTakesFirstIndexTakesLast) {
  writeNam("FIRST TWELVE|12||A\r\nSMITH MARY|13||B\r\nSECOND TWELVE|12||C\r\n");
  struct Case {
    Lookup lookup;
    const char* name;
    const char* group;
  } cases[] = {{Lookup::plain, "FIRST TWELVE", "A"},
               {Lookup::indexed, "SECOND TWELVE", "C"},
               {Lookup::scanned, "FIRST TWELVE", "A"}};
  for (const auto& c : cases) {
    useLookup(c.lookup);
    NameIndex names;
    std::string name, number = "12";
    names.matchNameNumber(name, number);
    EXPECT_EQ(name, c.name) << lookupName(c.lookup);
    EXPECT_EQ(names.entryGroup, c.group) << lookupName(c.lookup);
    // A name given means a scan from the top, index or not.
    std::string byName = "FIRST TWELVE", none;
    names.matchNameNumber(byName, none);
    EXPECT_EQ(none, "12") << lookupName(c.lookup);
  }
}

TEST_F(NameIndexTest, IndexEntriesAndTheDiscardRule) {
  const std::string first = "SMITH JOHN|12|1 JAN 1900|A\r\n";
  writeNam(first + "SMITH MARY|13||B\r\n");
  NameIndex names;
  ASSERT_EQ(names.loadNameCache(), 1);
  ASSERT_TRUE(names.cache().hasIndex());
  // The first line takes 28 bytes in the file with its line end, and the position kept for entry
  // 13 is 27.
  EXPECT_EQ(names.cache().index[13], first.size() - 1);
  // Entry 12 opens the text, so 0 is a real position here.
  EXPECT_EQ(names.cache().index[12], 0u);
  // The builder read every entry and leaves the last one's values.
  EXPECT_EQ(names.entryGroup, "B");
  EXPECT_EQ(names.entryBirthDate, "");

  // One number outside the range costs the whole index, not just that entry. The cache still loads
  // and the lookup falls back to scanning it, which is why 14, on the line after the odd one, is
  // still found. 65536 is among them because it would become 0 if cut to sixteen bits.
  for (const char* bad : {"10000", "-5", "99999", "65536"}) {
    writeNam(std::string(kTwoSmiths) + "ODD ONE|" + bad + "||X\r\nLATE ONE|14||Y\r\n");
    names.releaseNameCache();
    ASSERT_EQ(names.loadNameCache(), 1);
    EXPECT_FALSE(names.cache().hasIndex()) << bad;
    std::string name, number = "14";
    names.matchNameNumber(name, number);
    EXPECT_EQ(name, "LATE ONE") << bad;
  }
}

TEST_F(NameIndexTest, EveryReaderTakesOneEntryPerLine) {
  // A line ending after the birth date is an entry without a group, for the
  // plain reader and the cached one alike; it shifts nothing after it.
  writeNam("SMITH JOHN|12|1 JAN 1900|A\r\nOLD ENTRY|5|1800\r\nSMITH MARY|13||B\r\n");
  for (Lookup l : {Lookup::plain, Lookup::indexed, Lookup::scanned}) {
    SCOPED_TRACE(lookupName(l));
    useLookup(l);
    NameIndex names;
    std::string name, number = "5";
    names.matchNameNumber(name, number);
    EXPECT_EQ(name, "OLD ENTRY");
    EXPECT_EQ(names.entryBirthDate, "1800");
    EXPECT_EQ(names.entryGroup, "");
    // The same object now looks past the short line. Had the reader taken SMITH MARY as the
    // missing group of entry 5, this search would come back empty.
    name = "SMITH MARY";
    number.clear();
    names.matchNameNumber(name, number);
    EXPECT_EQ(number, "13");
    EXPECT_EQ(names.entryGroup, "B");
  }
}

TEST_F(NameIndexTest, LinesOfTwoOrManyFieldsAreOneEntryEach) {
  // Missing fields read as empty and those after the fourth are dropped, so MANY gets the group G
  // and X, Y and Z go nowhere. The last line has neither a date nor a line end and still counts.
  writeNam("TWO|7\r\nMANY|8|D|G|X|Y|Z\r\nSMITH JOHN|12|1 JAN 1900|A\r\nLAST|9");
  for (Lookup l : {Lookup::plain, Lookup::indexed, Lookup::scanned}) {
    SCOPED_TRACE(lookupName(l));
    useLookup(l);
    NameIndex names;
    for (auto [number, name, group] : {std::tuple{"7", "TWO", ""}, std::tuple{"8", "MANY", "G"},
                                       std::tuple{"12", "SMITH JOHN", "A"}, std::tuple{"9", "LAST", ""}}) {
      std::string found, n = number;
      names.matchNameNumber(found, n);
      EXPECT_EQ(found, name) << number;
      EXPECT_EQ(names.entryGroup, group) << number;
    }
  }
}

TEST_F(NameIndexTest, PlainReaderTakesOneEntryPerLine) {
  writeNam("ONLY A NAME\r\nTWO|7\r\nMANY|8|D|G|X|Y|Z\r\nSMITH JOHN|12|1 JAN 1900|A\r\n");
  useLookup(Lookup::plain);
  NameIndex names;
  std::string name, number = "12";
  names.matchNameNumber(name, number);
  EXPECT_EQ(name, "SMITH JOHN");
  name.clear();
  number = "7";
  names.matchNameNumber(name, number);
  EXPECT_EQ(name, "TWO");
  // The lookup before this one left 1 JAN 1900 here, so an empty value shows that the two-field
  // line cleared it.
  EXPECT_EQ(names.entryBirthDate, "");
  EXPECT_EQ(names.nextPersonNumber(), 13);
}

// ---------------------------------------------------------------------------
// The word pattern.

TEST(NamesMatch, WordsInOrderAnywhereWithoutOverlap) {
  // Each word of the pattern is sought as a piece of the name, starting behind the end of the
  // piece found before. JO JO therefore fits JOJO but not JOHN, where the second JO has nothing
  // left. A leading, trailing or doubled space makes an empty word, and that fails the whole
  // pattern, as does an empty pattern.
  struct Case {
    const char* pattern;
    const char* name;
    int result;
  } cases[] = {
      {"SMI JO", "SMITH JOHN", 1},
      {"SMI JO", "BLACKSMITH JONES", 1},
      {"SMI JO", "JONES SMITH", 0},
      {"SMITH", "SMITH JOHN", 1},
      {"JOHN SMITH", "SMITH JOHN", 0},
      {"SMITH ", "SMITH JOHN", 0},
      {"SMITH  JOHN", "SMITH JOHN", 0},
      {" SMITH", "SMITH JOHN", 0},
      {"", "SMITH JOHN", 0},
      {"SMITH", "smith john", 1},
      {"MIT", "SMITH", 1},
      {"JO JO", "JOHN", 0},
      {"JO JO", "JOJO", 1},
      {"JOHNS", "JOHN", 0},
      {"Z", "SMITH JOHN", 0},
      {"SMITH", "", 0},
      {"H J", "SMITH JOHN", 1},
      {"SMITHJOHN", "SMITH JOHN", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(namesMatch(c.pattern, c.name), c.result) << c.pattern << " / " << c.name;
}

TEST(NamesMatch, CodesAbove127EndAWord) {
  // "M\x81LLER" is two words, M and LLER, so the name need not hold the \x81.
  EXPECT_EQ(namesMatch("M\x81LLER", "MUELLER"), 1);
  // M is found, but LLER is not, so one matching half is not enough.
  EXPECT_EQ(namesMatch("M\x81LLER", "MEYER"), 0);
}

// The pattern word has 34 characters and only its first 31 are compared. A name of 31 A's thus
// matches although XYZ is nowhere in it, while 30 A's are one short.
TEST(NamesMatch, WordsLongerThanThirtyOneCompareTheirStart) {
  const std::string longWord = std::string(31, 'A') + "XYZ";
  EXPECT_EQ(namesMatch(longWord, std::string(31, 'A')), 1);
  EXPECT_EQ(namesMatch(longWord, std::string(30, 'A')), 0);
}

// Text behind a question mark is replaced by the number of the first entry that matches, or by 0
// when none does; other text is left alone. JONES SMITH comes first in the file to show the word
// order at work: ?smi jo passes it by and gives 12.
TEST_F(NameIndexTest, ResolveNamePattern) {
  writeNam(std::string("JONES SMITH|4||\r\n").append(kTwoSmiths));
  NameIndex names;
  struct Case {
    const char* text;
    const char* after;
  } cases[] = {{"?smi jo", "12"}, {"?SMITH MA", "13"}, {"?ZZZ", "0"}, {"?", "0"},
               {"?SMITH ", "0"},  {"SMITH", "SMITH"},  {"", ""},      {"?JONES", "4"}};
  for (const auto& c : cases) {
    std::string text = c.text;
    names.resolveNamePattern(text);
    EXPECT_EQ(text, c.after) << c.text;
  }
  // The same object must notice that the settings now name another file, and a missing one gives 0
  // just like a pattern without a hit.
  settings().nameFile = "NONE.NAM";
  std::string text = "?SMI";
  names.resolveNamePattern(text);
  EXPECT_EQ(text, "0");
}

// ---------------------------------------------------------------------------
// Numbering new people.

TEST_F(NameIndexTest, NextNumberIsTheHighestPlusOne) {
  // A number is read up to its first character that is no digit, so 12a counts as 12 and the next
  // is 13. The plain rule is highest plus one; only when 9999 is taken does it turn to the gaps,
  // so that 9999, 1 and 3 give 2.
  struct Case {
    const char* file;
    int next;
  } cases[] = {
      {"", 1},
      {"SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|3||B\r\n", 13},
      {"B|2||\r\nA|-5||\r\n", 3},
      // Numbers are compared at full width; those past 9999 name nobody a
      // record can be saved under, and take no number from anyone.
      {"B|2||\r\nA|65536||\r\n", 3},
      {"B|2||\r\nA|99999||\r\n", 3},
      {"B|7||\r\nA|40000||\r\n", 8},
      {"A|32767||\r\nB|32767||\r\n", 1},
      {"A|12a||\r\nB|X||\r\nC|||\r\n", 13},
      {"A|123456||\r\nB|9998||\r\n", 9999},   // the field keeps five digits: 12345
      {"A|9\r\nB|10", 11},                    // short lines and no final newline
      {"A|9999||\r\nB|1||\r\nC|3||\r\n", 2},  // 9999 taken: the lowest free number
  };
  for (const auto& c : cases) {
    writeNam(c.file);
    NameIndex names;
    EXPECT_EQ(names.nextPersonNumber(), c.next) << c.file;
  }
  NameIndex none;
  settings().nameFile = "NONE.NAM";
  EXPECT_EQ(none.nextPersonNumber(), 1);
}

// Asking for the next number reads through the file and overwrites the values of an earlier
// lookup. A caller who still needs those must copy them first.
TEST_F(NameIndexTest, NextNumberLeavesTheLastEntrysValues) {
  writeNam("SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|13|2 FEB 1902\r\n");
  NameIndex names;
  names.entryGroup = "Q";
  EXPECT_EQ(names.nextPersonNumber(), 14);
  EXPECT_EQ(names.entryBirthDate, "2 FEB 1902");
  EXPECT_EQ(names.entryGroup, "");  // emptied before each entry, and the last has none
}

TEST_F(NameIndexTest, AppendTwiceGivesConsecutiveNumbersWithoutRereading) {
  writeNam(kTwoSmiths);
  std::uint16_t changes = 0;
  NameIndex names;
  // Loaded on purpose, so that the check after the first append can see the cache being dropped.
  ASSERT_EQ(names.loadNameCache(), 1);

  std::string number;
  ASSERT_EQ(test::code(addNewName(names, "NEW ONE", number, "2 FEB 1950", "C", &changes)), 1);
  EXPECT_EQ(number, "14");
  EXPECT_EQ(names.lastAssignedNumber, 14);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(names.cache().loaded());
  EXPECT_EQ(platform.readFile("TEST.NAM"), std::string(kTwoSmiths) + "NEW ONE|14|2 FEB 1950|C\r\n");

  // Should the file be read again, 51 would come next; it is not.
  writeNam("BIG ONE|50||\r\n");
  ASSERT_EQ(test::code(addNewName(names, "NEXT ONE", number, "", "", &changes)), 1);
  EXPECT_EQ(number, "15");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(platform.readFile("TEST.NAM"), "BIG ONE|50||\r\nNEXT ONE|15||\r\n");

  // Zero means that no number is remembered, which makes the next call read the file: 50 is now
  // the highest, so 51 follows although 15 was given out last.
  names.lastAssignedNumber = 0;
  EXPECT_EQ(names.nextPersonNumber(), 51);
}

TEST_F(NameIndexTest, AppendedNameIsFoundByTheNextLookup) {
  writeNam(kTwoSmiths);
  NameIndex names;
  std::string name = "SMITH JOHN", number;
  names.matchNameNumber(name, number);
  ASSERT_EQ(number, "12");
  // The lookup has to fill the cache before the append, or the test would pass even if the old
  // text were kept.
  ASSERT_TRUE(names.cache().loaded());
  std::string newNumber;
  ASSERT_EQ(test::toldCode(names.appendName("BROWN ANN", newNumber, "", "F")), 1);
  name.clear();
  number = newNumber;
  names.matchNameNumber(name, number);
  EXPECT_EQ(name, "BROWN ANN");
  EXPECT_EQ(names.entryGroup, "F");
}

// An empty name is no failure: the code is the one for success, yet the number, the change count,
// the remembered number and the file all stay as they were.
TEST_F(NameIndexTest, AppendWithEmptyNameDoesNothing) {
  writeNam(kTwoSmiths);
  std::uint16_t changes = 0;
  NameIndex names;
  std::string number = "77";
  EXPECT_EQ(test::code(addNewName(names, "", number, "1900", "A", &changes)), 1);
  EXPECT_EQ(number, "77");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(names.lastAssignedNumber, 0);
  EXPECT_EQ(platform.readFile("TEST.NAM"), kTwoSmiths);
}

TEST_F(NameIndexTest, AppendCreatesAMissingFileAndDropsATrailingCtrlZ) {
  NameIndex names;  // a fresh index over no file
  std::string number;
  ASSERT_EQ(test::toldCode(names.appendName("FIRST PERSON", number, "", "")), 1);
  EXPECT_EQ(number, "1");
  EXPECT_EQ(platform.readFile("TEST.NAM"), "FIRST PERSON|1||\r\n");

  // The old end mark has to go before the new line is written. Left in place, it would hide the
  // entry behind it, and the lookup of 14 below would find nobody.
  writeNam(std::string(kTwoSmiths) + "\x1a");
  NameIndex fromDos;
  ASSERT_EQ(test::toldCode(fromDos.appendName("AFTER DOS", number, "", "")), 1);
  EXPECT_EQ(number, "14");
  std::string name, found = "14";
  fromDos.matchNameNumber(name, found);
  EXPECT_EQ(name, "AFTER DOS");
}

TEST_F(NameIndexTest, AppendThatCannotWriteReportsFailure) {
  writeNam(kTwoSmiths);
  std::uint16_t changes = 0;
  NameIndex names;
  std::string number;

  settings().nameFile = "NODIR\\TEST.NAM";
  EXPECT_EQ(test::code(addNewName(names, "LOST ONE", number, "", "", &changes)), 0);
  EXPECT_EQ(number, "") << "recorded nowhere, so not handed out";
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(names.lastAssignedNumber, 0);

  settings().nameFile = "TEST.NAM";
  // The limit stops the write inside the new line. It is lifted again with -1 before the file is
  // read back and the next append is tried.
  platform.dos.writeBudget = 5;  // the disk fills up in mid-line
  EXPECT_EQ(test::code(addNewName(names, "LOST TWO", number, "", "", &changes)), 0);
  platform.dos.writeBudget = -1;
  EXPECT_EQ(number, "");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(names.lastAssignedNumber, 0);
  EXPECT_EQ(platform.readFile("TEST.NAM"), kTwoSmiths) << "the torn line is cut off again";
  EXPECT_EQ(platform.clock.pauses, 2) << "each failure told";

  // The number given back is the one offered next.
  EXPECT_EQ(test::code(addNewName(names, "FOUND THREE", number, "", "", &changes)), 1);
  EXPECT_EQ(number, "14");
}

TEST_F(NameIndexTest, NumbersPastSixteenBitsAreNeverHandedOutTwice) {
  writeNam("TOP MAN|32767||\r\n");
  NameIndex names;
  std::string first, second;
  // 32767 is past the savable range and is ignored, so the first new person gets 1. The reading
  // forced in between finds that 1 and gives 2.
  ASSERT_EQ(test::toldCode(names.appendName("NEW ONE", first, "", "")), 1);
  names.lastAssignedNumber = 0;  // read the file again
  ASSERT_EQ(test::toldCode(names.appendName("NEW TWO", second, "", "")), 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(platform.readFile("TEST.NAM"), "TOP MAN|32767||\r\nNEW ONE|1||\r\nNEW TWO|2||\r\n");
}

// Being in the file is not enough and neither is being in range: 14 is a good number that nobody
// has, while f77, 10000, 0 and 012 all stand in the file and are refused for their value or their
// form.
TEST_F(NameIndexTest, SavableNumbersAreOneToNineThousandNineHundredNinetyNineAndKnown) {
  writeNam(std::string(kTwoSmiths) + "ODD|f77||\r\nBIG|10000||\r\nZERO|0||\r\nLEAD|012||\r\n");
  NameIndex names;
  for (auto [number, savable] : {std::pair{"12", true}, std::pair{"13", true}, std::pair{"14", false},
                                 std::pair{"f77", false}, std::pair{"10000", false}, std::pair{"0", false},
                                 std::pair{"012", false}, std::pair{"-5", false}, std::pair{"", false}})
    EXPECT_EQ(names.isSavableNumber(number), savable) << number;
}

// The missing line end is written first. Otherwise ZED would run into the group B of the entry
// before it and the two would read as one line.
TEST_F(NameIndexTest, AppendAfterALastLineWithoutLineEndStartsALineOfItsOwn) {
  writeNam("SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|13||B");
  NameIndex names;
  std::string number;
  ASSERT_EQ(test::toldCode(names.appendName("ZED", number, "", "")), 1);
  EXPECT_EQ(platform.readFile("TEST.NAM"), std::string(kTwoSmiths) + "ZED|14||\r\n");
}

// Readers stop at the mark, so a line added at the end would be recorded and yet not found. The
// append refuses and leaves the bytes alone. The first line is 16 characters and its line end,
// which puts the mark at byte 18 counted from 0.
TEST_F(NameIndexTest, AppendRefusesAnIndexWithACtrlZInside) {
  const std::string bytes = "SMITH JOHN|12||A\r\n\x1aHIDDEN|13||B\r\n";
  writeNam(bytes);
  NameIndex names;
  std::string number;
  // Takes the place of the clock for this test, because the text of the alert can only be read
  // while it is being shown.
  ScreenAtPause clock(platform.video);
  EXPECT_EQ(test::toldCode(names.appendName("NEW ONE", number, "", "")), 0);
  const std::string& alert = clock.screen;
  EXPECT_EQ(number, "");
  EXPECT_EQ(platform.readFile("TEST.NAM"), bytes);
  EXPECT_NE(alert.find("byte 18"), std::string::npos) << alert;
}

}  // namespace
}  // namespace rw::test
