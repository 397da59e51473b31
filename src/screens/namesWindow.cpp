// The names window: ten entries of the name index at a time, edited in
// place, added to, deleted from and picked from.
#include "screens/namesWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "screens/deletePerson.h"
#include "screens/namesWindowParts.h"
#include "screens/newName.h"
#include "store/changeJournal.h"
#include "store/nameIndex.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/savedArea.h"
#include "toolkit/screenImage.h"

namespace rw {
namespace {

constexpr int kLastRow = kNamesFirstRow + kNamesRows - 1;  // 16

// Draws the empty window: frame, headings and ten rows of blank fields. The strings in text count
// from 0, while the image's rows and columns count from 1, so text[1] is image row 2, the heading
// row.
ScreenImage buildImage() {
  std::vector<std::string> text(14, std::string(60, ' '));
  std::string top = "█", bottom = "█", blank = "█" + std::string(58, ' ') + "█";
  for (int i = 0; i < 58; ++i) {
    top += "▀";
    bottom += "▄";
  }
  top += "█";
  bottom += "█";
  text[0] = top;
  text[13] = bottom;
  for (int r = 1; r <= 12; ++r) text[r] = blank;
  ScreenImage image = ScreenImage::fromText(60, text, attribute(Colour::White, Colour::Blue));
  // Image columns are screen columns less 8.
  image.setAttr(2, 2, 59, 2, attribute(Colour::LightBlue, Colour::Blue));
  image.setText(21, 2, "NAME");
  image.setText(44, 2, "BORN");
  image.setText(53, 2, "GROUP");
  image.setAttr(21, 2, 24, 2, attribute(Colour::White, Colour::Blue));
  image.setAttr(44, 2, 47, 2, attribute(Colour::White, Colour::Blue));
  image.setAttr(53, 2, 57, 2, attribute(Colour::White, Colour::Blue));
  // Image rows 3 to 12 are screen rows 7 to 16. The field columns 9, 41 and 55 are the table's 17,
  // 49 and 63 less 8; moving a field means changing this loop, buildTable and showListRow
  // together.
  for (int r = 3; r <= 12; ++r) {
    image.setText(9, r, std::string(kNameLen, '_'));
    image.setText(41, r, std::string(kDateLen, '_'));
    image.setText(55, r, "_");
    image.setAttr(2, r, 8, r, attribute(Colour::LightBlue, Colour::Blue));
    image.setAttr(9, r, 38, r, attribute(Colour::LightGrey, Colour::Red));
    image.setAttr(39, r, 40, r, attribute(Colour::LightGrey, Colour::Blue));
    image.setAttr(41, r, 51, r, attribute(Colour::LightGrey, Colour::Red));
    image.setAttr(52, r, 54, r, attribute(Colour::LightGrey, Colour::Blue));
    image.setAttr(55, r, 55, r, attribute(Colour::LightGrey, Colour::Red));
    image.setAttr(56, r, 59, r, attribute(Colour::LightGrey, Colour::Blue));
  }
  image.setAttr(2, 13, 59, 13, attribute(Colour::LightBlue, Colour::Blue));
  return image;
}

// Each row gives three entries, name, date and group, in the order of the buffers. A jump of 3
// therefore keeps to the same column in the next row, and F10 finds the row by dividing the field
// by 3.
FieldTable buildTable() {
  FieldTable table;
  for (int r = 0; r < kNamesRows; ++r) {
    auto up = static_cast<std::int16_t>(r == 0 ? 0 : 3);
    auto down = static_cast<std::int16_t>(r == kNamesRows - 1 ? 0 : 3);
    auto row = static_cast<std::int16_t>(kNamesFirstRow + r);
    table.push_back(recordField(FieldUse::name, 17, row, up, down));
    table.push_back(recordField(FieldUse::date, 49, row, up, down));
    table.push_back(recordField(FieldUse::group, 63, row, up, down));
  }
  table.push_back(kTableEnd);
  return table;
}

const std::array<std::string_view, 10> kKeyLabels{"HELP", "", "FIND", "",    "",
                                                  "",     "", "SAVE", "ADD", "SELECT"};

// Goes by the leading digits: "12" passes, while a name or "0" reads as zero and does not.
bool isNonZeroNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10) != 0; }

}  // namespace

// The image is built at the first call and shared by later ones.
const ScreenImage& namesWindowImage() {
  static const ScreenImage image = buildImage();
  return image;
}

