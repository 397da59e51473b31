// The names window: ten entries of the name index at a time, edited in
// place, added to, deleted from and picked from.
#include "entry/namesWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "entry/namesWindowParts.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/fieldReader.h"
#include "store/nameIndex.h"
#include "store/settings.h"
#include "store/tempFiles.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/screenImage.h"

namespace rw {
namespace {

// Each size is one more than the characters a field can show: 31 for the 30 places of a name, 12
// for 11, 2 for 1.
constexpr int kNameSize = 31, kDateSize = 12, kGroupSize = 2, kNumberSize = 6;
constexpr int kLastRow = kNamesFirstRow + kNamesRows - 1;  // 16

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
  for (int r = 3; r <= 12; ++r) {
    image.setText(9, r, std::string(30, '_'));
    image.setText(41, r, std::string(11, '_'));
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

// Each row adds three entries in the order name, birth date, group. The same column one row up or
// down is therefore 3 entries away, and F10 finds the row as entry / 3. The first row has no step
// up and the last none down. The empty entry at the end closes the table.
FieldTable buildTable() {
  FieldTable table;
  for (int r = 0; r < kNamesRows; ++r) {
    auto up = static_cast<std::int16_t>(r == 0 ? 0 : 3);
    auto down = static_cast<std::int16_t>(r == kNamesRows - 1 ? 0 : 3);
    auto row = static_cast<std::int16_t>(kNamesFirstRow + r);
    table.push_back({17, row, kNameSize, up, down});
    table.push_back({49, row, kDateSize, up, down});
    table.push_back({63, row, kGroupSize, up, down});
  }
  table.push_back({});
  return table;
}

const std::array<std::string_view, 10> kKeyLabels{"HELP", "", "FIND", "",    "",
                                                  "",     "", "SAVE", "ADD", "SELECT"};

bool isNonZeroNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10) != 0; }

class SavedArea {
 public:
  // Reads the screen as it is built, so it must be constructed before the panel is painted, or
  // restore would put the panel back instead of what lay under it.
  SavedArea() : cells_(60 * 14) {
    platform::video().readRect(kNamesLeft, kNamesTop, kNamesRight, kNamesBottom, cells_.data());
  }
  void restore() {
    platform::video().writeRect(kNamesLeft, kNamesTop, kNamesRight, kNamesBottom, cells_.data());
  }

 private:
  std::vector<platform::Cell> cells_;
};

}  // namespace

const ScreenImage& namesWindowImage() {
  static const ScreenImage image = buildImage();
  return image;
}

// The buffers follow the order of buildTable, entry for entry. They point into this object's own
// rows, so a copy of the state would still edit the rows of the first one.
NamesWindowState::NamesWindowState(Desk& d) : desk(d), table(buildTable()) {
  for (auto& row : rows) {
    buffers.push_back(&row.name);
    buffers.push_back(&row.birthDate);
    buffers.push_back(&row.group);
  }
}

// Starts reading at the first entry, from the cached index when it could be loaded and otherwise
// from the name file. The rest of the window asks useCache which of the two it is on, so both must
// be set up here together.
void NamesWindowState::openReader() {
  closeFile();
  useCache = desk.names.loadNameCache() == 1;
  if (!useCache) file = platform::DosFile::open(settings().nameFile, "r");
  setReadPosition(0);
}

void NamesWindowState::closeFile() {
  if (file) file->close();
  file.reset();
}

