// Small helpers for building the menu's fixed screen images cell by cell.
#pragma once
#include <cstdint>
#include <string_view>

#include "toolkit/screenImage.h"

namespace rw::menu {

namespace cp437 {
inline constexpr std::uint8_t kFullBlock = 219, kUpperHalf = 223, kLowerHalf = 220;
inline constexpr std::uint8_t kTopLeft = 201, kHorizontal = 205, kTopRight = 187, kVertical = 186;
inline constexpr std::uint8_t kBottomLeft = 200, kBottomRight = 188;
inline constexpr std::uint8_t kTeeLeft = 199, kThinHorizontal = 196, kTeeRight = 182;
}  // namespace cp437

// An 80 x 25 image of blanks in one attribute.
ScreenImage blankScreen(std::uint8_t attr);
// Cells from left to right, top to bottom (1-based, inclusive).
void fillCells(ScreenImage& img, int left, int top, int right, int bottom, std::uint8_t ch,
               std::uint8_t attr);
// Code page 437 text from col on row, in attr.
void putText(ScreenImage& img, int col, int row, std::string_view cp437, std::uint8_t attr);
// A double-line box on its outline; the inside is left as it is.
void doubleBox(ScreenImage& img, int left, int top, int right, int bottom, std::uint8_t attr);
// The single-line separator across a double-line box on row.
void boxSeparator(ScreenImage& img, int left, int right, int row, std::uint8_t attr);

}  // namespace rw::menu
