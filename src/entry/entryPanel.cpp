#include "entry/entryPanel.h"

#include <array>
#include <cstdio>
#include <optional>

#include "entry/personForm.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "screens/dataSearch.h"
#include "screens/linesPanel.h"
#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/dataSetStart.h"
#include "store/personEntries.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/cursorShape.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/savedArea.h"
#include "toolkit/screenImage.h"
#include "toolkit/wordWrap.h"

namespace rw {
namespace {

// Rows 9 to 21 make 13 panel rows; the title takes row 10 and the ten lines rows 11 to 20, which
// leaves row 21 for the bottom edge. A change of kLines means moving kPanelBottom too.
constexpr int kPanelTop = 9, kPanelBottom = 21, kPanelRows = kPanelBottom - kPanelTop + 1;
constexpr int kTitleRow = 10, kFirstLineRow = 11;
constexpr int kLines = 10;
constexpr std::size_t kLineChars = kLineFieldSize - 1;

const std::array<std::string_view, 10> kKeyLabels = {"HELP", "NAMES", "SEARCH", "EDIT", "BIBLIO",
                                                     "",     "",      "SAVE",   "",     ""};

// "~B LABEL: value ~b", cut to what a line holds.
std::string heading(const std::string& label, const std::string& value) {
  std::string s = "~B " + label + ": " + value + " ~b";
  if (s.size() > kLineChars) s.resize(kLineChars);
  return s;
}

// Line 1 of a reference opened on the person-form entry field.
std::string referenceHeading(Desk& desk, int field) {
  const auto buffers = personFormBuffers(desk.person);
  auto value = [&](int f) { return *buffers[static_cast<std::size_t>(f)]; };
  switch (field) {
    case form::kName:
    case form::kNumber:
      return heading("NAME", value(form::kName));
    case form::kBirthPlace:
      return heading("PLACE OF BIRTH", value(field));
    case form::kBirthDate:
      return heading("DATE OF BIRTH", value(field));
    case form::kDeathPlace:
      return heading("PLACE OF DEATH", value(field));
    case form::kDeathDate:
      return heading("DATE OF DEATH", value(field));
    case form::kMotherName:
    case form::kMotherNumber:
      return heading("MOTHER", value(form::kMotherName));
    case form::kFatherName:
    case form::kFatherNumber:
      return heading("FATHER", value(form::kFatherName));
    default:
      break;
  }
  for (int k = 1; k <= kSpouseSlots; ++k) {
    if (field == form::spouseName(k) || field == form::spouseNumber(k))
      return heading("SPOUSE", value(form::spouseName(k)));
    if (field == form::marriagePlace(k)) return heading("PLACE OF MARRIAGE", value(field));
    if (field == form::marriageDate(k)) return heading("DATE OF MARRIAGE", value(field));
  }
  for (int j = 1; j <= kItemCount; ++j)
    if (field == form::item(j))
      return heading(settings().itemHeading[static_cast<std::size_t>(j - 1)], value(field));
  return {};
}

// The block as KINDESK writes it: line 1 (with an empty line after a
// heading), then the other lines that hold text.
std::vector<std::string> blockLines(const std::array<std::string, kLines>& lines) {
  std::vector<std::string> out;
  if (!lines[0].empty()) {
    out.push_back(lines[0]);
    if (lines[0].starts_with("~B")) out.emplace_back();
  }
  for (int k = 1; k < kLines; ++k)
    if (!lines[k].empty()) out.push_back(lines[k]);
  return out;
}

class EntryPanel {
 public:
  EntryPanel(Desk& desk, EntryKind kind)
      : desk_(desk),
        kind_(kind),
        entryFile_(entryFileOf(kind)),
        table_(linesFieldTable(kFirstLineRow, kLines)) {
    // buffers_ points into lines_ of this very object, so an EntryPanel must not be copied or
    // moved.
    for (auto& l : lines_) buffers_.push_back(&l);
  }

