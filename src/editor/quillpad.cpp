#include "editor/quillpad.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "editor/editorPanel.h"
#include "editor/textBuffer.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "screens/dataSearch.h"
#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/editorText.h"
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

namespace rw::editor {
namespace {

constexpr std::size_t kPersonNumberChars = 20;
constexpr int kFileNameSize = 32;

// What one edit works on and where SAVE puts it.
struct EditTarget {
  std::optional<EntryKind> entries;  // which entries of a person; none: a file
  std::string file;                  // the file edited, or the entry file
  std::string number;                // entry mode
  std::string name;                  // entry mode, for the title
};

// Console text as the DOS console shows it: a newline goes back to the
// line start, a tab to the next multiple of 8.
void consoleMessage(std::string_view text) {
  std::string out;
  int col = platform::video().cursorCol() - 1;
  for (char c : text) {
    if (c == '\n') {
      out += "\r\n";
      col = 0;
    } else if (c == '\t') {
      const int spaces = 8 - col % 8;
      out.append(static_cast<std::size_t>(spaces), ' ');
      col += spaces;
    } else {
      out += c;
      ++col;
    }
  }
  stdoutPrint(out);
}

// False (after telling the user) when the text cannot be edited.
bool acceptLoad(TextLoad result) {
  switch (result) {
    case TextLoad::Loaded:
      return true;
    case TextLoad::TooManyLines:
      consoleMessage("\n\n\tFile too big to edit\n");
      break;
    case TextLoad::LineTooLong:
      consoleMessage("\n\n\tFile has lines over 70 characters: not edited\n");
      break;
    case TextLoad::HoldsBar:
      consoleMessage("\n\n\tFile holds a \"|\" character: not edited\n");
      break;
    case TextLoad::HoldsControl:
      consoleMessage("\n\n\tFile holds tabs or control characters: not edited\n");
      break;
    case TextLoad::Unreadable:
      consoleMessage("\n\n\tFile cannot be read: not edited\n");
      break;
  }
  waitForEnter();
  return false;
}

class Quillpad {
 public:
  Quillpad() : table_(editorFieldTable()) {
    for (auto& l : window_) buffers_.push_back(&l);
  }

  std::uint16_t run(const std::vector<std::string>& args) {
    const SavedArea screen;

    if (args.empty()) {
      promptLoop();
    } else if (args.size() == 1) {
      setCursorShape(CursorShape::Hidden);
      editFile(args[0]);
      setCursorShape(CursorShape::Underline);
    } else if (args.size() == 2) {
      const long kind = std::strtol(args[1].c_str(), nullptr, 10);
      if (kind == 1 || kind == 2)
        editEntries(args[0].substr(0, kPersonNumberChars), static_cast<EntryKind>(kind));
    }

    screen.restore();
    gotoXY(1, 25);
    names_.releaseNameCache();
    return changeCount_;
  }

 private:
  void promptLoop() {
    setCursorShape(CursorShape::Hidden);
    for (;;) {
      std::string name;
      const KeyCode k = promptBox("", "ROOTWEAVE EDITOR", "FILE NAME: ", name, kFileNameSize);
      if (k == key::Esc || name.empty()) break;
      editFile(name);
    }
    setCursorShape(CursorShape::Underline);
  }

  void editFile(const std::string& name) {
    std::vector<std::string> lines;
    if (!acceptLoad(loadEditorText(name, TextMargin::FiveSpaces, kBufferLines, lines))) return;
    text_.assign(lines);
    EditTarget target;
    target.file = name;
    edit(target);
  }

  void editEntries(const std::string& number, EntryKind kind) {
    EditTarget target;
    target.entries = kind;
    target.number = number;
    std::string lookup = number;
    names_.matchNameNumber(target.name, lookup);
    target.file = entryFileOf(kind);

    const Outcome extraction = extractPersonEntries(target.file, number, kOthersFile, kTextFile);
    tellOutcome(extraction);
    if (extraction.ok()) {
      std::vector<std::string> lines;
      if (acceptLoad(loadEditorText(kTextFile, TextMargin::None, kBufferLines, lines))) {
        text_.assign(lines);
        edit(target);
      }
    } else if (extraction == Happened::noFile) {
      alertBox("CANNOT READ", target.file, "NOTHING IS EDITED", "", AlertWait::ThreeSeconds);
    } else if (extraction == Happened::notCreated) {
      alertBox("CANNOT WRITE THE WORK FILES", kOthersFile + std::string(" AND ") + kTextFile,
               "NOTHING IS EDITED", "", AlertWait::ThreeSeconds);
    }
    auto& d = platform::dos();
    d.remove(kOthersFile);
    // A save that failed at the replacement promised its text in the work file.
    if (!keepTextFile_) d.remove(kTextFile);
  }

  void paint(const EditTarget& t) {
    paintEditorPanel();
    char title[160];
    if (!t.entries)
      std::snprintf(title, sizeof title, "Edit file '%s'", t.file.c_str());
    else
      std::snprintf(
          title, sizeof title,
          *t.entries == EntryKind::Reference ? "Edit references for %s (#%s)" : "Edit biography of %s (#%s)",
          t.name.c_str(), t.number.c_str());
    showEditorTitle(title);
    showEditorKeyBar();
  }

