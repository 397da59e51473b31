/*
 * Checks how person records are read from a '|'-separated text file, cached in memory, written
 * back as lines and completed with spouses that only other people's records name. The
 * parameterized tests run the same lookup three ways: straight from disk, through a cached text
 * with an index, and through a cached text scanned without one. Tests write a file, pick a lookup
 * mode or memory limits, then let a PersonFile load on first use. That order matters, because a
 * loaded cache keeps its text and its index decision until it is released. The remaining tests pin
 * down where the three ways differ, and exercise the field reader, line reader and formatter
 * directly.
 */
#include "store/personFile.h"

#include <gtest/gtest.h>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/storeTestSupport.h"
#include "support/delimiterCode.h"
#include "tools/dataSetGenerator.h"

namespace rw::test {
namespace {

// Person 12 as the line format's own example: 24 fields.
constexpr std::string_view kPerson12 = "12|1 JAN 1900|BOSTON|||3|4|7|SALEM|1920||||||||||||||\r\n";
// Every field different, so that a field landing in the wrong member shows.
constexpr std::string_view kAllFields =
    "30|B2|P3|D4|Q5|6|7|8|M9|T10|11|M12|T13|14|M15|T16|17|M18|T19|I20|I21|I22|I23|I24\r\n";

// The name is not part of the file's line, so a lookup has nothing to replace it with. Presetting
// it lets a test see that a lookup leaves it alone, whether or not the number is found.
PersonRecord withNameAndNumber(const std::string& number) {
  PersonRecord p;
  p.number = number;
  p.name = "SOMEBODY";
  return p;
}

// Comparing formatted lines covers all the fields that are written to the file in one step. The
// parents' and spouses' names never reach that line, so leftovers there would go unnoticed without
// the separate checks.
void expectEmptyFromBirthOn(const PersonRecord& p) {
  PersonRecord blank;
  blank.number = p.number;
  blank.name = p.name;
  EXPECT_EQ(formatPersonLine(p), formatPersonLine(blank));
  EXPECT_TRUE(p.fatherName.empty());
  EXPECT_TRUE(p.motherName.empty());
  for (const auto& s : p.spouseName) EXPECT_TRUE(s.empty());
}

// ---------------------------------------------------------------------------
// Lookups that must come out the same from the disk and from the cache.

using PersonLookupTest = StoreLookupTest;

TEST_P(PersonLookupTest, ExampleLineLoadsItsFields) {
  // The empty record 5 comes first, so finding 12 takes more than reading the top line.
  writeGen(std::string("5|||||||||||||||||||||||\r\n").append(kPerson12));
  PersonFile file;
  PersonRecord p = withNameAndNumber("12");
  ASSERT_EQ(file.findPerson(p, "12"), 1);
  EXPECT_EQ(p.number, "12");
  EXPECT_EQ(p.name, "SOMEBODY");
  EXPECT_EQ(p.birthDate, "1 JAN 1900");
  EXPECT_EQ(p.birthPlace, "BOSTON");
  EXPECT_EQ(p.fatherNumber, "3");
  EXPECT_EQ(p.motherNumber, "4");
  EXPECT_EQ(p.spouseNumber[0], "7");
  EXPECT_EQ(p.marriagePlace[0], "SALEM");
  EXPECT_EQ(p.marriageDate[0], "1920");
  // The formatted line carries no line end of its own, so it is added before comparing with the
  // raw text. Equality here means that loading and writing lose nothing for this record.
  EXPECT_EQ(formatPersonLine(p) + "\r\n", kPerson12);
  // Plain lookup must leave the cache untouched, and the scanned way must load the text but build
  // no index. Without these two checks all three runs could quietly take the same path and still
  // pass.
  EXPECT_EQ(file.cache().loaded(), GetParam() != Lookup::plain);
  EXPECT_EQ(file.cache().hasIndex(), GetParam() == Lookup::indexed);
}

TEST_P(PersonLookupTest, EveryFieldLandsInItsMember) {
  writeGen(kAllFields);
  PersonFile file;
  PersonRecord p;
  ASSERT_EQ(file.findPerson(p, "30"), 1);
  EXPECT_EQ(p.birthDate, "B2");
  EXPECT_EQ(p.birthPlace, "P3");
  EXPECT_EQ(p.deathDate, "D4");
  EXPECT_EQ(p.deathPlace, "Q5");
  EXPECT_EQ(p.fatherNumber, "6");
  EXPECT_EQ(p.motherNumber, "7");
  // The four marriages are stored as triples, so slot k (from 0) has its number in field 8 + 3k,
  // its place in 9 + 3k and its date in 10 + 3k. Slot 2, for example, gives 14, M15 and T16. The
  // five items follow from field 20.
  EXPECT_EQ(p.spouseNumber, (std::array<std::string, 4>{"8", "11", "14", "17"}));
  EXPECT_EQ(p.marriagePlace, (std::array<std::string, 4>{"M9", "M12", "M15", "M18"}));
  EXPECT_EQ(p.marriageDate, (std::array<std::string, 4>{"T10", "T13", "T16", "T19"}));
  EXPECT_EQ(p.item, (std::array<std::string, 5>{"I20", "I21", "I22", "I23", "I24"}));
}

TEST_P(PersonLookupTest, NumbersCompareAsTextAndEmptyFindsNothing) {
  // The second line is a record whose number is empty. Looking up "" must still return 0 instead
  // of matching it.
  writeGen(std::string(kPerson12) + "|||||||||||||||||||||||\r\n");
  PersonFile file;
  for (const char* number : {"012", "12 ", "1", "", "0"}) {
    PersonRecord p = withNameAndNumber(number);
    // A failed lookup must clear the old data too, or the caller would show the previous person's
    // dates under the new number.
    p.birthDate = "stale";
    EXPECT_EQ(file.findPerson(p, number), 0) << number;
    EXPECT_TRUE(p.birthDate.empty()) << number;
  }
}

TEST_P(PersonLookupTest, MissingFileFindsNothingAndClears) {
  // No file is written here, so opening it fails in all three modes. The result is the same as for
  // an unknown number: 0, with the fields cleared and the cache left unloaded, which sets it apart
  // from an empty file.
  PersonFile file;
  PersonRecord p = withNameAndNumber("12");
  p.birthDate = "1 JAN 1900";
  p.spouseNumber[2] = "9";
  p.fatherName = "FATHER";
  EXPECT_EQ(file.findPerson(p, "12"), 0);
  expectEmptyFromBirthOn(p);
  EXPECT_EQ(p.name, "SOMEBODY");
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 0);
  EXPECT_FALSE(file.cache().loaded());
}

TEST_P(PersonLookupTest, LongFieldsAreCutAndControlBytesDropped) {
  // The limits are 11 characters for a date, 24 for a place and 31 for an item. What exceeds them
  // is skipped up to the next '|', so item[1] comes out empty rather than holding the tail of
  // item[0]. The tab and the lone CR inside the death date vanish, leaving "DX", and that CR does
  // not end the line.
  writeGen(
      "4|12 DECEMBER 1900X|A PLACE NAME LONGER THAN 24 CHARS|\tD\rX||||||||||||||||"
      "ITEM 1 IS LONGER THAN THIRTY-ONE CHARACTERS||||\r\n");
  PersonFile file;
  PersonRecord p;
  ASSERT_EQ(file.findPerson(p, "4"), 1);
  EXPECT_EQ(p.birthDate, "12 DECEMBER");
  EXPECT_EQ(p.birthPlace, "A PLACE NAME LONGER THAN");
  EXPECT_EQ(p.deathDate, "DX");
  EXPECT_EQ(p.item[0], "ITEM 1 IS LONGER THAN THIRTY-ON");
  EXPECT_EQ(p.item[1], "");
}

TEST_P(PersonLookupTest, LfLinesAndCtrlZEndWork) {
  // Ctrl-Z ends a file in text mode, so record 5 behind it does not exist for a lookup. The
  // literal is split after \x1a because a hex escape takes in every hex digit that follows and
  // would swallow the 5.
  writeGen(
      "3|A||||||||||||||||||||||\n4|B||||||||||||||||||||||\n\x1a"
      "5|C||||||||||||||||||||||\n");
  PersonFile file;
  PersonRecord p;
  EXPECT_EQ(file.findPerson(p, "4"), 1);
  EXPECT_EQ(p.birthDate, "B");
  EXPECT_EQ(file.findPerson(p, "5"), 0);
}

TEST_P(PersonLookupTest, LineWithOnlyANumberDoesNotHideTheNext) {
  writeGen(std::string("7\r\n").append(kPerson12));
  PersonFile file;
  PersonRecord p;
  EXPECT_EQ(file.findPerson(p, "12"), 1);
  EXPECT_EQ(p.birthPlace, "BOSTON");
}

TEST_P(PersonLookupTest, FullLineWithoutFinalNewlineIsFound) {
  writeGen("5|||||||||||||||||||||||\r\n9|X||||||||||||||||||||||LAST");
  PersonFile file;
  PersonRecord p;
  ASSERT_EQ(file.findPerson(p, "9"), 1);
  EXPECT_EQ(p.birthDate, "X");
  EXPECT_EQ(p.item[4], "LAST");
}

TEST_P(PersonLookupTest, LookupNumberAliasingAFieldOfThePerson) {
  writeGen(std::string(kPerson12) + "3|2 FEB 1870||||||||||||||||||||||\r\n");
  PersonFile file;
  PersonRecord p;
  ASSERT_EQ(file.findPerson(p, "12"), 1);
  // The number passed in is a member of the record being filled. The search must go on looking for
  // "3" even after p is cleared or overwritten; otherwise it would compare against an emptied
  // string and find nothing.
  ASSERT_EQ(file.findPerson(p, p.fatherNumber), 1);
  EXPECT_EQ(p.birthDate, "2 FEB 1870");
}

// Each TEST_P above runs once per mode, so an expectation added there has to hold for all three.
// Behaviour that depends on the mode belongs in the PersonFileTest cases below.
INSTANTIATE_TEST_SUITE_P(AllLookups, PersonLookupTest,
                         ::testing::Values(Lookup::plain, Lookup::indexed, Lookup::scanned), LookupNamer());

// ---------------------------------------------------------------------------
// Where the cache and the disk differ, they differ exactly as intended.

using PersonFileTest = StoreTest;

// While the index is built, a later line with the same number replaces the earlier entry, so the
// indexed way lands on SECOND. The two ways that read from the top stop at the first match.
TEST_F(PersonFileTest, DuplicateNumbersPlainTakesFirstIndexTakesLast) {
  writeGen(
      "12|FIRST||||||||||||||||||||||\r\n"
      "13|OTHER||||||||||||||||||||||\r\n"
      "12|SECOND||||||||||||||||||||||\r\n");
  struct Case {
    Lookup lookup;
    const char* born;
  } cases[] = {{Lookup::plain, "FIRST"}, {Lookup::indexed, "SECOND"}, {Lookup::scanned, "FIRST"}};
  for (const auto& c : cases) {
    useLookup(c.lookup);
    PersonFile file;
    PersonRecord p;
    ASSERT_EQ(file.findPerson(p, "12"), 1) << lookupName(c.lookup);
    EXPECT_EQ(p.birthDate, c.born) << lookupName(c.lookup);
  }
}

TEST_F(PersonFileTest, ShortRecordsKeepToTheirLinesEveryWay) {
  // A short line takes nothing from the next one, and a short last line is
  // a record too: missing fields are empty, for every reader.
  writeGen(std::string("30|1 APR 1940|YORK\r\n").append(kPerson12).append("20|1 MAY 1950|DOVER"));
  for (Lookup l : {Lookup::plain, Lookup::indexed, Lookup::scanned}) {
    SCOPED_TRACE(lookupName(l));
    useLookup(l);
    PersonFile file;
    PersonRecord p;
    ASSERT_EQ(file.findPerson(p, "20"), 1);
    EXPECT_EQ(p.birthDate, "1 MAY 1950");
    EXPECT_EQ(p.birthPlace, "DOVER");
    EXPECT_EQ(p.deathDate, "");
    // Record 30 stands before record 20 in the file, so this lookup must start afresh and not
    // continue from where the previous one stopped.
    ASSERT_EQ(file.findPerson(p, "30"), 1);
    EXPECT_EQ(p.birthPlace, "YORK");
    EXPECT_EQ(p.deathDate, "") << "not the next line's number";
    EXPECT_EQ(p.item[4], "");
  }
}

TEST_F(PersonFileTest, LineByLineEachLineKeepsToItself) {
  // Every kind of line the reader meets, in one file: a short record, a
  // number alone, a blank line, a record without a number, a long field,
  // and a last record cut short by the end of the file.
  writeGen(std::string("30|1 APR 1940|YORK\r\n7\r\n\r\n|2 MAY 1950|DOVER\r\n")
               .append(kAllFields)
               .append("8|1 JUN 1960|")
               .append(40, 'X'));
  auto file = platform::DosFile::open(settings().personFile, "r");
  ASSERT_TRUE(file);
  struct Want {
    PersonLine kind;
    bool last;
    const char* number;
    const char* birthPlace;
  } const wants[] = {
      {PersonLine::record, false, "30", "YORK"}, {PersonLine::numberOnly, false, "7", ""},
      {PersonLine::numberOnly, false, "", ""},   {PersonLine::record, false, "", "DOVER"},
      {PersonLine::record, false, "30", "P3"},   {PersonLine::record, true, "8", "XXXXXXXXXXXXXXXXXXXXXXXX"},
      {PersonLine::end, true, "", ""},
  };
  PersonRecord p;
  // The parent's name has no field in the file, so only an explicit clearing by the line reader
  // can remove it. The first record read must already do so.
  p.fatherName = "LEFT OVER";
  for (const Want& w : wants) {
    SCOPED_TRACE(w.number);
    const PersonLineRead r = readPersonLine(p, *file);
    ASSERT_EQ(r.kind, w.kind);
    EXPECT_EQ(r.lastLine, w.last);
    EXPECT_EQ(p.number, w.number);
    // For a number-only line and for the end, just the kind, the last-line flag and the number are
    // checked. The empty birthPlace in those rows of the table is a filler and is not compared.
    if (w.kind != PersonLine::record) continue;
    EXPECT_EQ(p.birthPlace, w.birthPlace);
    EXPECT_EQ(p.fatherName, "");
    if (w.birthPlace == std::string("YORK")) {
      EXPECT_EQ(p.deathDate, "") << "not the next line's number";
    }
    if (w.birthPlace == std::string("P3")) {
      EXPECT_EQ(p.item[4], "I24");
    }
  }
}

// The index has one slot for each number from 0 to 9999, holding the offset of that number's line
// in the cached text. For 12 the slot must name the third line, whose offset is the combined
// length of the first two lines with one byte less for each CR LF.
TEST_F(PersonFileTest, IndexPointsAtTheLastLineOfEachNumber) {
  const std::string first = "12|A||||||||||||||||||||||\r\n";
  const std::string second = "9999|B||||||||||||||||||||||\r\n";
  const std::string third = "12|C||||||||||||||||||||||\r\n";
  writeGen(first + second + third);
  PersonFile file;
  ASSERT_EQ(file.loadPersonCache(), 1);
  const FileCache& c = file.cache();
  ASSERT_TRUE(c.hasIndex());
  ASSERT_EQ(c.index.size(), 10000u);
  // Offsets count the text with CR LF reduced to one newline.
  EXPECT_EQ(c.index[9999], first.size() - 1);
  EXPECT_EQ(c.index[12], first.size() - 1 + second.size() - 1);
  // A slot without a record holds 0, which is also the offset of the first line. The value alone
  // therefore does not tell an unused slot from a record at the top.
  EXPECT_EQ(c.index[0], 0u);
  EXPECT_EQ(c.index[13], 0u);
}

// One number outside 0 to 9999 costs the whole index, but not the cached text, so lookups go on by
// scanning. Text that is not a plain number, such as "12a", "X" or an empty field, does not have
// this effect.
TEST_F(PersonFileTest, IndexNumberOutsideRangeDiscardsTheIndex) {
  struct Case {
    const char* number;
    bool indexKept;
  } cases[] = {{"10000", false}, {"-5", false}, {"99999", false}, {"65536", false}, {"123456", false},
               {"9999", true},   {"12a", true}, {"", true},       {"X", true}};
  for (const auto& c : cases) {
    writeGen(std::string("3|A||||||||||||||||||||||\r\n") + c.number +
             "|B||||||||||||||||||||||\r\n4|C||||||||||||||||||||||\r\n");
    PersonFile file;
    PersonRecord p;
    // Whatever became of the index, every record is still found.
    ASSERT_EQ(file.findPerson(p, "4"), 1) << c.number;
    EXPECT_EQ(p.birthDate, "C");
    ASSERT_EQ(file.findPerson(p, "3"), 1) << c.number;
    EXPECT_TRUE(file.cache().loaded());
    EXPECT_EQ(file.cache().hasIndex(), c.indexKept) << c.number;
  }
}

// A slot is chosen by numeric value, but the record is matched as text. "12" and "012" therefore
// share slot 12, and the later line owns it.
TEST_F(PersonFileTest, IndexedLookupScansForwardOnlyFromItsEntry) {
  // "012" sits in the index slot of 12, after the real 12: the scan from
  // there never wraps back, while a lookup from the top finds it.
  writeGen("12|REAL||||||||||||||||||||||\r\n012|ZERO||||||||||||||||||||||\r\n");
  useLookup(Lookup::indexed);
  PersonFile file;
  PersonRecord p;
  EXPECT_EQ(file.findPerson(p, "12"), 0);
  EXPECT_EQ(file.findPerson(p, "012"), 1);
  EXPECT_EQ(p.birthDate, "ZERO");
  useLookup(Lookup::scanned);
  PersonFile scanned;
  EXPECT_EQ(scanned.findPerson(p, "12"), 1);
  EXPECT_EQ(p.birthDate, "REAL");
}

TEST_F(PersonFileTest, CacheHoldsTheTextAsReadInTextMode) {
  // The explicit length of 28 is needed because the data holds a NUL, at which a plain string
  // construction would stop. "after" stands in a literal of its own since its first letter would
  // count as a digit of the \x1a escape.
  writeGen(
      std::string("1|A\r\n2|\xff\r|C\nNUL\0HERE\r\n\x1a"
                  "after",
                  28));
  PersonFile file;
  ASSERT_EQ(file.loadPersonCache(), 1);
  // CR goes only where LF follows, so the lone CR after \xff stays. The NUL inside the data is
  // dropped, because in the cached text a NUL marks the end and would hide everything after it.
  // That leaves 19 bytes plus the closing NUL.
  EXPECT_EQ(file.cache().text, std::string("1|A\n2|\xff\r|C\nNULHERE\n\0", 20));
}

TEST_F(PersonFileTest, EmptyFileIsACacheOfJustTheEnd) {
  writeGen("");
  PersonFile file;
  PersonRecord p;
  EXPECT_EQ(file.findPerson(p, "1"), 0);
  // An empty file still gives a loaded cache, whose text is the end mark alone. An empty text, by
  // contrast, stands for not loaded.
  EXPECT_EQ(file.cache().text, std::string(1, '\0'));
  EXPECT_EQ(file.addImpliedSpouses(p, "1"), 0);
}

TEST_F(PersonFileTest, TooLittleMemoryMeansNoCacheOrNoIndex) {
  writeGen(kPerson12);  // 55 bytes, so the text needs 56
  // The limit is held against the raw file size plus one, not against the final text. After CR LF
  // shrinks to one newline, the text with its closing NUL is only 55 bytes, and still a limit of
  // 55 refuses it.
  cacheLimits().maxTextBytes = 55;
  PersonFile file;
  EXPECT_EQ(file.loadPersonCache(), 0);
  EXPECT_FALSE(file.cache().loaded());

  cacheLimits().maxTextBytes = 56;
  // A missing index is not a failed load: the call still returns 1, and only hasIndex() tells the
  // difference.
  cacheLimits().indexAllowed = false;
  EXPECT_EQ(file.loadPersonCache(), 1);
  EXPECT_TRUE(file.cache().loaded());
  EXPECT_FALSE(file.cache().hasIndex());

  // Loaded once, later loads answer at once; the index waits for a release.
  cacheLimits().indexAllowed = true;
  EXPECT_EQ(file.loadPersonCache(), 1);
  EXPECT_FALSE(file.cache().hasIndex());
  file.releasePersonCache();
  EXPECT_FALSE(file.cache().loaded());
  EXPECT_EQ(file.loadPersonCache(), 1);
  EXPECT_TRUE(file.cache().hasIndex());
}

TEST_F(PersonFileTest, ReleaseMakesTheNextLookupSeeTheNewFile) {
  writeGen(kPerson12);
  PersonFile file;
  PersonRecord p;
  ASSERT_EQ(file.findPerson(p, "12"), 1);
  writeGen(std::string(kPerson12) + "40|NEW||||||||||||||||||||||\r\n");
  EXPECT_EQ(file.findPerson(p, "40"), 0);  // the cached copy is the old file
  // Text and index have to go together, since the index holds offsets that mean nothing in another
  // text.
  file.releasePersonCache();
  EXPECT_FALSE(file.cache().loaded());
  EXPECT_FALSE(file.cache().hasIndex());
  ASSERT_EQ(file.findPerson(p, "40"), 1);
  EXPECT_EQ(p.birthDate, "NEW");
}

// Byte 0xFF is dropped when reading from disk but kept in the cache, so the same line gives "AB"
// one way and three bytes the other. This is a fixed difference between the readers, and making
// them agree would fail here.
TEST_F(PersonFileTest, CodeTwoFiftyFiveKeptOnlyByTheCachedReader) {
  writeGen(
      "8|A\xff"
      "B||||||||||||||||||||||\r\n");
  useLookup(Lookup::plain);
  PersonFile plain;
  PersonRecord p;
  ASSERT_EQ(plain.findPerson(p, "8"), 1);
  EXPECT_EQ(p.birthDate, "AB");
  useLookup(Lookup::indexed);
  PersonFile cached;
  ASSERT_EQ(cached.findPerson(p, "8"), 1);
  EXPECT_EQ(p.birthDate,
            "A\xff"
            "B");
}

// ---------------------------------------------------------------------------
// The cached field reader.

TEST(ReadCachedField, DelimitersControlBytesLimitAndTheEnd) {
  // The text is 31 bytes, with the closing NUL at offset 30. The limit counts one place more than
  // is kept, so 4 gives "TOO" and 2 gives "L". A cut field is still consumed up to its delimiter,
  // which is why the read after "TOO" starts at LAST. At the end the position stays on the NUL, so
  // further reads keep returning -1 and an empty field.
  FileCache c;
  c.text = std::string("SMITH|J\tO\xffHN\nTOOLONGVALUE|LAST\0", 31);
  std::string b;
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 31)), '|');
  EXPECT_EQ(b, "SMITH");
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 31)), '\n');
  EXPECT_EQ(b, "JO\xffHN");
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 4)), '|');
  EXPECT_EQ(b, "TOO");
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 2)), -1);
  EXPECT_EQ(b, "L");
  const std::size_t end = c.position;
  EXPECT_EQ(end, 30u);
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 31)), -1);
  EXPECT_EQ(b, "");
  EXPECT_EQ(c.position, end);
}

