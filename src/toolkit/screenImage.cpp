// Screen images and their painting, with the colour mapping for monochrome
// displays.
#include "toolkit/screenImage.h"

#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "toolkit/colours.h"
#include "toolkit/displayMode.h"

namespace rw {

namespace {

// Negative sizes become 0 and give an empty image. Each row is converted before it is measured,
// because a UTF-8 character can take several bytes but fills one cell; text beyond cols is
// dropped.
ScreenImage buildImage(int cols, int rowCount, auto rowAt, std::uint8_t attr) {
  ScreenImage img;
  img.cols = std::max(cols, 0);
  img.rows = std::max(rowCount, 0);
  img.bytes.assign(static_cast<std::size_t>(img.cols) * img.rows * 2, 0);
  for (int r = 0; r < img.rows; ++r) {
    std::string text = platform::utf8ToCp437(rowAt(r));
    for (int c = 0; c < img.cols; ++c) {
      // Character first, attribute second: with 80 columns, r = 1 and c = 2 give (80 + 2) * 2 =
      // 164, and the attribute goes to 165.
      std::size_t i = (static_cast<std::size_t>(r) * img.cols + c) * 2;
      img.bytes[i] = c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c]) : ' ';
      img.bytes[i + 1] = attr;
    }
  }
  return img;
}

}  // namespace

ScreenImage ScreenImage::fromText(int cols, std::initializer_list<std::string_view> utf8Rows,
                                  std::uint8_t attr) {
  // An initializer_list has no index operator, so the views, not their text, are copied to a
  // vector.
  std::vector<std::string_view> rows(utf8Rows);
  return buildImage(
      cols, static_cast<int>(rows.size()), [&](int r) { return rows[r]; }, attr);
}

ScreenImage ScreenImage::fromText(int cols, const std::vector<std::string>& utf8Rows, std::uint8_t attr) {
  return buildImage(
      cols, static_cast<int>(utf8Rows.size()), [&](int r) { return std::string_view(utf8Rows[r]); }, attr);
}

// Clipping keeps the writes inside bytes; a rectangle wholly outside the image leaves the loops
// nothing to do.
void ScreenImage::setAttr(int left, int top, int right, int bottom, std::uint8_t attr) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, cols);
  bottom = std::min(bottom, rows);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      bytes[(static_cast<std::size_t>(r - 1) * cols + (c - 1)) * 2 + 1] = attr;
}

// Text starting left of the image loses its first characters: "ABCD" at col -1 puts C in column 1.
void ScreenImage::setText(int col, int row, std::string_view utf8) {
  if (row < 1 || row > rows) return;
  std::string text = platform::utf8ToCp437(utf8);
  for (std::size_t k = 0; k < text.size(); ++k) {
    int c = col + static_cast<int>(k);
    if (c < 1) continue;
    if (c > cols) break;
    bytes[(static_cast<std::size_t>(row - 1) * cols + (c - 1)) * 2] = static_cast<std::uint8_t>(text[k]);
  }
}

namespace {
bool monochromeDisplay = false;
}

void setMonochrome(bool on) { monochromeDisplay = on; }
bool monochrome() { return monochromeDisplay; }

// Only the background bits choose between reverse and normal; the foreground is dropped and bit 7
// kept. Thus 0xCF has background 0x40 and becomes 0x80 | kReverseAttr.
std::uint8_t monochromeAttribute(std::uint8_t attr) {
  const std::uint8_t background = attr & 0x70;
  const std::uint8_t rest = (background == 0x70 || background == 0x40) ? kReverseAttr : kNormalAttr;
  return static_cast<std::uint8_t>((attr & 0x80) | rest);
}

// The rectangle's width decides where image rows break, so an image of another width comes out
// skewed.
void paintPanel(int left, int top, int right, int bottom, std::span<const std::uint8_t> image) {
  const long long width = static_cast<long long>(right) - left + 1;
  const long long height = static_cast<long long>(bottom) - top + 1;
  if (width <= 0 || height <= 0) return;
  // At most one full screen is copied; an image shorter than the rectangle
  // paints only the cells it has.
  const long long cells = std::min({width * height, 2000LL, static_cast<long long>(image.size() / 2)});
  // Colours are mapped while painting and the image keeps its own, so a mode change affects only
  // later paints.
  const bool mono = monochrome();
  auto& v = platform::video();
  for (long long i = 0; i < cells; ++i) {
    const std::uint8_t attr = image[2 * i + 1];
    // With left 8, top 7 and width 64, cell 70 lands in column 14, row 8.
    v.setCell(static_cast<int>(left + i % width), static_cast<int>(top + i / width),
              platform::Cell{image[2 * i], mono ? monochromeAttribute(attr) : attr});
  }
}

void paintFullScreen(std::span<const std::uint8_t> image) { paintPanel(1, 1, 80, 25, image); }

}  // namespace rw
