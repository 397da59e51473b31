// The start-up banner, alert and prompt boxes and the function-key bar.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "store/config/settings.h"
#include "toolkit/panels.h"

namespace rw {

namespace {

constexpr std::uint8_t kAlertAttr = 0x4E;
constexpr std::uint8_t kPromptAttr = 0x7F;
constexpr std::uint8_t kBoxTextAttr = 0x70;

// A screen rectangle kept while a box covers it.
class SavedArea {
 public:
  SavedArea(int left, int top, int right, int bottom)
      : left_(left),
        top_(top),
        right_(right),
        bottom_(bottom),
        cells_(static_cast<std::size_t>(right - left + 1) * (bottom - top + 1)) {
    platform::video().readRect(left_, top_, right_, bottom_, cells_.data());
  }
  void restore() { platform::video().writeRect(left_, top_, right_, bottom_, cells_.data()); }

 private:
  int left_, top_, right_, bottom_;
  std::vector<platform::Cell> cells_;
};

const ScreenImage& alertFrame() {
  static const ScreenImage frame =
      ScreenImage::fromText(50,
                            {
                                " ╔══════════════════════════════════════════════╗ ",
                                " ║                                              ║ ",
                                " ║                                              ║ ",
                                " ║                                              ║ ",
                                " ║                                              ║ ",
                                " ╚══════════════════════════════════════════════╝ ",
                            },
                            kAlertAttr);
  return frame;
}

// Full blocks down the sides, half blocks along the top and bottom.
ScreenImage makeBlockFrame(int cols, int rows) {
  std::vector<std::string> lines;
  const std::string inner(static_cast<std::size_t>(cols - 2), ' ');
  std::string topRow = "█", bottomRow = "█";
  for (int c = 2; c < cols; ++c) {
    topRow += "▀";
    bottomRow += "▄";
  }
  topRow += "█";
  bottomRow += "█";
  lines.push_back(topRow);
  for (int r = 2; r < rows; ++r) lines.push_back("█" + inner + "█");
  lines.push_back(bottomRow);
  return ScreenImage::fromText(cols, lines, kPromptAttr);
}

// Prints text at the cursor, but never past lastCol, so that nothing lands
// outside the area a box will restore (or wraps and scrolls the screen).
void printUpTo(std::string_view text, int lastCol) {
  const int room = lastCol - platform::video().cursorCol() + 1;
  if (room <= 0) return;
  consolePrint(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(room))));
}

void printCentred(std::string_view line, int width, int lastCol) {
  const int pad = (width - static_cast<int>(line.size())) / 2;
  std::string text = pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') : std::string();
  text += line;
  printUpTo(text, lastCol);
}

}  // namespace

namespace detail {
// Shared with the help viewer, whose window is drawn in the same style.
ScreenImage blockFrame(int cols, int rows) { return makeBlockFrame(cols, rows); }
}  // namespace detail

void showBanner(std::span<const std::uint8_t> image) {
  paintFullScreen(image);
  const Settings& s = settings();
  setTextAttribute(0x70);
  gotoXY(16, 5);
  consolePrint("[" + s.baseName + "]");
  gotoXY(64 - static_cast<int>(s.outputDevice.size()), 5);
  consolePrint("<" + s.outputDevice + ">");
  const std::string version = kVersionText;
  gotoXY((80 - static_cast<int>(version.size()) - static_cast<int>(std::string_view(" Version ").size())) / 2,
         4);
  consolePrint(" Version " + version + " ");
  std::string unused;
  editField(unused, 0);
}

int alertBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
             int wait) {
  consolePrint("\a");
  SavedArea saved(15, 10, 64, 15);
  paintPanel(15, 10, 64, 15, alertFrame().bytes);
  setTextAttribute(settings().monochrome == "Y" ? 0x07 : kAlertAttr);
  const std::string_view lines[4] = {line1, line2, line3, line4};
  for (int k = 1; k <= 4; ++k) {
    gotoXY(18, 10 + k);
    printCentred(lines[k - 1], 44, 64);
  }
  std::string answer;
  if (wait == 0)
    platform::clock().sleepMilliseconds(3000);
  else if (wait == 1)
    editField(answer, 2);
  saved.restore();
  return answer.empty() ? 0 : static_cast<unsigned char>(answer[0]);
}

KeyCode promptBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string& answer,
                  int size) {
  static const ScreenImage frame = makeBlockFrame(50, 6);
  SavedArea saved(15, 7, 64, 12);
  paintPanel(15, 7, 64, 12, frame.bytes);
  setTextAttribute(kBoxTextAttr);
  const std::string_view lines[3] = {line1, line2, line3};
  for (int k = 1; k <= 3; ++k) {
    gotoXY(16, 7 + k);
    printCentred(lines[k - 1], 48, 64);
  }
  gotoXY(16, 11);
  const int pad = (48 - size) / 2;
  if (pad > 0) consolePrint(std::string(static_cast<std::size_t>(pad), ' '));
  KeyCode k = editField(answer, size);
  saved.restore();
  return k;
}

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
  setTextAttribute(0x70);
  // Over-long labels push the row right, but it stops short of the last
  // column: writing there on row 25 would scroll the whole screen.
  gotoXY(2, 24);
  printUpTo(keys, 79);
  gotoXY(2, 25);
  printUpTo(names, 79);
}

}  // namespace rw
