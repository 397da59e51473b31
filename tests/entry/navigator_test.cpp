/*
 * Drives the form navigator with scripted keys and checks what it does to name and number pairs,
 * to the cursor and to the name index on disk. A test typically puts starting values in the desk's
 * record, queues its keys and then calls navigateForm, directly or through runPersonForm; the call
 * reads the queue until a key or a changed watched pair ends the form. The results are the
 * returned code, desk.currentField, the strings behind the buffers and the text of SAMPLE.NAM.
 * Hooks on the fake keyboard and clock look at the screen in the middle of a run, before later
 * painting can cover it.
 */
#include "screens/navigator.h"

#include <optional>
#include <tuple>

#include "entry/personForm.h"
#include "kindeskFixture.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/displayMode.h"
#include "toolkit/keyCodes.h"

namespace rw::testing {
namespace {

using namespace keys;

// The rows hold a name, a number, a birth date and a last column, and the last two may be empty.
// The highest number is 20, so the first number offered to a new person is 21. Two rows start with
// SMITH, which lets a test tell the first match from a narrower one.
const char* const kIndex =
    "SMITH JOHN|12|1 JAN 1900|A\r\n"
    "SMITH MARY|13||B\r\n"
    "BROWN ANN|20|2 FEB 1910|\r\n";

class NavigatorTest : public DeskTest {
 protected:
  // The index is written anew for each test, so a test that finds kIndex unchanged at the end
  // proves that its own run appended nothing.
  void SetUp() override {
    DeskTest::SetUp();
    writeFile("SAMPLE.NAM", kIndex);
  }
  // Keys have to be queued before this is called, because it returns only when the form ends.
  // Through desk.formPair() the top name and number are watched, so a change to them ends the form
  // with code 0. The pointer to desk.changeCount lets an accepted new person be counted.
  KeyCode runPersonForm(int start, FormMode mode = FormMode::stayInside) {
    return navigateForm(desk.names, desk.currentField, personFormTable(), personFormBuffers(desk.person),
                        start, mode, desk.formPair(), nullptr, &desk.changeCount);
  }
};

// What typing into one field of the person form does to its pair.
struct PairCase {
  const char* what;
  int start;                   // entry edited first
  std::string name, number;    // the pair's values before
  std::string typed;           // typed into the field, then Enter
  std::vector<KeyEvent> then;  // keys after the Enter
  // 0 is the Enter handed back for a changed watched pair, 27 is Esc.
  KeyCode result;
  std::string wantName, wantNumber;
  int wantField;
};

class PairCases : public NavigatorTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairCases, PairIsResolvedThroughTheIndex) {
  const PairCase& c = GetParam();
  // Entries 0 and 1 are the person's own name and number; the other cases start at 6 or 7, the
  // mother's.
  const bool top = c.start <= 1;
  // References into the record, so the values the navigator writes through its buffers are the
  // ones compared after the run.
  std::string& name = top ? desk.person.name : desk.person.motherName;
  std::string& number = top ? desk.person.number : desk.person.motherNumber;
  name = c.name;
  number = c.number;
  type(c.typed);
  press(kEnter);
  for (auto k : c.then) press(k);

