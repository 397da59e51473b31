// The data file search: a prompt for a text, then every field of the name
// index, the person records, the biographies, the references and the address
// book that holds it, each with its person and the matching part in red, a
// page of about twenty lines at a time.
#include "screens/dataSearch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/video.h"
#include "store/addressBook.h"
#include "store/entryFiles.h"
#include "store/nameLine.h"
#include "store/personFields.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "store/textPrefilter.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/savedArea.h"

namespace rw {
namespace {

constexpr int kTextSize = 31;  // 30 characters
constexpr int kPageLines = 20;
constexpr std::size_t kEntryLineKept = 80;
constexpr std::uint8_t kPageAttr = kReverseAttr;  // black on light grey
constexpr std::uint8_t kMatchAttr = attribute(Colour::Red, Colour::LightGrey);

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void clearPage() {
  platform::video().clear(kPageAttr);
  setTextAttribute(kPageAttr);
}

// One run over the five files for one text.
class SearchRun {
 public:
  SearchRun(NameIndex& names, std::string_view text)
      : names_(names), text_(text), matchAttr_(monochrome() ? kPageAttr : kMatchAttr) {
    for (char c : text_) upperText_.push_back(upper(c));
    if (!upperText_.empty()) lowerFirst_ = lower(upperText_[0]);
  }

  void run() {
    escapes() = 0;
    const Settings& s = settings();
    searchNames(s.nameFile);
    searchPersons(s.personFile);
    searchEntries(s.biographyFile, " - Biography:");
    searchEntries(s.referenceFile, " - Reference:");
    searchAddresses(s.addressFile);
    if (!stopped() && lines_ > 0) waitAtPageEnd();
  }

 private:
  static std::uint16_t& escapes() { return editorState().escapeCount; }
  static bool stopped() { return escapes() != 0; }

  // Opened for reading in text mode; null when the search is over, the
  // file cannot be opened, or a first look shows the text is not in it.
  std::unique_ptr<platform::DosFile> open(const std::string& name) const {
    if (stopped() || !fileMayHoldText(name, text_)) return nullptr;
    return platform::DosFile::open(name, "r");
  }

  void searchNames(const std::string& name) {
    auto file = open(name);
    if (!file) return;
    NameEntry entry;
    for (;;) {
      if (stopped()) return;
      const NameLineRead read = readNameLine(*file, entry);
      if (read.kind == NameLine::end) return;
      // A line without a number reports nothing (the match test wants one).
      if (read.kind == NameLine::entry) offer(entry.name, "", entry.number);
      if (read.lastLine) return;
    }
  }

  // The label of each record field that is searched, by its place on the
  // line; empty for the numbers and for items without a heading.
  static std::array<std::string, kPersonFieldCount> recordLabels() {
    std::array<std::string, kPersonFieldCount> labels;
    for (const PersonField& f : personFields()) {
      std::string& label = labels[static_cast<std::size_t>(f.index - 1)];
      const bool birth = f.index <= 3;
      switch (f.kind) {
        case FieldKind::date:
          label = birth ? " - DATE OF BIRTH:" : " - DATE OF DEATH:";
          break;
        case FieldKind::place:
          label = birth ? " - PLACE OF BIRTH:" : " - PLACE OF DEATH:";
          break;
        case FieldKind::marriagePlace:
          label = " - PLACE OF MARRIAGE:";
          break;
        case FieldKind::marriageDate:
          label = " - DATE OF MARRIAGE:";
          break;
        case FieldKind::item: {
          const std::string& heading = settings().itemHeading[static_cast<std::size_t>(f.index - 20)];
          if (!heading.empty()) label = " - " + heading + ":";
          break;
        }
        default:
          break;
      }
    }
    return labels;
  }

  void searchPersons(const std::string& name) {
    auto file = open(name);
    if (!file) return;
    const auto labels = recordLabels();
    PersonRecord p;
    for (;;) {
      if (stopped()) return;
      const PersonLineRead read = readPersonLine(p, *file);
      if (read.kind == PersonLine::end) return;
      // A line of a number alone holds nothing to search.
      if (read.kind == PersonLine::numberOnly) continue;
      for (const PersonField& f : personFields()) {
        const std::string& label = labels[static_cast<std::size_t>(f.index - 1)];
        if (!label.empty()) offer(f.value(p), label, p.number);
      }
      // A record cut short by the end of the file is the last one.
      if (read.lastLine) return;
    }
  }

