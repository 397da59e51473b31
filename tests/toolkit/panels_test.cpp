/*
 * Checks the painted parts of the toolkit: screen images, panels, banner, key bar, and the alert
 * and prompt boxes. The boxes put back what they covered before they return, so their look can
 * only be seen while they wait. Tests that need it install a clock or keyboard whose override runs
 * a peek lambda during that wait, and compare the saved rows afterwards. The lambda must be set
 * before the box is opened, since calling an empty std::function throws.
 */
#include "platform/cp437.h"
#include "toolkit/banner.h"
#include "toolkit/boxes.h"
#include "toolkit/displayMode.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyBar.h"
#include "toolkit/keyCodes.h"
#include "toolkit/screenImage.h"
#include "toolkitFixture.h"

namespace rw::testing {
namespace {

class PanelsTest : public ToolkitTest {};

// In these cases a background of 4 or 7 becomes 0x70 and other backgrounds become 0x07, whatever
// the foreground. The top bit is kept: 0xC4 has background 4 plus that bit and gives 0xF0, and
// 0x9F gives 0x87.
TEST_F(PanelsTest, MonochromeMapping) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {0x4E, 0x70}, {0x17, 0x07}, {0x9F, 0x87}, {0x70, 0x70}, {0x7F, 0x70}, {0x74, 0x70},
      {0x47, 0x70}, {0x07, 0x07}, {0x0B, 0x07}, {0x1E, 0x07}, {0xC4, 0xF0}, {0xF0, 0xF0},
      {0x30, 0x07}, {0x00, 0x07}, {0x80, 0x87}, {0x6F, 0x07}, {0x5A, 0x07}, {0x2A, 0x07},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(monochromeAttribute(in), out) << std::hex << int(in);
}

TEST_F(PanelsTest, ImageFromUtf8Text) {
  // Each row is fitted to four cells: the first two are padded with blanks and "ABCDEF" is cut to
  // "ABCD". A cell is a character byte followed by its attribute, so 4 x 3 cells take 24 bytes.
  // The two UTF-8 bytes of "é" become the single character 0x82.
  ScreenImage img = ScreenImage::fromText(4, {"╔═╗", "é", "ABCDEF"}, 0x1E);
  ASSERT_EQ(img.cols, 4);
  ASSERT_EQ(img.rows, 3);
  ASSERT_EQ(img.bytes.size(), 24u);
  const std::uint8_t expected[] = {0xC9, 0x1E, 0xCD, 0x1E, 0xBB, 0x1E, ' ', 0x1E, 0x82, 0x1E, ' ', 0x1E,
                                   ' ',  0x1E, ' ',  0x1E, 'A',  0x1E, 'B', 0x1E, 'C',  0x1E, 'D', 0x1E};
  EXPECT_EQ(img.bytes, std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
  // Corners count from 1 and are inclusive, and 9, 9 is clipped to the image. Cell (2, 2) has
  // index 4 + 1, so its attribute is byte 11; the first cell keeps 0x1E.
  img.setAttr(2, 2, 9, 9, 0x4F);
  img.setText(3, 1, "xyz");
  EXPECT_EQ(img.bytes[1], 0x1E);
  EXPECT_EQ(img.bytes[(4 + 1) * 2 + 1], 0x4F);
  EXPECT_EQ(img.bytes[(8 + 3) * 2 + 1], 0x4F);
  EXPECT_EQ(img.bytes[2 * 2], 'x');
  EXPECT_EQ(img.bytes[3 * 2], 'y');
  EXPECT_EQ(img.bytes[4 * 2], 0x82) << "text past the right edge does not wrap";
}

// Both corners belong to the rectangle, so 10 to 12 by 5 to 6 takes the whole 3 by 2 image. The
// single 0x9F cell at image position (2, 2) must land at screen position (11, 6), which fixes the
// row and column order.
TEST_F(PanelsTest, PaintPanelCopiesRectangle) {
  fillPattern();
  ScreenImage img = ScreenImage::fromText(3, {"ABC", "DEF"}, 0x4E);
  img.setAttr(2, 2, 2, 2, 0x9F);
  paintPanel(10, 5, 12, 6, img.bytes);
  EXPECT_EQ(cells(10, 5, 3), "ABC");
  EXPECT_EQ(cells(10, 6, 3), "DEF");
  EXPECT_EQ(video.cell(10, 5).attr, 0x4E);
  EXPECT_EQ(video.cell(11, 6).attr, 0x9F);
  EXPECT_EQ(video.cell(9, 5).ch, 'A' + (9 + 5) % 26) << "left of the rectangle untouched";
  EXPECT_EQ(video.cell(13, 6).ch, 'A' + (13 + 6) % 26);
  EXPECT_EQ(video.cell(10, 7).ch, 'A' + (10 + 7) % 26);
}

TEST_F(PanelsTest, PaintPanelMapsColoursInMonochrome) {
  setMonochrome(true);
  ScreenImage img = ScreenImage::fromText(3, {"ABC"}, 0x4E);
  img.setAttr(2, 1, 2, 1, 0x17);
  img.setAttr(3, 1, 3, 1, 0x9F);
  paintPanel(1, 1, 3, 1, img.bytes);
  EXPECT_EQ(video.cell(1, 1).attr, 0x70);
  EXPECT_EQ(video.cell(2, 1).attr, 0x07);
  EXPECT_EQ(video.cell(3, 1).attr, 0x87);
  EXPECT_EQ(img.bytes[1], 0x4E) << "the image itself is not changed";
}

// The image has one row for a rectangle of two. The missing row must leave the screen alone, so
// (1, 2) still holds its pattern letter.
TEST_F(PanelsTest, PaintPanelWithShortImagePaintsWhatItHas) {
  fillPattern();
  ScreenImage img = ScreenImage::fromText(2, {"XY"}, 0x70);
  paintPanel(1, 1, 2, 2, img.bytes);
  EXPECT_EQ(cells(1, 1, 2), "XY");
  EXPECT_EQ(video.cell(1, 2).ch, 'A' + 3 % 26);
  paintPanel(5, 5, 4, 4, img.bytes);  // empty rectangle
  // The image's two cells belong to the corner at (-5, -5) and so fall off the screen; the earlier
  // "XY" stays.
  paintPanel(-5, -5, 200, 200, img.bytes);
  EXPECT_EQ(video.cell(1, 1).ch, 'X') << "cells off the screen are dropped";
}

TEST_F(PanelsTest, PaintFullScreen) {
  std::vector<std::string> rows;
  // Each row has its own letter, 'a' to 'y', so a shifted row shows up: row 13 must be all 'm'.
  for (int r = 0; r < 25; ++r) rows.push_back(std::string(80, static_cast<char>('a' + r)));
  ScreenImage img = ScreenImage::fromText(80, rows, 0x1F);
  paintFullScreen(img.bytes);
  EXPECT_EQ(video.cell(1, 1), (platform::Cell{'a', 0x1F}));
  EXPECT_EQ(video.cell(80, 25), (platform::Cell{'y', 0x1F}));
  EXPECT_EQ(video.rowText(13), std::string(80, 'm'));
}

TEST_F(PanelsTest, BannerShowsSetDeviceAndVersion) {
  ScreenImage img = ScreenImage::fromText(80, std::vector<std::string>(25, ""), 0x1F);
  // Set to 1 so that the reset to 0 by showBanner can be seen.
  editorState().insertMode = 1;
  showBanner(img.bytes, "FAMILY", "LPT1");
  EXPECT_EQ(cells(16, 5, 8), "[FAMILY]");
  EXPECT_EQ(cells(60, 5, 6), "<LPT1>");
  EXPECT_EQ(video.cell(66, 5).ch, ' ');
  EXPECT_EQ(cells(34, 4, 13), " Version 9.1 ");
  EXPECT_TRUE(allAttr(16, 5, 23, 5, 0x70));
  EXPECT_TRUE(allAttr(60, 5, 65, 5, 0x70));
  EXPECT_TRUE(allAttr(34, 4, 46, 4, 0x70));
  EXPECT_EQ(video.cell(24, 5).attr, 0x1F);
  EXPECT_EQ(editorState().insertMode, 0);
  showBanner(img.bytes, "FAMILY", "REPORT.TXT");
  // The device label is set flush right, ending in column 65: "<LPT1>" has 6 cells and starts at
  // 60, "<REPORT.TXT>" has 12 and starts at 54.
  EXPECT_EQ(cells(54, 5, 12), "<REPORT.TXT>");
}

// The alert box area: columns 15 to 64, rows 10 to 15.
class AlertBoxTest : public ToolkitTest {};

TEST_F(AlertBoxTest, FrameTextPauseAndRestore) {
  fillPattern();
  const auto before = snapshot();
  struct PeekClock : platform::TestClock {
    std::function<void()> peek;
    // The base call comes first so that slept and pauses are still counted; the box is then on the
    // screen for peek to read.
    void sleepMilliseconds(int ms) override {
      TestClock::sleepMilliseconds(ms);
      peek();
    }
  } peekClock;
  std::string top, middle, bottom, line1, line4;
  std::uint8_t frameAttr = 0, textAttr = 0, sideAttr = 0;
  peekClock.peek = [&] {
    top = video.rowText(10, 15, 64);
    middle = video.rowText(12, 15, 64);
    bottom = video.rowText(15, 15, 64);
    line1 = video.rowText(11, 18, 61);
    line4 = video.rowText(14, 18, 61);
    frameAttr = video.cell(16, 10).attr;
    sideAttr = video.cell(15, 12).attr;
    // "DATA ERROR!" starts in column 18 + 16 = 34, so column 37 lies inside the words and not in
    // the padding.
    textAttr = video.cell(18 + 19, 11).attr;
  };
  platform::installClock(&peekClock);
  EXPECT_EQ(alertBox("DATA ERROR!", "", "", std::string(44, 'W'), AlertWait::ThreeSeconds), 0);
  EXPECT_EQ(peekClock.slept, 3000);
  EXPECT_EQ(peekClock.pauses, 1);
  EXPECT_EQ(video.bellCount(), 1u);
  EXPECT_EQ(
      top, " ╔" + [] {
        // The line character takes several bytes in UTF-8, so the string constructor that repeats
        // one char cannot build this run.
        std::string s;
        for (int i = 0; i < 46; ++i) s += "═";
        return s;
      }() + "╗ ");
  EXPECT_EQ(middle, " ║" + std::string(46, ' ') + "║ ");
  // The corner takes three bytes in UTF-8, so four bytes cover it and the blank beside it.
  EXPECT_EQ(bottom.substr(0, 4), " ╚");
  EXPECT_EQ(bottom.substr(bottom.size() - 4), "╝ ");
  // The text area is 44 wide. Eleven characters leave 33 blanks, and the odd one goes to the
  // right: 16 and 17.
  EXPECT_EQ(line1, std::string(16, ' ') + "DATA ERROR!" + std::string(17, ' '));
  EXPECT_EQ(line4, std::string(44, 'W')) << "a 44-character line starts at column 18";
  EXPECT_EQ(frameAttr, 0x4E);
  EXPECT_EQ(sideAttr, 0x4E);
  EXPECT_EQ(textAttr, 0x4E);
  EXPECT_EQ(snapshot(), before) << "the covered area is put back";
}

TEST_F(AlertBoxTest, EmptyLinesLeaveRowsBlankAndCentring) {
  std::vector<std::string> rows;
  std::uint8_t attr = 0;
  struct PeekClock : platform::TestClock {
    std::function<void()> peek;
    void sleepMilliseconds(int) override { peek(); }
  } peekClock;
  peekClock.peek = [&] {
    // Columns 17 to 62 take in one blank on each side of the 44-column text area, so the expected
    // padding is one more than the centring gives. For 27 characters that is 8 + 1 on the left and
    // 9 + 1 on the right.
    for (int r = 11; r <= 14; ++r) rows.push_back(video.rowText(r, 17, 62));
    attr = video.cell(17, 11).attr;
  };
  platform::installClock(&peekClock);
  setMonochrome(true);
  alertBox("", "Mis-matched name and number", "", "X", AlertWait::ThreeSeconds);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], std::string(46, ' '));
  EXPECT_EQ(rows[1], std::string(9, ' ') + "Mis-matched name and number" + std::string(10, ' '));
  EXPECT_EQ(rows[2], std::string(46, ' '));
  EXPECT_EQ(rows[3], std::string(22, ' ') + "X" + std::string(23, ' '));
  EXPECT_EQ(attr, 0x70) << "the frame is mapped for monochrome";
}

