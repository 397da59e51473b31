#include "entry/groupEntry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "entry/kindeskLoop.h"
#include "entry/personForm.h"
#include "familyScreenTest.h"
#include "kindeskFixture.h"
#include "startAfterKill.h"

namespace rw::testing {
namespace {

using namespace keys;

// 12 and 15 have 20, 21 and 22 (in that order, with 26 of 12 and 16 and
// 30 of 99 and 15 between them); 40 and 41 have records, 41 with parents
// 77 and 78; 50 is in the index only. 23 is a child of 12 and 15 whose
// number has no index entry.
const std::string kLine20 = "20|1 JAN 1880|YORK|||12|15|33|YORK|1 MAY 1900||||||||||FARMER||||\r\n";
std::string groupGen(bool withUnnamed = false) {
  return genLine("12", "", "", "15") + genLine("15") + kLine20 + genLine("30", "99", "15") +
         genLine("21", "12", "15") + genLine("26", "12", "16") +
         (withUnnamed ? genLine("23", "12", "15") : std::string()) + genLine("22", "12", "15") +
         genLine("40") + genLine("41", "77", "78");
}
std::string groupNam() {
  return namLine("FATHER", "12") + namLine("MOTHER", "15") + namLine("OTHER MOTHER", "16") +
         namLine("FIRST", "20") + namLine("SECOND", "21") + namLine("THIRD", "22") + namLine("HALF", "26") +
         namLine("STEP", "30") + namLine("STRANGER", "40") + namLine("ADOPTED", "41") +
         namLine("NO RECORD", "50");
}

class GroupEntryTest : public FamilyScreenTest {
 public:
  void SetUp() override {
    FamilyScreenTest::SetUp();
    writeFile("SAMPLE.GEN", groupGen());
    writeFile("SAMPLE.NAM", groupNam());
  }
  void couple(const std::string& father, const std::string& mother) {
    desk.groupFatherNumber = father;
    desk.groupMotherNumber = mother;
    // The names from the index; a number without an entry stays as given.
    desk.groupFatherName.clear();
    desk.groupMotherName.clear();
    std::string f = father, m = mother;
    if (!f.empty()) desk.names.matchNameNumber(desk.groupFatherName, f);
    if (!m.empty()) desk.names.matchNameNumber(desk.groupMotherName, m);
  }
  void run() { groupEntry(desk); }

