#include "entry/groupEntry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entry/fieldPairs.h"
#include "entry/groupEntryLists.h"
#include "platform/console.h"
#include "platform/video.h"
#include "screens/dataSearch.h"
#include "store/childParents.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/savedArea.h"

namespace rw {
namespace {

using group::kSlots;

constexpr std::uint8_t kFrameAttr = attribute(Colour::White, Colour::Blue);
constexpr std::uint8_t kFieldAttr = attribute(Colour::LightGrey, Colour::Red);
constexpr int kCols = group::kRight - group::kLeft + 1, kRows = group::kBottom - group::kTop + 1;

ScreenImage buildImage() {
  const std::string field = "█ ______________________________ #_____ █";
  std::vector<std::string> rows = {
      "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█",
      "█               MOTHER                  █",
      field,
      "█               FATHER                  █",
      field,
      "█───────────────────────────────────────█",
      "█              CHILDREN                 █",
  };
  for (int k = 0; k < kSlots; ++k) rows.push_back(field);
  rows.push_back("█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█");
  ScreenImage image = ScreenImage::fromText(kCols, rows, kFrameAttr);
  for (int r : {3, 5, 8, 9, 10, 11, 12, 13, 14, 15}) {
    image.setAttr(3, r, 32, r, kFieldAttr);
    image.setAttr(35, r, 39, r, kFieldAttr);
  }
  return image;
}

// The pairs' columns, and the rows of mother, father and the first child.
constexpr int kNameCol = 21, kNumberCol = 53;
constexpr int kMotherRow = 6, kFatherRow = 8, kFirstChildRow = 11;

FieldTable buildTable() {
  FieldTable t;
  const auto pair = [&](int row, int up, int down) {
    t.push_back(recordField(FieldUse::name, kNameCol, row, up, down));
    t.push_back(recordField(FieldUse::number, kNumberCol, row, up, down));
  };
  pair(kMotherRow, 0, 2);
  pair(kFatherRow, 2, 2);
  for (int k = 1; k <= kSlots; ++k) pair(kFirstChildRow + k - 1, 2, k == kSlots ? 0 : 2);
  t.push_back(kTableEnd);
  return t;
}

const std::array<std::string_view, 10> kKeyLabels = {"HELP", "NAMES", "SEARCH", "", "",
                                                     "",     "",      "SAVE",   "", "SELECT"};

class GroupEntry {
 public:
  explicit GroupEntry(Desk& desk)
      : desk_(desk),
        table_(groupFieldTable()),
        watched_{{&desk.groupFatherName, &desk.groupFatherNumber},
                 {&desk.groupMotherName, &desk.groupMotherNumber}} {
    buffers_ = {&desk.groupMotherName, &desk.groupMotherNumber, &desk.groupFatherName,
                &desk.groupFatherNumber};
    for (int k = 0; k < kSlots; ++k) {
      buffers_.push_back(&slotName_[k]);
      buffers_.push_back(&slotNumber_[k]);
    }
  }

  void run() {
    savedArea_.emplace(group::kLeft, group::kTop, group::kRight, group::kBottom);
    loadCouple();
    showKeyBar(kKeyLabels);
    paintPanel(group::kLeft, group::kTop, group::kRight, group::kBottom, groupPanelImage().bytes);
    desk_.currentField = group::childName(1);

    for (;;) {
      if (coupleChanged()) loadCouple();
      showFormValues(table_, buffers_);
      const KeyCode k = navigateForm(desk_.names, desk_.currentField, table_, buffers_, desk_.currentField,
                                     FormMode::stayInside, watched_, nullptr, &desk_.changeCount);
      if (coupleChanged()) continue;
      storeSlotsBack();
      if (k == key::PgUp || k == key::PgDn) {
        page(k);
        continue;
      }
      if (!actOn(k)) return;
    }
  }

 private:
  std::array<std::string, 4> couple() const {
    return {desk_.groupFatherName, desk_.groupFatherNumber, desk_.groupMotherName, desk_.groupMotherNumber};
  }
  bool coupleChanged() const { return couple() != savedCouple_; }

  // The couple's children afresh; unsaved changes to the list are dropped.
  void loadCouple() {
    findChildren();
    windowStart_ = 0;
    fillSlots();
    savedCouple_ = couple();
  }

  void findChildren() {
    lists_.clear();
    const std::string& father = desk_.groupFatherNumber;
    const std::string& mother = desk_.groupMotherNumber;
    if (father.empty() && mother.empty()) return;
    int count = 0;
    // A person file that cannot be read lists no children.
    (void)forEachParentLinks(desk_.personFile, [&](const ParentLinks& r) {
      if (count == kChildPlaces) return;
      const bool child = !father.empty() && !mother.empty() ? r.father == father && r.mother == mother
                         : !father.empty()                  ? r.father == father
                                                            : r.mother == mother;
      const std::uint16_t n = child ? personNumberValue(r.number) : 0;
      if (n == 0) return;  // a record without a usable number cannot be shown
      lists_.current[count] = lists_.loaded[count] = n;
      ++count;
    });
  }

  void fillSlots() {
    for (int k = 0; k < kSlots; ++k)
      fillPair(desk_.names, lists_.current[windowStart_ + k], slotName_[k], slotNumber_[k]);
    noteUnnamed();
  }

