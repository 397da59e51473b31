// The main menu: one entry field, the chosen item as the exit status; S
// opens the setup screen without leaving the program.
#include "menu/mainMenu.h"

#include <cstdlib>

#include "menu/lockRefusal.h"
#include "menu/screenDrawing.h"
#include "menu/setupScreen.h"
#include "platform/console.h"
#include "platform/dosFile.h"
#include "store/changeJournal.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"
#include "toolkit/banner.h"
#include "toolkit/boxes.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/cursorShape.h"
#include "toolkit/fieldEditor.h"

namespace rw::menu {
namespace {

namespace attr {
inline constexpr std::uint8_t kOutside = 0x00, kPanel = 0x71, kPanelText = 0x70, kBox = 0x1F;
inline constexpr std::uint8_t kTitle = 0x4F, kWords = 0x17, kEntryField = 0x40;
}  // namespace attr

constexpr int kEntryCol = 48, kEntryRow = 22;
constexpr int kEntrySize = 3;  // two characters

// A menu line: the key letter (and the blank after it) in the box colour,
// the words in light grey, up to lastCol when it is given.
void menuLine(ScreenImage& img, int col, int row, std::string_view text, int lastCol = 0) {
  putText(img, col, row, text.substr(0, 2), attr::kBox);
  if (lastCol) fillCells(img, col + 2, row, lastCol, row, ' ', attr::kWords);
  putText(img, col + 2, row, text.substr(2), attr::kWords);
}

ScreenImage buildMenuImage() {
  using namespace cp437;
  ScreenImage img = blankScreen(attr::kOutside);
  // The light grey panel and its frame of blocks.
  fillCells(img, 4, 2, 77, 23, ' ', attr::kPanel);
  fillCells(img, 5, 2, 76, 2, kUpperHalf, attr::kPanel);
  fillCells(img, 5, 23, 76, 23, kLowerHalf, attr::kPanel);
  fillCells(img, 4, 2, 4, 23, kFullBlock, attr::kPanel);
  fillCells(img, 77, 2, 77, 23, kFullBlock, attr::kPanel);
  const std::string_view product = "ROOTWEAVE";
  putText(img, 5 + (72 - static_cast<int>(product.size())) / 2, 3, product, attr::kPanelText);

  // The blue box with the red title bar and the inner box of items.
  fillCells(img, 16, 6, 65, 20, ' ', attr::kBox);
  doubleBox(img, 16, 6, 65, 20, attr::kBox);
  fillCells(img, 18, 7, 63, 7, ' ', attr::kTitle);
  putText(img, 36, 7, "MAIN MENU", attr::kTitle);
  doubleBox(img, 18, 8, 63, 19, attr::kBox);
  boxSeparator(img, 18, 63, 16, attr::kBox);
  menuLine(img, 31, 10, "1 DATA ENTRY", 62);
  menuLine(img, 31, 11, "2 PRINT UTILITIES", 62);
  menuLine(img, 31, 12, "3 MISCELLANEOUS UTILITIES", 62);
  menuLine(img, 31, 13, "4 ADDRESS BOOK", 62);
  menuLine(img, 34, 17, "S CHANGE SETUP");
  const std::string_view quit = "Q QUIT ROOTWEAVE";
  menuLine(img, 19 + (44 - static_cast<int>(quit.size())) / 2, 18, quit);

  putText(img, 31, 22, "ENTER SELECTION:", attr::kPanelText);
  fillCells(img, kEntryCol, kEntryRow, kEntryCol + 1, kEntryRow, ' ', attr::kEntryField);
  return img;
}

// The entry until it is not empty and was ended with Enter. Other keys only
// start it again, empty, without repainting anything.
std::string readEntry() {
  EditorState& ed = editorState();
  std::string entry;
  for (;;) {
    gotoXY(kEntryCol, kEntryRow);
    entry.clear();
    ed.forceUppercase = true;
    const KeyCode k = editField(entry, kEntrySize);
    ed.forceUppercase = false;
    if (!entry.empty() && k == 0) return entry;
  }
}

}  // namespace

const ScreenImage& menuImage() {
  static const ScreenImage image = buildMenuImage();
  return image;
}

int mainMenu(const std::vector<std::string>& args, InstructionPrinter& printer) {
  setCursorShape(CursorShape::Hidden);
  const auto [setup, loaded] = startOnSettings();
  if (loaded.refused()) {
    showBanner(menuImage().bytes, settings().baseName, settings().outputDevice);
    tellLockRefused("THE SET NAME IS NOT USED", setNameRefusal(loaded.refusedBaseName));
  }
  if (const std::string line = setup.message(); !line.empty()) alertBox(line, "", "", "", AlertWait::ThreeSeconds);
  if (args.size() == 1 && args[0] == "START") {
    firstRun(printer);
    loadDisplayedSettings();  // the first run may have saved a new setup
  }
  for (;;) {
    editorState().escapeCount = 0;
    setCursorShape(CursorShape::Hidden);
    showBanner(menuImage().bytes, settings().baseName, settings().outputDevice);
    const std::string entry = readEntry();
    if (entry[0] == 'Q') return kQuit;
    if (entry[0] == 'S') setupScreen();
    // As atoi reads it: 1X is 1, S and 12 are no item.
    const int item = std::atoi(entry.c_str());
    if (item >= 1 && item <= 4) return kDataEntry - 1 + item;
    homeCursor();
  }
}

std::string instructionDocument() {
  const std::string name = "INSTRUCT.DOC";
  if (auto f = platform::DosFile::open(name, "r")) return name;
  const std::string share = platform::shareDirectory();
  if (share.empty()) return {};
  const std::string shared = share + "/" + name;
  if (auto f = platform::DosFile::open(shared, "r")) return shared;
  return {};
}

void firstRun(InstructionPrinter& printer) {
  const Settings& s = settings();
  std::string name = s.baseName;
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  // An installation that works on a data file set of its own keeps its
  // setup: START there only offers to print the instructions again.
  const bool setUp = name != "SAMPLE" && platform::DosFile::open(s.nameFile, "r");

  const std::string document = instructionDocument();
  if (!document.empty()) {
    clearScreen();
    printMessage("\nDo you want to print some instructions? ");
    std::string answer = "N";
    editorState().forceUppercase = true;
    editField(answer, 2);
    editorState().forceUppercase = false;
    if (answer == "Y") {
      printer.numberPagesFromOne();
      printMessage("\n\n        Make sure your printer is ready\n");
      waitForEnter();
      if (!printer.openOutputDevice()) return;
      // DOS would expand the tab to the next stop, column 9.
      if (!printer.outputIsScreen()) stdoutPrint("\r\n\r\n        Printing instructions...");
      printer.printDocument(document);
      printer.flushOutput();
      const std::string note = printer.stoppedNote();
      // Closed before the user is sent to read it: a file takes its name,
      // and a PDF is drawn, only when the printout is closed.
      if (!printer.outputIsScreen()) printer.closeOutput();
      if (!note.empty()) stdoutPrint("\r\n\r\n" + note);
      stdoutPrint("\r\n\r\nRead the instructions before you continue\r\n");
      waitForEnter();
    }
  }
  if (!printer.outputIsScreen()) printer.closeOutput();
  if (!setUp) setupScreen();
}

}  // namespace rw::menu
