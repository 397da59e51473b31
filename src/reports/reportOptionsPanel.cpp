// The panel is one full-screen image with the labels; its values are a
// field table run by the form navigator, as on every other screen. The
// person fields are single name fields, not name and number pairs, so
// that a report never offers to make a new person: the typed text is
// resolved as the person form resolves it when the user prints.
#include "reports/reportOptionsPanel.h"

#include <string>
#include <vector>

#include "reports/reportDocument.h"
#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/screenImage.h"

namespace rw::reports {
namespace {

using namespace utilityScreen;
constexpr std::uint8_t kNote = attribute(Colour::LightCyan, Colour::Blue);
// Labels fill columns 1 to 31 and column 32 stays blank before the value.
constexpr int kValueCol = 33;

// Screen rows counted from 1. The unnumbered entries run on from 13, so the last switch is on row
// 18, just above the notes on rows 19 and 20.
enum Row : int {
  personRow = 7,
  otherRow = 9,
  generationsRow = 11,
  biographiesRow = 13,
  referencesRow,
  itemsRow,
  addressesRow,
  livingRow,
  deathsRow,
  destinationRow = 21,
};

struct Line {
  Row row;
  const char* label;
  int size;  // buffer size with the terminator
  FieldUse use = FieldUse::text;
};

bool usesOther(ReportKind k) { return k == ReportKind::relationship || k == ReportKind::group; }
// The loose ends list the end-of-line ancestors of a person when one is given.
bool takesPerson(ReportKind k) { return k == ReportKind::looseEnds; }
bool usesEntries(ReportKind k) { return k == ReportKind::group; }
bool usesDeaths(ReportKind k) { return k == ReportKind::calendar; }

std::string yesNo(bool v) { return v ? "Y" : "N"; }
// Only the first letter counts, in either case; an empty field or any other letter means no.
bool isYes(const std::string& v) { return !v.empty() && (v[0] == 'Y' || v[0] == 'y'); }

char livingLetter(LivingRule r) { return r == LivingRule::full ? 'F' : r == LivingRule::namesOnly ? 'N' : 'O'; }

// Holds what the user types as text and turns it into options only when he asks to print. buffers_
// points at the object's own strings, so a copied or moved Panel would still point into the old
// one. The family and the options belong to the caller and must outlive it.
class Panel {
 public:
  // Adds the fields that the kind of report uses, in the order of their rows, and then fills in
  // the values. The strings may be filled after add because only their addresses were stored.
  Panel(Family& family, ReportOptions& options) : family_(family), options_(options) {
    const ReportKind k = options.kind;
    const ReportName& name = reportName(k);
    if (name.needsPerson)
      add({personRow, k == ReportKind::relationship ? "FIRST PERSON (A)" : "PERSON", kNameFieldSize,
           FieldUse::name},
          person_);
    if (takesPerson(k))
      add({personRow, "ANCESTORS OF (EMPTY: NONE)", kNameFieldSize, FieldUse::name}, person_);
    if (usesOther(k))
      add({otherRow, k == ReportKind::relationship ? "SECOND PERSON (B)" : "ONE SPOUSE ONLY (EMPTY: ALL)",
           kNameFieldSize, FieldUse::name},
          other_);
    if (name.usesGenerations) add({generationsRow, "GENERATIONS (1 TO 15)", 3}, generations_);
    if (usesEntries(k)) {
      add({biographiesRow, "INCLUDE BIOGRAPHIES (Y/N)", 2}, biographies_);
      add({referencesRow, "INCLUDE REFERENCES (Y/N)", 2}, references_);
      add({itemsRow, "INCLUDE ITEMS (Y/N)", 2}, items_);
      add({addressesRow, "INCLUDE ADDRESSES (Y/N)", 2}, addresses_);
    }
    add({livingRow, "LIVING PEOPLE (F/N/O)", 2}, living_);
    if (usesDeaths(k)) add({deathsRow, "DEATH ANNIVERSARIES (Y/N)", 2}, deaths_);
    // The end mark goes into the table alone, so field n of the table still belongs to buffer n.
    table_.push_back(kTableEnd);

    // A person without a name is shown by number, which findPerson can read back, where the
    // placeholder text is no name of his.
    if (options.person) person_ = family.nameOf(options.person) == "(no name)" ? std::to_string(options.person) : family.nameOf(options.person);
    if (options.other) other_ = family.nameOf(options.other) == "(no name)" ? std::to_string(options.other) : family.nameOf(options.other);
    // With no generations set this shows the report's default, so the field starts with a number
    // that is then stored as an explicit choice.
    generations_ = std::to_string(generationsFor(options));
    // All the switches are filled, including those without a field on this panel. accept reads
    // them all back, so a switch that is not shown keeps its setting.
    biographies_ = yesNo(options.biographies);
    references_ = yesNo(options.references);
    items_ = yesNo(options.items);
    addresses_ = yesNo(options.addresses);
    living_ = std::string(1, livingLetter(options.living));
    deaths_ = yesNo(options.deathAnniversaries);
  }

