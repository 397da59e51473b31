/*
 * Wraps a refusal over three lines, at blanks where it can, and shows them in an alert box.
 */
#include "menu/lockRefusal.h"

#include <algorithm>
#include <array>

#include "toolkit/boxes.h"

namespace rw::menu {

void tellLockRefused(std::string_view title, const std::string& refusal) {
  constexpr std::size_t kWidth = 44;  // the alert box's line
  std::array<std::string, 3> lines;
  std::size_t line = 0, at = 0;
  while (line < lines.size() && at < refusal.size()) {
    std::size_t end = std::min(refusal.size(), at + kWidth);
    if (end < refusal.size()) {
      // The search includes end itself, so a word ending exactly at 44 stays whole; without a
      // blank the line is cut there.
      const std::size_t space = refusal.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    lines[line++] = refusal.substr(at, end - at);
    at = end;
    while (at < refusal.size() && refusal[at] == ' ') ++at;
  }
  alertBox(title, lines[0], lines[1], lines[2], AlertWait::Answer);
}

}  // namespace rw::menu