// Reads the next entry and moves the read position past it. The birth date and group pass through
// the desk's own entry fields, which are therefore overwritten by each entry read, also by those a
// search skips.
bool NamesWindowState::readEntry(std::string& name, std::string& number, std::string& birthDate,
                                 std::string& group) {
  std::string& entryBirthDate = desk.names.entryBirthDate;
  std::string& entryGroup = desk.names.entryGroup;
  int last;
  if (useCache) {
    FileCache& cache = desk.names.cache();
    if (!cache.loaded()) return false;
    readCachedField(cache, name, kNameSize);
    readCachedField(cache, number, kNumberSize);
    readCachedField(cache, entryBirthDate, kDateSize);
    last = readCachedField(cache, entryGroup, kGroupSize);
  } else if (file) {
    readField(name, kNameSize, *file);
    readField(number, kNumberSize, *file);
    last = readField(entryBirthDate, kDateSize, *file);
    entryGroup.clear();
    // A line may stop after the birth date. Only a bar says that a group follows; reading on
    // regardless would take the start of the next line for it.
    if (last == kFieldBar) last = readField(entryGroup, kGroupSize, *file);
  } else {
    return false;
  }
  if (last == kFieldEnd) return false;
  birthDate = entryBirthDate;
  group = entryGroup;
  return true;
}

long NamesWindowState::readPosition() {
  if (useCache) return static_cast<long>(desk.names.cache().position);
  if (file) return file->tell();
  return 0;
}

// A negative position becomes 0. In the cache a position beyond the text stops at its last byte:
// with 500 bytes, 900 becomes 499.
void NamesWindowState::setReadPosition(long position) {
  if (useCache) {
    FileCache& cache = desk.names.cache();
    std::size_t last = cache.text.empty() ? 0 : cache.text.size() - 1;
    cache.position = std::min(static_cast<std::size_t>(position < 0 ? 0 : position), last);
  } else if (file) {
    file->seek(position < 0 ? 0 : position);
  }
}

void NamesWindowState::toEnd() {
  if (useCache) {
    FileCache& cache = desk.names.cache();
    cache.position = cache.text.empty() ? 0 : cache.text.size() - 1;  // on the closing 0 byte
  } else if (file) {
    file->seekEnd();
  }
}

// Fills the row at nextRow, on the screen and in the state, and moves nextRow on. The values are
// stored as loaded values too, so a row just shown does not count as edited. Once the page is
// full, a call does nothing.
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
  // Always five characters wide: 42 prints as three blanks and 42, and an empty number wipes the
  // one that stood there before.
  std::snprintf(shown, sizeof shown, "%5.5s", number.c_str());
  consolePrint(shown);
  gotoXY(17, screenRow);
  showFieldValue(name, kNameSize);
  gotoXY(49, screenRow);
  showFieldValue(birthDate, kDateSize);
  gotoXY(63, screenRow);
  showFieldValue(group, kGroupSize);
  ++w.nextRow;
}

// Moves the read position n lines back, or to the start when there are fewer. With the lines A, B
// and C of two bytes each and the position at 6, one line back needs two newlines: those at 5 and
// 3, which gives 4, the start of C.
void backUpLines(NamesWindowState& w, int n) {
  long pos = w.readPosition();
  if (pos <= 0 || n <= 0) return;
  // The position normally stands at the start of a line, so the newline just
  // before it ends the previous line: n lines back is the (n + 1)-th newline.
  // At the end of a last line without a newline, the n-th is enough.
  auto backFrom = [&](auto byteAt) {
    int wanted = byteAt(pos - 1) == '\n' ? n + 1 : n;
    int seen = 0;
    for (long i = pos - 1; i >= 0; --i) {
      if (byteAt(i) == '\n' && ++seen == wanted) return i + 1;
    }
    return 0L;
  };
  if (w.useCache) {
    const std::string& text = w.desk.names.cache().text;
    w.setReadPosition(backFrom([&](long i) { return text[static_cast<std::size_t>(i)]; }));
    return;
  }
  if (!w.file) return;
  // Step back through the bytes on disk (lines end with CR LF there), a
  // block at a time.
  auto raw = platform::DosFile::open(settings().nameFile, "rb");
  if (!raw) return;
  constexpr long kBlock = 4096;
  std::string block;
  long blockStart = pos;
  // Loads the block that ends at byte i whenever i falls before the one held, so it only suits a
  // walk towards the start. From position 10000 the blocks begin at 5904, 1808 and 0.
  auto byteAt = [&](long i) -> char {
    if (i < blockStart) {
      long start = std::max(0L, i - kBlock + 1);
      block.assign(static_cast<std::size_t>(i - start + 1), '\0');
      raw->seek(start);
      std::size_t got = raw->read(block.data(), block.size());
      block.resize(got);
      blockStart = start;
    }
    std::size_t at = static_cast<std::size_t>(i - blockStart);
    // Bytes a short read did not deliver count as 0, which is never taken for a line end.
    return at < block.size() ? block[at] : '\0';
  };
  long target = backFrom(byteAt);
  raw->close();
  w.setReadPosition(target);
}

