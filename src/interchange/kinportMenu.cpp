// The menu is one full-screen image with the four jobs on it; the chosen
// line is shown in the bar colour. A job asks for its file names in prompt
// boxes, tells how far it has come on the progress line and leaves its
// summary in the result area, which pages with PgUp and PgDn.
#include "interchange/kinportMenu.h"

#include <array>
#include <string>
#include <vector>

#include "interchange/gedcomFile.h"
#include "interchange/gedcomFileList.h"
#include "interchange/setBackupJobs.h"
#include "platform/calendar.h"
#include "platform/console.h"
#include "store/setBackup.h"
#include "store/settings.h"
#include "toolkit/boxes.h"
#include "toolkit/choiceMenu.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyReader.h"
#include "toolkit/screenImage.h"

namespace rw::interchange {
namespace {

using namespace utilityScreen;

constexpr int kFirstChoiceRow = 9, kChoiceGap = 1, kChoiceCol = 14, kChoiceWidth = 54;
constexpr int kResultTop = 16, kResultBottom = 21, kResultCol = 3, kResultWidth = 76;
constexpr int kProgressRow = 22;
constexpr int kChoices = 4;

const char* const kChoiceText[kChoices] = {
    "1  Export the data file set to GEDCOM",
    "2  Import a GEDCOM file as a new data file set",
    "3  Back up or restore the data file set",
    "4  Check the data file set",
};

ScreenImage menuImage() {
  std::vector<std::string> rows(25);
  rows[0] = "╔══════════════════════════════════════════════════════════════════════════════╗";
  rows[1] = "║                     R O O T W E A V E   K I N P O R T                        ║";
  rows[2] = "║             GEDCOM 5.5.1 to and from other genealogy programs                ║";
  rows[3] = "╚══════════════════════════════════════════════════════════════════════════════╝";
  // rows counts from 0 but the screen from 1, so index 6 is screen row 7, two above the first
  // choice.
  rows[kFirstChoiceRow - 3] = "      Choose with the arrows and Enter, or type the number:";
  rows[kResultTop - 2] = " ──────────────────────────────────────────────────────────────────────────────";
  ScreenImage img = ScreenImage::fromText(80, rows, kScreen);
  img.setAttr(2, 2, 79, 3, kTitle);
  return img;
}

void drawMenu(int chosen) {
  paintFullScreen(menuImage().bytes);
  printPadded(7, 5, kText, "Data file set: [" + settings().baseName + "]", 60);
  for (int k = 0; k < kChoices; ++k)
    printPadded(kChoiceCol, kFirstChoiceRow + k * kChoiceGap, k == chosen ? kChosen : kScreen,
            std::string(" ") + kChoiceText[k], kChoiceWidth);
  showKeyBar({"HELP", "", "", "", "", "", "", "", "", "QUIT"});
}

void refreshTerminal() {
  if (platform::TerminalSession::active()) platform::TerminalSession::refresh();
}

void showProgress(const char* stage, int done, int total) {
  std::string bar;
  const int width = 30;
  const int filled = total > 0 ? done * width / total : 0;
  for (int k = 0; k < width; ++k) bar.push_back(k < filled ? '\xDB' : '\xB0');
  printPadded(kResultCol, kProgressRow, kText, bar + "  " + stage + (done < total ? "..." : ""), kResultWidth);
  refreshTerminal();
}

// The message as screen lines: its own lines, wrapped at the area's width.
std::vector<std::string> screenLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    std::string line = text.substr(from, nl == std::string::npos ? text.npos : nl - from);
    // The body runs once even for an empty line, so blank lines of the message survive and an
    // empty message still gives one line.
    do {
      out.push_back(line.substr(0, kResultWidth));
      // A line of 100 characters becomes 76 and 24, cut inside a word if need be; one of exactly
      // 76 leaves no empty line behind it.
      line = line.size() > kResultWidth ? line.substr(kResultWidth) : std::string();
    } while (!line.empty());
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

// Shows the lines in the result area; PgUp and PgDn page, any other key ends.
void showResult(const std::string& text, bool ok) {
  const std::vector<std::string> lines = screenLines(text);
  const int page = kResultBottom - kResultTop + 1;
  int top = 0;
  for (;;) {
    for (int r = 0; r < page; ++r) {
      const std::size_t k = static_cast<std::size_t>(top + r);
      printPadded(kResultCol, kResultTop + r, r == 0 && top == 0 && !ok ? kTitle : kScreen,
              k < lines.size() ? lines[k] : std::string(), kResultWidth);
    }
    const bool more = top + page < static_cast<int>(lines.size());
    printPadded(kResultCol, kProgressRow, kText,
            more || top > 0 ? "PgUp, PgDn: more of the report;  any other key: back to the menu"
                            : "Press any key to go back to the menu",
            kResultWidth);
    const KeyCode k = readKey();
    if (k == key::PgDn && more) {
      top += page;
    } else if (k == key::PgUp && top > 0) {
      top -= page;
    } else if (k != key::PgDn && k != key::PgUp) {
      return;
    }
  }
}

// The answer typed into a prompt box; false when the user pressed Esc or left it empty.
bool ask(const char* title, const char* question, std::string& answer, int size) {
  for (;;) {
    // Any key not handled below opens the box again with answer as it then stands.
    const KeyCode k = promptBox(title, question, "(Esc: back to the menu)", answer, size);
    if (k == key::Esc) return false;
    if (k == 0 || k == key::Enter) return !answer.empty();
  }
}

// A GEDCOM file name: a whole path, scrolling in the box's field, and F2
// for the .GED files of the folder it names.
constexpr int kPathChars = 255, kPathCells = 40;

bool askGedcomFile(const char* title, const char* question, std::string& answer) {
  for (;;) {
    const KeyCode k = promptBoxScrolling(title, question, "(F2: the .GED files  Esc: back to the menu)",
                                         answer, kPathChars, kPathCells);
    if (k == key::Esc) return false;
    if (k == key::F2) {
      if (auto chosen = chooseGedcomFile(answer)) answer = *chosen;
      continue;
    }
    if (k == 0 || k == key::Enter) {
      if (!answer.empty()) return true;
    }
  }
}

// An archive's name: a whole path, scrolling in the box's field.
bool askPath(const char* title, const char* question, std::string& answer) {
  for (;;) {
    const KeyCode k =
        promptBoxScrolling(title, question, "(Esc: back to the menu)", answer, kPathChars, kPathCells);
    if (k == key::Esc) return false;
    if ((k == 0 || k == key::Enter) && !answer.empty()) return true;
  }
}

// How an export shows living people; false when the user pressed Esc.
// Enter alone keeps everything, as an export always did.
bool askLiving(LivingRule& rule) {
  for (;;) {
    std::string answer;
    const KeyCode k = promptBox("EXPORT TO GEDCOM", "LIVING PEOPLE: F FULL, N NAMES, O OMIT:",
                                "(Enter alone: F  Esc: back to the menu)", answer, 2);
    if (k == key::Esc) return false;
    if (k != 0 && k != key::Enter) continue;
    const char c = answer.empty() ? 'F' : static_cast<char>(answer[0] & ~0x20);
    if (c == 'F' || c == 'N' || c == 'O') {
      rule = c == 'F' ? LivingRule::full : c == 'N' ? LivingRule::namesOnly : LivingRule::omit;
      return true;
    }
  }
}

// Menu item 3: a backup of the current set, or a set restored from one.
JobResult backupOrRestore(const std::string& base, bool& asked) {
  asked = false;
  char job = 0;
  while (!job) {
    std::string answer;
    const KeyCode k = promptBox("BACK UP OR RESTORE", "B: BACK UP THIS SET, R: RESTORE ONE:",
                                "(Enter alone: B  Esc: back to the menu)", answer, 2);
    if (k == key::Esc) return {};
    const char c = answer.empty() ? 'B' : static_cast<char>(answer[0] & ~0x20);
    if ((k == 0 || k == key::Enter) && (c == 'B' || c == 'R')) job = c;
  }
  if (job == 'B') {
    std::string file = defaultBackupName(base, platform::today());
    if (!askPath("BACK UP", "NAME OF THE ZIP ARCHIVE TO WRITE:", file)) return {};
    asked = true;
    return backupDataSet(base, file, showProgress);
  }
  std::string file, newBase;
  if (!askPath("RESTORE", "NAME OF THE ZIP ARCHIVE TO READ:", file)) return {};
  // An empty name restores the set under the name it has in the archive.
  const KeyCode k = promptBox(
      "RESTORE", "NAME OF THE SET (EMPTY: AS IN THE ARCHIVE):", "(Esc: back to the menu)", newBase, 9);
  if (k == key::Esc) return {};
  asked = true;
  return restoreDataSet(file, newBase, showProgress);
}

void runChoice(int choice) {
  const std::string base = settings().baseName;
  JobResult result;
  if (choice == 0) {
    std::string file = base + ".GED";
    if (!askGedcomFile("EXPORT TO GEDCOM", "NAME OF THE GEDCOM FILE TO WRITE:", file)) return;
    LivingRule living = LivingRule::full;
    if (!askLiving(living)) return;
    result = exportDataSet(base, file, showProgress, living);
  } else if (choice == 2) {
    bool asked = false;
    result = backupOrRestore(base, asked);
    if (!asked) return;
  } else if (choice == 1) {
    std::string file, newBase;
    if (!askGedcomFile("IMPORT FROM GEDCOM", "NAME OF THE GEDCOM FILE TO READ:", file)) return;
    if (!ask("IMPORT FROM GEDCOM", "NAME OF THE NEW DATA FILE SET:", newBase, 9)) return;
    result = importGedcomFile(file, newBase, showProgress);
  } else {
    result = checkDataSetFiles(base, showProgress);
  }
  showResult(result.message, result.ok);
}

}  // namespace

int runKinportMenu() {
  runChoiceMenu({kChoices, "KINPORT.HLP", drawMenu, runChoice});
  return 0;
}

}  // namespace rw::interchange