  EXPECT_EQ(runPersonForm(c.start), c.result);
  EXPECT_EQ(name, c.wantName);
  EXPECT_EQ(number, c.wantNumber);
  EXPECT_EQ(desk.currentField, c.wantField);
  // A key left over would mean that the form ended too early, even if the code and the strings are
  // right.
  EXPECT_EQ(keyboard.pending(), 0u);
  EXPECT_EQ(readFile("SAMPLE.NAM"), kIndex) << "nothing is appended";
  EXPECT_EQ(clock.pauses, 0) << "no alert";
}

// Where the top pair ends as it began, Enter moves on instead of returning: ?ZZZ finds nobody,
// both strings are empty as before, the cursor goes to entry 1 and the queued Esc ends the form
// with 27. A pattern may match inside a word, as ?OWN finds BROWN ANN. A lone blank typed over a
// name counts as an empty name and takes the number with it.
INSTANTIATE_TEST_SUITE_P(
    PersonForm, PairCases,
    ::testing::Values(
        // The top pair is watched: once it changes the navigator hands back Enter.
        PairCase{"KnownNameGetsItsNumber", 0, "", "", "SMITH JOHN", {}, 0, "SMITH JOHN", "12", 0},
        PairCase{"NumberInNameFieldGetsItsName", 0, "", "", "12", {}, 0, "SMITH JOHN", "12", 0},
        PairCase{"PatternIsUpperCasedAndMatched", 0, "", "", "?smi ma", {}, 0, "SMITH MARY", "13", 0},
        PairCase{"PatternWordsInOrder", 0, "", "", "?BRO A", {}, 0, "BROWN ANN", "20", 0},
        PairCase{"PatternWithoutMatchLeavesBothEmpty", 0, "", "", "?ZZZ", {kEsc}, 27, "", "", 1},
        PairCase{"NumberWithoutEntryIsDropped", 0, "", "", "77", {kEsc}, 27, "", "", 1},
        PairCase{"NumberFieldAloneGetsItsName", 1, "", "", "12", {}, 0, "SMITH JOHN", "12", 1},
        // The mother's pair is not watched: the form goes on to the next field.
        PairCase{"MotherByName", 6, "", "", "BROWN ANN", {kEsc}, 27, "BROWN ANN", "20", 7},
        PairCase{"MotherByPattern", 6, "", "", "?OWN", {kEsc}, 27, "BROWN ANN", "20", 7},
        PairCase{"MotherNumberNextToEmptyName", 7, "", "", "13", {kEsc}, 27, "SMITH MARY", "13", 8},
        PairCase{"EmptyingTheNameEmptiesTheNumber", 6, "SMITH MARY", "13", " ", {kEsc}, 27, "", "", 7},
        PairCase{"MatchingNumberIsAccepted", 7, "SMITH MARY", "", "13", {kEsc}, 27, "SMITH MARY", "13", 8}),
    [](const auto& info) { return std::string(info.param.what); });

// A name typed over a filled pair is looked up alone: the old number does
// not belong to it, so a known name gets its own number at once, without
// the new-person offer, whichever pair it is and however the old name went.
struct OverCase {
  const char* what;
  // The number's entry is taken to be the next one, field + 1.
  int field;                     // the pair's name entry on the person form
  // When this is empty, the typing itself has to replace the old name.
  std::vector<KeyEvent> before;  // keys before the name is typed
  std::string typed, wantNumber;
};

class NameOverFilledPair : public NavigatorTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(NameOverFilledPair, KnownNameGetsItsOwnNumber) {
  const OverCase& c = GetParam();
  // The buffers point into desk.person, so a pair can be set and read by entry number, whichever
  // relative it belongs to.
  const FieldBuffers buffers = personFormBuffers(desk.person);
  *buffers[c.field] = "SMITH MARY";
  *buffers[c.field + 1] = "13";
  for (auto k : c.before) press(k);
  type(c.typed);
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(c.field), 27);
  EXPECT_EQ(*buffers[c.field], c.typed);
  EXPECT_EQ(*buffers[c.field + 1], c.wantNumber);
  EXPECT_EQ(desk.currentField, c.field + 1) << "Enter moved on to the number";
  // The offer of a new number rings the bell, so a silent run shows that the name was found in the
  // index.
  EXPECT_EQ(video.bellCount(), 0u) << "no offer";
  EXPECT_EQ(clock.pauses, 0) << "no alert";
  EXPECT_EQ(readFile("SAMPLE.NAM"), kIndex) << "nothing is appended";
}

// The old number is 13 in each case, so a lookup that still relied on it could not give 12 or 20.
// The last case presses Del ten times, once for each character of SMITH MARY, and must end just
// like plain overtyping.
INSTANTIATE_TEST_SUITE_P(
    PersonForm, NameOverFilledPair,
    ::testing::Values(OverCase{"Mother", form::kMotherName, {}, "SMITH JOHN", "12"},
                      OverCase{"Father", form::kFatherName, {}, "BROWN ANN", "20"},
                      OverCase{"FirstSpouse", form::spouseName(1), {}, "SMITH JOHN", "12"},
                      OverCase{"FourthSpouse", form::spouseName(4), {}, "BROWN ANN", "20"},
                      OverCase{"ClearedWithDelThenRetyped",
                               form::spouseName(1),
                               std::vector<KeyEvent>(10, kDel),
                               "SMITH JOHN",
                               "12"}),
    [](const auto& info) { return std::string(info.param.what); });

// Only a name the index does not know is offered a number.
TEST_F(NavigatorTest, UnknownNameOverFilledPairIsOffered) {
  // The record counts spouses from 0 and form::spouseName counts from 1, so both mean the first
  // spouse.
  desk.person.spouseName[0] = "SMITH MARY";
  desk.person.spouseNumber[0] = "13";
  type("GREEN TOM");
  press(kEnter);
  press(kEnter);  // takes the offer
  press(kEsc);
  EXPECT_EQ(runPersonForm(form::spouseName(1)), 27);
  EXPECT_EQ(video.bellCount(), 1u);
  EXPECT_EQ(desk.person.spouseNumber[0], "21");
  // The appended row has only the name and the number; its other two columns stay empty.
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kIndex) + "GREEN TOM|21||\r\n");
}

