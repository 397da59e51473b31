/*
 * Turns bands of eight picture rows into printer bytes appended to a string. A PCL picture needs
 * pclBegin once, pclBand for each band and pclEnd last, while each Epson band is complete in
 * itself, with its own margin and paper advance.
 */
#include "printing/rasterBands.h"

#include <cstdio>

#include "printing/printerLanguage.h"

namespace rw::printing {
namespace {

void escape(std::string& out, const char* format, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  out.push_back(static_cast<char>(kEsc));
  out += buf;
}

void escape(std::string& out, const char* text) {
  out.push_back(static_cast<char>(kEsc));
  out += text;
}

void byte(std::string& out, int b) { out.push_back(static_cast<char>(static_cast<std::uint8_t>(b))); }

// ESC "*" m, then the count of dot columns as two bytes.
void bitImageHeader(std::string& out, int mode, int columns) {
  byte(out, kEsc);
  byte(out, '*');
  byte(out, mode);
  // Low byte first: 1920 columns go out as 128, 7.
  byte(out, columns % 256);
  byte(out, columns / 256);
}

}  // namespace

void pclBegin(std::string& out, int dotsPerInch, int startX) {
  escape(out, "*t%dR", dotsPerInch);
  escape(out, "*p%dX", startX);
  // Raster graphics begin at the current cursor column, so the position has to be sent before
  // this.
  escape(out, "*r1A");
}

void pclBand(std::string& out, const RasterBand& band) {
  for (int r = 0; r < kBandRows; ++r) {
    escape(out, "*b%dW", band.bytesPerRow);
    // Appended by length, because picture data may contain zero bytes; the length must equal the
    // count just announced.
    out.append(reinterpret_cast<const char*>(band.row(r)), static_cast<std::size_t>(band.bytesPerRow));
  }
}

void pclEnd(std::string& out) { escape(out, "*rB"); }

void epsonBand(std::string& out, const RasterBand& band, int dotsPerInch, int pageWidthDots) {
  const int mode = dotsPerInch == 240 ? 3 : 1;
  const int columns = 8 * band.bytesPerRow;
  int left = (pageWidthDots - columns) / 2;
  if (left < 0) left = 0;  // a band wider than the page starts at its edge
  bitImageHeader(out, mode, left);
  out.append(static_cast<std::size_t>(left), '\0');
  bitImageHeader(out, mode, columns);
  for (int x = 0; x < columns; ++x) {
    // Row 0 becomes the top bit. For x = 10 the test is bit 0x20 of byte 1, and a dot there in row
    // 2 sets 0x20 in the column.
    int column = 0;
    for (int r = 0; r < kBandRows; ++r)
      if (band.row(r)[x / 8] & (0x80 >> (x % 8))) column |= 0x80 >> r;
    byte(out, column);
  }
  byte(out, '\r');
  byte(out, kEsc);
  byte(out, 'J');
  // Eight rows at 240 to the inch are 6/180 inch, at 120 they are 12/180.
  byte(out, dotsPerInch == 240 ? 6 : 12);
}

}  // namespace rw::printing
