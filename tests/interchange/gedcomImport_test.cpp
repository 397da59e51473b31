// GEDCOM into a data file set: what goes where, what is cut, what cannot be
// placed, and the round trips.
#include "interchange/gedcomImport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "store/dataSet.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

// The GoogleTest cases here feed GEDCOM text to the importer and compare the resulting data set,
// slot by slot, with expected values. The ImportReport is checked beside the data, so a value that
// was cut, changed or left out must also be counted. In-memory cases go through load or call
// importGedcom directly; file cases first set up a TestPlatform and fresh settings, then run
// exportDataSet and importGedcomFile on files there. Round trips export a set, import the text and
// export again, and expect the second text to equal the first.
const char* const kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

// Wraps the body in a UTF-8 header and a trailer, so callers pass only level 0 records, each line
// ending in a newline. Cases that need another header or other line ends call importGedcom
// themselves.
DataSet load(const std::string& body, ImportReport& report) {
  return importGedcom(std::string(kHead) + body + "0 TRLR\n", report);
}

// Usable REFN numbers are settled for everyone before free ones are handed out. Sue comes last yet
// keeps 1, so Mary, whose 12 is taken, gets 2 and not 1; Ann and Tom follow with 3 and 4. A REFN
// with TYPE GROUP is not a number at all and fills the group field.
TEST(GedcomImport, PeopleKeepTheirNumbersWhenTheyCan) {
  ImportReport r;
  const DataSet s = load(
      "0 @A@ INDI\n1 NAME John /Smith/\n1 REFN 12\n"
      "0 @B@ INDI\n1 NAME Mary /Jones/\n1 REFN 12\n"  // taken already
      "0 @C@ INDI\n1 NAME Ann /Lee/\n1 REFN 10000\n"  // out of range
      "0 @D@ INDI\n1 NAME Tom /Lee/\n1 REFN X7\n"     // not a number
      "0 @E@ INDI\n1 NAME Sue /Lee/\n1 REFN 1\n1 REFN B\n2 TYPE GROUP\n",
      r);
  // Stops the test here if the count is wrong, because the loop below indexes five entries without
  // a check.
  ASSERT_EQ(s.names.size(), 5u);
  const char* numbers[] = {"12", "2", "3", "4", "1"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(s.names[k].number, numbers[k]) << k;
    EXPECT_EQ(s.records[k].number, numbers[k]);
  }
  // The surname between the slashes moves to the front.
  EXPECT_EQ(s.names[0].name, "Smith John");
  EXPECT_EQ(s.names[4].group, "B");
  EXPECT_EQ(r.numbersKept, 2);
  EXPECT_EQ(r.numbersAssigned, 3);
}

// Covers field widths and the fixed item slots: cause of death, occupation and religion take the
// first three, and a typed EVEN brings its own heading.
TEST(GedcomImport, EventsItemsAndCuts) {
  ImportReport r;
  const DataSet s = load(
      "0 @A@ INDI\n1 NAME Jean-Baptiste Alexandre Maximilien /De la Fontaine-Beaumont/\n"
      "1 BIRT\n2 DATE 3 FEB 1821\n2 PLAC Val-Saint-Marc, Loir-et-Cher, France\n"
      "1 DEAT\n2 DATE BET 1880 AND 1885\n2 CAUS Old age\n"
      "1 OCCU Miller\n1 RELI Catholic\n1 EVEN Corporal\n2 TYPE Military\n1 OCCU Baker\n",
      r);
  ASSERT_EQ(s.records.size(), 1u);
  const PersonRecord& p = s.records[0];
  // The name holds 30 characters. Surname first, this one would run to 58, so it is shortened and
  // counted once under names.
  EXPECT_EQ(s.names[0].name.size(), 30u);
  EXPECT_EQ(p.birthDate, "3 FEB 1821");
  EXPECT_EQ(s.names[0].birthDate, "3 FEB 1821");
  // Places hold 24 characters, which leaves "Val-Saint-Marc, Loir-et-" here.
  EXPECT_EQ(p.birthPlace, std::string("Val-Saint-Marc, Loir-et-Cher, France").substr(0, 24));
  EXPECT_EQ(p.deathDate, "1880-1885");
  EXPECT_EQ(p.item[0], "Old age");
  EXPECT_EQ(p.item[1], "Miller");
  EXPECT_EQ(p.item[2], "Catholic");
  EXPECT_EQ(p.item[3], "Corporal");
  // The heading comes from the TYPE line, turned to capitals, while the item text keeps its case.
  EXPECT_EQ(s.itemHeading[3], "MILITARY");
  EXPECT_EQ(r.cut.at("names"), 1);
  EXPECT_EQ(r.cut.at("places"), 1);
  // Baker is the second OCCU. The slot already holds Miller, so the later one is counted as not
  // placed instead of overwriting it.
  EXPECT_EQ(r.notPlaced.at("second facts of one kind"), 1);
}