  // Runs until Esc or an accepted F10 or PgDn. A refused entry only redraws the screen, so the
  // typed text stays and can be corrected. current lives outside the loop and so carries over from
  // one pass to the next.
  bool run() {
    draw();
    int current = 0;
    for (;;) {
      showFormValues(table_, buffers_);
      const KeyCode k = navigateForm(names_, current, table_, buffers_, current, FormMode::stayInside);
      if (k == key::Esc) return false;
      if (k == key::F1) {
        showHelp("KINPRINT.HLP");
        draw();
      } else if (k == key::F2 && hasPersonField()) {
        pickByName(current);
      } else if (k == key::F10 || k == key::PgDn) {
        if (accept()) return true;
        draw();
      }
    }
  }

 private:
  // Extends lines_, table_ and buffers_ together, which keeps one index valid for all three. The
  // string is held by address and must live as long as the panel.
  void add(Line line, std::string& value) {
    lines_.push_back(line);
    FieldSpec f;
    f.column = kValueCol;
    f.row = static_cast<std::int16_t>(line.row);
    f.size = static_cast<std::int16_t>(line.size);
    f.upJump = 1;  // jumps are relative: the next entry up and down
    f.downJump = 1;
    f.use = line.use;
    table_.push_back(f);
    buffers_.push_back(&value);
  }

  void draw() {
    std::vector<std::string> rows(25);
    std::string rule;
    // The rule is appended piece by piece because the character takes several bytes in UTF-8 and
    // does not fit a single char.
    for (int k = 0; k < 78; ++k) rule += "═";
    rows[0] = "╔" + rule + "╗";
    rows[1] = "║" + std::string(78, ' ') + "║";
    rows[2] = "╚" + rule + "╝";
    for (const Line& l : lines_) {
      std::string label = std::string("  ") + l.label;
      // Pads with dots to 31 characters: "  PERSON" has 8 and gets 23 dots. A label longer than
      // that would be cut.
      label.resize(kValueCol - 2, '.');
      // Screen rows count from 1 and the vector from 0.
      rows[static_cast<std::size_t>(l.row - 1)] = label;
    }
    ScreenImage img = ScreenImage::fromText(80, rows, kScreen);
    img.setAttr(2, 2, 79, 2, kTitle);
    paintFullScreen(img.bytes);
    const std::string title = std::string(reportName(options_.kind).title) + " OPTIONS";
    // Centres the title on 80 columns: "PEDIGREE CHART OPTIONS" has 22 characters, so it starts in
    // column (80 - 22) / 2 + 1 = 30.
    gotoXY(static_cast<int>((80 - title.size()) / 2) + 1, 2);
    setTextAttribute(kTitle);
    consolePrint(title);
    setTextAttribute(kNote);
    const bool person = hasPersonField();
    if (person) {
      gotoXY(3, 19);
      consolePrint("Person: a name, a number, or ? and parts of the name (?SMI JO).");
    }
    gotoXY(3, 20);
    // On the calendar the rule chooses whose days are shown, not how.
    consolePrint(options_.kind == ReportKind::calendar ? "Living people: N or O living people only, F everyone."
                                                       : "Living people: F in full, N names only, O left out.");
    gotoXY(3, destinationRow);
    consolePrint("PRINTOUT DESTINATION: " + settings().outputDevice + "   (set on the setup screen)");
    setTextAttribute(kScreen);
    // NAMES is offered only where F2 does something, by the same test as in run.
    showKeyBar({"HELP", person ? "NAMES" : "", "", "", "", "", "", "", "", "PRINT"});
  }

