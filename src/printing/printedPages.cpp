/*
 * Turns the bytes of a PDF printout into pages of styled cells and pictures, and builds the
 * picture marks such a stream carries. readPrintedPages walks the bytes once and drives a
 * PageReader, which holds the cursor, the current style and the pages so far. What follows an ESC
 * goes to readMark, which sets a style or places a picture and tells the loop how far to skip.
 * pictureMark writes its four numbers in the order readMark reads them, so the two must change
 * together.
 */
#include "printing/printedPages.h"

#include <algorithm>
#include <string>

#include "printing/pdfMarks.h"
#include "printing/printerLanguage.h"

namespace rw::printing {
namespace {

constexpr int kMaxColumns = 255;  // wider lines are cut; no page is that wide
constexpr int kMaxPictureDots = 9 * 300 + 8;

// Lowest byte first, as putNumber writes it: the bytes 44, 1, 0, 0 give 1 * 256 + 44 = 300. The
// caller must have checked that four bytes are there.
std::uint32_t number(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k)
    v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
  return v;
}

void putNumber(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}

class PageReader {
 public:
  // A page length of 0 or less becomes 1, because the loop in newLine would never end on it.
  explicit PageReader(int linesPerPage) : linesPerPage_(linesPerPage > 0 ? linesPerPage : 1) {
    pages_.emplace_back();
  }

  void newPage() {
    pages_.emplace_back();
    line_ = 0;
    col_ = 0;
  }
  void newLine(int count = 1) {
    line_ += count;
    col_ = 0;
    while (line_ >= linesPerPage_) {
      const int over = line_ - linesPerPage_;
      newPage();
      line_ = over;
    }
  }
  void put(std::uint8_t ch) {
    if (col_ >= kMaxColumns) return;
    auto& lines = pages_.back().lines;
    // Lines and cells come into being only when a character lands on them, so a page of bare line
    // feeds still counts as empty.
    if (static_cast<int>(lines.size()) <= line_) lines.resize(static_cast<std::size_t>(line_) + 1);
    auto& row = lines[static_cast<std::size_t>(line_)];
    if (static_cast<int>(row.size()) <= col_) row.resize(static_cast<std::size_t>(col_) + 1);
    PageCell& cell = row[static_cast<std::size_t>(col_)];
    // Printed over (a backspace between): what is not blank stays seen.
    if (ch != ' ' || cell.ch == ' ') cell.ch = ch;
    // Styles add up, so a character struck twice, once plain and once bold, ends bold.
    cell.style = static_cast<std::uint8_t>(cell.style | style_);
    ++col_;
  }
  void backspace() {
    if (col_ > 0) --col_;
  }
  // Goes to the next multiple of 8, from column 5 to 8 and from 8 to 16. It stops at 255, where
  // put drops what follows.
  void tab() { col_ = std::min(kMaxColumns, (col_ / 8 + 1) * 8); }
  void setStyle(std::uint8_t bit, bool on) {
    style_ = static_cast<std::uint8_t>(on ? style_ | bit : style_ & ~bit);
  }
  void picture(PagePicture p, int lines) {
    // A picture that does not fit below the text starts the next page.
    if (line_ + lines > linesPerPage_ && line_ > 0) newPage();
    p.line = line_;
    pages_.back().pictures.push_back(std::move(p));
    line_ += lines;
    if (line_ >= linesPerPage_) newLine(0);
  }
  std::vector<PrintedPage> finish() {
    // Only the last page can go, and not when it is the only one: an empty stream still gives one
    // empty page.
    if (pages_.size() > 1 && pages_.back().empty()) pages_.pop_back();
    return std::move(pages_);
  }