  // A child whose number has no name-index entry shows as an empty slot; it
  // is still the couple's child, so an untouched empty slot keeps it.
  void noteUnnamed() {
    for (int k = 0; k < kSlots; ++k) {
      const bool blank = slotName_[k].empty() && slotNumber_[k].empty();
      unnamed_[k] = blank ? lists_.current[windowStart_ + k] : 0;
    }
  }

  void storeSlotsBack() {
    std::array<std::uint16_t, kSlots> displaced{};
    for (int k = 0; k < kSlots; ++k) {
      const int place = windowStart_ + k;
      const std::uint16_t typed = personNumberValue(slotNumber_[k]);
      if (typed != 0 && unnamed_[k] != 0 && typed != unnamed_[k]) displaced[k] = unnamed_[k];
      lists_.current[place] = typed != 0 ? typed : unnamed_[k];
    }
    // After every slot is stored, so that a free place in the window is
    // really free.
    for (int k = 0; k < kSlots; ++k)
      if (displaced[k] != 0) keepUnnamedElsewhere(windowStart_ + k, displaced[k]);
    noteUnnamed();
  }

  // Someone typed into a slot that only looked empty: the unnamed child
  // there moves, with what the file had at its place, to the first place
  // free in both lists, so that it stays unchanged. With no free place it is
  // replaced like any other child.
  void keepUnnamedElsewhere(int place, std::uint16_t child) {
    if (lists_.loaded[place] != child) return;  // not on file at this place: nothing to keep
    for (int j = 0; j < kChildPlaces; ++j) {
      if (lists_.current[j] != 0 || lists_.loaded[j] != 0) continue;
      lists_.current[j] = lists_.loaded[j] = child;
      lists_.loaded[place] = 0;
      return;
    }
  }

  void page(KeyCode k) {
    if (k == key::PgUp && windowStart_ > 0) {
      --windowStart_;
      fillSlots();
    } else if (k == key::PgDn && windowStart_ < group::kLastWindowStart && !slotName_[1].empty()) {
      ++windowStart_;
      fillSlots();
    }
  }

  void repaint(int field) {
    desk_.currentField = field;
    showKeyBar(kKeyLabels);
    paintPanel(group::kLeft, group::kTop, group::kRight, group::kBottom, groupPanelImage().bytes);
  }

  void save() {
    if (lists_.agree()) return;
    const GroupLists before = lists_;
    lists_.takeMembers();
    ParentRewrite rewrite;
    rewrite.fatherNumber = desk_.groupFatherNumber;
    rewrite.motherNumber = desk_.groupMotherNumber;
    rewrite.classify = [this](const std::string& number) {
      const std::uint16_t x = personNumberValue(number);
      return lists_.mayConcern(x) ? lists_.classify(x) : ChildChange::unchanged;
    };
    bool appended = false;
    rewrite.newRecords = [this, &appended] {
      // What is still added after every record was met has no record yet.
      std::vector<std::uint16_t> numbers;
      for (int k = 0; k < kChildPlaces; ++k) {
        const std::uint16_t x = lists_.current[k];
        if (x == 0 || lists_.classify(x) != ChildChange::added) continue;
        lists_.loaded[k] = x;
        numbers.push_back(x);
      }
      appended = !numbers.empty();
      return numbers;
    };
    int changes = 0;
    const Outcome status = rewriteChildrenParents(desk_.personFile, rewrite, changes);
    tellOutcome(status, {desk_.groupFatherName, desk_.groupMotherName, "FAMILY NOT SAVED!",
                         status == Happened::noFile ? "The data file could not be read"
                                                    : "The data file could not be written"});
    if (!status) {
      lists_ = before;
      return;
    }
    desk_.changeCount = static_cast<std::uint16_t>(desk_.changeCount + changes);
    // The file now holds the list as the user left it.
    lists_.loaded = lists_.current;
    // A child numbered just before now has a record to load.
    if (appended) desk_.names.lastAssignedNumber = 0;
  }

  void leave() { savedArea_->restore(); }

  // False when group entry is done.
  bool actOn(KeyCode k) {
    const int field = desk_.currentField;
    switch (k) {
      case key::Esc:
        leave();
        return false;
      case key::F1:
        showHelp("GROUP.HLP");
        break;
      case key::F2:
        pickPairFromNames(desk_, table_, buffers_);
        repaint(field);
        break;
      case key::F3:
        searchDataFiles(desk_.names);
        repaint(field);
        break;
      case key::F8:
        save();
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
  const FieldTable& table_;
  // The couple: a change ends the navigator, and the children are looked up again.
  const WatchedPairs watched_;
  FieldBuffers buffers_;
  std::array<std::string, 4> savedCouple_;
  GroupLists lists_;
  int windowStart_ = 0;
  std::array<std::string, kSlots> slotName_, slotNumber_;
  std::array<std::uint16_t, kSlots> unnamed_{};
  std::optional<SavedArea> savedArea_;
};

}  // namespace

const FieldTable& groupFieldTable() {
  static const FieldTable table = buildTable();
  return table;
}

const ScreenImage& groupPanelImage() {
  static const ScreenImage image = buildImage();
  return image;
}

void groupEntry(Desk& desk) { GroupEntry(desk).run(); }

}  // namespace rw
