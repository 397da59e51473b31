// The entry panel on the video buffer: the heading a reference starts with,
// the block SAVE appends, and the keys that hand over to the editor.
#include "entry/entryPanel.h"

#include <gtest/gtest.h>

#include "entry/kindeskFixture.h"
#include "entry/personForm.h"

namespace rw::testing {
namespace {

using namespace keys;

// Gives each test a current person, number 12 with father 3, and a names file that lists both.
// Keys are queued with press() and type() before the panel is opened, because the panel runs to
// its end inside that call; results are then read from the files, the video buffer and
// desk.changeCount.
class EntryPanelTest : public DeskTest {
 protected:
  // The base set-up runs first, as the file and the record here build on it. No date of death is
  // set, so a reference opened on that field starts without a heading unless the test fills it in.
  void SetUp() override {
    DeskTest::SetUp();
    writeFile("SAMPLE.NAM", "SMITH JOHN|12|1 JAN 1900|A\r\nSMITH TOM|3|5 MAY 1870|A\r\n");
    PersonRecord& p = desk.person;
    p.name = "SMITH JOHN";
    p.number = "12";
    p.birthPlace = "BOSTON";
    p.fatherName = "SMITH TOM";
    p.fatherNumber = "3";
  }
  // Runs the panel; look() sees the screen before the first key is read.
  void open(int field, EntryKind kind, std::function<void()> look = {}) {
    // The argument n is the number of keys already read, so n == 0 is the moment the panel is
    // painted and waits. look is captured by copy because the hook stays installed after open()
    // returns. Any beforeRead hook set earlier is replaced.
    keyboard.beforeRead = [&, look](std::size_t n) {
      if (n == 0 && look) look();
    };
    enterEntry(desk, field, kind);
  }
};

// One field, its content and the first line it should give. An empty line1 leaves the cursor on
// row 11, ready to type there; a heading takes up that row, so the cursor waits on row 12.
struct HeadingCase {
  const char* what;
  int field;
  const char* deathDate;
  const char* item4Heading;
  const char* item4;
  const char* line1;  // as shown on row 11
  int cursorRow;
};

class ReferenceHeading : public EntryPanelTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(ReferenceHeading, FillsLineOneFromTheFieldUnderTheCursor) {
  const HeadingCase& c = GetParam();
  desk.person.deathDate = c.deathDate;
  // Item headings and items count from 0, so index 3 is what form::item(4) refers to.
  settings().itemHeading[3] = c.item4Heading;
  desk.person.item[3] = c.item4;
  std::string shown;
  int row = 0;
  press(kEsc);
  open(c.field, EntryKind::Reference, [&] {
    shown = cells(6, 11, 70);
    row = video.cursorRow();
  });
  std::string expected = c.line1;
  // Unused cells show underscores: "~B NAME: SMITH JOHN ~b" has 22 characters, so 48 underscores
  // must follow it.
  expected.resize(70, '_');
  EXPECT_EQ(shown, expected) << c.what;
  EXPECT_EQ(row, c.cursorRow) << c.what;
  EXPECT_EQ(readFile("SAMPLE.REF"), "") << "Esc writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceHeading,
    ::testing::Values(
        HeadingCase{"empty date of death", form::kDeathDate, "", "", "", "", 11},
        HeadingCase{"filled date of death", form::kDeathDate, "2 FEB 1970", "", "",
                    "~B DATE OF DEATH: 2 FEB 1970 ~b", 12},
        HeadingCase{"father's number gives his name", form::kFatherNumber, "", "", "",
                    "~B FATHER: SMITH TOM ~b", 12},
        HeadingCase{"item 4 with an empty heading", form::item(4), "", "", "CHOIR", "~B : CHOIR ~b", 12},
        HeadingCase{"item 4 with a heading", form::item(4), "", "MILITARY", "NAVY", "~B MILITARY: NAVY ~b",
                    12},
        HeadingCase{"name field", form::kName, "", "", "", "~B NAME: SMITH JOHN ~b", 12},
        HeadingCase{"place of birth", form::kBirthPlace, "", "", "", "~B PLACE OF BIRTH: BOSTON ~b", 12}));

// The screen is copied before the panel opens and compared after Esc. Frame, title and key bar can
// only be checked while the panel is up, so look() stores them and the expectations come
// afterwards.
TEST_F(EntryPanelTest, PanelImageTitleAndKeyBar) {
  press(kEsc);
  paintPersonForm();
  std::vector<platform::Cell> before(80 * 25), after(80 * 25);
  video.readRect(1, 1, 80, 25, before.data());
  bool framed = false, fields = false;
  std::string title, bar;
  open(form::kBirthPlace, EntryKind::Biography, [&] {
    // The frame spans columns 4 to 77: one corner, 72 edge cells and one corner make 74. The
    // fields inside take columns 6 to 75, which leaves two frame columns on either side.
    framed = cells(4, 9, 74) == "\xDB" + std::string(72, '\xDF') + "\xDB" &&
             cells(4, 21, 74) == "\xDB" + std::string(72, '\xDC') + "\xDB" && allAttr(4, 9, 77, 10, 0x1F) &&
             allAttr(4, 21, 77, 21, 0x1F) && allAttr(4, 11, 5, 20, 0x1F) && allAttr(76, 11, 77, 20, 0x1F);
    // Line 1 is under the field editor.
    fields = allAttr(6, 12, 75, 20, 0x47);
    title = cells(4, 10, 74);
    bar = cells(1, 25, 80);
  });
  EXPECT_TRUE(framed);
  EXPECT_TRUE(fields);
  const std::string t = "Add biographical data for SMITH JOHN (#12)";
  // The title is centred on the 80-column row. Its 42 characters give 40 - 21 - 4 = 15, an offset
  // into a string that itself begins at column 4, so the text starts at screen column 19.
  EXPECT_EQ(title.substr(40 - static_cast<int>(t.size()) / 2 - 4, t.size()), t);
  EXPECT_NE(bar.find("EDIT"), std::string::npos);
  EXPECT_NE(bar.find("BIBLIO"), std::string::npos);
  EXPECT_EQ(bar.find("GROUP"), std::string::npos);
  video.readRect(1, 1, 80, 25, after.data());
  // 80 * 22 cells cover rows 1 to 22; the three rows below are left out of the comparison.
  bool same = true;
  // The key bar is the caller's to repaint.
  for (int k = 0; k < 80 * 22; ++k)
    if (before[k].ch != after[k].ch || before[k].attr != after[k].attr) same = false;
  EXPECT_TRUE(same) << "Esc puts the screen back";
}

// What is typed and the exact bytes that must be added to the file. An empty block means that
// nothing is written and no change is counted.
struct SaveCase {
  const char* what;
  EntryKind kind;
  std::vector<std::string> lines;  // typed into lines 1..10 (Enter after each)
  const char* block;
};

class PanelSave : public EntryPanelTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PanelSave, AppendsTheBlockAsKindeskWritesIt) {
  const SaveCase& c = GetParam();
  // Both files already hold a block of person 3, so the test also shows that saving appends and
  // leaves earlier blocks alone.
  writeFile("SAMPLE.BIO", "\r\n|3\r\nOLD\r\n\r\n|\r\n");
  writeFile("SAMPLE.REF", "\r\n|3\r\nOLD\r\n\r\n|\r\n");
  for (const auto& l : c.lines) {
    type(l);
    press(kEnter);
  }
  press(fkey(8));
  open(form::kDeathDate, c.kind);
  const std::string file = c.kind == EntryKind::Reference ? "SAMPLE.REF" : "SAMPLE.BIO";
  EXPECT_EQ(readFile(file), std::string("\r\n|3\r\nOLD\r\n\r\n|\r\n") + c.block) << c.what;
  EXPECT_EQ(desk.changeCount, c.block[0] ? 1 : 0) << c.what;
}

// Empty lines are dropped from the block, apart from the one put after a ~B line and the one
// before the closing bar. A bar alone on its line ends a block, which is why a typed bar must not
// reach the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSave,
    ::testing::Values(
        SaveCase{"biography starting with ~B gets an empty line after it",
                 EntryKind::Biography,
                 {"~B YOUTH", "School at Salem."},
                 "\r\n|12\r\n~B YOUTH\r\n\r\nSchool at Salem.\r\n\r\n|\r\n"},
        SaveCase{"text only on lines 3 and 7",
                 EntryKind::Biography,
                 {"", "", "three", "", "", "", "seven"},
                 "\r\n|12\r\nthree\r\nseven\r\n\r\n|\r\n"},
        SaveCase{"the bar key does nothing", EntryKind::Reference, {"a|b||c"}, "\r\n|12\r\nabc\r\n\r\n|\r\n"},
        SaveCase{"ten empty lines write nothing", EntryKind::Reference, {}, ""},
        SaveCase{"a single character", EntryKind::Biography, {"x"}, "\r\n|12\r\nx\r\n\r\n|\r\n"}));