  void run(int field) {
    if (desk_.person.number.empty()) return;
    int current = 0;
    if (kind_ == EntryKind::Reference) {
      lines_[0] = referenceHeading(desk_, field);
      // An empty value leaves a space before the closing " ~b".
      if (lines_[0].size() >= 4 && lines_[0][lines_[0].size() - 4] == ' ')
        lines_[0].clear();
      else
        current = 1;
    }
    if (const Outcome may = canAppendEntries(entryFile_); !may) {
      tellOutcome(may);
      return;
    }

    saved_.emplace(kLinesPanelLeft, kPanelTop, kLinesPanelRight, kPanelBottom);
    paintPanel(kLinesPanelLeft, kPanelTop, kLinesPanelRight, kPanelBottom,
               linesPanelImage(kPanelRows, kLines, false).bytes);
    showTitle();
    showKeyBar(kKeyLabels);
    // Every line, empty ones too, shows its underscores from the start.
    showFormValues(table_, buffers_);

    // A word typed past the end of a line goes on to the next line when
    // that one is empty; otherwise the line keeps the editor's rule.
    LineWrap wrap;
    wrap.takes = [this](int entry) { return entry + 1 < kLines && lines_[entry + 1].empty(); };
    for (;;) {
      const KeyCode k = navigateForm(desk_.names, desk_.currentField, table_, buffers_, current,
                                     FormMode::stayInside, {}, &wrap, &desk_.changeCount);
      current = desk_.currentField;
      switch (k) {
        case key::LineFull:
          current = wrapLine(current, wrap);
          break;
        case key::Esc:
          close();
          return;
        case key::F1:
          showHelp("ADDREF.HLP");
          break;
        case key::F2:
          namesWindow(desk_.namesWindowContext(), "");
          afterSubScreen(current);
          // The window may have deleted the person the panel writes for.
          if (desk_.person.number.empty()) {
            close();
            return;
          }
          break;
        case key::F3:
          searchDataFiles(desk_.names);
          afterSubScreen(current);
          break;
        case key::F4: {
          const std::string kindArg = std::to_string(static_cast<int>(kind_));
          desk_.changeCount = static_cast<std::uint16_t>(
              desk_.changeCount + runEditorProgram(desk_, {desk_.person.number, kindArg}));
          afterSubScreen(current);
          break;
        }
        case key::F5:
          desk_.changeCount = static_cast<std::uint16_t>(
              desk_.changeCount + runEditorProgram(desk_, {settings().baseName + ".BBL"}));
          afterSubScreen(current);
          break;
        case key::F8:
          if (save()) return;
          break;
        default:
          break;
      }
    }
  }

 private:
  void showTitle() {
    const char* format =
        kind_ == EntryKind::Reference ? "Add reference for %s (#%s)" : "Add biographical data for %s (#%s)";
    char title[160];
    // snprintf cuts a long name, so that title holds at most 159 characters and the ending zero.
    std::snprintf(title, sizeof title, format, desk_.person.name.c_str(), desk_.person.number.c_str());
    showPanelTitle(kTitleRow, title);
  }

  // Moves the word that no longer fits line i to line i + 1 (empty, as
  // wrap.takes asked); returns the line the cursor goes on in.
  int wrapLine(int i, LineWrap& wrap) {
    const WrappedLine w = wrapOverflow(wrap.overflow.text, wrap.overflow.cursor, static_cast<int>(kLineChars));
    lines_[i] = w.kept;
    lines_[i + 1] = w.moved;
    showFormValues(table_, buffers_);
    wrap.startAt = w.cursor;
    return w.cursorMoved ? i + 1 : i;
  }

  void afterSubScreen(int current) {
    desk_.currentField = current;
    showKeyBar(kKeyLabels);
  }

  void close() { saved_->restore(); }

  // True when the panel is done. A block that cannot be written keeps the
  // panel and its lines, so that nothing typed is lost.
  bool save() {
    const std::vector<std::string> block = blockLines(lines_);
    if (block.empty()) {
      close();
      return true;
    }
    const Outcome written = appendEntryBlock(entryFile_, desk_.person.number, block);
    tellOutcome(written, {"ENTRY NOT SAVED!", entryFile_, "COULD NOT BE WRITTEN", "THE LINES ARE KEPT"});
    if (!written) return false;
    ++desk_.changeCount;
    close();
    return true;
  }

  Desk& desk_;
  EntryKind kind_;
  std::string entryFile_;
  FieldTable table_;
  std::array<std::string, kLines> lines_;
  FieldBuffers buffers_;
  std::optional<SavedArea> saved_;
};

}  // namespace

void enterEntry(Desk& desk, int field, EntryKind kind) { EntryPanel(desk, kind).run(field); }

int runEditorProgram(Desk& desk, const std::vector<std::string>& args) {
  desk.personFile.releasePersonCache();
  desk.names.releaseNameCache();
  // Only the installed editor: a quillpad in the data folder is not run.
  const platform::ChildExit e = platform::dos().runInstalledChild("quillpad.exe", args);
  // The next number is counted from the file again, whatever the editor added.
  desk.names.lastAssignedNumber = 0;
  // A refused start changed nothing.
  if (e.end == platform::ChildExit::End::Exited && e.code == kRefusedStartStatus) {
    alertBox("THE EDITOR DID NOT START:", "IT REFUSED THE DATA FILE SET", "", "", AlertWait::ThreeSeconds);
    return 0;
  }
  if (e.end == platform::ChildExit::End::Exited && e.code >= 0) return e.code;
  // A killed editor counts no changes: what it wrote went through the safe
  // replacement, so each file is its old or its new content.
  if (e.end == platform::ChildExit::End::Killed)
    alertBox("THE EDITOR WAS STOPPED", "before it finished", "", "", AlertWait::ThreeSeconds);
  else
    alertBox("THE EDITOR COULD NOT BE STARTED", "quillpad is not installed", "beside kindesk", "",
             AlertWait::ThreeSeconds);
  return 0;
}

}  // namespace rw
