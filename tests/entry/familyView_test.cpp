/*
 * Drives the family view with queued keys and checks what its slots show and which person it
 * leaves on the desk. A test loads a person, queues keys, registers looks with at() and only then
 * calls run(), which returns when Esc or F10 ends the view. A look registered for k happens before
 * key k is read, counted from 0, so it sees the effect of the k keys before it. The desk's person
 * is the centre while the view is open: Esc puts the earlier person back, while F10 leaves the
 * chosen one.
 */
#include "entry/familyView.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "entry/kindeskLoop.h"
#include "entry/personForm.h"
#include "familyScreenTest.h"
#include "kindeskFixture.h"

namespace rw::testing {
namespace {

using namespace keys;

// 1 ADAM and 2 EVE have CAIN 3 and ABEL 4; ADAM and 6 LILITH have SETH 5
// (a half-brother); CAIN has ENOS 7; 8 names EVE as father and mother.
// 20 has nobody; 21 and 22 have empty parent fields too. 30 has nine
// children 31 to 39; 31 has two children of his own, 60 and 61.
std::string familyGen() {
  // The arguments are number, father, mother and first spouse. The order of these lines matters,
  // because children and siblings are listed in file order and the expected strings rely on it.
  std::string g = genLine("1", "", "", "2") + genLine("2") + genLine("3", "1", "2") + genLine("4", "1", "2") +
                  genLine("5", "1", "6") + genLine("6") + genLine("7", "3") + genLine("8", "2", "2") +
                  genLine("20") + genLine("21") + genLine("22") + genLine("30");
  for (int n = 31; n <= 39; ++n) g += genLine(std::to_string(n), "30");
  g += genLine("60", "31") + genLine("61", "31");
  return g;
}

// The slots show names while the person records hold only numbers, so the numbers here must match
// those in familyGen().
std::string familyNam() {
  std::string n = namLine("ADAM", "1") + namLine("EVE", "2") + namLine("CAIN", "3") + namLine("ABEL", "4") +
                  namLine("SETH", "5") + namLine("LILITH", "6") + namLine("ENOS", "7") + namLine("ODD", "8") +
                  namLine("LONER", "20") + namLine("OTHER A", "21") + namLine("OTHER B", "22") +
                  namLine("ELDER", "30");
  for (int k = 1; k <= 9; ++k) n += namLine("CHILD " + std::to_string(k), std::to_string(30 + k));
  n += namLine("GRANDCHILD A", "60") + namLine("GRANDCHILD B", "61");
  return n;
}

// The base fixture supplies the desk, screen and keyboard; this one adds the family files and
// readers for the slots. The readers take slot numbers from 1 and look at the live screen, so they
// are of use only inside a look, while the view is up.
class FamilyViewTest : public FamilyScreenTest {
 protected:
  void SetUp() override {
    FamilyScreenTest::SetUp();
    writeFile("SAMPLE.GEN", familyGen());
    writeFile("SAMPLE.NAM", familyNam());
  }

  // The person form's load step, as F7 finds it.
  void load(const std::string& number) {
    // The form state is needed only for the call. Clearing the name means that any name seen later
    // came from loadPerson and not from a person loaded before.
    PersonFormState state;
    desk.person.number = number;
    desk.person.name.clear();
    loadPerson(desk, state);
  }

  void run() { showFamily(desk); }

