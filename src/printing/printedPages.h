// The pages of a printout to PDF, read back from what the document printer
// wrote for printer type 5: a grid of code page 437 characters with their
// styles per page, and the pictures placed on it. Lines are 1/6 inch and
// columns 1/10 inch, as on the paper the text types print on; the renderer
// only draws what this holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw::printing {

namespace cellStyle {
inline constexpr std::uint8_t kBold = 1, kUnderline = 2, kItalic = 4, kField = 8;
}  // namespace cellStyle

struct PageCell {
  std::uint8_t ch = ' ';
  std::uint8_t style = 0;
};

struct PagePicture {
  int line = 0;               // the text line its top is on
  int width = 0, height = 0;  // dots
  int dotsPerInch = 0;
  std::vector<std::uint8_t> rows;  // height rows of (width + 7) / 8 bytes, bit 7 leftmost, 1 black
};

struct PrintedPage {
  std::vector<std::vector<PageCell>> lines;
  std::vector<PagePicture> pictures;
  bool empty() const { return lines.empty() && pictures.empty(); }
};

// Splits the printer's bytes into pages: a form feed ends one, and so does
// a page that holds more than linesPerPage lines (the rest goes on to the
// next). A last page without anything on it is not kept. A picture mark
// that its bytes do not fill is dropped with the rest of the stream.
std::vector<PrintedPage> readPrintedPages(std::string_view bytes, int linesPerPage);

// The bytes of a picture mark (pdfMarks.h) for rows of a bitmap.
std::string pictureMark(int width, int height, int dotsPerInch, int lines,
                        const std::vector<std::uint8_t>& rows);

}  // namespace rw::printing