// In colour the frame and text are both 0x4E, but in monochrome they differ: the frame is 0x70 and
// the text 0x07. The line fills all 44 columns, so the cell in column 18 is text.
TEST_F(AlertBoxTest, MonochromeTextAttribute) {
  setMonochrome(true);
  std::uint8_t textAttr = 0;
  struct PeekClock : platform::TestClock {
    std::function<void()> peek;
    void sleepMilliseconds(int) override { peek(); }
  } peekClock;
  peekClock.peek = [&] { textAttr = video.cell(18, 11).attr; };
  platform::installClock(&peekClock);
  alertBox(std::string(44, 'M'), "", "", "", AlertWait::ThreeSeconds);
  EXPECT_EQ(textAttr, 0x07);
}

TEST_F(AlertBoxTest, WaitOneReturnsTheAnswer) {
  fillPattern();
  const auto before = snapshot();
  keys.watchRow = 14;
  keys.type("Y").enter();
  EXPECT_EQ(alertBox("SAVE?", "", "", "Y/N", AlertWait::Answer), 'Y');
  EXPECT_EQ(clock.pauses, 0);
  // The answer field stands just after line 4.
  const int afterLine4 = 18 + (44 - 3) / 2 + 3;
  EXPECT_EQ(keys.shots.at(0).col, afterLine4);
  EXPECT_EQ(keys.shots.at(0).cursorRow, 14);
  EXPECT_EQ(snapshot(), before);

  keys.enter();
  EXPECT_EQ(alertBox("SAVE?", "", "", "Y/N", AlertWait::Answer), 0);
  // Esc does not discard what was typed: the answer is still 'n'.
  keys.type("n").esc();
  EXPECT_EQ(alertBox("SAVE?", "", "", "Y/N", AlertWait::Answer), 'n');
  keys.type(" ").enter();
  EXPECT_EQ(alertBox("SAVE?", "", "", "Y/N", AlertWait::Answer), 0) << "a blank answer is no answer";
}