// The buffers point into this object's own rows, so what the navigator edits is the row itself.
// They hold only while the rows stay where they are.
NamesWindowState::NamesWindowState(const NamesWindowContext& c) : context(c), table(buildTable()) {
  for (auto& row : rows) {
    buffers.push_back(&row.name);
    buffers.push_back(&row.birthDate);
    buffers.push_back(&row.group);
  }
}

// Puts one entry into the next free row, both in memory and on the screen. The loaded copies are
// what rowsEdited compares with later, and an empty number marks a row without an entry. Moving
// nextRow on is what ends the filling loop; past the last row the call does nothing.
void showListRow(NamesWindowState& w, const std::string& name, const std::string& number,
                 const std::string& birthDate, const std::string& group) {
  if (w.nextRow < kNamesFirstRow || w.nextRow > kLastRow) return;
  int screenRow = w.nextRow;
  ListRow& row = w.rows[static_cast<std::size_t>(screenRow - kNamesFirstRow)];
  row.name = row.loadedName = name;
  row.birthDate = row.loadedBirthDate = birthDate;
  row.group = row.loadedGroup = group;
  row.number = number;

  setTextAttribute(!monochrome() ? attribute(Colour::White, Colour::Blue) : kNormalAttr);
  gotoXY(11, screenRow);
  char shown[16];
  // At most five characters, set to the right: "12" becomes three blanks and 12.
  std::snprintf(shown, sizeof shown, "%5.5s", number.c_str());
  consolePrint(shown);
  gotoXY(17, screenRow);
  showFieldValue(name, kNameFieldSize);
  gotoXY(49, screenRow);
  showFieldValue(birthDate, kDateFieldSize);
  gotoXY(63, screenRow);
  showFieldValue(group, kGroupFieldSize);
  ++w.nextRow;
}

// Rows without a number are left to rowsAdded. This is more than a question: each call that finds
// an edit also raises the caller's changeCount.
bool rowsEdited(NamesWindowState& w) {
  for (const ListRow& row : w.rows) {
    if (row.number.empty()) continue;
    if (row.group != row.loadedGroup || row.name != row.loadedName || row.birthDate != row.loadedBirthDate) {
      ++w.context.changeCount;
      return true;
    }
  }
  return false;
}

// A row counts as added only with a name; a date or group typed alone is passed over.
bool rowsAdded(const NamesWindowState& w) {
  for (const ListRow& row : w.rows) {
    if (!row.name.empty() && row.number.empty()) return true;
  }
  return false;
}

// Gives each new name its number. The row's loaded values stay blank, so if other rows were edited
// too, saveEditedRows afterwards takes this row for an edited one and writes the same values
// again.
void addRowNames(NamesWindowState& w) {
  for (ListRow& row : w.rows) {
    // addNewName tells what failed; the row then keeps no number.
    if (!row.name.empty() && row.number.empty())
      (void)addNewName(w.context.names, row.name, row.number, row.birthDate, row.group,
                       &w.context.changeCount);
  }
}

// Carries the edited rows into the name index in one pass, matching lines to rows by number. A
// changed row rewrites its line; a row whose name was blanked deletes the person from the other
// files first and then drops the line.
void saveEditedRows(NamesWindowState& w) {
  // A deletion spans every file of the set: it is recorded before its first
  // file changes, so that a run killed half way is finished at the next start.
  PendingDeletions deletions(settings().baseName);
  bool deletionsWhole = true;
  WrittenText index;
  Outcome saved = rewriteNameIndex(
      [&](NameEntry& entry, const NameLineRead& read) {
        // Lines that are no entry, have fewer than two fields or lack a number pass through as
        // they stand.
        if (read.kind != NameLine::entry || read.fields < 2 || entry.number.empty()) return LineEdit::keep;
        ListRow* shown = nullptr;
        for (ListRow& row : w.rows) {
          if (!row.number.empty() && row.number == entry.number) {
            shown = &row;
            break;
          }
        }
        // A row shown but not edited keeps its line as it stands.
        if (!shown || (shown->name == shown->loadedName && shown->birthDate == shown->loadedBirthDate &&
                       shown->group == shown->loadedGroup))
          return LineEdit::keep;
        if (!shown->name.empty()) {
          entry = {shown->name, shown->number, shown->birthDate, shown->group};
          return LineEdit::rewrite;
        }
        // Not recorded: the person stays, whole.
        const Outcome recorded = deletions.add(shown->number);
        tellOutcome(recorded);
        if (!recorded) {
          deletionsWhole = false;
          return LineEdit::keep;
        }
        // A blanked name deletes the person; the form must not keep showing them.
        if (w.context.formNumber && shown->number == *w.context.formNumber) {
          if (w.context.formName) w.context.formName->clear();
          w.context.formNumber->clear();
        }
        // A failure here still drops the index line, but the deletions are then not ended as
        // whole.
        if (deletePerson(w.context.persons, shown->number) != 0) deletionsWhole = false;
        // With the number gone, the search for the first entry still in the index passes this row
        // by.
        shown->number.clear();
        return LineEdit::drop;
      },
      &index);
  tellOutcome(saved);
  // The name cache takes the new index, as a load of the file would give it.
  w.context.names.keepWrittenText(index);
  // Ended only after the index is written, since the index line is part of the deletion too.
  deletions.end(deletionsWhole && saved.ok());
  // The space check, the Ctrl+Z refusal and the replacement have their
  // own words above; the index's own temporary file and its read are said here.
  if (!tellTempFileFailure(saved, "NAME.TMP") && saved == Happened::noFile) {
    // Standard output in text mode: line ends leave as CR LF.
    stdoutPrint("\r\n\r\nUNABLE TO READ THE NAME INDEX\r\n\r\n");
    waitForEnter();
    stdoutPrint("\r\n\r\n");
  }
}

