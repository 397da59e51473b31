/*
 * Checks how curses input becomes BIOS-style key events, a character plus a scan code.
 * decodeTerminalKey takes a number with a flag telling key codes from typed characters, and a
 * table for codes known only at run time; decodeAltKey handles letters typed with Alt. Both return
 * an empty result for input without a meaning, and typedCharacterLost tells whether a dropped
 * input was a character the user typed.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/terminalKeys.h"

namespace rw::platform {
namespace {

struct KeyCase {
  const char* what;
  // Curses key codes and Unicode characters overlap as numbers, so the code alone cannot say which
  // one it is.
  bool isKeyCode;
  std::uint32_t code;
  std::uint8_t ch, scan;
};

TEST(TerminalKeys, CursesCodesBecomeBiosEvents) {
  // Curses has no fixed constants for Ctrl with the cursor keys, so made-up codes are mapped to
  // scan codes here.
  const ExtendedKeyCodes extended = {{600, 0x73}, {601, 0x74}, {602, 0x77}, {603, 0x75}};
  // Function keys come in blocks of twelve: KEY_F(13) is Shift+F1, KEY_F(25) is Ctrl+F1, and
  // KEY_F(52) is Alt+F4 because 52 - 48 = 4. Scan codes run on within the first ten, so F10 is
  // 0x3B + 9 = 0x44, while F11 and F12 lie apart at 0x85 and 0x86.
  const KeyCase cases[] = {
      {"Up", true, KEY_UP, 0, 0x48},
      {"Down", true, KEY_DOWN, 0, 0x50},
      {"Left", true, KEY_LEFT, 0, 0x4B},
      {"Right", true, KEY_RIGHT, 0, 0x4D},
      {"Home", true, KEY_HOME, 0, 0x47},
      {"End", true, KEY_END, 0, 0x4F},
      {"PgUp", true, KEY_PPAGE, 0, 0x49},
      {"PgDn", true, KEY_NPAGE, 0, 0x51},
      {"Ins", true, KEY_IC, 0, 0x52},
      {"Del", true, KEY_DC, 0, 0x53},
      {"F1", true, KEY_F(1), 0, 0x3B},
      {"F3", true, KEY_F(3), 0, 0x3D},
      {"F10", true, KEY_F(10), 0, 0x44},
      {"F11", true, KEY_F(11), 0, 0x85},
      {"F12", true, KEY_F(12), 0, 0x86},
      {"Shift+F1", true, KEY_F(13), 0, 0x54},
      {"Shift+F10", true, KEY_F(22), 0, 0x5D},
      {"Shift+F12", true, KEY_F(24), 0, 0x88},
      {"Ctrl+F1", true, KEY_F(25), 0, 0x5E},
      {"Alt+F4", true, KEY_F(52), 0, 0x6B},
      {"Shift+Tab", true, KEY_BTAB, 0, 0x0F},
      {"Backspace key", true, KEY_BACKSPACE, 8, 0x0E},
      {"keypad Enter", true, KEY_ENTER, 13, 0x1C},
      {"Ctrl+Left", true, 600, 0, 0x73},
      {"Ctrl+Right", true, 601, 0, 0x74},
      {"Ctrl+Home", true, 602, 0, 0x77},
      {"Ctrl+End", true, 603, 0, 0x75},
      {"Enter CR", false, '\r', 13, 0x1C},
      {"Enter LF", false, '\n', 13, 0x1C},
      {"DEL as Backspace", false, 127, 8, 0x0E},
      {"^H as Backspace", false, 8, 8, 0x0E},
      {"Tab", false, '\t', 9, 0x0F},
      {"Esc", false, 27, 27, 0x01},
      {"Ctrl+A", false, 1, 1, 0x1E},
      {"a", false, 'a', 'a', 0x1E},
      {"Q", false, 'Q', 'Q', 0x10},
      {"bar", false, '|', '|', 0x2B},
      {"space", false, ' ', ' ', 0x39},
      {"e acute", false, U'é', 130, 0},
      {"u umlaut", false, U'ü', 129, 0},
      {"pound", false, U'£', 156, 0},
      {"box", false, U'═', 0xCD, 0},
  };
  for (const auto& c : cases) {
    auto e = decodeTerminalKey(c.isKeyCode, c.code, extended);
    // Stops before the empty result would be dereferenced below.
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->ch, c.ch) << c.what;
    EXPECT_EQ(e->scan, c.scan) << c.what;
  }
}

TEST(TerminalKeys, KeysWithoutAMeaningAreDropped) {
  const ExtendedKeyCodes none;
  EXPECT_FALSE(decodeTerminalKey(true, KEY_RESIZE, none));
  EXPECT_FALSE(decodeTerminalKey(true, KEY_MOUSE, none));
  EXPECT_FALSE(decodeTerminalKey(false, U'€', none));
  EXPECT_FALSE(decodeTerminalKey(false, U'中', none));
  // An extended code nobody defined is not mistaken for a known key.
  EXPECT_FALSE(decodeTerminalKey(true, 600, none));
}

TEST(TerminalKeys, TypedCharactersCodePage437LacksComeAsTheirNearest) {
  const ExtendedKeyCodes none;
  for (const auto& [typed, got] : {std::pair{U'È', 'E'}, {U'Ë', 'E'}, {U'Ł', 'L'}, {U'ž', 'z'}}) {
    auto e = decodeTerminalKey(false, typed, none);
    ASSERT_TRUE(e) << static_cast<unsigned>(typed);
    EXPECT_EQ(e->ch, got);
    // A character replaced by its nearest letter still reaches the program, so it does not count
    // as lost.
    EXPECT_FALSE(typedCharacterLost(false, typed));
  }
  EXPECT_TRUE(typedCharacterLost(false, U'€')) << "the bell tells the user";
  EXPECT_TRUE(typedCharacterLost(false, U'中'));
  EXPECT_FALSE(typedCharacterLost(false, U'é'));
  EXPECT_FALSE(typedCharacterLost(false, 'a'));
  EXPECT_FALSE(typedCharacterLost(true, KEY_RESIZE)) << "keys are not typed characters";
}

TEST(TerminalKeys, AltLetters) {
  // Upper and lower case share a scan code. The digits run from '1' at 0x78, with '0' after '9' at
  // 0x81.
  struct {
    std::uint32_t ch;
    std::uint8_t scan;
  } cases[] = {{'x', 0x2D}, {'X', 0x2D}, {'q', 0x10}, {'a', 0x1E}, {'m', 0x32},
               {'p', 0x19}, {'l', 0x26}, {'1', 0x78}, {'0', 0x81}, {'=', 0x83}};
  for (auto c : cases) {
    auto e = decodeAltKey(c.ch);
    ASSERT_TRUE(e) << char(c.ch);
    EXPECT_EQ(e->ch, 0);
    EXPECT_EQ(e->scan, c.scan) << char(c.ch);
  }
  EXPECT_FALSE(decodeAltKey('['));  // the start of an escape sequence, not Alt
  EXPECT_FALSE(decodeAltKey(U'é'));
}

TEST(TerminalKeys, ExtendedNamesCoverTheCtrlKeys) {
  auto scanOf = [](const char* name) -> int {
    for (std::size_t i = 0; i < kExtendedKeyNameCount; ++i)
      if (std::string(kExtendedKeyNames[i].name) == name) return kExtendedKeyNames[i].scan;
    // No expected scan code is negative, so a name missing from the table fails the comparison.
    return -1;
  };
  EXPECT_EQ(scanOf("kLFT5"), 0x73);
  EXPECT_EQ(scanOf("kRIT5"), 0x74);
  EXPECT_EQ(scanOf("kHOM5"), 0x77);
  EXPECT_EQ(scanOf("kEND5"), 0x75);
}

}  // namespace
}  // namespace rw::platform