// With no wait, the box still rings the bell once and restores the screen, but neither sleeps nor
// reads a key.
TEST_F(AlertBoxTest, OtherWaitClosesAtOnce) {
  fillPattern();
  const auto before = snapshot();
  EXPECT_EQ(alertBox("A", "B", "C", "D", AlertWait::None), 0);
  EXPECT_EQ(clock.pauses, 0);
  EXPECT_EQ(keys.consumed(), 0u);
  EXPECT_EQ(video.bellCount(), 1u);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AlertBoxTest, OverLongLineStaysInsideTheCoveredArea) {
  fillPattern();
  const auto before = snapshot();
  alertBox(std::string(70, 'L'), "", "", "", AlertWait::ThreeSeconds);
  // The snapshot covers the whole screen, so text written outside the area the box restores would
  // show up as a difference.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AlertBoxTest, AnOverLongLineIsCutInsideTheFrame) {
  std::string row;
  struct PeekClock : platform::TestClock {
    std::function<void()> peek;
    void sleepMilliseconds(int) override { peek(); }
  } peekClock;
  // Columns 16 to 63 hold frame, blank, 44 text columns, blank and frame. The 46-character message
  // therefore loses its last two letters.
  peekClock.peek = [&] { row = video.rowText(12, 16, 63); };
  platform::installClock(&peekClock);
  alertBox("", "the printout destination LPT1 cannot be opened", "", "", AlertWait::ThreeSeconds);
  EXPECT_EQ(row, "\u2551 the printout destination LPT1 cannot be open \u2551");
}

