// Small console routines used by every screen (1-based column and row).
#pragma once
#include <cstdint>
#include <string_view>

namespace rw {

void gotoXY(int col, int row);
void homeCursor();
void setTextAttribute(std::uint8_t attr);
// Console output at the cursor in the current attribute.
void consolePrint(std::string_view cp437);
// Standard-output writes (teletype: CR, LF, backspace, bell).
void stdoutPrint(std::string_view cp437);
void ringBell();
void clearScreen();
void clearToLineEnd();
// Prints at the cursor, but never past lastCol, so that nothing lands outside
// an area a box will restore (or wraps and scrolls the screen).
void printUpTo(std::string_view text, int lastCol);
// text at col, row in attr, cut to width or filled with blanks up to it:
// one line of a list or a result area, whatever stood there before.
void printPadded(int col, int row, std::uint8_t attr, std::string_view cp437, int width);

}  // namespace rw
