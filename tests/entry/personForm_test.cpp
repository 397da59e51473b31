/*
 * Checks the person form on two levels. The first tests paint the form and read the screen back,
 * or call the helpers that compare a record with its saved copy and fill in the relatives' names.
 * The later ones run the whole main loop over small SAMPLE.GEN and SAMPLE.NAM files: keys are
 * queued, looks at the screen are tied to key numbers with at(), and run() then goes on until Esc
 * leaves the form. The outcome is judged by the returned count of changes, the desk's record and
 * the exact text of the files.
 */
#include "entry/personForm.h"

#include <array>

#include "entry/kindeskLoop.h"
#include "kindeskFixture.h"
#include "platform/cp437.h"
#include "support/personFormText.h"
#include "toolkit/displayMode.h"

namespace rw::testing {
namespace {

using namespace keys;

class PersonFormTest : public DeskTest {};

TEST_F(PersonFormTest, ImageTextAndAttributes) {
  paintPersonForm();
  // Text, with the header and the default item headings written on it.
  const std::array<std::string, 5> headings{"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", ""};
  // The expected rows are put together by personFormRow and not read from the image, so an error
  // in the image cannot confirm itself.
  for (int r = 1; r <= 22; ++r)
    EXPECT_EQ(video.rowText(r), test::personFormRow(r, "SAMPLE", "LPT1", headings)) << "row " << r;
  // 0xDC is the lower half block of code page 437, which closes the form along row 23.
  EXPECT_EQ(cells(1, 23, 80), std::string(80, '\xDC'));

  // Attributes.
  const auto& image = personFormImage();
  // The image stores each cell as a character and then its attribute, so 2 * (c - 1) + 1 is the
  // attribute of column c in row 1. In the image columns 1 to 30 are all 0x7F; on the screen the
  // eight cells of [SAMPLE], 2 to 9, have become 0x70.
  for (int c = 1; c <= 30; ++c) EXPECT_EQ(image.bytes[2 * (c - 1) + 1], 0x7F) << "column " << c;
  // The high digit is the background and the low one the text: 0x17 is light grey on blue for
  // labels, 0x47 light grey on red for fields.
  EXPECT_TRUE(allAttr(1, 1, 1, 1, 0x7F));
  EXPECT_TRUE(allAttr(2, 1, 9, 1, 0x70)) << "the base name is written in black on grey";
  EXPECT_TRUE(allAttr(10, 1, 30, 1, 0x7F));
  EXPECT_TRUE(allAttr(31, 1, 80, 1, 0x70));
  EXPECT_TRUE(allAttr(1, 2, 1, 3, 0x70));
  EXPECT_TRUE(allAttr(80, 2, 80, 2, 0x70));
  EXPECT_TRUE(allAttr(1, 4, 1, 22, 0x77));
  EXPECT_TRUE(allAttr(80, 3, 80, 22, 0x77));
  EXPECT_TRUE(allAttr(2, 2, 79, 2, 0x10));
  EXPECT_TRUE(allAttr(2, 3, 9, 3, 0x10));
  EXPECT_TRUE(allAttr(10, 3, 14, 3, 0x17));  // NAME and the blank after it
  EXPECT_TRUE(allAttr(15, 3, 44, 3, 0x47));
  EXPECT_TRUE(allAttr(45, 3, 54, 3, 0x17));
  EXPECT_TRUE(allAttr(55, 3, 59, 3, 0x47));
  EXPECT_TRUE(allAttr(60, 3, 79, 3, 0x17));
  EXPECT_TRUE(allAttr(2, 4, 79, 4, 0x17));
  EXPECT_TRUE(allAttr(21, 10, 44, 10, 0x47));
  EXPECT_TRUE(allAttr(53, 16, 63, 16, 0x47));
  EXPECT_TRUE(allAttr(64, 16, 79, 16, 0x17));
  // The five items take one row each and show 31 cells, columns 48 to 78.
  EXPECT_TRUE(allAttr(48, 17, 78, 21, 0x47));
  EXPECT_TRUE(allAttr(31, 17, 44, 17, 0x17));  // the heading's own cells
  EXPECT_TRUE(allAttr(2, 22, 79, 22, 0x17));
  EXPECT_TRUE(allAttr(1, 23, 80, 23, 0x70));
  EXPECT_TRUE(allAttr(1, 24, 80, 25, 0x0F));
}

// Item headings are set to end at column 44 whatever their length: TRADE starts at 40 and the
// heading of 31 characters starts at 14.
TEST_F(PersonFormTest, HeaderAndHeadingsFollowTheSettings) {
  settings().baseName = "C:\\KIN\\JONES";
  settings().outputDevice = "COM1";
  settings().itemHeading = {"", "TRADE", "", "", "A VERY LONG HEADING OF 31 CHARS"};
  paintPersonForm();
  EXPECT_EQ(cells(2, 1, 14), "[C:\\KIN\\JONES]");
  EXPECT_EQ(cells(74, 1, 6), "<COM1>");
  EXPECT_EQ(cells(31, 17, 14), std::string(14, ' ')) << "an empty heading leaves no label";
  EXPECT_EQ(cells(40, 18, 5), "TRADE");
  EXPECT_EQ(cells(14, 21, 31), "A VERY LONG HEADING OF 31 CHARS");
}

// 0x47 becomes 0x70 and 0x17 becomes 0x07, so fields still stand out from labels without colour.
// Row 1, which mixes 0x7F and 0x70 in colour, is 0x70 throughout.
TEST_F(PersonFormTest, MonochromeMapsTheImageAndTheHeadings) {
  setMonochrome(true);
  paintPersonForm();
  EXPECT_TRUE(allAttr(15, 3, 44, 3, 0x70)) << "red background becomes light grey";
  EXPECT_TRUE(allAttr(2, 4, 79, 4, 0x07));
  EXPECT_TRUE(allAttr(31, 17, 44, 17, 0x07));
  EXPECT_TRUE(allAttr(1, 1, 80, 1, 0x70));
}

TEST_F(PersonFormTest, FieldTableMatchesTheImage) {
  paintPersonForm();
  const FieldTable& t = personFormTable();
  // 31 entries and the closing one, whose column is 0.
  ASSERT_EQ(t.size(), 32u);
  EXPECT_EQ(t[31].column, 0);
  for (int i = 0; i < form::kEntries; ++i) {
    // An entry shows size - 1 cells. The image must have underscores in exactly those cells and
    // something else in the next, so moving a field in the table or in the image alone fails here.
    EXPECT_EQ(cells(t[i].column, t[i].row, t[i].size - 1), std::string(t[i].size - 1, '_')) << "entry " << i;
    EXPECT_NE(video.cell(t[i].column + t[i].size - 1, t[i].row).ch, '_') << "entry " << i;
  }
  // Down from the last marriage date leads to the first item, and the last item has nowhere
  // further to go.
  EXPECT_EQ(t[form::marriageDate(4)].downJump, 1);
  EXPECT_EQ(t[form::item(5)].downJump, 0);
  EXPECT_EQ(t[form::item(1)].upJump, 1);
}

// Names are left out of the comparison but numbers are in it, so a different father counts by his
// number. A difference returns 1 and adds one to changeCount. The saved copy has to be taken
// first, since the record is compared with it.
TEST_F(PersonFormTest, SavedCopyAndChanges) {
  PersonFormState state;
  desk.person.birthPlace = "YORK";
  desk.person.item[4] = "X";
  takeSavedCopy(desk.person, state);
  EXPECT_EQ(personChanged(desk, state), 0);
  desk.person.name = "NAMES ARE NOT COMPARED";
  desk.person.motherName = "NOR HERE";
  EXPECT_EQ(personChanged(desk, state), 0);
  EXPECT_EQ(desk.changeCount, 0);
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto change :
       {+[](PersonRecord& p) { p.marriageDate[3] = "1900"; }, +[](PersonRecord& p) { p.item[4] = ""; },
        +[](PersonRecord& p) { p.fatherNumber = "1"; }}) {
    // The record is put back after each change, so each difference has to be found on its own.
    PersonRecord before = desk.person;
    change(desk.person);
    const auto count = desk.changeCount;
    EXPECT_EQ(personChanged(desk, state), 1);
    EXPECT_EQ(desk.changeCount, count + 1);
    desk.person = before;
  }
}

// The numbers lead and the names follow: a name without a number, like spouseName[0], is cleared,
// and one that differs from the index is replaced.
TEST_F(PersonFormTest, RelativeNamesComeFromTheIndex) {
  writeFile("SAMPLE.NAM", "FATHER|1||\r\nMOTHER|2||\r\nWIFE|3||\r\n");
  desk.person.fatherNumber = "1";
  desk.person.motherNumber = "2";
  desk.person.motherName = "STALE";
  desk.person.spouseNumber[2] = "3";
  desk.person.spouseNumber[3] = "99";
  desk.person.spouseName[0] = "STALE";
  fillRelativeNames(desk);
  EXPECT_EQ(desk.person.fatherName, "FATHER");
  EXPECT_EQ(desk.person.motherName, "MOTHER");
  EXPECT_EQ(desk.person.spouseName[0], "");
  EXPECT_EQ(desk.person.spouseName[2], "WIFE");
  EXPECT_EQ(desk.person.spouseNumber[3], "") << "a number without an entry is dropped";
}

// Whole runs of the main loop over a small data file set.
const char* const kGen =
    "12|1 JAN 1900|BOSTON|2 FEB 1970|SALEM|3|4||||||||||||||FARMER|||\r\n"
    "3|5 MAY 1870||||||||||||||||||||||\r\n"
    "7||||||||||12|CHURCH|1925|||||||||||\r\n";
// The highest number is 12, so a new person gets 13. Person 4 has a name here but no row in kGen,
// and person 7 lists 12 as the second spouse while 12's own row lists none.
const char* const kNam =
    "SMITH JOHN|12|1 JAN 1900|A\r\n"
    "SMITH TOM|3|5 MAY 1870|A\r\n"
    "BROWN ANN|4||\r\n"
    "GREEN EVE|7||B\r\n";

class MainLoopTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    writeFile("SAMPLE.GEN", kGen);
    writeFile("SAMPLE.NAM", kNam);
  }
  // Returns the count of changes, and only once the form has been left, so the queued keys have to
  // end with Esc.
  int run() { return runKindesk(desk, screens); }
  // No screen is set here; a test that needs one puts in a function that records the call.
  DeskScreens screens;
};