// Every line shows its underscores from the start, not only line 1.
TEST_F(EntryPanelTest, EveryLineShowsItsUnderscoresWhenThePanelOpens) {
  std::vector<std::string> rows;
  press(kEsc);
  open(form::kBirthPlace, EntryKind::Biography, [&] {
    for (int r = 12; r <= 20; ++r) rows.push_back(cells(6, r, 70));
  });
  // Without this check the loop below would pass on an empty list if the look had not run.
  ASSERT_EQ(rows.size(), 9u);
  for (const std::string& row : rows) EXPECT_EQ(row, std::string(70, '_'));
}

// A word typed past the end of a line goes on to the next line when that
// one is empty, and typing goes on there; nothing typed is lost.
TEST_F(EntryPanelTest, AWordTypedPastTheLineEndGoesOnToAnEmptyNextLine) {
  const std::string start = std::string(57, 'a') + " they had";  // 66 characters
  // The space and "thr" fill positions 67 to 70, so the line runs out in the middle of the word.
  // The letters already typed must move down with the rest, and the space at the break is not
  // saved.
  type(start + " three children, John");
  press(fkey(8));
  open(form::kBirthPlace, EntryKind::Biography);
  // "three" did not fit after "they had" (66 + 6 > 70): it went on whole.
  EXPECT_EQ(readFile("SAMPLE.BIO"), "\r\n|12\r\n" + start + "\r\nthree children, John\r\n\r\n|\r\n");
  EXPECT_EQ(video.bellCount(), 0u);
}

