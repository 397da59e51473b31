// Taking one person's entries out of an entry file and writing them back:
// the bytes, the splitting of long lines, and files of any content.
#include "store/personEntries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosFile.h"
#include "store/editorText.h"
#include "store/entryFiles.h"
#include "store/settings.h"
#include "support/testPlatform.h"

namespace rw::test {
namespace {

// One line and the pieces it must break into. The pieces put together must give the line again,
// byte for byte.
struct SplitCase {
  const char* what;
  std::string line;
  std::vector<std::string> pieces;
};

class SplitEntryLine : public ::testing::TestWithParam<SplitCase> {};

// The space at which a line is broken is not dropped but opens the next piece. That is what makes
// the joined pieces equal the line, and it is why the expected second pieces begin with a space.
TEST_P(SplitEntryLine, EveryPieceFitsAndNothingIsLost) {
  const SplitCase& c = GetParam();
  const auto pieces = splitEntryLine(c.line);
  EXPECT_EQ(pieces, c.pieces) << c.what;
  std::string joined;
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), 70u) << c.what;
    joined += p;
  }
  EXPECT_EQ(joined, c.line) << c.what;
}

// 60 letters, a space and 39 letters make 100 characters, with the only place to break well before
// the limit of 70.
std::string at60() { return std::string(60, 'a') + " " + std::string(39, 'b'); }

// In the last case 161 characters become 60, 70 and 31. The rest after the first break begins with
// its own space; breaking there again would give an empty piece and no progress, so it is cut at
// 70 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitEntryLine,
    ::testing::Values(
        SplitCase{"fits", "short line", {"short line"}},
        SplitCase{"exactly 70", std::string(70, 'x'), {std::string(70, 'x')}},
        SplitCase{"100 characters, space at 60", at60(), {std::string(60, 'a'), " " + std::string(39, 'b')}},
        SplitCase{"no space: 70 a piece",
                  std::string(150, 'x'),
                  {std::string(70, 'x'), std::string(70, 'x'), std::string(10, 'x')}},
        SplitCase{"space at position 70 leaves a full first piece",
                  std::string(70, 'x') + " " + std::string(5, 'y'),
                  {std::string(70, 'x'), " " + std::string(5, 'y')}},
        SplitCase{"the second piece is split again",
                  std::string(60, 'a') + " " + std::string(100, 'b'),
                  {std::string(60, 'a'), " " + std::string(69, 'b'), std::string(31, 'b')}}));

class PersonEntriesTest : public ::testing::Test {
 protected:
  // The settings are shared by the whole program, so they are put back to their defaults before
  // each test lest one test's changes reach the next.
  PersonEntriesTest() { settings() = Settings{}; }
  // EDIT.TMP receives the blocks of everybody else and EDIT1.TMP the text of the person asked for.
  // Tests that need to know why an extraction failed call the function directly, since the answer
  // here is only yes or no.
  bool extract(const std::string& number) {
    return extractPersonEntries("SAMPLE.REF", number, "EDIT.TMP", "EDIT1.TMP") == Happened::done;
  }
  TestPlatform tp;
};

// A block is an empty line, a bar with the number, the text, and a bar alone on its line. Person
// 12 has three, with others between them, and the block of 4 lacks the empty line before its
// closing bar so that any tidying of other people's text would show.
const char* const kThreeBlocks =
    "\r\n|12\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nFirst.\r\n\r\n|\r\n"
    "\r\n|3\r\nOther one.\r\n\r\n|\r\n"
    "\r\n|12\r\nSecond.\r\n\r\n|\r\n"
    "\r\n|4\r\nOther two.\r\n|\r\n"
    "\r\n|12\r\nThird.\r\n\r\n|\r\n";

TEST_F(PersonEntriesTest, ThePersonsBlocksInFileOrderAndTheOthersAsTheyStood) {
  tp.writeFile("SAMPLE.REF", kThreeBlocks);
  ASSERT_TRUE(extract("12"));
  // The person's text loses its bars and number lines, and the three blocks run together in file
  // order.
  EXPECT_EQ(tp.readFile("EDIT1.TMP"),
            "~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nFirst.\r\n\r\nSecond.\r\n\r\nThird.\r\n\r\n");
  EXPECT_EQ(tp.readFile("EDIT.TMP"), "\r\n|3\r\nOther one.\r\n\r\n|\r\n\r\n|4\r\nOther two.\r\n|\r\n");

  // The save copies the others from EDIT.TMP and puts the person's lines behind them as a single
  // block, so three scattered blocks become one at the end of the file.
  ASSERT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {"All in one.", "", "Done."}),
            Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.REF"),
            "\r\n|3\r\nOther one.\r\n\r\n|\r\n\r\n|4\r\nOther two.\r\n|\r\n"
            "\r\n|12\r\nAll in one.\r\n\r\nDone.\r\n|\r\n");
  EXPECT_FALSE(tp.fileExists("EDIT1.TMP")) << "the work file became the entry file";
  EXPECT_TRUE(tp.fileExists("EDIT.TMP")) << "the caller deletes it";
}

