// The address book's screen on the video buffer: the list, the form with
// the navigator's name/number pair, deleting, printing, and writes that fail.
#include "addresses/kinbookScreen.h"

#include "addresses/addressJobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../interchange/interchangeSupport.h"
#include "platform/console.h"
#include "support/settingsFixture.h"
#include "support/watchingKeyboard.h"

namespace rw::addresses {
namespace {

using platform::scan::kDown;

struct KinbookScreenTest : ::testing::Test {
  rw::test::TestPlatform tp;
  rw::test::WatchingKeyboard keys;
  std::vector<std::string> shots;  // the screen before each key
  std::string adr, nam;            // the files as they were

  void SetUp() override {
    rw::test::useFreshSettings("SAMPLE");
    interchange::test::copySample(tp);
    adr = tp.readFile("SAMPLE.ADR");
    nam = tp.readFile("SAMPLE.NAM");
    keys.beforeRead = [this](std::size_t) {
      std::string screen;
      for (int r = 1; r <= 25; ++r) screen += tp.video.rowText(r) + "\n";
      shots.push_back(screen);
    };
    platform::installKeyboard(&keys);
  }
  void TearDown() override { platform::installKeyboard(&tp.keys); }

  // The fields of the form after the pair, each ended with Enter.
  void typeFields(const std::vector<std::string>& values) {
    for (const std::string& v : values) keys.type(v).enter();
  }
  bool shown(std::size_t shot, const std::string& text) const {
    return shot < shots.size() && shots[shot].find(text) != std::string::npos;
  }
};

TEST_F(KinbookScreenTest, TheListIsSortedAndTypingFindsAName) {
  tp.writeFile("SAMPLE.ADR", adr + "1|JONAS ASHWORTH|THE MILL|OLD MILL|KV3|||\r\n");
  keys.fkey(1).esc();  // the help, and back
  keys.type("MI").esc();
  EXPECT_EQ(runKinbookScreen(), 0);
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(shown(1, "KINBOOK: THE ADDRESS BOOK")) << shots[1];
  shots.erase(shots.begin(), shots.begin() + 2);
  const std::string& first = shots[0];
  EXPECT_NE(first.find("Data file set: [SAMPLE]   8 addresses"), std::string::npos) << first;
  for (const char* text : {"HELP", "NAMES", "SEARCH", "ADD", "EDIT", "DELETE", "PRINT", "IMPORT", "EXPORT"})
    EXPECT_NE(first.find(text), std::string::npos) << text;
  // Row 7 is the first address, in the bar colour; the list is by label name.
  const std::vector<std::string> rows = {
      " DAVID ASHWORTH                 ASHWORTH DAVID            56    LOWER DENBY",
      " DAVID ASHWORTH (OFFICE)        ASHWORTH DAVID            56    KESTON VALE",
      " DR & MRS D. ASHWORTH           ASHWORTH DANIEL           58    PORT ALDER",
      " JONAS ASHWORTH                 ASHWORTH JONAS            1     OLD MILL  (DIED)",
      " MISS JEAN ASHWORTH             ASHWORTH JEAN             55    KESTON VALE",
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string line = tp.cells(1, 7 + static_cast<int>(k), 80);
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), rows[k]) << k;
  }
  EXPECT_EQ(tp.video.cell(2, 11).attr, 0x70) << "\"MI\" chose MISS JEAN ASHWORTH";
  EXPECT_EQ(tp.video.cell(2, 7).attr, 0x1F);
  EXPECT_TRUE(shown(2, "FIND: MI"));
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr + "1|JONAS ASHWORTH|THE MILL|OLD MILL|KV3|||\r\n")
      << "nothing written";
}

TEST_F(KinbookScreenTest, PgDnAndPgUpTurnThePages) {
  std::string book;
  for (int k = 10; k < 50; ++k) book += "1|LABEL " + std::to_string(k) + "|||||\r\n";
  tp.writeFile("SAMPLE.ADR", book);
  keys.ext(platform::scan::kPgDn).ext(platform::scan::kPgDn).ext(platform::scan::kPgDn);
  keys.ext(platform::scan::kPgUp).esc();
  EXPECT_EQ(runKinbookScreen(), 0);
  ASSERT_EQ(shots.size(), 5u);
  // The first listed row and the chosen one after each key.
  const struct {
    const char* top;
    const char* notShown;
  } pages[] = {{" LABEL 10 ", " LABEL 25 "},
               {" LABEL 25 ", " LABEL 24 "},
               {" LABEL 35 ", " LABEL 34 "},
               {" LABEL 35 ", " LABEL 34 "},
               {" LABEL 20 ", " LABEL 35 "}};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    std::size_t row7 = 0;
    for (int r = 1; r < 7; ++r) row7 = shots[k].find('\n', row7) + 1;
    EXPECT_EQ(shots[k].substr(row7, 10), pages[k].top);
    EXPECT_EQ(shots[k].find(pages[k].notShown), std::string::npos);
  }
  EXPECT_EQ(tp.video.cell(2, 7 + 14).attr, 0x70) << "PgUp took the bar up a page, to the last row shown";
}

