// BIOS keyboard events: a character byte and a scan code. A key with a
// character gives that byte (code page 437); an extended key gives ch = 0 and
// its PC scan code (0x48 Up, 0x3B F1, ...).
#pragma once
#include <cstdint>

namespace rw::platform {

struct KeyEvent {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
};

namespace scan {
inline constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
inline constexpr std::uint8_t kHome = 0x47, kEnd = 0x4F, kPgUp = 0x49, kPgDn = 0x51;
inline constexpr std::uint8_t kCtrlHome = 0x77, kCtrlEnd = 0x75, kIns = 0x52, kDel = 0x53;
inline constexpr std::uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kF11 = 0x85, kF12 = 0x86, kShiftTab = 0x0F;
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kAltX = 0x2D;  // Alt+letter gives the letter key's scan code
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // BIOS function 01h: is a key waiting? Never blocks.
  virtual bool keyWaiting() = 0;
  // BIOS function 00h: wait for a key and take it.
  virtual KeyEvent readEvent() = 0;
};

}  // namespace rw::platform
