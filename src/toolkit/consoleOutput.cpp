// The small console routines every screen uses.
#include "toolkit/consoleOutput.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "toolkit/colours.h"

namespace rw {

void gotoXY(int col, int row) { platform::video().gotoXY(col, row); }

void setTextAttribute(std::uint8_t attr) { platform::video().setAttribute(attr); }

void consolePrint(std::string_view cp437) { platform::video().putText(cp437); }

void stdoutPrint(std::string_view cp437) { platform::video().teletypeText(cp437); }

void ringBell() { stdoutPrint("\a"); }

void clearScreen() {
  // Set as well as used for the clearing, so that text printed afterwards is normal too.
  setTextAttribute(kNormalAttr);
  platform::video().clear(kNormalAttr);
}

void clearToLineEnd() {
  auto& v = platform::video();
  // The cursor's own column counts: from column 78 of 80, three cells are cleared.
  const int count = platform::VideoBuffer::kCols - v.cursorCol() + 1;
  if (count > 0) v.writeCharAttr(' ', kNormalAttr, count);
}

void homeCursor() { gotoXY(1, 1); }

void printUpTo(std::string_view text, int lastCol) {
  // With the cursor at 60 and lastCol 64 there is room for 5 characters; a cursor already past
  // lastCol prints nothing.
  const int room = lastCol - platform::video().cursorCol() + 1;
  if (room <= 0) return;
  consolePrint(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(room))));
}

void printPadded(int col, int row, std::uint8_t attr, std::string_view cp437, int width) {
  gotoXY(col, row);
  setTextAttribute(attr);
  // Cut first, then filled: AB in a width of 5 gets three blanks. A negative width counts as 0.
  std::string text(cp437.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  consolePrint(text);
}

}  // namespace rw