 private:
  int linesPerPage_;
  std::vector<PrintedPage> pages_;
  int line_ = 0, col_ = 0;
  std::uint8_t style_ = 0;
};

constexpr std::size_t kCutShort = static_cast<std::size_t>(-1);

// One mark after ESC at bytes[at]; returns the bytes it took after the ESC,
// kCutShort for a picture mark its bytes do not fill (the stream ends there).
std::size_t readMark(std::string_view bytes, std::size_t at, PageReader& pages) {
  // When ESC is the last byte, at equals the size, and substr gives an empty view instead of
  // throwing.
  const std::string_view rest = bytes.substr(at);
  if (rest.size() < 2 || rest[0] != kPdfMarkLead) return 0;  // a lone ESC prints nothing
  const std::string_view mark = rest.substr(0, 2);
  static constexpr std::uint8_t kBits[] = {cellStyle::kBold, cellStyle::kUnderline, cellStyle::kItalic};
  // kBits follows the rows of pdfMarks, so a row added there needs its bit here. Column 0 switches
  // the style on.
  for (std::size_t k = 0; k < pdfMarks.size(); ++k)
    for (std::size_t on = 0; on < 2; ++on)
      if (mark == pdfMarks[k][on]) {
        pages.setStyle(kBits[k], on == 0);
        return 2;
      }
  if (mark == kPdfFieldOn || mark == kPdfFieldOff) {
    pages.setStyle(cellStyle::kField, mark == kPdfFieldOn);
    return 2;
  }
  // An unknown mark with the right lead is skipped, both bytes, so its second byte does not show
  // as text.
  if (mark != kPdfPicture) return 2;
  if (rest.size() < 18) return kCutShort;
  PagePicture p;
  const std::uint32_t w = number(rest, 2), h = number(rest, 6), dpi = number(rest, 10),
                      lines = number(rest, 14);
  // Checked before the size is worked out and before the casts to int. At the limit of 2708 dots
  // each way a picture takes 339 * 2708 bytes, which fits easily.
  if (w == 0 || h == 0 || w > kMaxPictureDots || h > kMaxPictureDots || dpi == 0 || dpi > 1200 ||
      lines > 1000)
    return kCutShort;
  // Each row fills whole bytes: 10 dots take (10 + 7) / 8 = 2.
  const std::size_t size = static_cast<std::size_t>((w + 7) / 8) * h;
  if (rest.size() - 18 < size) return kCutShort;
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  p.dotsPerInch = static_cast<int>(dpi);
  p.rows.assign(rest.begin() + 18, rest.begin() + 18 + static_cast<std::ptrdiff_t>(size));
  pages.picture(std::move(p), static_cast<int>(lines));
  return 18 + size;
}

}  // namespace

std::vector<PrintedPage> readPrintedPages(std::string_view bytes, int linesPerPage) {
  PageReader pages(linesPerPage);
  for (std::size_t i = 0; i < bytes.size();) {
    // Unsigned, so that the characters from 128 up pass the test for 32 below.
    const auto ch = static_cast<std::uint8_t>(bytes[i++]);
    switch (ch) {
      case '\n':
        pages.newLine();
        break;
      case kFormFeed:
        pages.newPage();
        break;
      case kBackspace:
        pages.backspace();
        break;
      case '\t':
        pages.tab();
        break;
      case kEsc: {
        // i is already past the ESC. A result of 0 leaves the next byte to be read as ordinary
        // text.
        const std::size_t took = readMark(bytes, i, pages);
        if (took == kCutShort) return pages.finish();
        i += took;
        break;
      }
      default:
        if (ch >= 32) pages.put(ch);  // other control characters show nothing
        break;
    }
  }
  return pages.finish();
}

// Nothing is checked here: rows must hold (width + 7) / 8 * height bytes, or readMark takes the
// wrong stretch of the stream for the picture.
std::string pictureMark(int width, int height, int dotsPerInch, int lines,
                        const std::vector<std::uint8_t>& rows) {
  std::string out(1, static_cast<char>(kEsc));
  out += kPdfPicture;
  putNumber(out, static_cast<std::uint32_t>(width));
  putNumber(out, static_cast<std::uint32_t>(height));
  putNumber(out, static_cast<std::uint32_t>(dotsPerInch));
  putNumber(out, static_cast<std::uint32_t>(lines));
  out.append(rows.begin(), rows.end());
  return out;
}

}  // namespace rw::printing
