/*
 * Runs savePerson on the test doubles over a small .GEN and .NAM pair, then compares the files
 * byte for byte and checks the form and counters. A save first needs a number the name index
 * holds. A person on file has the old line dropped through a temporary file and a new one written
 * last, while a new person's line is appended. A changed birth date is then carried into the
 * index. Success empties the form and failure leaves it filled. Disk faults, key presses and the
 * pause callback that reads the alert off the screen must be set up before the call.
 */
#include "entry/savePerson.h"

#include "kindeskFixture.h"

namespace rw::testing {
namespace {

using namespace keys;

// 23 bars make 24 fields, the number being field 0. The three lines serve both as the starting
// file and as expected output, so they must match byte for byte what a save writes.
const char* const kLine1 = "1|1 JAN 1800|YORK|||||||||||||||||||||\r\n";
// Father's number is field 5 and the 15 bars after it put FARMER in field 20, which is item[1] on
// the form.
const char* const kLine2 = "2|2 FEB 1820|LEEDS|3 MAR 1890|HULL|1|||||||||||||||FARMER|||\r\n";
const char* const kLine3 = "3|4 APR 1830||||||||||||||||||||||\r\n";
// The birth dates agree with those in the .GEN lines. A save that leaves the date alone therefore
// has no reason to rewrite this file, and a test that wants the index rewritten must make the two
// differ.
const char* const kNames =
    "ADAM ONE|1|1 JAN 1800|A\r\n"
    "BERT TWO|2|2 FEB 1820|B\r\n"
    "CARL THREE|3|4 APR 1830|\r\n";

// Each test starts from the same three people and overwrites or removes only the file it needs to
// be different.
class SavePersonTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    writeFile("SAMPLE.GEN", std::string(kLine1) + kLine2 + kLine3);
    writeFile("SAMPLE.NAM", kNames);
  }
  // Person 2 as the form holds it after loading.
  void formHoldsPersonTwo() {
    PersonRecord& p = desk.person;
    p.number = "2";
    p.name = "BERT TWO";
    p.birthDate = "2 FEB 1820";
    p.birthPlace = "LEEDS";
    p.deathDate = "3 MAR 1890";
    p.deathPlace = "HULL";
    p.fatherNumber = "1";
    // The name stands on the form only. The record keeps the father's number, so ADAM ONE appears
    // in no expected .GEN line.
    p.fatherName = "ADAM ONE";
    p.item[1] = "FARMER";
    // This flag selects the rewrite that drops the old line. With false the person counts as new
    // and is appended.
    desk.personOnFile = true;
  }
};

TEST_F(SavePersonTest, StoredPersonMovesToTheEndRebuiltFromTheForm) {
  formHoldsPersonTwo();
  desk.person.birthPlace = "BRADFORD";
  // Index 1 is the second marriage, stored in fields 10 to 12 as number, place, date. The expected
  // line therefore has five bars between father's number 1 and spouse 3, and reads 3|LEEDS|1850.
  desk.person.spouseNumber[1] = "3";
  desk.person.marriagePlace[1] = "LEEDS";
  desk.person.marriageDate[1] = "1850";
  // Any value other than 0 will do, so that the reset to 0 after the save can be seen.
  desk.names.lastAssignedNumber = 7;

  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"),
            std::string(kLine1) + kLine3 +
                "2|2 FEB 1820|BRADFORD|3 MAR 1890|HULL|1|||||3|LEEDS|1850||||||||FARMER|||\r\n");
  EXPECT_EQ(readFile("SAMPLE.NAM"), kNames) << "the birth date agrees, the index is left alone";
  EXPECT_FALSE(exists("GEN.TMP"));
  EXPECT_EQ(desk.changeCount, 1);
  EXPECT_EQ(desk.person.number, "");
  EXPECT_EQ(desk.person.name, "");
  EXPECT_EQ(desk.names.lastAssignedNumber, 0);
  EXPECT_EQ(dos.renames.size(), 1u) << "one replacement of the .GEN file, none of the .NAM";
}

