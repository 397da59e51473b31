/*
 * Checks the readers and writers of text blocks and address lines against exact bytes. The tests
 * lay down a file through the fixture's TestPlatform, or write one with the block writers, and
 * compare what comes back. readBlocks and readAddresses do the file work; expectBlocks adds the
 * comparison of number, lines and byte offsets. A file that a test writes must be closed before it
 * is read back. The last test gives up exact results and holds random bytes to the limits the
 * earlier ones show, such as 5 characters for a number and 141 for a line.
 */
#include "store/entryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dosFile.h"
#include "store/addressBook.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

using Lines = std::vector<std::string>;

// What a block must read as. start is the offset of the opening bar and end the offset just past
// the closing line, so end - start is the block's length in the file. Both count raw bytes, CRs
// and dropped control bytes included: "|5\r\nA\r\n|\r\n" alone in a file has start 0 and end 10.
struct Read {
  std::string number;
  Lines lines;
  long start, end;
};

// googletest builds a new fixture for each TEST_F, so tp and the files in it are never shared
// between tests.
class EntryFilesTest : public ::testing::Test {
 protected:
  // Writes bytes as a file, opens it in text mode and collects blocks until the reader reports the
  // end. The early return keeps a failed open from being dereferenced, since EXPECT_NE does not
  // stop the function.
  std::vector<EntryBlock> readBlocks(const std::string& bytes) {
    tp.writeFile("ENTRY.BIO", bytes);
    auto f = platform::DosFile::open("ENTRY.BIO", "r");
    EXPECT_NE(f, nullptr);
    std::vector<EntryBlock> out;
    if (!f) return out;
    EntryBlockReader reader(*f);
    // One EntryBlock serves all reads, so lines left over from a longer block before it would show
    // up as a wrong result.
    EntryBlock b;
    while (reader.next(b)) {
      out.push_back(b);
      // A block needs at least the byte of its opening bar, so a reader that moves forward cannot
      // find more blocks than the file has bytes.
      if (out.size() > bytes.size() + 1) break;  // a reader that never ends
    }
    EXPECT_FALSE(reader.next(b)) << "the end stays the end";
    return out;
  }

  // The size check comes first because the loop indexes both lists by got's count. A failed ASSERT
  // leaves only this helper; the calling test goes on. lastLineOpen is not compared here and has
  // its own test.
  void expectBlocks(const std::string& bytes, const std::vector<Read>& expected) {
    auto got = readBlocks(bytes);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE("block " + std::to_string(k));
      EXPECT_EQ(got[k].number, expected[k].number);
      EXPECT_EQ(got[k].lines, expected[k].lines);
      EXPECT_EQ(got[k].start, expected[k].start);
      EXPECT_EQ(got[k].end, expected[k].end);
    }
  }

  // Works as readBlocks does, with the same guard against a reader that never ends, one call
  // giving one address line.
  std::vector<AddressLine> readAddresses(const std::string& bytes) {
    tp.writeFile("ENTRY.ADR", bytes);
    auto f = platform::DosFile::open("ENTRY.ADR", "r");
    EXPECT_NE(f, nullptr);
    std::vector<AddressLine> out;
    if (!f) return out;
    // The record is reused from line to line, so the reader has to reset fields a short line
    // lacks: address 15 must not show the street or the memo of 14.
    AddressLine a;
    while (readAddressLine(*f, a)) {
      out.push_back(a);
      if (out.size() > bytes.size() + 1) break;
    }
    return out;
  }

  test::TestPlatform tp;
};

TEST_F(EntryFilesTest, DeskAndEditorBlocksOfOnePersonReadAsTwoBlocks) {
  // Offsets: "\r\n" 0-1, '|' 2, "12\r\n" 3-6, "First line\r\n" 7-18, "Second line\r\n" 19-31,
  // "\r\n" 32-33, "|\r\n" 34-36; then "\r\n" 37-38, '|' 39, "12\r\n" 40-43,
  // "Editor line\r\n" 44-56, "|\r\n" 57-59.
  const std::string file =
      "\r\n|12\r\nFirst line\r\nSecond line\r\n\r\n|\r\n"
      "\r\n|12\r\nEditor line\r\n|\r\n";
  // The empty line before the first closing bar is kept as a last line "". Two blocks of one
  // number are not merged, and the empty line at 37-38 belongs to neither.
  expectBlocks(file, {{"12", {"First line", "Second line", ""}, 2, 37}, {"12", {"Editor line"}, 39, 60}});
}