// A known name gets its number from the name index; the line goes to the
// end of the file, and one without a memo ends after the work phone.
TEST_F(KinbookScreenTest, AnAddressAddedForAKnownPersonIsWrittenWhole) {
  keys.fkey(4).type("ASHWORTH JONAS").enter().enter();
  typeFields({"MR J. ASHWORTH", "THE MILL", "OLD MILL", "KV3 7AH", "0421 1", "0421 2"});
  keys.fkey(8).esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr + "1|MR J. ASHWORTH|THE MILL|OLD MILL|KV3 7AH|0421 1|0421 2\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), nam);
  EXPECT_FALSE(tp.fileExists("ADDRESS.TMP"));
  // The form showed the pair filled from the index.
  bool sawPair = false;
  for (const std::string& s : shots) sawPair = sawPair || s.find("ASHWORTH JONAS") != std::string::npos;
  EXPECT_TRUE(sawPair);
  EXPECT_TRUE(shown(shots.size() - 1, "MR J. ASHWORTH                 ASHWORTH JONAS            1"));
}

// As on the person form: a new name is offered the next free number and,
// accepted, joins the name index at once.
TEST_F(KinbookScreenTest, ANewAddresseeJoinsTheNameIndexByName) {
  keys.fkey(4).type("NEWMAN ALICE").enter().enter();
  typeFields({"ALICE NEWMAN", "1 NEW ROW"});
  keys.enter().enter().enter().enter().type("MET AT THE FAIR").fkey(8).esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), nam + "NEWMAN ALICE|61||\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr + "61|ALICE NEWMAN|1 NEW ROW|||||MET AT THE FAIR\r\n");
}

// F2 on the form: the names window, whose SELECT fills the pair.
TEST_F(KinbookScreenTest, TheNamesWindowFillsTheFormsPair) {
  keys.fkey(4).fkey(2).fkey(3).type("PRIOR HANNAH").enter().fkey(10);
  keys.ext(kDown).type("MRS H. PRIOR").fkey(8).esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr + "4|MRS H. PRIOR|||||\r\n");
}

// F8: vCards read in; the screen asks about each person the set lacks.
TEST_F(KinbookScreenTest, AnImportAsksWhetherToAddThoseNotFound) {
  tp.writeFile("IN.VCF",
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Prior;Hannah\r\nFN:Hannah "
               "Prior\r\nTEL;TYPE=HOME:555-1\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stranger;Sam\r\nFN:Sam Stranger\r\nTEL:555-2\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Other;Olive\r\nFN:Olive Other\r\nTEL:555-3\r\nEND:VCARD\r\n");
  keys.fkey(8).type("IN.VCF").enter();
  keys.ch('Y').enter();  // SAM STRANGER: added
  keys.ch('N').enter();  // OLIVE OTHER: skipped
  keys.ch(' ').esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  bool asked = false;
  for (const std::string& sh : shots) asked = asked || sh.find("STRANGER SAM") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_TRUE(shown(shots.size() - 2, "3 cards: 2 addresses added")) << shots[shots.size() - 2];
  EXPECT_TRUE(shown(shots.size() - 2, "OTHER OLIVE"));
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), nam + "STRANGER SAM|61||\r\n");
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr + "4|Hannah Prior||||555-1|\r\n61|Sam Stranger||||555-2|\r\n");
  EXPECT_TRUE(shown(shots.size() - 1, "9 addresses"));
}

TEST_F(KinbookScreenTest, EditChangesTheLineInPlaceAndEscLeavesItAsItWas) {
  // The third line of the list is line 6 of the file (58, DR & MRS D.).
  keys.ext(kDown).ext(kDown).enter();
  keys.ext(kDown).ext(kDown).ext(kDown);       // from the pair to LABEL NAME, STREET, CITY
  keys.type("X").fkey(8);                      // the first key typed replaces the value
  keys.fkey(5).ext(kDown).type("LOST").esc();  // Esc: no change
  keys.esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  std::string want = adr;
  const std::string old = "|PORT ALDER|40127|";
  want.replace(want.find("118 HARBOUR STREET" + old) + 18, old.size(), "|X|40127|");
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), want);
}

TEST_F(KinbookScreenTest, DeleteAsksFirst) {
  keys.fkey(6).ch('N').enter();  // DAVID ASHWORTH stays
  keys.fkey(6).ch('Y').enter();
  keys.esc();
  EXPECT_EQ(runKinbookScreen(), 1);
  bool asked = false;
  for (const std::string& s : shots) asked = asked || s.find("DELETE THE ADDRESS OF") != std::string::npos;
  EXPECT_TRUE(asked);
  std::string want = adr;
  const std::string line =
      "56|DAVID ASHWORTH|27 ORCHARD RISE|LOWER DENBY|LD4 9QS|0433 61205|0433 60011|BIRTHDAY 9 JAN\r\n";
  ASSERT_NE(want.find(line), std::string::npos);
  want.erase(want.find(line), line.size());
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), want);
}