TEST(ReadCachedField, UnloadedOrOverrunPositionReadsAsEnd) {
  FileCache c;
  std::string b = "x";
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 10)), -1);
  EXPECT_EQ(b, "");
  c.text = std::string("AB\0", 3);
  // A position beyond the text must read as the end and not touch memory outside the string.
  c.position = 1000;
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 10)), -1);
  c.position = 0;
  // With a limit of 0 nothing may be stored, and taking one off the limit must not wrap round to a
  // huge count. The field is still read past, up to the end mark, hence -1.
  EXPECT_EQ(delimiterCode(readCachedField(c, b, 0)), -1);
  EXPECT_EQ(b, "");
}

// ---------------------------------------------------------------------------
// Reading fields from an open file, and the line a person is written as.

TEST_F(PersonFileTest, ReadPersonLineSkipsExtraFieldsAndStopsAtEnd) {
  // Builds a line of 30 fields, six more than a record has. Fields 25 to 30 must be read and
  // dropped, or the next call would start in the middle of this line and take F25 for a number.
  std::string thirty = "1";
  for (int f = 2; f <= 30; ++f) thirty += "|F" + std::to_string(f);
  writeGen(thirty + "\r\n2|NEXT\r\n");
  auto f = platform::DosFile::open("TEST.GEN", "r");
  ASSERT_TRUE(f);
  PersonRecord p;
  EXPECT_EQ(readPersonLine(p, *f).kind, PersonLine::record);
  EXPECT_EQ(p.item[4], "F24");
  EXPECT_EQ(readPersonLine(p, *f).kind, PersonLine::record);
  EXPECT_EQ(p.number, "2");
  // A short line's fields stop at its end.
  EXPECT_EQ(p.birthDate, "NEXT");
  EXPECT_EQ(p.birthPlace, "");
  EXPECT_EQ(p.item[4], "");
  EXPECT_EQ(readPersonLine(p, *f).kind, PersonLine::end);
}