TEST_F(EntryFilesTest, TextOutsideBlocksIsIgnored) {
  const std::string file =
      "stray words before any block\r\n\r\n\r\n"
      "|5\r\nA\r\n|\r\n"
      "notes between blocks 12 13\r\n\r\n"
      "|6\r\nB\r\n\r\n|\r\n"
      "\r\n\r\ntrailing\r\n";
  // The stray text is 28 characters and three line ends of 2 bytes, so the first bar is at 34; its
  // block takes 4 + 3 + 3 bytes and ends at 44. The notes add 26 + 4 bytes, which puts the second
  // bar at 74. The digits in the notes open nothing, as no bar precedes them.
  expectBlocks(file, {{"5", {"A"}, 34, 44}, {"6", {"B", ""}, 74, 86}});
}

TEST_F(EntryFilesTest, ReaderSurvivesMalformedFiles) {
  // Literals are split after some hex escapes because the escape would otherwise swallow a
  // following letter or digit that is a hex digit, as "\xff" would the C. The last case passes its
  // length, 14, since a NUL inside would end a plain literal. When junk follows the closing bar,
  // end stops right behind the bar: 8, not 14.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Read> blocks;
  } cases[] = {
      {"empty file", "", {}},
      {"no bar at all", "just text\r\nand more\r\n", {}},
      {"unterminated block at the end",
       "\r\n|7\r\nfirst\r\nhalf a line",
       {{"7", {"first", "half a line"}, 2, 24}}},
      {"bar at the very end", "text|", {{"", {}, 4, 5}}},
      {"bar without a number", "|\r\ntext\r\n|\r\n", {{"", {"text"}, 0, 12}}},
      {"number closed by a bar", "|12|\r\n|5\r\nX\r\n|\r\n", {{"12", {}, 0, 6}, {"5", {"X"}, 6, 16}}},
      {"over-long number keeps five digits", "|1234567\r\nA\r\n|\r\n", {{"12345", {"A"}, 0, 16}}},
      {"control characters and 255 dropped",
       "|3\r\nA\tB\xff"
       "C\x01\r\n|\r\n",
       {{"3", {"ABC"}, 0, 15}}},
      {"Ctrl+Z ends the text", "|3\r\nA\r\n|\r\n\x1a|4\r\nB\r\n|\r\n", {{"3", {"A"}, 0, 10}}},
      {"lone line feeds", "|3\nA\n\n|\n", {{"3", {"A", ""}, 0, 8}}},
      {"text after the closing bar",
       "|3\r\nA\r\n|junk\r\n|4\r\nB\r\n|\r\n",
       {{"3", {"A"}, 0, 8}, {"4", {"B"}, 14, 24}}},
      {"text before the closing bar", "|3\r\nA\r\nB|\r\n", {{"3", {"A", "B"}, 0, 11}}},
      {"binary bytes inside",
       std::string("|9\r\n\x00\x80\x81\x82\xfe\r\n|\r\n", 14),
       {{"9", {"\x80\x81\x82\xfe"}, 0, 14}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectBlocks(c.bytes, c.blocks);
  }
}

// lastLineOpen is true when the last line was ended by the closing bar or by the end of the file
// instead of a newline. An empty rest does not count as a line, so "A\r\n|" is not open.
TEST_F(EntryFilesTest, ReaderSaysWhenTheLastLineHadNoNewline) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<bool> open;  // per block
  } const cases[] = {
      {"desk and editor forms", "\r\n|3\r\nA\r\n\r\n|\r\n|4\r\nB\r\n|\r\n", {false, false}},
      {"text before the closing bar", "|3\r\nA\r\nB|\r\n|4\r\nC|", {true, true}},
      {"cut off by the end of the file", "|3\r\nA\r\nhalf", {true}},
      {"ended by a newline at the end of the file", "|3\r\nA\r\n", {false}},
      {"an empty text before the bar is no line", "|3\r\nA\r\n|", {false}},
      {"number closed by a bar", "|12|\r\n", {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> open;
    for (const auto& b : readBlocks(c.bytes)) open.push_back(b.lastLineOpen);
    EXPECT_EQ(open, c.open);
  }
}

TEST_F(EntryFilesTest, OverlongLineIsCutAtTheEditorsLimit) {
  const std::string line(200, 'w');
  auto blocks = readBlocks("|8\r\n" + line + "\r\nnext\r\n|\r\n");
  ASSERT_EQ(blocks.size(), 1u);
  // The 59 characters past the limit are dropped up to the newline; they must not turn into a line
  // of their own before "next".
  EXPECT_EQ(blocks[0].lines, (Lines{std::string(141, 'w'), "next"}));
}

TEST_F(EntryFilesTest, WritersProduceBothForms) {
  {
    auto f = platform::DosFile::open("OUT.REF", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(writeDeskBlock(
        *f, "12", {"~B PLACE OF BIRTH: OLD MILL ~b", "", "Parish register, baptisms 1851-1860, page 14."}));
    // The desk writer puts out its own empty line before the opening bar, and another before the
    // closing one. The editor writer does neither, so the caller writes the separating newline.
    // Text mode turns each '\n' into CR LF.
    EXPECT_TRUE(f->putc('\n'));
    EXPECT_TRUE(writeEditorBlock(*f, "5", {"One", "", "Two"}));
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(
      tp.readFile("OUT.REF"),
      "\r\n|12\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nParish register, baptisms 1851-1860, page 14.\r\n"
      "\r\n|\r\n"
      "\r\n|5\r\nOne\r\n\r\nTwo\r\n|\r\n");
}

// The first block has a good line ahead of the bad one, so a writer that checked line by line
// while writing would leave "fine" behind. A bar or newline in a line, or a bar in the number, has
// to be found before the first byte goes out.
TEST_F(EntryFilesTest, WritersRefuseTextThatWouldBreakTheBlock) {
  auto f = platform::DosFile::open("OUT.BIO", "w");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(writeDeskBlock(*f, "12", {"fine", "a | bar"}));
  EXPECT_FALSE(writeEditorBlock(*f, "12", {"two\nlines"}));
  EXPECT_FALSE(writeEditorBlock(*f, "1|2", {"fine"}));
  EXPECT_TRUE(f->close());
  EXPECT_EQ(tp.readFile("OUT.BIO"), "") << "nothing of a refused block may reach the file";
}

// What was read and written back in the editor's form gives the same bytes,
// KINDESK's closing empty line included.
TEST_F(EntryFilesTest, BlocksReadAndRewrittenKeepTheirBytes) {
  const std::string file =
      "\r\n|12\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\n\r\nParish register.\r\n\r\n|\r\n"
      "\r\n|5\r\nEditor text\r\n\r\nmore\r\n|\r\n"
      "\r\n|12\r\n\r\n|\r\n";
  // The third block holds a single empty line, which must come back as one line "" and not as no
  // lines, or the rewritten file would be 2 bytes short.
  auto blocks = readBlocks(file);
  ASSERT_EQ(blocks.size(), 3u);
  {
    auto f = platform::DosFile::open("COPY.REF", "w");
    ASSERT_NE(f, nullptr);
    for (const auto& b : blocks) {
      EXPECT_TRUE(f->putc('\n'));
      EXPECT_TRUE(writeEditorBlock(*f, b.number, b.lines));
    }
    EXPECT_TRUE(f->close());
  }
  EXPECT_EQ(tp.readFile("COPY.REF"), file);
  // The offsets cut each block out whole: the bytes between start and end
  // are exactly its opening bar to the end of its closing line.
  EXPECT_EQ(file.substr(blocks[1].start, blocks[1].end - blocks[1].start),
            "|5\r\nEditor text\r\n\r\nmore\r\n|\r\n");
}

TEST_F(EntryFilesTest, AddressLinesWithAndWithoutMemo) {
  // The fields run number, label name, street, city, zip, home phone, work phone, memo. The lines
  // vary how many of them are there, and the last has no newline.
  const std::string file =
      "12|MR J SMITH|1 HIGH ST|OLD MILL|KV3 7AH|0421 5|0421 6|CHRISTMAS CARD\r\n"
      "12|OFFICE|2 LOW ST|KESTON VALE|KV1|||\r\n"
      "13|NO MEMO|3 ST|TOWN|Z|111|222\r\n"
      "14|EXTRA FIELDS|4 ST|TOWN|Z|333|444|MEMO|MORE|AND MORE\r\n"
      "15|ONLY A NAME\r\n"
      "16|" +
      std::string(40, 'L') + "|5 ST|TOWN|Z|" + std::string(30, '9') + "||" + std::string(80, 'm') +
      "\r\n"
      "17|LAST|6 ST|TOWN|Z|555|666";
  auto a = readAddresses(file);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[0].number, "12");
  EXPECT_EQ(a[0].labelName, "MR J SMITH");
  EXPECT_EQ(a[0].street, "1 HIGH ST");
  EXPECT_EQ(a[0].city, "OLD MILL");
  EXPECT_EQ(a[0].zip, "KV3 7AH");
  EXPECT_EQ(a[0].homePhone, "0421 5");
  EXPECT_EQ(a[0].workPhone, "0421 6");
  EXPECT_TRUE(a[0].hasMemo);
  EXPECT_EQ(a[0].memo, "CHRISTMAS CARD");

  EXPECT_EQ(a[1].number, "12");
  EXPECT_TRUE(a[1].hasMemo) << "an empty eighth field is a memo that is empty";
  EXPECT_EQ(a[1].homePhone, "");
  EXPECT_EQ(a[1].memo, "");

  EXPECT_EQ(a[2].number, "13");
  EXPECT_EQ(a[2].workPhone, "222");
  // Only seven fields: the newline after the work phone ends the record. A reader that went on to
  // look for a memo would eat the start of address 14.
  EXPECT_FALSE(a[2].hasMemo);
  EXPECT_EQ(a[2].memo, "");
  EXPECT_EQ(a[3].number, "14") << "the line after one without a memo is the next address";
  EXPECT_EQ(a[3].memo, "MEMO");
  EXPECT_EQ(a[4].number, "15") << "fields past the memo are skipped";
  EXPECT_EQ(a[4].labelName, "ONLY A NAME");
  EXPECT_EQ(a[4].street, "");
  EXPECT_FALSE(a[4].hasMemo);

  // Overlong fields are cut, not refused: 40 characters to 30, 30 to 24 and 80 to 70. The fields
  // behind a cut one still land in their places.
  EXPECT_EQ(a[5].labelName, std::string(30, 'L'));
  EXPECT_EQ(a[5].homePhone, std::string(24, '9'));
  EXPECT_EQ(a[5].memo, std::string(70, 'm'));
  EXPECT_EQ(a[6].number, "17");
  EXPECT_EQ(a[6].workPhone, "666");
  EXPECT_FALSE(a[6].hasMemo);
}

TEST_F(EntryFilesTest, AddressFileEdges) {
  EXPECT_TRUE(readAddresses("").empty());
  auto blank = readAddresses("\r\n\r\n12|A\r\n");
  ASSERT_EQ(blank.size(), 3u) << "a blank line is an address of nobody, not the end";
  EXPECT_EQ(blank[0].number, "");
  EXPECT_EQ(blank[2].number, "12");
  auto z = readAddresses(
      "12|A\r\n\x1a"
      "13|B\r\n");
  ASSERT_EQ(z.size(), 1u) << "Ctrl+Z ends the text";
}

// Random bytes, weighted towards the characters that mean something, must
// never crash the readers (run under the sanitizers) and every block found
// must make sense of the bytes.
TEST_F(EntryFilesTest, FuzzedFilesKeepTheReadersSane) {
  // The fixed seed gives the same sequence in every run, so the round number in the trace is
  // enough to find a failing input again.
  std::mt19937 rng(20240611);
  // Repeating the bar and the line feed makes them likelier picks. The - 1 below keeps the
  // literal's closing NUL out of the choice; NUL still comes from the one byte in four drawn from
  // all 256.
  const char alphabet[] = "||||\r\n\n\n0123456789 AZaz\t\x1a\xff\x82";
  for (int round = 0; round < 400; ++round) {
    const std::size_t len = rng() % 600;
    std::string bytes;
    for (std::size_t k = 0; k < len; ++k) {
      bytes.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256)
                                     : alphabet[rng() % (sizeof alphabet - 1)]);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const auto ctrlZ = bytes.find('\x1a');
    // Text ends at the first Ctrl+Z, so no block may start at or reach beyond it, whatever bytes
    // follow.
    const long textEnd = static_cast<long>(ctrlZ == std::string::npos ? bytes.size() : ctrlZ);

    auto blocks = readBlocks(bytes);
    long lastEnd = 0;
    for (const auto& b : blocks) {
      // Blocks come in file order and do not overlap; one may start exactly where the last ended.
      ASSERT_GE(b.start, lastEnd);
      ASSERT_LT(b.start, textEnd);
      ASSERT_EQ(bytes[static_cast<std::size_t>(b.start)], '|');
      ASSERT_GT(b.end, b.start);
      ASSERT_LE(b.end, textEnd);
      ASSERT_LE(b.number.size(), 5u);
      for (const auto& l : b.lines) {
        ASSERT_LE(l.size(), 141u);
        // The loop variable is unsigned so that bytes from 128 up pass the test for 32; as a
        // signed char they would be negative.
        for (unsigned char c : l) ASSERT_TRUE(c >= 32 && c != 255 && c != '|') << int(c);
      }
      lastEnd = b.end;
    }

    auto lines = readAddresses(bytes);
    // Each address line uses up a newline, apart from a last one without. Newlines behind a Ctrl+Z
    // are counted as well, which only makes the bound looser.
    ASSERT_LE(lines.size(), static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    for (const auto& a : lines) {
      ASSERT_LE(a.number.size(), 5u);
      ASSERT_LE(a.labelName.size(), 30u);
      ASSERT_LE(a.homePhone.size(), 24u);
      ASSERT_LE(a.memo.size(), 70u);
      ASSERT_TRUE(a.hasMemo || a.memo.empty());
    }
  }
}

}  // namespace
}  // namespace rw
