/*
 * Shows one person at the centre of a full-screen family chart, with parents, children, sisters
 * and brothers, and spouses around, and lets the user move the centre from person to person. The
 * centre is the desk's own person record, so each move changes the form's record too. The main
 * loop compares the record's name and number with a remembered pair; a key handler just changes
 * one side of that comparison, and the next pass loads the person and gathers the relatives again.
 * Esc puts the form's record back as it was on entry, while F10 leaves with the pair under the
 * cursor.
 */
#include "entry/familyView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entry/fieldPairs.h"
#include "platform/console.h"
#include "platform/video.h"
#include "screens/dataSearch.h"
#include "store/childParents.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/savedArea.h"

namespace rw {

// In the four rows shared with the spouses the entries alternate, sibling pair then spouse pair,
// so siblings 1 to 4 start at 22, 26, 30 and 34. Below them siblings stand alone and the step
// drops to 2: 38, 40, 42, 44. buildTable's up and down distances depend on this numbering.
int family::siblingName(int k) {
  if (k == 1) return 22;
  if (k <= 4) return 26 + 4 * (k - 2);
  return 38 + 2 * (k - 5);
}

// Fills the gaps siblingName leaves: 24, 28, 32 and 36, each two entries after the sibling in the
// same row.
int family::spouseName(int k) { return k <= 3 ? 24 + 4 * (k - 1) : 36; }

namespace {

using family::kListPlaces;
constexpr std::uint8_t kPanelAttr = attribute(Colour::LightGrey, Colour::Blue);
constexpr std::uint8_t kFieldAttr = attribute(Colour::LightGrey, Colour::Red);
using family::kSlots;

ScreenImage buildImage() {
  std::vector<std::string> rows = {
      "                  MOTHER                                FATHER",
      "  ______________________________ #_____   ______________________________ #_____",
      "                    └───────────────────┬──────────────────┘",
      "┌───────────────── NAME ______________________________ #_____──────────────────┐",
      "│                                       │                                      │",
      "│              CHILDREN ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│                       ______________________________ #_____                  │",
      "│      SISTERS AND BROTHERS                         SPOUSES                    │",
      "├─______________________________ #_____  ______________________________ #_____─┤",
      "├─______________________________ #_____  ______________________________ #_____─┤",
      "├─______________________________ #_____  ______________________________ #_____─┤",
      "├─______________________________ #_____  ______________________________ #_____─┘",
      "├─______________________________ #_____",
      "├─______________________________ #_____",
      "├─______________________________ #_____",
      "└─______________________________ #_____",
  };
  // The drawing has 22 rows; the three added ones give the key bar its place in rows 24 and 25.
  rows.resize(25);
  ScreenImage image = ScreenImage::fromText(80, rows, kPanelAttr);
  // The field cells are the underscores (the rows are UTF-8, so look at the cells).
  for (std::size_t cell = 0; cell < 80 * 23; ++cell)
    if (image.bytes[2 * cell] == '_') image.bytes[2 * cell + 1] = kFieldAttr;
  image.setAttr(1, 24, 80, 25, kReverseAttr);
  return image;
}

// The up and down values are distances in entries, not rows. From a number cell they are one more
// up and one less down than from its name cell, so both lead to a name: sibling 2 is entries 26
// and 27, and 26 - 4 and 27 - 5 both give 22. A distance of 0 marks an edge of the form. A change
// to the entry numbering means working these out again.
FieldTable buildTable() {
  FieldTable t(family::kEntries + 1);
  auto pair = [&](int entry, int nameCol, int row, int up, int down, int numberCol, int numberUp,
                  int numberDown) {
    t[entry] = recordField(FieldUse::name, nameCol, row, up, down);
    t[entry + 1] = recordField(FieldUse::number, numberCol, row, numberUp, numberDown);
  };
  pair(0, 3, 2, 0, 4, 35, 0, 3);
  pair(2, 43, 2, 2, 2, 75, 3, 1);
  pair(4, 25, 4, 2, 2, 57, 3, 3);
  for (int k = 1; k <= kSlots; ++k) pair(family::childName(k), 25, 5 + k, 2, 2, 57, 3, 1);
  pair(family::siblingName(1), 3, 15, 2, 4, 35, 3, 1);
  for (int k = 2; k <= 4; ++k) pair(family::siblingName(k), 3, 14 + k, 4, 4, 35, 5, 3);
  pair(family::siblingName(5), 3, 19, 4, 2, 35, 5, 1);
  for (int k = 6; k <= 7; ++k) pair(family::siblingName(k), 3, 14 + k, 2, 2, 35, 3, 1);
  pair(family::siblingName(8), 3, 22, 2, 0, 35, 3, 0);
  for (int k = 1; k < kSpouseSlots; ++k) pair(family::spouseName(k), 42, 14 + k, 4, 4, 74, 5, 3);
  pair(family::spouseName(kSpouseSlots), 42, 14 + kSpouseSlots, 4, 0, 74, 5, 0);
  t[family::kEntries] = kTableEnd;
  return t;
}

// Labels stand in the order F1 to F10; the blank ones, F4, F8 and F9, have no case in actOn.
const std::array<std::string_view, 10> kKeyLabels = {"HELP",   "NAMES", "SEARCH", "", "MOTHER",
                                                     "FATHER", "TREE",  "",       "", "SELECT"};

using PersonList = std::array<std::uint16_t, kListPlaces>;

// One list's next place; once the last is filled, later matches overwrite it.
void store(PersonList& list, int& count, std::uint16_t number) {
  if (number == 0) return;  // a record without a usable number cannot be shown
  list[count] = number;
  // Stopping at the last index keeps list[count] inside the array however many relatives match.
  if (count < kListPlaces - 1) ++count;
}

class FamilyView {
 public:
  // The buffers point into the desk's record and into this object's own arrays, so a copied view
  // would still edit the first one's slots. savedForm_ is copied here, before anything can move
  // the centre.
  explicit FamilyView(Desk& desk)
      : desk_(desk), p_(desk.person), table_(familyFieldTable()), savedForm_(desk.person) {
    buffers_.resize(family::kEntries);
    buffers_[0] = &p_.motherName;
    buffers_[1] = &p_.motherNumber;
    buffers_[2] = &p_.fatherName;
    buffers_[3] = &p_.fatherNumber;
    buffers_[4] = &p_.name;
    buffers_[5] = &p_.number;
    for (int k = 1; k <= kSlots; ++k) {
      buffers_[family::childName(k)] = &childName_[k - 1];
      buffers_[family::childName(k) + 1] = &childNumber_[k - 1];
      buffers_[family::siblingName(k)] = &siblingName_[k - 1];
      buffers_[family::siblingName(k) + 1] = &siblingNumber_[k - 1];
    }
    for (int k = 1; k <= kSpouseSlots; ++k) {
      buffers_[family::spouseName(k)] = &p_.spouseName[k - 1];
      buffers_[family::spouseName(k) + 1] = &p_.spouseNumber[k - 1];
    }
  }