TEST_F(SavePersonTest, NewPersonIsOnlyAppended) {
  desk.person.number = "4";
  desk.person.name = "DORA FOUR";
  desk.person.motherNumber = "2";
  desk.personOnFile = false;
  // The index entry has to exist before the save, because a number missing from the index is
  // refused. Its empty birth date equals the form's, so the index needs no rewrite.
  writeFile("SAMPLE.NAM", std::string(kNames) + "DORA FOUR|4||\r\n");
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  // Six bars after the 4 place the mother's number in field 6, with the father's field 5 left
  // empty.
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3 + "4||||||2|||||||||||||||||\r\n");
  EXPECT_TRUE(dos.renames.empty()) << "no temporary file for a person without a record";
  // Once the line is written the person counts as stored, so the flag turns true although it was
  // false going in.
  EXPECT_TRUE(desk.personOnFile);
}

TEST_F(SavePersonTest, NewPersonStartsTheFileWhenThereIsNone) {
  std::filesystem::remove(dir / "SAMPLE.GEN");
  writeFile("SAMPLE.NAM", std::string(kNames) + "GUS SEVEN|7||\r\n");
  desk.person.number = "7";
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), "7|||||||||||||||||||||||\r\n") << "the number and 23 bars";
}

TEST_F(SavePersonTest, EveryLineOfTheNumberIsDroppedAndOneWrittenLast) {
  // Two stale lines for person 5 surround person 1. Dropping only the first match would leave
  // 5|OLDER behind and give the number two records.
  writeFile("SAMPLE.GEN", std::string("5|OLD||||||||||||||||||||||\r\n") + kLine1 +
                              "5|OLDER||||||||||||||||||||||\r\n" + kLine3);
  writeFile("SAMPLE.NAM", std::string(kNames) + "EVE FIVE|5|NEW|\r\n");
  desk.person.number = "5";
  desk.person.birthDate = "NEW";
  desk.personOnFile = true;
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine3 + "5|NEW||||||||||||||||||||||\r\n");
}

TEST_F(SavePersonTest, ChangedBirthDateRewritesTheIndexEntry) {
  writeFile("SAMPLE.NAM",
            "ADAM ONE|1|1 JAN 1800|A\r\n"
            "BERT TWO|2|2 FEB 1820\r\n"  // no group field
            "CARL THREE|3|4 APR 1830|\r\n");
  formHoldsPersonTwo();
  desk.person.birthDate = "3 MAR 1850";
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  // The rewritten entry gets all four fields: the missing group comes out empty, which adds the
  // closing bar after the new date.
  EXPECT_EQ(readFile("SAMPLE.NAM"),
            "ADAM ONE|1|1 JAN 1800|A\r\n"
            "BERT TWO|2|3 MAR 1850|\r\n"
            "CARL THREE|3|4 APR 1830|\r\n");
  EXPECT_FALSE(exists("NAME.TMP"));
  EXPECT_EQ(desk.changeCount, 1) << "one save, one change";
}

TEST_F(SavePersonTest, EmptyNumberDoesNothing) {
  desk.person.name = "BERT TWO";
  desk.person.birthPlace = "LEEDS";
  // An empty number has a result of its own, apart from notSaved. The form is left as typed and
  // the change count does not move.
  EXPECT_EQ(savePerson(desk), SaveResult::noNumber);
  EXPECT_EQ(desk.changeCount, 0);
  EXPECT_EQ(desk.person.name, "BERT TWO");
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
}

TEST_F(SavePersonTest, StoredPersonWhoseFileVanishedIsWrittenAfresh) {
  // A missing file is no obstacle even for a person marked as on file: there is nothing to copy,
  // so the new file holds just this one line.
  std::filesystem::remove(dir / "SAMPLE.GEN");
  formHoldsPersonTwo();
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), kLine2);
}

