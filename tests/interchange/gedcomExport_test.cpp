// The GEDCOM a data file set becomes: names, dates, items, families, text.
#include "interchange/gedcomExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/gedcomDate.h"
#include "interchange/gedcomImport.h"
#include "interchange/gedcomNames.h"
#include "interchange/gedcomText.h"

namespace rw::interchange {
namespace {

// Checks the conversion between stored data sets and GEDCOM, from single values up to whole files.
// The first tests run the name, date and character helpers over tables of inputs and results, in
// both directions. The later ones fill a DataSet in memory or import a short file, pass the set to
// exportGedcom and cut the text into level 0 records, so that an assertion sees just the person,
// family or source it is about. Several then import that text and export it again, expecting the
// same text, which shows whatever one direction writes and the other does not read.
struct NameCase {
  const char* stored;
  const char* gedcom;
};
// Without a comma the first word is the surname, so "SMITH JOHN HENRY" gives "JOHN HENRY /SMITH/";
// with one, all that stands before it is, which is how "VAN DYKE" stays whole. Extra blanks go,
// and a comma with nothing after it adds no given name. The \x90 bytes come through unchanged:
// this step only rearranges the name, it does not convert characters.
TEST(GedcomNames, SurnameIsFirstWordOrBeforeComma) {
  const NameCase cases[] = {
      {"SMITH JOHN", "JOHN /SMITH/"},
      {"SMITH JOHN HENRY", "JOHN HENRY /SMITH/"},
      {"VAN DYKE, JAN", "JAN /VAN DYKE/"},
      {"VAN DYKE,JAN", "JAN /VAN DYKE/"},
      {"SMITH", "/SMITH/"},
      {"SMITH,", "/SMITH/"},
      {"  SMITH   JOHN ", "JOHN /SMITH/"},
      {"DUB\x90 REN\x90\x45", "REN\x90\x45 /DUB\x90/"},
  };
  for (const auto& c : cases) EXPECT_EQ(toGedcomName(c.stored), c.gedcom) << c.stored;
}

// A surname of two words needs its comma even without given names: "/VAN DYKE/" becomes "VAN
// DYKE,", because a bare "VAN DYKE" would be read as surname VAN, given name DYKE.
TEST(GedcomNames, BackToTheIndexFormGivesTheSameGedcom) {
  const NameCase cases[] = {
      {"SMITH JOHN", "JOHN /SMITH/"}, {"VAN DYKE, JAN", "JAN /VAN DYKE/"}, {"SMITH", "/SMITH/"},
      {"VAN DYKE,", "/VAN DYKE/"},    {"Smith John", "John /Smith/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fromGedcomName(c.gedcom), c.stored) << c.gedcom;
    // "SMITH" and "SMITH," both give "/SMITH/", so the round trip is asked of the GEDCOM form,
    // where one name has one spelling.
    EXPECT_EQ(toGedcomName(fromGedcomName(c.gedcom)), c.gedcom);
  }
  // What follows the surname joins the given names, so this would go out again as "John Jr.
  // /Smith/"; it therefore stands outside the round trip above.
  EXPECT_EQ(fromGedcomName("John /Smith/ Jr."), "Smith John Jr.");
  // Without a surname the given names stay given names: the surname is empty.
  EXPECT_EQ(fromGedcomName("John"), ", John");
  // Empty slashes count as no surname. The leading comma is what keeps John a given name; a stored
  // "John" would go out as "/John/".
  EXPECT_EQ(fromGedcomName("John //"), ", John");
}

struct DateCase {
  const char* stored;
  // Matters for dates all in numbers: 3/2/1821 is 2 MAR when true (month first) and 3 FEB when
  // false (day first).
  bool usa;
  const char* gedcom;  // nullptr: not a date
};
// Spellings are brought to one form: "03 feb" to "3 FEB", "C." and "CIRCA" to ABT, AFTER to AFT.
// One hyphen between two years is a range, but in 3-2-1821 the hyphens only separate day, month
// and year. 13/13/1821 fails because neither number can be a month, 32 JAN because of its day.
TEST(GedcomDates, StoredFormsToGedcom) {
  const DateCase cases[] = {
      {"3 FEB 1821", false, "3 FEB 1821"},
      {"03 feb 1821", false, "3 FEB 1821"},
      {"FEB 1821", false, "FEB 1821"},
      {"1821", false, "1821"},
      {"ABT 1790", false, "ABT 1790"},
      {"C. 1790", false, "ABT 1790"},
      {"C.1790", false, "ABT 1790"},
      {"CIRCA 1790", false, "ABT 1790"},
      {"BEF 1850", false, "BEF 1850"},
      {"AFTER 1850", false, "AFT 1850"},
      {"1820-1825", false, "BET 1820 AND 1825"},
      {"1820 - 1825", false, "BET 1820 AND 1825"},
      {"3/2/1821", false, "3 FEB 1821"},
      {"3/2/1821", true, "2 MAR 1821"},
      {"3.2.1821", false, "3 FEB 1821"},
      {"3-2-1821", false, "3 FEB 1821"},
      {"FEB 3 1821", false, "3 FEB 1821"},
      {"13/13/1821", false, nullptr},
      {"SPRING 1821", false, nullptr},
      {"?", false, nullptr},
      {",", false, nullptr},
      {" , ", false, nullptr},
      {"32 JAN 1821", false, nullptr},
  };
  for (const auto& c : cases) {
    auto d = parseStoredDate(c.stored, c.usa);
    if (c.gedcom) {
      // Has to be an ASSERT: the next line dereferences d, which is empty when the parse failed.
      ASSERT_TRUE(d) << c.stored;
      EXPECT_EQ(*d, c.gedcom) << c.stored;
    } else {
      EXPECT_FALSE(d) << c.stored;
    }
  }
  // Text that is no date is still exported, in parentheses as a GEDCOM date phrase. Empty text
  // stays empty and does not become "()".
  EXPECT_EQ(toGedcomDate("SPRING 1821", false), "(SPRING 1821)");
  EXPECT_EQ(toGedcomDate("", false), "");
}

// A date has 11 characters in its stored field. "ABT 3 FEB 1821" needs 14, so the day and month go
// and "ABT 1821" is left, with shortened set. A dropped calendar escape or INT phrase does not set
// it, and neither does turning FROM and TO into the same form as BET and AND.
TEST(GedcomDates, GedcomFormsBackToStored) {
  const struct {
    const char* gedcom;
    const char* stored;
    bool shortened;
  } cases[] = {
      {"3 FEB 1821", "3 FEB 1821", false},
      {"ABT 1790", "ABT 1790", false},
      {"BET 1820 AND 1825", "1820-1825", false},
      {"FROM 1820 TO 1825", "1820-1825", false},
      {"(SPRING 1821)", "SPRING 1821", false},
      {"(in the spring)", "in the sprin", true},
      {"INT 3 FEB 1821 (about then)", "3 FEB 1821", false},
      {"@#DJULIAN@ 3 FEB 1721", "3 FEB 1721", false},
      {"ABT 3 FEB 1821", "ABT 1821", true},
      {"BET 3 FEB 1821 AND 5 MAR 1822", "1821-1822", true},
      {"abt 1790", "ABT 1790", false},
  };
  for (const auto& c : cases) {
    bool shortened = false;
    const std::string got = fromGedcomDate(c.gedcom, 11, &shortened);
    // The expected text is cut to 11 as well: the table's "in the sprin" has 12 characters and is
    // compared as "in the spri".
    EXPECT_EQ(got, std::string(c.stored).substr(0, 11)) << c.gedcom;
    EXPECT_LE(got.size(), 11u);
    EXPECT_EQ(shortened, c.shortened) << c.gedcom;
  }
  // Every stored date that parses comes back to the same GEDCOM.
  for (const char* s : {"3 FEB 1821", "ABT 1790", "1820-1825", "3/2/1821", "SPRING 1821", "C.1850"}) {
    const std::string g = toGedcomDate(s, false);
    // The GEDCOM texts are compared, not the stored ones, since "3/2/1821" comes back as "3 FEB
    // 1821" and "C.1850" as "ABT 1850": another spelling of the same date.
    EXPECT_EQ(toGedcomDate(fromGedcomDate(g, 11), false), g) << s;
  }
}

TEST(GedcomText, Cp437AndUtf8BothWays) {
  const struct {
    // Letters after an escape are written as escapes too where they are hex digits. An escape
    // takes in every hex digit that follows, so "\x82E" would be one escape and not two
    // characters.
    const char* cp437;
    const char* utf8;
  } cases[] = {
      {"REN\x82\x45", "REN\xC3\xA9\x45"},  // é
      {"M\x81LLER", "M\xC3\xBCLLER"},      // ü
      {"\x90", "\xC3\x89"},                // É
      {"CURE\x9C", "CURE\xC2\xA3"},        // £
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437ToUtf8Text(c.cp437), c.utf8);
    int lost = 0;
    EXPECT_EQ(toCp437(c.utf8, GedcomCharset::utf8, &lost), c.cp437);
    EXPECT_EQ(lost, 0);
  }
  int lost = 0;
  // The code page has ó, as \xA2, so it is not counted. Ł and ź are stored as plain L and z, and
  // these two make up the count of 2.
  EXPECT_EQ(toCp437("\xC5\x81\xC3\xB3\x64\xC5\xBA", GedcomCharset::utf8, &lost), "L\xA2\x64z");  // Łódź
  EXPECT_EQ(lost, 2);
  lost = 0;
  // One character gives one '?' and one loss, though it is three bytes long in UTF-8.
  EXPECT_EQ(toCp437("\xE2\x82\xAC", GedcomCharset::utf8, &lost), "?");  // € has no place
  EXPECT_EQ(lost, 1);
  // ANSEL: combining acute before e, and the special ł.
  lost = 0;
  // The accent and its e join to \x82, which the code page has, so only the ł stored as l counts
  // as lost.
  EXPECT_EQ(toCp437("REN\xE2\x65\xB1", GedcomCharset::ansel, &lost), "REN\x82l");
  EXPECT_EQ(lost, 1);
  // A byte that starts no UTF-8 character is read as Latin-1.
  EXPECT_EQ(toCp437("REN\xE9", GedcomCharset::utf8), "REN\x82");
  // Control characters vanish without a blank in their place, the tab among them.
  EXPECT_EQ(toCp437("a\x01\tb", GedcomCharset::utf8), "ab");
}

// Continuation lines stand one level below the line they continue, so level 1 gives "2 CONT" here
// and level 0 gives "1 CONC" below. An empty line is a bare CONT without a trailing blank.
TEST(GedcomText, LongValuesSplitWithConcAndLinesWithCont) {
  std::string out;
  appendGedcomLine(out, 1, "NOTE", "first\nsecond\n\nfourth");
  EXPECT_EQ(out, "1 NOTE first\n2 CONT second\n2 CONT\n2 CONT fourth\n");

  // A run of 450 characters has no blank to break at, so the split must fall inside a word.
  std::string word(450, 'x');
  std::string text = "start " + word + " end";
  out.clear();
  appendGedcomLine(out, 0, "@N1@ NOTE", text);
  std::string joined;
  int lines = 0;
  std::size_t from = 0;
  while (from < out.size()) {
    const std::size_t nl = out.find('\n', from);
    std::string l = out.substr(from, nl - from);
    // Relies on a newline after every line, the last one too: npos + 1 would wrap to 0 and start
    // the loop again.
    from = nl + 1;
    EXPECT_LE(l.size(), 255u);
    if (lines == 0) {
      ASSERT_EQ(l.compare(0, 10, "0 @N1@ NOT"), 0);
      // The ten characters checked end at "NOT", so the "E " of "NOTE " stays in joined. That is
      // why the comparison below puts "E " before the text.
      joined += l.substr(10);
    } else {
      ASSERT_EQ(l.compare(0, 7, "1 CONC "), 0) << l;
      // CONC joins without a blank, so the pieces are put together as they are; a blank lost or
      // added at a break would show in the comparison.
      joined += l.substr(7);
    }
    ++lines;
  }
  EXPECT_EQ(joined, "E " + text);
  // Two full lines of 255 could hold the 460 characters (243 after the first tag, 248 after CONC).
  // Asking for three means the text is broken before that limit.
  EXPECT_GE(lines, 3);
  // A split never falls inside a UTF-8 character, nor next to a space.
  std::string accents;
  // 150 letters of two bytes each are 300 bytes, enough to need a second line.
  for (int k = 0; k < 150; ++k) accents += "\xC3\xA9";
  out.clear();
  appendGedcomLine(out, 1, "NOTE", accents);
  const std::size_t second = out.find("\n2 CONC ");
  ASSERT_NE(second, std::string::npos);
  // second points at the newline and "\n2 CONC " is 8 characters long, so this is the first byte
  // of the continued text. A byte of the form 10xxxxxx, which gives 0x80 under the mask, would be
  // the middle of a character.
  EXPECT_NE(static_cast<unsigned char>(out[second + 8]) & 0xC0, 0x80);
}

// ---- whole exports ----

PersonRecord record(const std::string& number) {
  PersonRecord p;
  p.number = number;
  return p;
}

// Makes a name entry for each pair of number and name, but no records; the tests add those. The
// fifth item heading is left empty so that an item without a heading can be tried.
DataSet family(std::vector<std::pair<std::string, std::string>> people) {
  DataSet set;
  set.itemHeading = {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "MILITARY", ""};
  // The order turns round here: the pair is number then name, the entry name then number. All are
  // strings, so the compiler would accept a mix-up.
  for (auto& [number, name] : people) set.names.push_back({name, number, "", ""});
  return set;
}

// Returns the whole text of each level 0 record with the tag, in file order. The marker ends in a
// newline, so it finds "0 @S1@ SOUR" but not the citation "1 SOUR @S1@". A NOTE record, with its
// text on the same line, would not be found either.
std::vector<std::string> records(const std::string& gedcom, const std::string& tag) {
  std::vector<std::string> out;
  std::size_t at = 0;
  const std::string marker = "@ " + tag + "\n";
  while ((at = gedcom.find(marker, at)) != std::string::npos) {
    const std::size_t start = gedcom.rfind("\n0 ", at) + 1;
    // Needs a further level 0 line after the record; for the last one that is the TRLR line. The
    // header does the same for the backward search above.
    const std::size_t end = gedcom.find("\n0 ", at);
    out.push_back(gedcom.substr(start, end - start + 1));
    at = end;
  }
  return out;
}

// A cause of death goes under DEAT, which is written for it even though no death date is set.
// Occupation and church have tags of their own. Other headings become an EVEN with the heading as
// its TYPE, and an empty one is named by its place, "ITEM 5".
TEST(GedcomExport, ItemHeadingsMapToTheirTags) {
  DataSet set = family({{"1", "SMITH JOHN"}});
  PersonRecord p = record("1");
  p.item = {"DROPSY", "MILLER", "METHODIST", "PRIVATE", "ODD"};
  set.records.push_back(p);
  const auto indi = records(exportGedcom(set, {"1", ""}), "INDI");
  ASSERT_EQ(indi.size(), 1u);
  EXPECT_NE(indi[0].find("1 DEAT\n2 CAUS DROPSY\n"), std::string::npos) << indi[0];
  EXPECT_NE(indi[0].find("1 OCCU MILLER\n"), std::string::npos);
  EXPECT_NE(indi[0].find("1 RELI METHODIST\n"), std::string::npos);
  EXPECT_NE(indi[0].find("1 EVEN PRIVATE\n2 TYPE MILITARY\n"), std::string::npos);
  EXPECT_NE(indi[0].find("1 EVEN ODD\n2 TYPE ITEM 5\n"), std::string::npos);
  EXPECT_NE(indi[0].find("1 REFN 1\n"), std::string::npos);
  EXPECT_EQ(indi[0].find("SEX"), std::string::npos);  // no family role tells it
}

// A reference whose first line gives a marriage's date or place is cited under that MARR. Sources
// are numbered in the order of the references, so S1 is John's by date, S2 Mary's by place, S3
// fits no event and stays with John, and S4 is Ann's by place.
TEST(GedcomExport, MarriageReferencesAreCitedUnderTheirFamily) {
  DataSet set = family({{"1", "SMITH JOHN"}, {"2", "BROWN MARY"}, {"3", "GREEN ANN"}});
  PersonRecord john = record("1");
  john.spouseNumber[0] = "2";
  john.marriageDate[0] = "12 MAY 1845";
  john.marriagePlace[0] = "Harrow Cross";
  john.spouseNumber[1] = "3";
  john.marriageDate[1] = "29 AUG 1908";
  // Both marriages have the same place, so for John only the date tells them apart. Mary and Ann
  // have one marriage each, and for them the place is enough.
  john.marriagePlace[1] = "Harrow Cross";
  set.records = {john, record("2"), record("3")};
  set.references.push_back({"1", {"~B DATE OF MARRIAGE: 29 AUG 1908 ~b", "Register."}});
  set.references.push_back({"2", {"~B PLACE OF MARRIAGE: HARROW CROSS ~b", "Banns."}});
  set.references.push_back({"1", {"~B SOMETHING ELSE: X ~b"}});
  set.references.push_back({"3", {"~B PLACE OF MARRIAGE: HARROW CROSS ~b"}});  // her one marriage
  const std::string g = exportGedcom(set, {"1", ""});
  const auto fam = records(g, "FAM");
  ASSERT_EQ(fam.size(), 2u) << g;
  EXPECT_NE(fam[0].find("1 MARR\n2 DATE 12 MAY 1845\n2 PLAC Harrow Cross\n2 SOUR @S2@\n"), std::string::npos)
      << fam[0];
  EXPECT_NE(fam[1].find("1 MARR\n2 DATE 29 AUG 1908\n2 PLAC Harrow Cross\n2 SOUR @S1@\n2 SOUR @S4@\n"),
            std::string::npos)
      << fam[1];
  const auto indi = records(g, "INDI");
  ASSERT_EQ(indi.size(), 3u);
  EXPECT_EQ(indi[0].find("1 SOUR @S1@"), std::string::npos) << indi[0];
  EXPECT_NE(indi[0].find("1 SOUR @S3@\n"), std::string::npos) << indi[0];
  // Mary's one reference went to the family, although the marriage is entered on John's record and
  // not on hers.
  EXPECT_EQ(indi[1].find("SOUR"), std::string::npos) << indi[1];
  // Back in, they are references of the record holding the marriage, and the file is the same.
  ImportReport r;
  const DataSet back = importGedcom(g, r);
  ASSERT_EQ(back.references.size(), 4u);
  EXPECT_EQ(back.references[0].number, "1");
  EXPECT_EQ(back.references[2].number, "1");
  EXPECT_EQ(back.references[3].number, "3");  // not John's: he would cite it under his first marriage
  EXPECT_EQ(exportGedcom(back, {"1", ""}), g);
}

TEST(GedcomExport, BibliographyEntriesAreSourcesAndReferencesNamingThemCitations) {
  DataSet set = family({{"1", "SMITH JOHN"}, {"2", "BROWN MARY"}});
  set.records = {record("1"), record("2")};
  // Five blanks begin an entry and eight continue the one before. The heading line is indented
  // like an entry and so becomes a source too, @S3@, which makes five in all.
  set.bibliography = {"     SOURCES OF THE SMITHS", "", "     Parish register of St. Alban",
                      "        baptisms 1815-1830", "     Census returns, 1841"};
  // The marked first line names the bibliography entry and the lines after it become the PAGE of
  // the citation. A name that matches no entry, as in the last reference, makes a source of its
  // own.
  set.references.push_back({"1", {"~B SOURCE: Parish register of St. Alban ~b", "page 41"}});
  set.references.push_back({"2", {"~B SOURCE: Parish register of St. Alban ~b"}});
  set.references.push_back({"2", {"A letter of her brother."}});  // a source of its own
  set.references.push_back({"1", {"~B SOURCE: No such entry ~b", "x"}});
  const std::string g = exportGedcom(set, {"1", ""});
  const auto sour = records(g, "SOUR");
  // The two of their own first, then every entry once, also one nobody cites.
  ASSERT_EQ(sour.size(), 5u) << g;
  EXPECT_NE(sour[0].find("0 @S1@ SOUR\n1 TITL A letter of her brother.\n"), std::string::npos) << sour[0];
  EXPECT_NE(sour[1].find("0 @S2@ SOUR\n1 TITL SOURCE: No such entry\n"), std::string::npos) << sour[1];
  EXPECT_EQ(sour[3], "0 @S4@ SOUR\n1 TITL Parish register of St. Alban\n1 NOTE baptisms 1815-1830\n");
  EXPECT_EQ(sour[4], "0 @S5@ SOUR\n1 TITL Census returns, 1841\n");
  const auto indi = records(g, "INDI");
  ASSERT_EQ(indi.size(), 2u);
  EXPECT_NE(indi[0].find("1 SOUR @S4@\n2 PAGE page 41\n1 SOUR @S2@\n"), std::string::npos) << indi[0];
  EXPECT_NE(indi[1].find("1 SOUR @S4@\n1 SOUR @S1@\n"), std::string::npos) << indi[1];

  // Back in: each source once in the bibliography, the citations references naming it.
  ImportReport r;
  const DataSet back = importGedcom(g, r);
  // Only the entries return here: the letter and the unmatched name are references again. The
  // blank line under the heading is gone, which does not change the next export.
  EXPECT_EQ(back.bibliography,
            (std::vector<std::string>{"     SOURCES OF THE SMITHS", "     Parish register of St. Alban",
                                      "        baptisms 1815-1830", "     Census returns, 1841"}));
  ASSERT_EQ(back.references.size(), 4u);
  EXPECT_EQ(back.references[0].lines,
            (std::vector<std::string>{"~B SOURCE: Parish register of St. Alban ~b", "page 41"}));
  EXPECT_EQ(back.references[2].lines, (std::vector<std::string>{"A letter of her brother."}));
  EXPECT_EQ(exportGedcom(back, {"1", ""}), g);
}

// References name a source by its title, so two entries called "Register" could not be told apart.
// The second is entered as "Register (2)" with its real title on the line below.
TEST(GedcomImport, SourcesOfOneTitleStayTwoEntries) {
  const std::string longTitle(70, 'T');
  ImportReport r;
  const DataSet s = importGedcom(
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 SOUR @S1@\n1 SOUR @S2@\n1 SOUR @S3@\n"
      "0 @S1@ SOUR\n1 TITL Register\n1 AUTH Parish\n0 @S2@ SOUR\n1 TITL Register\n"
      "0 @S3@ SOUR\n1 TITL " + longTitle + "\n0 TRLR\n",
      r);
  EXPECT_EQ(s.bibliography, (std::vector<std::string>{"     Register", "        Parish", "     Register (2)",
                                                      "        Register", "     " + longTitle}));
  ASSERT_EQ(s.references.size(), 3u);
  EXPECT_EQ(s.references[1].lines[0], "~B SOURCE: Register (2) ~b");
  // A long title is named by its beginning, which still fits one line.
  EXPECT_EQ(s.references[2].lines[0], "~B SOURCE: " + longTitle.substr(0, 56) + " ~b");
  const std::string g = exportGedcom(s, {"1", ""});
  EXPECT_NE(g.find("1 TITL " + longTitle + "\n"), std::string::npos) << g;
  // Three and not four: the cut title still finds its entry, and no extra source is made for it.
  EXPECT_EQ(records(g, "SOUR").size(), 3u) << g;
}

// A record has room for one father and one mother, and the first family that lists the child fills
// them. Each further family becomes a SECOND PARENTS line in the child's biography, which the
// export turns back into a family.
TEST(GedcomExport, ASecondParentFamilyComesBackAsOne) {
  // Born to the first couple, adopted by the second; the third family has
  // one parent only.
  const std::string file =
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Low/\n1 SEX F\n0 @I2@ INDI\n1 NAME Tom /Low/\n1 SEX M\n"
      "0 @I3@ INDI\n1 NAME Eve /Hart/\n1 SEX F\n0 @I4@ INDI\n1 NAME Sam /Hart/\n1 SEX M\n"
      "0 @I5@ INDI\n1 NAME Kit /Low/\n1 SEX M\n0 @I6@ INDI\n1 NAME Ada /Moss/\n1 SEX F\n"
      "0 @I7@ INDI\n1 NAME Bo /Moss/\n1 SEX M\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I5@\n0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I3@\n1 CHIL @I5@\n"
      "0 @F3@ FAM\n1 WIFE @I6@\n1 CHIL @I7@\n0 @F4@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I7@\n"
      "0 @F5@ FAM\n1 WIFE @I6@\n1 CHIL @I5@\n0 TRLR\n";
  ImportReport r;
  const DataSet s = importGedcom(file, r);
  ASSERT_EQ(s.records.size(), 7u);
  EXPECT_EQ(s.records[4].fatherNumber, "2");
  EXPECT_EQ(s.records[4].motherNumber, "1");
  // Bo's second family does not mix with his first: no father from it.
  EXPECT_EQ(s.records[6].fatherNumber, "");
  EXPECT_EQ(s.records[6].motherNumber, "6");
  std::vector<std::vector<std::string>> lines;
  for (const auto& b : s.biographies) lines.push_back(b.lines);
  // The lines follow the order of the FAM records: Kit's from F2, Bo's from F4, then Kit's from
  // F5.
  EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"SECOND PARENTS: FATHER #4, MOTHER #3"},
                                                          {"SECOND PARENTS: FATHER #2, MOTHER #1"},
                                                          {"SECOND PARENTS: MOTHER #6"}}));
  EXPECT_EQ(r.notPlaced.count("parents beyond a father and a mother (a third parent)"), 0u);

  const std::string g = exportGedcom(s, {"1", ""});
  const auto indi = records(g, "INDI");
  ASSERT_EQ(indi.size(), 7u);
  const auto fams = records(g, "FAM");
  std::string kit, bo;
  for (const auto& f : fams) {
    // Families are found by their child and not by their F number, so the test does not depend on
    // how the export numbers them.
    if (f.find("1 CHIL @I5@\n") != std::string::npos) kit += f;
    if (f.find("1 CHIL @I7@\n") != std::string::npos) bo += f;
  }
  // Kit is a child of all three families, Bo of his mother's and the Lows'.
  EXPECT_NE(kit.find("1 HUSB @I2@\n1 WIFE @I1@\n"), std::string::npos) << g;
  EXPECT_NE(kit.find("1 HUSB @I4@\n1 WIFE @I3@\n"), std::string::npos) << g;
  EXPECT_NE(kit.find("1 WIFE @I6@\n"), std::string::npos) << g;
  EXPECT_NE(bo.find("1 HUSB @I2@\n1 WIFE @I1@\n"), std::string::npos) << g;
  std::size_t famc = 0;
  // Stepping one past each hit keeps find from returning the same one again.
  for (std::size_t at = 0; (at = indi[4].find("1 FAMC @F", at)) != std::string::npos; ++at) ++famc;
  EXPECT_EQ(famc, 3u) << indi[4];
  EXPECT_EQ(g.find("SECOND PARENTS"), std::string::npos) << g;
  ImportReport r2;
  EXPECT_EQ(exportGedcom(importGedcom(g, r2), {"1", ""}), g);
}