// With no lines there is not even an empty block for 12, and the entry file ends up equal to the
// copy of the others.
TEST_F(PersonEntriesTest, NoLinesRemoveThePersonsBlocks) {
  tp.writeFile("SAMPLE.REF", kThreeBlocks);
  ASSERT_TRUE(extract("12"));
  ASSERT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {}), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), "\r\n|3\r\nOther one.\r\n\r\n|\r\n\r\n|4\r\nOther two.\r\n|\r\n");
}

// Both work files are made even when there is nothing to take out. The save depends on that: an
// empty EDIT.TMP means there are no other persons, while a missing one makes it refuse.
TEST_F(PersonEntriesTest, AMissingEntryFileGivesAnEmptyTextAndSaveCreatesIt) {
  ASSERT_TRUE(extract("12"));
  EXPECT_EQ(tp.readFile("EDIT1.TMP"), "");
  EXPECT_EQ(tp.readFile("EDIT.TMP"), "");
  ASSERT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {"x"}), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), "\r\n|12\r\nx\r\n|\r\n");
}

// The line is split during extraction, so the editor's file already holds lines that fit: 60
// characters, then the space with the 39 others.
TEST_F(PersonEntriesTest, TheLongLineOfTheDesignSplitsAtItsSpace) {
  tp.writeFile("SAMPLE.REF", "\r\n|12\r\n" + at60() + "\r\n|\r\n");
  ASSERT_TRUE(extract("12"));
  EXPECT_EQ(tp.readFile("EDIT1.TMP"), std::string(60, 'a') + "\r\n " + std::string(39, 'b') + "\r\n");
}

TEST_F(PersonEntriesTest, AnEntryFileThatCannotBeReadIsNotTakenForAMissingOne) {
  // A folder in the file's place opens but cannot be read.
  std::filesystem::create_directory(tp.path("SAMPLE.REF"));
  EXPECT_EQ(extractPersonEntries("SAMPLE.REF", "12", "EDIT.TMP", "EDIT1.TMP"), Happened::notCreated);
  // Clears the folder and any work files away, so that the link can be made under the same name
  // and the later check for EDIT1.TMP starts from nothing.
  for (const char* name : {"SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP"}) std::filesystem::remove(tp.path(name));
  // A name that is there but does not open (a link to a file gone, or one
  // without read permission) is not a missing file: a save would drop it.
  std::filesystem::create_symlink(tp.path("ELSEWHERE.REF"), tp.path("SAMPLE.REF"));
  // The two failures are told apart: noFile when the name does not open, notCreated when it opens
  // but the copying fails.
  EXPECT_EQ(extractPersonEntries("SAMPLE.REF", "12", "EDIT.TMP", "EDIT1.TMP"), Happened::noFile);
  EXPECT_FALSE(tp.fileExists("EDIT1.TMP"));
}

// The editor's files are made afresh, whether the entry file is there or
// not: a link planted at their names is never written through.
TEST_F(PersonEntriesTest, LinksAtTheEditorsFileNamesAreNotWrittenThrough) {
  for (const bool entryFileThere : {true, false}) {
    SCOPED_TRACE(entryFileThere ? "entry file there" : "no entry file");
    std::filesystem::remove(tp.path("SAMPLE.REF"));
    if (entryFileThere) tp.writeFile("SAMPLE.REF", kThreeBlocks);
    for (const char* name : {"EDIT.TMP", "EDIT1.TMP"}) {
      // Takes away what the round before left, since a link cannot be created where a name already
      // exists. Removing a link does not touch the file it points to.
      std::filesystem::remove(tp.path(name));
      tp.writeFile(std::string("VICTIM-") + name, "keep me\r\n");
      std::filesystem::create_symlink(tp.path(std::string("VICTIM-") + name), tp.path(name));
    }
    ASSERT_TRUE(extract("12"));
    for (const char* name : {"EDIT.TMP", "EDIT1.TMP"}) {
      EXPECT_EQ(tp.readFile(std::string("VICTIM-") + name), "keep me\r\n") << name;
      EXPECT_FALSE(std::filesystem::is_symlink(tp.path(name))) << name;
    }
  }
}

