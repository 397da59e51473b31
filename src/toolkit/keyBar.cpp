// The function-key bar.
#include "toolkit/keyBar.h"

#include <string>

#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"

namespace rw {

void showKeyBar(const std::array<std::string_view, 10>& labels) {
  const std::string bar = "\xB3";
  auto slot = [](std::string_view label) {
    std::string s(label);
    if (s.size() < 6) s.resize(6, ' ');
    return s;
  };
  std::string keys = "F1     ";
  for (int f = 2; f <= 9; ++f) keys += bar + "F" + std::to_string(f) + "     ";
  keys += bar + "F10   ";
  std::string names = slot(labels[0]) + " ";
  for (int i = 1; i <= 8; ++i) names += bar + slot(labels[i]) + " ";
  names += bar + slot(labels[9]);
  setTextAttribute(kReverseAttr);
  // Over-long labels push the row right, but it stops short of the last
  // column: writing there on row 25 would scroll the whole screen.
  gotoXY(2, 24);
  printUpTo(keys, 79);
  gotoXY(2, 25);
  printUpTo(names, 79);
}

}  // namespace rw