// Lines hold up to 44 characters and the result has three entries, unused ones empty. A break
// falls between words, but a single word of 50 is split into 44 and 6. With a count of 1, whatever
// does not fit the first line is dropped; "one" to "nine" fills exactly 44.
TEST(AlertLines, ASentenceIsBrokenBetweenWordsIntoTheAlertsLines) {
  const struct {
    std::string text;
    std::size_t count;
    std::array<std::string, 3> lines;
  } cases[] = {
      {"short", 3, {"short", "", ""}},
      {"the printout destination LPT1 cannot be opened", 3,
       {"the printout destination LPT1 cannot be", "opened", ""}},
      {std::string(50, 'x'), 3, {std::string(44, 'x'), std::string(6, 'x'), ""}},
      {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen", 1,
       {"one two three four five six seven eight nine", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(alertLines(c.text, c.count), c.lines) << c.text;
}

// The prompt box area: columns 15 to 64, rows 7 to 12.
class PromptBoxTest : public ToolkitTest {};

TEST_F(PromptBoxTest, FrameLinesFieldAndRestore) {
  fillPattern();
  const auto before = snapshot();
  keys.watchRow = 11;
  std::vector<std::string> frameRows;
  std::vector<std::uint8_t> attrs;
  // The peek runs before the event is handed over, so the first call sees the box as it opens,
  // before any typing.
  struct Peek : SnapshotKeyboard {
    using SnapshotKeyboard::SnapshotKeyboard;
    std::function<void()> peek;
    platform::KeyEvent readEvent() override {
      peek();
      return SnapshotKeyboard::readEvent();
    }
  } kb(video);
  kb.peek = [&] {
    // Six rows are added at every key read, so entries 0 to 5 show the box at the first read, with
    // the field still empty.
    for (int r = 7; r <= 12; ++r) frameRows.push_back(video.rowText(r, 15, 64));
    attrs = {video.cell(15, 7).attr, video.cell(40, 10).attr, video.cell(20, 8).attr};
  };
  kb.watchRow = 11;
  kb.type("smith").enter();
  platform::installKeyboard(&kb);
  std::string answer;
  EXPECT_EQ(promptBox("Enter the name", "to look for", "", answer, 21), 0);
  EXPECT_EQ(answer, "smith");
  ASSERT_GE(frameRows.size(), 6u);
  std::string top = "█", bottom = "█";
  // The 48 inner columns plus a solid block at each end make up columns 15 to 64.
  for (int i = 0; i < 48; ++i) {
    top += "▀";
    bottom += "▄";
  }
  top += "█";
  bottom += "█";
  EXPECT_EQ(frameRows[0], top);
  EXPECT_EQ(frameRows[1], "█" + std::string(17, ' ') + "Enter the name" + std::string(17, ' ') + "█");
  EXPECT_EQ(frameRows[2], "█" + std::string(18, ' ') + "to look for" + std::string(19, ' ') + "█");
  EXPECT_EQ(frameRows[3], "█" + std::string(48, ' ') + "█");
  // Size 21 shows 20 underscores. The 13 blanks before them agree with (48 - 21) / 2, and the
  // cursor starts in column 16 + 13 = 29.
  EXPECT_EQ(frameRows[4], "█" + std::string(13, ' ') + std::string(20, '_') + std::string(15, ' ') + "█");
  EXPECT_EQ(frameRows[5], bottom);
  EXPECT_EQ(attrs[0], 0x7F);
  EXPECT_EQ(attrs[1], 0x7F);
  EXPECT_EQ(attrs[2], 0x70) << "centring spaces are printed in the text colour";
  EXPECT_EQ(kb.shots.at(0).col, 16 + 13);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PromptBoxTest, ReturnsTheKeyThatEndedEditing) {
  // Typing replaces the offered "OLD" and does not add to it. The later Esc, with nothing typed,
  // leaves the answer as it was.
  keys.type("AB").fkey(3);
  std::string answer = "OLD";
  EXPECT_EQ(promptBox("", "", "", answer, 6), key::F3);
  EXPECT_EQ(answer, "AB");
  keys.esc();
  EXPECT_EQ(promptBox("", "", "", answer, 6), key::Esc);
  EXPECT_EQ(answer, "AB");
}

TEST_F(PromptBoxTest, MonochromeFrame) {
  setMonochrome(true);
  std::uint8_t frame = 0;
  struct Peek : platform::ScriptedKeyboard {
    std::function<void()> peek;
    platform::KeyEvent readEvent() override {
      peek();
      return ScriptedKeyboard::readEvent();
    }
  } kb;
  // Column 15 of row 7 is the corner of the frame, whose 0x7F becomes 0x70 in monochrome.
  kb.peek = [&] { frame = video.cell(15, 7).attr; };
  kb.enter();
  platform::installKeyboard(&kb);
  std::string answer;
  promptBox("Q", "", "", answer, 2);
  EXPECT_EQ(frame, 0x70);
}

TEST_F(PanelsTest, KeyBarLayout) {
  fillPattern();
  // Nine slots of seven cells and a separator, then a last slot of six, make 9 x 8 + 6 = 78 cells:
  // columns 2 to 79. An empty label keeps its slot, so the later keys do not move.
  showKeyBar({"HELP", "NAMES", "", "GROUP", "MOTHER", "FATHER", "FAMILY", "", "SAVE", "ENTRY"});
  EXPECT_EQ(video.rowText(24, 2, 79),
            "F1     │F2     │F3     │F4     │F5     │F6     │F7     │F8     │F9     │F10   ");
  EXPECT_EQ(video.rowText(25, 2, 79),
            "HELP   │NAMES  │       │GROUP  │MOTHER │FATHER │FAMILY │       │SAVE   │ENTRY ");
  EXPECT_EQ(video.cell(9, 24).ch, 0xB3);
  EXPECT_TRUE(allAttr(2, 24, 79, 25, 0x70));
  EXPECT_EQ(video.cell(1, 24).ch, 'A' + (1 + 24) % 26) << "column 1 untouched";
  EXPECT_EQ(video.cell(80, 25).ch, 'A' + (80 + 25) % 26) << "column 80 untouched";
}

TEST_F(PanelsTest, KeyBarLongLabelPushesRightWithoutScrolling) {
  fillPattern();
  // The labels reach the bottom row of the screen, where writing too far could scroll everything
  // up; row 23 is kept to detect that.
  const std::string row23 = video.rowText(23);
  showKeyBar({"CHRONICLE", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
  // Nine letters and a blank come before the separator, so this slot takes 11 columns where 8 is
  // usual and "B" starts three columns further right. The end of the bar must still stop before
  // column 80.
  EXPECT_EQ(video.rowText(25, 2, 21), "CHRONICLE │B      │C");
  EXPECT_EQ(video.rowText(23), row23) << "the screen did not scroll";
  EXPECT_EQ(video.cell(80, 25).ch, 'A' + (80 + 25) % 26);
}

}  // namespace
}  // namespace rw::testing
