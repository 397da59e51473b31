/*
 * The tests write address lists on a test platform, compare SAMPLE.ADR with the expected bytes,
 * and read lists back through the same store functions. The fixture points the settings at SAMPLE
 * first, and the writer and reader take the file's name from there. Faults come from the
 * platform's DOS: a rename that fails, a limit on the bytes written, no free space. After each of
 * them the old book must still hold its old bytes. The last table needs no file: it checks how a
 * line is matched to a person number.
 */
#include "store/addressBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

class AddressBookTest : public ::testing::Test {
 protected:
  // tp is a member, so the test platform is already in place when the settings are made here.
  void SetUp() override { test::useFreshSettings("SAMPLE"); }
  test::TestPlatform tp;
};

// hasMemo is passed apart from the text because an empty memo and no memo give different lines.
AddressLine line(std::string number, std::string label, bool memo, std::string memoText = "") {
  AddressLine a;
  a.number = std::move(number);
  a.labelName = std::move(label);
  a.street = "1 HIGH ST";
  a.city = "OLD MILL";
  a.zip = "KV3 7AH";
  a.homePhone = "0421 5";
  a.workPhone = "0421 6";
  a.hasMemo = memo;
  a.memo = std::move(memoText);
  return a;
}

TEST_F(AddressBookTest, WritesEachLineWithCrLfAndNoMemoFieldWhenThereIsNone) {
  // The second line ends after the work phone, while the third has one more bar with nothing
  // behind it. That bar is all that tells an empty memo from none in the file, and hasMemo must
  // come back from it.
  const std::vector<AddressLine> book = {line("12", "MR J SMITH", true, "CARD LIST"),
                                         line("13", "MRS SMITH", false), line("14", "EMPTY MEMO", true)};
  ASSERT_EQ(writeAddressBook(book), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"),
            "12|MR J SMITH|1 HIGH ST|OLD MILL|KV3 7AH|0421 5|0421 6|CARD LIST\r\n"
            "13|MRS SMITH|1 HIGH ST|OLD MILL|KV3 7AH|0421 5|0421 6\r\n"
            "14|EMPTY MEMO|1 HIGH ST|OLD MILL|KV3 7AH|0421 5|0421 6|\r\n");
  EXPECT_FALSE(tp.fileExists(kAddressTempName));

  std::vector<AddressLine> back;
  ASSERT_TRUE(readAddressBook(back));
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t k = 0; k < back.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(formatAddressLine(back[k]), formatAddressLine(book[k]));
    EXPECT_EQ(back[k].hasMemo, book[k].hasMemo);
  }
}

TEST_F(AddressBookTest, BlankLinesAreNoAddresses) {
  // Blank lines stand before, between and after the two addresses. The second address has only a
  // label, but its bars make it a line with fields.
  tp.writeFile("SAMPLE.ADR", "\r\n12|A|B|C|D|E|F\r\n\r\n|NOBODY'S|||||\r\n\r\n");
  std::vector<AddressLine> back;
  ASSERT_TRUE(readAddressBook(back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].labelName, "NOBODY'S") << "a line without a number is still an address";
  ASSERT_EQ(writeAddressBook(back), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), "12|A|B|C|D|E|F\r\n|NOBODY'S|||||\r\n");
}

// A value that does not fit its field would shift every later field or be
// cut by the reader somewhere else: the writer keeps it inside.
TEST_F(AddressBookTest, ValuesAreKeptInsideTheirFields) {
  // Each value is too long or holds a separator: the number is cut from 6 characters to 5, the
  // label from 40 to 30, the home phone from 30 to 24 and the memo from 90 to 70. The bar and the
  // CR in the street are dropped, not replaced, so A|B\rC becomes ABC.
  AddressLine a = line("123456", std::string(40, 'L'), true, std::string(90, 'm'));
  a.street = "A|B\rC";
  a.homePhone = std::string(30, '9');
  ASSERT_EQ(writeAddressBook({a}), Happened::done);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), "12345|" + std::string(30, 'L') + "|ABC|OLD MILL|KV3 7AH|" +
                                           std::string(24, '9') + "|0421 6|" + std::string(70, 'm') + "\r\n");
}

TEST_F(AddressBookTest, AMissingBookIsEmptyAndAnEmptyBookIsAnEmptyFile) {
  // The list starts with an entry so that the test sees the reader empty it. A missing file counts
  // as a successful read.
  std::vector<AddressLine> back = {line("1", "X", false)};
  EXPECT_TRUE(readAddressBook(back));
  EXPECT_TRUE(back.empty());
  ASSERT_EQ(writeAddressBook({}), Happened::done);
  EXPECT_TRUE(tp.fileExists("SAMPLE.ADR"));
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), "");
}

// Whatever goes wrong, the old book stays as it was.
TEST_F(AddressBookTest, AFailedRewriteLeavesTheOldBookWhole) {
  const std::string old = "53|MR & MRS P. ASHWORTH|THE MILL HOUSE|OLD MILL|KV3 7AH|0421 55812||LEDGERS\r\n";
  // failRenameAt 0 and writeBudget -1 mean no fault; each row departs from them in one place or
  // puts the fault into the old file itself.
  struct Fault {
    const char* what;
    int failRenameAt;
    long long writeBudget;
    std::string oldFile;
    Happened result;
  };
  // The text after the Ctrl+Z lies past the DOS end of text, so the rewrite is refused with
  // endMark and 56|KEPT survives. The literal is split there because a hex escape takes every hex
  // digit that follows it, and 5 and 6 would join it.
  for (const Fault& f : {Fault{"rename fails", 1, -1, old, Happened::notReplaced},
                         Fault{"disk full while writing", 0, 10, old, Happened::notWritten},
                         Fault{"data after a Ctrl+Z", 0, -1,
                               old + "\x1a"
                                     "56|KEPT\r\n",
                               Happened::endMark}}) {
    SCOPED_TRACE(f.what);
    tp.writeFile("SAMPLE.ADR", f.oldFile);
    tp.dos.failRenameAt = f.failRenameAt;
    tp.dos.writeBudget = f.writeBudget;
    EXPECT_EQ(writeAddressBook({line("12", "NEW", false), line("13", "NEWER", true, "M")}), f.result);
    // The faults are cleared here because the next row writes its old file before it sets its own.
    tp.dos.failRenameAt = 0;
    tp.dos.writeBudget = -1;
    EXPECT_EQ(tp.readFile("SAMPLE.ADR"), f.oldFile);
  }
}

TEST_F(AddressBookTest, AFullDiskIsRefusedBeforeWriting) {
  tp.writeFile("SAMPLE.ADR", "12|A|B|C|D|E|F\r\n");
  tp.dos.setFreeBytes(0);
  tp.keys.enter();  // the continue prompt of the space check
  EXPECT_EQ(writeAddressBook({line("12", "NEW", false)}), Happened::noSpace);
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), "12|A|B|C|D|E|F\r\n");
  EXPECT_FALSE(tp.fileExists(kAddressTempName));
}

TEST(AddressLineOwner, TheFirstFieldMustBeTheNumberExactly) {
  // 121 begins with 12 but is another number, and a leading space is not skipped. A line that is
  // only the number, with no bar, still belongs.
  struct Case {
    const char* line;
    bool belongs;
  } cases[] = {{"12|A|B", true}, {"121|A|B", false}, {"1|A", false},
               {"12", true},     {"", false},        {" 12|A", false}};
  for (const Case& c : cases) EXPECT_EQ(addressLineBelongsTo(c.line, "12"), c.belongs) << c.line;
}

}  // namespace
}  // namespace rw