TEST_F(MainLoopTest, EscAtOnceLeavesWithNoChanges) {
  int col = 0, row = 0;
  // The look at key 0 comes after the form is painted and before any key is taken. Column 15 of
  // row 3 is the first cell of NAME.
  at(0, [&] { col = video.cursorCol(), row = video.cursorRow(); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(col, 15);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(cells(2, 25, 4), "HELP");
  EXPECT_EQ(cells(15, 3, 30), std::string(30, '_'));
  EXPECT_FALSE(video.cursorVisible());
}

// Files that differ only in case are told on the form's bottom row at
// start; without them that row stays blank.
TEST_F(MainLoopTest, AFileThatDiffersOnlyInCaseIsToldAtStart) {
  std::string before, told;
  at(0, [&] { before = cells(3, 22, 76); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(before, std::string(76, ' '));

  // This needs a file system that keeps names apart by case; on another it would write over
  // SAMPLE.GEN.
  writeFile("sample.gen", "");
  looks.clear();
  // Keys go on being counted from one run to the next: the first run's Esc was 0, so this one is
  // 1.
  at(1, [&] { told = cells(3, 22, 76); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  const std::string line = "NOT USED: sample.gen is not used (SAMPLE.GEN is)";
  EXPECT_EQ(told, line + std::string(76 - line.size(), ' '));
  EXPECT_EQ(video.cell(3, 22).attr, 0x1E);
}

TEST_F(MainLoopTest, TypingANumberLoadsThePerson) {
  std::string shown[6];
  // Keys 0 to 2 are the digits and Enter, so the person is loaded by now. The record comes from
  // SAMPLE.GEN, but the names of the person and the relatives come from SAMPLE.NAM by their
  // numbers.
  at(3, [&] {
    shown[0] = cells(15, 3, 10);
    shown[1] = cells(21, 5, 6);
    shown[2] = cells(62, 5, 10);
    shown[3] = cells(15, 8, 9);
    shown[4] = cells(15, 7, 9);
    shown[5] = cells(48, 18, 6);
  });
  type("12");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shown[0], "SMITH JOHN");
  EXPECT_EQ(shown[1], "BOSTON");
  EXPECT_EQ(shown[2], "1 JAN 1900");
  EXPECT_EQ(shown[3], "SMITH TOM");
  EXPECT_EQ(shown[4], "BROWN ANN");
  EXPECT_EQ(shown[5], "FARMER");
  EXPECT_TRUE(desk.personOnFile);
  EXPECT_EQ(desk.person.spouseNumber[0], "7") << "implied by person 7's record";
  EXPECT_EQ(desk.person.spouseName[0], "GREEN EVE");
  // The place comes from person 7's second marriage, which becomes the first one of 12.
  EXPECT_EQ(desk.person.marriagePlace[0], "CHURCH");
  EXPECT_EQ(readFile("SAMPLE.GEN"), kGen) << "Esc saves nothing";
}

// Loading added spouse 7, so the record differs from its row and PgDn saves it. The count is 2,
// one for the difference and one for the save. The saved row leaves its old place and goes to the
// end of the file.
TEST_F(MainLoopTest, ImpliedSpouseIsSavedByPgDn) {
  type("12");
  press(kEnter);
  press(kPgDn);
  press(kEsc);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(readFile("SAMPLE.GEN"),
            "3|5 MAY 1870||||||||||||||||||||||\r\n"
            "7||||||||||12|CHURCH|1925|||||||||||\r\n"
            "12|1 JAN 1900|BOSTON|2 FEB 1970|SALEM|3|4|7|CHURCH|1925|||||||||||FARMER|||\r\n");
  EXPECT_EQ(desk.person.number, "");
}

// The two files disagree on the birth date. The one from the index is shown and the record then
// counts as changed, so PgDn writes that date to SAMPLE.GEN although nothing was edited.
TEST_F(MainLoopTest, IndexBirthDateWinsAndCountsAsAChange) {
  writeFile("SAMPLE.NAM",
            "SMITH JOHN|12|9 SEP 1901|A\r\n"
            "SMITH TOM|3|5 MAY 1870|A\r\n");
  std::string date;
  type("SMITH JOHN");  // keys 0..9
  press(kEnter);
  press(kPgDn);
  press(kEsc);
  at(11, [&] { date = cells(62, 5, 10); });
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(date, "9 SEP 1901");
  EXPECT_NE(readFile("SAMPLE.GEN").find("12|9 SEP 1901|BOSTON|"), std::string::npos);
}

TEST_F(MainLoopTest, PgDnWithoutChangesWritesNothingAndBlanksTheForm) {
  // The row has the same birth date as the index and no other row implies a spouse, so loading it
  // makes no difference.
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  std::string name;
  at(4, [&] { name = cells(15, 3, 10); });
  type("12");
  press(kEnter);
  press(kPgDn);
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(name, std::string(10, '_'));
  EXPECT_EQ(readFile("SAMPLE.GEN"), "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  // Checked as well as the text, since a file written again could have the same text.
  EXPECT_TRUE(dos.renames.empty());
}

// Person 12 stands first before the run and last after it, which is how a write of unchanged data
// can be seen. The count is 1, for the save alone.
TEST_F(MainLoopTest, F8WritesEvenWithoutChanges) {
  writeFile("SAMPLE.GEN", std::string("12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n") +
                              "3|5 MAY 1870||||||||||||||||||||||\r\n");
  type("12");
  press(kEnter);
  press(fkey(8));
  press(kEsc);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string("3|5 MAY 1870||||||||||||||||||||||\r\n") +
                                        "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  EXPECT_EQ(desk.person.number, "");
}

TEST_F(MainLoopTest, F8OnABlankFormDoesNothing) {
  press(fkey(8));
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(readFile("SAMPLE.GEN"), kGen);
}

TEST_F(MainLoopTest, F5LoadsTheMotherAndF6TheFather) {
  std::string mother, father;
  type("12");
  press(kEnter);
  press(fkey(5));  // key 3: mother 4 has no record, only her name
  at(4, [&] { mother = desk.person.name + "/" + desk.person.number; });
  press(fkey(6));  // key 4: BROWN ANN has no father: the bell
  at(5, [&] { father = std::to_string(video.bellCount()); });
  press(kEsc);
  // Read before run(), so the comparison allows just one bell up to key 5, the one for the missing
  // father.
  const unsigned bellsBefore = video.bellCount();
  EXPECT_EQ(run(), 2) << "the implied spouse of 12 counted and saved before leaving";
  EXPECT_EQ(mother, "BROWN ANN/4");
  EXPECT_EQ(father, std::to_string(bellsBefore + 1));
  // Mother 4 has no row in SAMPLE.GEN, so the person left on the form is not on file.
  EXPECT_FALSE(desk.personOnFile);
}

TEST_F(MainLoopTest, F6OnAPersonWithoutChangesLoadsTheFather) {
  writeFile("SAMPLE.GEN",
            "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n3|5 MAY 1870||||||||||||||||||||||\r\n");
  std::string shown;
  type("12");
  press(kEnter);
  press(fkey(6));
  // Key 4 is the Esc, read when the father has replaced person 12. Name, number and birth date are
  // looked at together, so a form filled only in part would fail.
  at(4, [&] { shown = cells(15, 3, 9) + "/" + cells(55, 3, 1) + "/" + cells(62, 5, 10); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(shown, "SMITH TOM/3/5 MAY 1870");
  EXPECT_TRUE(desk.personOnFile);
}

// The edit is saved before the panel opens, and the save blanks the form, so the panel gets a
// person without a number. The count of 2 is the difference and the save.
TEST_F(MainLoopTest, F9AfterEditsSavesAndOpensThePanelOnABlankPerson) {
  std::vector<std::string> calls;
  screens.entryPanel = [&](Desk& d, int field, EntryKind kind) {
    calls.push_back(d.person.number + "/" + std::to_string(field) + "/" +
                    std::to_string(static_cast<int>(kind)));
    d.currentField = 0;
  };
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  type("12");
  press(kEnter);
  press(kDown);  // on to place of birth
  type("LYNN");
  press(fkey(9));  // edited: saves first
  press(kEsc);
  EXPECT_EQ(run(), 2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "/2/2");
  EXPECT_NE(readFile("SAMPLE.GEN").find("12|1 JAN 1900|LYNN|"), std::string::npos);
}

TEST_F(MainLoopTest, F10OnAnUnchangedPersonOpensThePanelForIt) {
  std::vector<std::string> calls;
  screens.entryPanel = [&](Desk& d, int field, EntryKind kind) {
    calls.push_back(d.person.number + "/" + std::to_string(field) + "/" +
                    std::to_string(static_cast<int>(kind)));
    // The field is moved away here, so the cursor can be back on row 5 only if the loop restores
    // the entry it had before.
    d.currentField = 9;
  };
  int fieldAfter = -1;
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  type("12");
  press(kEnter);
  press(kDown);
  press(fkey(10));
  at(5, [&] { fieldAfter = video.cursorRow(); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(calls.size(), 1u);
  // Person 12 is still there, because nothing was edited and no save came first. F10 passes kind
  // 1, where F9 passes 2.
  EXPECT_EQ(calls[0], "12/2/1");
  EXPECT_EQ(fieldAfter, 5) << "the cursor is back on place of birth";
}

TEST_F(MainLoopTest, F4HandsTheParentsToGroupEntry) {
  std::string seen;
  // Notes the group's parents at the moment of the call: they must be copied from the person's
  // father and mother before the screen opens.
  screens.groupEntry = [&](Desk& d) {
    seen =
        d.groupFatherName + "/" + d.groupFatherNumber + "/" + d.groupMotherName + "/" + d.groupMotherNumber;
  };
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  type("12");
  press(kEnter);
  press(fkey(4));
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, "SMITH TOM/3/BROWN ANN/4");
}

TEST_F(MainLoopTest, KeysWithoutTheirScreensDoNothingVisible) {
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  // Whole screens of 80 by 25 cells, taken before key 3 and before key 8, with the five function
  // keys between them. The cells carry attributes too, so a change of colour alone also counts.
  std::vector<platform::Cell> before, after;
  type("12");
  press(kEnter);
  at(3, [&] {
    before.resize(2000);
    video.readRect(1, 1, 80, 25, before.data());
  });
  for (int f : {3, 4, 7, 9, 10}) press(fkey(f));
  at(8, [&] {
    after.resize(2000);
    video.readRect(1, 1, 80, 25, after.data());
  });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(before, after);
  EXPECT_EQ(readFile("SAMPLE.GEN"), "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
}

// F2 goes through the real names window; F10 there selects the first row.
class NamesKeyTest : public MainLoopTest {
 protected:
  // Runs after the base has written kNam and replaces the index with one where person 40 comes
  // first, so the row that F10 selects is known.
  void SetUp() override {
    MainLoopTest::SetUp();
    writeFile("SAMPLE.NAM", std::string("FORTY ONE|40||\r\n") + kNam);
  }
};

TEST_F(NamesKeyTest, SpouseNumberFieldTakesTheSelectedPerson) {
  type("12");
  press(kEnter);
  for (int i = 0; i < 7; ++i) press(kDown);  // NAME to SPOUSE #2
  press(kRight);                             // its NUMBER
  press(fkey(2));
  press(fkey(10));
  press(kEsc);
  // The count stays 0 although a spouse was chosen, because Esc leaves without counting or saving
  // the edit.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(desk.person.spouseNumber[1], "40");
  EXPECT_EQ(desk.person.spouseName[1], "FORTY ONE");
  EXPECT_EQ(desk.currentField, form::spouseNumber(2));
  EXPECT_EQ(cells(2, 25, 4), "HELP") << "the form's key bar is back";
  EXPECT_EQ(desk.person.name, "SMITH JOHN");
}

// A place has no name and number to fill, so the choice changes neither the field nor the person
// shown.
TEST_F(NamesKeyTest, SelectionOnAFieldOutsideAPairIsIgnored) {
  type("12");
  press(kEnter);
  press(kDown);  // PLACE OF BIRTH
  press(fkey(2));
  press(fkey(10));
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(desk.person.number, "12");
  EXPECT_EQ(desk.person.birthPlace, "BOSTON");
  EXPECT_EQ(desk.currentField, form::kBirthPlace);
}

TEST_F(NamesKeyTest, TopPairLoadsTheSelectedPersonWithoutSaving) {
  std::string shown;
  press(kDown);
  type("LYNN");  // an edit on the blank form, dropped by the choice
  press(kUp);
  press(fkey(2));   // key 6: the list from its start
  press(fkey(10));  // key 7: the first row, 40
  at(8, [&] { shown = cells(15, 3, 9) + "/" + cells(55, 3, 2) + "/" + cells(21, 5, 4); });
  press(kEsc);
  EXPECT_EQ(run(), 0);
  // The underscores in the place of birth show that LYNN is gone. Person 40 has no row in
  // SAMPLE.GEN, so only the name and number are filled.
  EXPECT_EQ(shown, "FORTY ONE/40/____");
  EXPECT_EQ(readFile("SAMPLE.GEN"), kGen);
}

// A save that cannot be written leaves the person on the form, also when
// PgDn or F5 asked for it, so that the edits are not lost.
TEST_F(MainLoopTest, UnwritableSaveKeepsThePersonOnTheForm) {
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
  // With no free space each save fails with a message that waits for a key, so each key that asks
  // for a save is followed by an Enter. The edit must still be on the form when the next key is
  // read.
  dos.setFreeBytes(0);
  std::string afterPgDn, afterF5;
  type("12");
  press(kEnter);
  press(kDown);
  type("LYNN");   // keys 4..7
  press(kPgDn);   // 8
  press(kEnter);  // 9: the continue prompt of the space message
  at(10, [&] { afterPgDn = cells(15, 3, 10) + "/" + cells(21, 5, 4); });
  press(fkey(5));  // 10
  press(kEnter);   // 11
  at(12, [&] { afterF5 = cells(15, 3, 10) + "/" + cells(21, 5, 4); });
  press(kEsc);
  run();
  EXPECT_EQ(afterPgDn, "SMITH JOHN/LYNN");
  EXPECT_EQ(afterF5, "SMITH JOHN/LYNN");
  EXPECT_EQ(clock.pauses, 2) << "the alert each time";
  EXPECT_EQ(readFile("SAMPLE.GEN"), "12|1 JAN 1900|BOSTON|||3|4|||||||||||||||||\r\n");
}

TEST_F(MainLoopTest, F1ShowsTheHelpFile) {
  writeFile("KINDESK.HLP", "FIRST HELP LINE\r\nSECOND\r\n");
  std::string line;
  press(fkey(1));
  // Key 1 is the one that closes the help, so the first help line is still on the screen just
  // before it is read.
  at(1, [&] { line = cells(10, 8, 15); });
  press(kEsc);  // closes the help
  press(kEsc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(line, "FIRST HELP LINE");
}

// The road of a new person, start to finish.
TEST_F(MainLoopTest, NewPersonIsNumberedFilledAndSaved) {
  type("WHITE ROSE");  // keys 0..9
  press(kEnter);       // 10: the offer
  press(kEnter);       // 11: taken; the new person is shown with the cursor on NAME
  press(kDown);
  type("YORK");  // place of birth
  press(kEnter);
  type("3 JUN 1950");  // date of birth
  press(kEnter);
  press(kEnter);      // place of death
  press(kEnter);      // date of death
  type("BROWN ANN");  // mother: her number is filled in
  press(kEnter);
  press(kEnter);  // mother's number
  type("3");      // a number in the father's name field gives his name
  press(kEnter);
  press(kPgDn);
  press(kEsc);
  EXPECT_EQ(run(), 3) << "the new name, the difference found and the save";
  // The parents are stored by number only, father 3 before mother 4, although both were entered in
  // name fields.
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kGen) + "13|3 JUN 1950|YORK|||3|4|||||||||||||||||\r\n");
  // The row was added when the offer was taken, before any date was known; the save puts the birth
  // date into it.
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kNam) + "WHITE ROSE|13|3 JUN 1950|\r\n");
  EXPECT_EQ(desk.person.number, "");
  EXPECT_EQ(desk.names.lastAssignedNumber, 0);
}

// A marriage an import knew without its date: the form shows the word in
// the marriage's date, and a save writes it back as it was.
TEST_F(MainLoopTest, AMarriageWithoutADateIsShownAndKept) {
  writeFile("SAMPLE.GEN", "12|1 JAN 1900|BOSTON|||3|4|7||MARRIED||||||||||||||\r\n");
  const FieldSpec& field = personFormTable()[form::marriageDate(1)];
  std::string shown;
  // The place is read from the table, so the look follows the entry if the form is rearranged. The
  // date shows 11 cells, seven for the word and four underscores.
  at(3, [&] { shown = cells(field.column, field.row, field.size - 1); });
  type("12");
  press(kEnter);
  press(fkey(8));
  press(kEsc);
  // Only the save is counted; a word altered on loading would have added a difference.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(shown, "MARRIED____");
  EXPECT_EQ(readFile("SAMPLE.GEN"), "12|1 JAN 1900|BOSTON|||3|4|7||MARRIED||||||||||||||\r\n");
}

TEST_F(MainLoopTest, DamagedFilesLoadWhatTheReadersGive) {
  // The rows are cut short, hold control bytes, repeat a number or run past the field widths. What
  // they load as is not fixed here; the test asks only that the keys stay in step and that no
  // value outgrows its field.
  writeFile("SAMPLE.GEN",
            "12|SHORT\r\n"
            "\x01\x02\xff\xfe|\x07|BINARY\r\n"
            "12|DUPLICATE|||||||||||||||||||||||\r\n"
            "10000|BIG|||||||||||||||||||||||\r\n"
            "99999999|HUGE||\r\n");
  writeFile("SAMPLE.NAM",
            "SMITH JOHN|12\r\n"
            "|||\r\n"
            "\xb0\xb1 NAME|10000|X|Y\r\n"
            "TOO LONG NAME FOR THE FIELD OF THIRTY CHARACTERS|123456789|1 JAN 1900|ABC\r\n");
  // Each round has to leave a form ready for the next number, or later digits would land in other
  // fields.
  for (const char* number : {"12", "10000", "99999", "0"}) {
    type(number);
    press(kEnter);
    press(kPgDn);
  }
  press(kEsc);
  const int count = run();
  EXPECT_EQ(count, desk.changeCount);
  EXPECT_EQ(keyboard.pending(), 0u) << "every key was read where the form expected it";
  const FieldTable& t = personFormTable();
  const FieldBuffers b = personFormBuffers(desk.person);
  // Strictly less, because the size counts one place more than an entry can hold.
  for (int i = 0; i < form::kEntries; ++i) EXPECT_LT(b[i]->size(), static_cast<std::size_t>(t[i].size)) << i;
}

}  // namespace
}  // namespace rw::testing