// Runs the window until Esc, which returns 0, or F10, which returns the number of the chosen row.
// Each round may save, then fills the page from the reader's position, then lets the user edit it.
// The reader stands just after the last entry shown, and the scrolling keys work by moving it
// before the next fill.
std::uint16_t namesWindow(const NamesWindowContext& context, const std::string& startText) {
  NamesWindowState w(context);
  w.reader.open(context.names);
  context.currentField = 0;
  if (!startText.empty()) {
    w.searchText = startText;
    w.searchPending = true;
  }

  const SavedArea saved(kNamesLeft, kNamesTop, kNamesRight, kNamesBottom);
  showKeyBar(kKeyLabels);
  const ScreenImage& image = namesWindowImage();
  paintPanel(kNamesLeft, kNamesTop, kNamesRight, kNamesBottom, image.bytes);

  // Both ways out pass through here, so the reader is closed and the screen under the window comes
  // back.
  auto leave = [&](std::uint16_t result) {
    w.reader.close();
    saved.restore();
    return result;
  };

  // Save with nothing marked as edited or added falls straight through to Fill, which is why keys
  // that only move the page choose it.
  enum class Step { Fill, Navigate, Save };
  Step step = Step::Fill;
  std::string answer;
  for (;;) {
    if (step == Step::Save) {
      // Additions go first, so new rows have their numbers before the index is rewritten.
      if (w.added) addRowNames(w);
      if (w.edited) saveEditedRows(w);
      if (w.added || w.edited) {
        // The reader was closed before the save and the index may have changed, so reading starts
        // afresh.
        w.reader.open(context.names);
        w.nextRow = kNamesFirstRow;
        w.edited = w.added = w.searchPending = false;
        w.searchText.clear();
        // Show the saved page again, from its first entry still in the index.
        for (const ListRow& row : w.rows) {
          if (!row.number.empty()) {
            // The number goes through the ordinary search, which brings the page back with that
            // entry on top.
            w.searchText = row.number;
            break;
          }
        }
        if (!w.searchText.empty()) {
          w.searchPending = true;
        } else {
          context.currentField = 0;
        }
      }
      step = Step::Fill;
    }

    if (step == Step::Fill) {
      // Where the name cache's index shows the entries before a match, they are not read one by one.
      if (w.searchPending && !w.searchText.empty()) w.reader.skipToward(w.searchText);
      while (w.nextRow <= kLastRow) {
        NameEntry e;
        // At the end of the index the remaining rows are blanked, which also clears what an
        // earlier page left there. If a search was still open, nothing matched, and the reader
        // goes back to the start for the next fill.
        if (!w.reader.readEntry(e)) {
          while (w.nextRow <= kLastRow) showListRow(w, "", "", "", "");
          if (w.searchPending) {
            answer.clear();
            promptBox("No matches for:", w.searchText, "Type <ENTER> to continue", answer, 2);
            w.reader.toStart();
            context.currentField = 0;
          }
          w.searchPending = false;
          break;
        }
        if (w.searchPending && !w.searchText.empty()) {
          // An entry is taken when its name matches or its number is the same text: "12" finds
          // number 12 but not number 120 by its number. Once one is found the search is over, and
          // the entries after it follow unfiltered.
          if (namesMatch(w.searchText, e.name) == 0 && w.searchText != e.number) continue;
          w.searchPending = false;
        }
        showListRow(w, e.name, e.number, e.birthDate, e.group);
      }
      step = Step::Navigate;
    }

    // The page is full: edit it.
    w.nextRow = kNamesFirstRow;
    KeyCode key = navigateForm(context.names, context.currentField, w.table, w.buffers, context.currentField,
                               FormMode::leaveAtEdges, {}, nullptr, &context.changeCount);
    if (key == key::Esc) return leave(0);

    // F8 is itself the order to save, so it is not asked about. After "Y" the key pressed is
    // dropped: PgDn saves and shows the same page again. After any other answer the key acts, and
    // a key that refills the page loses the edits.
    if (key != key::F8 && (rowsEdited(w) || rowsAdded(w))) {
      editorState().forceUppercase = true;
      answer = "Y";
      promptBox("", "Save changes?", "", answer, 2);
      editorState().forceUppercase = false;
      if (answer == "Y") {
        if (rowsEdited(w)) w.edited = true;
        if (rowsAdded(w)) w.added = true;
        w.reader.close();
        step = Step::Save;
        continue;
      }
    }

    switch (key) {
      case key::Up:
        // With entries 21 to 30 shown the reader stands before 31; 11 back makes 20 the new first
        // row.
        w.reader.backUpLines(11);
        step = Step::Save;
        break;
      case key::Down:
        // From the same place, 9 back makes 22 the first row, one further down.
        w.reader.backUpLines(9);
        step = Step::Save;
        break;
      case key::Home:
        w.reader.toStart();
        step = Step::Save;
        break;
      case key::End:
        w.reader.toEnd();
        // Ten back from the end fills the window with the last ten.
        w.reader.backUpLines(10);
        step = Step::Save;
        break;
      case key::PgUp:
        // Ten for the page shown and ten for the one before it: 21 to 30 gives way to 11 to 20.
        // PgDn needs no move, as the reader already stands at the next page.
        w.reader.backUpLines(20);
        context.currentField = 0;
        step = Step::Save;
        break;
      case key::PgDn:
        context.currentField = 0;
        step = Step::Save;
        break;
      case key::F1:
        showHelp("NAMES.HLP");
        step = Step::Navigate;
        break;
      case key::F3: {
        // A number is not offered again, whether it was typed or left by the save step; a name is.
        if (isNonZeroNumber(w.searchText)) w.searchText.clear();
        std::string previous = w.searchText;
        editorState().forceUppercase = true;
        KeyCode k = promptBox("FIND A NAME", "", "Enter a name, partial name, or number", w.searchText,
                              kNameFieldSize);
        editorState().forceUppercase = false;
        if (k == key::Esc) w.searchText.clear();
        if (k == key::Esc || w.searchText.empty()) {
          step = Step::Navigate;
          break;
        }
        // The same text again searches on from after the page shown, so repeating F3 finds later
        // matches. A new text starts from the top.
        if (w.searchText != previous) {
          w.reader.toStart();
          context.currentField = 0;
        }
        w.searchPending = true;
        step = Step::Save;
        break;
      }
      case key::F5:
      case key::F6:
      case key::F7:
        // These three keys drop the search and fill the page from a newly opened reader.
        w.reader.open(context.names);
        w.nextRow = kNamesFirstRow;
        w.searchPending = false;
        context.currentField = 0;
        w.searchText.clear();
        step = Step::Save;
        break;
      case key::F8:
        if (rowsEdited(w)) w.edited = true;
        if (rowsAdded(w)) w.added = true;
        if (!w.edited && !w.added) {
          step = Step::Navigate;
        } else {
          // Closed while the files are rewritten; the save step opens it again.
          w.reader.close();
          step = Step::Save;
        }
        break;
      case key::F9:
        // With nothing left to read the fill gives ten blank rows, and names typed there count as
        // added.
        w.reader.toEnd();
        context.currentField = 0;
        step = Step::Save;
        break;
      case key::F10: {
        // Field 7 is in row 7 / 3 = 2, the third one shown. A field outside the table picks the
        // first row.
        int row = context.currentField / 3;
        if (row < 0 || row >= kNamesRows) row = 0;
        // A blank row has no number and gives 0, the same result as Esc.
        long n = std::strtol(w.rows[static_cast<std::size_t>(row)].number.c_str(), nullptr, 10);
        return leave(static_cast<std::uint16_t>(n));
      }
      default:
        step = Step::Navigate;
        break;
    }
  }
}

}  // namespace rw