// People are numbered in file order: Henry is 1, the wives 2 to 6, the child 7 and the other man
// 8. The expected spouse and parent numbers all rest on that order.
TEST(GedcomImport, FamiliesFillParentsAndSpouseSlots) {
  ImportReport r;
  std::string body = "0 @H@ INDI\n1 NAME Henry /VIII/\n";
  for (int k = 1; k <= 5; ++k)
    body += "0 @W" + std::to_string(k) + "@ INDI\n1 NAME Wife /" + std::to_string(k) + "/\n";
  body += "0 @C@ INDI\n1 NAME Child /One/\n0 @X@ INDI\n1 NAME Other /Man/\n";
  for (int k = 1; k <= 5; ++k) {
    body += "0 @F" + std::to_string(k) + "@ FAM\n1 HUSB @H@\n1 WIFE @W" + std::to_string(k) + "@\n";
    body += "1 MARR\n2 DATE " + std::to_string(k) + " JAN 1530\n2 PLAC Church " + std::to_string(k) + "\n";
    if (k == 2) body += "1 CHIL @C@\n";
  }
  body += "0 @F9@ FAM\n1 HUSB @X@\n1 CHIL @C@\n";  // a second father
  body += "0 @F8@ FAM\n1 HUSB @C@\n1 CHIL @C@\n";  // his own child
  const DataSet s = load(body, r);
  const PersonRecord& h = s.records[0];
  // A record has four spouse slots, so Henry's are filled by wives 2 to 5 in the order of the FAM
  // records.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(h.spouseNumber[k], std::to_string(k + 2));
    EXPECT_EQ(h.marriageDate[k], std::to_string(k + 1) + " JAN 1530");
    EXPECT_EQ(h.marriagePlace[k], "Church " + std::to_string(k + 1));
  }
  // The fifth goes on the wife's record, where KINDESK finds it for him too.
  EXPECT_EQ(s.records[5].spouseNumber[0], "1");
  EXPECT_EQ(s.records[5].marriageDate[0], "5 JAN 1530");
  EXPECT_EQ(s.records[6].fatherNumber, "1");
  // The child is listed in the second family, and the second wife has number 3.
  EXPECT_EQ(s.records[6].motherNumber, "3");
  // The second father is kept in the child's biography, no longer lost.
  EXPECT_EQ(r.notPlaced.count("parents beyond a father and a mother (a third parent)"), 0u);
  EXPECT_EQ(r.inBiography.at("SECOND PARENTS"), 1);
  // The last family names the child as its own father; that link is dropped and counted.
  EXPECT_EQ(r.notPlaced.at("people given as their own parent"), 1);
  EXPECT_EQ(r.families, 7);
  // Held: Henry with each of five wives; the second father and the own child add none.
  EXPECT_EQ(r.familiesHeld, 5);
  EXPECT_NE(r.summary().find("5 families (from 7 FAM records)"), std::string::npos) << r.summary();
}