// When the record cannot be written the old file stays whole, the user is
// told, and the person stays on the form for another try.
TEST_F(SavePersonTest, NoDiskSpaceKeepsFileAndPerson) {
  dos.setFreeBytes(0);
  press(kEnter);  // the continue prompt of the space message
  std::string alertText;
  // The alert is read during the pause, while it is still on the screen. After savePerson returns
  // the row may show something else.
  clock.duringPause = [&](int) { alertText = video.rowText(13, 15, 64); };
  formHoldsPersonTwo();
  desk.person.birthPlace = "BRADFORD";
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
  EXPECT_FALSE(exists("GEN.TMP"));
  EXPECT_NE(alertText.find("PERSON NOT SAVED!"), std::string::npos) << alertText;
  EXPECT_EQ(desk.person.number, "2");
  EXPECT_EQ(desk.person.birthPlace, "BRADFORD");
  // The change is counted although the write failed. A number refused by the index check, in
  // contrast, leaves the count at 0.
  EXPECT_EQ(desk.changeCount, 1);
}

TEST_F(SavePersonTest, DiskFullWhileCopyingKeepsFileAndPerson) {
  // The budget is below the 40 bytes of kLine1, the first line to be copied, so the copy cannot be
  // completed.
  dos.writeBudget = 30;
  formHoldsPersonTwo();
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  dos.writeBudget = -1;
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
  EXPECT_FALSE(exists("GEN.TMP"));
  EXPECT_EQ(desk.person.number, "2");
  EXPECT_EQ(clock.pauses, 1) << "the alert";
}

TEST_F(SavePersonTest, UnwritableFileForNewPersonKeepsPerson) {
  std::filesystem::remove(dir / "SAMPLE.GEN");
  std::filesystem::create_directory(dir / "SAMPLE.GEN");
  desk.person.number = "4";
  desk.person.name = "DORA FOUR";
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  EXPECT_EQ(desk.person.number, "4");
  EXPECT_FALSE(desk.personOnFile);
  EXPECT_EQ(clock.pauses, 1);
}

TEST_F(SavePersonTest, FailedReplacementKeepsPerson) {
  // The first rename is the one that puts GEN.TMP in place of SAMPLE.GEN. By then the new contents
  // are complete, yet the old file must still be there when it fails.
  dos.failRenameAt = 1;
  formHoldsPersonTwo();
  press(kEnter);  // in case the replacement asks to continue
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
  EXPECT_EQ(desk.person.number, "2");
}

// Damaged lines of other people survive a rewrite as lines of their own.
TEST_F(SavePersonTest, DamagedLinesOfOthersAreKeptAsLines) {
  writeFile("SAMPLE.GEN", std::string("JUNK\r\n") + "\r\n" + kLine2 +
                              "8|\x01\xfe\xb0|X|||||||||||||||||||||\r\n" + "9|LAST");
  formHoldsPersonTwo();
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  // The lines of others keep their order and bytes, even a blank one and one with control bytes.
  // Only 9|LAST gains a CR LF, without which person 2's record would be joined to it.
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string("JUNK\r\n") + "\r\n" +
                                        "8|\x01\xfe\xb0|X|||||||||||||||||||||\r\n" + "9|LAST\r\n" + kLine2);
}

// How the end of the file looks before a new person's line is added.
struct AppendCase {
  // Becomes the test's name through the generator below, so it may hold only letters and digits,
  // with no spaces, and must be unique.
  const char* what;
  std::string before;
  std::string after;
};

class AppendCases : public SavePersonTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendCases, NewLineStandsOnALineOfItsOwn) {
  writeFile("SAMPLE.GEN", GetParam().before);
  writeFile("SAMPLE.NAM", std::string(kNames) + "DORA FOUR|4||\r\n");
  desk.person.number = "4";
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), GetParam().after);
}

