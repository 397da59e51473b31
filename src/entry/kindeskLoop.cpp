#include "entry/kindeskLoop.h"

#include <string>

#include "entry/fieldPairs.h"
#include "entry/personForm.h"
#include "entry/savePerson.h"
#include "screens/navigator.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/cursorShape.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyCodes.h"

namespace rw {
namespace {

class PersonFormLoop {
 public:
  PersonFormLoop(Desk& desk, const DeskScreens& screens)
      : desk_(desk), screens_(screens), table_(personFormTable()), buffers_(personFormBuffers(desk.person)) {}

  int run() {
    setCursorShape(CursorShape::Hidden);
    desk_.changeCount = 0;
    desk_.person.number.clear();
    desk_.person.name.clear();
    desk_.names.lastAssignedNumber = 0;

    desk_.personOnFile = false;
    state_.loadedName = desk_.person.name;
    state_.loadedNumber = desk_.person.number;
    paintPersonForm();
    tellCaseTwins();
    showPersonKeyBar();
    desk_.currentField = 0;

    for (;;) {
      if (pairChanged()) loadPerson(desk_, state_);
      showFormValues(table_, buffers_);
      const KeyCode k = navigateForm(desk_.names, desk_.currentField, table_, buffers_, desk_.currentField,
                                     FormMode::stayInside, desk_.formPair(), nullptr, &desk_.changeCount);
      if (k == key::Esc) break;
      // A new pair is loaded first; the key that ended the form is not used.
      if (pairChanged()) continue;
      if (k == key::PgUp || k == key::PgDn) {
        if (!saveIfChanged()) continue;
        blankForm();
        continue;
      }
      actOn(k);
    }
    return desk_.changeCount;
  }

 private:
  bool pairChanged() const {
    return desk_.person.name != state_.loadedName || desk_.person.number != state_.loadedNumber;
  }

  // Saves unsaved changes. False when they could not be written: the person
  // then stays on the form and the key that asked for the save is dropped.
  bool saveIfChanged() { return !personChanged(desk_, state_) || savePerson(desk_) != SaveResult::notSaved; }

  void blankForm() {
    desk_.person.number.clear();
    desk_.person.name.clear();
    desk_.names.lastAssignedNumber = 0;
  }

  void namesForPair() {
    pickPairFromNames(desk_, table_, buffers_);
    showPersonKeyBar();
  }

  void loadRelative(const std::string& name, const std::string& number) {
    if (!saveIfChanged()) return;
    if (number.empty()) {
      ringBell();
      return;
    }
    // Copies first: the pair may live in the very buffers being written.
    const std::string newName = name, newNumber = number;
    desk_.person.name = newName;
    desk_.person.number = newNumber;
  }

  // Runs a sub-screen that may move the cursor, and gives the form its
  // current field and key bar back afterwards.
  template <typename Screen>
  void subScreen(Screen&& screen) {
    const int f = desk_.currentField;
    screen(f);
    desk_.currentField = f;
    showPersonKeyBar();
  }

  void actOn(KeyCode k) {
    PersonRecord& p = desk_.person;
    switch (k) {
      case key::F1:
        showHelp("KINDESK.HLP");
        break;
      case key::F2:
        namesForPair();
        break;
      case key::F3:
        if (screens_.search) screens_.search(desk_);
        showPersonKeyBar();
        break;
      case key::F4:
        if (!saveIfChanged()) break;
        subScreen([&](int) {
          desk_.groupFatherName = p.fatherName;
          desk_.groupFatherNumber = p.fatherNumber;
          desk_.groupMotherName = p.motherName;
          desk_.groupMotherNumber = p.motherNumber;
          const std::string name = p.name, number = p.number;
          const auto changes = desk_.changeCount;
          if (screens_.groupEntry) screens_.groupEntry(desk_);
          // A SAVE there may have rewritten the person still on the form:
          // the form takes the record as the file now has it, or its next
          // save would write the old parents back.
          if (desk_.changeCount != changes && !number.empty() && p.name == name && p.number == number)
            loadPerson(desk_, state_);
        });
        break;
      case key::F5:
        loadRelative(p.motherName, p.motherNumber);
        break;
      case key::F6:
        loadRelative(p.fatherName, p.fatherNumber);
        break;
      case key::F7:
        if (!saveIfChanged()) break;
        subScreen([&](int) {
          if (screens_.familyView) screens_.familyView(desk_);
        });
        break;
      case key::F8:
        savePerson(desk_);
        break;
      case key::F9:
      case key::F10:
        if (!saveIfChanged()) break;
        subScreen([&](int f) {
          if (screens_.entryPanel)
            screens_.entryPanel(desk_, f, k == key::F9 ? EntryKind::Biography : EntryKind::Reference);
        });
        break;
      default:
        break;
    }
  }

  Desk& desk_;
  const DeskScreens& screens_;
  const FieldTable& table_;
  const FieldBuffers buffers_;
  PersonFormState state_;
};

}  // namespace

int runKindesk(Desk& desk, const DeskScreens& screens) { return PersonFormLoop(desk, screens).run(); }

}  // namespace rw
