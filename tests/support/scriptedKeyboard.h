// A keyboard that plays back the keys a test queued, one event each read.
#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard.h"

namespace rw::platform {

// Thrown when a test's keys run out, so a test that expects fewer keys than
// the code reads fails instead of hanging.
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
  ScriptedKeyboard& fkey(int n) { return ext(scan::functionKey(n)); }  // F1..F10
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
