/*
 * Keeps the text screen as an array of cells with a cursor, and changes both the way DOS console
 * and BIOS calls do. Console output goes through putChar, which stores a cell and lets advance
 * wrap the cursor and lineFeed scroll the screen; teletype shares its control characters but keeps
 * the attribute of the cell it writes to. Changes to cells or cursor also raise the generation
 * through touch, so a reader can compare one number instead of 2000 cells.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/cp437.h"

namespace rw::platform {
namespace {

bool inside(int col, int row) {
  return col >= 1 && col <= VideoBuffer::kCols && row >= 1 && row <= VideoBuffer::kRows;
}

void appendGlyph(std::string& out, std::uint8_t ch) {
  // NUL cells look blank on the PC screen.
  out += ch == 0 ? std::string(" ") : cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
}

}  // namespace

VideoBuffer::VideoBuffer() { cells_.fill(Cell{}); }

Cell VideoBuffer::cell(int col, int row) const {
  if (!inside(col, row)) return Cell{};
  // Rows lie one after another and positions are 1-based, so column 80 of row 25 is 24 * 80 + 79 =
  // 1999, the last cell.
  return cells_[(row - 1) * kCols + (col - 1)];
}

void VideoBuffer::setCell(int col, int row, Cell c) {
  if (!inside(col, row)) return;
  cells_[(row - 1) * kCols + (col - 1)] = c;
  touch();
}

void VideoBuffer::readRect(int left, int top, int right, int bottom, Cell* out) const {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) *out++ = cell(c, r);
}

void VideoBuffer::writeRect(int left, int top, int right, int bottom, const Cell* in) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      // The input pointer moves on for cells off the screen too; otherwise the rest of the
      // rectangle would shift.
      Cell v = *in++;
      if (inside(c, r)) cells_[(r - 1) * kCols + (c - 1)] = v;
    }
  touch();
}

void VideoBuffer::gotoXY(int col, int row) {
  // The clamping keeps col_ and row_ on the screen, which putChar and teletype rely on when they
  // index cells_ without a check.
  col_ = std::clamp(col, 1, kCols);
  row_ = std::clamp(row, 1, kRows);
  touch();
}

void VideoBuffer::lineFeed() {
  if (row_ < kRows) {
    ++row_;
  } else {
    scrollUp(1, kRows, attr_);
  }
}

void VideoBuffer::advance() {
  if (col_ < kCols) {
    ++col_;
  } else {
    col_ = 1;
    lineFeed();
  }
}

void VideoBuffer::putChar(std::uint8_t ch) {
  if (echo) echo(ch);
  switch (ch) {
    case 7:
      bell();
      return;
    case 8:
      if (col_ > 1) --col_;
      break;
    case 10:
      lineFeed();
      break;
    case 13:
      col_ = 1;
      break;
    default:
      cells_[(row_ - 1) * kCols + (col_ - 1)] = Cell{ch, attr_};
      advance();
      break;
  }
  touch();
}

void VideoBuffer::putText(std::string_view cp437) {
  for (char c : cp437) putChar(static_cast<std::uint8_t>(c));
}

void VideoBuffer::teletype(std::uint8_t ch) {
  if (ch == 7 || ch == 8 || ch == 10 || ch == 13) {
    // Same cursor movement as console output; a scroll brings in a blank
    // line in the attribute of the cell the cursor stands on, as the BIOS does.
    if (ch == 10 && row_ == kRows) {
      if (echo) echo(ch);
      scrollUp(1, kRows, cells_[(row_ - 1) * kCols + (col_ - 1)].attr);
      return;
    }
    putChar(ch);
    return;
  }
  if (echo) echo(ch);
  Cell& c = cells_[(row_ - 1) * kCols + (col_ - 1)];
  c.ch = ch;
  if (col_ < kCols) {
    ++col_;
  } else {
    col_ = 1;
    if (row_ < kRows)
      ++row_;
    else
      scrollUp(1, kRows, c.attr);
  }
  touch();
}

void VideoBuffer::teletypeText(std::string_view cp437) {
  for (char c : cp437) teletype(static_cast<std::uint8_t>(c));
}

void VideoBuffer::writeCharAttr(std::uint8_t ch, std::uint8_t attr, int count) {
  // Stops at the right edge instead of wrapping: with the cursor in column 78 and a count of 5,
  // columns 78 to 80 are written.
  for (int c = col_; c < col_ + count && c <= kCols; ++c)
    cells_[(row_ - 1) * kCols + (c - 1)] = Cell{ch, attr};
  touch();
}

void VideoBuffer::clear(std::uint8_t attr) {
  cells_.fill(Cell{' ', attr});
  col_ = 1;
  row_ = 1;
  touch();
}

void VideoBuffer::scrollUp(int top, int bottom, std::uint8_t attr) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  // Row r + 1 begins at index r * 80 and is copied over row r. Going from the top down reads each
  // row before it is overwritten.
  for (int r = top; r < bottom; ++r)
    std::copy_n(cells_.begin() + r * kCols, kCols, cells_.begin() + (r - 1) * kCols);
  std::fill_n(cells_.begin() + (bottom - 1) * kCols, kCols, Cell{' ', attr});
  touch();
}

void VideoBuffer::bell() {
  ++bells_;
  touch();
}

std::string VideoBuffer::rowText(int row, int fromCol, int toCol) const {
  std::string out;
  for (int c = std::max(fromCol, 1); c <= std::min(toCol, kCols); ++c) appendGlyph(out, cell(c, row).ch);
  return out;
}

std::string VideoBuffer::screenText() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += rowText(r);
    out += '\n';
  }
  return out;
}

}  // namespace rw::platform
