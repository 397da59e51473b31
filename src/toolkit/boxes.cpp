// The alert and prompt boxes.
#include "toolkit/boxes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/savedArea.h"
#include "toolkit/scrollingField.h"

namespace rw {

namespace {

constexpr std::uint8_t kAlertAttr = attribute(Colour::Yellow, Colour::Red);
constexpr std::uint8_t kPromptAttr = attribute(Colour::White, Colour::LightGrey);
constexpr std::uint8_t kBoxTextAttr = kReverseAttr;

// Built on the first call and then shared. Its 50 by 6 cells match the area that alertBox saves
// and paints.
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
  // cols must be at least 2: a negative difference would become a huge length in the cast.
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

void printCentred(std::string_view line, int width, int lastCol) {
  // An odd blank goes to the right: 9 characters in a width of 44 get 17 blanks before them. A
  // line wider than width gets none and is cut at lastCol.
  const int pad = (width - static_cast<int>(line.size())) / 2;
  std::string text = pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') : std::string();
  text += line;
  printUpTo(text, lastCol);
}

}  // namespace

ScreenImage blockFrame(int cols, int rows) { return makeBlockFrame(cols, rows); }

std::array<std::string, 3> alertLines(std::string_view text, std::size_t count) {
  std::array<std::string, 3> lines;
  count = std::min<std::size_t>(count, lines.size());
  for (std::size_t k = 0; k < count && !text.empty(); ++k) {
    std::size_t cut = text.size();
    if (cut > kAlertLineWidth) {
      // The search includes position 44, so a word that ends exactly at the width stays on the
      // line, with the blank after it as the cut.
      cut = text.rfind(' ', kAlertLineWidth);
      // Without a blank, or with one only at the very start, the text is cut inside a word; a cut
      // of 0 would leave the line empty and use up none of the text.
      if (cut == std::string_view::npos || cut == 0) cut = kAlertLineWidth;
    }
    lines[k] = std::string(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

int alertBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
             AlertWait wait) {
  consolePrint("\a");
  // Taken before the panel is painted, or restore would bring back the box instead of the screen
  // under it.
  SavedArea saved(15, 10, 64, 15);
  paintPanel(15, 10, 64, 15, alertFrame().bytes);
  setTextAttribute(monochrome() ? kNormalAttr : kAlertAttr);
  const std::string_view lines[4] = {line1, line2, line3, line4};
  for (int k = 1; k <= 4; ++k) {
    // Rows 11 to 14 lie between the frame's top and bottom, and 44 characters from column 18 end
    // at 61, clear of the right side at 63.
    gotoXY(18, 10 + k);
    // Never past the frame, whatever a caller hands in.
    printCentred(lines[k - 1].substr(0, std::min(lines[k - 1].size(), kAlertLineWidth)), 44, 64);
  }
  std::string answer;
  if (wait == AlertWait::ThreeSeconds)
    platform::clock().sleepMilliseconds(3000);
  else if (wait == AlertWait::Answer)
    editField(answer, 2);
  saved.restore();
  // The cast keeps a character above 127 positive; an empty answer, or a wait that asks for none,
  // gives 0.
  return answer.empty() ? 0 : static_cast<unsigned char>(answer[0]);
}

namespace {

// The prompt box's frame and three lines, and the cursor where a field of
// width cells is centred on its fourth row.
void paintPrompt(std::string_view line1, std::string_view line2, std::string_view line3, int width) {
  static const ScreenImage frame = makeBlockFrame(50, 6);
  paintPanel(15, 7, 64, 12, frame.bytes);
  setTextAttribute(kBoxTextAttr);
  const std::string_view lines[3] = {line1, line2, line3};
  for (int k = 1; k <= 3; ++k) {
    gotoXY(16, 7 + k);
    printCentred(lines[k - 1], 48, 64);
  }
  gotoXY(16, 11);
  // The blanks printed here move the cursor to where the field starts: a width of 8 gives 20
  // blanks and a field from column 36.
  const int pad = (48 - width) / 2;
  if (pad > 0) consolePrint(std::string(static_cast<std::size_t>(pad), ' '));
}

}  // namespace

KeyCode promptBox(std::string_view line1, std::string_view line2, std::string_view line3, std::string& answer,
                  int size) {
  SavedArea saved(15, 7, 64, 12);
  paintPrompt(line1, line2, line3, size);
  // answer goes in as the value to edit and comes back as the result. Enter returns 0, other
  // ending keys their own code.
  KeyCode k = editField(answer, size);
  saved.restore();
  return k;
}

KeyCode promptBoxScrolling(std::string_view line1, std::string_view line2, std::string_view line3,
                           std::string& answer, int maxChars, int width) {
  SavedArea saved(15, 7, 64, 12);
  // The size given to editField counts one position more than it shows, so width + 1 centres this
  // field as promptBox centres one with as many visible cells.
  paintPrompt(line1, line2, line3, width + 1);
  KeyCode k = editScrollingField(answer, maxChars, width);
  saved.restore();
  return k;
}

}  // namespace rw
