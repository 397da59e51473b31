/*
 * Copies a rectangle of cells when constructed, so it must be built before anything is painted
 * there; restoring leaves the copy intact and can be repeated.
 */
#include "toolkit/savedArea.h"

#include "platform/console.h"

namespace rw {

// Both corners count: columns 8 to 71 and rows 7 to 18 take 64 * 12 = 768 cells.
SavedArea::SavedArea(int left, int top, int right, int bottom)
    : left_(left),
      top_(top),
      right_(right),
      bottom_(bottom),
      cells_(static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1)) {
  const auto& v = platform::video();
  v.readRect(left_, top_, right_, bottom_, cells_.data());
  col_ = v.cursorCol();
  row_ = v.cursorRow();
  attr_ = v.attribute();
  shape_ = v.cursorShape();
}

SavedArea::SavedArea() : SavedArea(1, 1, platform::VideoBuffer::kCols, platform::VideoBuffer::kRows) {}

void SavedArea::restore() const { platform::video().writeRect(left_, top_, right_, bottom_, cells_.data()); }

void SavedArea::restoreWithCursor() const {
  restore();
  auto& v = platform::video();
  v.gotoXY(col_, row_);
  v.setAttribute(attr_);
  v.setCursorShape(shape_);
}

}  // namespace rw
