// Random bytes through the readers and the viewer, and random keys through
// the field editor, with a fixed seed: nothing may crash, read or write out
// of bounds, or leave the screen outside its area changed.
#include <cctype>
#include <random>

#include "platform/fieldReader.h"
#include "support/delimiterCode.h"
#include "support/randomContent.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/helpViewer.h"
#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

// Rounds for each test in this file. A failing round can be repeated only while the order of the
// random calls before it stays the same, since one generator feeds all rounds of a test.
constexpr int kIterations = 3000;

class FuzzTest : public ToolkitTest {};

TEST_F(FuzzTest, ReadFieldNeverOverrunsOrKeepsControls) {
  std::mt19937 rng(20240611);
  // Sizes of 0 and below leave no room, so the buffer must come back empty; a size of 10 allows
  // nine characters.
  std::uniform_int_distribution<int> sizes(-2, 120);
  for (int it = 0; it < kIterations; ++it) {
    const std::string content = test::randomContent(rng);
    writeFile("FUZZ.DAT", content);
    auto f = platform::DosFile::open("FUZZ.DAT", it % 2 ? "r" : "rb");
    ASSERT_TRUE(f);
    std::string buffer;
    int reads = 0;
    for (;;) {
      const int size = sizes(rng);
      // 10 is the line feed, 124 the bar and -1 the end of the file, which ends the loop.
      const int r = delimiterCode(readField(buffer, size, *f));
      ASSERT_TRUE(r == 10 || r == 124 || r == -1) << r;
      ASSERT_LE(static_cast<int>(buffer.size()), std::max(size - 1, 0));
      for (char c : buffer) {
        // Plain char may be signed; without the cast, bytes from 128 up would be negative and fail
        // the test against 32.
        const auto u = static_cast<unsigned char>(c);
        ASSERT_TRUE(u >= 32 && u != 255) << int(u);
      }
      // Also stops a reader that makes no progress: three bytes allow at most three delimiters and
      // one last read at the end, so four reads.
      ASSERT_LE(++reads, static_cast<int>(content.size()) + 1) << "every read consumes a delimiter";
      if (r == -1) break;
    }
  }
}

TEST_F(FuzzTest, HelpViewerOnAnyBytes) {
  std::mt19937 rng(4242);
  const std::uint8_t scans[] = {scan::kUp,  scan::kDown, scan::kPgUp,  scan::kPgDn, scan::kHome,
                                scan::kEnd, scan::kLeft, scan::kRight, scan::kF1,   scan::kF11};
  std::uniform_int_distribution<int> pick(0, 99);
  fillPattern();
  const auto before = snapshot();
  // The screen outside the window must stay as it was at every key.
  struct GuardKeyboard : platform::ScriptedKeyboard {
    const platform::VideoBuffer* video = nullptr;
    const std::vector<platform::Cell>* before = nullptr;
    // Stays set once a cell differs. ASSERT macros need a function returning void, so readEvent
    // only notes the change and the test loop checks it.
    bool outsideChanged = false;
    // Runs while the viewer waits for a key, so the window is still open. Cells count from 1 and
    // the snapshot goes row by row: column 1 of row 2 is index 80.
    platform::KeyEvent readEvent() override {
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
          const bool inside = c >= 8 && c <= 71 && r >= 7 && r <= 18;
          if (!inside && !(video->cell(c, r) == (*before)[(r - 1) * 80 + (c - 1)])) outsideChanged = true;
        }
      return ScriptedKeyboard::readEvent();
    }
  } kb;
  kb.video = &video;
  kb.before = &before;
  platform::installKeyboard(&kb);
  for (int it = 0; it < kIterations; ++it) {
    writeFile("FUZZ.HLP", test::randomContent(rng));
    const int presses = pick(rng) % 12;
    for (int k = 0; k < presses; ++k) {
      if (pick(rng) < 80)
        kb.ext(scans[pick(rng) % std::size(scans)]);
      else {
        const int ch = 1 + pick(rng) % 250;
        // An early Esc would close the window with keys still queued, and the pending check below
        // would fail.
        kb.ch(static_cast<std::uint8_t>(ch == 27 ? 13 : ch));  // Esc closes the window
      }
    }
    kb.esc();
    showHelp("FUZZ.HLP");
    ASSERT_EQ(kb.pending(), 0u) << "iteration " << it;
    ASSERT_FALSE(kb.outsideChanged) << "iteration " << it;
    // With the window closed, the area it covered must be back as well, not just the cells around
    // it.
    ASSERT_EQ(snapshot(), before) << "iteration " << it;
  }
}

TEST_F(FuzzTest, FieldEditorStaysInsideItsField) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> pick(0, 255);
  const std::uint8_t scans[] = {scan::kUp,  scan::kDown, scan::kLeft,     scan::kRight,     scan::kHome,
                                scan::kEnd, scan::kPgUp, scan::kPgDn,     scan::kCtrlHome,  scan::kCtrlEnd,
                                scan::kIns, scan::kDel,  scan::kCtrlLeft, scan::kCtrlRight, scan::kF1,
                                scan::kF10, scan::kF11,  scan::kShiftTab, scan::kAltX};
  fillPattern();
  for (int it = 0; it < kIterations; ++it) {
    const int size = 1 + pick(rng) % 80;
    // Keeps the field on the screen: the last cell is col + size - 2, at most 80. With size 80,
    // col is 1 or 2.
    const int col = 1 + pick(rng) % (82 - size);
    const int row = 1 + pick(rng) % 25;
    std::string value;
    // Up to size + 2 characters, three more than fit, so the editor also has to shorten values
    // that are too long.
    const int len = pick(rng) % (size + 3);
    for (int i = 0; i < len; ++i) {
      const char c = static_cast<char>(32 + pick(rng) % 95);
      value += c == '|' ? '!' : c;  // callers never hand the editor a bar
    }
    editorState().insertMode = pick(rng) % 2;
    editorState().forceUppercase = pick(rng) % 4 == 0;
    const int presses = pick(rng) % 30;
    for (int k = 0; k < presses; ++k) {
      const int kind = pick(rng) % 10;
      if (kind < 4)
        keys.ext(scans[pick(rng) % std::size(scans)]);
      else if (kind < 5)
        keys.ch(8);
      else
        keys.ch(static_cast<std::uint8_t>(32 + pick(rng) % 224));
    }
    // Ends the edit if no earlier key did.
    keys.enter();
    // Taken anew each round, because the fields of earlier rounds may have changed the screen.
    const auto before = snapshot();
    gotoXY(col, row);
    editField(value, size);
    while (keys.pending() > 0) keys.readEvent();  // keys left after a key that ends editing
    ASSERT_LE(static_cast<int>(value.size()), size - 1);
    // The starting value has no bar but the typed characters run from 32 to 255, so this checks
    // that a typed bar is kept out.
    ASSERT_EQ(value.find('|'), std::string::npos);
    const auto after = snapshot();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        // With size 1 the range is empty, and no cell at all may change.
        const bool inField = r == row && c >= col && c <= col + size - 2;
        if (!inField) {
          ASSERT_EQ(after[(r - 1) * 80 + (c - 1)], before[(r - 1) * 80 + (c - 1)])
              << "iteration " << it << " cell " << c << "," << r;
        }
      }
  }
}

}  // namespace
}  // namespace rw::testing