// A number nobody has, typed beside an empty name, is told and emptied,
// and the same field is edited again.
TEST_F(NavigatorTest, NumberWithoutEntryBesideEmptyNameIsToldAndEmptied) {
  std::vector<std::string> boxRows;
  // The box is read while the code waits, the one moment when the message is sure to be on the
  // screen.
  clock.duringPause = [&](int ms) {
    EXPECT_EQ(ms, 3000);
    for (int r = 11; r <= 14; ++r) boxRows.push_back(video.rowText(r, 18, 61));
  };
  type("77");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(form::kMotherNumber), 27);
  // Four rows mean exactly one pause; a second alert would have added four more.
  ASSERT_EQ(boxRows.size(), 4u);
  // boxRows[0] is left out, since that is the row where a mismatch shows the name, and here the
  // name is empty.
  EXPECT_NE(boxRows[1].find("(#77)"), std::string::npos);
  EXPECT_NE(boxRows[2].find("DATA ERROR!"), std::string::npos);
  EXPECT_EQ(desk.person.motherName, "");
  EXPECT_EQ(desk.person.motherNumber, "");
  EXPECT_EQ(desk.currentField, form::kMotherNumber);
  EXPECT_EQ(cells(55, 7, 5), "_____") << "the emptied field is shown";
}

// The name is on the screen as soon as the number is taken.
TEST_F(NavigatorTest, NumberBesideEmptyNameShowsTheName) {
  std::string nameCells;
  // Keys are counted from 0: the digits are 0 and 1 and Enter is 2, so the look is taken after the
  // lookup and before Esc is read.
  at(3, [&] { nameCells = cells(15, 7, 30); });
  type("20");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(form::kMotherNumber), 27);
  // The field shows 30 cells, nine for the name and 21 underscores for the rest.
  EXPECT_EQ(nameCells, "BROWN ANN" + std::string(21, '_'));
  EXPECT_EQ(desk.person.motherName, "BROWN ANN");
}

// Number fields take digits; any other character only rings the bell.
struct DigitCase {
  const char* what;
  int field;
  std::string typed;
  std::string wantNumber;
  unsigned bells;
};

class DigitsOnly : public NavigatorTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(DigitsOnly, OtherCharactersChangeNothing) {
  const DigitCase& c = GetParam();
  const FieldBuffers buffers = personFormBuffers(desk.person);
  type(c.typed);
  press(kEnter);
  press(kEsc);
  // Enter leaves the field with the digits that got through, so 13 and 20 are also looked up, and
  // that must not add to the bells.
  runPersonForm(c.field);
  EXPECT_EQ(*buffers[c.field], c.wantNumber);
  EXPECT_EQ(video.bellCount(), c.bells);
  EXPECT_EQ(readFile("SAMPLE.NAM"), kIndex);
}

// In "1x 3" the x and the blank are refused, which leaves 13 and two bells; in "-2+0." the three
// signs are refused and 20 remains.
INSTANTIATE_TEST_SUITE_P(
    PersonForm, DigitsOnly,
    ::testing::Values(DigitCase{"LettersLeaveItEmpty", form::spouseNumber(1), "PRIEH", "", 5},
                      DigitCase{"LettersBetweenDigitsAreDropped", form::kMotherNumber, "1x 3", "13", 2},
                      DigitCase{"SignsToo", form::kFatherNumber, "-2+0.", "20", 3}),
    [](const auto& info) { return std::string(info.param.what); });

// The rule is the number field's, not the screen's: the name field of the
// same pair still takes a number typed into it.
TEST_F(NavigatorTest, NameFieldStillTakesDigitsAndLetters) {
  // Digits in a name field are taken as a number to look up, so 13 turns into the name that owns
  // it.
  type("13");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(form::kMotherName), 27);
  EXPECT_EQ(desk.person.motherName, "SMITH MARY");
  EXPECT_EQ(video.bellCount(), 0u);
}

// 13 belongs to SMITH MARY, so the pair is wrong from the start. Two Enters pass over entries 6
// and 7 with nothing typed, and only an edited field is looked up, so the wrong number stays and
// no alert comes.
TEST_F(NavigatorTest, UnchangedFieldDoesNoLookupEvenWhenItsPairIsWrong) {
  desk.person.motherName = "SMITH JOHN";
  desk.person.motherNumber = "13";
  press(kEnter);
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(6), 27);
  EXPECT_EQ(desk.person.motherNumber, "13");
  EXPECT_EQ(desk.currentField, 8);
  EXPECT_EQ(clock.pauses, 0);
}

// 13 is another person's number, so the alert comes up and the number goes back to 12, the one the
// index has for the name. The top pair then equals what it was before the edit, which is why the
// run ends by Esc with 27 and not with 0.
TEST_F(NavigatorTest, MismatchedNumberRaisesDataErrorAndIsCorrected) {
  desk.person.name = "SMITH JOHN";
  desk.person.number = "12";
  std::vector<std::string> boxRows;
  clock.duringPause = [&](int ms) {
    EXPECT_EQ(ms, 3000);
    for (int r = 11; r <= 14; ++r) boxRows.push_back(video.rowText(r, 18, 61));
  };
  std::optional<int> cursorAfter;
  // Read 3 is the Esc, after two digits and Enter, so the cursor is caught once the alert is over.
  keyboard.beforeRead = [&](std::size_t n) {
    if (n == 3) cursorAfter = video.cursorCol();
  };
  type("13");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(1), 27);

  ASSERT_EQ(boxRows.size(), 4u);
  EXPECT_NE(boxRows[0].find("SMITH JOHN"), std::string::npos);
  EXPECT_NE(boxRows[1].find("(#13)"), std::string::npos);
  EXPECT_NE(boxRows[2].find("DATA ERROR!"), std::string::npos);
  EXPECT_NE(boxRows[3].find("Mis-matched name and number"), std::string::npos);
  EXPECT_EQ(desk.person.number, "12");
  EXPECT_EQ(desk.currentField, 1) << "the same field is edited again";
  ASSERT_TRUE(cursorAfter.has_value());
  // Column 55 is the first cell of the number field.
  EXPECT_EQ(*cursorAfter, 55);
  EXPECT_EQ(cells(55, 3, 5), "12___");
  EXPECT_GE(video.bellCount(), 1u);
}

