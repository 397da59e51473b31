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
  bool insertMode = false;
  bool forceUppercase = false;
  std::uint16_t escapeCount = 0;
};
EditorState& editorState();

// A character that no longer fits a full field: the line as it would be
// with the character in it (one longer than the field) and the edit
// position just after the character.
struct FieldOverflow {
  std::string text;
  int cursor = 0;
};

// What a field asks of the editor beyond the plain rules.
struct FieldRules {
  // A person number: any other character only rings the bell.
  bool digitsOnly = false;
  // The edit position the cursor starts at (at most the value's length).
  int startAt = 0;
  // When set, a character that would be lost at the end of a full field
  // (typed past it, or pushed off it in insert mode) ends editing with
  // key::LineFull instead and is handed over here; the buffer keeps the
  // value as it was before that character.
  FieldOverflow* overflow = nullptr;
};

// buffer holds at most size - 1 characters (code page 437) on entry and
// receives the edited value. Sizes 1..100; a smaller size edits nothing.
// Returns 0 for Enter, otherwise the key that ended editing.
KeyCode editField(std::string& buffer, int size);
KeyCode editField(std::string& buffer, int size, const FieldRules& rules);

// The typing mode of every field from now on, until Ins turns it over:
// replace (what a program starts in) or insert. Neither touches the screen.
void setReplaceMode();
void setInsertMode();

void showFieldValue(std::string_view text, int size);
// The colours of a field while it is edited and of a value shown in it.
std::uint8_t fieldEditingAttribute();
std::uint8_t fieldValueAttribute();
void printMessage(std::string_view text);
KeyCode waitForEnter();

}  // namespace rw