  // Looks at the fields really added rather than at the kind, so it stays right when the
  // constructor gives another report a person field.
  bool hasPersonField() const {
    for (const std::string* b : buffers_)
      if (b == &person_ || b == &other_) return true;
    return false;
  }

  void pickByName(int current) {
    std::string* field = buffers_[static_cast<std::size_t>(current)];
    // From a field that holds no person, the choice goes to the first person. The kinds with a
    // second person also have a first one, so person_ is on the panel whenever this is called.
    if (field != &person_ && field != &other_) field = &person_;
    std::uint16_t changes = 0;
    int windowField = 0;
    const std::uint16_t chosen = namesWindow(NamesWindowContext{names_, persons_, changes, windowField}, "");
    // The window saves what is edited, added or deleted in it, as on the
    // person form (an added name counts no change): the reports are then
    // made from the set as it now is.
    Family fresh;
    std::string error;
    // family_ refers to the caller's object, so the reports see the new set too. If reading fails,
    // the old one stays in place.
    if (readFamily(family_.base(), fresh, error)) family_ = std::move(fresh);
    // This must follow the reading, so that a person just added or renamed in the window is looked
    // up in the new set. A choice of 0 leaves the field as it was.
    if (chosen != 0) {
      *field = family_.nameOf(chosen) == "(no name)" ? std::to_string(chosen) : family_.nameOf(chosen);
    }
    draw();
  }

  // The typed person as the person form resolves it; 0 (told) when nobody.
  int resolve(const std::string& typed, const char* which) {
    const int n = findPerson(family_, typed);
    if (n == 0)
      alertBox(typed.empty() ? std::string("(nothing typed)") : typed, which, "NO SUCH PERSON!",
               "Type a name, a number, or ? and a pattern", AlertWait::ThreeSeconds);
    return n;
  }

  // Checks the fields one after the other and stops at the first bad one, after an alert. The work
  // is done on a copy, so the caller's options stay unchanged unless everything passes.
  bool accept() {
    const ReportName& name = reportName(options_.kind);
    ReportOptions o = options_;
    // Both are cleared first, so emptying an optional field really means nobody and an earlier
    // choice does not linger.
    o.person = 0;
    o.other = 0;
    if (name.needsPerson && !(o.person = resolve(person_, "PERSON"))) return false;
    // An empty optional field is tested before resolve, which would otherwise report that there is
    // no such person.
    if (takesPerson(options_.kind) && !person_.empty() && !(o.person = resolve(person_, "ANCESTORS OF"))) return false;
    if (options_.kind == ReportKind::relationship && !(o.other = resolve(other_, "SECOND PERSON"))) return false;
    if (options_.kind == ReportKind::group && !other_.empty() && !(o.other = resolve(other_, "SPOUSE"))) return false;
    if (name.usesGenerations) {
      // personNumber serves as the number reader here. Its 0 for text that is no number falls
      // below the minimum and is refused with the same alert.
      const int g = personNumber(generations_);
      if (g < kMinGenerations || g > kMaxGenerations) {
        alertBox(generations_, "", "GENERATIONS!", "A number from 1 to 15", AlertWait::ThreeSeconds);
        return false;
      }
      o.generations = g;
    }
    o.biographies = isYes(biographies_);
    o.references = isYes(references_);
    o.items = isYes(items_);
    o.addresses = isYes(addresses_);
    o.deathAnniversaries = isYes(deaths_);
    const char l = living_.empty() ? 'F' : living_[0];
    // The counterpart of livingLetter, taking small letters as well. An empty field or any letter
    // other than N and O gives the full rule.
    o.living = l == 'N' || l == 'n' ? LivingRule::namesOnly : l == 'O' || l == 'o' ? LivingRule::omit : LivingRule::full;
    options_ = o;
    return true;
  }

  Family& family_;
  ReportOptions& options_;
  // The index and the person file are the panel's own and are passed on to the names window; the
  // index also goes to the form navigator.
  NameIndex names_;
  PersonFile persons_;
  std::vector<Line> lines_;
  FieldTable table_;
  FieldBuffers buffers_;
  std::string person_, other_, generations_, biographies_, references_, items_, addresses_, living_, deaths_;
};

}  // namespace

// The family is not const because choosing a name with F2 may replace it with the set read anew,
// even if the user then leaves with Esc.
bool editReportOptions(Family& family, ReportOptions& options) { return Panel(family, options).run(); }

}  // namespace rw::reports
