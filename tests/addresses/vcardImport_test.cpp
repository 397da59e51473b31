/*
 * Runs vCard text through readVcards and mergeVcards against a two-person name file, then compares
 * the address lines, the counts and the name file on disk. The fixture supplies the loaded people
 * and the name index. The two fixture tests share the same cards and differ in the callback, whose
 * answer decides whether an unknown person is skipped or added. The last test checks storedName
 * alone.
 */
#include "addresses/vcardImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addresses/vcardReader.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw::addresses {
namespace {

class VcardImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshSettings("FAM");
    // The name file has to exist before people.load() reads it.
    tp.writeFile("FAM.NAM", kNames);
    people.load();
  }
  static constexpr const char* kNames = "PRIOR HANNAH|1|8 AUG 1824|\r\nVAN DER BERG, ANNA|2||\r\n";
  test::TestPlatform tp;
  PeopleFacts people;
  NameIndex names;
};

// One card has two addresses and one telephone, one has a telephone and no address, and one names
// a stranger. The literals break after \xA9 because a hex escape takes in every hex digit that
// follows, so the e would join it.
const char* const kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Prior;Hannah;;;\r\nFN:Hannah Prior\r\n"
    "ADR;TYPE=HOME:;;Rose Cottage;Bramble Ford;;BF1;\r\nADR;TYPE=WORK:;;The Mill;Old Mill;;KV3;\r\n"
    "TEL;TYPE=HOME:555-0100\r\nNOTE:Sends a card\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna van der Berg\r\nN:van der Berg;Anna;;;\r\nTEL:06 "
    "1234\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ren\xC3\xA9"
    "e Stranger\r\nN:Stranger;Ren\xC3\xA9"
    "e;;;\r\n"
    "ADR:;;1 Far Away;Elsewhere;;99;\r\nEND:VCARD\r\n";

TEST_F(VcardImportTest, PeopleFoundByNameGetTheirAddressesAndOthersAreSkipped) {
  std::vector<AddressLine> book;
  std::vector<std::string> asked;
  const ImportResult r = mergeVcards(readVcards(kCards), people, names, book, [&](const std::string& n) {
    asked.push_back(n);
    return false;
  });
  EXPECT_EQ(r.cards, 3);
  // UTF-8 C3 A9 becomes the single byte 82 and stays a lower-case é.
  EXPECT_EQ(asked, std::vector<std::string>{"STRANGER REN\x82"
                                            "E"})
      << "upper case a to z, code page 437";
  EXPECT_EQ(r.skipped, asked);
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(formatAddressLine(book[0]),
            "1|Hannah Prior|Rose Cottage|Bramble Ford|BF1|555-0100||Sends a card");
  // The card gives no work number, so its home number stands on the work line too.
  EXPECT_EQ(formatAddressLine(book[1]), "1|Hannah Prior|The Mill|Old Mill|KV3|555-0100|") << "the note once";
  EXPECT_EQ(formatAddressLine(book[2]), "2|Anna van der Berg||||06 1234|")
      << "a surname of several words is found in its comma form";
  EXPECT_EQ(tp.readFile("FAM.NAM"), kNames) << "nobody was added";

  // The same file again adds nothing.
  const ImportResult again = mergeVcards(readVcards(kCards), people, names, book, {});
  // The stranger adds to neither count: the three are Hannah's two lines and Anna's one.
  EXPECT_EQ(again.linesAdded, 0);
  EXPECT_EQ(again.linesAlreadyThere, 3);
  EXPECT_EQ(book.size(), 3u);
}

TEST_F(VcardImportTest, AnUnknownPersonAddedIsKnownByNameOnly) {
  std::vector<AddressLine> book;
  const ImportResult r =
      mergeVcards(readVcards(kCards), people, names, book, [](const std::string&) { return true; });
  // Numbers 1 and 2 are taken in kNames, so the new person gets 3.
  EXPECT_EQ(r.addedPeople, std::vector<std::string>{"STRANGER REN\x82"
                                                    "E #3"});
  EXPECT_TRUE(r.skipped.empty());
  EXPECT_EQ(tp.readFile("FAM.NAM"), std::string(kNames) +
                                        "STRANGER REN\x82"
                                        "E|3||\r\n");
  ASSERT_EQ(book.size(), 4u);
  EXPECT_EQ(formatAddressLine(book[3]),
            "3|Ren\x82"
            "e Stranger|1 Far Away|Elsewhere|99||");
  // The loaded people know the new number without a second load().
  EXPECT_NE(people.find("3"), nullptr);
}

// Without a surname field the last word of the full name serves as surname. A surname of several
// words gets a comma to show where it ends.
TEST(VcardNames, TheStoredFormOfACardsName) {
  struct Case {
    Vcard card;
    const char* stored;
  } cases[] = {
      {{"Jonas Ashworth", "Ashworth", "Jonas", "", {}, "", ""}, "ASHWORTH JONAS"},
      {{"Jonas Ashworth", "", "", "", {}, "", ""}, "ASHWORTH JONAS"},
      {{"Anna van der Berg", "van der Berg", "Anna", "", {}, "", ""}, "VAN DER BERG, ANNA"},
      {{"Cher", "", "", "", {}, "", ""}, "CHER"},
      {{"", "", "", "", {}, "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(storedName(c.card), c.stored) << c.card.fullName;
}

}  // namespace
}  // namespace rw::addresses
