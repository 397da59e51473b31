// BIOS keyboard events: a character byte and a scan code. A key with a
// character gives that byte (code page 437); an extended key gives ch = 0 and
// its PC scan code (0x48 Up, 0x3B F1, ...).
#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>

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

// Thrown by the scripted keyboard when a test's keys run out, so a test that
// expects fewer keys than the code reads fails instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("scripted keyboard ran out of keys") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  bool keyWaiting() override { return !keys_.empty(); }
  KeyEvent readEvent() override;

  ScriptedKeyboard& press(KeyEvent e) {
    keys_.push_back(e);
    return *this;
  }
  ScriptedKeyboard& ch(std::uint8_t c) { return press({c, 0}); }
  ScriptedKeyboard& ext(std::uint8_t scanCode) { return press({0, scanCode}); }
  ScriptedKeyboard& fkey(int n) { return ext(static_cast<std::uint8_t>(scan::kF1 + n - 1)); }  // F1..F10
  // Code page 437 text, one event per byte.
  ScriptedKeyboard& type(std::string_view cp437);
  ScriptedKeyboard& enter() { return ch(13); }
  ScriptedKeyboard& esc() { return ch(27); }
  std::size_t pending() const { return keys_.size(); }
  std::size_t consumed() const { return consumed_; }

 private:
  std::deque<KeyEvent> keys_;
  std::size_t consumed_ = 0;
};

}  // namespace rw::platform