// In these cases a missing CR LF is supplied before the new line and a final Ctrl+Z is removed,
// since a DOS reader would stop at it and never see the record behind it. An empty file gets no
// blank line first.
INSTANTIATE_TEST_SUITE_P(
    FileEnds, AppendCases,
    ::testing::Values(AppendCase{"LastLineWithoutNewline", "1|1 JAN 1800|YORK|||||||||||||||||||||",
                                 std::string(kLine1) + "4|||||||||||||||||||||||\r\n"},
                      // A file copied from DOS may end in Ctrl+Z after its last newline.
                      AppendCase{"CtrlZAfterTheLastNewline", std::string(kLine1) + "\x1a",
                                 std::string(kLine1) + "4|||||||||||||||||||||||\r\n"},
                      AppendCase{"CtrlZAfterALineWithoutNewline",
                                 "1|1 JAN 1800|YORK|||||||||||||||||||||\x1a",
                                 std::string(kLine1) + "4|||||||||||||||||||||||\r\n"},
                      AppendCase{"OnlyACtrlZ", "\x1a", "4|||||||||||||||||||||||\r\n"},
                      AppendCase{"EmptyFile", "", "4|||||||||||||||||||||||\r\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The index holds 1820 and the form 2 FEB 1820, which forces the rewrite. Unlike .GEN lines, index
// lines are rebuilt as four fields: JUNK is padded to JUNK|||, and EXTRA, a fifth field, is
// dropped. The blank line stays blank.
TEST_F(SavePersonTest, DamagedIndexLinesSurviveTheBirthDateRewrite) {
  writeFile("SAMPLE.NAM",
            "JUNK\r\n"
            "\r\n"
            "BERT TWO|2|1820|G|EXTRA\r\n"
            "CARL THREE|3|1830|Z");
  formHoldsPersonTwo();
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.NAM"),
            "JUNK|||\r\n"
            "\r\n"
            "BERT TWO|2|2 FEB 1820|G\r\n"
            "CARL THREE|3|1830|Z\r\n");
}

// The record is written but the index's birth date is not: the user hears
// which part, and the person stays on the form for another try.
TEST_F(SavePersonTest, IndexPartThatFailsIsToldAndKeepsThePerson) {
  formHoldsPersonTwo();
  desk.person.birthDate = "3 MAR 1850";
  dos.failRenameAt = 2;  // the .GEN replacement is the first rename, NAME.TMP's the second
  std::string screens;
  clock.duringPause = [&](int) {
    screens += video.rowText(13, 15, 64) + "/" + video.rowText(12, 15, 64) + "\n";
  };
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  // The record is replaced before the index is touched, so the new birth date is already in .GEN
  // while .NAM still has the old one. Trying again from the kept form can bring them together.
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine3 +
                                        "2|3 MAR 1850|LEEDS|3 MAR 1890|HULL|1|||||||||||||||FARMER|||\r\n");
  EXPECT_EQ(readFile("SAMPLE.NAM"), kNames);
  EXPECT_NE(screens.find("BIRTH DATE NOT SAVED"), std::string::npos) << screens;
  EXPECT_EQ(desk.person.number, "2");
  EXPECT_TRUE(desk.personOnFile);
}

// A person on file whose .GEN cannot be read is not appended a second time.
TEST_F(SavePersonTest, UnreadableFileForAStoredPersonIsRefused) {
  std::filesystem::remove(dir / "SAMPLE.GEN");
  // A directory under the file's name exists but cannot be read as a file, which sets this case
  // apart from a vanished file, where writing afresh is right.
  std::filesystem::create_directory(dir / "SAMPLE.GEN");
  formHoldsPersonTwo();
  std::string alertText;
  clock.duringPause = [&](int) { alertText = video.rowText(13, 15, 64) + video.rowText(14, 15, 64); };
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "SAMPLE.GEN"));
  EXPECT_NE(alertText.find("PERSON NOT SAVED!"), std::string::npos) << alertText;
  EXPECT_EQ(desk.person.number, "2");
}