// A note may be a pointer or inline text, and a source may be cited from an event or from the
// person. Both forms must end up as entries of the same person.
TEST(GedcomImport, NotesSourcesAndAddresses) {
  ImportReport r;
  const DataSet s = load(
      "0 @A@ INDI\n1 NAME A /B/\n1 NOTE @N2@\n1 NOTE inline | note\n2 CONT second line\n1 NOTE @N1@\n"
      "1 BIRT\n2 SOUR @S1@\n3 PAGE p. 4\n1 SOUR @S1@\n"
      "1 RESI\n2 ADDR Label\n3 CONT Street\n3 CONT City\n3 CONT Zip\n2 PHON 1\n2 PHON 2\n2 NOTE memo\n"
      "0 @N1@ NOTE first\n1 CONC half\n1 CONT\n1 CONT " +
          std::string(100, 'w') +
          " end\n"
          "0 @N2@ NOTE second\n"
          "0 @S1@ SOUR\n1 TITL Parish register\n",
      r);
  ASSERT_EQ(s.biographies.size(), 3u);
  // In the order of the texts in the file: the inline note, then N1, N2.
  EXPECT_EQ(s.biographies[0].lines, (std::vector<std::string>{"inline ! note", "second line"}));
  // CONC joins without a space, giving "firsthalf", and an empty CONT stays as an empty line.
  // Lines hold 70 characters, so the unbroken run of 100 is split into 70 and 30.
  EXPECT_EQ(s.biographies[1].lines,
            (std::vector<std::string>{"firsthalf", "", std::string(70, 'w'), std::string(30, 'w') + " end"}));
  EXPECT_EQ(s.biographies[2].lines, (std::vector<std::string>{"second"}));
  ASSERT_EQ(s.references.size(), 1u);  // one source cited twice is one entry
  // The source itself is in the bibliography once; the reference names it.
  EXPECT_EQ(s.references[0].lines, (std::vector<std::string>{"~B SOURCE: Parish register ~b", "p. 4"}));
  EXPECT_EQ(s.bibliography, (std::vector<std::string>{"     Parish register"}));
  EXPECT_NE(r.summary().find("1 references, 1 sources in the bibliography"), std::string::npos) << r.summary();

  // Another page of a source already cited, and a baptism before the birth.
  const DataSet t = load(
      "0 @A@ INDI\n1 NAME A /B/\n1 CHR\n2 DATE 3 MAY 1850\n1 BIRT\n2 DATE 1 MAY 1850\n2 PLAC York\n"
      "2 NOTE born at home\n1 BURI\n2 DATE 1900\n"
      "1 SOUR @S1@\n2 PAGE p. 4\n1 SOUR @S1@\n2 PAGE folio 7\n1 SOUR @S1@\n2 PAGE p. 4\n1 BIRT\n2 DATE 1851\n"
      "0 @S1@ SOUR\n1 TITL Parish register\n",
      r);
  // Three citations of one source make one entry, and the repeated "p. 4" is listed once.
  ASSERT_EQ(t.references.size(), 1u);
  EXPECT_EQ(t.references[0].lines,
            (std::vector<std::string>{"~B SOURCE: Parish register ~b", "p. 4", "folio 7"}));
  // The baptism stands earlier in the file but does not take the birth slot, and the first BIRT
  // wins over the later one of 1851.
  EXPECT_EQ(t.records[0].birthDate, "1 MAY 1850");
  EXPECT_EQ(t.records[0].birthPlace, "York");
  EXPECT_EQ(r.notPlaced["second births"], 1);
  ASSERT_EQ(t.biographies.size(), 1u);
  EXPECT_EQ(t.biographies[0].lines, (std::vector<std::string>{"born at home"}));
  // The burial and the baptism beside the birth are items of their own.
  const auto itemOf = [&t](const char* heading) {
    for (std::size_t k = 0; k < 5; ++k)
      if (t.itemHeading[k] == heading) return t.records[0].item[k];
    return std::string("(no such item)");
  };
  EXPECT_EQ(itemOf("BURIED"), "1900");
  EXPECT_EQ(itemOf("CHRISTENED"), "3 MAY 1850");
  EXPECT_EQ(r.notPlaced.count("BURI lines of people (not kept)"), 0u);
  // Back to the first import, the one with the RESI record. The ADDR lines fill label, street,
  // city and zip in turn, and the two phones go to home and work.
  ASSERT_EQ(s.addresses.size(), 1u);
  const AddressLine& a = s.addresses[0];
  EXPECT_EQ(a.labelName, "Label");
  EXPECT_EQ(a.street, "Street");
  EXPECT_EQ(a.city, "City");
  EXPECT_EQ(a.zip, "Zip");
  EXPECT_EQ(a.homePhone, "1");
  EXPECT_EQ(a.workPhone, "2");
  EXPECT_EQ(a.memo, "memo");
}

