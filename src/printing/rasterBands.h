// Bands of 8 picture rows in the two graphics languages: PCL raster rows
// and Epson 8-pin bit-image columns. The functions append bytes; the caller
// sends them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "printing/pcxReader.h"

namespace rw::printing {

inline constexpr int kBandRows = 8;

struct RasterBand {
  int bytesPerRow = 0;  // 0..400
  std::array<std::uint8_t, kBandRows * kScanLineBytes> bits{};
  std::uint8_t* row(int r) { return bits.data() + r * kScanLineBytes; }
  const std::uint8_t* row(int r) const { return bits.data() + r * kScanLineBytes; }
  void clear() { bits.fill(0); }
};

// PCL: resolution, horizontal start (in 1/300 inch) and start of raster.
void pclBegin(std::string& out, int dotsPerInch, int startX);
void pclBand(std::string& out, const RasterBand& band);
void pclEnd(std::string& out);

// Epson: a blank margin, the band's dot columns and the paper advance.
void epsonBand(std::string& out, const RasterBand& band, int dotsPerInch, int pageWidthDots);

}  // namespace rw::printing