// More than a test: a call that finds an edited row also adds one to changeCount, however many
// rows were edited, since it stops at the first. Rows without a number are new names and are left
// to rowsAdded.
int rowsEdited(NamesWindowState& w) {
  for (const ListRow& row : w.rows) {
    if (row.number.empty()) continue;
    if (row.group != row.loadedGroup || row.name != row.loadedName || row.birthDate != row.loadedBirthDate) {
      ++w.desk.changeCount;
      return 1;
    }
  }
  return 0;
}

// A name without a number marks a new person. A birth date or group typed into a row without a
// name does not count.
int rowsAdded(const NamesWindowState& w) {
  for (const ListRow& row : w.rows) {
    if (!row.name.empty() && row.number.empty()) return 1;
  }
  return 0;
}

// Picks its rows by the same test as rowsAdded, so rows that already have a number are not
// appended a second time.
void addRowNames(NamesWindowState& w) {
  for (ListRow& row : w.rows) {
    if (!row.name.empty() && row.number.empty())
      w.desk.names.appendName(row.name, row.number, row.birthDate, row.group);
  }
}

// Writes the row as it stands on the screen in place of its old entry, or writes nothing when the
// name was blanked, which drops the entry from the new index.
void writeEditedEntry(NamesWindowState& w, platform::DosFile& file, const std::string& name,
                      std::string& number, const std::string& birthDate, const std::string& group) {
  if (number.empty()) return;
  if (!name.empty()) {
    file.printf("%s|%s|%s|%s\n", name.c_str(), number.c_str(), birthDate.c_str(), group.c_str());
    return;
  }
  // A blanked name deletes the person; the form must not keep showing them.
  if (number == w.desk.person.number) {
    w.desk.person.name.clear();
    w.desk.person.number.clear();
  }
  deletePerson(w.desk, number);
  // Without a number the deleted row is passed over when namesWindow looks for an entry to show
  // the page from again.
  number.clear();
}

// Copies the index entry by entry into a temporary file, putting the rows on the screen in place
// of the entries with the same number, and then swaps the files. Matching by number means that it
// does not matter where in the index the page was read. If either file cannot be opened, the index
// stays as it was.
void rewriteNameIndex(NamesWindowState& w) {
  const std::string& nameFile = settings().nameFile;
  auto in = platform::DosFile::open(nameFile, "r");
  if (!in) return;
  auto out = createTempFile("NAME.TMP", nameFile);
  if (!out) {
    in->close();
    return;
  }
  std::string& birthDate = w.desk.names.entryBirthDate;
  std::string& group = w.desk.names.entryGroup;
  for (;;) {
    std::string name, number;
    readField(name, kNameSize, *in);
    int last = readField(number, kNumberSize, *in);
    if (last != kFieldEnd) {
      last = readField(birthDate, kDateSize, *in);
    } else {
      // These strings belong to the desk and outlive the pass, so a field that is not read must be
      // emptied or it would keep the previous entry's value.
      birthDate.clear();
    }
    group.clear();
    if (last == kFieldBar) last = readField(group, kGroupSize, *in);
    // A last entry without its newline is still an entry; only a read that
    // finds nothing at all ends the index.
    if (last == kFieldEnd && number.empty()) break;
    ListRow* shown = nullptr;
    for (ListRow& row : w.rows) {
      if (!row.number.empty() && row.number == number) {
        shown = &row;
        break;
      }
    }
    if (shown) {
      writeEditedEntry(w, *out, shown->name, shown->number, shown->birthDate, shown->group);
    } else {
      out->printf("%s|%s|%s|%s\n", name.c_str(), number.c_str(), birthDate.c_str(), group.c_str());
    }
    // The last entry had no newline; it has been written with one, and there is nothing more to
    // read.
    if (last == kFieldEnd) break;
  }
  in->close();
  // A temporary file cut short by a full disk must not replace the index.
  if (!out->close()) {
    platform::dos().remove("NAME.TMP");
    // Standard output in text mode: line ends leave as CR LF.
    stdoutPrint("\r\n\r\nTEMPORARY FILE CREATION ERROR!\r\n\r\nUNABLE TO WRITE NAME.TMP\r\n\r\n");
    waitForEnter();
    stdoutPrint("\r\n\r\n");
    return;
  }
  out.reset();
  replaceFile("NAME.TMP", nameFile);
}

