/*
 * Checks the address book's printed documents and label geometry against a small book built in
 * memory. The fixture writes a name index and a family file, loads the people from them, fills the
 * book and then sorts it into rows, each of which refers to its book line by index. The tests hand
 * book, rows and people together to a document builder and compare the returned text by line and
 * column. The label place test needs none of this and works on the sheet tables alone.
 */
#include "addresses/addressDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addresses/labelSheet.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw::addresses {
namespace {

// A small set: four people, one of them dead, and five addresses, two of
// which are one household.
class AddressDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings("FAM");
    tp.writeFile("FAM.NAM",
                 "PRIOR HANNAH|1|8 AUG 1824|\r\nPRIOR ISAAC|2|ABT 1790|\r\nSMITH ANN|3||\r\nSMITH "
                 "JOHN|4|3/2/1950|\r\n");
    // Isaac's record gives a place, BRAMBLE FORD, and no date of death; this alone has to make him
    // count as dead.
    tp.writeFile("FAM.GEN", "2|ABT 1790|||BRAMBLE FORD||||||||||||||||||||\r\n");
    people.load();
    book = {
        address("1", "HANNAH PRIOR", "ROSE COTTAGE", "BRAMBLE FORD", "BF1"),
        address("2", "ISAAC PRIOR", "rose  cottage", "Bramble Ford", "bf1"),
        address("3", "[ANN] SMITH@HOME", "2 ~ LANE", "OLD MILL", "KV3"),
        address("4", "JOHN SMITH", "", "KESTON", "KV1"),
        address("4", "ANOTHER JOHN", "", "KESTON", "KV1"),
    };
    rows = sortedRows(book, people);
  }

  static AddressLine address(std::string n, std::string label, std::string street, std::string city,
                             std::string zip) {
    AddressLine a;
    a.number = std::move(n);
    a.labelName = std::move(label);
    a.street = std::move(street);
    a.city = std::move(city);
    a.zip = std::move(zip);
    a.homePhone = "555-" + a.number;
    return a;
  }

  BookView view() const { return {book, rows, people}; }
  // What follows the last newline becomes a final element even when it is empty, so "A\n" gives
  // "A" and "". The label tests count on this to find the form feed in the last element.
  static std::vector<std::string> lines(const std::string& doc) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t nl; (nl = doc.find('\n', from)) != std::string::npos; from = nl + 1)
      out.push_back(doc.substr(from, nl - from));
    out.push_back(doc.substr(from));
    return out;
  }

  test::TestPlatform tp;
  PeopleFacts people;
  std::vector<AddressLine> book;
  std::vector<AddressRow> rows;
};

TEST_F(AddressDocumentsTest, TheListIsSortedByLabelNameWithTheDeadFlagged) {
  std::vector<std::string> order;
  for (const AddressRow& r : rows) order.push_back(book[r.line].labelName);
  // The bracket sorts after the capital letters, so [ANN] comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"ANOTHER JOHN", "HANNAH PRIOR", "ISAAC PRIOR", "JOHN SMITH",
                                             "[ANN] SMITH@HOME"}));
  EXPECT_EQ(rows[2].personName, "PRIOR ISAAC");
  EXPECT_TRUE(rows[2].died) << "a place of death is enough";
  EXPECT_FALSE(rows[1].died);
  // The search ignores case, and the result is an index into rows, not into the book. When nothing
  // matches it is rows.size(), so a caller must compare before using it.
  EXPECT_EQ(rowStartingWith(rows, book, "is"), 2u);
  EXPECT_EQ(rowStartingWith(rows, book, "smith a"), 4u) << "the person's name when no label name starts so";
  EXPECT_EQ(rowStartingWith(rows, book, "ZZ"), rows.size());
}

// One label per household, in the text form's columns, from the start
// position on: label 3 is the last of the first row, label 4 the next row.
TEST_F(AddressDocumentsTest, LabelsStandInTheirColumnsFromTheStartPosition) {
  const std::vector<std::string> l = lines(labelsDocument(view(), 3));
  const std::size_t col3 = 2 * kTextLabelPitchChars;
  // The first row takes its full height, the second only its four written lines: name, street,
  // city and zip. The form feed adds one more.
  ASSERT_EQ(l.size(), static_cast<std::size_t>(kTextLabelLines + 4 + 1)) << "two rows; the form feed last";
  EXPECT_EQ(l[0].substr(0, col3).find_first_not_of(' '), std::string::npos) << "labels 1 and 2 stay blank";
  EXPECT_EQ(l[0].substr(col3), "ANOTHER JOHN");
  // John's empty street still takes its line, so the city stays on the third line and the zip on
  // the fourth.
  EXPECT_EQ(l[2].substr(col3), "KESTON");
  EXPECT_EQ(l[3].substr(col3), "KV1");
  // Row 2: HANNAH and ISAAC PRIOR share one label; JOHN SMITH has no street
  // and so a label of his own; the bracket would start a picture line.
  const std::string row2 = l[kTextLabelLines];
  // Each label but the last in a row is padded to the column pitch: 12 characters of name and 15
  // spaces make 27.
  EXPECT_EQ(row2.substr(0, kTextLabelPitchChars), std::string("HANNAH PRIOR") + std::string(15, ' '));
  EXPECT_EQ(row2.substr(kTextLabelPitchChars, kTextLabelPitchChars), "JOHN SMITH" + std::string(17, ' '));
  EXPECT_EQ(row2.substr(2 * kTextLabelPitchChars), "[ANN] SMITH(at)HOME");
  EXPECT_EQ(l[kTextLabelLines + 1].substr(2 * kTextLabelPitchChars), "2 ^ LANE") << "a tilde prints as ^";
  EXPECT_EQ(std::count(l.back().begin(), l.back().end(), '\f'), 1);
  const std::string doc = labelsDocument(view(), 3);
  EXPECT_EQ(std::count(doc.begin(), doc.end(), '\f'), 1) << "four labels fill no sheet";
  // Hannah sorts before Isaac, so the shared label bears her name and his appears nowhere.
  EXPECT_EQ(doc.find("ISAAC"), std::string::npos);
}