TEST_F(PersonEntriesTest, FullDiskRefusesBeforeAnythingIsMade) {
  tp.writeFile("SAMPLE.REF", kThreeBlocks);
  tp.dos.setFreeBytes(100);
  // The key has to be waiting before the call, because the space check asks for one in the middle
  // of the extraction.
  tp.keys.enter();  // the continue prompt of the space check
  EXPECT_FALSE(extract("12"));
  EXPECT_FALSE(tp.fileExists("EDIT.TMP"));
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), kThreeBlocks);
}

// The other persons' copy gone between extraction and save (removed by
// hand, or by another editor in the same folder): writing the person's
// block alone would drop every other person's entries.
TEST_F(PersonEntriesTest, ASaveWithoutTheOtherPersonsCopyWritesNothing) {
  tp.writeFile("SAMPLE.REF", kThreeBlocks);
  ASSERT_TRUE(extract("12"));
  // Person 3 and person 4 now exist only in the entry file itself, and the save would replace that
  // file.
  tp.dos.remove("EDIT.TMP");
  EXPECT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {"new"}), Happened::notWritten);
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), kThreeBlocks);
}

// A save that fails leaves the entry file and the other persons' copy whole.
TEST_F(PersonEntriesTest, AFailedSaveLeavesTheOldFileWhole) {
  // The new text is written to EDIT1.TMP first and then renamed over the entry file, so there are
  // two places to fail. For failRenameAt, 1 means the first rename and 0 none; a writeBudget of -1
  // means no limit.
  struct Fault {
    const char* what;
    int failRenameAt;
    long long writeBudget;
    Happened result;
    bool workFileKept;  // replaceFile keeps the new text and says where
  };
  for (const Fault& f : {Fault{"rename fails", 1, -1, Happened::notReplaced, true},
                         Fault{"disk full while writing", 0, 10, Happened::notWritten, false}}) {
    // Written and extracted afresh for each fault, so that the second one does not start from the
    // files the first left behind.
    tp.writeFile("SAMPLE.REF", kThreeBlocks);
    ASSERT_TRUE(extract("12")) << f.what;
    const std::string others = tp.readFile("EDIT.TMP");
    tp.dos.failRenameAt = f.failRenameAt;
    tp.dos.writeBudget = f.writeBudget;
    EXPECT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {"new"}), f.result) << f.what;
    // Both faults are switched off before the files are checked and before the next round writes
    // its own.
    tp.dos.failRenameAt = 0;
    tp.dos.writeBudget = -1;
    EXPECT_EQ(tp.readFile("SAMPLE.REF"), kThreeBlocks) << f.what;
    EXPECT_EQ(tp.readFile("EDIT.TMP"), others) << f.what;
    // After a failed rename the work file holds the complete new text and is worth keeping. After
    // a full disk it holds only a part and must be gone.
    EXPECT_EQ(tp.fileExists("EDIT1.TMP"), f.workFileKept) << f.what;
  }
}

// Entry files of any content: every other person's block reads back as it
// did (by the block reader all programs share), the person's text comes out
// in lines that fit, and nothing crashes.
struct OddCase {
  const char* what;
  std::string file;
  std::string afterSave;  // the entry file after saving "new" for 12; empty: not checked byte for byte
};

// Gives the blocks of all but person 12 in file order, and an empty list when the file does not
// open.
std::vector<EntryBlock> othersBlocks(const TestPlatform& tp) {
  std::vector<EntryBlock> out;
  auto f = platform::DosFile::open("SAMPLE.REF", "r");
  if (!f) return out;
  EntryBlockReader reader(*f);
  EntryBlock b;
  while (reader.next(b))
    if (b.number != "12") out.push_back(b);
  (void)tp;
  return out;
}