// 20 belongs to BROWN ANN. The check does not depend on the pair being watched: the mother's
// number returns to 13 and the cursor stays on entry 7.
TEST_F(NavigatorTest, MismatchOnAnUnwatchedPairIsCorrectedToo) {
  desk.person.motherName = "SMITH MARY";
  desk.person.motherNumber = "13";
  type("20");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(7), 27);
  EXPECT_EQ(clock.pauses, 1);
  EXPECT_EQ(desk.person.motherNumber, "13");
  EXPECT_EQ(desk.currentField, 7);
}

// The offer: the name and the next free number blink, the bell rings.
TEST_F(NavigatorTest, NewNameOnTopPairIsOfferedAndAccepted) {
  // Holds the look of the offer while it waits for an answer. It has to be copied at that moment,
  // because accepting paints both fields again.
  struct Seen {
    std::string name, number;
    std::uint8_t nameAttr = 0, numberAttr = 0;
    unsigned bells = 0;
  };
  std::optional<Seen> seen;
  const std::size_t offerKey = 9;  // after the nine typed characters and Enter
  // offerKey is the Enter itself, read 9, so offerKey + 1 is the moment before the y is read.
  keyboard.beforeRead = [&](std::size_t n) {
    if (n == offerKey + 1)
      seen = Seen{cells(15, 3, 30), cells(55, 3, 5), video.cell(15, 3).attr, video.cell(55, 3).attr,
                  video.bellCount()};
  };
  type("JONES BOB");
  press(kEnter);
  type("y");
  // Taking the offer changes the watched pair, so the form ends with 0 and needs no Esc.
  EXPECT_EQ(runPersonForm(0), 0);

  ASSERT_TRUE(seen.has_value());
  // During the offer the rest of each field is blank; the underscores come back when it is over.
  EXPECT_EQ(seen->name, "JONES BOB                     ");
  EXPECT_EQ(seen->number, "21   ");
  // 0xCE is the blink bit with yellow on red, against 0x47, light grey on red, for a field at
  // rest.
  EXPECT_EQ(seen->nameAttr, 0xCE);
  EXPECT_EQ(seen->numberAttr, 0xCE);
  EXPECT_EQ(seen->bells, 1u);
  EXPECT_EQ(desk.person.name, "JONES BOB");
  EXPECT_EQ(desk.person.number, "21");
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kIndex) + "JONES BOB|21||\r\n");
  EXPECT_EQ(desk.names.lastAssignedNumber, 21);
  EXPECT_EQ(desk.changeCount, 1);
  EXPECT_EQ(cells(55, 3, 5), "21___");
  EXPECT_EQ(video.cell(55, 3).attr, 0x47) << "shown normally again";
}

// Keys 0 to 2 are the name and 3 is Enter, so read 4 falls within the offer. 0xF0 is the blink bit
// with black on light grey. The first Esc refuses the offer and the second leaves the form.
TEST_F(NavigatorTest, OfferBlinksInMonochromeColours) {
  setMonochrome(true);
  std::uint8_t attr = 0;
  keyboard.beforeRead = [&](std::size_t n) {
    if (n == 4) attr = video.cell(55, 3).attr;
  };
  type("NEW");
  press(kEnter);
  press(kEsc);
  press(kEsc);
  EXPECT_EQ(runPersonForm(0), 27);
  EXPECT_EQ(attr, 0xF0);
}

// Refusing clears both strings, so the watched pair is as empty as at the start and the form goes
// on in entry 0 until the second Esc.
TEST_F(NavigatorTest, RefusedOfferEmptiesThePairAndEditsTheNameAgain) {
  type("JONES BOB");
  press(kEnter);
  press(kEsc);  // refuses the offer
  press(kEsc);  // leaves the form
  EXPECT_EQ(runPersonForm(0), 27);
  EXPECT_EQ(desk.person.name, "");
  EXPECT_EQ(desk.person.number, "");
  EXPECT_EQ(desk.currentField, 0);
  EXPECT_EQ(readFile("SAMPLE.NAM"), kIndex);
  EXPECT_EQ(desk.changeCount, 0);
  EXPECT_EQ(cells(15, 3, 30), std::string(30, '_'));
}

