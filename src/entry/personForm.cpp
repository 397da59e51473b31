/*
 * Builds the person form's fixed image, field table and key labels, and moves the current person
 * between the record file, the name index and the screen. The table, the buffer list and the
 * image's underscored blanks describe the same 31 fields, so a change to one must be carried into
 * the others. loadPerson fills desk.person from the number it holds and keeps a snapshot in the
 * PersonFormState; personChanged compares against it, so a load has to come first. paintPersonForm
 * repaints the whole screen, so tellCaseTwins must write its line afterwards.
 */
#include "entry/personForm.h"

#include <cstdlib>
#include <vector>

#include "store/caseTwins.h"
#include "store/personFields.h"
#include "store/settings.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/keyBar.h"
#include "toolkit/screenImage.h"

namespace rw {
namespace {

// The 23 fields a .GEN record carries besides the number, in line order,
// which is the order the saved copy keeps them in.
template <class Record, class Each>
void forEachRecordField(Record& p, Each each) {
  // Index 1, the number, is skipped and the rest shift down by two: index 2 goes to slot 0, index
  // 24 to slot 22, the last of savedCopy.
  for (const PersonField& f : personFields())
    if (f.index > 1) each(static_cast<std::size_t>(f.index - 2), f.value(p));
}

// Leading digits as a number; anything else gives 0.
long numberValue(const std::string& text) {
  // Empty text gives 0 and "12a" gives 12, so leading zeros or trailing characters do not affect
  // comparisons made on the result.
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000000) break;  // the field holds five digits; stop long before overflow
  }
  return n;
}

ScreenImage buildImage() {
  // Entry r - 1 is screen row r. The padding puts each blank at the column the field table uses,
  // so moving a label means changing the k...Col constants too.
  const std::vector<std::string> rows = {
      "                              GENEALOGICAL INFORMATION",
      "",
      "         NAME ______________________________   NUMBER _____",
      "",
      "     PLACE OF BIRTH ________________________   DATE OF BIRTH ___________",
      "     PLACE OF DEATH ________________________   DATE OF DEATH ___________",
      "       MOTHER ______________________________   NUMBER _____",
      "       FATHER ______________________________   NUMBER _____",
      "    SPOUSE #1 ______________________________   NUMBER _____",
      "  PLACE OF MARRIAGE ________________________   DATE ___________",
      "    SPOUSE #2 ______________________________   NUMBER _____",
      "  PLACE OF MARRIAGE ________________________   DATE ___________",
      "    SPOUSE #3 ______________________________   NUMBER _____",
      "  PLACE OF MARRIAGE ________________________   DATE ___________",
      "    SPOUSE #4 ______________________________   NUMBER _____",
      "  PLACE OF MARRIAGE ________________________   DATE ___________",
      "                                               _______________________________",
      "                                               _______________________________",
      "                                               _______________________________",
      "                                               _______________________________",
      "                                               _______________________________",
      "",
      "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
      "",
      "",
  };
  ScreenImage image = ScreenImage::fromText(80, rows, attribute(Colour::LightGrey, Colour::Blue));
  image.setAttr(1, 1, 30, 1, attribute(Colour::White, Colour::LightGrey));
  image.setAttr(31, 1, 80, 1, kReverseAttr);
  // The panel's first cells, from row 2 into row 3, are black on blue.
  image.setAttr(2, 2, 79, 2, attribute(Colour::Black, Colour::Blue));
  image.setAttr(2, 3, 9, 3, attribute(Colour::Black, Colour::Blue));
  // Foreground and background are the same grey, so these edge cells look solid whatever character
  // they hold. The next calls repaint some of them, so the order matters.
  image.setAttr(1, 2, 1, 22, attribute(Colour::LightGrey, Colour::LightGrey));
  image.setAttr(80, 2, 80, 22, attribute(Colour::LightGrey, Colour::LightGrey));
  image.setAttr(1, 2, 1, 3, kReverseAttr);
  image.setAttr(80, 2, 80, 2, kReverseAttr);
  // Turns each underscore into a red input cell. A byte offset plus one equals the screen column
  // only because rows 3 to 21 are plain ASCII; the bar in row 23 is not.
  for (int r = 3; r <= 21; ++r) {
    const std::string& text = rows[r - 1];
    for (std::size_t c = 0; c < text.size(); ++c)
      if (text[c] == '_')
        image.setAttr(static_cast<int>(c) + 1, r, static_cast<int>(c) + 1, r,
                      attribute(Colour::LightGrey, Colour::Red));
  }
  image.setAttr(1, 23, 80, 23, kReverseAttr);
  image.setAttr(1, 24, 80, 25, attribute(Colour::White, Colour::Black));
  return image;
}