// Compares numbers and lines in order, not bytes. A save may thus add a missing closing bar or
// empty line around another person's block without counting as a change to it.
bool sameBlocks(const std::vector<EntryBlock>& a, const std::vector<EntryBlock>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].number != b[k].number || a[k].lines != b[k].lines) return false;
  return true;
}

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class OddEntryFile : public PersonEntriesTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddEntryFile, KeepsEveryOtherPersonsBlock) {
  const OddCase& c = GetParam();
  tp.writeFile("SAMPLE.REF", c.file);
  // Read before the extraction, as the measure for what the save must leave in place.
  const auto before = othersBlocks(tp);
  ASSERT_TRUE(extract("12")) << c.what;
  std::vector<std::string> lines;
  // The limit is set far above the editor's own 450 lines because the line of 100000 characters
  // alone breaks into 1429 pieces of at most 70.
  loadEditorText("EDIT1.TMP", TextMargin::None, 100000, lines);
  for (const auto& l : lines) EXPECT_LE(l.size(), 70u) << c.what;
  ASSERT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", {"new"}), Happened::done)
      << c.what;
  EXPECT_TRUE(sameBlocks(othersBlocks(tp), before)) << c.what;
  if (!c.afterSave.empty()) {
    EXPECT_EQ(tp.readFile("SAMPLE.REF"), c.afterSave) << c.what;
  } else {
    const std::string now = tp.readFile("SAMPLE.REF");
    // The saved block is 15 bytes long, so this compares exactly the end of the file.
    EXPECT_EQ(now.substr(now.size() - 15), "\r\n|12\r\nnew\r\n|\r\n") << c.what;
  }
}

// Leaves out the four codes that mean something to the format, the bar, both line end characters
// and Ctrl+Z, and puts the other 252 on one line. That line is well over 70 characters and must
// still come through uncut, as only the edited person's text is split.
std::string binaryBlock() {
  std::string s = "\r\n|3\r\n";
  for (int b = 0; b < 256; ++b)
    if (b != '|' && b != '\n' && b != '\r' && b != 0x1A) s += static_cast<char>(b);
  return s + "\r\n|\r\n";
}

// The length 4 is given because a plain literal would end at the NUL. The c is added separately,
// since directly behind \x01 it would be read as another hex digit of the same code.
const std::string kNulText = std::string("a\0b\x01", 4) + "c";
// What a save of the single line "new" adds at the end of the file.
const std::string kNew = "\r\n|12\r\nnew\r\n|\r\n";

// Where another person's block was left open, the save closes it first; otherwise the new block
// would follow inside it. The short form |3| comes out in full, with its bar on a line of its own,
// and |12| vanishes like any block of the person. An end mark at the close of the file is dropped,
// so the new block does not land behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddEntryFile,
    ::testing::Values(
        OddCase{"no closing bar", "\r\n|3\r\nOther\r\n\r\n|\r\n\r\n|12\r\nmine, never closed\r\n",
                "\r\n|3\r\nOther\r\n\r\n|\r\n" + kNew},
        OddCase{"another's block never closed", "\r\n|12\r\nmine\r\n|\r\n\r\n|3\r\nOther\r\n",
                "\r\n|3\r\nOther\r\n|\r\n" + kNew},
        OddCase{"bars inside lines", "\r\n|12\r\nmy a|b\r\n|\r\n\r\n|3\r\nx|\r\n|4\r\ny\r\n|\r\n", ""},
        OddCase{"NUL and control characters inside another's text",
                "\r\n|3\r\n" + kNulText + "\r\n|\r\n\r\n|12\r\nm\x01y\r\n|\r\n\r\n|4\r\nafter\r\n|\r\n",
                "\r\n|3\r\n" + kNulText + "\r\n|\r\n\r\n|4\r\nafter\r\n|\r\n" + kNew},
        OddCase{"every byte", binaryBlock() + "\r\n|12\r\nme\r\n|\r\n", binaryBlock() + kNew},
        OddCase{"100 000-character lines",
                "\r\n|12\r\n" + std::string(100000, 'x') + "\r\n|\r\n\r\n|3\r\n" + std::string(100000, 'y') +
                    "\r\n|\r\n",
                "\r\n|3\r\n" + std::string(100000, 'y') + "\r\n|\r\n" + kNew},
        // A DOS editor's end mark closes the file, not the text of the block.
        OddCase{"another's block never closed, then an end mark",
                "\r\n|12\r\nmine\r\n|\r\n\r\n|3\r\nOther\r\n\x1A", "\r\n|3\r\nOther\r\n|\r\n" + kNew},
        OddCase{"an end mark after the last block", "\r\n|3\r\nOther\r\n|\r\n\x1A",
                "\r\n|3\r\nOther\r\n|\r\n" + kNew},
        OddCase{"a bar right after the number", "\r\n|3|\r\n|12|\r\n|4\r\nz\r\n|\r\n",
                "\r\n|3\r\n|\r\n\r\n|4\r\nz\r\n|\r\n" + kNew}));