// An accepted offer fills the number as well, so the cursor skips entry 7 and lands on 8. A name
// already in the index moves on only to 7, as the MotherByName case shows.
TEST_F(NavigatorTest, NewMotherTakesTheNumberAndEnterMovesOnToFather) {
  type("GREEN EVE");
  press(kEnter);
  press(kEnter);  // takes the offer
  press(kEsc);
  EXPECT_EQ(runPersonForm(6), 27);
  EXPECT_EQ(desk.person.motherName, "GREEN EVE");
  EXPECT_EQ(desk.person.motherNumber, "21");
  EXPECT_EQ(desk.currentField, 8);
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kIndex) + "GREEN EVE|21||\r\n");
}

// The second name is typed with no extra key between, since the first accepted offer left the
// cursor on the father's name. Its number, 22, shows that the next free number takes the person
// just added into account.
TEST_F(NavigatorTest, TwoNewPeopleInARowGetConsecutiveNumbers) {
  type("GREEN EVE");
  press(kEnter);
  press(kEnter);
  type("GREEN ADAM");
  press(kEnter);
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(6), 27);
  EXPECT_EQ(desk.person.fatherNumber, "22");
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kIndex) + "GREEN EVE|21||\r\nGREEN ADAM|22||\r\n");
  EXPECT_EQ(desk.changeCount, 2);
}

// An emptied number beside a filled name leads to the offer, even though the index has 13 for that
// name, and refusing clears the name as well. Read 3 is the refusing Esc, after two Del and an
// Enter, so the bell must have rung by then.
TEST_F(NavigatorTest, ErasingTheNumberOfAKnownNameMakesTheOffer) {
  desk.person.motherName = "SMITH MARY";
  desk.person.motherNumber = "13";
  unsigned bells = 0;
  keyboard.beforeRead = [&](std::size_t n) {
    if (n == 3) bells = video.bellCount();
  };
  press(kDel);
  press(kDel);
  press(kEnter);
  press(kEsc);  // refuses
  press(kEsc);
  EXPECT_EQ(runPersonForm(7), 27);
  EXPECT_EQ(bells, 1u);
  EXPECT_EQ(desk.person.motherName, "");
  EXPECT_EQ(desk.person.motherNumber, "");
  EXPECT_EQ(desk.currentField, 7) << "the number field is edited again";
}

// Esc ends the form before the lookup, so the typed name stays in the record without its number. A
// filled name is therefore no proof that its pair was resolved.
TEST_F(NavigatorTest, EscAfterTypingReturnsAtOnceWithoutLookup) {
  type("SMITH JOHN");
  press(kEsc);
  EXPECT_EQ(runPersonForm(0), 27);
  EXPECT_EQ(desk.person.name, "SMITH JOHN");
  EXPECT_EQ(desk.person.number, "");
}

// A directory under the index's name makes the append fail after the offer is taken. Unlike a
// refusal this keeps the name, but the number is cleared and no change is counted, so no number is
// in use that the index does not list.
TEST_F(NavigatorTest, OfferWithoutWritableIndexGivesTheNumberBack) {
  std::filesystem::remove(dir / "SAMPLE.NAM");
  std::filesystem::create_directory(dir / "SAMPLE.NAM");  // cannot be opened for appending
  type("JONES BOB");
  press(kEnter);
  type("y");
  press(kEsc);  // back in the name field after the alert
  EXPECT_EQ(runPersonForm(0), 27);
  EXPECT_EQ(desk.person.name, "JONES BOB");
  EXPECT_EQ(desk.person.number, "") << "recorded nowhere, so not handed out";
  EXPECT_EQ(desk.currentField, 0);
  EXPECT_EQ(desk.changeCount, 0);
  EXPECT_EQ(clock.pauses, 1) << "the alert";
}

// Moves of the person form (it keeps the cursor inside): start entry, key, where the cursor ends.
struct MoveCase {
  const char* what;
  int start;
  KeyEvent key;
  int want;
};

class MoveCases : public NavigatorTest, public ::testing::WithParamInterface<MoveCase> {};

// Nothing is typed, so no lookup comes between, and desk.currentField shows where the one key led.
TEST_P(MoveCases, CursorGoesWhereTheTableSays) {
  const MoveCase& c = GetParam();
  press(c.key);
  press(kEsc);
  EXPECT_EQ(runPersonForm(c.start), 27);
  EXPECT_EQ(desk.currentField, c.want);
}