  void run() {
    savedScreen_.emplace();
    takeCentre();
    findRelatives();
    windowStart_ = 0;
    fillSlots();
    paint();
    desk_.currentField = family::kCentreName;

    for (;;) {
      if (centreMoved()) recentre();
      if (p_.number.empty()) {
        children_.fill(0);
        siblings_.fill(0);
      }
      showFormValues(table_, buffers_);
      const KeyCode k = navigateForm(desk_.names, desk_.currentField, table_, buffers_, desk_.currentField,
                                     FormMode::stayInside, desk_.formPair(), nullptr, &desk_.changeCount);
      // A changed centre comes before the key that ended the editing: that key is dropped and the
      // next pass recentres.
      if (centreMoved()) continue;
      if (k == key::PgUp || k == key::PgDn) {
        page(k);
        continue;
      }
      if (!actOn(k)) return;
    }
  }

 private:
  bool centreMoved() const { return p_.name != savedName_ || p_.number != savedNumber_; }
  void takeCentre() {
    savedName_ = p_.name;
    savedNumber_ = p_.number;
  }

  // The centre's own name stays what the key or the user put there.
  void recentre() {
    // This has to come before findRelatives, which matches against the parent numbers in the
    // record. takeCentre comes last, so that whatever loading changed in the name or number does
    // not count as another move.
    loadChosenPerson(desk_);
    findRelatives();
    windowStart_ = 0;
    fillSlots();
    takeCentre();
    desk_.currentField = family::kCentreName;
  }