  void edit(const EditTarget& target) {
    setInsertMode();
    int top = 0;
    keepTextFile_ = false;
    paint(target);
    LineWrap wrap;  // every line hands on what is typed past its end
    for (;;) {
      for (int k = 0; k < kWindowLines; ++k) window_[k] = text_.line(top + k);
      showFormValues(table_, buffers_);
      const KeyCode key = navigateForm(names_, currentField_, table_, buffers_, current_,
                                       FormMode::leaveAtEdges, {}, &wrap, &changeCount_);
      for (int k = 0; k < kWindowLines; ++k) text_.line(top + k) = window_[k];
      current_ = currentField_;
      const int here = top + current_;

      switch (key) {
        case key::Esc:
          return;
        case key::LineFull:
          wrapLine(here, top, wrap);
          break;
        case key::Up:
          if (top > 0) --top;
          break;
        case key::Home:
          top = 0;
          break;
        case key::End: {
          // The last line with text comes to window line 9, some room below it.
          constexpr int kEndLine = 9;
          top = 0;
          for (int l = kLastTop; l >= kEndLine; --l) {
            if (text_.holdsText(l)) {
              top = l - kEndLine;
              break;
            }
          }
          current_ = kWindowLines - 1;
          break;
        }
        case key::PgUp:
          top = top >= kWindowLines ? top - kWindowLines : 0;
          current_ = 0;
          break;
        case key::PgDn:
          if (text_.windowHoldsText(top)) {
            top = std::min(top + kWindowLines, kLastTop);
            current_ = kWindowLines - 1;
          }
          break;
        case key::F1:
          showHelp("QUILLPAD.HLP");
          break;
        case key::F2:
          namesWindow(NamesWindowContext{names_, persons_, changeCount_, currentField_}, "");
          showEditorKeyBar();
          break;
        case key::F3:
          searchDataFiles(names_);
          showEditorKeyBar();
          break;
        case key::F4:
          text_.center(here);
          break;
        case key::F5:
          text_.insertLine(here);
          break;
        case key::F6:
          text_.deleteLine(here);
          break;
        case key::F8:
          if (save(target)) return;
          break;
        case key::F7:
        case key::F9:
        case key::F10:
          break;
        default:  // Down, Enter or any other key on the last line
          if (text_.windowHoldsText(top) && top < kLastTop) ++top;
          break;
      }
    }
  }

  // The word that no longer fits line i goes on to a new line after it, and
  // the cursor with it when it was in that word. A text of 450 lines has no
  // line to give: that is told, and the line stays as it was. (A last line
  // of spaces, as INSERT and DELETE leave it, gives nothing typed away.)
  void wrapLine(int i, int& top, LineWrap& wrap) {
    const bool lastLineUsed = text_.line(kBufferLines - 1).find_first_not_of(' ') != std::string::npos;
    if (i + 1 >= kBufferLines || lastLineUsed) {
      alertBox("THE TEXT HAS 450 LINES", "NO LINE CAN BE ADDED", "THE CHARACTER IS NOT TAKEN", "",
               AlertWait::ThreeSeconds);
      wrap.startAt = std::max(wrap.overflow.cursor - 1, 0);
      return;
    }
    const WrappedLine w = wrapOverflow(wrap.overflow.text, wrap.overflow.cursor, kLineChars);
    text_.line(i) = w.kept;
    text_.insertLine(i + 1);
    text_.line(i + 1) = w.moved;
    wrap.startAt = w.cursor;
    if (!w.cursorMoved) return;
    if (current_ + 1 < kWindowLines)
      ++current_;
    else
      ++top;  // i + 1 < 450, so the window can follow
  }

  // True when the text is on disk (or there was nothing to write). A save
  // that fails leaves the file as it was, says so, and keeps the text on
  // the screen.
  bool save(const EditTarget& t) {
    const std::vector<std::string> lines = text_.savedLines();
    const Outcome result = !t.entries ? saveEditorText(t.file, kTextFile, TextMargin::FiveSpaces, lines)
                                      : rewritePersonEntries(t.file, kOthersFile, kTextFile, t.number, lines);
    tellOutcome(result);
    if (result.ok()) {
      if (!lines.empty()) ++changeCount_;
      keepTextFile_ = false;
      return true;
    }
    // A failed replacement says where the text waits; any other failure
    // is said here as well.
    if (result != Happened::notReplaced)
      alertBox("SAVE FAILED!", t.file, "COULD NOT BE WRITTEN", "THE FILE IS UNCHANGED",
               AlertWait::ThreeSeconds);
    keepTextFile_ = result == Happened::notReplaced;
    return false;
  }

  NameIndex names_;
  PersonFile persons_;  // the names window's deletion releases its cache
  std::uint16_t changeCount_ = 0;
  int currentField_ = 0;  // the navigator's, and the names window's
  TextBuffer text_;
  FieldTable table_;
  std::array<std::string, kWindowLines> window_;
  FieldBuffers buffers_;
  int current_ = 0;  // kept from one file to the next
  bool keepTextFile_ = false;
};

}  // namespace

std::uint16_t runQuillpad(const std::vector<std::string>& args) { return Quillpad().run(args); }

}  // namespace rw::editor
