// Screen images, alert and prompt boxes, the function-key bar, the start-up
// banner and the help viewer.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/keys.h"

namespace rw {

inline constexpr const char* kVersionText = "9.1";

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

void paintPanel(int left, int top, int right, int bottom, std::span<const std::uint8_t> image);
void paintFullScreen(std::span<const std::uint8_t> image);
void showBanner(std::span<const std::uint8_t> image);

// wait 0: three seconds; 1: a one-character answer; other: closed at once.
int alertBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
             int wait);
KeyCode promptBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string& answer,
                  int size);
void showKeyBar(const std::array<std::string_view, 10>& labels);
// Looks the name up in the current folder first, then in the installed share folder.
void showHelp(std::string_view fileName);

// The monochrome mapping of one attribute byte.
std::uint8_t monochromeAttribute(std::uint8_t attr);

}  // namespace rw
