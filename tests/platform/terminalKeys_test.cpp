/*
 * Checks how curses input becomes BIOS-style key events, each a character byte and a scan code.
 * Key codes and typed characters go through decodeTerminalKey, letters typed with Alt through
 * decodeAltKey, and typedCharacterLost tells which dropped input was a character the user meant to
 * type. Keys for which curses has no fixed code reach the decoder as a table of codes and scans,
 * and the last test checks the capability names that go with such scans. The tests pass plain
 * values and need no terminal.
 */
#include "platform/terminalKeys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace rw::platform {
namespace {

struct KeyCase {
  const char* what;
  // Needed because key codes and characters share numbers: ncurses gives KEY_UP the value 259,
  // which is also the character U+0103.
  bool isKeyCode;
  std::uint32_t code;
  // ch is 0 for a key that types nothing, such as Up; scan is 0 for a character without a key of
  // its own, such as e acute with code 130.
  std::uint8_t ch, scan;
};

TEST(TerminalKeys, CursesCodesBecomeBiosEvents) {
  // ncurses gives extended keys their codes at run time, so the test picks its own, above KEY_MAX
  // where no fixed key lies. The Ctrl rows below must use the same four numbers.
  const ExtendedKeyCodes extended = {
      {600, scan::kCtrlLeft}, {601, scan::kCtrlRight}, {602, scan::kCtrlHome}, {603, scan::kCtrlEnd}};
  // Function keys come in blocks of twelve: plain from 1, Shift from 13, Ctrl from 25, Alt from
  // 49. So KEY_F(22) is 12 + 10, Shift+F10, and KEY_F(52) is 48 + 4, Alt+F4.
  const KeyCase cases[] = {
      {"Up", true, KEY_UP, 0, scan::kUp},
      {"Down", true, KEY_DOWN, 0, scan::kDown},
      {"Left", true, KEY_LEFT, 0, scan::kLeft},
      {"Right", true, KEY_RIGHT, 0, scan::kRight},
      {"Home", true, KEY_HOME, 0, scan::kHome},
      {"End", true, KEY_END, 0, scan::kEnd},
      {"PgUp", true, KEY_PPAGE, 0, scan::kPgUp},
      {"PgDn", true, KEY_NPAGE, 0, scan::kPgDn},
      {"Ins", true, KEY_IC, 0, scan::kIns},
      {"Del", true, KEY_DC, 0, scan::kDel},
      {"F1", true, KEY_F(1), 0, scan::kF1},
      {"F3", true, KEY_F(3), 0, scan::kF3},
      {"F10", true, KEY_F(10), 0, scan::kF10},
      {"F11", true, KEY_F(11), 0, scan::kF11},
      {"F12", true, KEY_F(12), 0, scan::kF12},
      {"Shift+F1", true, KEY_F(13), 0, scan::kShiftF1},
      {"Shift+F10", true, KEY_F(22), 0, scan::functionKey(10, scan::kShiftF1)},
      {"Shift+F12", true, KEY_F(24), 0, scan::kShiftF12},
      {"Ctrl+F1", true, KEY_F(25), 0, scan::kCtrlF1},
      {"Alt+F4", true, KEY_F(52), 0, scan::functionKey(4, scan::kAltF1)},
      {"Shift+Tab", true, KEY_BTAB, 0, scan::kShiftTab},
      {"Backspace key", true, KEY_BACKSPACE, 8, scan::kBackspace},
      {"keypad Enter", true, KEY_ENTER, 13, scan::kEnter},
      {"Ctrl+Left", true, 600, 0, scan::kCtrlLeft},
      {"Ctrl+Right", true, 601, 0, scan::kCtrlRight},
      {"Ctrl+Home", true, 602, 0, scan::kCtrlHome},
      {"Ctrl+End", true, 603, 0, scan::kCtrlEnd},
      {"Enter CR", false, '\r', 13, scan::kEnter},
      {"Enter LF", false, '\n', 13, scan::kEnter},
      {"DEL as Backspace", false, 127, 8, scan::kBackspace},
      {"^H as Backspace", false, 8, 8, scan::kBackspace},
      {"Tab", false, '\t', 9, scan::kTab},
      {"Esc", false, 27, 27, scan::kEsc},
      {"Ctrl+A", false, 1, 1, scan::kA},
      {"a", false, 'a', 'a', scan::kA},
      {"Q", false, 'Q', 'Q', scan::kQ},
      {"bar", false, '|', '|', scan::kBackslash},
      {"space", false, ' ', ' ', scan::kSpace},
      {"e acute", false, U'é', 130, 0},
      {"u umlaut", false, U'ü', 129, 0},
      {"pound", false, U'£', 156, 0},
      {"box", false, U'═', 0xCD, 0},
  };
  for (const auto& c : cases) {
    auto e = decodeTerminalKey(c.isKeyCode, c.code, extended);
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->ch, c.ch) << c.what;
    EXPECT_EQ(e->scan, c.scan) << c.what;
  }
}

TEST(TerminalKeys, KeysWithoutAMeaningAreDropped) {
  const ExtendedKeyCodes none;
  EXPECT_FALSE(decodeTerminalKey(true, KEY_RESIZE, none));
  EXPECT_FALSE(decodeTerminalKey(true, KEY_MOUSE, none));
  // Neither code page 437 nor a similar letter can stand for these two, so no event comes back.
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
    // A character replaced by its nearest letter still arrives, so it does not count as lost.
    EXPECT_FALSE(typedCharacterLost(false, typed));
  }
  EXPECT_TRUE(typedCharacterLost(false, U'€')) << "the bell tells the user";
  EXPECT_TRUE(typedCharacterLost(false, U'中'));
  EXPECT_FALSE(typedCharacterLost(false, U'é'));
  EXPECT_FALSE(typedCharacterLost(false, 'a'));
  EXPECT_FALSE(typedCharacterLost(true, KEY_RESIZE)) << "keys are not typed characters";
}

TEST(TerminalKeys, AltLetters) {
  struct {
    std::uint32_t ch;
    std::uint8_t scan;
  } cases[] = {{'x', scan::kAltX}, {'X', scan::kAltX},     {'q', scan::kQ}, {'a', scan::kA},
               {'m', scan::kM},    {'p', scan::kP},        {'l', scan::kL}, {'1', scan::kAlt1},
               {'0', scan::kAlt0}, {'=', scan::kAltEquals}};
  for (auto c : cases) {
    auto e = decodeAltKey(c.ch);
    ASSERT_TRUE(e) << char(c.ch);
    // The zero character is what tells Alt+A from a plain a, since both carry scan::kA.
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
    // No scan code, being an unsigned byte, can equal -1, so a missing name fails the comparison.
    return -1;
  };
  // The 5 at the end of these names is xterm's modifier number for Ctrl.
  EXPECT_EQ(scanOf("kLFT5"), scan::kCtrlLeft);
  EXPECT_EQ(scanOf("kRIT5"), scan::kCtrlRight);
  EXPECT_EQ(scanOf("kHOM5"), scan::kCtrlHome);
  EXPECT_EQ(scanOf("kEND5"), scan::kCtrlEnd);
}

}  // namespace
}  // namespace rw::platform
