// QUILLPAD on the video buffer: entry mode over a reference file, file mode
// with its margin, the window's keys, and saves that cannot be written.
#include "editor/quillpad.h"

#include <gtest/gtest.h>

#include "editor/textBuffer.h"
#include "entry/kindeskFixture.h"
#include "toolkit/consoleOutput.h"

namespace rw::testing {
namespace {

using namespace keys;
using editor::runQuillpad;

class QuillpadTest : public DeskTest {
 protected:
  void SetUp() override {
    // Person 12 is the one edited in entry mode, and the title takes the name SMITH JOHN from this
    // file. Person 3 also owns a block in the sample text below.
    DeskTest::SetUp();
    writeFile("SAMPLE.NAM", "SMITH JOHN|12|1 JAN 1900|A\r\nSMITH TOM|3|5 MAY 1870|A\r\n");
  }
  // The whole screen, row after row of 80 cells.
  std::string screenText() const {
    // The rows are joined without line ends, so the column of a match can be told from its offset
    // modulo 80.
    std::string s;
    for (int r = 1; r <= 25; ++r) s += cells(1, r, 80);
    return s;
  }
  // Window line k (0 to 15) as shown, underscores of the empty cells dropped.
  std::string windowLine(int k) const {
    std::string s = cells(6, 5 + k, 70);
    while (!s.empty() && (s.back() == '_' || s.back() == ' ')) s.pop_back();
    return s;
  }
};

// A block is an empty line, a bar with the person's number, the text, and a bar alone. Person 12
// has three blocks with those of 3 and 4 between them, so merging and leaving the others alone can
// both be seen.
const char* const kThreeBlocks =
    "\r\n|12\r\n~B PLACE OF BIRTH: BOSTON ~b\r\n\r\nFirst.\r\n\r\n|\r\n"
    "\r\n|3\r\nOther one.\r\n\r\n|\r\n"
    "\r\n|12\r\nSecond.\r\n\r\n|\r\n"
    "\r\n|4\r\nOther two.\r\n|\r\n"
    "\r\n|12\r\nThird.\r\n\r\n|\r\n";

TEST_F(QuillpadTest, ThreeBlocksShownInFileOrderAndSavedAsOneAtTheEnd) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  std::vector<std::string> shown;
  std::string title;
  // At 0 keys the look happens before the first key is read, when the text has been loaded and
  // drawn but not changed.
  at(0, [&] {
    for (int k = 0; k < 9; ++k) shown.push_back(windowLine(k));
    title = cells(4, 4, 74);
  });
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"12", "1"}), 1);
  // The blank line that ends a block stays in the joined text and parts it from the next one.
  EXPECT_EQ(shown, (std::vector<std::string>{"~B PLACE OF BIRTH: BOSTON ~b", "", "First.", "", "Second.", "",
                                             "Third.", "", ""}));
  EXPECT_NE(title.find("Edit references for SMITH JOHN (#12)"), std::string::npos) << title;
  // The blocks of 3 and 4 keep their bytes and order. Person 12's text follows them as one block,
  // and the blank line after Third. is dropped in the save.
  EXPECT_EQ(readFile("SAMPLE.REF"),
            "\r\n|3\r\nOther one.\r\n\r\n|\r\n\r\n|4\r\nOther two.\r\n|\r\n"
            "\r\n|12\r\n~B PLACE OF BIRTH: BOSTON ~b\r\n\r\nFirst.\r\n\r\nSecond.\r\n\r\nThird.\r\n|\r\n");
  EXPECT_FALSE(exists("EDIT.TMP"));
  EXPECT_FALSE(exists("EDIT1.TMP"));
}