TEST(FormatPersonLine, WritesTwentyFourFieldsWithinTheirLimits) {
  PersonRecord p;
  p.number = "12";
  p.birthDate = "1 JAN 1900";
  p.birthPlace = "BOSTON";
  p.fatherNumber = "3";
  p.motherNumber = "4";
  p.spouseNumber[0] = "7";
  p.marriagePlace[0] = "SALEM";
  p.marriageDate[0] = "1920";
  p.name = "NOT WRITTEN";
  p.spouseName[0] = "NOR THIS";
  EXPECT_EQ(formatPersonLine(p) + "\r\n", kPerson12);

  PersonRecord q;
  q.number = "123456";
  // A '|' or a line end written inside a value would shift the later fields or split the record,
  // so the formatter leaves these characters out. The number is cut to 5 characters and the last
  // item to 31.
  q.birthPlace = "A|B\r\nC";
  q.item[4] = std::string(40, 'Z');
  EXPECT_EQ(formatPersonLine(q), "12345||ABC|||||||||||||||||||||" + std::string(31, 'Z'));
}

TEST(ClearPerson, KeepsOnlyNumberAndName) {
  PersonRecord p;
  p.number = "5";
  p.name = "A NAME";
  p.birthDate = p.birthPlace = p.deathDate = p.deathPlace = "x";
  p.fatherNumber = p.fatherName = p.motherNumber = p.motherName = "x";
  for (int k = 0; k < 4; ++k)
    p.spouseNumber[k] = p.spouseName[k] = p.marriagePlace[k] = p.marriageDate[k] = "x";
  for (auto& i : p.item) i = "x";
  clearPerson(p);
  EXPECT_EQ(p.number, "5");
  EXPECT_EQ(p.name, "A NAME");
  expectEmptyFromBirthOn(p);
}

