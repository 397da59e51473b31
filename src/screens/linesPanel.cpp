/*
 * Builds the picture, the field table and the title of a framed panel of text lines. Picture and
 * table are made separately and must agree: the picture colours the cells where the table puts its
 * fields, so both derive from the same column and size constants. The caller has to pass the same
 * lineCount to both.
 */
#include "screens/linesPanel.h"

#include <string>
#include <vector>

#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"

namespace rw {
namespace {

constexpr std::uint8_t kFrameAttr = attribute(Colour::White, Colour::Blue);
constexpr std::uint8_t kFieldAttr = attribute(Colour::LightGrey, Colour::Red);
constexpr int kPanelCols = kLinesPanelRight - kLinesPanelLeft + 1;  // 74

std::string repeat(std::string_view glyph, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += glyph;
  return s;
}

}  // namespace

ScreenImage linesPanelImage(int rows, int lineCount, bool scrollMarks) {
  std::vector<std::string> text;
  text.push_back("█" + repeat("▀", kPanelCols - 2) + "█");
  for (int r = 2; r < rows; ++r) {
    std::string side = "█";
    if (scrollMarks && r == 3) side = "▲";
    // Fields fill panel rows 3 to 2 + lineCount. With a single line both tests hit row 3, and the
    // down mark wins.
    if (scrollMarks && r == 2 + lineCount) side = "▼";
    text.push_back(side + repeat(" ", kPanelCols - 2) + side);
  }
  text.push_back("█" + repeat("▄", kPanelCols - 2) + "█");
  ScreenImage image = ScreenImage::fromText(kPanelCols, text, kFrameAttr);
  // Screen column 6 is panel column 6 - 4 + 1 = 3; the 70 cells end at 3 + 71 - 2 = 72, the size
  // including a terminator.
  const int fieldLeft = kLineFieldColumn - kLinesPanelLeft + 1;
  image.setAttr(fieldLeft, 3, fieldLeft + kLineFieldSize - 2, 2 + lineCount, kFieldAttr);
  return image;
}

FieldTable linesFieldTable(int firstRow, int lineCount) {
  FieldTable table;
  for (int k = 0; k < lineCount; ++k) {
    FieldSpec f;
    f.column = kLineFieldColumn;
    f.row = static_cast<std::int16_t>(firstRow + k);
    f.size = kLineFieldSize;
    // One field a row makes the next row one entry away.
    f.upJump = k == 0 ? 0 : 1;
    f.downJump = k == lineCount - 1 ? 0 : 1;
    f.use = FieldUse::line;
    table.push_back(f);
  }
  table.push_back(kTableEnd);
  return table;
}

void showPanelTitle(int row, std::string_view cp437) {
  // Only a file name typed at the command line runs longer: it is cut where
  // it would reach the frame, not printed over the frame and the first line.
  constexpr std::size_t kInside = kPanelCols - 3;  // 71: starts at column 5
  cp437 = cp437.substr(0, kInside);
  setTextAttribute(monochrome() ? kNormalAttr : kFrameAttr);
  gotoXY(40 - static_cast<int>(cp437.size()) / 2, row);
  consolePrint(cp437);
}

}  // namespace rw
