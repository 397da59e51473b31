/*
 * Checks the code page 437 conversions both ways: single characters, UTF-8 strings and the
 * fallback to a near character. The byte table is tested through chosen pairs and then over bytes
 * 1 to 255, and the string tests rest on that same mapping. A character without a byte yields -1
 * from the single lookups but a question mark in a converted string.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"

namespace rw::platform {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t cp;
  } cases[] = {
      {0x01, U'☺'}, {0x03, U'♥'}, {0x10, U'►'}, {0x18, U'↑'},      {0x1A, U'→'}, {0x41, U'A'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x81, U'ü'}, {0x82, U'é'}, {0x9B, U'¢'},      {0xA5, U'Ñ'}, {0xB0, U'░'}, {0xB3, U'│'},
      {0xBA, U'║'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'},      {0xDB, U'█'}, {0xDF, U'▀'}, {0xE1, U'ß'},
      {0xE3, U'π'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (auto c : cases) {
    EXPECT_EQ(cp437ToUnicode(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(unicodeToCp437(c.cp), c.byte) << int(c.byte);
  }
}

TEST(Cp437, EveryByteRoundTripsAndGlyphsAreDistinct) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(b));
    // Inserting into the set fails on a repeated value, so two bytes that share a glyph are
    // reported at the second one.
    EXPECT_TRUE(seen.insert(cp).second) << b;
    EXPECT_EQ(unicodeToCp437(cp), b) << b;
  }
}

TEST(Cp437, ControlCharactersAndUnmappable) {
  EXPECT_EQ(unicodeToCp437(U'\r'), 13);
  EXPECT_EQ(unicodeToCp437(U'\n'), 10);
  EXPECT_EQ(unicodeToCp437(U'€'), -1);
  EXPECT_EQ(unicodeToCp437(U'中'), -1);
}

TEST(Cp437, Utf8Strings) {
  EXPECT_EQ(utf8ToCp437("CAFÉ café ╚═╝\r\n"), "CAF\x90 caf\x82 \xC8\xCD\xBC\r\n");
  EXPECT_EQ(cp437ToUtf8("\x90\x82\xC8\xCD\xBC"), "Éé╚═╝");
  EXPECT_EQ(utf8ToCp437("a€b"), "a?b");
  // Broken UTF-8 does not swallow the following text.
  EXPECT_EQ(utf8ToCp437("x\xC3y"), "x?y");
  // 0x80 is a continuation byte with no lead byte before it, so it alone becomes the question mark
  // and the z survives.
  EXPECT_EQ(utf8ToCp437("\x80z"), "?z");
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
}

// Characters code page 437 lacks become their nearest one; those it has
// stay themselves; a few have nothing near enough.
TEST(Cp437, NearestFormOfMissingCharacters) {
  const struct {
    char32_t cp;
    // An int rather than an 8-bit value, so that -1 can stand for no near character.
    int byte;
  } cases[] = {
      {U'È', 'E'},  {U'Ë', 'E'}, {U'Ł', 'L'},  {U'ł', 'l'},  {U'Ž', 'Z'},  {U'ő', 'o'}, {U'Ș', 'S'},
      {U'Ø', 'O'},  {U'Õ', 'O'}, {U'ÿ', 0x98}, {U'é', 0x82}, {U'Ç', 0x80}, {U'A', 'A'}, {U'“', '"'},
      {U'’', '\''}, {U'–', '-'}, {U'€', -1},   {U'Þ', -1},   {U'÷', 0xF6}, {U'中', -1}, {U'Œ', 'O'},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestCp437(c.cp), c.byte) << static_cast<unsigned>(c.cp);
}

}  // namespace
}  // namespace rw::platform
