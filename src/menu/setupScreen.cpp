// The setup screen. Values are edited in memory through the field table and
// reach KINCFG.DAT and <base>.DAT only when the screen is left; every way
// out saves, PgUp shows the screen again first.
#include "menu/setupScreen.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "menu/lockRefusal.h"
#include "menu/screenDrawing.h"
#include "printing/outputDestination.h"
#include "store/dataSetLock.h"
#include "store/fieldLimits.h"
#include "store/setName.h"
#include "telling/displaySettings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyCodes.h"

namespace rw::menu {
namespace {

namespace attr {
inline constexpr std::uint8_t kScreen = 0x0F, kBox = 0x1F, kField = 0x4F;
}  // namespace attr

constexpr int kNameSize = 32;
constexpr int kFlagSize = 2;

constexpr std::array<const char*, 3> kDefaultHeadings = {"CAUSE OF DEATH", "OCCUPATION",
                                                         "CHURCH AFFILIATION"};

struct Label {
  int col, row;
  std::string_view text;
};

// The screen's own texts, spelling included.
constexpr Label kLabels[] = {
    {11, 9, "FILE NAME FOR DATA FILES...."},
    {11, 10, "USA DATE FORMAT (MONTH-DAY-YEAR)?........................."},
    {11, 11, "FORCE MONOCHROME DISPLAY MODE?............................"},
    {11, 12, "PRINTOUT DESTINATION........"},
    {12, 13, "Type 0 - No frills (Should work for any printer)"},
    {12, 14, "Type 1 - Epson campatible (Most dot-matrix printers)"},
    {12, 15, "Type 2 - HP-PCL compatible (Most lasers and ink jets)"},
    {11, 16, "PRINTER TYPE (See instructions for additioanl types)......"},
    {11, 17, "DOES YOUR PRINTER AUTOMATICALLY ADD NEW-LINES?............"},
    {11, 18, "MISCELLANEOUS INFORMATION TO INCLUDE WITH GENEALOGICAL DATA"},
    {12, 19, "ITEM #1 HEADING............"},
    {12, 20, "ITEM #2 HEADING............"},
    {12, 21, "ITEM #3 HEADING............"},
    {12, 22, "ITEM #4 HEADING............"},
    {12, 23, "ITEM #5 HEADING............"},
};

ScreenImage buildSetupImage() {
  ScreenImage img = blankScreen(attr::kScreen);
  putText(img, 32, 1, "SETUP INFORMATION", attr::kScreen);
  fillCells(img, 8, 2, 72, 24, ' ', attr::kBox);
  doubleBox(img, 8, 2, 72, 24, attr::kBox);
  boxSeparator(img, 8, 72, 8, attr::kBox);
  for (const Label& l : kLabels) putText(img, l.col, l.row, l.text, attr::kBox);
  putText(img, 27, 25, "IS THE INFORMATION CORRECT? ", attr::kScreen);
  Settings widths;
  std::string answer;
  for (const SetupField& f : setupFieldTable(widths, answer))
    fillCells(img, f.col, f.row, f.col + f.size - 2, f.row, '_', attr::kField);
  return img;
}

void fillDefaults(Settings& s) {
  if (s.printerType.empty()) s.printerType = "0";
  if (s.printerAddsNewlines.empty()) s.printerAddsNewlines = "N";
  if (s.usaDateFormat.empty()) s.usaDateFormat = "Y";
  if (s.outputDevice.empty()) s.outputDevice = "LPT1";
  if (s.baseName.empty()) {
    s.baseName = "SAMPLE";
    for (std::size_t k = 0; k < kDefaultHeadings.size(); ++k)
      if (s.itemHeading[k].empty()) s.itemHeading[k] = kDefaultHeadings[k];
  }
}

void showField(const SetupField& f) {
  gotoXY(f.col, f.row);
  showFieldValue(*f.value, f.size);
}

// A destination that the printer would refuse is said so as soon as it is
// typed, and what was there before (or LPT1) goes back. True when refused.
bool refuseDestination(std::string& destination, const std::string& before) {
  const printing::OutputDestination where = printing::classifyDestination(destination);
  if (where.kind != printing::OutputDestination::Kind::Refused) return false;
  const auto reason = alertLines(where.refusal, 2);
  alertBox("PRINTOUT DESTINATION REFUSED:", destination, reason[0], reason[1], AlertWait::Answer);
  const bool beforeFits =
      printing::classifyDestination(before).kind != printing::OutputDestination::Kind::Refused;
  destination = beforeFits ? before : "LPT1";
  return true;
}

// Moves through the fields from start until a key ends it, and returns
// that key.
KeyCode navigate(const std::vector<SetupField>& table, std::string& answer, std::size_t start,
                 const std::string* destination) {
  const std::size_t last = table.size() - 1;
  std::size_t i = std::min(start, last);
  for (;;) {
    gotoXY(table[i].col, table[i].row);
    const std::string before = *table[i].value;
    const KeyCode k = editField(*table[i].value, table[i].size);
    if (table[i].value == destination && refuseDestination(*table[i].value, before)) {
      showField(table[i]);
      continue;  // the cursor stays on the destination
    }
    if (k == key::Esc) return k;
    for (char& c : answer)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (answer.empty() || answer[0] != 'Y') {
      // Not correct: back to the first field, with the answer shown as Y again.
      answer = "Y";
      showField(table[last]);
      i = 0;
      continue;
    }
    switch (k) {
      case key::Right:
      case key::Down:
        if (i < last) ++i;
        break;
      case key::Left:
      case key::Up:
        if (i > 0) --i;
        break;
      case key::Home:
        i = 0;
        break;
      case key::End:
        i = last;
        break;
      case key::PgUp:
      case key::PgDn:
        return k;
      default:
        if (i == last) return k;
        ++i;
        break;
    }
  }
}

void tellNotSaved(const SavedSettings& saved, const std::string& dataSetFile) {
  const bool none = !saved.dataSetFile && !saved.configFile;
  alertBox(none ? "THE SETUP WAS NOT SAVED!" : "THE SETUP WAS ONLY PARTLY SAVED!", "UNABLE TO WRITE",
           saved.configFile ? "" : configFileName(), saved.dataSetFile ? "" : dataSetFile, AlertWait::Answer);
}

}  // namespace

std::vector<SetupField> setupFieldTable(Settings& s, std::string& setupAnswer) {
  std::vector<SetupField> t = {
      {39, 9, kNameSize, &s.baseName},     {69, 10, kFlagSize, &s.usaDateFormat},
      {69, 11, kFlagSize, &s.monochrome},  {39, 12, kNameSize, &s.outputDevice},
      {69, 16, kFlagSize, &s.printerType}, {69, 17, kFlagSize, &s.printerAddsNewlines},
  };
  for (int k = 0; k < kItemCount; ++k) t.push_back({39, 19 + k, kNameSize, &s.itemHeading[k]});
  t.push_back({55, 25, kFlagSize, &setupAnswer});
  return t;
}

const ScreenImage& setupImage() {
  static const ScreenImage image = buildSetupImage();
  return image;
}

void cleanBaseName(std::string& baseName) {
  const std::size_t dot = baseName.find('.');
  if (dot != std::string::npos) baseName.resize(dot);
  for (char& c : baseName) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= 32 || code >= 128) c = '_';
  }
}

