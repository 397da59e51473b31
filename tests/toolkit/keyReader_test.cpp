/*
 * Exercises key translation, cursor shapes and console text output against an in-memory screen.
 * The key tests queue events on the fixture's scripted keyboard and compare the codes that come
 * back; the console tests place the cursor, call a routine and read characters, attributes and
 * cursor position from the video buffer. Display mode and editor flags are shared state that the
 * fixture resets before each test, so a test that sets monochrome does not affect the next.
 */
#include "toolkit/cursorShape.h"
#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

struct KeyCase {
  platform::KeyEvent event;
  KeyCode code;
};

class ReadKeyTest : public ToolkitTest {};

TEST_F(ReadKeyTest, TranslatesEveryTableRowAndOrdinaryCharacters) {
  // A zero ch marks an extended key, whose code comes from the scan code; any other ch is returned
  // as it is. So {0, kUp} gives 30 but {0xE0, kUp} gives 0xE0. An ordinary 0xFF gives 255, the
  // same code as an unlisted extended key, so the code alone cannot tell them apart.
  const KeyCase cases[] = {
      {{0, scan::kUp}, 30},
      {{0, scan::kDown}, 31},
      {{0, scan::kLeft}, 29},
      {{0, scan::kRight}, 28},
      {{0, scan::kHome}, 200},
      {{0, scan::kEnd}, 201},
      {{0, scan::kPgUp}, 202},
      {{0, scan::kPgDn}, 203},
      {{0, scan::kCtrlHome}, 204},
      {{0, scan::kCtrlEnd}, 205},
      {{0, scan::kIns}, 206},
      {{0, scan::kDel}, 207},
      {{0, scan::kCtrlLeft}, 209},
      {{0, scan::kCtrlRight}, 208},
      {{0, scan::kF1}, 210},
      {{0, scan::kF2}, 211},
      {{0, scan::kF3}, 212},
      {{0, scan::kF4}, 213},
      {{0, scan::kF5}, 214},
      {{0, scan::kF6}, 215},
      {{0, scan::kF7}, 216},
      {{0, scan::kF8}, 217},
      {{0, scan::kF9}, 218},
      {{0, scan::kF10}, 219},
      // Unlisted extended keys: F11, F12, Shift+Tab, Alt+X, and a zero scan code.
      {{0, scan::kF11}, 255},
      {{0, scan::kF12}, 255},
      {{0, scan::kShiftTab}, 255},
      {{0, scan::kAltX}, 255},
      {{0, 0x00}, 255},
      {{0, scan::kNumLock}, 255},
      // Ordinary keys give their character, whatever the scan code.
      {{'a', scan::kA}, 'a'},
      {{13, scan::kEnter}, 13},
      {{27, scan::kEsc}, 27},
      {{8, scan::kBackspace}, 8},
      {{9, scan::kTab}, 9},
      {{0x82, 0}, 0x82},
      {{0xFF, 0}, 255},
      {{0xE0, scan::kUp}, 0xE0},
  };
  // Everything is queued before the first read, so a call that took two events, or none, would put
  // the later rows out of step and fail.
  for (const auto& c : cases) keys.press(c.event);
  for (const auto& c : cases) {
    EXPECT_EQ(readKey(), c.code) << "ch " << int(c.event.ch) << " scan 0x" << std::hex << int(c.event.scan);
  }
}

TEST_F(ReadKeyTest, PollKeyReturnsZeroWithoutWaiting) {
  EXPECT_EQ(pollKey(), 0);
  keys.ext(scan::kCtrlLeft).ch('Q');
  EXPECT_EQ(pollKey(), 209);
  EXPECT_EQ(pollKey(), 'Q');
  EXPECT_EQ(pollKey(), 0);
}

// The queued 'x' must still be pending after F3 has been read.
TEST_F(ReadKeyTest, ReadKeyTakesOneEventPerCall) {
  keys.fkey(3).ch('x');
  EXPECT_EQ(readKey(), key::F3);
  EXPECT_EQ(keys.pending(), 1u);
}

struct ShapeCase {
  int mode;
  CursorShape shape;
  std::uint16_t expected;
};