// ---------------------------------------------------------------------------
// Spouses implied by other people's records.

class ImpliedSpouseTest : public StoreLookupTest {
 protected:
  // The lookup has to come first, because it clears the spouse slots and then fills them from the
  // person's own record. The implied spouses go into whatever is left empty. Its result is
  // ignored, since a person without a record can still be named by others.
  int loadAndComplete(PersonRecord& p, const std::string& number) {
    p.number = number;
    file.findPerson(p, number);
    return file.addImpliedSpouses(p, number);
  }
  PersonFile file;
};

// Person 7 names 12 in the second marriage, so place and date must come from that same triple and
// not from P1 and D1. On the receiving side they go into the first free slot, whatever slot they
// came from.
TEST_P(ImpliedSpouseTest, OtherRecordNamingUsFillsTheFirstEmptySlot) {
  writeGen(
      "7|||||||1|P1|D1|12|SALEM|1920|||||||||||\r\n"
      "12|1 JAN 1900||||||||||||||||||||||\r\n");
  PersonRecord p;
  EXPECT_EQ(loadAndComplete(p, "12"), 1);
  EXPECT_EQ(p.spouseNumber[0], "7");
  EXPECT_EQ(p.marriagePlace[0], "SALEM");
  EXPECT_EQ(p.marriageDate[0], "1920");
  EXPECT_EQ(p.spouseNumber[1], "");
  EXPECT_EQ(p.birthDate, "1 JAN 1900");
}

