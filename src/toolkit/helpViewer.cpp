// The help viewer: a ten-line window over a plain text file.
#include "toolkit/helpViewer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "toolkit/boxes.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/keyReader.h"
#include "toolkit/savedArea.h"
#include "toolkit/screenImage.h"

namespace rw {

namespace {

constexpr int kMaxLines = 256;
constexpr int kFirstRow = 8;
constexpr int kEndRow = 18;  // one past the last text row
constexpr int kTextCol = 10;
constexpr int kLastTextCol = 70;  // the window's inner edge
constexpr long kNoLine = -1;

using LineTable = std::array<long, kMaxLines>;

// The current folder first, then the installed share folder.
std::unique_ptr<platform::DosFile> openHelpFile(const std::string& name) {
  if (auto f = platform::DosFile::open(name, "r")) return f;
  const std::string shared = platform::sharedFileName(name);
  if (shared.empty()) return nullptr;
  return platform::DosFile::open(shared, "r");
}

// Offsets of the line starts. A last line without a final newline gets an
// entry for the end of its text too, so that it is shown like the others.
void buildLineTable(platform::DosFile& f, LineTable& lines) {
  lines.fill(kNoLine);
  lines[0] = 0;
  int next = 1;
  bool textAfterNewline = false;
  long endOfText = 0;
  while (next < kMaxLines) {
    const int c = f.getc();
    if (c < 0) break;
    if (c == '\n') {
      lines[next++] = f.tell();
      textAfterNewline = false;
    } else {
      textAfterNewline = true;
      endOfText = f.tell();
    }
  }
  if (textAfterNewline && next < kMaxLines) lines[next] = endOfText;
}

void printHelpLine(int row, std::string_view text) {
  std::string padded(text);
  if (padded.size() < 60) padded.resize(60, ' ');
  // A line wider than the window is cut at its inner edge, so that nothing
  // is left on the screen outside the area restored on Esc.
  padded.resize(std::min<std::size_t>(padded.size(), kLastTextCol - kTextCol + 1));
  gotoXY(kTextCol, row);
  consolePrint(padded);
}

}  // namespace

void showHelp(std::string_view fileName) {
  const std::string name(fileName);
  LineTable lines;
  {
    auto f = openHelpFile(name);
    if (!f) return;
    buildLineTable(*f, lines);
    f->close();
  }
  auto f = openHelpFile(name);
  if (!f) return;
  auto hasLine = [&](long i) {
    return i >= 0 && i < kMaxLines && lines[static_cast<std::size_t>(i)] != kNoLine;
  };

  const SavedArea saved(8, 7, 71, 18);
  static const ScreenImage frame = blockFrame(64, 12);
  paintPanel(8, 7, 71, 18, frame.bytes);
  setTextAttribute(kReverseAttr);

  long top = 0;
  int row = kFirstRow;
  std::string text;
  for (;;) {
    while (row < kEndRow) {
      FieldDelimiter delimiter = FieldDelimiter::end;
      text.clear();
      if (hasLine(top)) {
        f->seek(lines[static_cast<std::size_t>(top)]);
        if (hasLine(top + 1)) ++top;
        delimiter = readField(text, 80, *f);
      }
      if (delimiter == FieldDelimiter::end && text.empty()) {
        if (row > kFirstRow)
          for (; row < kEndRow; ++row) printHelpLine(row, "");
        row = kEndRow;
      } else {
        printHelpLine(row, text);
        ++row;
      }
    }
    row = kFirstRow;
    const KeyCode k = readKey();
    switch (k) {
      case key::Esc:
        f->close();
        saved.restore();
        return;
      case key::PgUp:
        top -= 20;
        break;
      case key::Up:
        top -= 11;
        break;
      case key::Home:
        top = 0;
        break;
      case key::End:
        while (hasLine(top + 1)) ++top;
        top -= 10;
        break;
      case key::PgDn:
        break;
      default:
        if (hasLine(top + 1)) top -= 9;
        break;
    }
    if (top < 0) top = 0;
    // Never scroll past the point where the last line stands at the bottom.
    while (top > 0 && !hasLine(top + 10)) --top;
  }
}

}  // namespace rw