TEST_F(QuillpadTest, EditorPanelFrameScrollMarksAndKeyBar) {
  std::string top, bottom, marks, bar;
  bool fields = false;
  at(0, [&] {
    top = cells(4, 3, 74);
    bottom = cells(4, 21, 74);
    // Both ends of row 5, both ends of row 20, then the left side of row 6, which must be plain
    // frame: the marks stand on the first and last window rows alone.
    marks = cells(4, 5, 1) + cells(77, 5, 1) + cells(4, 20, 1) + cells(77, 20, 1) + cells(4, 6, 1);
    fields = allAttr(6, 6, 75, 20, 0x47) && allAttr(4, 3, 77, 4, 0x1F);
    bar = cells(1, 25, 80);
  });
  press(kEsc);
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(top, "\xDB" + std::string(72, '\xDF') + "\xDB");
  EXPECT_EQ(bottom, "\xDB" + std::string(72, '\xDC') + "\xDB");
  EXPECT_EQ(marks, "\x1E\x1E\x1F\x1F\xDB");
  EXPECT_TRUE(fields);
  for (const char* label : {"HELP", "NAMES", "SEARCH", "CENTER", "INSERT", "DELETE", "SAVE"})
    EXPECT_NE(bar.find(label), std::string::npos) << label;
}

// A title longer than the frame's inside is cut there: the frame, the
// scroll marks and the first line stay as they are.
TEST_F(QuillpadTest, ALongFileNameTitleStaysInsideTheFrame) {
  // The title comes to more than 100 characters, far beyond the frame and even the 80 columns of
  // the screen.
  const std::string name = std::string(90, 'd') + "/NOTES.TXT";
  std::string titleRow, firstRow;
  at(0, [&] {
    titleRow = cells(1, 4, 80);
    firstRow = cells(1, 5, 80);
  });
  press(kEsc);
  runQuillpad({name});
  // 3 blanks, the frame, 71 characters of title, a blank, the frame and 3 blanks make 80. The
  // words before the name take 11 of the 71, so 60 of the 90 letters show.
  EXPECT_EQ(titleRow, "   \xDB" + ("Edit file '" + name).substr(0, 71) + " \xDB   ");
  EXPECT_EQ(firstRow.substr(0, 5), "   \x1E ");
  // A title written past the end of its row would run on into this one.
  EXPECT_EQ(firstRow.find('d'), std::string::npos) << "nothing of the title on line 0";
}

TEST_F(QuillpadTest, DeletingAllTextRemovesThePersonsBlocksAndCountsNothing) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  for (int k = 0; k < 8; ++k) press(fkey(6));
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  EXPECT_EQ(readFile("SAMPLE.REF"), "\r\n|3\r\nOther one.\r\n\r\n|\r\n\r\n|4\r\nOther two.\r\n|\r\n");
}

TEST_F(QuillpadTest, ASingleCharacterIsSaved) {
  type("x");
  press(fkey(8));
  // There is no SAMPLE.BIO before this run; the save makes the file, with the block as its whole
  // content.
  EXPECT_EQ(runQuillpad({"12", "2"}), 1);
  EXPECT_EQ(readFile("SAMPLE.BIO"), "\r\n|12\r\nx\r\n|\r\n");
}

TEST_F(QuillpadTest, TheHundredCharacterLineBecomesTwoLines) {
  // 60 letters, a blank and 39 letters are 100 characters, 30 more than a line holds. The break
  // comes at the blank, which stays at the start of the second line and makes it 40 long.
  writeFile("SAMPLE.BIO", "\r\n|12\r\n" + std::string(60, 'a') + " " + std::string(39, 'b') + "\r\n|\r\n");
  std::string first, second;
  at(0, [&] {
    first = windowLine(0);
    second = windowLine(1);
  });
  press(kEsc);
  runQuillpad({"12", "2"});
  EXPECT_EQ(first, std::string(60, 'a'));
  EXPECT_EQ(second, " " + std::string(39, 'b'));
}

TEST_F(QuillpadTest, EscRightAfterStartLeavesTheEntryFileAndNoTemporaryFile) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  press(kEsc);
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  // Left without a save, the file still has person 12's three separate blocks; joining them for
  // the screen must not reach the file.
  EXPECT_EQ(readFile("SAMPLE.REF"), kThreeBlocks);
  EXPECT_FALSE(exists("EDIT.TMP"));
  EXPECT_FALSE(exists("EDIT1.TMP"));
}

