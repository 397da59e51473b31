// Keys, cursor shapes and the one-line field editor.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode Backspace = 8, Tab = 9, LineFeed = 10, Enter = 13, Esc = 27;
inline constexpr KeyCode Right = 28, Left = 29, Up = 30, Down = 31, Bar = 124;
inline constexpr KeyCode Home = 200, End = 201, PgUp = 202, PgDn = 203;
inline constexpr KeyCode CtrlHome = 204, CtrlEnd = 205, Ins = 206, Del = 207;
inline constexpr KeyCode CtrlRight = 208, CtrlLeft = 209;
inline constexpr KeyCode F1 = 210, F2 = 211, F3 = 212, F4 = 213, F5 = 214;
inline constexpr KeyCode F6 = 215, F7 = 216, F8 = 217, F9 = 218, F10 = 219;
inline constexpr KeyCode Other = 255;
}  // namespace key

// Shared editor flags, one set per program.
struct EditorState {
  int insertMode = 0;
  int forceUppercase = 0;
  std::uint16_t escapeCount = 0;
};
EditorState& editorState();

KeyCode readKey();
KeyCode pollKey();

enum class CursorShape { Hidden, Block, HalfBlock, Underline };
void setCursorShape(CursorShape shape);

// The field editor. buffer holds at most size - 1 characters (code page 437)
// on entry and receives the edited value. Sizes 1..100; 0 and -1 set replace
// and insert mode. Returns 0 for Enter, otherwise the key that ended editing.
KeyCode editField(std::string& buffer, int size);

void showFieldValue(std::string_view text, int size);
void printMessage(std::string_view text);
KeyCode waitForEnter();
void clearScreen();
void clearToLineEnd();
void homeCursor();

// Small console helpers used by every screen (1-based column and row).
void gotoXY(int col, int row);
void setTextAttribute(std::uint8_t attr);
// Console output at the cursor in the current attribute.
void consolePrint(std::string_view cp437);
// Standard-output writes (teletype: CR, LF, backspace, bell).
void stdoutPrint(std::string_view cp437);
void ringBell();

}  // namespace rw
