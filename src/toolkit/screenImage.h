// Screen images: rectangles of (character, attribute) pairs painted onto the
// screen in one step.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// A rectangle of (character, attribute) byte pairs, row by row.
struct ScreenImage {
  int cols = 0;
  int rows = 0;
  std::vector<std::uint8_t> bytes;  // cols * rows * 2

  // Build from rows of UTF-8 text (each converted to code page 437 and padded
  // with blanks to cols) and one attribute for every cell.
  static ScreenImage fromText(int cols, std::initializer_list<std::string_view> utf8Rows, std::uint8_t attr);
  static ScreenImage fromText(int cols, const std::vector<std::string>& utf8Rows, std::uint8_t attr);
  // Set the attribute of cells (1-based, inclusive) within the image.
  void setAttr(int left, int top, int right, int bottom, std::uint8_t attr);
  void setText(int col, int row, std::string_view utf8);  // 1-based, keeps attributes
};

// Painted in the monochrome mapping when the display mode says so.
void paintPanel(int left, int top, int right, int bottom, std::span<const std::uint8_t> image);
void paintFullScreen(std::span<const std::uint8_t> image);

}  // namespace rw