// Every accepted encoding must arrive in the PC code page, where \x82 is e acute, \x81 is u umlaut
// and \xA2 is o acute.
TEST(GedcomImport, CharacterSetsOfTheHeader) {
  ImportReport r;
  // ANSEL puts the accent byte before its letter, so \xE2 and e combine into one character. The
  // literals are split because an e directly after \xE2 would be read as another hex digit.
  DataSet s = importGedcom(
      "0 HEAD\n1 CHAR ANSEL\n0 @A@ INDI\n1 NAME Ren\xE2"
      "e /Dub\xE2"
      "e/\n0 TRLR\n",
      r);
  EXPECT_EQ(s.names[0].name, "Dub\x82 Ren\x82");
  s = importGedcom(
      "\xEF\xBB\xBF"
      "0 HEAD\n1 CHAR UTF-8\n0 @A@ INDI\n1 NAME \xC5\x81ucja /W\xC3\xB3jcik/\n0 TRLR\n",
      r);
  // The code page has the o acute but no barred L, so that letter becomes a plain L and counts as
  // the one changed character.
  EXPECT_EQ(s.names[0].name, "W\xA2jcik Lucja");
  EXPECT_EQ(r.charactersChanged, 1);
  // Bare carriage returns must work as line ends, and bytes above 127 are still read, as Latin-1
  // style letters, although the header says ASCII.
  s = importGedcom("0 HEAD\r1 CHAR ASCII\r0 @A@ INDI\r1 NAME Ren\xE9 /Dub\xE9/\r0 TRLR\r", r);
  EXPECT_EQ(s.names[0].name, "Dub\x82 Ren\x82");
  s = importGedcom("0 HEAD\n1 CHAR IBMPC\n0 @A@ INDI\n1 NAME Ren\x82 /M\x81ller/\n0 TRLR\n", r);
  EXPECT_EQ(s.names[0].name, "M\x81ller Ren\x82");
  // The same report held 1 after the second import, so this also shows that the count does not
  // carry over between imports.
  EXPECT_EQ(r.charactersChanged, 0);
}

// Runs the whole path through files: export, import as COPY, export COPY, compare. The header date
// is removed from both texts because it may differ between runs.
TEST(GedcomRoundTrip, SampleAndGeneratedSetsExportTheSameAfterImport) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  test::copySample(tp);
  ASSERT_TRUE(test::makeBigSet(tp));
  for (const char* base : {"SAMPLE", "BIG"}) {
    const std::string first = std::string(base) + "1.GED", second = std::string(base) + "2.GED";
    ASSERT_TRUE(exportDataSet(base, first).ok) << base;
    const JobResult imported = importGedcomFile(first, "COPY");
    ASSERT_TRUE(imported.ok) << imported.message;
    // Equal texts alone could hide a loss, so the report must also say that nothing was cut or
    // left out.
    EXPECT_NE(imported.message.find("nothing was cut\neverything was placed\n"), std::string::npos)
        << imported.message;
    ASSERT_TRUE(exportDataSet("COPY", second).ok);
    EXPECT_EQ(test::firstDifference(test::withoutHeaderDate(tp.readFile(first)),
                                    test::withoutHeaderDate(tp.readFile(second))),
              "")
        << base;
    EXPECT_TRUE(tp.fileExists("COPY.LOG"));
    // The same people, records, entries and addresses came across.
    DataSet a, b;
    std::string error;
    ASSERT_TRUE(readDataSet(dataSetNames(base), a, error));
    ASSERT_TRUE(readDataSet(dataSetNames("COPY"), b, error));
    EXPECT_EQ(a.names.size(), b.names.size());
    EXPECT_EQ(a.biographies.size(), b.biographies.size());
    EXPECT_EQ(a.references.size(), b.references.size());
    EXPECT_EQ(a.addresses.size(), b.addresses.size());
    EXPECT_EQ(a.itemHeading, b.itemHeading);
    // COPY has to be gone before the next base, since importing into an existing set is refused.
    for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".DAT", ".LOG"})
      tp.dos.remove(std::string("COPY") + ext);
  }
}

// One layout of the five item headings, with each person's items in the same slot order as the
// headings.
struct HeadingCase {
  const char* what;
  std::array<std::string, 5> headings;
  // items per person; the person numbers are 1, 2, ...
  std::vector<std::array<std::string, 5>> items;
};