TEST_F(QuillpadTest, FileModeShowsEightSpacesAsThreeAndSavesFivePlusThree) {
  writeFile("NOTES.TXT", "        indented\r\n     plain\r\n");
  std::string first, title;
  at(0, [&] {
    first = windowLine(0);
    title = cells(4, 4, 74);
  });
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 1);
  // A file's lines have a margin of five columns that is not shown: 8 - 5 leaves 3 on the screen,
  // and the save puts the 5 back. Entry files have no such margin.
  EXPECT_EQ(first, "   indented");
  EXPECT_NE(title.find("Edit file 'NOTES.TXT'"), std::string::npos);
  EXPECT_EQ(readFile("NOTES.TXT"), "        indented\r\n     plain\r\n");
}

// Gives n lines numbered from 0, so the last is L(n - 1). Each starts with the five blanks of the
// margin, which the window does not show.
std::string numberedLines(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "     L" + std::to_string(k) + "\r\n";
  return s;
}

// The word that no longer fits a full line goes on to a new line after it,
// the cursor with it, and the lines below move down; "three childr" is no
// longer all that is kept of "three children, John".
TEST_F(QuillpadTest, AWordTypedPastTheLineEndGoesOnToANewLine) {
  const std::string start = std::string(55, 'a') + " they had three";  // 70 characters
  ASSERT_EQ(start.size(), 70u);
  // The line starts with 64 characters. Typing a blank and "three" fills it to 70, so "children,"
  // is the word that has to move; the blank before it is not carried over.
  writeFile("NOTES.TXT", "     " + std::string(55, 'a') + " they had\r\n     NEXT LINE\r\n");
  press(kEnd);
  type(" three children, John");
  std::vector<std::string> shown;
  // pending() is the count of keys queued so far, taken before F8 is added, so the look comes
  // after the last typed letter and before the save.
  at(keyboard.pending(), [&] {
    for (int k = 0; k < 3; ++k) shown.push_back(windowLine(k));
  });
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{start, "children, John", "NEXT LINE"}));
  EXPECT_EQ(readFile("NOTES.TXT"),
            "     " + start + "\r\n     children, John\r\n     NEXT LINE\r\n");
  EXPECT_EQ(video.bellCount(), 0u);
}

// In insert mode a character typed early in a full line pushes the last
// word on; the cursor stays where the typing is.
TEST_F(QuillpadTest, ALastWordPushedOffInInsertModeGoesOnToANewLine) {
  const std::string line = std::string(60, 'w') + " lastword9";  // 70 characters
  writeFile("NOTES.TXT", "     " + line + "\r\n");
  type("XY");
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 1);
  EXPECT_EQ(readFile("NOTES.TXT"), "     XY" + std::string(60, 'w') + "\r\n     lastword9\r\n");
}

// A text that already uses its 450th line cannot give a new one: that is
// told, the line keeps what it had, and the character is not taken.
TEST_F(QuillpadTest, TheFourHundredFiftyLineLimitIsTold) {
  const std::string full = std::string(64, 'f') + " word5";  // 70 characters
  std::string file = "     " + full + "\r\n     " + full + "\r\n";
  // Two full lines and L2 to L448 make 449, which leaves room for exactly one more.
  for (int k = 2; k < 449; ++k) file += "     L" + std::to_string(k) + "\r\n";
  writeFile("NOTES.TXT", file);
  std::vector<std::string> box;
  clock.duringPause = [&](int) {
    for (int r = 11; r <= 13; ++r) box.push_back(video.rowText(r, 18, 61));
  };
  press(kEnd);
  type("Z");   // line 0 hands "word5Z" to a new line 1: now 450 lines
  press(kDown);
  press(kEnd);
  type("Q");   // line 2 is full and no line is left
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 1);
  // Three rows are added at each pause, so a size of 3 also proves that the message came once.
  ASSERT_EQ(box.size(), 3u);
  EXPECT_NE(box[0].find("THE TEXT HAS 450 LINES"), std::string::npos) << box[0];
  const std::string saved = readFile("NOTES.TXT");
  const std::string head =
      "     " + std::string(64, 'f') + "\r\n     word5Z\r\n     " + full + "\r\n     L2\r\n";
  EXPECT_EQ(saved.substr(0, head.size()), head);
  EXPECT_EQ(saved.find('Q'), std::string::npos);
  EXPECT_NE(saved.find("     L448\r\n"), std::string::npos) << "the last line is kept";
}