TEST_P(ImpliedSpouseTest, SpouseAlreadyListedIsNotAddedTwice) {
  writeGen(
      "12|||||||7|HOME|1919||||||||||||||\r\n"
      "7|||||||12|SALEM|1920||||||||||||||\r\n"
      "9||||||||||12|DOVER|1930|||||||||||\r\n");
  PersonRecord p;
  EXPECT_EQ(loadAndComplete(p, "12"), 1);
  EXPECT_EQ(p.spouseNumber[0], "7");
  EXPECT_EQ(p.marriagePlace[0], "HOME");  // our own record's place stays
  EXPECT_EQ(p.spouseNumber[1], "9");
  EXPECT_EQ(p.marriagePlace[1], "DOVER");
  EXPECT_EQ(p.marriageDate[1], "1930");
  // Run again: everything named is already there.
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 0);
  EXPECT_EQ(p.spouseNumber[2], "");
}

TEST_P(ImpliedSpouseTest, SlotsFillInOrderAndStopAtFour) {
  writeGen(
      "12|||||||||||||||||||||||\r\n"
      "21||||||||||||||||12|P21|D21|||||\r\n"
      "22|||||||12|P22|D22||||||||||||||\r\n"
      "23||||||||||12|P23|D23|||||||||||\r\n"
      "24|||||||12|P24|D24||||||||||||||\r\n"
      "25|||||||12|P25|D25||||||||||||||\r\n");
  PersonRecord p;
  // Set by hand and not followed by findPerson, which would clear it. Slots 0, 2 and 3 are then
  // free, so 21, 22 and 23 go in by file order around the 5, while 24 and 25 find no room.
  p.spouseNumber[1] = "5";  // slot 2 taken already
  p.number = "12";
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 3);
  EXPECT_EQ(p.spouseNumber, (std::array<std::string, 4>{"21", "5", "22", "23"}));
  EXPECT_EQ(p.marriagePlace, (std::array<std::string, 4>{"P21", "", "P22", "P23"}));
  EXPECT_EQ(p.marriageDate[3], "D23");
}