  void searchEntries(const std::string& name, std::string_view label) {
    auto file = open(name);
    if (!file) return;
    EntryBlockReader reader(*file);
    EntryBlock block;
    while (!stopped() && reader.next(block)) {
      // Text not yet ended by a newline when the block closed is no line.
      std::size_t count = block.lines.size();
      if (block.lastLineOpen) --count;
      for (std::size_t k = 0; k < count && !stopped(); ++k) {
        const std::string_view line = block.lines[k];
        offer(line.substr(0, kEntryLineKept), label, block.number);
      }
    }
  }

  void searchAddresses(const std::string& name) {
    auto file = open(name);
    if (!file) return;
    AddressLine a;
    for (;;) {
      if (stopped() || !readAddressLine(*file, a)) return;
      offer(a.labelName, " - LABEL NAME:", a.number);
      offer(a.street, " - STREET:", a.number);
      offer(a.city, " - CITY:", a.number);
      offer(a.zip, " - ZIP:", a.number);
      offer(a.homePhone, " - HOME PHONE:", a.number);
      offer(a.workPhone, " - WORK PHONE:", a.number);
      if (a.hasMemo) offer(a.memo, " - MEMO:", a.number);
    }
  }

  // Where the text first stands in value, compared without regard to case
  // for a to z; npos when nowhere.
  std::size_t firstMatch(std::string_view value) const {
    const std::size_t n = text_.size();
    if (n == 0 || value.size() < n) return std::string_view::npos;
    // Most values do not hold the first character at all: the two forms of
    // it are looked for first, the rest compared only where one stands.
    const char first = upperText_[0], other = lowerFirst_;
    for (std::size_t i = 0, last = value.size() - n; i <= last; ++i) {
      if (value[i] != first && value[i] != other) continue;
      std::size_t j = 1;
      while (j < n && upper(value[i + j]) == upperText_[j]) ++j;
      if (j == n) return i;
    }
    return std::string_view::npos;
  }

  // The match test of one field value with its label and person number.
  void offer(std::string_view value, std::string_view label, const std::string& number) {
    if (number.empty() || stopped()) return;
    const std::size_t at = firstMatch(value);
    if (at == std::string_view::npos) return;

    setTextAttribute(kPageAttr);
    if (!label.empty()) {
      // A number the name index does not know still shows, with no name,
      // so that the stray record can be found; the caller's copy of the
      // number is left alone, so its later fields are reported too.
      std::string person, n = number;
      names_.matchNameNumber(person, n);
      consolePrint("     " + person + " (#" + number + ")");
    }
    consolePrint(std::string(label) + "\r\n        ");
    ++lines_;
    consolePrint(value.substr(0, at));
    setTextAttribute(matchAttr_);
    consolePrint(value.substr(at, text_.size()));
    setTextAttribute(kPageAttr);
    consolePrint(value.substr(at + text_.size()));
    if (!label.empty()) {
      consolePrint("\r\n");
      ++lines_;
    } else {
      consolePrint(" (#" + number + ")");
    }
    consolePrint("\r\n");
    ++lines_;

    if (lines_ >= kPageLines) {
      if (waitAtPageEnd() == key::Esc) ++escapes();
      clearPage();
      lines_ = 0;
    }
  }

  static KeyCode waitAtPageEnd() {
    setTextAttribute(kPageAttr);
    consolePrint("\r\n        Type <ENTER> to continue...");
    std::string none;
    return editField(none, 1);
  }

  NameIndex& names_;
  std::string_view text_;
  std::string upperText_;
  char lowerFirst_ = 0;
  std::uint8_t matchAttr_;
  int lines_ = 0;
};

}  // namespace

void searchDataFiles(NameIndex& names) {
  EditorState& editor = editorState();
  const bool uppercaseBefore = editor.forceUppercase;
  editor.forceUppercase = true;
  // The whole screen as the caller left it, with its cursor and attribute.
  const SavedArea saved;
  for (;;) {
    std::string text;
    saved.restore();
    showKeyBar({"HELP", "", "", "", "", "", "", "", "", ""});
    const KeyCode k =
        promptBox("SEARCH DATA FILES FOR MATCHING INFORMATION", "", "Search for:", text, kTextSize);
    if (k == key::F1) {
      showHelp("SEARCH.HLP");
      continue;
    }
    if (k == key::Esc) break;
    if (k != 0) continue;  // any other key that ends the field asks again
    if (text.empty()) break;
    clearPage();
    SearchRun(names, text).run();
  }
  saved.restoreWithCursor();
  editor.forceUppercase = uppercaseBefore;
}

}  // namespace rw
