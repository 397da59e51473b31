// The one-line field editor through which every typed value passes, its
// mode flags, and the display routines that go with it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/keyCodes.h"

namespace rw {

// Shared editor flags, one set per program.
struct EditorState {
  int insertMode = 0;
  int forceUppercase = 0;
  std::uint16_t escapeCount = 0;
};
EditorState& editorState();

// buffer holds at most size - 1 characters (code page 437) on entry and
// receives the edited value. Sizes 1..100; 0 and -1 set replace and insert
// mode. Returns 0 for Enter, otherwise the key that ended editing.
KeyCode editField(std::string& buffer, int size);

void showFieldValue(std::string_view text, int size);
void printMessage(std::string_view text);
KeyCode waitForEnter();

}  // namespace rw