TEST_F(QuillpadTest, PgDnInAnEmptyWindowDoesNothing) {
  int rowAfter = 0;
  at(1, [&] { rowAfter = video.cursorRow(); });
  // NOTES.TXT does not exist here, and a name without a file opens as an empty text.
  press(kPgDn);
  press(kEsc);
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(rowAfter, 5) << "the window stays at the top, the cursor on line 0";
}

TEST_F(QuillpadTest, PgDnNearTheEndStopsWithLine434AtTheTop) {
  writeFile("NOTES.TXT", numberedLines(440));
  std::string top;
  int row = 0;
  for (int k = 0; k < 28; ++k) press(kPgDn);
  at(28, [&] {
    top = windowLine(0);
    row = video.cursorRow();
  });
  press(kEsc);
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(top, "L434");
  EXPECT_EQ(row, 20);
}

TEST_F(QuillpadTest, TheWindowsEdgesScrollTheText) {
  writeFile("NOTES.TXT", numberedLines(100));
  struct Look {
    std::string top;
    int row = 0;
  };
  std::vector<Look> looks(4);
  auto look = [&](std::size_t n, int k) {
    // The look runs later, inside runQuillpad, when the helper's parameter is gone, so k is copied
    // into it.
    at(n, [&, k] { looks[static_cast<std::size_t>(k)] = {windowLine(0), video.cursorRow()}; });
  };
  std::size_t n = 0;
  auto keysOf = [&](KeyEvent e, int count) {
    // n counts all keys queued so far, which is what look() needs: the four looks fall after 6,
    // 10, 26 and 42 keys. A key pressed without going through keysOf would shift the later ones.
    for (int i = 0; i < count; ++i, ++n) press(e);
  };
  keysOf(kEnd, 6);  // end of the line, the last window line, the end of the text
  look(n, 0);
  keysOf(kHome, 4);  // and back to the start of the text
  look(n, 1);
  keysOf(kDown, 16);  // the 16th scrolls one line
  look(n, 2);
  // The way back mirrors the way down: 15 keys bring the cursor from row 20 to row 5, and the 16th
  // scrolls L0 into view.
  keysOf(kUp, 16);
  look(n, 3);
  press(kEsc);
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(looks[0].top, "L90") << "the last line, L99, shows on window line 9";
  EXPECT_EQ(looks[0].row, 20);
  EXPECT_EQ(looks[1].top, "L0");
  EXPECT_EQ(looks[1].row, 5);
  EXPECT_EQ(looks[2].top, "L1");
  EXPECT_EQ(looks[2].row, 20);
  EXPECT_EQ(looks[3].top, "L0");
  EXPECT_EQ(looks[3].row, 5);
}

TEST_F(QuillpadTest, InsertOnTheLastLineOnlyBlanksIt) {
  // 449 ended lines and a last one without CR LF fill the text to its last line, number 449, and
  // are still accepted. With 450 ended lines the file would be refused.
  writeFile("NOTES.TXT", numberedLines(449) + "     last");
  for (int k = 0; k < 28; ++k) press(kPgDn);  // line 449 under the cursor
  press(fkey(5));
  press(fkey(8));
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(readFile("NOTES.TXT"), numberedLines(449)) << "line 449 became a space, which saves as nothing";
}

struct LineKeyCase {
  const char* what;
  std::string file;
  std::vector<KeyEvent> keys;
  std::string saved;
};

class LineKeys : public QuillpadTest, public ::testing::WithParamInterface<LineKeyCase> {};