// When the next line holds text, a full line keeps the editor's rule: the
// bell, and the last position takes the character.
TEST_F(EntryPanelTest, AFullLineBeforeAFilledLineRingsTheBell) {
  press(kDown);
  type("second");
  press(kUp);
  type(std::string(70, 'b') + "X");
  press(fkey(8));
  open(form::kBirthPlace, EntryKind::Biography);
  EXPECT_EQ(video.bellCount(), 1u);
  EXPECT_EQ(readFile("SAMPLE.BIO"), "\r\n|12\r\n" + std::string(69, 'b') + "X\r\nsecond\r\n\r\n|\r\n");
}

TEST_F(EntryPanelTest, ReferenceOnAFilledFieldSavesTheHeadingAndTheText) {
  type("Parish register, page 14.");
  press(fkey(8));
  open(form::kBirthPlace, EntryKind::Reference);
  EXPECT_EQ(readFile("SAMPLE.REF"),
            "\r\n|12\r\n~B PLACE OF BIRTH: BOSTON ~b\r\n\r\nParish register, page 14.\r\n\r\n|\r\n");
  EXPECT_EQ(desk.changeCount, 1);
}

TEST_F(EntryPanelTest, ASaveThatCannotBeWrittenIsToldAndKeepsTheLines) {
  writeFile("SAMPLE.BIO", "\r\n|3\r\nOLD\r\n\r\n|\r\n");
  std::string alert, lineAfter;
  clock.duringPause = [&](int) { alert += cells(15, 11, 50) + cells(15, 12, 50) + cells(15, 13, 50); };
  type("typed once");
  press(fkey(8));
  press(fkey(8));  // again, once the disk has room
  keyboard.beforeRead = [&](std::size_t n) {
    // "typed once" is 10 keys and the first save key is the 11th, so n == 11 falls after the
    // failed save and before the second one. The lines are looked at here, and the write limit is
    // lifted.
    if (n == 11) {
      lineAfter = cells(6, 11, 70);
      dos.writeBudget = -1;
    }
  };
  // Five bytes are fewer than the block needs, so the first save breaks off part-way.
  dos.writeBudget = 5;
  // Called directly because open() would replace the beforeRead hook set above.
  enterEntry(desk, form::kName, EntryKind::Biography);
  EXPECT_NE(alert.find("ENTRY NOT SAVED!"), std::string::npos) << alert;
  EXPECT_EQ(lineAfter.substr(0, 10), "typed once");
  EXPECT_EQ(readFile("SAMPLE.BIO"), "\r\n|3\r\nOLD\r\n\r\n|\r\n\r\n|12\r\ntyped once\r\n\r\n|\r\n")
      << "nothing torn is left from the failed try";
  // Only the save that succeeded counts.
  EXPECT_EQ(desk.changeCount, 1);
}

