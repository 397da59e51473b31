/*
 * Edits a line of text that may be longer than its space on the screen, through a window that
 * slides with the cursor. The cursor must stand at the field's left end beforehand, as its
 * position is taken as the origin. Each key then changes the caller's string in place and the
 * field is painted again, so edits remain even when Esc ends it. The insert and uppercase flags
 * come from editorState() and outlast the call.
 */
#include "toolkit/scrollingField.h"

#include <algorithm>

#include "platform/console.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/cursorShape.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyReader.h"

namespace rw {
namespace {

class ScrollingField {
 public:
  // A width of at least 2 leaves one cell for text beside the one kept for the cursor.
  ScrollingField(std::string& value, int maxChars, int width)
      : value_(value), max_(std::max(maxChars, 1)), width_(std::max(width, 2)) {
    auto& v = platform::video();
    col_ = v.cursorCol();
    row_ = v.cursorRow();
    if (static_cast<int>(value_.size()) > max_) value_.resize(static_cast<std::size_t>(max_));
  }

  KeyCode run() {
    // In replace mode the first key decides: a typed character discards the old value, while any
    // other key, such as Left, keeps it for editing.
    const bool replaceOffer = !editorState().insertMode && !value_.empty();
    bool first = true;
    for (;;) {
      paint(fieldEditingAttribute());
      setCursorShape(editorState().insertMode ? CursorShape::HalfBlock : CursorShape::Block);
      KeyCode k = readKey();
      setCursorShape(CursorShape::Hidden);
      if (editorState().forceUppercase && k >= 'a' && k <= 'z') k = static_cast<KeyCode>(k - 'a' + 'A');
      if (k == key::Tab) k = key::Right;
      // Codes 200 to 219 and 255 count as keys, so the code page 437 characters with those bytes
      // cannot be entered.
      const bool typedChar = k >= 32 && k <= 255 && !isMoveKey(k) && k != key::Bar;
      if (first && typedChar && replaceOffer) {
        value_.clear();
        cursor_ = 0;
      }
      first = false;
      if (typedChar) {
        insert(static_cast<char>(k));
        continue;
      }
      switch (k) {
        case key::Bar:
          continue;  // the bar separates fields in the data files
        case key::Left:
          if (cursor_ > 0) --cursor_;
          continue;
        case key::Right:
          if (cursor_ < length()) ++cursor_;
          continue;
        case key::Home:
          cursor_ = 0;
          continue;
        case key::End:
          cursor_ = length();
          continue;
        case key::Backspace:
          if (cursor_ > 0) value_.erase(static_cast<std::size_t>(--cursor_), 1);
          else ringBell();
          continue;
        case key::Del:
          if (cursor_ < length()) value_.erase(static_cast<std::size_t>(cursor_), 1);
          continue;
        case key::Ins:
          editorState().insertMode = !editorState().insertMode;
          continue;
        default:
          break;
      }
      // Enter, Esc, the other moves, function keys and control codes end it.
      offset_ = 0;
      // Back to the start, so that the finished field shows the beginning of a long value.
      cursor_ = 0;
      paint(fieldValueAttribute());
      gotoXY(col_, row_);
      return k == key::Enter || k == key::LineFeed ? 0 : k;
    }
  }

 private:
  static bool isMoveKey(KeyCode k) {
    return (k >= key::Home && k <= key::F10) || k == key::Other;
  }
  int length() const { return static_cast<int>(value_.size()); }

  void insert(char c) {
    if (length() >= max_) {
      ringBell();
      return;
    }
    value_.insert(static_cast<std::size_t>(cursor_), 1, c);
    ++cursor_;
  }

  // The part of the text in view, underscores after its end, and the cursor
  // on its position. The last cell is kept for the cursor after the text.
  void paint(std::uint8_t attr) {
    if (cursor_ < offset_) offset_ = cursor_;
    // With width 10, cursor 12 and offset 0, the offset becomes 3 and the cursor lands in the
    // tenth cell.
    if (cursor_ - offset_ > width_ - 1) offset_ = cursor_ - (width_ - 1);
    std::string shown = value_.substr(static_cast<std::size_t>(std::min(offset_, length())),
                                      static_cast<std::size_t>(width_));
    shown.resize(static_cast<std::size_t>(width_), '_');
    gotoXY(col_, row_);
    setTextAttribute(attr);
    printUpTo(shown, col_ + width_ - 1);
    gotoXY(col_ + cursor_ - offset_, row_);
  }

  std::string& value_;
  int max_, width_;
  int col_ = 1, row_ = 1;
  // Both count from 0; cursor_ may equal length(), the place after the last character.
  int cursor_ = 0, offset_ = 0;
};

}  // namespace

KeyCode editScrollingField(std::string& value, int maxChars, int width) {
  return ScrollingField(value, maxChars, width).run();
}

}  // namespace rw
