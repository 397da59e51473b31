/*
 * Checks an in-memory text screen of 80 columns by 25 rows, where a cell is a character and a
 * colour attribute. Coordinates start at 1, with the column first in cell and setCell but the row
 * first in rowText. Text written through putText or teletypeText moves a shared cursor, wraps and
 * scrolls, while setCell, writeCharAttr and writeRect change cells directly. Each test starts from
 * a fresh buffer and reads back cells, cursor or text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/video.h"

namespace rw::platform {
namespace {

TEST(VideoBuffer, StartsBlankGreyOnBlackWithCursorHome) {
  VideoBuffer v;
  EXPECT_EQ(v.cell(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(v.cell(80, 25), (Cell{' ', 0x07}));
  EXPECT_EQ(v.cursorCol(), 1);
  EXPECT_EQ(v.cursorRow(), 1);
  EXPECT_EQ(v.videoMode(), 3);
  EXPECT_TRUE(v.cursorVisible());
}

TEST(VideoBuffer, OutOfRangeReadsBlankAndWritesAreIgnored) {
  VideoBuffer v;
  // One write beyond each of the left, right and bottom edges. The cursor is treated differently
  // below: it is moved to the nearest valid place, so (200, -3) becomes (80, 1).
  v.setCell(0, 1, {'X', 0x1F});
  v.setCell(81, 1, {'X', 0x1F});
  v.setCell(1, 26, {'X', 0x1F});
  EXPECT_EQ(v.screenText().find('X'), std::string::npos);
  EXPECT_EQ(v.cell(0, 0), (Cell{' ', 0x07}));
  v.gotoXY(200, -3);
  EXPECT_EQ(v.cursorCol(), 80);
  EXPECT_EQ(v.cursorRow(), 1);
}

TEST(VideoBuffer, PutCharUsesCurrentAttributeAndWrapsAtColumn80) {
  VideoBuffer v;
  v.setAttribute(0x1E);
  v.gotoXY(79, 3);
  // A and B fill columns 79 and 80, C wraps to column 1 of row 4, and the cursor ends behind it in
  // column 2.
  v.putText("ABC");
  EXPECT_EQ(v.cell(79, 3), (Cell{'A', 0x1E}));
  EXPECT_EQ(v.cell(80, 3), (Cell{'B', 0x1E}));
  EXPECT_EQ(v.cell(1, 4), (Cell{'C', 0x1E}));
  EXPECT_EQ(v.cursorCol(), 2);
  EXPECT_EQ(v.cursorRow(), 4);
}

TEST(VideoBuffer, LineFeedAtBottomScrollsWithBlankLineInCurrentAttribute) {
  VideoBuffer v;
  v.gotoXY(1, 1);
  v.putText("TOP");
  v.gotoXY(1, 25);
  v.putText("LAST");
  v.setAttribute(0x4F);
  // LAST left the cursor in column 5 of row 25. The feed moves all rows up by one and keeps that
  // column; the new bottom row takes the attribute set just before, not the one LAST was written
  // with.
  v.putChar('\n');
  EXPECT_EQ(v.rowText(24, 1, 4), "LAST");
  EXPECT_EQ(v.rowText(1, 1, 3), "   ");  // TOP scrolled away
  EXPECT_EQ(v.cell(1, 25), (Cell{' ', 0x4F}));
  // LF alone does not return to column 1.
  EXPECT_EQ(v.cursorCol(), 5);
  EXPECT_EQ(v.cursorRow(), 25);
}

TEST(VideoBuffer, WritingPastTheLastCellScrolls) {
  VideoBuffer v;
  v.gotoXY(80, 25);
  // The wrap happens as soon as column 80 is filled, not at the next character, so Z has already
  // moved up to row 24.
  v.putChar('Z');
  EXPECT_EQ(v.cell(80, 24).ch, 'Z');
  EXPECT_EQ(v.cursorCol(), 1);
  EXPECT_EQ(v.cursorRow(), 25);
}

TEST(VideoBuffer, ControlCharactersActAsOnTheConsole) {
  VideoBuffer v;
  v.gotoXY(10, 5);
  // A and B land in columns 10 and 11, leaving the cursor at 12, and the backspace takes it to 11.
  v.putText("AB\b");
  EXPECT_EQ(v.cursorCol(), 11);
  EXPECT_EQ(v.cell(11, 5).ch, 'B');  // backspace does not erase
  v.putChar('\r');
  EXPECT_EQ(v.cursorCol(), 1);
  EXPECT_EQ(v.cursorRow(), 5);
  v.putChar('\b');
  EXPECT_EQ(v.cursorCol(), 1);  // nothing left of column 1
  unsigned bells = v.bellCount();
  v.putChar(7);
  EXPECT_EQ(v.bellCount(), bells + 1);
  EXPECT_EQ(v.cell(1, 5).ch, ' ');  // the bell is not drawn
  EXPECT_EQ(v.cursorCol(), 1);
}

TEST(VideoBuffer, TeletypeKeepsTheCellAttribute) {
  VideoBuffer v;
  v.setCell(3, 2, {'.', 0x4E});
  // The current attribute differs from the cell's own, so the check below shows which of them
  // teletype uses.
  v.setAttribute(0x70);
  v.gotoXY(3, 2);
  v.teletypeText("Q\r\n");
  EXPECT_EQ(v.cell(3, 2), (Cell{'Q', 0x4E}));
  EXPECT_EQ(v.cursorCol(), 1);
  EXPECT_EQ(v.cursorRow(), 3);
  v.teletype(7);
  EXPECT_EQ(v.bellCount(), 1u);
}

TEST(VideoBuffer, WriteCharAttrStaysOnTheRowAndLeavesTheCursor) {
  VideoBuffer v;
  v.gotoXY(77, 10);
  // Only four of the ten copies fit from column 77 to 80; the rest are dropped instead of wrapping
  // to row 11.
  v.writeCharAttr('#', 0x2A, 10);
  for (int c = 77; c <= 80; ++c) EXPECT_EQ(v.cell(c, 10), (Cell{'#', 0x2A})) << c;
  EXPECT_EQ(v.cell(1, 11), (Cell{' ', 0x07}));
  EXPECT_EQ(v.cell(76, 10), (Cell{' ', 0x07}));
  EXPECT_EQ(v.cursorCol(), 77);
  EXPECT_EQ(v.cursorRow(), 10);
}

TEST(VideoBuffer, RectanglesRoundTripRowByRow) {
  VideoBuffer v;
  std::vector<Cell> in;
  for (int i = 0; i < 6; ++i)
    in.push_back({static_cast<std::uint8_t>('a' + i), static_cast<std::uint8_t>(i)});
  v.writeRect(5, 7, 7, 8, in.data());  // 3 wide, 2 high
  EXPECT_EQ(v.rowText(7, 5, 7), "abc");
  EXPECT_EQ(v.rowText(8, 5, 7), "def");
  EXPECT_EQ(v.cell(4, 7).ch, ' ');
  std::vector<Cell> out(6);
  v.readRect(5, 7, 7, 8, out.data());
  EXPECT_EQ(out, in);
  // Parts beyond the screen are dropped on write and read back blank.
  Cell edge[2] = {{'L', 1}, {'R', 2}};
  v.writeRect(80, 1, 81, 1, edge);
  EXPECT_EQ(v.cell(80, 1), (Cell{'L', 1}));
  Cell back[2];
  v.readRect(80, 1, 81, 1, back);
  EXPECT_EQ(back[1], (Cell{' ', 0x07}));
}

TEST(VideoBuffer, ClearAndScrollRegion) {
  VideoBuffer v;
  v.gotoXY(40, 12);
  v.clear(0x17);
  EXPECT_EQ(v.cell(40, 12), (Cell{' ', 0x17}));
  EXPECT_EQ(v.cursorCol(), 1);
  EXPECT_EQ(v.cursorRow(), 1);
  v.setCell(1, 3, {'3', 7});
  v.setCell(1, 4, {'4', 7});
  v.setCell(1, 6, {'6', 7});
  // Rows 3 to 5 move up by one: '4' goes from row 4 to row 3, overwriting '3', and row 5 becomes
  // blank.
  v.scrollUp(3, 5, 0x30);
  EXPECT_EQ(v.cell(1, 3).ch, '4');
  EXPECT_EQ(v.cell(1, 5), (Cell{' ', 0x30}));
  EXPECT_EQ(v.cell(1, 6).ch, '6');  // outside the region
}

TEST(VideoBuffer, GenerationRisesOnChangesAndCursorShapeVisibility) {
  VideoBuffer v;
  auto g = v.generation();
  v.putChar('x');
  EXPECT_GT(v.generation(), g);
  v.setCursorShape(kCursorHidden);
  EXPECT_FALSE(v.cursorVisible());
  // The start line is the high byte, 0x26, which has bit 0x20 set.
  v.setCursorShape(0x2607);  // bit 5 of the start line hides it too
  EXPECT_FALSE(v.cursorVisible());
  v.setCursorShape(0x0008);
  EXPECT_TRUE(v.cursorVisible());
}

TEST(VideoBuffer, EchoMirrorsConsoleOutputBytes) {
  VideoBuffer v;
  std::string seen;
  v.echo = [&](std::uint8_t c) { seen.push_back(static_cast<char>(c)); };
  v.putText("A\r\n");
  // Both output paths feed the echo, which gets the raw code page bytes before any conversion to
  // UTF-8.
  v.teletypeText("\x82\a");
  EXPECT_EQ(seen, "A\r\n\x82\a");
}

TEST(VideoBuffer, RowTextShowsGlyphsAsUtf8) {
  VideoBuffer v;
  v.setCell(1, 1, {0xC9, 7});
  v.setCell(2, 1, {0xCD, 7});
  v.setCell(3, 1, {0x82, 7});
  v.setCell(4, 1, {0x00, 7});
  v.setCell(5, 1, {0x01, 7});
  // Character 0 shows as a space, but 1 has a glyph of its own.
  EXPECT_EQ(v.rowText(1, 1, 5), "╔═é ☺");
  std::string screen = v.screenText();
  EXPECT_EQ(screen.substr(0, screen.find('\n')), v.rowText(1));
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
}

}  // namespace
}  // namespace rw::platform
