// A rectangle of the text screen kept while a box, panel or screen covers
// it, and put back when that goes away.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace rw {

class SavedArea {
 public:
  // Columns and rows counted from 1, both corners included.
  SavedArea(int left, int top, int right, int bottom);
  // The whole screen.
  SavedArea();

  // The cells only; cursor and attribute stay as they are now.
  void restore() const;
  // The cells, and the cursor position, shape and attribute as they were.
  void restoreWithCursor() const;

 private:
  int left_, top_, right_, bottom_;
  std::vector<platform::Cell> cells_;
  int col_ = 1, row_ = 1;
  std::uint8_t attr_ = 0;
  std::uint16_t shape_ = 0;
};

}  // namespace rw
