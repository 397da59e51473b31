// Key reading, cursor shapes and the small console routines around the
// field editor.
#include "toolkit/keys.h"

#include <array>
#include <utility>

#include "platform/console.h"
#include "store/config/settings.h"

namespace rw {

namespace {

// Scan code -> KeyCode, searched in this order; the closing (0, 255) pair
// gives the result for a scan code that is not listed.
constexpr std::array<std::pair<std::uint8_t, KeyCode>, 25> kExtendedKeys{{
    {0x48, key::Up},  {0x50, key::Down}, {0x4B, key::Left},     {0x4D, key::Right},     {0x47, key::Home},
    {0x4F, key::End}, {0x49, key::PgUp}, {0x51, key::PgDn},     {0x77, key::CtrlHome},  {0x75, key::CtrlEnd},
    {0x52, key::Ins}, {0x53, key::Del},  {0x73, key::CtrlLeft}, {0x74, key::CtrlRight}, {0x3B, key::F1},
    {0x3C, key::F2},  {0x3D, key::F3},   {0x3E, key::F4},       {0x3F, key::F5},        {0x40, key::F6},
    {0x41, key::F7},  {0x42, key::F8},   {0x43, key::F9},       {0x44, key::F10},       {0, key::Other},
}};

KeyCode translate(platform::KeyEvent e) {
  if (e.ch != 0) return e.ch;
  for (const auto& [scanCode, code] : kExtendedKeys) {
    if (scanCode == e.scan || scanCode == 0) return code;
  }
  return key::Other;
}

}  // namespace

EditorState& editorState() {
  static EditorState state;
  return state;
}

KeyCode readKey() {
  // The keyboard's own read waits for a key (and lets the terminal redraw
  // meanwhile) instead of spinning on the "key waiting?" query.
  return translate(platform::keyboard().readEvent());
}

KeyCode pollKey() {
  if (!platform::keyboard().keyWaiting()) return 0;
  return readKey();
}

void setCursorShape(CursorShape shape) {
  auto& v = platform::video();
  const int mode = v.videoMode();
  if (mode >= 4 && mode != 7) return;  // graphics modes have no text cursor
  const bool mono = mode == 7;
  std::uint16_t value = platform::kCursorHidden;
  switch (shape) {
    case CursorShape::Hidden:
      value = 0x0F00;
      break;
    case CursorShape::Block:
      value = mono ? 0x000D : 0x0008;
      break;
    case CursorShape::HalfBlock:
      value = mono ? 0x060D : 0x0307;
      break;
    case CursorShape::Underline:
      value = mono ? 0x0C0D : 0x0607;
      break;
  }
  v.setCursorShape(value);
}

void gotoXY(int col, int row) { platform::video().gotoXY(col, row); }

void setTextAttribute(std::uint8_t attr) { platform::video().setAttribute(attr); }

void consolePrint(std::string_view cp437) { platform::video().putText(cp437); }

void stdoutPrint(std::string_view cp437) { platform::video().teletypeText(cp437); }

void ringBell() { stdoutPrint("\a"); }

void clearScreen() {
  setTextAttribute(0x07);
  platform::video().clear(0x07);
}

void clearToLineEnd() {
  auto& v = platform::video();
  const int count = platform::VideoBuffer::kCols - v.cursorCol() + 1;
  if (count > 0) v.writeCharAttr(' ', 0x07, count);
}

void homeCursor() { gotoXY(1, 1); }

}  // namespace rw
