// The list of existing data file sets on the setup screen: every .NAM file
// of the base name's folder, sorted, as many as the list area holds.
#include <algorithm>
#include <cstdint>
#include <string>

#include "menu/setupScreen.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "toolkit/consoleOutput.h"

namespace rw::menu {
namespace {

// The list area: rows 5 to 7, six names of 10 columns from column 12, so
// that the last column of names ends just inside the box.
constexpr int kListCol = 12, kListRow = 5;
constexpr int kPerRow = 6, kRowsShown = 3, kSlotWidth = 10;
constexpr std::size_t kShown = kPerRow * kRowsShown;

// The folder part of a base name: up to its last '\', '/' or ':', the
// first character not counted.
std::string folderOf(const std::string& baseName) {
  for (std::size_t i = baseName.size(); i-- > 1;)
    if (baseName[i] == '\\' || baseName[i] == '/' || baseName[i] == ':') return baseName.substr(0, i + 1);
  return {};
}

// A file name as the list shows it: up to the first '.', upper case, in
// code page 437, control characters as '?'.
std::string shownName(const std::string& hostName) {
  std::string name = platform::utf8ToCp437(hostName.substr(0, hostName.find('.')));
  for (char& c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (code < 32)
      c = '?';
  }
  return name;
}

}  // namespace

std::vector<std::string> dataFileSetNames(const std::string& baseName) {
  std::vector<std::string> names;
  for (const std::string& file : platform::dos().findFiles(folderOf(baseName) + "*.NAM")) {
    std::string name = shownName(file);
    if (!name.empty()) names.push_back(std::move(name));
  }
  // The directory gives its own order; the list should not change with it.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void listDataFileSets() {
  const Settings& s = settings();
  setTextAttribute(s.monochrome == "N" ? 0x1F : 0x07);
  gotoXY(11, 3);
  consolePrint("Existing ROOTWEAVE data files...");
  const std::vector<std::string> names = dataFileSetNames(s.baseName);
  if (names.size() > kShown) {
    // The rest would run over the form; say how many there are instead.
    gotoXY(44, 3);
    consolePrint("(" + std::to_string(kShown) + " OF " + std::to_string(names.size()) + " SHOWN)");
  }
  for (std::size_t k = 0; k < names.size() && k < kShown; ++k) {
    gotoXY(kListCol + static_cast<int>(k % kPerRow) * kSlotWidth, kListRow + static_cast<int>(k / kPerRow));
    std::string slot = names[k].substr(0, kSlotWidth);
    slot.resize(kSlotWidth, ' ');
    consolePrint(slot);
  }
}

}  // namespace rw::menu
