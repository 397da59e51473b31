// Cursor shapes as the adapter's start and end scan lines.
#include "toolkit/cursorShape.h"

#include <cstdint>

#include "platform/console.h"

namespace rw {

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

}  // namespace rw
