// Where a line that has grown one character past its field breaks, so that
// the word that no longer fits goes on to the next line instead of being
// lost. Used by the text lines of QUILLPAD and of the entry panel.
#pragma once
#include <string>

namespace rw {

struct WrappedLine {
  std::string kept;   // at most width characters, for the line itself
  std::string moved;  // for the start of the next line
  // Where the edit position went: with the moved word (on the next line)
  // or staying on this one, and its position there.
  bool cursorMoved = false;
  int cursor = 0;
};

// Breaks at the last space that leaves at most width characters before it;
// the space itself goes. A line without such a space breaks at width.
// cursor is an edit position in text.
WrappedLine wrapOverflow(const std::string& text, int cursor, int width);

}  // namespace rw