TEST_P(LineKeys, ChangeTheLineUnderTheCursor) {
  const LineKeyCase& c = GetParam();
  writeFile("NOTES.TXT", c.file);
  for (auto k : c.keys) press(k);
  press(fkey(8));
  runQuillpad({"NOTES.TXT"});
  EXPECT_EQ(readFile("NOTES.TXT"), c.saved) << c.what;
}

// Empty lines inside the text are saved as the bare margin of five blanks. Centring halves the
// free part of the 70 columns and rounds up: 4 letters leave 66, so 33 blanks go in front; 3
// letters leave 67, so 34 do.
INSTANTIATE_TEST_SUITE_P(Cases, LineKeys,
                         ::testing::Values(LineKeyCase{"DELETE removes the line",
                                                       "     a\r\n     b\r\n     c\r\n",
                                                       {kDown, fkey(6)},
                                                       "     a\r\n     c\r\n"},
                                           // The field editor gives a line of blanks back empty.
                                           LineKeyCase{"INSERT puts a blank line in",
                                                       "     a\r\n     b\r\n",
                                                       {kDown, fkey(5)},
                                                       "     a\r\n     \r\n     b\r\n"},
                                           LineKeyCase{"CENTER on blanks leaves it empty",
                                                       "     a\r\n          \r\n     b\r\n",
                                                       {kDown, fkey(4)},
                                                       "     a\r\n     \r\n     b\r\n"},
                                           LineKeyCase{"CENTER keeps accented letters at the ends",
                                                       "     \x82t\x82\r\n",
                                                       {fkey(4)},
                                                       "     " + std::string(34, ' ') + "\x82t\x82\r\n"},
                                           LineKeyCase{"CENTER of a word",
                                                       "       word  \r\n",
                                                       {fkey(4)},
                                                       "     " + std::string(33, ' ') + "word\r\n"}));

TEST_F(QuillpadTest, DeleteLeavesASpaceInTheLastLine) {
  editor::TextBuffer b;
  b.line(449) = "end";
  b.line(3) = "x";
  // The lines after 3 move up by one, which takes "end" from 449 to 448. The freed last line gets
  // a blank, not an empty string.
  b.deleteLine(3);
  EXPECT_EQ(b.line(448), "end");
  EXPECT_EQ(b.line(449), " ");
  b.insertLine(449);
  EXPECT_EQ(b.line(449), " ");
  EXPECT_EQ(b.line(448), "end");
}

TEST_F(QuillpadTest, AFileOf450LinesIsRefused) {
  writeFile("NOTES.TXT", numberedLines(450));
  std::string screen;
  at(0, [&] { screen = screenText(); });
  press(kEnter);
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 0);
  // The eight blanks searched for are part of the row, so the match begins at its first column and
  // the words at its ninth.
  const std::size_t at = screen.find("        File too big to edit");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at % 80, 0u) << "the tab goes to column 9";
  EXPECT_EQ(screen.find("Edit file"), std::string::npos);
  EXPECT_EQ(readFile("NOTES.TXT"), numberedLines(450));
}

struct RefusedCase {
  const char* what;
  std::string file;  // empty: a link to a file that is gone
  const char* message;
};

class RefusedFile : public QuillpadTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, IsNotEditedAndNotWritten) {
  const RefusedCase& c = GetParam();
  if (c.file.empty())
    std::filesystem::create_symlink(dir / "GONE.TXT", dir / "NOTES.TXT");
  else
    writeFile("NOTES.TXT", c.file);
  std::string screen;
  at(0, [&] { screen = screenText(); });
  press(kEnter);
  // Enter answers the message. F8 is there in case the editor opens after all: it would save, and
  // the count or the file would give that away.
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 0);
  EXPECT_NE(screen.find(c.message), std::string::npos) << c.what;
  EXPECT_EQ(screen.find("Edit file"), std::string::npos) << c.what;
  EXPECT_EQ(readFile("NOTES.TXT"), c.file) << c.what;
  EXPECT_FALSE(exists("GONE.TXT")) << c.what;
}