// A write that fails is told, and the book on file and on the screen stays
// what it was.
TEST_F(KinbookScreenTest, FailedWritesAreToldAndLoseNothing) {
  struct Fault {
    const char* what;
    int failRenameAt;
    long long writeBudget;
    std::uint64_t freeBytes;  // 0: the host's
    const char* told;
  };
  for (const Fault& f : {Fault{"rename fails", 1, -1, 0, "cannot put the new SAMPLE.ADR in place"},
                         Fault{"disk full while writing", 0, 20, 0, "cannot write the address book"},
                         Fault{"no room for a copy", 0, -1, 100, "not enough disk space"}}) {
    SCOPED_TRACE(f.what);
    shots.clear();
    tp.writeFile("SAMPLE.ADR", adr);
    tp.dos.failRenameAt = f.failRenameAt;
    tp.dos.writeBudget = f.writeBudget;
    if (f.freeBytes) tp.dos.setFreeBytes(f.freeBytes);
    keys.fkey(6).ch('Y').enter();
    if (f.freeBytes) keys.enter();  // the space check's continue prompt
    keys.ch(' ').esc();             // the message, then back
    EXPECT_EQ(runKinbookScreen(), 0);
    tp.dos.failRenameAt = 0;
    tp.dos.writeBudget = -1;
    tp.dos.free.reset();
    EXPECT_EQ(tp.readFile("SAMPLE.ADR"), adr);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_TRUE(shown(shots.size() - 2, f.told)) << shots[shots.size() - 2];
    EXPECT_TRUE(shown(shots.size() - 1, "7 addresses"));
    EXPECT_TRUE(shown(shots.size() - 1, " DAVID ASHWORTH                 ASHWORTH DAVID"));
    tp.dos.remove("ADDRESS.TMP");
  }
}

TEST_F(KinbookScreenTest, PrintsLabelsFromAStartPositionToTheSetupsDevice) {
  settings().outputDevice = "LABELS.TXT";
  settings().printerType = "0";
  keys.fkey(7).ch('1').enter().ch('\b').type("3").enter();
  // The printer polls the keyboard for Esc while it prints: the keys after
  // it are given once its message is on the screen.
  const auto shoot = keys.beforeRead;
  keys.beforeRead = [&](std::size_t n) {
    shoot(n);
    if (keys.pending() == 0 && shots.back().find("PRINTED") != std::string::npos) keys.ch(' ').esc();
  };
  EXPECT_EQ(runKinbookScreen(), 0);
  const std::string labels = tp.readFile("LABELS.TXT");
  EXPECT_EQ(labels.substr(0, labels.find("DAVID")), "\n" + std::string(54, ' ')) << labels;
  EXPECT_TRUE(shown(shots.size() - 2, "the labels went to LABELS.TXT"));
  EXPECT_FALSE(tp.fileExists("KINBOOK.TMP"));
}

// A list whose file cannot take its name (the rename is refused) is not
// told as gone to it: the printer says why, the job says so, and the
// earlier file stays as it was.
TEST_F(KinbookScreenTest, AListThatCannotTakeItsFilesNameIsNotToldAsPrinted) {
  settings().printerType = "0";
  LoadedBook loaded;
  std::string problem;
  ASSERT_TRUE(loadBook(loaded, problem)) << problem;
  tp.dos.renames.clear();
  ASSERT_TRUE(printOutput(loaded, AddressOutput::phoneList, 1, "PHONES.TXT").ok);
  ASSERT_FALSE(tp.dos.renames.empty());
  ASSERT_NE(tp.dos.renames.back().find("-> PHONES.TXT"), std::string::npos) << tp.dos.renames.back();
  const int printoutRename = static_cast<int>(tp.dos.renames.size());

  tp.writeFile("PHONES.TXT", "earlier\r\n");
  tp.dos.failRenameAt = printoutRename;
  // The printer polls for Esc while it prints; its word on the failure waits for Enter.
  keys.beforeRead = [&](std::size_t) {
    if (keys.pending() == 0) keys.enter();
  };
  const JobOutcome r = printOutput(loaded, AddressOutput::phoneList, 1, "PHONES.TXT");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("Cannot write 'PHONES.TXT'"), std::string::npos) << r.message;
  EXPECT_EQ(r.message.find("went to"), std::string::npos) << r.message;
  EXPECT_EQ(tp.readFile("PHONES.TXT"), "earlier\r\n");
  EXPECT_FALSE(tp.fileExists("KINBOOK.TMP"));
}

}  // namespace
}  // namespace rw::addresses