TEST_P(ImpliedSpouseTest, NothingToDoWithoutNumberOrFreeSlot) {
  writeGen("7|||||||12|SALEM|1920||||||||||||||\r\n");
  PersonRecord p;
  // Record 7 has three empty spouse fields, and an empty number would match them if it were
  // compared like any other.
  EXPECT_EQ(file.addImpliedSpouses(p, ""), 0);
  p.spouseNumber = {"1", "2", "3", "4"};
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 0);
  EXPECT_EQ(p.spouseNumber, (std::array<std::string, 4>{"1", "2", "3", "4"}));
}

TEST_P(ImpliedSpouseTest, NumberComparedAsText) {
  writeGen("7|||||||012|SALEM|1920||||||||||||||\r\n8|||||||12 |DOVER|1921||||||||||||||\r\n");
  PersonRecord p;
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 0);
  EXPECT_EQ(file.addImpliedSpouses(p, "012"), 1);
  EXPECT_EQ(p.spouseNumber[0], "7");
}

TEST_P(ImpliedSpouseTest, ShortRecordEndingAtTheMarriageKeepsTheNextLine) {
  // Record 7 ends right after the marriage date. Skipping on to a 24th field without minding the
  // line end would swallow record 9, and its marriage would be lost.
  writeGen("7|||||||12|SALEM|1920\r\n9|||||||12|DOVER|1930||||||||||||||\r\n");
  PersonRecord p;
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 2);
  EXPECT_EQ(p.spouseNumber[0], "7");
  EXPECT_EQ(p.spouseNumber[1], "9");
  EXPECT_EQ(p.marriageDate[1], "1930");
}

