/*
 * Builds text-screen images in memory as pairs of character and attribute bytes. Text, outlines
 * and separators all go through fillCells, which turns a 1-based column and row into a byte offset
 * and drops what falls outside the image.
 */
#include "menu/screenDrawing.h"

namespace rw::menu {

ScreenImage blankScreen(std::uint8_t attr) {
  ScreenImage img;
  img.cols = 80;
  img.rows = 25;
  // Sized before the fill, because fillCells writes by index and never grows the buffer.
  img.bytes.assign(80 * 25 * 2, 0);
  fillCells(img, 1, 1, 80, 25, ' ', attr);
  return img;
}

void fillCells(ScreenImage& img, int left, int top, int right, int bottom, std::uint8_t ch,
               std::uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      // Clipped cell by cell, so text past the last column is cut off, not wrapped.
      if (c < 1 || c > img.cols || r < 1 || r > img.rows) continue;
      // Row by row, two bytes a cell: column 1 of row 2 at 80 columns is (80 + 0) * 2 = 160.
      const std::size_t i = (static_cast<std::size_t>(r - 1) * img.cols + (c - 1)) * 2;
      img.bytes[i] = ch;
      img.bytes[i + 1] = attr;
    }
}

void putText(ScreenImage& img, int col, int row, std::string_view cp437, std::uint8_t attr) {
  for (std::size_t k = 0; k < cp437.size(); ++k) {
    const int c = col + static_cast<int>(k);
    fillCells(img, c, row, c, row, static_cast<std::uint8_t>(cp437[k]), attr);
  }
}

void doubleBox(ScreenImage& img, int left, int top, int right, int bottom, std::uint8_t attr) {
  using namespace cp437;
  fillCells(img, left + 1, top, right - 1, top, kHorizontal, attr);
  fillCells(img, left + 1, bottom, right - 1, bottom, kHorizontal, attr);
  fillCells(img, left, top + 1, left, bottom - 1, kVertical, attr);
  fillCells(img, right, top + 1, right, bottom - 1, kVertical, attr);
  fillCells(img, left, top, left, top, kTopLeft, attr);
  fillCells(img, right, top, right, top, kTopRight, attr);
  fillCells(img, left, bottom, left, bottom, kBottomLeft, attr);
  fillCells(img, right, bottom, right, bottom, kBottomRight, attr);
}

void boxSeparator(ScreenImage& img, int left, int right, int row, std::uint8_t attr) {
  using namespace cp437;
  // The tees overwrite the box's side cells, so the box is drawn first.
  fillCells(img, left, row, left, row, kTeeLeft, attr);
  fillCells(img, left + 1, row, right - 1, row, kThinHorizontal, attr);
  fillCells(img, right, row, right, row, kTeeRight, attr);
}

}  // namespace rw::menu
