/*
 * Plays queued keys back in order, counts each one read, and throws when none are left instead of
 * waiting.
 */
#include "support/scriptedKeyboard.h"

namespace rw::platform {

KeyEvent ScriptedKeyboard::readEvent() {
  if (keys_.empty()) throw KeyScriptExhausted();
  KeyEvent e = keys_.front();
  keys_.pop_front();
  ++consumed_;
  return e;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view cp437) {
  for (char c : cp437) ch(static_cast<std::uint8_t>(c));
  return *this;
}

}  // namespace rw::platform