// The four labels take places 29 and 30 of the first sheet and 1 and 2 of the second. Place 29 is
// index 28, which is row 9, column 1 counted from 0, so the line is read from one pitch in.
TEST_F(AddressDocumentsTest, LabelsGoOnToTheNextSheet) {
  const std::string doc = labelsDocument(view(), 29);
  ASSERT_EQ(std::count(doc.begin(), doc.end(), '\f'), 2);
  const std::vector<std::string> first = lines(doc.substr(0, doc.find('\f')));
  const std::size_t lastRow = 9 * kTextLabelLines;
  ASSERT_GT(first.size(), lastRow);
  EXPECT_EQ(first[lastRow].substr(kTextLabelPitchChars), "ANOTHER JOHN               HANNAH PRIOR");
  const std::vector<std::string> second = lines(doc.substr(doc.find('\f') + 1));
  EXPECT_EQ(second[0], "") << "a later sheet begins with the line the printer opens the first with";
  EXPECT_EQ(second[1].substr(0, 10), "JOHN SMITH");
  // The last label row ends before the printer's 59-line page does.
  EXPECT_LE(first.size(), 59u);
}

// The start position counts from 1, while n and the resulting sheet, column and row count from 0.
// On the text sheet, start 30 with n = 1 gives index 30, one past the 30 places, and so the first
// place of sheet 1. The A4 sheet holds 21, so start 5 with n = 16 gives index 20, its last place.
TEST(LabelPlaces, CountAcrossThenDownAndOnToNewSheets) {
  struct Case {
    const LabelSheet* sheet;
    int start, n;
    LabelPlace want;
  } cases[] = {{&kTextLabels, 1, 0, {0, 0, 0}},  {&kTextLabels, 1, 4, {0, 1, 1}},
               {&kTextLabels, 30, 0, {0, 2, 9}}, {&kTextLabels, 30, 1, {1, 0, 0}},
               {&kA4Labels, 1, 21, {1, 0, 0}},   {&kA4Labels, 5, 16, {0, 2, 6}}};
  for (const Case& c : cases) {
    const LabelPlace p = labelPlace(*c.sheet, c.start, c.n);
    EXPECT_EQ(p.sheet, c.want.sheet) << c.start << " " << c.n;
    EXPECT_EQ(p.column, c.want.column) << c.start << " " << c.n;
    EXPECT_EQ(p.row, c.want.row) << c.start << " " << c.n;
  }
  // The sheets' measures: the labels fit on the page.
  for (const LabelSheet* s : {&kLetterLabels, &kA4Labels}) {
    // The far edge of the last column is the left margin, one pitch for each column before it and
    // one label width. The small allowance absorbs rounding in the floating-point sums.
    EXPECT_LE(s->left + (s->columns - 1) * s->pitchX + s->labelWidth, s->pageWidth + 1e-9) << s->name;
    EXPECT_LE(s->top + (s->rows - 1) * s->pitchY + s->labelHeight, s->pageHeight + 1e-9) << s->name;
  }
  EXPECT_DOUBLE_EQ(kLetterLabels.labelWidth, 2.625 * 25.4);
}

TEST_F(AddressDocumentsTest, ListsCarryPhonesMemosAndTheDeadFlag) {
  // The rows were sorted in SetUp, but they refer to the book by index, so a memo set now still
  // belongs to the right row.
  book[0].hasMemo = true;
  book[0].memo = "KEEPS THE BIBLE";
  const std::string list = addressListDocument(view());
  EXPECT_NE(list.find("~BISAAC PRIOR~b   PRIOR ISAAC #2 (DIED)\n"), std::string::npos) << list;
  EXPECT_NE(list.find("    ~IKEEPS THE BIBLE~i\n"), std::string::npos);
  EXPECT_NE(list.find("    HOME 555-1\n"), std::string::npos);
  const std::string phones = phoneListDocument(view());
  EXPECT_NE(phones.find("ISAAC PRIOR" + std::string(20, ' ') + "555-2" + std::string(20, ' ') + " (DIED)\n"),
            std::string::npos)
      << phones;
}

TEST_F(AddressDocumentsTest, BirthdaysByMonthAndDayThenTheRest) {
  const std::vector<std::string> l = lines(birthdayListDocument(view()));
  std::vector<std::string> body;
  // Only the lines for people carry a '#' with the number, so this drops headings and blank lines.
  for (const std::string& s : l)
    if (s.find('#') != std::string::npos) body.push_back(s);
  // John has two addresses but is listed once.
  ASSERT_EQ(body.size(), 3u) << "SMITH ANN has no birth date";
  EXPECT_EQ(body[0], "3/2/1950     SMITH JOHN #4") << "day first: 3 February";
  EXPECT_EQ(body[1], "8 AUG 1824   PRIOR HANNAH #1");
  // "ABT 1790" has no month or day to sort by, so it follows the dated ones although its year is
  // the earliest.
  EXPECT_EQ(body[2], "ABT 1790     PRIOR ISAAC #2 (DIED)");
}

}  // namespace
}  // namespace rw::addresses