// Entries run from 0 to 30. Up and Down follow each entry's own jump: Up from 3 goes back two, to
// 1, but among the items, 26 to 30, it goes back one. Entry 1 must have an up jump of 0, since a
// jump past the start would stop at 0 and not at 1.
INSTANTIATE_TEST_SUITE_P(
    PersonForm, MoveCases,
    ::testing::Values(MoveCase{"EnterAdvances", 0, kEnter, 1}, MoveCase{"RightAdvances", 3, kRight, 4},
                      MoveCase{"LeftGoesBack", 5, kLeft, 4}, MoveCase{"LeftOnFirstStays", 0, kLeft, 0},
                      MoveCase{"UpTwoEntries", 3, kUp, 1}, MoveCase{"UpOnTopRowStays", 1, kUp, 1},
                      MoveCase{"DownTwoEntries", 0, kDown, 2},
                      MoveCase{"DownFromLastDateToItem", 25, kDown, 26},
                      MoveCase{"DownAmongItems", 27, kDown, 28}, MoveCase{"UpAmongItems", 27, kUp, 26},
                      MoveCase{"DownOnLastItemStays", 30, kDown, 30},
                      MoveCase{"EnterOnLastStays", 30, kEnter, 30}, MoveCase{"HomeGoesToName", 14, kHome, 0},
                      MoveCase{"EndGoesToLastItem", 3, kEnd, 30},
                      MoveCase{"ControlKeyAdvances", 2, kCtrlA, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// These keys end the form at once and leave the cursor where it was. The page keys give 202 and
// 203, and a function key gives 210 plus its distance from F1, so F5 gives 214 and F10 gives 219.
TEST_F(NavigatorTest, PageAndFunctionKeysEndTheForm) {
  for (KeyEvent k : {kPgUp, kPgDn, fkey(1), fkey(5), fkey(10)}) {
    press(k);
    const KeyCode got = runPersonForm(2);
    EXPECT_EQ(got, k.scan == scan::kPgUp ? 202 : k.scan == scan::kPgDn ? 203 : 210 + (k.scan - scan::kF1));
    EXPECT_EQ(desk.currentField, 2);
  }
}

// A three-row list that leaves at its edges gives its edges back to the caller.
class ModeOneTest : public NavigatorTest {
 protected:
  // A row holds column, row, size, up jump and down jump, and the row of zeros ends the table. The
  // first entry's up jump and the last entry's down jump are 0.
  FieldTable table = {{10, 5, 12, 0, 1}, {10, 6, 12, 1, 1}, {10, 7, 12, 1, 0}, {0, 0, 0, 0, 0}};
  std::string a = "A", b = "B", c = "C";
  FieldBuffers buffers = {&a, &b, &c};
};

struct EdgeCase {
  const char* what;
  int start;
  KeyEvent key;
  FormMode mode;
  KeyCode result;  // 27 means the key moved within the form and Esc ended it
  int field;
};

class EdgeCases : public ModeOneTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeCases, EdgesReturnOnlyInModeOne) {
  const EdgeCase& e = GetParam();
  press(e.key);
  // Esc is queued only where the key is expected to stay in the form; otherwise it would be left
  // over and fail the check on pending().
  if (e.result == 27) press(kEsc);
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, e.start, e.mode), e.result);
  EXPECT_EQ(desk.currentField, e.field);
  EXPECT_EQ(keyboard.pending(), 0u);
}

// Leaving by an edge tells the caller which key did it: 0 for Enter, 30 for Up, 31 for Down, 200
// for Home and 201 for End. The last three cases press edge keys under stayInside, where the
// cursor stays and Esc has to end the form.
INSTANTIATE_TEST_SUITE_P(
    List, EdgeCases,
    ::testing::Values(EdgeCase{"EnterOnLastRow", 2, kEnter, FormMode::leaveAtEdges, 0, 2},
                      EdgeCase{"DownOnLastRow", 2, kDown, FormMode::leaveAtEdges, 31, 2},
                      EdgeCase{"EndOnLastRow", 2, kEnd, FormMode::leaveAtEdges, 201, 2},
                      EdgeCase{"UpOnFirstRow", 0, kUp, FormMode::leaveAtEdges, 30, 0},
                      EdgeCase{"HomeOnFirstRow", 0, kHome, FormMode::leaveAtEdges, 200, 0},
                      EdgeCase{"EnterInsideAdvances", 0, kEnter, FormMode::leaveAtEdges, 27, 1},
                      EdgeCase{"DownInside", 1, kDown, FormMode::leaveAtEdges, 27, 2},
                      EdgeCase{"UpInside", 2, kUp, FormMode::leaveAtEdges, 27, 1},
                      EdgeCase{"EndInsideGoesToLast", 0, kEnd, FormMode::leaveAtEdges, 27, 2},
                      EdgeCase{"HomeInsideGoesToFirst", 2, kHome, FormMode::leaveAtEdges, 27, 0},
                      EdgeCase{"DownOnLastRowModeZeroStays", 2, kDown, FormMode::stayInside, 27, 2},
                      EdgeCase{"UpOnFirstRowModeZeroStays", 0, kUp, FormMode::stayInside, 27, 0},
                      EdgeCase{"EnterOnLastRowModeZeroStays", 2, kEnter, FormMode::stayInside, 27, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// Jumps larger than the table stop at its first or last entry.
TEST_F(NavigatorTest, JumpsPastTheTableStopAtItsEdges) {
  // The jumps are all 5 in a table of three entries. From entry 1, Down would reach 6 and stops at
  // 2, and Up would reach -4 and stops at 0.
  FieldTable table = {{10, 5, 12, 5, 5}, {10, 6, 12, 5, 5}, {10, 7, 12, 5, 5}, {0, 0, 0, 0, 0}};
  std::string a, b, c;
  FieldBuffers buffers = {&a, &b, &c};
  for (auto [start, k, want] : {std::tuple{1, kDown, 2}, std::tuple{1, kUp, 0}}) {
    press(k);
    press(kEsc);
    EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, start, FormMode::stayInside), 27);
    EXPECT_EQ(desk.currentField, want);
  }
}

// 12 is in the index, so a lookup would have put a name in a. That a keeps the digits and b keeps
// its letter shows that none was made.
TEST_F(ModeOneTest, FieldsOfOtherSizesAreNotPairs) {
  a.clear();
  type("12");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, 0, FormMode::leaveAtEdges), 27);
  EXPECT_EQ(a, "12");
  EXPECT_EQ(b, "B");
}

