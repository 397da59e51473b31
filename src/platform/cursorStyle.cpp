#include "platform/cursorStyle.h"

#include <cstdio>

namespace rw::platform {

CursorStyle cursorStyleFor(bool visible, std::uint16_t shape, int videoMode) {
  if (!visible) return CursorStyle::Hidden;
  const int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
  const int cellLines = videoMode == 7 ? 14 : 8;
  const int height = end >= start ? end - start + 1 : cellLines;
  if (height * 3 <= cellLines) return CursorStyle::Underline;
  if (height < cellLines) return CursorStyle::Bar;
  return CursorStyle::Block;
}

std::string cursorStyleSequence(CursorStyle style, const char* ss, const std::string& term) {
  if (style == CursorStyle::Hidden) return {};
  const int n = static_cast<int>(style);
  if (ss) {
    // Ss takes the style as its one parameter (%p1%d); nothing else is
    // expanded here, so a strange entry cannot make us send more than it says.
    const std::string cap = ss;
    const std::size_t at = cap.find("%p1%d");
    if (at == std::string::npos || cap.find('%', at + 5) != std::string::npos) return {};
    return cap.substr(0, at) + std::to_string(n) + cap.substr(at + 5);
  }
  if (term.rfind("xterm", 0) == 0 || term.rfind("tmux", 0) == 0) return "\033[" + std::to_string(n) + " q";
  return {};
}

}  // namespace rw::platform
