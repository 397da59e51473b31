/*
 * Feeds whole vCard texts to readVcards and compares the cards it returns, field by field. The
 * table test holds one card per case, covering versions 2.1, 3.0 and 4.0 with their different ways
 * of folding, escaping and typing a value. The second test checks which lines count as a card at
 * all.
 */
#include "addresses/vcardReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw::addresses {
namespace {

// Each form as phones and mail programs write it.
TEST(VcardReader, ReadsTheFormsOfThreeVersions) {
  struct Case {
    const char* what;
    std::string file;
    // Filled by position: full name, surname, given name, note, addresses, home phone, work phone.
    Vcard want;
    std::size_t addresses;
  };
  // A fold is a line end plus one space or tab, and only that one character goes: "Old", CR LF,
  // tab, " Mill" gives "Old Mill". The first case also folds between the two bytes of é, so lines
  // must be joined before characters are decoded.
  const Case cases[] = {
      {"4.0, folded inside a value and inside a UTF-8 character",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ren\xC3\r\n \xA9"
       "e Prior\r\nN:Prior;Ren\xC3\xA9"
       "e;;;\r\n"
       "ADR;TYPE=home;LABEL=\"Mrs R. Prior\\nThe Lodge\":;;The Lodge\\, Mill Lane;Old\r\n\t Mill;;KV3 "
       "7AH;UK\r\n"
       "TEL;TYPE=home:0421 1\r\nTEL;TYPE=\"work,voice\":0421 2\r\nNOTE:Line one\\nline two\\; "
       "more\r\nEND:VCARD\r\n",
       {"Ren\xC3\xA9"
        "e Prior",
        "Prior",
        "Ren\xC3\xA9"
        "e",
        "Line one\nline two; more",
        {{"Mrs R. Prior", "The Lodge, Mill Lane", "Old Mill", "KV3 7AH", false}},
        "0421 1",
        "0421 2"},
       1},
      {"3.0 with upper-case types, a group and LF line ends",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Jonas Ashworth\nN:Ashworth;Jonas;;;\n"
       "item1.ADR;TYPE=WORK:;;1 High St;Keston Vale;Kent;KV1 1AA;\nitem1.X-ABLabel:Office\n"
       "ADR;TYPE=HOME,PREF:;;2 Low St;Old Mill;;KV3;\nTEL;TYPE=CELL:07700 1\nTEL;TYPE=WORK:0421 9\n"
       "TEL;TYPE=FAX:0421 8\nEND:VCARD\n",
       {"Jonas Ashworth",
        "Ashworth",
        "Jonas",
        "",
        {{"", "1 High St", "Keston Vale Kent", "KV1 1AA", true}, {"", "2 Low St", "Old Mill", "KV3", false}},
        "07700 1",
        "0421 9"},
       2},
      {"2.1 with bare types and quoted-printable over two lines",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Prior;Hannah\r\nFN:Hannah Prior\r\n"
       "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Rose Cottage=0D=0A=\r\nBramble Ford;Bramble=20Ford;;BF1;\r\n"
       "LABEL;HOME:Hannah Prior\r\nTEL;WORK;VOICE:555-0101\r\nTEL;HOME:555-0100\r\n"
       "NOTE;QUOTED-PRINTABLE:Caf=C3=A9 owner\r\nEND:VCARD\r\n",
       {"Hannah Prior",
        "Prior",
        "Hannah",
        "Caf\xC3\xA9 owner",
        {{"Hannah Prior", "Rose Cottage Bramble Ford", "Bramble Ford", "BF1", false}},
        "555-0100",
        "555-0101"},
       1},
      {"a mail program's delivery labels, which begin with the street and name nobody",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Susan Ashworth\r\nN:Ashworth;Susan;;;\r\n"
       "ADR;TYPE=HOME;LABEL=\"12 Rue Neuve\\nVal-Saint-Marc 41290\":;;12 Rue Neuve;Val-Saint-Marc;;41290;\r\n"
       "ADR;TYPE=WORK:;;1 Quay;Port Alder;;40122;\r\nLABEL;TYPE=WORK:1 Quay\\nPort Alder 40122\r\n"
       "END:VCARD\r\n",
       {"Susan Ashworth",
        "Ashworth",
        "Susan",
        "",
        {{"", "12 Rue Neuve", "Val-Saint-Marc", "41290", false}, {"", "1 Quay", "Port Alder", "40122", true}},
        "",
        ""},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vcard> got = readVcards(c.file);
    // Stops the test here, since got[0] below needs a card.
    ASSERT_EQ(got.size(), 1u);
    const Vcard& v = got[0];
    EXPECT_EQ(v.fullName, c.want.fullName);
    EXPECT_EQ(v.surname, c.want.surname);
    EXPECT_EQ(v.given, c.want.given);
    EXPECT_EQ(v.note, c.want.note);
    // A CELL number counts as the home phone when it is the one given: 07700 1 in the 3.0 case.
    // The FAX number there lands in neither field.
    EXPECT_EQ(v.homePhone, c.want.homePhone);
    EXPECT_EQ(v.workPhone, c.want.workPhone);
    ASSERT_EQ(v.addresses.size(), c.addresses);
    for (std::size_t k = 0; k < c.addresses; ++k) {
      SCOPED_TRACE(k);
      // Only the label's first line is kept, "Mrs R. Prior" from two lines. Where that line is
      // just the street, as with 12 Rue Neuve, the label is empty.
      EXPECT_EQ(v.addresses[k].label, c.want.addresses[k].label);
      // A line break inside a street becomes one space: =0D=0A in the 2.1 card gives "Rose Cottage
      // Bramble Ford".
      EXPECT_EQ(v.addresses[k].street, c.want.addresses[k].street);
      // Town and region are joined by a space: Keston Vale and Kent give "Keston Vale Kent".
      EXPECT_EQ(v.addresses[k].city, c.want.addresses[k].city);
      EXPECT_EQ(v.addresses[k].zip, c.want.addresses[k].zip);
      EXPECT_EQ(v.addresses[k].work, c.want.addresses[k].work);
    }
  }
}

// BEGIN, END and property names match in either case. The FN before the first BEGIN belongs to no
// card, and the last card is dropped because its END never comes, so three BEGIN lines give two
// cards.
TEST(VcardReader, TextOutsideCardsAndACutOffCardAreNotTaken) {
  const std::vector<Vcard> got = readVcards(
      "junk "
      "line\r\nFN:Nobody\r\nBEGIN:VCARD\r\nFN:One\r\nEND:VCARD\r\n\r\nbegin:vcard\r\nfn:Two\r\nend:vcard\r\n"
      "BEGIN:VCARD\r\nFN:Cut off\r\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].fullName, "One");
  EXPECT_EQ(got[1].fullName, "Two");
}

}  // namespace
}  // namespace rw::addresses
