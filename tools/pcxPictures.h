// The pictures of the instruction document, drawn here: a family tree of
// the SAMPLE set and the person form as the screen shows it with one of
// its people. The same program always draws the same dots, so the files in
// share/ can be checked against it.
#pragma once
#include <string>
#include <vector>

#include "entry/personForm.h"
#include "pcxFont.h"
#include "pcxWriter.h"
#include "platform/console.h"
#include "platform/video.h"
#include "store/settings.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

namespace rw::tools {

inline void personBox(Bitmap& b, int x, int y, const std::string& name, const std::string& years) {
  constexpr int kWidth = 370, kHeight = 80;
  b.box(x, y, x + kWidth - 1, y + kHeight - 1);
  b.box(x + 3, y + 3, x + kWidth - 4, y + kHeight - 4);
  drawText(b, name, x + 16, y + 14, 2);
  drawText(b, years, x + 16, y + 44, 2);
}

// Three generations of the SAMPLE set: Samuel and Mary Ashworth and Isaac
// Prior; Jonas Ashworth and Hannah Prior; their son Thomas.
inline Bitmap familyTreePicture() {
  Bitmap b(1200, 440);
  personBox(b, 15, 20, "ASHWORTH SAMUEL  #2", "ABT 1790");
  personBox(b, 415, 20, "ASHWORTH MARY  #3", "");
  personBox(b, 815, 20, "PRIOR ISAAC  #5", "");
  personBox(b, 215, 180, "ASHWORTH JONAS  #1", "1821 - 1889");
  personBox(b, 815, 180, "PRIOR HANNAH  #4", "1824 - 1852");
  personBox(b, 515, 340, "ASHWORTH THOMAS  #9", "1846 - 1921");
  // Samuel and Mary, and their son Jonas.
  b.fill(385, 58, 414, 61);
  b.fill(399, 62, 402, 140);
  b.fill(399, 138, 402, 179);
  // Isaac and his daughter Hannah.
  b.fill(999, 100, 1002, 179);
  // Jonas and Hannah married in 1845; their son Thomas.
  b.fill(585, 218, 814, 221);
  drawText(b, "1845", 676, 196, 2);
  b.fill(699, 222, 702, 339);
  return b;
}

// The person form with Jonas Ashworth, in 12 x 18 dots a character: light
// screen areas print black with white letters, the rest on white paper.
inline Bitmap personFormPicture() {
  platform::VideoBuffer screen;
  platform::installVideo(&screen);
  settings() = Settings{};
  settings().monochrome = "N";
  paintPersonForm();
  showPersonKeyBar();
  const char* values[] = {
      "ASHWORTH JONAS",  "1", "OLD MILL",     "3 FEB 1821", "OLD MILL", "11 NOV 1889", "ASHWORTH MARY", "3",
      "ASHWORTH SAMUEL", "2", "PRIOR HANNAH", "4",          "OLD MILL", "12 MAY 1845"};
  const auto& table = personFormTable();
  setTextAttribute(0x47);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    gotoXY(table[i].column, table[i].row);
    consolePrint(values[i]);
  }
  const char* items[] = {"DROPSY", "MILLER", "ST. ALBAN'S PARISH"};
  for (int j = 0; j < 3; ++j) {
    const auto& f = table[static_cast<std::size_t>(rw::form::item(j + 1))];
    gotoXY(f.column, f.row);
    consolePrint(items[j]);
  }
  constexpr int kCellWidth = 12, kCellHeight = 18;
  Bitmap b(80 * kCellWidth, 25 * kCellHeight);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const auto cell = screen.cell(col, row);
      const bool light = ((cell.attr >> 4) & 7) == 7;
      drawCharacter(b, cell.ch, (col - 1) * kCellWidth, (row - 1) * kCellHeight, kCellWidth, kCellHeight, 2,
                    !light);
    }
  b.box(0, 0, b.width() - 1, b.height() - 1);
  platform::installVideo(nullptr);
  return b;
}

}  // namespace rw::tools