// A new person's line that cannot be written whole is cut back off.
TEST_F(SavePersonTest, AppendThatFailsLeavesNoTornLine) {
  writeFile("SAMPLE.NAM", std::string(kNames) + "DORA FOUR|4||\r\n");
  desk.person.number = "4";
  desk.person.name = "DORA FOUR";
  desk.person.birthPlace = "SOMEWHERE";
  desk.personOnFile = false;
  // The new line takes 35 bytes: 1 for the number, 9 for SOMEWHERE, 23 bars and CR LF. A budget of
  // 10 ends inside it.
  dos.writeBudget = 10;
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  dos.writeBudget = -1;
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
  EXPECT_EQ(desk.person.number, "4");
  EXPECT_EQ(clock.pauses, 1) << "the alert";
}

// A Ctrl+Z with data after it: the rewrite would lose that data, so it is
// refused and the user told the file and the offset. A Ctrl+Z at the very
// end is DOS's end mark and changes nothing.
TEST_F(SavePersonTest, CtrlZInsideTheFileIsRefused) {
  const std::string bytes = std::string(kLine1) + kLine2 + "\x1a" + kLine3;
  writeFile("SAMPLE.GEN", bytes);
  formHoldsPersonTwo();
  desk.person.birthPlace = "BRADFORD";
  std::string alertText;
  clock.duringPause = [&](int) {
    for (int row = 10; row <= 16; ++row) alertText += video.rowText(row) + "\n";
  };
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), bytes);
  EXPECT_NE(alertText.find("SAMPLE.GEN"), std::string::npos) << alertText;
  // The offset counts from 0: kLine1 has 40 bytes and kLine2 62, so the Ctrl+Z stands at byte 102.
  const std::string offset = std::to_string(std::string(kLine1).size() + std::string(kLine2).size());
  EXPECT_NE(alertText.find("byte " + offset), std::string::npos) << alertText;
  EXPECT_EQ(desk.person.number, "2");

  // The failed save left person 2's fields on the form. Changing the number and clearing the flag
  // is enough to send the same file down the append path.
  desk.person.number = "4";
  writeFile("SAMPLE.NAM", std::string(kNames) + "DORA FOUR|4||\r\n");
  desk.personOnFile = false;
  EXPECT_EQ(savePerson(desk), SaveResult::notSaved) << "nor is anything appended after the hidden part";
  EXPECT_EQ(readFile("SAMPLE.GEN"), bytes);

  writeFile("SAMPLE.GEN", std::string(kLine1) + kLine2 + kLine3 + "\x1a");
  formHoldsPersonTwo();
  EXPECT_EQ(savePerson(desk), SaveResult::saved);
  EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine3 + kLine2);
}

// A record is written only under a number of 1 to 9999 that the name index
// has: anything else would be a record nobody can reach.
TEST_F(SavePersonTest, NumberTheIndexLacksIsNotSaved) {
  // These entries put f77, 10000 and 0 in the index, so being listed there is not enough and the
  // form and range of the number must be checked too.
  writeFile("SAMPLE.NAM", std::string(kNames) + "ODD ONE|f77||\r\nBIG ONE|10000||\r\nZERO|0||\r\n");
  // 4 is a proper number the index lacks. 02 is refused although the index has 2, so numbers are
  // not matched by value alone.
  for (const char* number : {"4", "f77", "abc", "-5", "0", "10000", "02"}) {
    SCOPED_TRACE(number);
    desk.person.number = number;
    desk.person.birthDate = "1900";
    desk.personOnFile = false;
    std::string alertText;
    clock.duringPause = [&](int) { alertText = video.rowText(13, 15, 64); };
    EXPECT_EQ(savePerson(desk), SaveResult::notSaved);
    EXPECT_NE(alertText.find("PERSON NOT SAVED!"), std::string::npos) << alertText;
    EXPECT_EQ(readFile("SAMPLE.GEN"), std::string(kLine1) + kLine2 + kLine3);
    EXPECT_EQ(desk.person.number, number) << "kept on the form";
  }
  EXPECT_EQ(readFile("SAMPLE.NAM"), std::string(kNames) + "ODD ONE|f77||\r\nBIG ONE|10000||\r\nZERO|0||\r\n");
  EXPECT_EQ(desk.changeCount, 0);
}

}  // namespace
}  // namespace rw::testing