// The long line is 71 characters after its margin, one more than a line holds. The bar is refused
// in plain files as well, though there it marks no block.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(RefusedCase{"a line over 70", "     " + std::string(71, 'x') + "\r\n",
                                  "lines over 70 characters"},
                      RefusedCase{"a bar", "     a|b\r\n", "\"|\""},
                      RefusedCase{"a tab", "     a\tb\r\n", "tabs or control characters"},
                      RefusedCase{"there but unreadable", "", "File cannot be read"}));

TEST_F(QuillpadTest, AFailedRenameAtSaveIsToldAndKeepsTheText) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  // The first rename of the run fails, which is the one the save makes to put the new file in
  // place.
  dos.failRenameAt = 1;
  std::string alert, afterAlert;
  clock.duringPause = [&](int) {
    for (int r = 10; r <= 15; ++r) alert += cells(15, r, 50);
  };
  type("NEW ");
  press(fkey(8));
  // Four letters and F8 are five keys, so this looks at the editor after the alert, when the
  // failed save has come back to the text.
  at(5, [&] { afterAlert = windowLine(0); });
  press(kEsc);
  // A save that failed is not counted, and Esc then leaves without another try.
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  EXPECT_NE(alert.find("THE OLD FILE IS UNCHANGED"), std::string::npos) << alert;
  EXPECT_EQ(afterAlert, "NEW ~B PLACE OF BIRTH: BOSTON ~b") << "the text stays on the screen";
  EXPECT_EQ(readFile("SAMPLE.REF"), kThreeBlocks);
  EXPECT_FALSE(exists("EDIT.TMP"));
}

TEST_F(QuillpadTest, ASaveThatCannotBeWrittenIsToldAndKeepsTheFile) {
  writeFile("NOTES.TXT", "     old\r\n");
  std::string alert;
  clock.duringPause = [&](int) {
    for (int r = 10; r <= 15; ++r) alert += cells(15, r, 50);
  };
  type("more ");
  // The small budget makes the disk run out while the new file is being written. It is set back to
  // -1 after the run so that it does not reach the checks.
  dos.writeBudget = 3;
  press(fkey(8));
  press(kEsc);
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 0);
  dos.writeBudget = -1;
  EXPECT_NE(alert.find("SAVE FAILED!"), std::string::npos) << alert;
  // The old bytes are whole, so what was written before the failure did not go into the file
  // itself.
  EXPECT_EQ(readFile("NOTES.TXT"), "     old\r\n");
}

TEST_F(QuillpadTest, WorkFilesThatCannotBeWrittenAreToldAndNothingIsEdited) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  std::string alert;
  clock.duringPause = [&](int) {
    for (int r = 10; r <= 15; ++r) alert += cells(15, r, 50);
  };
  dos.writeBudget = 3;
  // No key is queued: the alert goes by itself and the run must end without opening the editor.
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  dos.writeBudget = -1;
  EXPECT_NE(alert.find("CANNOT WRITE THE WORK FILES"), std::string::npos) << alert;
  EXPECT_EQ(readFile("SAMPLE.REF"), kThreeBlocks);
}

TEST_F(QuillpadTest, AFullDiskAtExtractionEditsNothingAndExitsZero) {
  writeFile("SAMPLE.REF", kThreeBlocks);
  // The sample file is 137 bytes long, so 100 free bytes are too few for a working copy of it.
  dos.setFreeBytes(100);
  std::string screen;
  at(0, [&] { screen = screenText(); });
  press(kEnter);
  // Left over when all goes well; had the editor opened, this key would have saved and raised the
  // count above 0.
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  EXPECT_NE(screen.find("NOT ENOUGH DISK SPACE!"), std::string::npos);
  EXPECT_EQ(screen.find("Edit references"), std::string::npos);
  EXPECT_EQ(readFile("SAMPLE.REF"), kThreeBlocks);
  EXPECT_FALSE(exists("EDIT.TMP"));
  EXPECT_FALSE(exists("EDIT1.TMP"));
}

