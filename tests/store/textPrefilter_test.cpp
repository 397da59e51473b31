// The quick look for a text before a file is read field by field: it may
// say yes wrongly, never no.
#include "store/textPrefilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

struct Case {
  const char* what;
  std::string bytes;
  std::string text;
  bool mayHold;
};

TEST(TextPrefilterTest, SaysNoOnlyWhenNoFieldCanHoldTheText) {
  test::TestPlatform tp;
  const std::string mb(1 << 20, 'x');
  const Case cases[] = {
      {"absent", "SMITH JOHN|12|1 JAN 1900|A\r\nJONES ANN|13||\r\n", "MILLER", false},
      {"present", "SMITH JOHN|12|1 JAN 1900|A\r\n", "SMITH", true},
      {"small letters in the file", "Goldsmith Anna|12||\r\n", "SMITH", true},
      {"small letters in the text", "GOLDSMITH ANNA|12||\r\n", "smith", true},
      {"only a-z fold", "DUB\x90|1||\r\n", "DUB\x82", false},
      {"one character", "ABC|1\r\n", "Q", false},
      {"one character present", "ABC|1\r\n", "c", true},
      {"at the very end", "1|OLD MILL", "MILL", true},
      {"cut by the end", "1|OLD MIL", "MILL", false},
      {"a bar between the halves", "1|OLD MIL|L\r\n", "MILL", false},
      {"a line end between the halves", "1|OLD MIL\r\nL\r\n", "MILL", false},
      {"a tab the reader drops", "1|OLD MIL\tL\r\n", "MILL", true},
      {"a NUL", std::string("1|OLD MIL\0L\r\n", 13), "MILL", true},
      {"a byte 255", "1|OLD MIL\xFFL\r\n", "MILL", true},
      {"a lone CR", "1|OLD MIL\rL\r\n", "MILL", true},
      {"a CR at the very end", "1|OLD\r", "MILL", true},
      {"a Ctrl+Z", "1|OLD\x1A MILL\r\n", "MILL", true},
      {"plain LF lines", "1|OLD\n2|NEW\n", "MILL", false},
      {"across the chunk seam", mb.substr(0, mb.size() - 2) + "MILL\r\n", "MILL", true},
      {"a CR LF across the seam", mb.substr(0, mb.size() - 1) + "\r\nOLD\r\n", "MILL", false},
      {"a lone CR at the seam", mb.substr(0, mb.size() - 1) + "\rOLD\r\n", "MILL", true},
      {"long and absent", mb + mb + "\r\n", "MILL", false},
      {"long, present in the second chunk", mb + "1|mill\r\n" + mb, "MILL", true},
      {"empty file", "", "MILL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp.writeFile("TEST.GEN", c.bytes);
    EXPECT_EQ(fileMayHoldText("TEST.GEN", c.text), c.mayHold);
  }
}

TEST(TextPrefilterTest, EveryPlaceOfAMatchInAWholeBlockIsSeen) {
  // A match that starts at each offset of the sixteen-byte blocks, and near
  // the end of the file where the blocks give way to single bytes.
  test::TestPlatform tp;
  for (std::size_t at = 0; at < 40; ++at) {
    SCOPED_TRACE(at);
    std::string bytes(40, '.');
    bytes.replace(at, 4, "mIlL");
    bytes.resize(40);
    tp.writeFile("TEST.GEN", bytes);
    EXPECT_EQ(fileMayHoldText("TEST.GEN", "MILL"), at + 4 <= 40);
    EXPECT_FALSE(fileMayHoldText("TEST.GEN", "MILLS"));
  }
}

// Whether a field of the file, read as every reader reads it (text mode,
// whole fields), holds text without regard to case for a to z.
bool someFieldHolds(const std::string& name, const std::string& text) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  std::string wanted;
  for (char c : text) wanted.push_back(upper(c));
  auto file = platform::DosFile::open(name, "r");
  if (!file) return false;
  std::string field;
  for (;;) {
    const FieldDelimiter d = readField(field, 1 << 20, *file);
    for (char& c : field) c = upper(c);
    if (field.find(wanted) != std::string::npos) return true;
    if (d == FieldDelimiter::end) return false;
  }
}

TEST(TextPrefilterTest, NeverSaysNoWhereAFieldHoldsTheText) {
  // Random files of few bytes, so that texts often stand in them, and often
  // across the bytes the reader drops or translates.
  test::TestPlatform tp;
  std::uint64_t state = 4242;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>(state >> 33);
  };
  // Mostly what fields are made of; now and then a byte the reader drops
  // or that ends the text, and a file ending in a lone CR.
  const std::string common[] = {"a", "A", "b", "B", "|", "\r\n", "\n", " ", "\x82", "\x90", "{", "["};
  const std::string rare[] = {"\r", "\t", "\x1a", "\xff", std::string(1, '\0')};
  const std::string letters("aAbB \x82\x90{[", 9);
  int no = 0, yes = 0;
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    for (unsigned n = next() % 40; n > 0; --n)
      bytes += next() % 16 ? common[next() % std::size(common)] : rare[next() % std::size(rare)];
    std::string text(1 + next() % 3, ' ');
    for (char& c : text) c = letters[next() % letters.size()];
    tp.writeFile("TEST.GEN", bytes);
    const bool may = fileMayHoldText("TEST.GEN", text);
    ++(may ? yes : no);
    if (someFieldHolds("TEST.GEN", text)) {
      ASSERT_TRUE(may) << round << ": " << ::testing::PrintToString(bytes) << " " << text;
    }
  }
  // Both answers were given often enough for the check to mean something.
  EXPECT_GT(no, 1000);
  EXPECT_GT(yes, 1000);
}

TEST(TextPrefilterTest, AMissingFileOrAnEmptyTextLeavesItToTheReader) {
  test::TestPlatform tp;
  EXPECT_TRUE(fileMayHoldText("NOWHERE.GEN", "MILL"));
  tp.writeFile("TEST.GEN", "1|OLD\r\n");
  EXPECT_TRUE(fileMayHoldText("TEST.GEN", ""));
}

}  // namespace
}  // namespace rw