  // Children and sisters and brothers, half ones included, in file order.
  void findRelatives() {
    // Zero marks an unused place, so the shorter list has no leftovers from the centre before.
    children_.fill(0);
    siblings_.fill(0);
    if (p_.number.empty()) return;
    const std::string& centre = p_.number;
    const std::string& father = p_.fatherNumber;
    const std::string& mother = p_.motherNumber;
    int nChildren = 0, nSiblings = 0;
    // A person file that cannot be read shows no children and no siblings.
    (void)forEachParentLinks(desk_.personFile, [&](const ParentLinks& r) {
      if (r.father == centre || r.mother == centre) store(children_, nChildren, personNumberValue(r.number));
      // Unknown parents must not match each other, or all people without a recorded father would
      // become siblings. With father 3 and no mother at the centre, a record with father 3 and
      // mother 7 matches; one with both empty does not.
      const bool sameParent =
          (!r.father.empty() && r.father == father) || (!r.mother.empty() && r.mother == mother);
      if (sameParent && r.number != centre) store(siblings_, nSiblings, personNumberValue(r.number));
    });
  }

  // Reads places windowStart_ to windowStart_ + kSlots - 1, so windowStart_ must stay within the
  // limits page keeps.
  void fillSlots() {
    for (int k = 0; k < kSlots; ++k) {
      fillPair(desk_.names, children_[windowStart_ + k], childName_[k], childNumber_[k]);
      fillPair(desk_.names, siblings_[windowStart_ + k], siblingName_[k], siblingNumber_[k]);
    }
  }

  // Both lists move together; places 98 and 99 are never shown.
  void page(KeyCode k) {
    if (k == key::PgUp && windowStart_ > 0) {
      --windowStart_;
      // The second slot decides, so paging down stops when the longer list has its last person in
      // the top slot: three children allow a start of 0, 1 or 2.
      fillSlots();
    } else if (k == key::PgDn && windowStart_ < family::kLastWindowStart &&
               (!childName_[1].empty() || !siblingName_[1].empty())) {
      ++windowStart_;
      fillSlots();
    }
  }

  void paint() {
    paintFullScreen(familyScreenImage().bytes);
    showKeyBar(kKeyLabels);
  }

  void repaint(int field) {
    desk_.currentField = field;
    paint();
  }

  // Makes the pair under the cursor the centre; the view reloads even when
  // it is the same person.
  void centreOnPair() {
    if (!copyPair(table_, buffers_, desk_.currentField, p_.name, p_.number)) return;
    // With the remembered pair emptied, centreMoved sees a difference for any pair that is not
    // blank.
    savedName_.clear();
    savedNumber_.clear();
  }

  // Sets just the name and number; run then loads the rest. A parent without a number rings the
  // bell and leaves the centre alone.
  void centreOnParent(const std::string& name, const std::string& number) {
    if (number.empty()) {
      ringBell();
      return;
    }
    const std::string n = name, num = number;
    p_.name = n;
    p_.number = num;
  }

  void leave() { savedScreen_->restore(); }

  // False when the view is done.
  bool actOn(KeyCode k) {
    // Kept because the screens opened below share desk_.currentField; repaint puts the cursor back
    // on this entry.
    const int field = desk_.currentField;
    switch (k) {
      case key::Esc:
        // Undoes the moves of the centre in the form's record; the desk's change count is not
        // turned back.
        p_ = savedForm_;
        leave();
        return false;
      case key::F1:
        showHelp("SHOWFAM.HLP");
        break;
      case key::F2:
        pickPairFromNames(desk_, table_, buffers_);
        repaint(field);
        break;
      case key::F3:
        searchDataFiles(desk_.names);
        repaint(field);
        break;
      case key::F5:
        centreOnParent(p_.motherName, p_.motherNumber);
        break;
      case key::F6:
        centreOnParent(p_.fatherName, p_.fatherNumber);
        break;
      case key::F7:
        centreOnPair();
        break;
      case key::F10:
        selectPair(desk_, table_, buffers_);
        leave();
        return false;
      default:
        break;
    }
    return true;
  }

  Desk& desk_;
  PersonRecord& p_;
  const FieldTable& table_;
  FieldBuffers buffers_;
  const PersonRecord savedForm_;
  std::optional<SavedArea> savedScreen_;
  std::string savedName_, savedNumber_;
  PersonList children_{}, siblings_{};
  int windowStart_ = 0;
  std::array<std::string, kSlots> childName_, childNumber_, siblingName_, siblingNumber_;
};

}  // namespace

// Built on the first call and kept for the whole run, so the reference a view holds stays valid.
const FieldTable& familyFieldTable() {
  static const FieldTable table = buildTable();
  return table;
}

const ScreenImage& familyScreenImage() {
  static const ScreenImage image = buildImage();
  return image;
}

void showFamily(Desk& desk) { FamilyView(desk).run(); }

}  // namespace rw