  // Child slots 1 to 8 stand on rows 6 to 13, with the number on the same row from column 57.
  // Siblings and spouses start on row 15, side by side.
  std::string child(int k) const { return shownValue(cells(25, 5 + k, 30)); }
  std::string childNumber(int k) const { return shownValue(cells(57, 5 + k, 5)); }
  std::string sibling(int k) const { return shownValue(cells(3, 14 + k, 30)); }
  std::string spouse(int k) const { return shownValue(cells(42, 14 + k, 30)); }
  // The eight child slots and the eight sibling slots, "/" between them.
  std::string slots() const {
    // Empty slots still leave their commas, so a gap or a shifted name shows up. With nobody in
    // either list the result is seven commas, the slash and seven commas.
    std::string s;
    for (int k = 1; k <= 8; ++k) s += child(k) + (k < 8 ? "," : "/");
    for (int k = 1; k <= 8; ++k) s += sibling(k) + (k < 8 ? "," : "");
    return s;
  }
};

// Every person-form field, names included.
std::vector<std::string> formFields(PersonRecord& p) {
  // The buffers are pointers into the person, so the values are copied; otherwise a comparison
  // after the view would compare the person with itself.
  std::vector<std::string> v;
  for (const std::string* f : personFormBuffers(p)) v.push_back(*f);
  return v;
}

TEST_F(FamilyViewTest, ImageAndFieldTable) {
  load("3");
  std::string row2, row14, row22;
  std::vector<std::string> shown;
  at(0, [&] {
    row2 = cells(1, 2, 80);
    row14 = cells(1, 14, 80);
    row22 = cells(1, 22, 80);
  });
  press(kEsc);
  run();
  // The row was read from column 1, so an index is one less than its column: the mother's name
  // starts at column 3 and the father's, at index 42, in column 43.
  EXPECT_EQ(row2.substr(0, 8), "  EVE___");
  EXPECT_EQ(row2.substr(32, 8), " #2____ ");
  EXPECT_EQ(row2.substr(42, 5), "ADAM_");
  EXPECT_EQ(row14, "\xB3      SISTERS AND BROTHERS                         SPOUSES                    \xB3");
  EXPECT_EQ(row22.substr(0, 39), "\xC0\xC4" + std::string(30, '_') + " #_____");

  // Every field of the table stands on the image's underscores, in red.
  const FieldTable& t = familyFieldTable();
  // The table has 46 fields and a closing entry whose column is 0.
  ASSERT_EQ(t.size(), 47u);
  EXPECT_EQ(t[46].column, 0);
  const ScreenImage& image = familyScreenImage();
  for (int i = 0; i < family::kEntries; ++i) {
    // A field's size is one more than the cells it shows: 31 for a name of 30 cells, 6 for a
    // number of 5.
    for (int c = t[i].column; c < t[i].column + t[i].size - 1; ++c) {
      // The image holds two bytes a cell, character then attribute, while rows and columns count
      // from 1. Row 4, column 25 gives 2 * (3 * 80 + 24) = 528 for the character and 529 for its
      // attribute.
      const std::size_t at = 2 * ((t[i].row - 1) * 80 + (c - 1));
      EXPECT_EQ(image.bytes[at], '_') << "entry " << i << " column " << c;
      EXPECT_EQ(image.bytes[at + 1], 0x47) << "entry " << i;
    }
    // Names have even indexes and their numbers the odd index after them, which is why a test can
    // write siblingName(8) + 1 for a number.
    EXPECT_EQ(t[i].size, i % 2 == 0 ? 31 : 6) << "names and numbers pair up";
  }
  EXPECT_EQ(image.bytes[2 * (3 * 80 + 0) + 1], 0x17) << "the frame is grey on blue";
  EXPECT_EQ(image.bytes[2 * (23 * 80 + 5) + 1], 0x70) << "the key bar rows";
  EXPECT_EQ(t[family::siblingName(5)].row, 19);
  EXPECT_EQ(t[family::spouseName(4)].downJump, 0);
  EXPECT_EQ(t[family::siblingName(8) + 1].downJump, 0);
  EXPECT_EQ(cells(2, 25, 4), "    ") << "the blank screen from before is back after Esc";
}

TEST_F(FamilyViewTest, CentreWithParentsChildrenHalfSiblingsAndSpouse) {
  load("3");
  std::string shown, centre, spouseOfAdam;
  // CAIN has parents 1 and 2. ABEL shares both, SETH only the father and ODD only the mother, yet
  // the three are listed alike, and CAIN himself is left out.
  at(0, [&] {
    shown = slots();
    centre = shownValue(cells(25, 4, 30)) + "#" + shownValue(cells(57, 4, 5));
  });
  // F6: ADAM, with EVE as his spouse.
  at(1, [&] { spouseOfAdam = spouse(1); });
  press(fkey(6));
  press(kEsc);
  run();
  EXPECT_EQ(centre, "CAIN#3");
  EXPECT_EQ(shown, "ENOS,,,,,,,/ABEL,SETH,ODD,,,,,") << "file order; half-siblings too";
  EXPECT_EQ(spouseOfAdam, "EVE");
}

// What the areas show after a walk of keys from a centre.
struct ShowCase {
  const char* what;
  std::string centre;
  std::vector<KeyEvent> keys;  // before the look
  std::string slots;           // children / siblings
};

class ShowCases : public FamilyViewTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowCases, SlotsShow) {
  const ShowCase& c = GetParam();
  load(c.centre);
  std::string shown;
  // The look comes after the case's last key and before the Esc queued below, which is there only
  // to end the view.
  at(c.keys.size(), [&] { shown = slots(); });
  for (const KeyEvent& k : c.keys) press(k);
  press(kEsc);
  run();
  EXPECT_EQ(shown, c.slots);
}

// PgDn moves the lists by one place, not by a screenful, so n is also the number of places moved.
std::vector<KeyEvent> pgDn(int n) { return std::vector<KeyEvent>(n, kPgDn); }

// Children and siblings move together by one shared offset, limited by the longer list. For person
// 31, two PgDn pass both grandchildren while the siblings start at CHILD 4; one PgUp then gives
// offset 1 for both, GRANDCHILD B and CHILD 3. With nine children the eighth PgDn leaves CHILD 9
// alone at the top and the ninth changes nothing. Typing a number into the centre's name field
// also makes that person the centre.
INSTANTIATE_TEST_SUITE_P(
    Walks, ShowCases,
    ::testing::Values(ShowCase{"NoChildrenNoParents", "20", {}, ",,,,,,,/,,,,,,,"},
                      ShowCase{"NoChildrenNoParentsPgDnDoesNothing", "20", pgDn(3), ",,,,,,,/,,,,,,,"},
                      ShowCase{"BothParentsEmptyGivesNoSiblings", "21", {}, ",,,,,,,/,,,,,,,"},
                      ShowCase{"CentreAsFatherAndMotherListedOnce", "2", {}, "CAIN,ABEL,ODD,,,,,/,,,,,,,"},
                      ShowCase{"NineChildren",
                               "30",
                               {},
                               "CHILD 1,CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8/,,,,,,,"},
                      ShowCase{"NineChildrenOnePgDn", "30", pgDn(1),
                               "CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8,CHILD 9/,,,,,,,"},
                      ShowCase{"NineChildrenEightPgDn", "30", pgDn(8), "CHILD 9,,,,,,,/,,,,,,,"},
                      ShowCase{"NineChildrenNinthPgDnDoesNothing", "30", pgDn(9), "CHILD 9,,,,,,,/,,,,,,,"},
                      ShowCase{"NineChildrenBackToTheTop", "30",
                               [] {
                                 // Eight steps down and eight up must cancel out; a step counted
                                 // past either end would show here as a shifted list.
                                 auto k = pgDn(8);
                                 k.insert(k.end(), 8, kPgUp);
                                 return k;
                               }(),
                               "CHILD 1,CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8/,,,,,,,"},
                      ShowCase{"PgUpAtTheTopDoesNothing",
                               "30",
                               {kPgUp},
                               "CHILD 1,CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8/,,,,,,,"},
                      // 31: children 60, 61; brothers and sisters 32 to 39.
                      ShowCase{"DifferentLengths",
                               "31",
                               {},
                               "GRANDCHILD A,GRANDCHILD B,,,,,,/CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD "
                               "6,CHILD 7,CHILD 8,CHILD 9"},
                      ShowCase{"DifferentLengthsPaged", "31", pgDn(2),
                               ",,,,,,,/CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8,CHILD 9,,"},
                      ShowCase{
                          "DifferentLengthsBroughtBack",
                          "31",
                          {kPgDn, kPgDn, kPgUp},
                          "GRANDCHILD B,,,,,,,/CHILD 3,CHILD 4,CHILD 5,CHILD 6,CHILD 7,CHILD 8,CHILD 9,"},
                      ShowCase{"DifferentLengthsBroughtBackWhole",
                               "31",
                               {kPgDn, kPgDn, kPgUp, kPgUp},
                               "GRANDCHILD A,GRANDCHILD B,,,,,,/CHILD 2,CHILD 3,CHILD 4,CHILD 5,CHILD "
                               "6,CHILD 7,CHILD 8,CHILD 9"},
                      // F5 and F6 re-centre; the cursor then goes down to a child and F7 takes it.
                      ShowCase{"FatherThenMotherThenHerChild",
                               "7",
                               {fkey(6), fkey(5), kDown, kDown, fkey(7)},
                               ",,,,,,,/CAIN,SETH,ODD,,,,,"},
                      ShowCase{"TypedNumberInNameRowRecentres",
                               "20",
                               {KeyEvent{'3', 0}, kEnter},
                               "ENOS,,,,,,,/ABEL,SETH,ODD,,,,,"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FamilyViewTest, MotherThenAChildOfHersThenEscRestoresTheFormExactly) {
  load("7");
  // This value is only in memory, not in the person file. A view that restored the person by
  // reading the record again would lose it.
  desk.person.item[1] = "EDITED BUT KEPT";
  paintPersonForm();
  showPersonKeyBar();
  // The whole video buffer is copied, so the comparison below covers the characters and colours of
  // all 25 rows, key bar included.
  const platform::VideoBuffer before = video;
  const std::vector<std::string> fields = formFields(desk.person);
  std::string centreAfterWalk;
  // ENOS -> father CAIN (F6) -> mother EVE (F5) -> child 2 ABEL (F7) -> Esc.
  at(5, [&] {
    centreAfterWalk = desk.person.name + "#" + desk.person.number + " father " + desk.person.fatherNumber;
  });
  press(fkey(6));
  press(fkey(5));
  // After a change of centre the cursor is back on the centre's name, so two Down keys reach child
  // slot 2. EVE's children are CAIN, ABEL and ODD, which makes that ABEL.
  press(kDown);
  press(kDown);
  press(fkey(7));
  press(kEsc);
  run();
  // The father's number shows that F7 loaded ABEL's record and did not just copy the name and
  // number from the slot.
  EXPECT_EQ(centreAfterWalk, "ABEL#4 father 1");
  EXPECT_EQ(formFields(desk.person), fields);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(video.cell(c, r), before.cell(c, r)) << "column " << c << " row " << r;
  EXPECT_EQ(readFile("SAMPLE.GEN"), familyGen()) << "the view writes nothing";
}

TEST_F(FamilyViewTest, F7OnAnEmptySlotEmptiesTheCentreAndKeepsTheSlots) {
  load("3");
  std::string shown, centre, father;
  // CAIN: cursor to child slot 2, which is empty.
  at(3, [&] {
    shown = slots();
    centre = desk.person.name + "#" + desk.person.number;
    father = desk.person.fatherNumber;
  });
  // ENOS is CAIN's only child, so the second Down goes to a slot with neither name nor number.
  press(kDown);
  press(kDown);
  press(fkey(7));
  press(kEsc);
  run();
  EXPECT_EQ(centre, "#");
  EXPECT_EQ(shown, "ENOS,,,,,,,/ABEL,SETH,ODD,,,,,") << "the slots keep what they showed";
  // Only the centre's name and number are emptied. The father's number is still CAIN's, so until
  // another person is loaded the desk holds a mixture.
  EXPECT_EQ(father, "1") << "no person is loaded";
  EXPECT_EQ(desk.person.number, "3") << "Esc brings CAIN back";
}

TEST_F(FamilyViewTest, F10OnAnEmptySlotLeavesAnEmptyPerson) {
  load("3");
  press(kDown);
  press(kDown);
  // F10 ends the view by itself, so no Esc follows. Unlike F7 on an empty slot, it clears the
  // parents too, so the form does not get an unnamed person with CAIN's father and mother.
  press(fkey(10));
  run();
  EXPECT_EQ(desk.person.name, "");
  EXPECT_EQ(desk.person.number, "");
  EXPECT_EQ(desk.person.fatherNumber, "");
  EXPECT_EQ(desk.person.motherNumber, "");
  EXPECT_EQ(desk.person.fatherName, "");
}

TEST_F(FamilyViewTest, F10SelectsTheSiblingUnderTheCursor) {
  load("3");
  // Centre name -> child 1 (down 2) -> ... siblings start at entry 22.
  desk.currentField = 0;
  // Down goes from name to name: eight presses run through the child slots, empty ones included,
  // and the ninth reaches sibling 1, ABEL.
  for (int i = 0; i < 9; ++i) press(kDown);
  press(fkey(10));
  run();
  EXPECT_EQ(desk.person.name, "ABEL");
  EXPECT_EQ(desk.person.number, "4");
  // The parents' names are not part of ABEL's record, which holds only their numbers, so this
  // shows that the selected person was completed from the names file.
  EXPECT_EQ(desk.person.fatherName, "ADAM");
  EXPECT_EQ(desk.person.motherName, "EVE");
}

TEST_F(FamilyViewTest, F5WithoutAMotherRingsTheBellOnly) {
  // ENOS has a father but an empty mother field, so F5 has nowhere to go.
  load("7");
  press(fkey(5));
  press(kEsc);
  // The bell count is taken just before the view runs, so rings from the set-up cannot be mistaken
  // for the one expected.
  const unsigned bells = video.bellCount();
  run();
  EXPECT_EQ(video.bellCount(), bells + 1);
  EXPECT_EQ(desk.person.number, "7");
}

TEST_F(FamilyViewTest, F7FromThePersonFormSavesFirstAndSelectIsLoaded) {
  DeskScreens screens;
  // Only the family view is set, as F7 is the one key here that leaves the form for another
  // screen.
  screens.familyView = showFamily;
  // Load CAIN, change his birth place, F7: the save empties the form's
  // pair, so the view opens with no centre but with CAIN's parents. F6
  // goes to ADAM; his first child is now ABEL (the save wrote CAIN's record
  // last, and children come in file order), and SELECT loads him.
  type("3");
  press(kEnter);
  press(kEnter);
  press(kEnter);
  // The three letters are three keys, which matters for the key numbers used in the hook below.
  type("NOD");
  press(kEnter);
  press(fkey(7));
  press(fkey(6));
  press(kDown);
  press(fkey(10));
  std::string loaded, centreAtOpen;
  keyboard.beforeRead = [&](std::size_t k) {
    // Counting from 0, F7 is key 8, so before key 9 the view has just opened. The # is put in by
    // the test between the empty centre and the father's name. Before key 12, the final Esc, the
    // form is back with the selected person.
    if (k == 9) centreAtOpen = shownValue(cells(25, 4, 30)) + "#" + shownValue(cells(43, 2, 30));
    if (k == 12) loaded = shownValue(cells(15, 3, 30)) + "#" + shownValue(cells(55, 3, 5));
  };
  press(kEsc);
  EXPECT_EQ(runKindesk(desk, screens), 2) << "the change and its save";
  EXPECT_EQ(centreAtOpen, "#ADAM");
  EXPECT_EQ(loaded, "ABEL#4");
  const std::string gen = readFile("SAMPLE.GEN");
  // The rewritten record keeps parents 1 and 2 beside the new birth place, although the form's
  // name and number were emptied by the save.
  EXPECT_NE(gen.find("3||NOD|||1|2|"), std::string::npos) << gen;
}

// Damaged person files: the view opens, pages and leaves on every one.
class DamagedFiles : public FamilyViewTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedFiles, NeverCrashNorLoop) {
  // Only the person records are replaced; the names file from the set-up stays, so names can still
  // be found for numbers that survive in the damaged text.
  writeFile("SAMPLE.GEN", GetParam());
  load("5");
  // The walk takes in paging, moving up from the centre, and F7 and F6 on whatever slots the
  // damaged file produced.
  for (int i = 0; i < 5; ++i) press(kPgDn);
  press(kUp);
  press(fkey(7));
  press(fkey(6));
  press(kDown);
  press(fkey(7));
  press(kEsc);
  run();
  // Esc must bring back number 5 even when the file has no such record. No key may be left over
  // either, which would mean that the view ended before its Esc.
  EXPECT_EQ(desk.person.number, "5");
  EXPECT_EQ(keyboard.pending(), 0u);
}

// Several records name a person as his own parent, so following parents or children could go round
// in circles. The binary text is split into separate literals because a hex escape takes in every
// hex digit after it: \xFF followed by 5 in one literal would be read as \xFF5.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedFiles,
    ::testing::Values(
        std::string("5|\r\n3|||||5\r\n4|||||5|5"),                               // short lines
        std::string("5|||||5|5|") + std::string(5000, 'X') + "\r\n7|||||5\r\n",  // long, own parent
        std::string("5\x01\x02|||||\xFF"
                    "5|5\r\n\x1A"
                    "9|||||5\r\n"),                                           // binary, Ctrl+Z
        std::string("99999|||||5|5\r\n123456|||||5\r\n70000|||||70000\r\n"),  // numbers over 9999
        std::string(200, '|') + "\r\n\r\n\r\n5",                              // bars and blank lines
        std::string("")));

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// F2 on an empty child slot fills it from the names window (the top of the
// index, ADAM) without re-centring.
TEST_F(FamilyViewTest, NamesWindowFillsASlotWithoutRecentring) {
  load("3");
  std::string shown, centre;
  press(kDown);
  press(kDown);  // child slot 2, empty
  press(fkey(2));
  // This F10 chooses in the names window and closes that window only; the family view stays open
  // until the Esc below.
  press(fkey(10));
  at(4, [&] {
    shown = slots();
    centre = desk.person.name;
  });
  press(kEsc);
  run();
  // The chosen name fills the slot under the cursor, while ENOS, the siblings and the centre stay
  // as they were.
  EXPECT_EQ(shown, "ENOS,ADAM,,,,,,/ABEL,SETH,ODD,,,,,");
  EXPECT_EQ(centre, "CAIN");
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// 105 children: the lists keep 100, and the window stops at place 90.
TEST_F(FamilyViewTest, WindowStopsAtPlace90) {
  std::string gen = genLine("1"), nam = namLine("MANY", "1");
  // The numbers 101 to 205 have three digits and follow file order, so a name tells its place
  // directly: place p, counted from 0, is KID 101 + p.
  for (int n = 101; n <= 205; ++n) {
    gen += genLine(std::to_string(n), "1");
    nam += namLine("KID " + std::to_string(n), std::to_string(n));
  }
  writeFile("SAMPLE.GEN", gen);
  writeFile("SAMPLE.NAM", nam);
  load("1");
  std::string at90, after;
  for (int i = 0; i < 90; ++i) press(kPgDn);
  // After 90 steps the first slot shows place 90, KID 191, and the eighth KID 198.
  at(90, [&] { at90 = child(1) + "/" + child(8); });
  press(kPgDn);
  press(kPgDn);
  // The two extra PgDn must change nothing, although KID 199 and KID 200 are still within the 100
  // kept.
  at(92, [&] { after = child(1) + "/" + child(8); });
  press(kEsc);
  run();
  EXPECT_EQ(at90, "KID 191/KID 198");
  EXPECT_EQ(after, at90);
}

TEST_F(FamilyViewTest, MonochromeScreenAndSearchKeepTheView) {
  // The mode is set before the view paints; the fixture's TearDown switches it off again so that
  // later tests get their colours.
  setMonochrome(true);
  load("3");
  std::uint8_t field = 0, frame = 0;
  std::string shown;
  press(fkey(3));
  press(kEsc);  // the search's prompt, left at once
  // Keys 0 and 1 open and leave the search, so this look sees the view as painted again
  // afterwards. The colours are thus checked on the repaint too, where 0x47 must have become 0x70
  // and 0x17 must have become 0x07.
  at(2, [&] {
    field = video.cell(25, 6).attr;
    frame = video.cell(1, 5).attr;
    shown = slots();
  });
  press(kEsc);
  run();
  EXPECT_EQ(field, 0x70) << "red fields show black on grey";
  EXPECT_EQ(frame, 0x07);
  EXPECT_EQ(shown, "ENOS,,,,,,,/ABEL,SETH,ODD,,,,,") << "F3 comes back to the same view";
}

}  // namespace
}  // namespace rw::testing