// Records that name a person in unusual ways: a control byte inside the
// spouse field (dropped by the reader, so 1^A2 names 12), leading zeros,
// too many digits, the same spouse in two slots, a number only in a place
// field, a record cut short, and a last line without its line end.
TEST_P(ImpliedSpouseTest, EveryWayOfNamingASpouseIsFound) {
  writeGen(
      "31|||||||1\x01"
      "2|CTRL|1901||||||||||||||\r\n"
      "32|||||||0012|ZEROS|1902|12345678|LONG|1903|||||||||||\r\n"
      "33|||||||12|TWICE A|1904|12|TWICE B|1905|||||||||||\r\n"
      "34|||||||5|12|1906||||||||||||||\r\n"
      "35|||||||||||||||||||||||\r\n"
      "36||||||||||||||||12|LAST SLOT|1907|||||\r\n"
      "37|||||||5|P|D|7|Q|E|1|R|F|12|FOURTH|1908|||||\r\n"
      "38|||||||7|CUT\r\n"
      "39|||||||1234|NEAR|1909||||||||||||||\r\n"
      "40|||||||7|END|1910||||||||||||||");
  struct Case {
    std::string number;
    std::array<std::string, 4> spouses, places;
  };
  // For 12, record 33 counts once and with its first place, while 34 has 12 only as a place and
  // does not count. Spouse numbers are cut to 5 characters, so 12345678 in record 32 answers to
  // "12345" and not to "1234". "123" matches nothing, since a mere prefix is no match.
  const Case cases[] = {
      {"12", {"31", "33", "36", "37"}, {"CTRL", "TWICE A", "LAST SLOT", "FOURTH"}},
      {"7", {"37", "38", "40", ""}, {"Q", "CUT", "END", ""}},
      {"5", {"34", "37", "", ""}, {"12", "P", "", ""}},
      {"0012", {"32", "", "", ""}, {"ZEROS", "", "", ""}},
      {"12345", {"32", "", "", ""}, {"LONG", "", "", ""}},
      {"1234", {"39", "", "", ""}, {"NEAR", "", "", ""}},
      {"123", {"", "", "", ""}, {"", "", "", ""}},
      {"1", {"37", "", "", ""}, {"R", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    PersonRecord p;
    p.number = c.number;
    int added = 0;
    for (const auto& s : c.spouses) added += !s.empty();
    EXPECT_EQ(file.addImpliedSpouses(p, c.number), added);
    EXPECT_EQ(p.spouseNumber, c.spouses);
    EXPECT_EQ(p.marriagePlace, c.places);
  }
  // With a slot of 12 taken already, the fourth record naming 12 is not reached.
  PersonRecord p;
  p.spouseNumber[2] = "9";
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 3);
  EXPECT_EQ(p.spouseNumber, (std::array<std::string, 4>{"31", "33", "9", "36"}));
}

TEST_P(ImpliedSpouseTest, ReleaseMakesTheNextLookupSeeNewSpouses) {
  writeGen("7|||||||12|SALEM|1920||||||||||||||\r\n");
  PersonRecord p;
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 1);
  writeGen("8|||||||12|DOVER|1921||||||||||||||\r\n9|||||||12|YORK|1922||||||||||||||\r\n");
  file.releasePersonCache();
  // Starts from an empty record, since spouses left from the first pass would take up slots and
  // count as already listed.
  p = PersonRecord{};
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 2);
  EXPECT_EQ(p.spouseNumber[0], "8");
  EXPECT_EQ(p.spouseNumber[1], "9");
  // The cache released on its own, not through the person file: still no stale lines.
  writeGen("9|||||||12|YORK|1922||||||||||||||\r\n");
  // Whatever the person file remembers about who names whom must fall with the cache, even when it
  // is not told directly. Otherwise person 8, who is no longer in the file, would come back as a
  // spouse.
  file.cache().release();
  p = PersonRecord{};
  EXPECT_EQ(file.addImpliedSpouses(p, "12"), 1);
  EXPECT_EQ(p.spouseNumber[0], "9");
  EXPECT_EQ(p.marriagePlace[0], "YORK");
}

