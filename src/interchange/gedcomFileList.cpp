// The list is a framed window over the prompt box: a title, up to nine names
// with the chosen one in the bar colour, and a line of keys. It keeps only
// the names; the folder is read again at each F2.
#include "interchange/gedcomFileList.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/keyReader.h"
#include "toolkit/savedArea.h"
#include "toolkit/screenImage.h"

namespace rw::interchange {
namespace {

constexpr int kLeft = 15, kTop = 6, kRight = 64, kBottom = 19;
constexpr int kTextCol = kLeft + 2, kTextWidth = kRight - kLeft - 3;  // 46
constexpr int kFirstNameRow = kTop + 3, kShown = 9;
constexpr std::uint8_t kBoxText = kReverseAttr;
constexpr std::uint8_t kChosenText = attribute(Colour::White, Colour::Blue);

std::string folderPart(const std::string& typed) {
  const std::size_t cut = typed.find_last_of("/\\");
  if (cut != std::string::npos) return typed.substr(0, cut + 1);
  if (typed.size() >= 2 && typed[1] == ':') return typed.substr(0, 2);
  return {};
}

void printLine(int row, std::uint8_t attr, const std::string& cp437) {
  std::string text = cp437.substr(0, static_cast<std::size_t>(kTextWidth));
  text.resize(static_cast<std::size_t>(kTextWidth), ' ');
  gotoXY(kTextCol, row);
  setTextAttribute(attr);
  consolePrint(text);
}

// The end of a long folder name, which says the most about it.
std::string folderTitle(const std::string& folder) {
  std::string shown = platform::utf8ToCp437(folder.empty() ? std::string("this folder") : folder);
  const std::size_t room = kTextWidth - 14;  // "GED FILES IN " and a space
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return "GED FILES IN " + shown;
}

}  // namespace

std::optional<std::string> chooseGedcomFile(const std::string& typed) {
  const std::string folder = folderPart(typed);
  const std::vector<std::string> files = platform::dos().findFiles(folder + "*.GED");
  if (files.empty()) {
    alertBox("NO GEDCOM FILE", "No .GED file is in", folderTitle(folder).substr(13), "",
             AlertWait::ThreeSeconds);
    return std::nullopt;
  }
  SavedArea saved(kLeft, kTop, kRight, kBottom);
  paintPanel(kLeft, kTop, kRight, kBottom, blockFrame(kRight - kLeft + 1, kBottom - kTop + 1).bytes);
  printLine(kTop + 1, kBoxText, folderTitle(folder));
  printLine(kBottom - 1, kBoxText, "Up, Down, PgUp, PgDn: choose  Enter: take  Esc");
  const int count = static_cast<int>(files.size());
  int chosen = 0, top = 0;
  for (;;) {
    top = std::clamp(top, std::max(chosen - kShown + 1, 0), chosen);
    for (int r = 0; r < kShown; ++r) {
      const int k = top + r;
      printLine(kFirstNameRow + r, k == chosen ? kChosenText : kBoxText,
                k < count ? " " + platform::utf8ToCp437(files[static_cast<std::size_t>(k)]) : std::string());
    }
    const KeyCode key = readKey();
    if (key == key::Esc) break;
    if (key == key::Enter) {
      saved.restore();
      return folder + files[static_cast<std::size_t>(chosen)];
    }
    if (key == key::Up) chosen = std::max(chosen - 1, 0);
    if (key == key::Down) chosen = std::min(chosen + 1, count - 1);
    if (key == key::PgUp) chosen = std::max(chosen - kShown, 0);
    if (key == key::PgDn) chosen = std::min(chosen + kShown, count - 1);
    if (key == key::Home) chosen = 0;
    if (key == key::End) chosen = count - 1;
  }
  saved.restore();
  return std::nullopt;
}

}  // namespace rw::interchange