TEST_F(NavigatorTest, GroupPairsAreWatchedToo) {
  // A form whose only pair is the group father's.
  FieldTable table = {recordField(FieldUse::name, 10, 5, 0, 1), recordField(FieldUse::number, 50, 5, 0, 1),
                      recordField(FieldUse::place, 10, 6, 1, 0), kTableEnd};
  FieldBuffers buffers = {&desk.groupFatherName, &desk.groupFatherNumber, &desk.person.birthPlace};
  type("SMITH JOHN");
  press(kEnter);
  // The watched pair is given by the same two strings that the first two buffers point to.
  const WatchedPairs watched = {{&desk.groupFatherName, &desk.groupFatherNumber}};
  // No Esc is queued: the pair goes from empty to filled, so Enter itself ends the form.
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, 0, FormMode::stayInside, watched), 0);
  EXPECT_EQ(desk.groupFatherNumber, "12");
}

// A pair is a pair because the table says so: the widths alone make none,
// and a name and number of other widths pair all the same.
struct PairingCase {
  const char* what;
  FieldSpec first, second;
  std::string typed;  // into the first entry, then Enter
  std::string wantFirst, wantSecond;
  unsigned bells;
};

class PairingByUse : public NavigatorTest, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(PairingByUse, OnlyANameBeforeANumberIsLookedUp) {
  const PairingCase& c = GetParam();
  const FieldTable table = {c.first, c.second, kTableEnd};
  // 7 is nobody's number in the index, so it is still there at the end only if no lookup touched
  // the second field.
  std::string first, second = "7";
  const FieldBuffers buffers = {&first, &second};
  type(c.typed);
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, 0, FormMode::stayInside), 27);
  EXPECT_EQ(first, c.wantFirst);
  EXPECT_EQ(second, c.wantSecond);
  EXPECT_EQ(video.bellCount(), c.bells);
  EXPECT_EQ(readFile("SAMPLE.NAM"), kIndex) << "no one was added";
}

// The casts are needed because a braced list does not let an int parameter narrow to int16_t.
constexpr FieldSpec spec(int column, int size, FieldUse use) {
  return {static_cast<std::int16_t>(column), 5, static_cast<std::int16_t>(size), 0, 0, use};
}

