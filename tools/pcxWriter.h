// A monochrome bitmap and its PCX file: one plane of one bit per pixel,
// run-length coded, with a two-colour palette (0 black, 1 white), as paint
// programs write them. Used by the picture tool and by the tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rw::tools {

class Bitmap {
 public:
  Bitmap(int width, int height)
      : width_(width), height_(height), dots_(static_cast<std::size_t>(width * height)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // A dot is black ink; coordinates outside are ignored or read as white.
  void set(int x, int y, bool black = true) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      dots_[static_cast<std::size_t>(y * width_ + x)] = black;
  }
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && dots_[static_cast<std::size_t>(y * width_ + x)];
  }
  void line(int x0, int y0, int x1, int y1) {
    // Horizontal and vertical strokes are all the drawings need.
    if (y0 == y1)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(x, y0);
    else
      for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x0, y);
  }
  void box(int x0, int y0, int x1, int y1) {
    line(x0, y0, x1, y0);
    line(x0, y1, x1, y1);
    line(x0, y0, x0, y1);
    line(x1, y0, x1, y1);
  }
  void fill(int x0, int y0, int x1, int y1, bool black = true) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, black);
  }

 private:
  int width_, height_;
  std::vector<bool> dots_;
};

// Bytes per scan line: whole bytes, rounded up to an even number.
inline int pcxBytesPerLine(int width) { return ((width + 15) / 16) * 2; }

inline std::string encodePcx(const Bitmap& b, int dotsPerInch = 300) {
  std::string out(128, '\0');
  auto put16 = [&out](std::size_t at, int v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  const int bytesPerLine = pcxBytesPerLine(b.width());
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length coding
  out[3] = 1;   // bits per pixel
  put16(4, 0);
  put16(6, 0);
  put16(8, b.width() - 1);
  put16(10, b.height() - 1);
  put16(12, dotsPerInch);
  put16(14, dotsPerInch);
  // Palette entry 1 white; entry 0 stays black.
  out[16 + 3] = out[16 + 4] = out[16 + 5] = static_cast<char>(0xFF);
  out[65] = 1;  // planes
  put16(66, bytesPerLine);
  put16(68, 1);  // palette information: colour or black and white
  for (int y = 0; y < b.height(); ++y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bytesPerLine), 0xFF);
    for (int x = 0; x < b.width(); ++x)
      if (b.get(x, y)) row[static_cast<std::size_t>(x / 8)] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
    for (std::size_t i = 0; i < row.size();) {
      std::size_t run = 1;
      while (i + run < row.size() && run < 63 && row[i + run] == row[i]) ++run;
      if (run > 1 || row[i] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
      out.push_back(static_cast<char>(row[i]));
      i += run;
    }
  }
  return out;
}

}  // namespace rw::tools