// Mode 7 expects its own values for Block, HalfBlock and Underline, while Hidden is 0x0F00 there
// as in mode 3.
TEST_F(ReadKeyTest, CursorShapesByVideoMode) {
  const ShapeCase cases[] = {
      {3, CursorShape::Hidden, 0x0F00},    {3, CursorShape::Block, 0x0008},
      {3, CursorShape::HalfBlock, 0x0307}, {3, CursorShape::Underline, 0x0607},
      {0, CursorShape::Block, 0x0008},     {2, CursorShape::HalfBlock, 0x0307},
      {7, CursorShape::Hidden, 0x0F00},    {7, CursorShape::Block, 0x000D},
      {7, CursorShape::HalfBlock, 0x060D}, {7, CursorShape::Underline, 0x0C0D},
  };
  for (const auto& c : cases) {
    video.setVideoMode(c.mode);
    // 0x1234 is none of the expected shapes, so a call that changed nothing would fail. The mode
    // must be set first because it decides the shape.
    video.setCursorShape(0x1234);
    setCursorShape(c.shape);
    EXPECT_EQ(video.cursorShape(), c.expected) << "mode " << c.mode;
  }
}

TEST_F(ReadKeyTest, CursorShapeUnchangedInGraphicsModes) {
  for (int mode : {4, 6, 13, 18}) {
    video.setVideoMode(mode);
    video.setCursorShape(0x0607);
    setCursorShape(CursorShape::Hidden);
    setCursorShape(CursorShape::Block);
    EXPECT_EQ(video.cursorShape(), 0x0607) << "mode " << mode;
  }
}

// Console routines around the editor.
class ConsoleTest : public ToolkitTest {};

// The field shows size - 1 cells: "ABC" with size 6 gets two underscores, and an empty text with
// size 1 shows nothing. Text longer than that is printed whole, not cut.
TEST_F(ConsoleTest, ShowFieldValuePadsWithUnderscores) {
  struct Case {
    std::string text;
    int size;
    std::string shown;
  };
  const Case cases[] = {
      {"ABC", 6, "ABC__"}, {"ABCDE", 6, "ABCDE"}, {"ABCDEFG", 6, "ABCDEFG"}, {"", 1, ""}, {"", 4, "___"}};
  int row = 1;
  for (const auto& c : cases) {
    gotoXY(5, row);
    showFieldValue(c.text, c.size);
    // One cell more than the expected text is read and must be blank, which catches a field padded
    // to the full size.
    EXPECT_EQ(cells(5, row, static_cast<int>(c.shown.size()) + 1), c.shown + " ") << c.text << " " << c.size;
    EXPECT_TRUE(allAttr(5, row, 4 + static_cast<int>(c.shown.size()), row, 0x47));
    EXPECT_EQ(video.cursorCol(), 5 + static_cast<int>(c.shown.size()));
    ++row;
  }
}

// Size 300 would ask for 299 underscores; the limit of 80 fills row 10 exactly and leaves row 11
// blank.
TEST_F(ConsoleTest, ShowFieldValueNeverMoreThanEightyUnderscores) {
  gotoXY(1, 10);
  showFieldValue("", 300);
  EXPECT_EQ(cells(1, 10, 80), std::string(80, '_'));
  EXPECT_EQ(video.cell(1, 11).ch, ' ');
}

TEST_F(ConsoleTest, ShowFieldValueMonochrome) {
  setMonochrome(true);
  gotoXY(1, 1);
  showFieldValue("AB", 4);
  EXPECT_TRUE(allAttr(1, 1, 3, 1, 0x70));
}

TEST_F(ConsoleTest, PrintMessageNewlineIsCarriageReturnLineFeed) {
  gotoXY(5, 3);
  printMessage("AB\nCD");
  EXPECT_EQ(cells(5, 3, 2), "AB");
  EXPECT_EQ(cells(1, 4, 2), "CD");
  // A newline that only moved down would leave the cursor further right, not in column 1. "CD"
  // must start at the left edge, so column 5 of row 4 stays blank.
  EXPECT_EQ(video.cell(5, 4).ch, ' ');
  EXPECT_EQ(video.cell(5, 3).attr, 0x0B);
  EXPECT_EQ(video.cell(2, 4).attr, 0x0B);
  setMonochrome(true);
  gotoXY(1, 6);
  printMessage("M");
  EXPECT_EQ(video.cell(1, 6).attr, 0x07);
}

