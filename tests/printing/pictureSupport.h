// Test pictures and a reader of the printed graphics: PCL raster rows and
// Epson bit-image bands decoded back into dots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../../tools/pcxWriter.h"

namespace rw::testing {

// A picture with a border, diagonals and a checked corner, so that every
// row and column differs from its neighbours somewhere.
inline tools::Bitmap testPicture(int width, int height) {
  tools::Bitmap b(width, height);
  b.box(0, 0, width - 1, height - 1);
  for (int i = 0; i < std::min(width, height); ++i) {
    b.set(i, i);
    b.set(width - 1 - i, i);
  }
  for (int y = 0; y < std::min(height, 24); ++y)
    for (int x = 0; x < std::min(width, 24); ++x)
      if ((x + y) % 3 == 0) b.set(x + 2, y + 2);
  return b;
}

// Printed dots, row by row.
struct Dots {
  int width = 0;
  std::vector<std::vector<bool>> rows;
  bool get(int x, int y) const {
    return y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[y].size()) &&
           rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
};

// The rows of every ESC "*b" n "W" transfer in the bytes.
inline Dots decodePclRaster(const std::string& bytes) {
  Dots d;
  for (std::size_t i = bytes.find("\x1b*b"); i != std::string::npos; i = bytes.find("\x1b*b", i)) {
    std::size_t j = i + 3;
    int n = 0;
    while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') n = n * 10 + (bytes[j++] - '0');
    if (j >= bytes.size() || bytes[j] != 'W') break;
    ++j;
    std::vector<bool> row;
    for (int k = 0; k < n && j + static_cast<std::size_t>(k) < bytes.size(); ++k)
      for (int bit = 7; bit >= 0; --bit) row.push_back((static_cast<std::uint8_t>(bytes[j + k]) >> bit) & 1);
    d.width = std::max(d.width, n * 8);
    d.rows.push_back(row);
    i = j + static_cast<std::size_t>(n);
  }
  return d;
}

// Epson bands: a margin transfer of zeros, then the dot columns, then CR
// ESC "J" n. The dots come back without the margin.
inline Dots decodeEpsonBands(const std::string& bytes) {
  Dots d;
  std::size_t i = 0;
  auto transfer = [&](std::string& data) {
    std::size_t at = bytes.find("\x1b*", i);
    if (at == std::string::npos || at + 5 > bytes.size()) return false;
    const int n = static_cast<std::uint8_t>(bytes[at + 3]) + 256 * static_cast<std::uint8_t>(bytes[at + 4]);
    data = bytes.substr(at + 5, static_cast<std::size_t>(n));
    i = at + 5 + static_cast<std::size_t>(n);
    return true;
  };
  std::string margin, columns;
  while (transfer(margin) && transfer(columns)) {
    std::vector<std::vector<bool>> band(8);
    for (char c : columns)
      for (int r = 0; r < 8; ++r)
        band[static_cast<std::size_t>(r)].push_back((static_cast<std::uint8_t>(c) >> (7 - r)) & 1);
    for (auto& row : band) d.rows.push_back(row);
    d.width = std::max(d.width, static_cast<int>(columns.size()));
    i = bytes.find("\r\x1bJ", i);
    if (i == std::string::npos) break;
    i += 4;
  }
  return d;
}

}  // namespace rw::testing
