// The journal of a change that spans files: its text, and what a start
// does with one that a killed run left.
#include "store/changeJournal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "storeTestSupport.h"

namespace rw {
namespace {

// finishInterruptedChange is given only the settings, so the base name set here is what leads it
// to TEST.JNL.
struct ChangeJournalTest : test::StoreTest {
  ChangeJournalTest() { settings().baseName = "TEST"; }
};

TEST_F(ChangeJournalTest, JournalIsDosTextEndedByItsEndLine) {
  ChangeJournal j;
  j.title = "GROUP ENTRY SAVE";
  // The kind is left at its default, which is written as REPLACE. Such a step needs a temp and a
  // target; a deletion carries only the person's number.
  JournalStep replace;
  replace.temp = "GEN1.TMP";
  replace.target = "TEST.GEN";
  JournalStep cut;
  cut.kind = JournalStep::Kind::deletePerson;
  cut.number = "12";
  // The journal lists the steps in this order, one line each between the heading and END.
  j.steps = {replace, cut};
  ASSERT_EQ(writeChangeJournal("TEST.JNL", j), Happened::done);
  EXPECT_EQ(platform.readFile("TEST.JNL"),
            "ROOTWEAVE CHANGE|GROUP ENTRY SAVE\r\nREPLACE|GEN1.TMP|TEST.GEN\r\nDELETE|12\r\nEND\r\n");
  ChangeJournal back;
  ASSERT_TRUE(readChangeJournal("TEST.JNL", back));
  EXPECT_EQ(back.title, "GROUP ENTRY SAVE");
  ASSERT_EQ(back.steps.size(), 2u);
  EXPECT_EQ(back.steps[0].temp, "GEN1.TMP");
  EXPECT_EQ(back.steps[0].target, "TEST.GEN");
  EXPECT_EQ(back.steps[1].kind, JournalStep::Kind::deletePerson);
  EXPECT_EQ(back.steps[1].number, "12");
  // A prepared file takes its target's name with the last letter changed to $, in the same folder:
  // TEST.GEN gives TEST.GE$.
  EXPECT_EQ(setJournalName("TEST"), "TEST.JNL");
  EXPECT_EQ(preparedName("TEST.GEN"), "TEST.GE$");
  EXPECT_EQ(preparedName("D:\\GEN\\FAMILY.NAM"), "D:\\GEN\\FAMILY.NA$");
}

// One folder as a killed run left it, and what the next start must make of it. An empty journal
// text means that there is no TEST.JNL at all. Since "" in after stands for an absent file, a row
// cannot ask for an empty one.
struct LeftCase {
  const char* what;
  std::string journal;
  std::map<std::string, std::string> before;  // files of the folder
  FinishedChange::Result result;
  std::map<std::string, std::string> after;  // "" = absent
};

// Person 7 has 12 in the father's field and 13 in the mother's. Deleting 12 therefore does two
// things in kGenCut: the line of 12 goes, and the father's field of 7 is emptied while 13 stays.
const std::string kGen12 = "7|||||12|13|||||||||||||||||\r\n12||||||||||||||||||||||||\r\n";
const std::string kGenCut = "7||||||13|||||||||||||||||\r\n";
const std::string kNam12 = "GREEN GUS|7||\r\nSMITH JOHN|12||\r\n";

// Only a journal that is whole and holds acceptable steps is acted on; otherwise the data files
// keep their bytes. In either case the journal is gone afterwards, so that the next start does not
// meet it again.
TEST_F(ChangeJournalTest, AStartFinishesWhatAKilledRunLeft) {
  // In the import row TEST.GE$ is missing because its rename was already done, so a missing
  // prepared file counts as a finished step and not as a failure. In the first deletion row person
  // 12 is already out of TEST.GEN; doing the step again changes nothing there and goes on to the
  // name index. Without a journal only leftovers are removed: RW00ABCD.TMP has hex digits after RW
  // and goes, RWNOTHEX.TMP has not and stays.
  const std::vector<LeftCase> cases = {
      {"cut short before its end line: nothing had begun",
       "ROOTWEAVE CHANGE|GROUP ENTRY SAVE\r\nREPLACE|GEN1.TMP|TEST.GEN\r\n",
       {{"TEST.GEN", "old\r\n"}, {"GEN1.TMP", "new\r\n"}},
       FinishedChange::Result::none,
       {{"TEST.GEN", "old\r\n"}, {"GEN1.TMP", ""}, {"TEST.JNL", ""}}},
      {"a step our writers never make: dropped, nothing moved",
       "ROOTWEAVE CHANGE|GROUP ENTRY SAVE\r\nREPLACE|NOTES.TXT|TEST.GEN\r\nEND\r\n",
       {{"TEST.GEN", "old\r\n"}, {"NOTES.TXT", "mine\r\n"}},
       FinishedChange::Result::none,
       {{"TEST.GEN", "old\r\n"}, {"NOTES.TXT", "mine\r\n"}, {"TEST.JNL", ""}}},
      {"a deletion of something that is no person number: dropped",
       "ROOTWEAVE CHANGE|DELETION OF PERSON X\r\nDELETE|1|\r\nEND\r\n",
       {{"TEST.GEN", kGen12}},
       FinishedChange::Result::none,
       {{"TEST.GEN", kGen12}, {"TEST.JNL", ""}}},
      {"not a journal of ours", "SOMETHING ELSE\r\nEND\r\n", {{"TEST.GEN", "old\r\n"}},
       FinishedChange::Result::none, {{"TEST.GEN", "old\r\n"}, {"TEST.JNL", ""}}},
      {"killed between two replacements: the first is done, the second is finished",
       "ROOTWEAVE CHANGE|IMPORT OF TEST\r\nREPLACE|TEST.GE$|TEST.GEN\r\nREPLACE|TEST.NA$|TEST.NAM\r\nEND\r\n",
       {{"TEST.GEN", "new gen\r\n"}, {"TEST.NAM", "old nam\r\n"}, {"TEST.NA$", "new nam\r\n"}},
       FinishedChange::Result::finished,
       {{"TEST.GEN", "new gen\r\n"}, {"TEST.NAM", "new nam\r\n"}, {"TEST.NA$", ""}, {"TEST.JNL", ""}}},
      {"a deletion killed after the person file: the name index loses the person too",
       "ROOTWEAVE CHANGE|DELETION OF PERSON 12\r\nDELETE|12\r\nEND\r\n",
       {{"TEST.GEN", kGenCut}, {"TEST.NAM", kNam12}, {"DELETE1.TMP", "half"}},
       FinishedChange::Result::finished,
       {{"TEST.GEN", kGenCut}, {"TEST.NAM", "GREEN GUS|7||\r\n"}, {"DELETE1.TMP", ""}, {"TEST.JNL", ""}}},
      {"a deletion killed before any file: all of it is done",
       "ROOTWEAVE CHANGE|DELETION OF PERSON 12\r\nDELETE|12\r\nEND\r\n",
       {{"TEST.GEN", kGen12}, {"TEST.NAM", kNam12}},
       FinishedChange::Result::finished,
       {{"TEST.GEN", kGenCut}, {"TEST.NAM", "GREEN GUS|7||\r\n"}, {"TEST.JNL", ""}}},
      {"no journal: a killed import's prepared files and the temporary files go", "",
       {{"TEST.GE$", "x"}, {"TEST.NA$", "x"}, {"GEN.TMP", "x"}, {"KINPORT.TMP", "x"}, {"TEST.GEN", "kept\r\n"}},
       FinishedChange::Result::none,
       {{"TEST.GE$", ""}, {"TEST.NA$", ""}, {"GEN.TMP", ""}, {"KINPORT.TMP", ""}, {"TEST.GEN", "kept\r\n"}}},
      {"no journal: a killed report's document and printout work file go, a file of the user stays", "",
       {{"KINPRINT.TMP", "x"}, {"RW00ABCD.TMP", "half a printout"}, {"RWNOTHEX.TMP", "mine\r\n"}},
       FinishedChange::Result::none,
       {{"KINPRINT.TMP", ""}, {"RW00ABCD.TMP", ""}, {"RWNOTHEX.TMP", "mine\r\n"}}},
      {"no journal: the address book's temporary file and its printer's work file go", "",
       {{"ADDRESS.TMP", "x"}, {"KINBOOK.TMP", "x"}},
       FinishedChange::Result::none,
       {{"ADDRESS.TMP", ""}, {"KINBOOK.TMP", ""}}},
  };
  for (const LeftCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one platform, so the folder is emptied first; a file left by the row before
    // could otherwise pass for a result of this one.
    for (const std::string& f : platform::dos().findFiles("*.*")) platform::dos().remove(f);
    if (!c.journal.empty()) platform.writeFile("TEST.JNL", c.journal);
    for (const auto& [name, bytes] : c.before) platform.writeFile(name, bytes);
    const FinishedChange done = finishInterruptedChange(settings());
    EXPECT_EQ(done.result, c.result);
    for (const auto& [name, bytes] : c.after) {
      if (bytes.empty())
        EXPECT_FALSE(platform.fileExists(name)) << name;
      else
        EXPECT_EQ(platform.readFile(name), bytes) << name;
    }
  }
}

// A replacement that fails at the start keeps the journal and the file it
// needs, and says so; the next start finishes the change.
TEST_F(ChangeJournalTest, AChangeThatCannotBeFinishedWaitsForTheNextStart) {
  platform.writeFile("TEST.JNL", "ROOTWEAVE CHANGE|GROUP ENTRY SAVE\r\nREPLACE|GEN1.TMP|TEST.GEN\r\nEND\r\n");
  platform.writeFile("TEST.GEN", "old\r\n");
  platform.writeFile("GEN1.TMP", "new\r\n");
  // This spoils one rename only. It is not reset before the second start below, which succeeds.
  platform.dos.failRenameAt = 1;
  FinishedChange done = finishInterruptedChange(settings());
  EXPECT_EQ(done.result, FinishedChange::Result::notFinished);
  // The message is built from the journal's title, so the user is told which change is still
  // waiting.
  EXPECT_EQ(done.message(), "INTERRUPTED GROUP ENTRY SAVE NOT FINISHED");
  EXPECT_EQ(platform.readFile("TEST.GEN"), "old\r\n");
  EXPECT_TRUE(platform.fileExists("GEN1.TMP")) << "not cleaned away while the journal needs it";
  EXPECT_TRUE(platform.fileExists("TEST.JNL"));

  // The first attempt left the journal and GEN1.TMP in place, and this call needs both. The third
  // call further down finds no journal and has nothing to do.
  done = finishInterruptedChange(settings());
  EXPECT_EQ(done.result, FinishedChange::Result::finished);
  EXPECT_EQ(done.message(), "INTERRUPTED GROUP ENTRY SAVE FINISHED");
  EXPECT_EQ(platform.readFile("TEST.GEN"), "new\r\n");
  EXPECT_FALSE(platform.fileExists("TEST.JNL"));
  EXPECT_EQ(finishInterruptedChange(settings()).result, FinishedChange::Result::none);
}

}  // namespace
}  // namespace rw