// Works in steps. Fill reads entries from the read position into the rows, Navigate lets the user
// edit them, and Save writes what the edited and added flags ask for and falls through to Fill.
// Keys that only move set the read position and go to Save with both flags 0, which merely refills
// the page. Returns the chosen person's number, or 0 when none was chosen.
std::uint16_t namesWindow(Desk& desk, const std::string& startText) {
  NamesWindowState w(desk);
  w.openReader();
  desk.currentField = 0;
  if (!startText.empty()) {
    w.searchText = startText;
    w.searchPending = 1;
  }

  SavedArea saved;
  showKeyBar(kKeyLabels);
  const ScreenImage& image = namesWindowImage();
  paintPanel(kNamesLeft, kNamesTop, kNamesRight, kNamesBottom, image.bytes);

  auto leave = [&](std::uint16_t result) {
    w.closeFile();
    saved.restore();
    return result;
  };

  enum class Step { Fill, Navigate, Save };
  Step step = Step::Fill;
  std::string answer;
  for (;;) {
    if (step == Step::Save) {
      if (w.added == 1) addRowNames(w);
      if (w.edited == 1) {
        rewriteNameIndex(w);
        // The cache still holds the index from before the rewrite; openReader below must load it
        // afresh.
        desk.names.releaseNameCache();
      }
      if (w.added == 1 || w.edited == 1) {
        w.openReader();
        w.nextRow = kNamesFirstRow;
        w.edited = w.added = w.searchPending = 0;
        w.searchText.clear();
        // Show the saved page again, from its first entry still in the index.
        for (const ListRow& row : w.rows) {
          if (!row.number.empty()) {
            w.searchText = row.number;
            break;
          }
        }
        if (!w.searchText.empty()) {
          w.searchPending = 1;
        } else {
          desk.currentField = 0;
        }
      }
      step = Step::Fill;
    }

    if (step == Step::Fill) {
      while (w.nextRow <= kLastRow) {
        std::string name, number, birthDate, group;
        if (!w.readEntry(name, number, birthDate, group)) {
          while (w.nextRow <= kLastRow) showListRow(w, "", "", "", "");
          // Still pending means that no entry matched and the page is blank. With the position
          // back at the start, PgDn brings up the first page.
          if (w.searchPending == 1) {
            answer.clear();
            promptBox("No matches for:", w.searchText, "Type <ENTER> to continue", answer, 2);
            w.toStart();
            desk.currentField = 0;
          }
          w.searchPending = 0;
          break;
        }
        if (w.searchPending == 1 && !w.searchText.empty()) {
          // Entries before the match are skipped without using up a row. The first match ends the
          // search, so the rows after it show whatever follows in the index, matching or not.
          if (namesMatch(w.searchText, name) == 0 && w.searchText != number) continue;
          w.searchPending = 0;
        }
        showListRow(w, name, number, birthDate, group);
      }
      step = Step::Navigate;
    }

    // The page is full: edit it.
    w.nextRow = kNamesFirstRow;
    KeyCode key = navigateForm(desk, w.table, w.buffers, desk.currentField, 1);
    // Esc comes before the save question, so edits on the page are dropped without asking.
    if (key == key::Esc) return leave(0);

    // F8 is itself the order to save and needs no question. After a yes the key pressed is not
    // carried out: PgDn on an edited page saves and shows that page again, and must be pressed
    // once more to move on.
    if (key != key::F8 && (rowsEdited(w) || rowsAdded(w))) {
      editorState().forceUppercase = 1;
      answer = "Y";
      promptBox("", "Save changes?", "", answer, 2);
      editorState().forceUppercase = 0;
      if (answer == "Y") {
        if (rowsEdited(w)) w.edited = 1;
        if (rowsAdded(w)) w.added = 1;
        // Save replaces the index file, so the reader must let go of it first.
        w.closeFile();
        step = Step::Save;
        continue;
      }
    }

    switch (key) {
      case key::Up:
        // The read position stands after the last row shown. With entries 31 to 40 on the page it
        // is at 41, so 11 lines back starts the new page at 30, one entry earlier.
        backUpLines(w, 11);
        step = Step::Save;
        break;
      case key::Down:
        // From 41, 9 lines back gives 32, so the page moves on by one entry.
        backUpLines(w, 9);
        step = Step::Save;
        break;
      case key::Home:
        w.toStart();
        step = Step::Save;
        break;
      case key::End:
        w.toEnd();
        // Ten lines back from the end fills the page with the last ten entries.
        backUpLines(w, 10);
        step = Step::Save;
        break;
      case key::PgUp:
        // Twice the page: from 41 back to 21, so that 21 to 30 are shown.
        backUpLines(w, 20);
        desk.currentField = 0;
        step = Step::Save;
        break;
      case key::PgDn:
        // The read position already stands at the next page, so only the cursor is moved.
        desk.currentField = 0;
        step = Step::Save;
        break;
      case key::F1:
        showHelp("NAMES.HLP");
        step = Step::Navigate;
        break;
      case key::F3: {
        // A number here comes from the caller or from a save that showed its page again, so it is
        // not offered as the text to look for.
        if (isNonZeroNumber(w.searchText)) w.searchText.clear();
        std::string previous = w.searchText;
        editorState().forceUppercase = 1;
        KeyCode k =
            promptBox("FIND A NAME", "", "Enter a name, partial name, or number", w.searchText, kNameSize);
        editorState().forceUppercase = 0;
        if (k == key::Esc) w.searchText.clear();
        if (k == key::Esc || w.searchText.empty()) {
          step = Step::Navigate;
          break;
        }
        // The same text again searches on from below the page and so finds the next match; a new
        // text starts from the first entry.
        if (w.searchText != previous) {
          w.toStart();
          desk.currentField = 0;
        }
        w.searchPending = 1;
        step = Step::Save;
        break;
      }
      case key::F5:
      case key::F6:
      case key::F7:
        w.openReader();
        w.nextRow = kNamesFirstRow;
        w.searchPending = 0;
        desk.currentField = 0;
        w.searchText.clear();
        step = Step::Save;
        break;
      case key::F8:
        if (rowsEdited(w)) w.edited = 1;
        if (rowsAdded(w)) w.added = 1;
        if (w.edited == 0 && w.added == 0) {
          step = Step::Navigate;
        } else {
          w.closeFile();
          step = Step::Save;
        }
        break;
      case key::F9:
        // At the end there is nothing to read, so Fill leaves ten empty rows for new names. No
        // search is pending after a page was filled, so this does not report a missing match.
        w.toEnd();
        desk.currentField = 0;
        step = Step::Save;
        break;
      case key::F10: {
        // Any of the three fields selects its row: entries 12, 13 and 14 all give row 4.
        int row = desk.currentField / 3;
        if (row < 0 || row >= kNamesRows) row = 0;
        // An empty row has no number and gives 0, the same answer as Esc.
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