// Random files over the bytes that matter to the format (Ctrl+Z, which ends
// a text file for every reader, has its own case above).
TEST_F(PersonEntriesTest, RandomFilesKeepEveryOtherPersonsBlock) {
  // The bar and the newline are listed twice so that they are drawn twice as often, 2 times in 14
  // each. The array has no closing NUL of its own, so its size is just the number of choices.
  const char alphabet[] = {'|', '|', '\r', '\n', '\n', '1', '2', '3', 'a', ' ', '\0', '\x01', '\xFF', '\x82'};
  // A fixed start gives the same 200 files on every run, so the round number in a failure message
  // is enough to get that file back.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so only the upper sixteen are
    // used.
    return seed >> 16;
  };
  for (int round = 0; round < 200; ++round) {
    std::string file;
    const unsigned length = next() % 400;
    for (unsigned k = 0; k < length; ++k) {
      // Now and then a well-formed opening for person 12 or another.
      if (next() % 20 == 0) file += next() % 2 ? "\r\n|12\r\n" : "\r\n|3\r\n";
      file += alphabet[next() % sizeof alphabet];
    }
    tp.writeFile("SAMPLE.REF", file);
    const auto before = othersBlocks(tp);
    ASSERT_TRUE(extract("12")) << round;
    std::vector<std::string> lines;
    loadEditorText("EDIT1.TMP", TextMargin::None, 100000, lines);
    // The person's own lines go back in here, not a fixed word, which puts whatever the extraction
    // made of a broken file through the save as well.
    ASSERT_EQ(rewritePersonEntries("SAMPLE.REF", "EDIT.TMP", "EDIT1.TMP", "12", lines), Happened::done)
        << round;
    EXPECT_TRUE(sameBlocks(othersBlocks(tp), before)) << "round " << round;
  }
}

// Readers stop at the mark, so a copy of the file would lose person 12 and all that follows, and
// an added block would be out of reach. Extraction and append both refuse with endMark and leave
// the file as it is.
TEST_F(PersonEntriesTest, ACtrlZInsideIsToldAndNothingIsMade) {
  const std::string file = "\r\n|3\r\nx\x1Ay\r\n|\r\n\r\n|12\r\nme\r\n|\r\n";
  tp.writeFile("SAMPLE.REF", file);
  tp.keys.enter();
  EXPECT_EQ(extractPersonEntries("SAMPLE.REF", "12", "EDIT.TMP", "EDIT1.TMP"), Happened::endMark);
  EXPECT_FALSE(tp.fileExists("EDIT.TMP"));
  EXPECT_FALSE(canAppendEntries("SAMPLE.REF"));
  EXPECT_EQ(appendEntryBlock("SAMPLE.REF", "12", {"new"}), Happened::endMark);
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), file);
}

TEST_F(PersonEntriesTest, AnAppendThatFailsIsCutBack) {
  tp.writeFile("SAMPLE.REF", kThreeBlocks);
  // The disk fills up inside the new block. What was written has to be cut off again, or the file
  // would end in an opening without its text and bar.
  tp.dos.writeBudget = 5;
  EXPECT_EQ(appendEntryBlock("SAMPLE.REF", "12", {"a new line"}), Happened::notWritten);
  tp.dos.writeBudget = -1;
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), kThreeBlocks);
  EXPECT_EQ(appendEntryBlock("SAMPLE.REF", "12", {"a new line"}), Happened::done);
  // An append puts an empty line before the closing bar, which a save of the whole text does not.
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), std::string(kThreeBlocks) + "\r\n|12\r\na new line\r\n\r\n|\r\n");
}

TEST_F(PersonEntriesTest, FiveHundredBlocksForOnePerson) {
  std::string file = "\r\n|3\r\nfirst other\r\n|\r\n";
  for (int k = 0; k < 500; ++k) file += "\r\n|12\r\nblock " + std::to_string(k) + "\r\n\r\n|\r\n";
  file += "\r\n|4\r\nlast other\r\n|\r\n";
  tp.writeFile("SAMPLE.REF", file);
  ASSERT_TRUE(extract("12"));
  std::vector<std::string> lines;
  // Each of the 500 blocks gives two lines, its text and an empty one, so 1000 lines meet a limit
  // of 450. The extraction has no such limit; the refusal comes only when the text is loaded.
  EXPECT_EQ(loadEditorText("EDIT1.TMP", TextMargin::None, 450, lines), TextLoad::TooManyLines);
  EXPECT_EQ(tp.readFile("EDIT.TMP"), "\r\n|3\r\nfirst other\r\n|\r\n\r\n|4\r\nlast other\r\n|\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.REF"), file) << "extraction changes nothing";
}