// The first two cases keep the preset 7 because one or both uses are text. In the last two the
// typed text is looked up alone, so 7 gives way to 20 or 13.
INSTANTIATE_TEST_SUITE_P(Tables, PairingByUse,
                         ::testing::Values(
                             // 31 and 6 wide, but a search text and an answer: no lookup.
                             PairingCase{"TextOfNameWidthIsNoPair", spec(10, 31, FieldUse::text),
                                         spec(50, 6, FieldUse::text), "SMITH JOHN", "SMITH JOHN", "7", 0},
                             PairingCase{"NameBesideTextIsNoPair", spec(10, 31, FieldUse::name),
                                         spec(50, 6, FieldUse::text), "BROWN ANN", "BROWN ANN", "7", 0},
                             // A narrower name and a wider number are still a pair.
                             PairingCase{"NarrowNameFindsItsNumber", spec(10, 21, FieldUse::name),
                                         spec(40, 9, FieldUse::number), "BROWN ANN", "BROWN ANN", "20", 0},
                             PairingCase{"NarrowNameTakesANumberTypedIntoIt", spec(10, 21, FieldUse::name),
                                         spec(40, 9, FieldUse::number), "13", "SMITH MARY", "13", 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// A new name in a pair of other widths is offered a number across the
// whole of each field, not across the widths of the person form.
TEST_F(NavigatorTest, OfferCoversANameFieldOfAnotherWidth) {
  // A size of 21 shows 20 cells, columns 10 to 29, and a size of 9 shows eight.
  const FieldTable table = {spec(10, 21, FieldUse::name), spec(40, 9, FieldUse::number), kTableEnd};
  std::string name, number;
  const FieldBuffers buffers = {&name, &number};
  // A mark just past the name field, where the form's 30 wide offer would reach.
  gotoXY(30, 5);
  consolePrint("*");
  std::string shownName, shownNumber;
  keyboard.beforeRead = [&](std::size_t n) {
    if (n == 10) {  // the nine typed characters and Enter are read; the answer is next
      shownName = cells(10, 5, 21);
      shownNumber = cells(40, 5, 8);
    }
  };
  type("GREEN TOM");
  press(kEnter);
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, 0, FormMode::stayInside), 27);
  // Nine characters and 11 blanks fill the 20 cells, and the mark in column 30 has to survive.
  EXPECT_EQ(shownName, "GREEN TOM" + std::string(11, ' ') + "*");
  EXPECT_EQ(shownNumber, "21" + std::string(6, ' '));
  EXPECT_EQ(number, "21");
}

// A number entry takes digits only by what it holds; a 6-wide entry that
// holds text takes anything.
TEST_F(NavigatorTest, DigitsOnlyGoesWithTheNumberUse) {
  // Both entries have size 6, so only the use tells them apart. A text before a number is no pair,
  // so the 4 stays although nobody in the index has it.
  const FieldTable table = {spec(10, 6, FieldUse::text), spec(20, 6, FieldUse::number), kTableEnd};
  std::string answer, number;
  const FieldBuffers buffers = {&answer, &number};
  type("AB-1");
  press(kEnter);
  type("x4");
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(navigateForm(desk.names, desk.currentField, table, buffers, 0, FormMode::stayInside), 27);
  EXPECT_EQ(answer, "AB-1");
  EXPECT_EQ(number, "4");
}

TEST_F(NavigatorTest, TypingPastEveryFieldLimitNeverOverflows) {
  const FieldTable& table = personFormTable();
  // Entry 2 is the first after the watched top pair. Each Enter goes on by one entry, and on the
  // last one, 30, it stays there until Esc.
  for (int i = 2; i < form::kEntries; ++i) {
    // Pairs are passed over unchanged; every other field gets far too much.
    if (table[i].size != kNameFieldSize && table[i].size != kNumberFieldSize) type(std::string(60, 'X'));
    press(kEnter);
  }
  press(kEsc);
  EXPECT_EQ(runPersonForm(2), 27);
  const FieldBuffers buffers = personFormBuffers(desk.person);
  for (int i = 2; i < form::kEntries; ++i) {
    if (table[i].size == kNameFieldSize || table[i].size == kNumberFieldSize) continue;
    // The size counts one place more than can be filled, so an entry of size 12 keeps 11 of the 60
    // characters.
    EXPECT_EQ(buffers[i]->size(), static_cast<std::size_t>(table[i].size - 1)) << "entry " << i;
  }
}

// A name field takes 30 characters but a number has five at most, so the digits are cut to 11111
// before the lookup. Both strings end empty, the watched pair is unchanged, and the form goes on
// until Esc.
TEST_F(NavigatorTest, LongDigitsInNameFieldKeepFiveForTheNumber) {
  type(std::string(30, '1'));
  press(kEnter);
  press(kEsc);
  EXPECT_EQ(runPersonForm(0), 27);
  EXPECT_EQ(desk.person.name, "");
  EXPECT_EQ(desk.person.number, "") << "11111 is nobody's number";
}

// Only painting is tested here, with no keys. item[4] is the fifth item, on row 21, and a field
// without a value is all underscores.
TEST_F(NavigatorTest, ShowFormValuesPaintsEveryField) {
  desk.person.name = "SMITH JOHN";
  desk.person.number = "12";
  desk.person.item[4] = "FARMER";
  showFormValues(personFormTable(), personFormBuffers(desk.person));
  EXPECT_EQ(cells(15, 3, 30), "SMITH JOHN" + std::string(20, '_'));
  EXPECT_EQ(cells(55, 3, 5), "12___");
  EXPECT_EQ(cells(48, 21, 31), "FARMER" + std::string(25, '_'));
  EXPECT_EQ(cells(53, 16, 11), std::string(11, '_'));
  EXPECT_TRUE(allAttr(15, 3, 44, 3, 0x47));
}

// The name decides: if the index has another number for it, checkNamePair puts that one in and
// returns 1, and for an unknown name it empties the number. An empty name returns 0 without an
// alert, so three checks make only two pauses. ?SMITH fits two rows, and the first in the file
// wins.
TEST_F(NavigatorTest, ResolveAndCheckDirectly) {
  std::string name = "?SMITH", number;
  resolveNameField(desk.names, name, number);
  EXPECT_EQ(name, "SMITH JOHN");
  EXPECT_EQ(number, "12");

  name = "SMITH MARY";
  number = "12";
  EXPECT_EQ(checkNamePair(desk.names, name, number), 1);
  EXPECT_EQ(number, "13");
  name = "NOBODY";
  number = "12";
  EXPECT_EQ(checkNamePair(desk.names, name, number), 1);
  EXPECT_EQ(number, "");
  name = "";
  number = "12";
  EXPECT_EQ(checkNamePair(desk.names, name, number), 0);
  EXPECT_EQ(clock.pauses, 2);
}

}  // namespace
}  // namespace rw::testing
