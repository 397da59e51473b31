// The PC text screen: 80 x 25 cells of (code page 437 character, attribute),
// with a cursor, a cursor shape, a current attribute and a video mode.
// Everything the programs draw lands here; a renderer presents it on the
// terminal and tests read it back cell by cell.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rw::platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Cursor shapes as the video BIOS takes them: high byte start line, low byte end line.
inline constexpr std::uint16_t kCursorHidden = 0x0F00;

class VideoBuffer {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  VideoBuffer();

  // Coordinates are 1-based: column 1..80, row 1..25. Out-of-range reads give
  // a blank cell; out-of-range writes are ignored.
  Cell cell(int col, int row) const;
  void setCell(int col, int row, Cell c);

  // Rectangles are inclusive, 1-based, row by row from the top left.
  void readRect(int left, int top, int right, int bottom, Cell* out) const;
  void writeRect(int left, int top, int right, int bottom, const Cell* in);

  void gotoXY(int col, int row);  // clamped to the screen
  int cursorCol() const { return col_; }
  int cursorRow() const { return row_; }

  void setAttribute(std::uint8_t attr) { attr_ = attr; }
  std::uint8_t attribute() const { return attr_; }

  // Console output at the cursor in the current attribute (the cursor
  // advances, wraps at column 80 and scrolls at the bottom). Control
  // characters act as on the DOS console: CR to column 1, LF down one row
  // (scrolling at the bottom), BS one column left without erasing, BEL rings.
  void putChar(std::uint8_t ch);
  void putText(std::string_view cp437);

  // Standard-output style write: like putChar, but printable characters keep
  // the attribute already in the cell (BIOS teletype).
  void teletype(std::uint8_t ch);
  void teletypeText(std::string_view cp437);

  // BIOS "write character and attribute at cursor" (function 09h): count
  // copies from the cursor onwards on the same row; the cursor does not move.
  void writeCharAttr(std::uint8_t ch, std::uint8_t attr, int count);

  // Fill the whole screen with blanks in attr and home the cursor.
  void clear(std::uint8_t attr);
  // Scroll rows top..bottom up by one, the new bottom row blank in attr.
  void scrollUp(int top, int bottom, std::uint8_t attr);

  void setCursorShape(std::uint16_t shape) { shape_ = shape; }
  std::uint16_t cursorShape() const { return shape_; }
  bool cursorVisible() const { return shape_ != kCursorHidden && (shape_ & 0x2000) == 0; }

  // 3 colour text, 7 monochrome text; anything else is a graphics mode.
  int videoMode() const { return mode_; }
  void setVideoMode(int mode) { mode_ = mode; }

  void bell();
  unsigned bellCount() const { return bells_; }

  // Raised on every change, so a renderer can tell whether to redraw.
  std::uint64_t generation() const { return generation_; }

  // Optional mirror of console and teletype output, for line-mode programs
  // (KEYRANK) whose messages go to a plain stream rather than a full screen.
  std::function<void(std::uint8_t)> echo;

  // Test helpers: the characters of one row (or part of it) as UTF-8, and
  // the attributes as bytes.
  std::string rowText(int row, int fromCol = 1, int toCol = kCols) const;
  std::string screenText() const;  // all 25 rows, each followed by '\n'

 private:
  void advance();
  void lineFeed();
  void touch() { ++generation_; }

  std::array<Cell, kCols * kRows> cells_{};
  int col_ = 1;
  int row_ = 1;
  std::uint8_t attr_ = 0x07;
  std::uint16_t shape_ = 0x0607;
  int mode_ = 3;
  unsigned bells_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace rw::platform
