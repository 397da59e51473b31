// Turning what ncurses reports for a key into a BIOS key event. Kept apart
// from the terminal so that the mapping can be tested without one.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace rw::platform {

// Keys that terminfo knows only by extended names (Ctrl+arrows and the
// like): the name and the PC scan code it stands for.
struct ExtendedKeyName {
  const char* name;
  std::uint8_t scan;
};
extern const ExtendedKeyName kExtendedKeyNames[];
extern const std::size_t kExtendedKeyNameCount;

// ncurses key code -> scan code, for the extended names found at start-up.
using ExtendedKeyCodes = std::map<int, std::uint8_t>;

// One result of get_wch: isKeyCode when it returned KEY_CODE_YES, code the
// key code or the character. Nothing for keys that have no BIOS meaning.
std::optional<KeyEvent> decodeTerminalKey(bool isKeyCode, std::uint32_t code,
                                          const ExtendedKeyCodes& extended);

// A typed character that code page 437 has no near form of: the user is to
// hear that it was not taken (the bell).
bool typedCharacterLost(bool isKeyCode, std::uint32_t code);

// Esc followed at once by ch, which is how terminals send Alt+ch.
std::optional<KeyEvent> decodeAltKey(std::uint32_t ch);

// PC scan code of the key that types an ASCII character (0 when none).
std::uint8_t asciiScanCode(char c);

}  // namespace rw::platform