TEST_F(ConsoleTest, WaitForEnterPromptsOnNextLine) {
  // The pattern leaves no blank cells, so the blanks found later must have been written by the
  // call.
  fillPattern();
  keys.enter();
  gotoXY(30, 3);
  EXPECT_EQ(waitForEnter(), 0);
  const std::string prompt = "        Press <ENTER> to continue ";
  EXPECT_EQ(cells(1, 4, static_cast<int>(prompt.size())), prompt);
  EXPECT_TRUE(allAttr(1, 4, static_cast<int>(prompt.size()), 4, 0x0B));
  // The prompt is 34 characters long, so the one-cell answer field is in column 35.
  const int field = static_cast<int>(prompt.size()) + 1;
  EXPECT_EQ(video.cell(field, 4), (platform::Cell{'_', 0x47}));
  // The rest of the row was cleared in light grey on black.
  EXPECT_EQ(cells(field + 1, 4, 80 - field), std::string(80 - field, ' '));
  EXPECT_TRUE(allAttr(field + 1, 4, 80, 4, 0x07));
  EXPECT_EQ(editorState().escapeCount, 0);
  // The row above is not touched.
  EXPECT_EQ(video.cell(30, 3).ch, 'A' + (30 + 3) % 26);
}

TEST_F(ConsoleTest, WaitForEnterCountsEscapes) {
  // Each call ends at its own key: Esc, then Esc after a typed "Y", then F2. Only the first two
  // raise the count.
  keys.esc().type("Y").esc().fkey(2);
  EXPECT_EQ(waitForEnter(), 27);
  EXPECT_EQ(editorState().escapeCount, 1);
  EXPECT_EQ(waitForEnter(), 27);
  EXPECT_EQ(editorState().escapeCount, 2);
  EXPECT_EQ(waitForEnter(), key::F2);
  EXPECT_EQ(editorState().escapeCount, 2);
}

TEST_F(ConsoleTest, ClearScreenHomeAndClearToLineEnd) {
  fillPattern();
  gotoXY(40, 7);
  clearToLineEnd();
  EXPECT_EQ(video.cursorCol(), 40);
  EXPECT_EQ(video.cursorRow(), 7);
  EXPECT_EQ(cells(40, 7, 41), std::string(41, ' '));
  EXPECT_TRUE(allAttr(40, 7, 80, 7, 0x07));
  EXPECT_NE(video.cell(39, 7).ch, ' ');
  EXPECT_NE(video.cell(40, 8).ch, ' ');

  gotoXY(5, 5);
  homeCursor();
  EXPECT_EQ(video.cursorCol(), 1);
  EXPECT_EQ(video.cursorRow(), 1);

  gotoXY(33, 12);
  // A colour other than 0x07 is set first, to show that clearScreen resets the attribute and does
  // not fill with the current one.
  setTextAttribute(0x4E);
  clearScreen();
  std::string blank;
  for (int r = 0; r < 25; ++r) blank += std::string(80, ' ') + "\n";
  EXPECT_EQ(video.screenText(), blank);
  EXPECT_TRUE(allAttr(1, 1, 80, 25, 0x07));
  EXPECT_EQ(video.attribute(), 0x07);
  EXPECT_EQ(video.cursorCol(), 1);
  EXPECT_EQ(video.cursorRow(), 1);
}

TEST_F(ConsoleTest, BellAndStdoutHelpers) {
  ringBell();
  EXPECT_EQ(video.bellCount(), 1u);
  gotoXY(10, 2);
  // The cell gets a colour of its own so that the two print routines can be told apart:
  // stdoutPrint changes the character and keeps 0x1E, while consolePrint writes the current
  // attribute 0x2F.
  video.setCell(9, 2, {'Q', 0x1E});
  stdoutPrint("\b");
  EXPECT_EQ(video.cursorCol(), 9);
  stdoutPrint("Z");
  EXPECT_EQ(video.cell(9, 2), (platform::Cell{'Z', 0x1E})) << "standard output keeps the cell's colour";
  setTextAttribute(0x2F);
  consolePrint("W");
  EXPECT_EQ(video.cell(10, 2), (platform::Cell{'W', 0x2F}));
}

}  // namespace
}  // namespace rw::testing