// Slots must come back exactly, even when the order of use suggests another. With HOBBY to CLUB,
// the first person has only ROTARY in the fifth slot, so filling slots as items appear would put
// CLUB first.
TEST(GedcomRoundTrip, ItemHeadingsKeepTheirSlotsInAnyOrder) {
  const HeadingCase cases[] = {
      {"the defaults moved about among others",
       {"MILITARY", "OCCUPATION", "CAUSE OF DEATH", "RESIDENCE", "CHURCH AFFILIATION"},
       {{"", "", "", "", "QUAKER"}, {"ARMY", "MILLER", "DROPSY", "YORK", "METHODIST"}}},
      {"only others, the first person using the last",
       {"HOBBY", "EDUCATION", "TRADE", "MILITARY", "CLUB"},
       {{"", "", "", "", "ROTARY"}, {"", "", "", "NAVY", ""}, {"CHESS", "GRAMMAR", "SMITH", "", ""}}},
      {"empty headings with items under them",
       {"", "EDUCATION", "", "CAUSE OF DEATH", ""},
       {{"", "", "", "", "FIVE"}, {"ONE", "COLLEGE", "THREE", "FEVER", ""}}},
      {"headings nobody uses",
       {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "MILITARY", "RESIDENCE"},
       {{"", "WEAVER", "", "", ""}}},
  };
  for (const auto& c : cases) {
    DataSet set;
    set.itemHeading = c.headings;
    set.usaDateFormat = "N";
    for (std::size_t k = 0; k < c.items.size(); ++k) {
      const std::string number = std::to_string(k + 1);
      // Names and records run in parallel: the same index and the same number belong to one
      // person.
      set.names.push_back({"SMITH JOHN", number, "", ""});
      PersonRecord p;
      p.number = number;
      p.item = c.items[k];
      set.records.push_back(p);
    }
    const std::string first = exportGedcom(set, {"1", ""});
    ImportReport r;
    const DataSet back = importGedcom(first, r);
    // Headings that no person uses, and empty headings, must also return to their places.
    EXPECT_EQ(back.itemHeading, c.headings) << c.what;
    ASSERT_EQ(back.records.size(), set.records.size()) << c.what;
    for (std::size_t k = 0; k < set.records.size(); ++k)
      EXPECT_EQ(back.records[k].item, c.items[k]) << c.what;
    EXPECT_EQ(exportGedcom(back, {"1", ""}), first) << c.what;
    EXPECT_EQ(r.notPlacedTotal(), 0) << c.what << "\n" << r.summary();
  }
}

// Refusals must leave the disk as it was: the existing set keeps its contents, and a missing input
// creates no new set.
TEST(GedcomImport, RefusesAnExistingSetAndBadNames) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  test::copySample(tp);
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  const std::string before = tp.readFile("SAMPLE.GEN");
  JobResult r = importGedcomFile("OUT.GED", "SAMPLE");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("already"), std::string::npos);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), before);
  // The input file is a good one, so each failure comes from the set name: empty, too long, or
  // holding a path, dot or colon.
  for (const char* bad : {"", "TOOLONGNAME", "../X", "A.B", "C:X"})
    EXPECT_FALSE(importGedcomFile("OUT.GED", bad).ok) << bad;
  EXPECT_FALSE(importGedcomFile("MISSING.GED", "NEW").ok);
  EXPECT_FALSE(tp.fileExists("NEW.GEN"));
}

// A target that belongs to the data set or is the settings file is refused. The lower-case
// "sample.gen" shows that letter case makes no difference.
TEST(GedcomExport, NeverReplacesAFileOfThePackage) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  test::copySample(tp);
  tp.writeFile("KINCFG.DAT", "SAMPLE\r\n");
  for (const char* own : {"SAMPLE.NAM", "sample.gen", "SAMPLE.BIO", "KINCFG.DAT"}) {
    const std::string before = tp.readFile(own);
    const JobResult r = exportDataSet("SAMPLE", own);
    EXPECT_FALSE(r.ok) << own;
    EXPECT_NE(r.message.find("own files"), std::string::npos) << r.message;
    EXPECT_EQ(tp.readFile(own), before) << own;
  }
  // An ordinary target still works, so the refusals above come from the file names.
  EXPECT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
}

TEST(GedcomExport, NoFileIsLeftWhenTheSetCannotBeRead) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  const JobResult r = exportDataSet("NOSUCH", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("NOSUCH.NAM"), std::string::npos);
  EXPECT_FALSE(tp.fileExists("OUT.GED"));
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
}

}  // namespace
}  // namespace rw::interchange