namespace {

// Where the cursor goes back to after a save failed: the data file set's
// name decides which files are written and whose lock is taken.
constexpr std::size_t kFieldAtFault = 0;

// The screen's way out once a save has failed: without it a disk that
// never takes the files would keep the user here.
void showLeaveUnsaved() {
  gotoXY(59, 25);
  setTextAttribute(attr::kScreen);
  consolePrint("Esc: leave unsaved");
}

}  // namespace

void setupScreen() {
  loadDisplayedSettings();
  Settings& s = settings();
  EditorState& ed = editorState();
  std::string answer;
  const std::vector<SetupField> table = setupFieldTable(s, answer);
  std::size_t start = 0;
  bool failed = false;
  for (;;) {
    ed.forceUppercase = true;
    KeyCode k = 0;
    for (;;) {
      answer = "Y";
      fillDefaults(s);
      const std::string startName = s.baseName;
      setMonochrome(s.monochrome == "Y");  // as typed, so that PgUp shows it
      paintFullScreen(setupImage().bytes);
      listDataFileSets();
      for (const SetupField& f : table) showField(f);
      if (failed) showLeaveUnsaved();

      k = navigate(table, answer, std::exchange(start, 0), &s.outputDevice);
      // Judged as typed, less an extension: the cleaner cuts at the first
      // dot, which would make "..\X" an empty name and SAMPLE without a word.
      const std::string typed = s.baseName;
      const std::string stem = typed.substr(0, typed.rfind('.'));
      const bool placed = !stem.empty() && !isSetName(stem);
      cleanBaseName(s.baseName);
      if (s.baseName.empty() && !placed) continue;  // the next pass puts SAMPLE back
      if (placed || !isSetName(s.baseName)) {
        // A folder in the name would put the set's files outside the data
        // folder: the name goes back to what it was.
        alertBox("A DATA FILE SET IS NAMED, NOT PLACED:", typed, "HAS A FOLDER IN IT (A DRIVE LETTER IS",
                 "ALLOWED): IT IS NOT TAKEN", AlertWait::Answer);
        s.baseName = startName;
        continue;
      }
      // Switching to a set that exists brings its own headings; line 7, the
      // date format, stays as on the screen.
      if (s.baseName != startName) (void)readDataSetFile(s.baseName + ".DAT", s, false);
      if (k != key::PgUp) break;
    }
    ed.forceUppercase = false;

    if (failed && k == key::Esc) {
      // What is in force is what the files say, or the defaults without them.
      s = Settings{};
      loadDisplayedSettings();
      return;
    }
    // The chosen set's lock while its files are written, so that no other
    // program writes the set meanwhile.
    const DataSetLock lock = lockDataSet(s);
    SavedSettings saved;
    if (lock.held()) {
      saved = saveSettings();
      tellOutcome(saved.told);
    }
    setMonochrome(s.monochrome == "Y");
    if (saved.all()) return;
    if (!lock.held())
      tellLockRefused("THE SETUP WAS NOT SAVED!", lock.refusal());
    else
      tellNotSaved(saved, s.baseName + ".DAT");
    // The screen stays with what was typed, for another try.
    failed = true;
    start = kFieldAtFault;
  }
}

}  // namespace rw::menu