// Plain text files in the editor's file mode.
struct LoadCase {
  // The lines are compared only when the file is expected to load; for a refused file just the
  // reason counts.
  const char* what;
  std::string file;
  TextLoad result;
  std::vector<std::string> lines;
};

class LoadEditorText : public ::testing::TestWithParam<LoadCase> {
 protected:
  TestPlatform tp;
};

TEST_P(LoadEditorText, MarginLimitsAndRefusals) {
  const LoadCase& c = GetParam();
  tp.writeFile("NOTES.TXT", c.file);
  std::vector<std::string> lines;
  EXPECT_EQ(loadEditorText("NOTES.TXT", TextMargin::FiveSpaces, 450, lines), c.result) << c.what;
  if (c.result == TextLoad::Loaded) {
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

// Every line starts with the margin of five spaces, so that the count is the only thing that can
// lead to a refusal.
std::string manyLines(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "     line\r\n";
  return s;
}

// The margin takes away at most five leading spaces, so eight leave three and two leave none.
// Length is measured after that: 75 characters in the file load as 70, and one more is refused.
// The line limit itself is out of reach, as 449 lines fit and 450 do not. Ctrl+Z is accepted only
// as the very last byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadEditorText,
    ::testing::Values(
        LoadCase{"margin of 5 dropped, 8 spaces show 3",
                 "     a\r\n        b\r\n  c\r\n",
                 TextLoad::Loaded,
                 {"a", "   b", "c"}},
        LoadCase{"last line without newline", "     a\r\n     b", TextLoad::Loaded, {"a", "b"}},
        LoadCase{"empty file", "", TextLoad::Loaded, {}},
        LoadCase{"449 lines fit", manyLines(449), TextLoad::Loaded, std::vector<std::string>(449, "line")},
        LoadCase{"450 lines refused", manyLines(450), TextLoad::TooManyLines, {}},
        LoadCase{"70 characters after the margin fit",
                 "     " + std::string(70, 'x') + "\r\n",
                 TextLoad::Loaded,
                 {std::string(70, 'x')}},
        LoadCase{"71 refused", "     " + std::string(71, 'x') + "\r\n", TextLoad::LineTooLong, {}},
        LoadCase{"a bar refused", "     a|b\r\n", TextLoad::HoldsBar, {}},
        LoadCase{"a tab refused", "     a\tb\r\n", TextLoad::HoldsControl, {}},
        LoadCase{"a Ctrl+Z inside refused", "     a\r\n\x1A     b\r\n", TextLoad::HoldsControl, {}},
        LoadCase{"a Ctrl+Z at the very end is the DOS end mark", "     a\r\n\x1A", TextLoad::Loaded, {"a"}},
        LoadCase{"a lone CR refused", "     a\rb\r\n", TextLoad::HoldsControl, {}},
        LoadCase{"code 255 refused", "     a\xFF\r\n", TextLoad::HoldsControl, {}},
        LoadCase{"accented letters kept", "     \x82t\x82\r\n", TextLoad::Loaded, {"\x82t\x82"}},
        LoadCase{"lone LF line ends", "     a\n     b\n", TextLoad::Loaded, {"a", "b"}}));

TEST(SaveEditorText, WritesTheMarginAndReadsBackTheSame) {
  TestPlatform tp;
  // An indented line, an empty one and one at the full 70 characters are the three that a margin
  // could spoil.
  const std::vector<std::string> lines = {"   indented", "", std::string(70, 'z')};
  ASSERT_EQ(saveEditorText("NOTES.TXT", "EDIT1.TMP", TextMargin::FiveSpaces, lines), Happened::done);
  // The margin is written before the empty line too, and the three spaces of the first line become
  // eight. Loading takes off five again, so the indent survives.
  EXPECT_EQ(tp.readFile("NOTES.TXT"), "        indented\r\n     \r\n     " + std::string(70, 'z') + "\r\n");
  std::vector<std::string> back;
  ASSERT_EQ(loadEditorText("NOTES.TXT", TextMargin::FiveSpaces, 450, back), TextLoad::Loaded);
  EXPECT_EQ(back, lines) << "a file the editor wrote is never refused";
}

}  // namespace
}  // namespace rw::test