// Screen columns of the form's fields: names and places start where their
// labels end, numbers and dates sit to the right of them.
constexpr int kNameCol = 15, kNumberCol = 55, kPlaceCol = 21, kDateCol = 62, kMarriageDateCol = 53,
              kItemCol = 48;
constexpr int kFirstSpouseRow = 9, kFirstItemRow = 17;

FieldTable buildTable() {
  using enum FieldUse;
  // The last two numbers are jumps up and down counted in table entries, not rows. With two
  // entries to a row, a jump of 2 stays on the same side: the name at entry 0 goes to the birth
  // place at entry 2. 0 means no move that way.
  FieldTable t = {
      recordField(name, kNameCol, 3, 0, 2),   recordField(number, kNumberCol, 3, 0, 2),
      recordField(place, kPlaceCol, 5, 2, 2), recordField(date, kDateCol, 5, 2, 2),
      recordField(place, kPlaceCol, 6, 2, 2), recordField(date, kDateCol, 6, 2, 2),
      recordField(name, kNameCol, 7, 2, 2),   recordField(number, kNumberCol, 7, 2, 2),
      recordField(name, kNameCol, 8, 2, 2),   recordField(number, kNumberCol, 8, 2, 2),
  };
  for (int k = 1; k <= kSpouseSlots; ++k) {
    // Each spouse takes two rows: slot 1 is on rows 9 and 10, slot 4 on rows 15 and 16, just above
    // the first item.
    const int row = kFirstSpouseRow + 2 * (k - 1);
    t.push_back(recordField(name, kNameCol, row, 2, 2));
    t.push_back(recordField(number, kNumberCol, row, 2, 2));
    t.push_back(recordField(place, kPlaceCol, row + 1, 2, 2));
    // The last marriage date steps down one, to the first item.
    t.push_back(recordField(date, kMarriageDateCol, row + 1, 2, k == kSpouseSlots ? 1 : 2));
  }
  for (int j = 1; j <= kItemCount; ++j)
    t.push_back(recordField(item, kItemCol, kFirstItemRow + j - 1, 1, j == kItemCount ? 0 : 1));
  t.push_back(kTableEnd);
  return t;
}

}  // namespace

const FieldTable& personFormTable() {
  static const FieldTable table = buildTable();
  return table;
}

FieldBuffers personFormBuffers(PersonRecord& p) {
  // The order must match buildTable entry for entry, since the two are paired by position. The
  // pointers lead into p, so p must outlive the list.
  FieldBuffers b = {&p.name,      &p.number,     &p.birthPlace,   &p.birthDate,  &p.deathPlace,
                    &p.deathDate, &p.motherName, &p.motherNumber, &p.fatherName, &p.fatherNumber};
  for (int k = 0; k < kSpouseSlots; ++k) {
    b.push_back(&p.spouseName[k]);
    b.push_back(&p.spouseNumber[k]);
    b.push_back(&p.marriagePlace[k]);
    b.push_back(&p.marriageDate[k]);
  }
  for (auto& item : p.item) b.push_back(&item);
  return b;
}

const ScreenImage& personFormImage() {
  static const ScreenImage image = buildImage();
  return image;
}

const std::array<std::string_view, 10>& personFormKeyLabels() {
  static const std::array<std::string_view, 10> labels = {"HELP",   "NAMES", "SEARCH", "GROUP", "MOTHER",
                                                          "FATHER", "TREE",  "SAVE",   "BIO",   "REF"};
  return labels;
}

void paintPersonForm() {
  paintFullScreen(personFormImage().bytes);
  const Settings& s = settings();
  setTextAttribute(kReverseAttr);
  // Right-aligns the device name: with its two brackets it ends in column 79, so a four-letter
  // name starts in column 74. A very long name starts at column 1.
  const int deviceCol = 78 - static_cast<int>(s.outputDevice.size());
  gotoXY(deviceCol < 1 ? 1 : deviceCol, 1);
  consolePrint("<" + s.outputDevice + ">");
  gotoXY(2, 1);
  consolePrint("[" + s.baseName + "]");
  setTextAttribute(!monochrome() ? attribute(Colour::LightGrey, Colour::Blue) : kNormalAttr);
  for (int j = 1; j <= kItemCount; ++j) {
    const std::string& heading = s.itemHeading[j - 1];
    if (heading.empty()) continue;
    // Headings end in column 44, level with the blanks above them; a six-letter heading starts in
    // column 39.
    const int col = 45 - static_cast<int>(heading.size());
    gotoXY(col < 1 ? 1 : col, kFirstItemRow + j - 1);
    consolePrint(heading);
  }
}

