// The PC keyboard's scan codes, named once: what the BIOS gives in the high
// byte of a key event. The terminal's key table, the key reader and the
// tests say these names, never the numbers.
#pragma once
#include <cstdint>

namespace rw::platform::scan {

using Code = std::uint8_t;

// Keys of the main block, by the key (Shift, Ctrl and Alt do not change them).
inline constexpr Code kEsc = 0x01;
inline constexpr Code k1 = 0x02, k2 = 0x03, k3 = 0x04, k4 = 0x05, k5 = 0x06;
inline constexpr Code k6 = 0x07, k7 = 0x08, k8 = 0x09, k9 = 0x0A, k0 = 0x0B;
inline constexpr Code kMinus = 0x0C, kEquals = 0x0D, kBackspace = 0x0E, kTab = 0x0F;
inline constexpr Code kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14;
inline constexpr Code kY = 0x15, kU = 0x16, kI = 0x17, kO = 0x18, kP = 0x19;
inline constexpr Code kLeftBracket = 0x1A, kRightBracket = 0x1B, kEnter = 0x1C;
inline constexpr Code kA = 0x1E, kS = 0x1F, kD = 0x20, kF = 0x21, kG = 0x22;
inline constexpr Code kH = 0x23, kJ = 0x24, kK = 0x25, kL = 0x26;
inline constexpr Code kSemicolon = 0x27, kQuote = 0x28, kBackquote = 0x29, kBackslash = 0x2B;
inline constexpr Code kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kB = 0x30;
inline constexpr Code kN = 0x31, kM = 0x32;
inline constexpr Code kComma = 0x33, kPeriod = 0x34, kSlash = 0x35, kSpace = 0x39;
inline constexpr Code kNumLock = 0x45;  // gives no key event on a PC
// Shift+Tab comes as Tab's scan code without a character.
inline constexpr Code kShiftTab = kTab;
// Alt+letter gives the letter key's scan code and no character.
inline constexpr Code kAltX = kX;

// Function keys. F1 to F10 run on from F1; F11 and F12 came later and lie
// elsewhere, each group (plain, Shift, Ctrl, Alt) with a pair of its own.
inline constexpr Code kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
inline constexpr Code kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
inline constexpr Code kF11 = 0x85, kF12 = 0x86;
inline constexpr Code kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;  // each F1..F10 in a run
inline constexpr Code kShiftF11 = 0x87, kShiftF12 = 0x88;
inline constexpr Code kCtrlF11 = 0x89, kCtrlF12 = 0x8A;
inline constexpr Code kAltF11 = 0x8B, kAltF12 = 0x8C;

// The grey keys and the keypad.
inline constexpr Code kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kCenter = 0x4C;
inline constexpr Code kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
inline constexpr Code kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76;
inline constexpr Code kCtrlHome = 0x77, kCtrlPgUp = 0x84, kCtrlUp = 0x8D, kCtrlDown = 0x91;
inline constexpr Code kCtrlIns = 0x92, kCtrlDel = 0x93;
inline constexpr Code kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B;
inline constexpr Code kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1;
inline constexpr Code kAltIns = 0xA2, kAltDel = 0xA3;

// Alt on the digit row has codes of its own: Alt+1 to Alt+9 run on from
// kAlt1, then Alt+0, Alt+- and Alt+=.
inline constexpr Code kAlt1 = 0x78, kAlt0 = 0x81, kAltMinus = 0x82, kAltEquals = 0x83;

// F1 to F10 by number (n = 1..10), and the same run from another first key.
constexpr Code functionKey(int n, Code f1 = kF1) { return static_cast<Code>(f1 + n - 1); }

}  // namespace rw::platform::scan