struct FamilyCase {
  const char* what;
  // records: number, father, mother, spouse 1..4
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> families;  // the FAM records expected, in order
};

// Spouse slots make families first, one for each couple even if both sides name the other; parents
// then join the couple's family or make a new one. A child with only a mother does not go into her
// marriage: person 6 gets F5 with @I4@ alone, beside F3.
TEST(GedcomExport, FamiliesFromSpouseSlotsAndParents) {
  const FamilyCase cases[] = {
      {"spouse slots only, entered on one side",
       {{"1", "", "", "2"}, {"2", "", "", ""}},
       {"0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"}},
      {"spouse slots on both sides: one family",
       {{"1", "", "", "2"}, {"2", "", "", "1"}},
       {"0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"}},
      {"parents only",
       {{"1", "", ""}, {"2", "", ""}, {"3", "1", "2"}, {"4", "1", "2"}},
       {"0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"}},
      {"both: the couple's family takes the children, the mother as WIFE",
       {{"2", "", "", "1"}, {"1", "", ""}, {"4", "1", "2"}, {"3", "1", "2"}},
       {"0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n"}},
      {"a father alone", {{"1", "", ""}, {"3", "1", ""}}, {"0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"}},
      {"a person in four marriages",
       {{"1", "", "", "2", "3", "4", "5"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6", "", "4"}},
       {"0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n", "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n",
        "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n", "0 @F4@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n",
        "0 @F5@ FAM\n1 WIFE @I4@\n1 CHIL @I6@\n"}},
      {"numbers nobody has are left out", {{"1", "77", "", "88"}}, {}},
  };
  for (const auto& c : cases) {
    DataSet set;
    for (const auto& r : c.records) {
      set.names.push_back({"P" + r[0], r[0], "", ""});
      PersonRecord p = record(r[0]);
      if (r.size() > 1) p.fatherNumber = r[1];
      if (r.size() > 2) p.motherNumber = r[2];
      // Fields from the fourth on fill the spouse slots from 0. Shorter rows such as {"2"} leave
      // parents and slots empty.
      for (std::size_t s = 3; s < r.size(); ++s) p.spouseNumber[s - 3] = r[s];
      set.records.push_back(p);
    }
    ExportCounts counts;
    const auto fams = records(exportGedcom(set, {"1", ""}, &counts), "FAM");
    EXPECT_EQ(fams, c.families) << c.what;
    EXPECT_EQ(counts.families, static_cast<int>(c.families.size())) << c.what;
  }
}

// Date and place are entered on different records of the couple and must end up in one MARR. No
// sex is entered; it follows from John and Mary being Ann's father and mother.
TEST(GedcomExport, MarriageDateAndPlaceAndSex) {
  DataSet set = family({{"1", "SMITH JOHN"}, {"2", "JONES MARY"}, {"3", "SMITH ANN"}});
  PersonRecord a = record("1");
  a.spouseNumber[0] = "2";
  a.marriageDate[0] = "12 MAY 1845";
  PersonRecord b = record("2");
  b.spouseNumber[0] = "1";
  b.marriagePlace[0] = "OLD MILL";  // the other side fills what the first lacks
  PersonRecord c = record("3");
  c.fatherNumber = "1";
  c.motherNumber = "2";
  set.records = {a, b, c};
  const std::string g = exportGedcom(set, {"1", ""});
  EXPECT_NE(g.find("1 CHIL @I3@\n1 MARR\n2 DATE 12 MAY 1845\n2 PLAC OLD MILL\n"), std::string::npos) << g;
  EXPECT_NE(g.find("1 NAME JOHN /SMITH/\n1 SEX M\n"), std::string::npos);
  EXPECT_NE(g.find("1 NAME MARY /JONES/\n1 SEX F\n"), std::string::npos);
}

TEST(GedcomExport, EntriesBecomeNotesSourcesAndResidences) {
  DataSet set = family({{"12", "SMITH JOHN"}});
  PersonRecord p = record("12");
  p.birthPlace = "OLD MILL";
  set.records.push_back(p);
  // The blank line inside the text is kept as a bare CONT, the one at the end is dropped.
  set.biographies.push_back({"12", {"A miller.", "", "Second paragraph.", ""}});
  // The heading names the birth place, so this source is cited under BIRT, while the bible below
  // names no event and is cited on the person.
  set.references.push_back({"12", {"~B PLACE OF BIRTH: OLD MILL ~b", "", "Parish register.", ""}});
  set.references.push_back({"12", {"Family bible."}});
  set.references.push_back({"99", {"Nobody's."}});
  set.records.push_back(record("99"));  // no name entry: not a person of the file
  set.records.push_back(record("12"));  // a number's second record
  AddressLine a;
  a.number = "12";
  a.labelName = "MR J. SMITH";
  a.street = "MILL LANE";
  a.city = "OLD MILL";
  a.homePhone = "0421";
  a.memo = "CALL FIRST";
  a.hasMemo = true;
  set.addresses.push_back(a);
  ExportCounts counts;
  const std::string g = exportGedcom(set, {"1", ""}, &counts);
  EXPECT_NE(g.find("1 BIRT\n2 PLAC OLD MILL\n2 SOUR @S1@\n"), std::string::npos) << g;
  EXPECT_NE(
      g.find(
          "1 NOTE @N1@\n1 SOUR @S2@\n1 RESI\n2 ADDR MR J. SMITH\n3 CONT MILL LANE\n3 CONT OLD MILL\n3 CONT\n"
          "2 PHON 0421\n2 NOTE CALL FIRST\n"),
      std::string::npos);
  EXPECT_NE(g.find("0 @N1@ NOTE A miller.\n1 CONT\n1 CONT Second paragraph.\n0 "), std::string::npos);
  // The title is the first line without its ~B and ~b marks; TEXT keeps the marks.
  EXPECT_NE(
      g.find("0 @S1@ SOUR\n1 TITL PLACE OF BIRTH: OLD MILL\n1 TEXT ~B PLACE OF BIRTH: OLD MILL ~b\n2 CONT\n"
             "2 CONT Parish register.\n"),
      std::string::npos);
  EXPECT_EQ(counts.skippedBlocks, 1);
  // Number 99's record, which has no name entry, and the second record of number 12. The block
  // skipped above is the reference of 99.
  EXPECT_EQ(counts.skippedRecords, 2);
  EXPECT_EQ(counts.people, 1);
  EXPECT_EQ(g.substr(g.size() - 7), "0 TRLR\n");
  EXPECT_NE(g.find("1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"), std::string::npos);
}

}  // namespace
}  // namespace rw::interchange