void tellCaseTwins() {
  std::string text;
  for (const CaseTwin& twin : findCaseTwins(settings().baseName))
    text += (text.empty() ? "NOT USED: " : "; ") + caseTwinText(twin);
  if (text.empty()) return;
  constexpr std::size_t kWidth = 76;  // columns 3 to 78, inside the grey edges
  // Keeps 73 characters and adds three dots, which makes exactly 76.
  if (text.size() > kWidth) text = text.substr(0, kWidth - 3) + "...";
  setTextAttribute(!monochrome() ? attribute(Colour::Yellow, Colour::Blue) : kNormalAttr);
  gotoXY(3, 22);
  consolePrint(text);
}

void showPersonKeyBar() { showKeyBar(personFormKeyLabels()); }

void fillRelativeNames(Desk& desk) {
  PersonRecord& p = desk.person;
  // Cleared first so that a relative without a number ends up with no name, instead of keeping the
  // previous person's.
  p.fatherName.clear();
  p.motherName.clear();
  for (auto& name : p.spouseName) name.clear();
  if (!p.fatherNumber.empty()) desk.names.matchNameNumber(p.fatherName, p.fatherNumber);
  if (!p.motherNumber.empty()) desk.names.matchNameNumber(p.motherName, p.motherNumber);
  for (int k = 0; k < kSpouseSlots; ++k)
    if (!p.spouseNumber[k].empty()) desk.names.matchNameNumber(p.spouseName[k], p.spouseNumber[k]);
}

void takeSavedCopy(const PersonRecord& person, PersonFormState& state) {
  forEachRecordField(person, [&](std::size_t i, const std::string& value) { state.savedCopy[i] = value; });
}

// Does not refresh the copy, so a second call on the same edits adds to changeCount again. A
// changed number alone is not noticed, as the copy leaves it out.
bool personChanged(Desk& desk, const PersonFormState& state) {
  bool changed = false;
  forEachRecordField(desk.person, [&](std::size_t i, const std::string& value) {
    changed = changed || value != state.savedCopy[i];
  });
  if (changed) ++desk.changeCount;
  return changed;
}

void loadPerson(Desk& desk, PersonFormState& state) {
  PersonRecord& p = desk.person;
  desk.currentField = 0;
  desk.personOnFile = false;
  // A copy, because p is rewritten below while the number is still needed as input.
  const std::string number = p.number;
  if (numberValue(number) == desk.names.lastAssignedNumber) {
    // Just given a number by the name index, or nobody at all.
    clearPerson(p);
    // The copy holds the cleared record, so spouses added next count as changes.
    takeSavedCopy(p, state);
    desk.personFile.addImpliedSpouses(p, number);
    for (int k = 0; k < kSpouseSlots; ++k)
      if (!p.spouseNumber[k].empty()) desk.names.matchNameNumber(p.spouseName[k], p.spouseNumber[k]);
    // Cleared after the spouse lookups, so a new person starts with an empty birth date and not
    // one left by a spouse's entry.
    desk.names.entryBirthDate.clear();
    p.birthDate = desk.names.entryBirthDate;
  } else {
    desk.personOnFile = desk.personFile.findPerson(p, number) == 1;
    // Taken before the implied spouses and the index's birth date come in,
    // so that both count as changes the next save writes.
    takeSavedCopy(p, state);
    desk.personFile.addImpliedSpouses(p, number);
    desk.names.entryBirthDate.clear();
    // The index's birth date replaces the record's, even when it is empty. It is taken before
    // fillRelativeNames, whose lookups go through the same index object.
    desk.names.matchNameNumber(p.name, p.number);
    p.birthDate = desk.names.entryBirthDate;
    fillRelativeNames(desk);
  }
  // Stored last, so the pair includes whatever the index lookup filled in.
  state.loadedName = p.name;
  state.loadedNumber = p.number;
}

}  // namespace rw
