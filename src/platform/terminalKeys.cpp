/*
 * Turns one key reported by ncurses into a KeyEvent holding a character byte and a PC scan code.
 * Key codes try the caller's map of extended keys first, then the function key ranges, then a
 * switch over the named curses keys. Typed characters take another path: control codes, then ASCII
 * through the key tables, then the nearest code page 437 byte. Alt combinations arrive as a plain
 * character and have a decoder of their own. Nothing is remembered between calls, so they can come
 * in any order.
 */
#include "platform/terminalKeys.h"

#include <curses.h>

#include <cctype>
#include <iterator>

#include "platform/cp437.h"

namespace rw::platform {

// The digit in a name is the modifier in xterm's numbering: 3 for Alt, 5 for Ctrl, 6 for
// Ctrl+Shift. ncurses gives such keys their codes at run time, which is why the table holds names
// and not key codes.
const ExtendedKeyName kExtendedKeyNames[] = {
    // Ctrl
    {"kLFT5", scan::kCtrlLeft},
    {"kRIT5", scan::kCtrlRight},
    {"kHOM5", scan::kCtrlHome},
    {"kEND5", scan::kCtrlEnd},
    {"kUP5", scan::kCtrlUp},
    {"kDN5", scan::kCtrlDown},
    {"kPRV5", scan::kCtrlPgUp},
    {"kNXT5", scan::kCtrlPgDn},
    {"kIC5", scan::kCtrlIns},
    {"kDC5", scan::kCtrlDel},
    // Ctrl+Shift acts as Ctrl
    {"kLFT6", scan::kCtrlLeft},
    {"kRIT6", scan::kCtrlRight},
    {"kHOM6", scan::kCtrlHome},
    {"kEND6", scan::kCtrlEnd},
    // Alt
    {"kLFT3", scan::kAltLeft},
    {"kRIT3", scan::kAltRight},
    {"kUP3", scan::kAltUp},
    {"kDN3", scan::kAltDown},
    {"kHOM3", scan::kAltHome},
    {"kEND3", scan::kAltEnd},
    {"kPRV3", scan::kAltPgUp},
    {"kNXT3", scan::kAltPgDn},
    {"kIC3", scan::kAltIns},
    {"kDC3", scan::kAltDel},
    // Shift on the grey keys gives the plain key on a PC
    {"kUP", scan::kUp},
    {"kDN", scan::kDown},
};
// The header declares the array without a bound, so other files cannot take its size themselves.
const std::size_t kExtendedKeyNameCount = std::size(kExtendedKeyNames);

namespace {

// The letter keys in alphabetical order.
constexpr scan::Code kLetterKeys[26] = {scan::kA, scan::kB, scan::kC, scan::kD, scan::kE, scan::kF, scan::kG,
                                        scan::kH, scan::kI, scan::kJ, scan::kK, scan::kL, scan::kM, scan::kN,
                                        scan::kO, scan::kP, scan::kQ, scan::kR, scan::kS, scan::kT, scan::kU,
                                        scan::kV, scan::kW, scan::kX, scan::kY, scan::kZ};

// The digit row, '1' to '9' then '0', as the shifted characters give it too.
constexpr const char* kDigitRow = "1234567890";
// Runs parallel to kDigitRow and kDigitKeys: one index means the same key in all three, so '#' and
// '3' at index 2 both give k3. This is the US layout.
constexpr const char* kShiftedDigitRow = "!@#$%^&*()";
constexpr scan::Code kDigitKeys[10] = {scan::k1, scan::k2, scan::k3, scan::k4, scan::k5,
                                       scan::k6, scan::k7, scan::k8, scan::k9, scan::k0};

// The other keys that type a character: each with its plain and shifted one.
struct PunctuationKey {
  // A key that Shift does not change, such as the space bar, holds the same character twice.
  char plain, shifted;
  scan::Code scan;
};
constexpr PunctuationKey kPunctuationKeys[] = {
    {'-', '_', scan::kMinus},        {'=', '+', scan::kEquals},     {'[', '{', scan::kLeftBracket},
    {']', '}', scan::kRightBracket}, {';', ':', scan::kSemicolon},  {'\'', '"', scan::kQuote},
    {'`', '~', scan::kBackquote},    {'\\', '|', scan::kBackslash}, {',', '<', scan::kComma},
    {'.', '>', scan::kPeriod},       {'/', '?', scan::kSlash},      {' ', ' ', scan::kSpace},
};

// Character 0 marks a key that types nothing and is known by its scan code alone.
KeyEvent ext(std::uint8_t scanCode) { return {0, scanCode}; }

}  // namespace

// Shift is not part of the answer: 'a' and 'A' both give kA. Control characters and bytes outside
// ASCII match no table and give 0.
std::uint8_t asciiScanCode(char c) {
  if (c >= 'a' && c <= 'z') return kLetterKeys[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterKeys[c - 'A'];
  // Stopping at ten keeps the strings' closing zero out of the comparison, so a NUL does not pass
  // for a digit key.
  for (int i = 0; i < 10; ++i)
    if (kDigitRow[i] == c || kShiftedDigitRow[i] == c) return kDigitKeys[i];
  for (const PunctuationKey& k : kPunctuationKeys)
    if (k.plain == c || k.shifted == c) return k.scan;
  return 0;
}

std::optional<KeyEvent> decodeAltKey(std::uint32_t ch) {
  // The range test must come first, since isalpha is undefined for values beyond an unsigned char.
  if (ch < 0x80 && std::isalpha(static_cast<int>(ch))) return ext(asciiScanCode(static_cast<char>(ch)));
  // Alt+1..Alt+0, Alt+- and Alt+= have scan codes of their own.
  if (ch >= '1' && ch <= '9') return ext(scan::functionKey(ch - '0', scan::kAlt1));
  // '0' needs its own line: it precedes '1' in ASCII but follows '9' on the keyboard, so the run
  // counted from kAlt1 does not reach it.
  if (ch == '0') return ext(scan::kAlt0);
  if (ch == '-') return ext(scan::kAltMinus);
  if (ch == '=') return ext(scan::kAltEquals);
  return std::nullopt;
}

std::optional<KeyEvent> decodeTerminalKey(bool isKeyCode, std::uint32_t code,
                                          const ExtendedKeyCodes& extended) {
  if (isKeyCode) {
    const int k = static_cast<int>(code);
    // Looked up before the fixed codes, so a binding found at start-up wins over the ranges and
    // the switch below.
    if (auto it = extended.find(k); it != extended.end()) return ext(it->second);
    // The run ends at F10 because F11 and F12 have scan codes that do not continue it.
    if (k >= KEY_F(1) && k <= KEY_F(10)) return ext(scan::functionKey(k - KEY_F(1) + 1));
    if (k == KEY_F(11)) return ext(scan::kF11);
    if (k == KEY_F(12)) return ext(scan::kF12);
    // xterm numbering: F13..F24 Shift, F25..F36 Ctrl, F49..F60 Alt.
    auto fkeyGroup = [&](int first, scan::Code f1, scan::Code f11,
                         scan::Code f12) -> std::optional<KeyEvent> {
      if (k >= KEY_F(first) && k <= KEY_F(first + 9)) return ext(scan::functionKey(k - KEY_F(first) + 1, f1));
      if (k == KEY_F(first + 10)) return ext(f11);
      if (k == KEY_F(first + 11)) return ext(f12);
      return std::nullopt;
    };
    // For KEY_F(27) the group from 13 gives nothing, and the group from 25 makes it 27 - 25 + 1 =
    // 3, thus Ctrl+F3. F37 to F48 belong to no group and end in the switch's default.
    if (auto e = fkeyGroup(13, scan::kShiftF1, scan::kShiftF11, scan::kShiftF12)) return e;
    if (auto e = fkeyGroup(25, scan::kCtrlF1, scan::kCtrlF11, scan::kCtrlF12)) return e;
    if (auto e = fkeyGroup(49, scan::kAltF1, scan::kAltF11, scan::kAltF12)) return e;
    switch (k) {
      case KEY_UP:
      // KEY_SR and KEY_SF are what curses reports for Shift with the up and down arrows.
      case KEY_SR:
        return ext(scan::kUp);
      case KEY_DOWN:
      case KEY_SF:
        return ext(scan::kDown);
      case KEY_LEFT:
      case KEY_SLEFT:
        return ext(scan::kLeft);
      case KEY_RIGHT:
      case KEY_SRIGHT:
        return ext(scan::kRight);
      case KEY_HOME:
      case KEY_SHOME:
      // A1, A3, C1, C3 and B2 are the corners and the centre of the numeric keypad.
      case KEY_A1:
        return ext(scan::kHome);
      case KEY_END:
      case KEY_SEND:
      case KEY_C1:
        return ext(scan::kEnd);
      case KEY_PPAGE:
      case KEY_SPREVIOUS:
      case KEY_A3:
        return ext(scan::kPgUp);
      case KEY_NPAGE:
      case KEY_SNEXT:
      case KEY_C3:
        return ext(scan::kPgDn);
      case KEY_B2:
        return ext(scan::kCenter);
      case KEY_IC:
      case KEY_SIC:
        return ext(scan::kIns);
      case KEY_DC:
      case KEY_SDC:
        return ext(scan::kDel);
      case KEY_BTAB:
        return ext(scan::kShiftTab);
      case KEY_BACKSPACE:
        return KeyEvent{8, scan::kBackspace};
      case KEY_ENTER:
        return KeyEvent{13, scan::kEnter};
      default:
        return std::nullopt;  // resize, mouse and keys a PC has not got
    }
  }
  // These come before the control range below, which would otherwise give them a letter's scan
  // code: 13 would become Ctrl+M and 8 Ctrl+H.
  switch (code) {
    case '\r':
    case '\n':
      return KeyEvent{13, scan::kEnter};
    case 8:
    case 127:
      return KeyEvent{8, scan::kBackspace};
    case '\t':
      return KeyEvent{9, scan::kTab};
    case 27:
      return KeyEvent{27, scan::kEsc};
    default:
      break;
  }
  if (code < 0x20) {
    // Ctrl+letter: the character is 1..26 and the scan code the letter's.
    char letter = static_cast<char>('a' + code - 1);
    // Code 3 gives character 3 with the scan code of C. Codes 0 and 28 to 31 have no letter and
    // keep scan code 0.
    return KeyEvent{static_cast<std::uint8_t>(code),
                    code >= 1 && code <= 26 ? asciiScanCode(letter) : std::uint8_t{0}};
  }
  if (code < 0x7F) return KeyEvent{static_cast<std::uint8_t>(code), asciiScanCode(static_cast<char>(code))};
  int b = nearestCp437(static_cast<char32_t>(code));
  // Zero counts as no match too; typedCharacterLost makes the same test, and the two must stay in
  // step or the bell will not agree with what was dropped.
  if (b <= 0) return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(b), 0};
}

// Codes below 0x80 are left out because decodeTerminalKey finds an event for each of them.
bool typedCharacterLost(bool isKeyCode, std::uint32_t code) {
  return !isKeyCode && code >= 0x80 && nearestCp437(static_cast<char32_t>(code)) <= 0;
}

}  // namespace rw::platform