  std::string slot(int k) const { return shownValue(cells(21, 10 + k, 30)); }
  std::string slots() const {
    std::string s;
    for (int k = 1; k <= 8; ++k) s += slot(k) + (k < 8 ? "," : "");
    return s;
  }
  // Down from child slot 1 to slot k, then blank its name.
  void clearSlot(int k) {
    for (int i = 1; i < k; ++i) press(kDown);
    type(" ");
    press(kEnter);
  }
  void typeIntoSlot(int k, const std::string& text) {
    for (int i = 1; i < k; ++i) press(kDown);
    type(text);
    press(kEnter);
  }
  // The file with line `number` replaced (its CR LF included), or appended.
  std::string withLine(std::string file, const std::string& number, const std::string& line) {
    const std::string start = number + "|";
    for (std::size_t at = 0; at < file.size();) {
      const std::size_t end = file.find('\n', at) + 1;
      if (file.compare(at, start.size(), start) == 0) return file.replace(at, end - at, line);
      at = end;
    }
    return file + line;
  }
};

TEST_F(GroupEntryTest, PanelImageFieldsAndKeyBar) {
  couple("12", "15");
  paintPersonForm();
  const platform::VideoBuffer before = video;
  std::string row4, row9, row19, keyBar;
  at(0, [&] {
    row4 = cells(19, 4, 41);
    row9 = cells(19, 9, 41);
    row19 = cells(19, 19, 41);
    keyBar = cells(1, 25, 80);
  });
  press(kEsc);
  run();
  EXPECT_EQ(row4, "\xDB" + std::string(39, '\xDF') + "\xDB");
  EXPECT_EQ(row9, "\xDB" + std::string(39, '\xC4') + "\xDB");
  EXPECT_EQ(row19, "\xDB" + std::string(39, '\xDC') + "\xDB");
  EXPECT_NE(keyBar.find("SAVE"), std::string::npos);
  EXPECT_NE(keyBar.find("SELECT"), std::string::npos);
  EXPECT_EQ(keyBar.find("GROUP"), std::string::npos);

  const FieldTable& t = groupFieldTable();
  ASSERT_EQ(t.size(), 21u);
  EXPECT_EQ(t[20].column, 0);
  const ScreenImage& image = groupPanelImage();
  for (int i = 0; i < group::kEntries; ++i) {
    EXPECT_EQ(t[i].size, i % 2 == 0 ? 31 : 6);
    for (int c = t[i].column; c < t[i].column + t[i].size - 1; ++c) {
      const std::size_t cell = 2 * ((t[i].row - group::kTop) * 41 + (c - group::kLeft));
      EXPECT_EQ(image.bytes[cell], '_') << "entry " << i;
      EXPECT_EQ(image.bytes[cell + 1], 0x47) << "entry " << i;
    }
  }
  EXPECT_EQ(image.bytes[1], 0x1F);
  EXPECT_EQ(t[group::childName(8)].downJump, 0);
  for (int r = 4; r <= 19; ++r)
    for (int c = 19; c <= 59; ++c) ASSERT_EQ(video.cell(c, r), before.cell(c, r)) << "Esc puts the area back";
}

// What the slots show for a couple, after some keys.
struct SlotCase {
  const char* what;
  std::string father, mother;
  std::vector<KeyEvent> keys;
  std::string slots;
};
class SlotCases : public GroupEntryTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotCases, Show) {
  const SlotCase& c = GetParam();
  couple(c.father, c.mother);
  std::string shown;
  at(c.keys.size(), [&] { shown = slots(); });
  for (const KeyEvent& k : c.keys) press(k);
  press(kEsc);
  run();
  EXPECT_EQ(shown, c.slots);
  EXPECT_EQ(readFile("SAMPLE.GEN"), groupGen());
}

INSTANTIATE_TEST_SUITE_P(
    Couples, SlotCases,
    ::testing::Values(SlotCase{"BothParents", "12", "15", {}, "FIRST,SECOND,THIRD,,,,,"},
                      SlotCase{"OnlyAFather", "12", "", {}, "FIRST,SECOND,HALF,THIRD,,,,"},
                      SlotCase{"OnlyAMother", "", "15", {}, "FIRST,STEP,SECOND,THIRD,,,,"},
                      SlotCase{"Neither", "", "", {}, ",,,,,,,"},
                      SlotCase{"PgDnOnAnEmptySecondSlot", "77", "78", {kPgDn}, "ADOPTED,,,,,,,"},
                      SlotCase{"PgDnAndBack", "12", "15", {kPgDn, kPgUp}, "FIRST,SECOND,THIRD,,,,,"},
                      SlotCase{"PgDnOnce", "12", "15", {kPgDn}, "SECOND,THIRD,,,,,,"},
                      SlotCase{"ChangedMotherReloads",
                               "12",
                               "15",
                               {kUp, kUp, KeyEvent{'1', 0}, KeyEvent{'6', 0}, kEnter},
                               "HALF,,,,,,,"}),
    [](const auto& info) { return std::string(info.param.what); });

// SAVE after a change of the list: the exact person file and the changes counted.
struct SaveCase {
  const char* what;
  std::string father, mother;
  std::function<void(GroupEntryTest&)> keys;  // from child slot 1, before F8
  std::function<std::string(GroupEntryTest&)> wantGen;
  int changes;
};
class SaveCases : public GroupEntryTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCases, Save) {
  const SaveCase& c = GetParam();
  couple(c.father, c.mother);
  c.keys(*this);
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(readFile("SAMPLE.GEN"), c.wantGen(*this));
  EXPECT_EQ(desk.changeCount, c.changes);
  EXPECT_FALSE(exists("GEN1.TMP"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SaveCases,
    ::testing::Values(
        SaveCase{"ClearTheSecond", "12", "15", [](GroupEntryTest& t) { t.clearSlot(2); },
                 [](GroupEntryTest& t) { return t.withLine(groupGen(), "21", genLine("21")); }, 1},
        SaveCase{"OnlyAFatherRemovalClearsTheMotherToo", "12", "", [](GroupEntryTest& t) { t.clearSlot(3); },
                 [](GroupEntryTest& t) { return t.withLine(groupGen(), "26", genLine("26")); }, 1},
        SaveCase{
            "ExistingPersonIntoAnEmptySlot", "12", "15", [](GroupEntryTest& t) { t.typeIntoSlot(4, "40"); },
            [](GroupEntryTest& t) { return t.withLine(groupGen(), "40", genLine("40", "12", "15")); }, 2},
        SaveCase{
            "EmptyGroupNumberLeavesThatParent", "12", "", [](GroupEntryTest& t) { t.typeIntoSlot(5, "41"); },
            [](GroupEntryTest& t) { return t.withLine(groupGen(), "41", genLine("41", "12", "78")); }, 1},
        SaveCase{"ReplacedChildInSlot3", "12", "15", [](GroupEntryTest& t) { t.typeIntoSlot(3, "40"); },
                 [](GroupEntryTest& t) {
                   return t.withLine(t.withLine(groupGen(), "22", genLine("22")), "40",
                                     genLine("40", "12", "15"));
                 },
                 3},
        SaveCase{"PersonInIndexOnlyGetsARecord", "12", "15",
                 [](GroupEntryTest& t) { t.typeIntoSlot(4, "50"); },
                 [](GroupEntryTest&) { return groupGen() + "50|||||12|15|||||||||||||||||\r\n"; }, 1},
        // FIRST moved from slot 1 to slot 4: still their child, and still one record.
        SaveCase{"ChildMovedToAnotherSlotIsKept", "12", "15",
                 [](GroupEntryTest& t) {
                   t.clearSlot(1);
                   t.press(kLeft);
                   t.typeIntoSlot(4, "FIRST");
                 },
                 [](GroupEntryTest&) { return groupGen(); }, 0},
        SaveCase{"ChildAlreadyTheirsTypedAgainIsNoChange", "12", "15",
                 [](GroupEntryTest& t) {
                   t.clearSlot(2);
                   t.press(kLeft);  // back from the number to the name
                   t.type("SECOND");
                   t.press(kEnter);
                 },
                 [](GroupEntryTest&) { return groupGen(); }, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GroupEntryTest, NewNameTypedAcceptedAndSaved) {
  couple("12", "15");
  typeIntoSlot(4, "NEWBORN");
  press(kEnter);  // takes the offered number, 51
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(readFile("SAMPLE.NAM"), groupNam() + "NEWBORN|51||\r\n");
  EXPECT_EQ(readFile("SAMPLE.GEN"), groupGen() + "51|||||12|15|||||||||||||||||\r\n");
  EXPECT_EQ(desk.changeCount, 2) << "the new name and the new record";
  EXPECT_EQ(desk.names.lastAssignedNumber, 0) << "the form loads 51 from its record";
}

// A known name typed over the filled MOTHER pair takes her own number (no
// offer, nothing appended), and the panel lists that couple's children.
TEST_F(GroupEntryTest, KnownMotherTypedOverTheFilledPairTakesHerNumber) {
  couple("12", "15");
  press(kHome);
  type("OTHER MOTHER");
  press(kEnter);
  std::string slotsAfter;
  at(keyboard.pending(), [&] { slotsAfter = slots(); });
  press(kEsc);
  run();
  EXPECT_EQ(desk.groupMotherName, "OTHER MOTHER");
  EXPECT_EQ(desk.groupMotherNumber, "16");
  EXPECT_EQ(slotsAfter, "HALF,,,,,,,");
  EXPECT_EQ(video.bellCount(), 0u);
  EXPECT_EQ(readFile("SAMPLE.NAM"), groupNam());
}

// A kill -9 at every write and rename of a SAVE that gives a new child its
// record, then KINDESK's start: the person file is as before the SAVE (the
// kill came before it was recorded) or as after it, and then the user is
// told in one line.
TEST_F(GroupEntryTest, AKillAtAnyStepOfASaveWithNewRecordsIsFinishedAtTheNextStart) {
  const std::string genAfter = groupGen() + "51|||||12|15|||||||||||||||||\r\n";
  std::string told;
  clock.duringPause = [&](int) { told += video.screenText(); };
  int recorded = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    writeFile("SAMPLE.GEN", groupGen());
    writeFile("SAMPLE.NAM", groupNam());
    // A program that starts again: nothing of the last run in memory.
    Desk fresh;
    fresh.groupFatherNumber = "12";
    fresh.groupMotherNumber = "15";
    std::string father = "12", mother = "15";
    fresh.names.matchNameNumber(fresh.groupFatherName, father);
    fresh.names.matchNameNumber(fresh.groupMotherName, mother);
    typeIntoSlot(4, "NEWBORN");
    press(kEnter);  // takes the offered number, 51
    press(fkey(8));
    press(kEsc);
    const bool killed = test::killedAtStep(dos, n, [&] { groupEntry(fresh); });
    while (keyboard.pending() > 0) keyboard.readEvent();
    if (!killed) {
      EXPECT_EQ(readFile("SAMPLE.GEN"), genAfter);
      break;
    }
    told.clear();
    if (test::startAfterKill("SAMPLE.JNL")) {
      ++recorded;
      EXPECT_EQ(readFile("SAMPLE.GEN"), genAfter);
      EXPECT_EQ(readFile("SAMPLE.NAM"), groupNam() + "NEWBORN|51||\r\n");
      EXPECT_NE(told.find("INTERRUPTED GROUP ENTRY SAVE FINISHED"), std::string::npos) << told;
    } else {
      EXPECT_EQ(readFile("SAMPLE.GEN"), groupGen());
      EXPECT_EQ(told, "");
    }
    EXPECT_FALSE(exists("SAMPLE.JNL"));
    EXPECT_FALSE(exists("GEN1.TMP"));
  }
  EXPECT_EQ(recorded, 1) << "one replacement, recorded before it";
}

TEST_F(GroupEntryTest, TenChildrenClearedAfterPagingChangesOnlyThatChild) {
  std::string gen, nam = namLine("PARENT", "60");
  for (int n = 61; n <= 70; ++n) {
    gen += genLine(std::to_string(n), "60");
    nam += namLine("KID " + std::to_string(n), std::to_string(n));
  }
  writeFile("SAMPLE.GEN", gen);
  writeFile("SAMPLE.NAM", nam);
  couple("60", "");
  std::string afterPgDn, afterClear, afterMore, back;
  at(1, [&] { afterPgDn = slots(); });
  press(kPgDn);
  clearSlot(4);  // KID 65 (place 4), keys 1 to 5
  at(6, [&] { afterClear = slots(); });
  press(kPgDn);
  at(7, [&] { afterMore = slots(); });
  press(kPgUp);
  press(kPgUp);
  at(9, [&] { back = slots(); });
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(afterPgDn, "KID 62,KID 63,KID 64,KID 65,KID 66,KID 67,KID 68,KID 69");
  EXPECT_EQ(afterClear, "KID 62,KID 63,KID 64,,KID 66,KID 67,KID 68,KID 69");
  EXPECT_EQ(afterMore, "KID 63,KID 64,,KID 66,KID 67,KID 68,KID 69,KID 70") << "every child at its place";
  EXPECT_EQ(back, "KID 61,KID 62,KID 63,KID 64,,KID 66,KID 67,KID 68");
  EXPECT_EQ(readFile("SAMPLE.GEN"), withLine(gen, "65", genLine("65")));
  EXPECT_EQ(desk.changeCount, 1);
}

TEST_F(GroupEntryTest, EscAfterChangesWritesNothing) {
  couple("12", "15");
  clearSlot(1);
  typeIntoSlot(2, "40");
  press(kEsc);
  run();
  EXPECT_EQ(readFile("SAMPLE.GEN"), groupGen());
  EXPECT_EQ(desk.changeCount, 0);
}

TEST_F(GroupEntryTest, PgDnStopsAtWindowStart79) {
  std::string gen, nam = namLine("PARENT", "1");
  for (int n = 101; n <= 200; ++n) {
    gen += genLine(std::to_string(n), "1");
    nam += namLine("KID " + std::to_string(n), std::to_string(n));
  }
  writeFile("SAMPLE.GEN", gen);
  writeFile("SAMPLE.NAM", nam);
  couple("1", "");
  std::string at79, after;
  for (int i = 0; i < 79; ++i) press(kPgDn);
  at(79, [&] { at79 = slot(1) + "/" + slot(8); });
  press(kPgDn);
  press(kPgDn);
  at(81, [&] { after = slot(1) + "/" + slot(8); });
  press(kEsc);
  run();
  EXPECT_EQ(at79, "KID 180/KID 187");
  EXPECT_EQ(after, at79) << "places 87 to 99 are never shown";
}

// A child whose number has no index entry shows as an empty slot but stays
// the couple's: a SAVE of another change keeps its parents, and a person
// typed into that slot is added beside it.
TEST_F(GroupEntryTest, ChildWithoutAnIndexEntryIsKept) {
  writeFile("SAMPLE.GEN", groupGen(true));
  couple("12", "15");
  std::string shown;
  at(0, [&] { shown = slots(); });
  clearSlot(2);   // SECOND; the cursor goes on to its number
  press(kRight);  // slot 3, where the unnamed 23 is
  type("STRANGER");
  press(kEnter);
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(shown, "FIRST,SECOND,,THIRD,,,,");
  std::string want = withLine(withLine(groupGen(true), "21", genLine("21")), "40", genLine("40", "12", "15"));
  EXPECT_EQ(readFile("SAMPLE.GEN"), want);
  EXPECT_NE(want.find(genLine("23", "12", "15")), std::string::npos);
  EXPECT_EQ(desk.changeCount, 3);
}

TEST_F(GroupEntryTest, SecondSaveWithoutChangesDoesNothing) {
  couple("12", "15");
  clearSlot(2);
  press(fkey(8));
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(readFile("SAMPLE.GEN"), withLine(groupGen(), "21", genLine("21")));
  EXPECT_EQ(desk.changeCount, 1);
  EXPECT_EQ(dos.renames.size(), 1u) << "one rewrite";
}

// A SAVE that cannot be written tells the user, changes nothing and keeps
// the user's list, so that a later SAVE writes it.
struct FailCase {
  const char* what;
  std::function<void(platform::TestDos&)> fault;
  std::vector<KeyEvent> answers;  // what the messages wait for
};
class FailCases : public GroupEntryTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailCases, FailedSave) {
  const FailCase& c = GetParam();
  couple("12", "15");
  c.fault(dos);
  clearSlot(2);
  press(fkey(8));
  for (const KeyEvent& k : c.answers) press(k);
  std::string shown, afterFailure;
  const std::size_t look = 4 + c.answers.size();  // the second F8
  at(look, [&] {
    shown = slots();
    afterFailure = readFile("SAMPLE.GEN");
    dos.failRenameAt = 0;
    dos.writeBudget = -1;
    dos.free.reset();
  });
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(afterFailure, groupGen());
  EXPECT_EQ(shown, "FIRST,,THIRD,,,,,");
  EXPECT_GE(clock.pauses, 1) << "the user was told";
  EXPECT_EQ(readFile("SAMPLE.GEN"), withLine(groupGen(), "21", genLine("21"))) << "the retry writes the list";
  EXPECT_EQ(desk.changeCount, 1) << "only the write that happened counts";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailCases,
    ::testing::Values(
        FailCase{"RenameFails", [](platform::TestDos& d) { d.failRenameAt = 1; }, {}},
        FailCase{"DiskFullMidCopy", [](platform::TestDos& d) { d.writeBudget = 100; }, {}},
        FailCase{"NoRoomForTheTemporaryFile", [](platform::TestDos& d) { d.setFreeBytes(10); }, {kEnter}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GroupEntryTest, SelectLoadsTheChildUnderTheCursor) {
  couple("12", "15");
  press(kDown);
  press(kRight);  // the number field of slot 2: the same pair
  press(fkey(10));
  run();
  EXPECT_EQ(desk.person.name, "SECOND");
  EXPECT_EQ(desk.person.number, "21");
  EXPECT_EQ(desk.person.fatherName, "FATHER");
  EXPECT_EQ(desk.person.motherName, "MOTHER");
}

TEST_F(GroupEntryTest, F4FromAChildOnThePersonForm) {
  DeskScreens screens;
  screens.groupEntry = groupEntry;
  // Load 21, F4: the panel lists 21 and the full brothers and sisters.
  std::string shown;
  type("21");
  press(kEnter);
  press(fkey(4));
  keyboard.beforeRead = [&](std::size_t k) {
    if (k == 4) shown = slots();
  };
  press(kEsc);
  press(kEsc);
  EXPECT_EQ(runKindesk(desk, screens), 0);
  EXPECT_EQ(shown, "FIRST,SECOND,THIRD,,,,,");
}

// SAVE that rewrote the person on the form: the form shows the record as
// the file now has it, so that the next save of the form does not write
// the old parents back.
TEST_F(GroupEntryTest, SaveOfThePersonOnTheFormIsNotUndoneByTheForm) {
  DeskScreens screens;
  screens.groupEntry = groupEntry;
  type("21");
  press(kEnter);
  press(fkey(4));
  clearSlot(2);  // 21 itself
  press(fkey(8));
  press(kEsc);
  std::string fatherShown;
  keyboard.beforeRead = [&](std::size_t k) {
    if (k == 9) fatherShown = desk.person.fatherNumber + "/" + desk.person.motherNumber;
  };
  press(fkey(8));  // the form's own save, always written
  press(kEsc);
  runKindesk(desk, screens);
  EXPECT_EQ(fatherShown, "/");
  const std::string gen = readFile("SAMPLE.GEN");
  const std::size_t at = gen.find("\n21|");
  ASSERT_NE(at, std::string::npos) << gen;
  const std::string line = gen.substr(at + 1, gen.find('\n', at + 1) - at);
  EXPECT_EQ(line.find("|12|15|"), std::string::npos) << line;
}

// Damaged person files: listing, paging, SAVE and leaving never crash or
// loop, and SAVE changes only what it concerns.
class DamagedGen : public GroupEntryTest,
                   public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(DamagedGen, SaveKeepsWhatItDoesNotConcern) {
  writeFile("SAMPLE.GEN", GetParam().first);
  couple("12", "15");
  press(kPgDn);
  press(kPgUp);
  clearSlot(1);
  press(fkey(8));
  press(kEsc);
  run();
  EXPECT_EQ(readFile("SAMPLE.GEN"), GetParam().second);
  EXPECT_EQ(keyboard.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedGen,
    ::testing::Values(
        // Short lines: the one before the parents stays as it is, the child loses them.
        std::pair<std::string, std::string>{"5|x\r\n20|||||12|15\r\n7", "5|x\r\n20||||||\r\n7\r\n"},
        // A long line keeps its tail; the child that is his own parent is just a child.
        std::pair<std::string, std::string>{"12|||||12|15|" + std::string(300, 'Y') + "\r\n",
                                            "12|||||||" + std::string(300, 'Y') + "\r\n"},
        // Binary bytes in a child's first fields are dropped by the field reader.
        std::pair<std::string, std::string>{"20\x01|A\x02||||12|15|\r\n7|\x01\xFF\r\n",
                                            "20|A||||||\r\n7|\x01\xFF\r\n"},
        // A Ctrl+Z with data after it: rewriting would lose what follows, so the file is left as it is.
        std::pair<std::string, std::string>{"20|||||12|15|\r\n\x1A"
                                            "99|||||12|15\r\n",
                                            "20|||||12|15|\r\n\x1A"
                                            "99|||||12|15\r\n"},
        // Numbers over 9999 and beyond 16 bits neither match nor wrap onto a child.
        std::pair<std::string, std::string>{"70020|||||12|15|\r\n20|||||12|15|\r\n",
                                            "70020|||||12|15|\r\n20|||||||\r\n"}));

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// F2 on an empty slot: the names window opens at the top of the index, and
// SELECT there fills the slot; the panel and its key bar come back.
TEST_F(GroupEntryTest, NamesWindowFillsTheSlotUnderTheCursor) {
  couple("12", "15");
  std::string shown, number, keyBar;
  for (int i = 0; i < 3; ++i) press(kDown);
  press(kRight);  // slot 4's number field: the same pair
  press(fkey(2));
  press(fkey(10));
  at(6, [&] {
    shown = slot(4);
    number = shownValue(cells(53, 14, 5));
    keyBar = cells(1, 25, 80);
  });
  press(kEsc);
  run();
  EXPECT_EQ(shown, "FATHER");
  EXPECT_EQ(number, "12");
  EXPECT_NE(keyBar.find("SAVE"), std::string::npos);
  EXPECT_EQ(readFile("SAMPLE.GEN"), groupGen()) << "nothing is saved without F8";
}

}  // namespace
}  // namespace rw::testing

namespace rw::testing {
namespace {

// F3 runs the data file search over the panel; leaving it brings back the
// panel, its key bar and the slots as they were.
TEST_F(GroupEntryTest, SearchComesBackToThePanel) {
  couple("12", "15");
  std::string shown, keyBar, frame;
  press(fkey(3));
  press(kEsc);  // the search's prompt, left at once
  at(2, [&] {
    shown = slots();
    keyBar = cells(1, 25, 80);
    frame = cells(19, 9, 41);
  });
  press(kEsc);
  run();
  EXPECT_EQ(shown, "FIRST,SECOND,THIRD,,,,,");
  EXPECT_NE(keyBar.find("SAVE"), std::string::npos);
  EXPECT_EQ(frame, "\xDB" + std::string(39, '\xC4') + "\xDB");
}

}  // namespace
}  // namespace rw::testing
