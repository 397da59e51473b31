/*
 * Splits an overfull line into the part that stays and the part that goes down, and puts the edit
 * position in whichever part now holds it.
 */
#include "toolkit/wordWrap.h"

#include <algorithm>

namespace rw {

WrappedLine wrapOverflow(const std::string& text, int cursor, int width) {
  WrappedLine w;
  const std::size_t limit = static_cast<std::size_t>(std::max(width, 1));
  if (text.size() <= limit) {
    w.kept = text;
    w.cursor = cursor;
    return w;
  }
  // A space at position 0 would move the whole line and gain nothing.
  const std::size_t space = text.rfind(' ', limit);
  const bool atSpace = space != std::string::npos && space > 0;
  const std::size_t cut = atSpace ? space : limit;
  const std::size_t next = atSpace ? space + 1 : limit;
  w.kept = text.substr(0, cut);
  w.moved = text.substr(next);
  // "AB CD" in 4 cells cuts at 2: cursor 5 moves and becomes 2, cursor 2 stays.
  if (cursor > static_cast<int>(cut)) {
    w.cursorMoved = true;
    w.cursor = cursor - static_cast<int>(next);
  } else {
    w.cursor = std::min(cursor, static_cast<int>(cut));
  }
  return w;
}

}  // namespace rw