TEST_F(EntryPanelTest, NoCurrentPersonShowsNothing) {
  desk.person.number.clear();
  press(kEsc);
  open(form::kName, EntryKind::Reference);
  // The queued Esc must stay unread, which shows that the panel never waited for a key.
  EXPECT_EQ(keyboard.consumed(), 0u);
  EXPECT_FALSE(exists("SAMPLE.REF"));
}

TEST_F(EntryPanelTest, EditHandsThePersonToTheEditorAndCountsItsChanges) {
  // The editor's exit status is the number of changes it made, and the desk adds it to its own
  // count.
  dos.spawnExitStatus = 3;
  type("kept");
  press(fkey(4));
  press(fkey(8));
  open(form::kName, EntryKind::Biography);
  ASSERT_EQ(dos.spawns.size(), 1u);
  EXPECT_EQ(dos.spawns[0].program, "quillpad.exe");
  EXPECT_EQ(dos.spawns[0].args, (std::vector<std::string>{"12", "2"}));
  EXPECT_EQ(desk.changeCount, 4) << "three from the editor, one for the block";
  EXPECT_EQ(readFile("SAMPLE.BIO"), "\r\n|12\r\nkept\r\n\r\n|\r\n") << "the lines typed stay through EDIT";
}

TEST_F(EntryPanelTest, BiblioOpensTheBibliographyFile) {
  settings().baseName = "SAMPLE";
  dos.spawnExitStatus = 1;
  press(fkey(5));
  press(kEsc);
  open(form::kName, EntryKind::Reference);
  ASSERT_EQ(dos.spawns.size(), 1u);
  EXPECT_EQ(dos.spawns[0].args, (std::vector<std::string>{"SAMPLE.BBL"}));
  // Esc saves no block, so this one change comes from the editor's status alone.
  EXPECT_EQ(desk.changeCount, 1);
}

TEST_F(EntryPanelTest, NumbersTheEditorHandsOutAreNotGivenAgain) {
  // The form's person was just given 12; the editor's names window adds 13.
  desk.names.lastAssignedNumber = 12;
  // Stands in for the editor adding a person while it runs. The desk still remembers 12 as the
  // last number given, so it would hand out 13 again unless it took the names file into account
  // afterwards.
  dos.duringSpawn = [&](const platform::TestDos::Spawn&) {
    writeFile("SAMPLE.NAM", readFile("SAMPLE.NAM") + "CHILD BOB|13||\r\n");
  };
  press(fkey(5));
  press(kEsc);
  open(form::kName, EntryKind::Reference);
  ASSERT_EQ(dos.spawns.size(), 1u);
  EXPECT_EQ(desk.names.nextPersonNumber(), 14);
}

TEST_F(EntryPanelTest, AMissingEditorIsToldAndChangesNothing) {
  // A status of -1 means the program could not be run at all; it must not be added to the change
  // count.
  dos.spawnExitStatus = -1;
  std::string alert;
  clock.duringPause = [&](int) { alert += cells(15, 11, 50) + cells(15, 12, 50); };
  press(fkey(4));
  press(kEsc);
  open(form::kName, EntryKind::Reference);
  EXPECT_NE(alert.find("THE EDITOR COULD NOT BE STARTED"), std::string::npos) << alert;
  EXPECT_EQ(desk.changeCount, 0);
}

// An editor that refused to start (its status 255) changed nothing: no 255
// changes are counted, and the user is told.
TEST_F(EntryPanelTest, ARefusedEditorCountsNoChanges) {
  dos.spawnExitStatus = 255;
  std::string alert;
  clock.duringPause = [&](int) { alert += cells(15, 11, 50) + cells(15, 12, 50); };
  press(fkey(4));
  press(kEsc);
  open(form::kName, EntryKind::Biography);
  ASSERT_EQ(dos.spawns.size(), 1u);
  EXPECT_NE(alert.find("THE EDITOR DID NOT START:"), std::string::npos) << alert;
  EXPECT_EQ(desk.changeCount, 0);
}

TEST_F(EntryPanelTest, AnEntryFileThatCannotBeOpenedShowsNoPanel) {
  // A directory with the file's name makes opening the file fail.
  std::filesystem::create_directory(dir / "SAMPLE.REF");
  press(kEsc);
  open(form::kName, EntryKind::Reference);
  EXPECT_EQ(keyboard.consumed(), 0u);
}

}  // namespace
}  // namespace rw::testing