TEST_F(QuillpadTest, AnEntryFileThatCannotBeReadIsToldAndNotEdited) {
  std::filesystem::create_symlink(dir / "GONE.REF", dir / "SAMPLE.REF");
  std::string alert;
  clock.duringPause = [&](int) {
    for (int r = 10; r <= 15; ++r) alert += cells(15, r, 50);
  };
  press(fkey(8));
  EXPECT_EQ(runQuillpad({"12", "1"}), 0);
  EXPECT_NE(alert.find("CANNOT READ"), std::string::npos) << alert;
  // The F8 still waits in the queue, so the run ended before any key was read.
  EXPECT_EQ(keyboard.consumed(), 0u) << "nothing is edited";
  EXPECT_FALSE(exists("GONE.REF"));
  EXPECT_FALSE(exists("EDIT.TMP"));
}

TEST_F(QuillpadTest, OtherCommandLinesDoNothingAndTheScreenComesBack) {
  gotoXY(1, 1);
  consolePrint("KEEP ME");
  // In entry mode the second argument has to be 1 or 2, and three arguments fit no mode. Both
  // return at once with the old screen back and the cursor at the start of row 25.
  for (const auto& args : std::vector<std::vector<std::string>>{{"12", "3"}, {"a", "b", "c"}}) {
    EXPECT_EQ(runQuillpad(args), 0);
    EXPECT_EQ(cells(1, 1, 7), "KEEP ME");
    EXPECT_EQ(video.cursorRow(), 25);
    EXPECT_EQ(video.cursorCol(), 1);
  }
  EXPECT_EQ(keyboard.consumed(), 0u);
}

TEST_F(QuillpadTest, PromptLoopEditsOneFileAfterAnother) {
  std::string prompt;
  at(0, [&] {
    for (int r = 7; r <= 12; ++r) prompt += cells(15, r, 50);
  });
  // Without arguments the editor asks for a name, edits that file, and asks again after F8. Esc at
  // the prompt ends the loop, and the result is the number of saves over all the files.
  type("A.TXT");
  press(kEnter);
  type("one");
  press(fkey(8));
  type("B.TXT");
  press(kEnter);
  type("two");
  press(fkey(8));
  press(kEsc);
  EXPECT_EQ(runQuillpad({}), 2);
  EXPECT_NE(prompt.find("ROOTWEAVE EDITOR"), std::string::npos);
  EXPECT_NE(prompt.find("FILE NAME:"), std::string::npos);
  EXPECT_EQ(readFile("A.TXT"), "     one\r\n");
  EXPECT_EQ(readFile("B.TXT"), "     two\r\n");
}

TEST_F(QuillpadTest, NamesWindowAndSearchComeBackToTheEditor) {
  writeFile("NOTES.TXT", "     kept\r\n");
  std::string barAfterNames, barAfterSearch, lineAfter;
  bool namesShown = false;
  // Key 1 opens the names window and key 2 closes it; key 3 opens the search and key 4 closes it.
  // The looks at 2 and 4 therefore see the editor again, and the fifth key leaves it.
  at(1, [&] { namesShown = cells(1, 25, 80).find("CENTER") == std::string::npos; });
  at(2, [&] {
    barAfterNames = cells(1, 25, 80);
    lineAfter = windowLine(0);
  });
  at(4, [&] { barAfterSearch = cells(1, 25, 80); });
  press(fkey(2));
  press(kEsc);  // leaves the names window
  press(fkey(3));
  press(kEsc);  // leaves the search's prompt
  press(kEsc);
  EXPECT_EQ(runQuillpad({"NOTES.TXT"}), 0);
  EXPECT_TRUE(namesShown) << "the names window has its own key bar";
  EXPECT_NE(barAfterNames.find("CENTER"), std::string::npos);
  EXPECT_NE(barAfterSearch.find("CENTER"), std::string::npos);
  EXPECT_EQ(lineAfter, "kept");
}

}  // namespace
}  // namespace rw::testing