// On a generated set of families with remarriages, the spouse index finds
// for every person what reading every record finds.
TEST_F(PersonFileTest, SpouseIndexAgreesWithTheScanOnAGeneratedSet) {
  tools::DataSetOptions options;
  options.people = 1500;
  options.base = "TEST";
  options.dir = platform.dir();
  tools::DataSetSummary summary;
  std::string error;
  ASSERT_TRUE(tools::writeDataSet(options, summary, error)) << error;
  // Two objects are needed because an object settles whether it has an index when it loads. The
  // shared limit is switched before each one's turn, so the first always works with an index
  // allowed and the second without.
  PersonFile indexed, scanned;
  int implied = 0;
  // Runs from 0 to 1501, so the numbers just outside 1 to 1500 are compared as well.
  for (int n = 0; n <= options.people + 1; ++n) {
    const std::string number = std::to_string(n);
    PersonRecord a, b;
    cacheLimits().indexAllowed = true;
    indexed.findPerson(a, number);
    const int fromIndex = indexed.addImpliedSpouses(a, number);
    cacheLimits().indexAllowed = false;
    scanned.findPerson(b, number);
    ASSERT_EQ(fromIndex, scanned.addImpliedSpouses(b, number)) << number;
    // The formatted lines include the spouse slots in order, so the two ways must agree on the
    // order of filling and on places and dates, not just on the count.
    ASSERT_EQ(formatPersonLine(a), formatPersonLine(b)) << number;
    implied += fromIndex;
  }
  EXPECT_GT(implied, 0);  // the set does hold marriages entered on one side only
}

// A derived fixture does not take over the instantiation of its base, so this suite needs its own
// list of modes.
INSTANTIATE_TEST_SUITE_P(AllLookups, ImpliedSpouseTest,
                         ::testing::Values(Lookup::plain, Lookup::indexed, Lookup::scanned), LookupNamer());

}  // namespace
}  // namespace rw::test
