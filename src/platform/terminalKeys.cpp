/*
 * Turns one ncurses result, a key code or a character, into the character and scan code pair of a
 * BIOS key event. Key codes are looked up in the caller's map of extended keys first, then among
 * the function keys, then in a switch; characters go through the control codes, ASCII and code
 * page 437 in that order. A letter or digit that followed an Esc takes a separate, shorter path.
 * Nothing is remembered between calls, so they may come in any order.
 */
#include "platform/terminalKeys.h"

#include <curses.h>

#include <cctype>
#include <iterator>

#include "platform/cp437.h"

namespace rw::platform {

// Row order matters: when two names resolve to the same ncurses code, findExtendedKeys keeps the
// scan code of the earlier row.
const ExtendedKeyName kExtendedKeyNames[] = {
    // Ctrl
    {"kLFT5", 0x73},
    {"kRIT5", 0x74},
    {"kHOM5", 0x77},
    {"kEND5", 0x75},
    {"kUP5", 0x8D},
    {"kDN5", 0x91},
    {"kPRV5", 0x84},
    {"kNXT5", 0x76},
    {"kIC5", 0x92},
    {"kDC5", 0x93},
    // Ctrl+Shift acts as Ctrl
    {"kLFT6", 0x73},
    {"kRIT6", 0x74},
    {"kHOM6", 0x77},
    {"kEND6", 0x75},
    // Alt
    {"kLFT3", 0x9B},
    {"kRIT3", 0x9D},
    {"kUP3", 0x98},
    {"kDN3", 0xA0},
    {"kHOM3", 0x97},
    {"kEND3", 0x9F},
    {"kPRV3", 0x99},
    {"kNXT3", 0xA1},
    {"kIC3", 0xA2},
    {"kDC3", 0xA3},
    // Shift on the grey keys gives the plain key on a PC
    {"kUP", 0x48},
    {"kDN", 0x50},
};
// The header declares the array without a size, so other units need this count to walk it.
const std::size_t kExtendedKeyNameCount = std::size(kExtendedKeyNames);

namespace {

// Scan codes of the main keyboard rows, for letters, digits and punctuation.
constexpr const char* kRowQ = "qwertyuiop";  // 0x10..
constexpr const char* kRowA = "asdfghjkl";   // 0x1E..
constexpr const char* kRowZ = "zxcvbnm";     // 0x2C..

// Adds the letter's place in its row to the scan code the row starts at: 's' is at index 1 of the
// second row, giving 0x1F. Expects lower case; anything not found gives 0.
std::uint8_t letterScan(char lower) {
  for (int i = 0; kRowQ[i]; ++i)
    if (kRowQ[i] == lower) return static_cast<std::uint8_t>(0x10 + i);
  for (int i = 0; kRowA[i]; ++i)
    if (kRowA[i] == lower) return static_cast<std::uint8_t>(0x1E + i);
  for (int i = 0; kRowZ[i]; ++i)
    if (kRowZ[i] == lower) return static_cast<std::uint8_t>(0x2C + i);
  return 0;
}

// A character of 0 marks an extended key, which only the scan code identifies.
KeyEvent ext(std::uint8_t scanCode) { return {0, scanCode}; }

}  // namespace

// Both characters of a key, shifted or not, give the same scan code, following the US layout. The
// casts to unsigned char are needed because isalpha and tolower are undefined for negative values
// other than EOF.
std::uint8_t asciiScanCode(char c) {
  if (std::isalpha(static_cast<unsigned char>(c)))
    return letterScan(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // '9' gives 0x02 + 8 = 0x0A. '0' is left to the switch because its key comes after 9, not before
  // 1.
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(0x02 + (c - '1'));
  switch (c) {
    case '0':
    case ')':
      return 0x0B;
    case '!':
      return 0x02;
    case '@':
      return 0x03;
    case '#':
      return 0x04;
    case '$':
      return 0x05;
    case '%':
      return 0x06;
    case '^':
      return 0x07;
    case '&':
      return 0x08;
    case '*':
      return 0x09;
    case '(':
      return 0x0A;
    case '-':
    case '_':
      return 0x0C;
    case '=':
    case '+':
      return 0x0D;
    case '[':
    case '{':
      return 0x1A;
    case ']':
    case '}':
      return 0x1B;
    case ';':
    case ':':
      return 0x27;
    case '\'':
    case '"':
      return 0x28;
    case '`':
    case '~':
      return 0x29;
    case '\\':
    case '|':
      return 0x2B;
    case ',':
    case '<':
      return 0x33;
    case '.':
    case '>':
      return 0x34;
    case '/':
    case '?':
      return 0x35;
    case ' ':
      return 0x39;
    default:
      return 0;
  }
}

// An empty result makes fetch deliver a plain Esc and then decode ch as a key of its own.
std::optional<KeyEvent> decodeAltKey(std::uint32_t ch) {
  // ch can be any Unicode value, so the bound must be tested before isalpha, which accepts only
  // unsigned char values and EOF. Upper and lower case end up alike: 'a' and 'A' both give 0x1E.
  if (ch < 0x80 && std::isalpha(static_cast<int>(ch))) return ext(asciiScanCode(static_cast<char>(ch)));
  // Alt+1..Alt+0, Alt+- and Alt+= have scan codes of their own.
  if (ch >= '1' && ch <= '9') return ext(static_cast<std::uint8_t>(0x78 + (ch - '1')));
  if (ch == '0') return ext(0x81);
  if (ch == '-') return ext(0x82);
  if (ch == '=') return ext(0x83);
  return std::nullopt;
}

std::optional<KeyEvent> decodeTerminalKey(bool isKeyCode, std::uint32_t code,
                                          const ExtendedKeyCodes& extended) {
  if (isKeyCode) {
    const int k = static_cast<int>(code);
    // Must come first: a name from the table may have resolved to a code that ncurses already
    // uses, and the table's scan code then wins over the cases below.
    if (auto it = extended.find(k); it != extended.end()) return ext(it->second);
    // F1 to F10 run from 0x3B to 0x44; F11 and F12 lie outside that run and need their own lines.
    if (k >= KEY_F(1) && k <= KEY_F(10)) return ext(static_cast<std::uint8_t>(0x3B + (k - KEY_F(1))));
    if (k == KEY_F(11)) return ext(0x85);
    if (k == KEY_F(12)) return ext(0x86);
    // xterm numbering: F13..F24 Shift, F25..F36 Ctrl, F49..F60 Alt.
    auto fkeyGroup = [&](int first, std::uint8_t f1to10, std::uint8_t f11) -> std::optional<KeyEvent> {
      // Each group is ten consecutive scan codes plus a separate pair for its F11 and F12. With
      // first = 13, F13 to F22 give 0x54 to 0x5D, F23 gives 0x87 and F24 gives 0x88.
      if (k >= KEY_F(first) && k <= KEY_F(first + 9))
        return ext(static_cast<std::uint8_t>(f1to10 + (k - KEY_F(first))));
      if (k == KEY_F(first + 10)) return ext(f11);
      if (k == KEY_F(first + 11)) return ext(static_cast<std::uint8_t>(f11 + 1));
      return std::nullopt;
    };
    if (auto e = fkeyGroup(13, 0x54, 0x87)) return e;
    if (auto e = fkeyGroup(25, 0x5E, 0x89)) return e;
    if (auto e = fkeyGroup(49, 0x68, 0x8B)) return e;
    switch (k) {
      case KEY_UP:
      case KEY_SR:
        return ext(0x48);
      case KEY_DOWN:
      case KEY_SF:
        return ext(0x50);
      case KEY_LEFT:
      case KEY_SLEFT:
        return ext(0x4B);
      case KEY_RIGHT:
      case KEY_SRIGHT:
        return ext(0x4D);
      case KEY_HOME:
      case KEY_SHOME:
      case KEY_A1:
        return ext(0x47);
      case KEY_END:
      case KEY_SEND:
      case KEY_C1:
        return ext(0x4F);
      case KEY_PPAGE:
      case KEY_SPREVIOUS:
      case KEY_A3:
        return ext(0x49);
      case KEY_NPAGE:
      case KEY_SNEXT:
      case KEY_C3:
        return ext(0x51);
      case KEY_B2:
        return ext(0x4C);
      case KEY_IC:
      case KEY_SIC:
        return ext(0x52);
      case KEY_DC:
      case KEY_SDC:
        return ext(0x53);
      // Shift+Tab has the scan code of Tab but character 0; plain Tab carries 9.
      case KEY_BTAB:
        return ext(0x0F);
      case KEY_BACKSPACE:
        return KeyEvent{8, 0x0E};
      case KEY_ENTER:
        return KeyEvent{13, 0x1C};
      default:
        return std::nullopt;  // resize, mouse and keys a PC has not got
    }
  }
  switch (code) {
    case '\r':
    case '\n':
      return KeyEvent{13, 0x1C};
    case 8:
    case 127:
      return KeyEvent{8, 0x0E};
    case '\t':
      return KeyEvent{9, 0x0F};
    case 27:
      return KeyEvent{27, scan::kEsc};
    default:
      break;
  }
  if (code < 0x20) {
    // Ctrl+letter: the character is 1..26 and the scan code the letter's.
    char letter = static_cast<char>('a' + code - 1);
    // Ctrl+C is 3, so the letter is 'c' and the scan code 0x2E. The range test keeps 0 and 28 to
    // 31 at scan code 0; without it 28 would become '|' and get 0x2B.
    return KeyEvent{static_cast<std::uint8_t>(code),
                    code >= 1 && code <= 26 ? asciiScanCode(letter) : std::uint8_t{0}};
  }
  if (code < 0x7F) return KeyEvent{static_cast<std::uint8_t>(code), asciiScanCode(static_cast<char>(code))};
  int b = nearestCp437(static_cast<char32_t>(code));
  // 0 is refused along with negative results, since character 0 would read as an extended key.
  if (b <= 0) return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(b), 0};
}

// Must use the same test as the end of decodeTerminalKey, so that the bell sounds just for
// characters refused there and not for ignored key codes.
bool typedCharacterLost(bool isKeyCode, std::uint32_t code) {
  return !isKeyCode && code >= 0x80 && nearestCp437(static_cast<char32_t>(code)) <= 0;
}

}  // namespace rw::platform
