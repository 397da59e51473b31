// The list is one full-screen image with a window of address lines, sorted
// by label name; the chosen line is in the bar colour. Typed letters find
// the first line whose label name (or person's name) starts with them.
// Every change is written at once through the store; when a write fails,
// the book on the screen stays what the file holds.
#include "addresses/kinbookScreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "addresses/addressForm.h"
#include "addresses/addressJobs.h"
#include "screens/dataSearch.h"
#include "screens/namesWindow.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyReader.h"
#include "toolkit/screenImage.h"

namespace rw::addresses {
namespace {

using namespace utilityScreen;

// Screen rows count from 1, so the list fills rows 7 to 21.
constexpr int kFirstListRow = 7, kListRows = 15, kStatusRow = 23;

ScreenImage listImage() {
  std::vector<std::string> rows(25);
  rows[0] = "╔══════════════════════════════════════════════════════════════════════════════╗";
  rows[1] = "║                R O O T W E A V E   A D D R E S S   B O O K                   ║";
  rows[2] = "║       Type the start of a name to find it; Enter or F5 edits the address     ║";
  rows[3] = "╚══════════════════════════════════════════════════════════════════════════════╝";
  // The vector counts from 0 and the screen from 1: index 5 is screen row 6, just above the list
  // and the same row that setAttr colours below.
  rows[kFirstListRow - 2] = " LABEL NAME                     PERSON                    NUMBER CITY";
  rows[kFirstListRow + kListRows] =
      " ──────────────────────────────────────────────────────────────────────────────";
  ScreenImage img = ScreenImage::fromText(80, rows, kScreen);
  img.setAttr(2, 2, 79, 3, kTitle);
  img.setAttr(1, kFirstListRow - 1, 80, kFirstListRow - 1, kTitle);
  return img;
}

// A message of several lines in a box over the list, until a key.
void showMessage(const std::string& title, const std::string& text) {
  std::vector<std::string> lines;
  // Cuts the text at its line ends. The piece after the last one is kept too, so an empty text
  // still gives one empty line.
  for (std::size_t from = 0;;) {
    const std::size_t nl = text.find('\n', from);
    lines.push_back(text.substr(from, nl == std::string::npos ? nl : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  constexpr int kLeft = 6, kTop = 7, kWidth = 68, kMaxLines = 11;
  // The panel's corners are inclusive: columns 6 to 77 are 72, which is kWidth + 4, and the frame
  // must have that same size.
  const ScreenImage frame = blockFrame(kWidth + 4, kMaxLines + 4);
  paintPanel(kLeft, kTop, kLeft + kWidth + 3, kTop + kMaxLines + 3, frame.bytes);
  printPadded(kLeft + 2, kTop + 1, kTitle, title, kWidth);
  const int shown = std::min<int>(kMaxLines, static_cast<int>(lines.size()));
  for (int k = 0; k < kMaxLines; ++k) {
    std::string l = k < shown ? lines[static_cast<std::size_t>(k)] : std::string();
    if (k == kMaxLines - 1 && static_cast<int>(lines.size()) > kMaxLines)
      l = "... and " + std::to_string(lines.size() - kMaxLines + 1) + " lines more";
    printPadded(kLeft + 2, kTop + 2 + k, kScreen, l, kWidth);
  }
  printPadded(kLeft + 2, kTop + kMaxLines + 2, kText, "Press any key", kWidth);
  readKey();
}

// Holds the book and the state of the list for one run. The rows point into the book by index, so
// whatever replaces the book must sort or reload before the next draw. The bar and the window
// count rows of the list, while changes to the book need the row's line.
class BookScreen {
 public:
  int run() {
    reload();
    for (;;) {
      draw();
      const KeyCode k = readKey();
      // Esc ends the run here and does not reach handle(); inside a box or prompt it is read by
      // that box and only leaves that step.
      if (k == key::Esc) return changes_;
      handle(k);
    }
  }

 private:
  void reload() {
    std::string problem;
    if (!loadBook(loaded_, problem)) showMessage("THE ADDRESS BOOK", problem);
    // The book may have become shorter. The empty list is a case of its own because size() - 1
    // would wrap round to a huge number.
    chosen_ = std::min(chosen_, loaded_.rows.empty() ? 0 : loaded_.rows.size() - 1);
  }

  void draw() {
    paintFullScreen(listImage().bytes);
    printPadded(3, 5, kText,
                "Data file set: [" + settings().baseName + "]   " + std::to_string(loaded_.rows.size()) +
                    " addresses",
                60);
    if (chosen_ < top_) top_ = chosen_;
    // Scrolls just far enough to keep the bar in view: with top_ 0 and chosen_ 15, top_ becomes 1
    // and rows 1 to 15 are shown.
    if (chosen_ >= top_ + kListRows) top_ = chosen_ - kListRows + 1;
    for (int r = 0; r < kListRows; ++r) {
      const std::size_t k = top_ + static_cast<std::size_t>(r);
      std::string text;
      if (k < loaded_.rows.size()) {
        const AddressRow& row = loaded_.rows[k];
        const AddressLine& a = loaded_.book[row.line];
        // The columns add up to the 80 of the screen: 1 + 30 + 1 + 25 + 1 + 6 + 16. For someone
        // who has died the city gives up 7 of its 16 to make room for a blank and the flag.
        text = " " + fitted(a.labelName, 30) + " " + fitted(row.personName, 25) + " " + fitted(a.number, 6) +
               fitted(a.city, row.died ? 9 : 16) + (row.died ? std::string(" ") + kDiedFlag : "");
      }
      // The second test keeps an empty list from showing a bar, since chosen_ is 0 there as well.
      printPadded(1, kFirstListRow + r, k == chosen_ && k < loaded_.rows.size() ? kChosen : kScreen, text,
                  80);
    }
    printPadded(2, kStatusRow, kText,
                typed_.empty() ? std::string("PgUp, PgDn: page   Esc: back to the menu") : "FIND: " + typed_,
                78);
    showKeyBar({"HELP", "NAMES", "SEARCH", "ADD", "EDIT", "DELETE", "PRINT", "IMPORT", "EXPORT", ""});
  }

  // Moves the bar and ends a search in progress. The sum is signed because by may be negative, and
  // the clamp lets Home and End simply pass the length of the whole list.
  void move(long by) {
    typed_.clear();
    if (loaded_.rows.empty()) return;
    const long last = static_cast<long>(loaded_.rows.size()) - 1;
    chosen_ = static_cast<std::size_t>(std::clamp(static_cast<long>(chosen_) + by, 0L, last));
  }

  void handle(KeyCode k) {
    switch (k) {
      case key::Up:
        move(-1);
        return;
      case key::Down:
        move(1);
        return;
      case key::PgUp:
        move(-kListRows);
        // The window goes back by the same page as the bar, so the bar keeps its place on the
        // screen until the top is reached. The comparison comes first because top_ is unsigned:
        // from 20 it goes to 5, from 5 to 0.
        top_ = top_ > static_cast<std::size_t>(kListRows) ? top_ - kListRows : 0;
        return;
      case key::PgDn: {
        // The last page is a full one: PgDn there moves the bar only.
        const std::size_t n = loaded_.rows.size();
        // With 40 rows lastTop is 25, so PgDn takes top_ from 0 to 15 and then to 25, where it
        // stays.
        const std::size_t lastTop = n > static_cast<std::size_t>(kListRows) ? n - kListRows : 0;
        move(kListRows);
        top_ = std::min(top_ + kListRows, lastTop);
        return;
      }
      case key::Home:
        move(-static_cast<long>(loaded_.rows.size()));
        return;
      case key::End:
        move(static_cast<long>(loaded_.rows.size()));
        return;
      case key::F1:
        showHelp("KINBOOK.HLP");
        return;
      case key::F2:
        names();
        return;
      case key::F3:
        searchDataFiles(names_);
        return;
      case key::F4:
        add(AddressLine{});
        return;
      case key::Enter:
      case key::F5:
        edit();
        return;
      case key::F6:
        remove();
        return;
      case key::F7:
        print();
        return;
      case key::F8:
        importCards();
        return;
      case key::F9:
        exportBook();
        return;
      case key::Backspace:
        if (!typed_.empty()) typed_.pop_back();
        // The shorter text is looked up afresh, so the bar may go back to an earlier row. Once the
        // text is empty the bar stays where it is.
        find();
        return;
      default:
        // Codes from 256 up do not fit the char stored below, and those under 32 are control keys.
        if (k >= 32 && k < 256 && k != '|') {
          typed_.push_back(static_cast<char>(k));
          find();
        }
    }
  }

  void find() {
    if (typed_.empty()) return;
    const std::size_t at = rowStartingWith(loaded_.rows, loaded_.book, typed_);
    if (at < loaded_.rows.size()) {
      chosen_ = at;
    } else {
      ringBell();
      // A letter that leads to no row is taken back, which leaves the last text that did match.
      // After Backspace this does not happen, because a shorter text still matches the same row.
      typed_.pop_back();
    }
  }

  // The book with one change, written; the screen follows the file.
  bool write(const std::vector<AddressLine>& book, const AddressLine* show) {
    // The file is written first and loaded_ is changed only after success, so book must be a
    // changed copy and not loaded_.book itself.
    Outcome status = writeAddressBook(book);
    tellOutcome(status);
    if (!status.ok()) {
      showMessage("THE ADDRESS BOOK WAS NOT CHANGED", bookWriteProblem(status));
      reload();
      return false;
    }
    ++changes_;
    loaded_.book = book;
    loaded_.people.load();  // a new addressee may have joined the name index
    // Sorting comes after the people are loaded, because the order depends on the persons' names
    // as well as the label names.
    loaded_.sort();
    if (show) {
      // The sort may have moved the address, so it is looked for by its whole text. The loop runs
      // to the end: of several identical lines the last one gets the bar.
      for (std::size_t k = 0; k < loaded_.rows.size(); ++k)
        if (formatAddressLine(loaded_.book[loaded_.rows[k].line]) == formatAddressLine(*show)) chosen_ = k;
    }
    return true;
  }

  FormContext form() { return FormContext{names_, persons_, nameChanges_}; }

  // Begins from the address given, which is blank for F4 and carries the person's number when it
  // comes from names(). Nothing is written unless the form ends with saved.
  void add(AddressLine a) {
    typed_.clear();
    if (editAddress(form(), a) != FormEnd::saved) return;
    std::vector<AddressLine> book = loaded_.book;
    book.push_back(a);
    write(book, &a);
  }

  void edit() {
    typed_.clear();
    if (loaded_.rows.empty()) return;
    // The row's line is the index in file order; chosen_ itself would pick another address in the
    // book. Replacing the entry in place keeps its position in the file.
    const std::size_t line = loaded_.rows[chosen_].line;
    AddressLine a = loaded_.book[line];
    if (editAddress(form(), a) != FormEnd::saved) return;
    std::vector<AddressLine> book = loaded_.book;
    book[line] = a;
    write(book, &a);
  }

  void remove() {
    typed_.clear();
    if (loaded_.rows.empty()) return;
    const std::size_t line = loaded_.rows[chosen_].line;
    const int answer =
        alertBox("DELETE THE ADDRESS OF", loaded_.book[line].labelName, "", "(Y/N)", AlertWait::Answer);
    // Any answer other than Y, Esc included, keeps the address.
    if (answer != 'Y' && answer != 'y') return;
    std::vector<AddressLine> book = loaded_.book;
    book.erase(book.begin() + static_cast<long>(line));
    write(book, nullptr);
  }

  // F2: the names window; a chosen person's first address is shown, or a
  // new address begun for someone who has none. The window may delete a
  // person, and with them their addresses: the book is read again.
  void names() {
    typed_.clear();
    int field = 0;
    const std::uint16_t chosen = namesWindow(NamesWindowContext{names_, persons_, nameChanges_, field}, "");
    reload();
    // 0 means that no person was chosen; the reload above has been done by then in either case.
    if (chosen == 0) return;
    const std::string number = std::to_string(chosen);
    for (std::size_t k = 0; k < loaded_.rows.size(); ++k) {
      // Numbers are compared as text, so a number stored with leading zeros or blanks would not
      // match. The search runs in list order, which makes the first address the first by label
      // name.
      if (loaded_.book[loaded_.rows[k].line].number == number) {
        chosen_ = k;
        return;
      }
    }
    AddressLine a;
    a.number = number;
    add(a);
  }

  void print() {
    typed_.clear();
    const int answer = alertBox("PRINT:  1 MAILING LABELS   2 ADDRESS LIST", "3 PHONE LIST   4 BIRTHDAY LIST",
                                "TO " + settings().outputDevice, "(1-4, Esc: back)", AlertWait::Answer);
    AddressOutput what;
    switch (answer) {
      case '1':
        what = AddressOutput::labels;
        break;
      case '2':
        what = AddressOutput::addressList;
        break;
      case '3':
        what = AddressOutput::phoneList;
        break;
      case '4':
        what = AddressOutput::birthdayList;
        break;
      default:
        return;
    }
    int start = 1;
    if (what == AddressOutput::labels) {
      std::string text = "1";
      for (;;) {
        const KeyCode k = promptBox("MAILING LABELS",
                                    "START AT LABEL (1 TO 30, ACROSS THEN DOWN):", "(Esc: back)", text, 3);
        if (k == key::Esc) return;
        // Any other key that ends the prompt opens it again with the text typed so far.
        if (k != 0 && k != key::Enter) continue;
        start = std::atoi(text.c_str());
        // atoi stops at the first character that is not a digit and would read "5x" as 5, so the
        // text must consist of digits alone. An empty text gives 0 and is refused by the range.
        if (start >= 1 && start <= 30 && text.find_first_not_of("0123456789") == std::string::npos) break;
        ringBell();
      }
    }
    clearScreen();
    // The empty output name leaves printing to the setup's output device, the one named in the
    // menu box.
    const JobOutcome r = printOutput(loaded_, what, start, "");
    showMessage(r.ok ? "PRINTED" : "NOT PRINTED", r.message);
  }

  void importCards() {
    typed_.clear();
    std::string file;
    const KeyCode k = promptBox("IMPORT VCARDS", "NAME OF THE VCARD FILE TO READ:", "(Esc: back)", file, 41);
    if (k == key::Esc || file.empty()) return;
    // The function passed in is asked about a name that is not in the set, so the user decides
    // person by person, where the command line gives one answer for all.
    const JobOutcome r = importVcardFile(loaded_, names_, file, [](const std::string& name) {
      const int a = alertBox(name, "IS NOT IN THE DATA FILE SET.", "ADD AS A PERSON KNOWN BY NAME ONLY?",
                             "(Y/N)", AlertWait::Answer);
      return a == 'Y' || a == 'y';
    });
    // An import counts as one change, however many addresses it brought.
    if (r.ok) ++changes_;
    loaded_.people.load();
    loaded_.sort();
    showMessage(r.ok ? "IMPORTED" : "NOT IMPORTED", r.message);
  }

  void exportBook() {
    typed_.clear();
    std::string file = settings().baseName + ".VCF";
    const KeyCode k = promptBox("EXPORT", "FILE TO WRITE (.VCF VCARD, .CSV TABLE):", "(Esc: back)", file, 41);
    if (k == key::Esc || file.empty()) return;
    // The qualifier is needed: inside the class the plain name means this member function, which
    // hides the one that writes the file.
    const JobOutcome r = addresses::exportBook(loaded_, file);
    showMessage(r.ok ? "EXPORTED" : "NOT EXPORTED", r.message);
  }

  LoadedBook loaded_;
  NameIndex names_;
  PersonFile persons_;
  std::uint16_t nameChanges_ = 0;
  // Counts successful writes and imports, and is what run() returns; nameChanges_ is kept apart
  // and is not part of that number.
  int changes_ = 0;
  // Both are indexes into loaded_.rows: the row under the bar and the row on the first line of the
  // window.
  std::size_t chosen_ = 0, top_ = 0;
  std::string typed_;
};

}  // namespace

int runKinbookScreen() {
  BookScreen screen;
  return screen.run();
}

}  // namespace rw::addresses
