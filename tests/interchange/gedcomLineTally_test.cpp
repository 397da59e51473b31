// The import's log is the truth: every line of the file is counted once,
// where it was stored or as not kept, and the summary's counts are what the
// written set holds.
#include <gtest/gtest.h>

#include <string>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchange/gedcomImport.h"
#include "interchangeSupport.h"
#include "store/dataSet.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

using D = LineDestination;


// One line of each kind, and what becomes of it.
const char* const kEveryKind =
    "0 HEAD\n1 SOUR OTHER\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"  // header: 5
    "0 @I1@ INDI\n"                                              // record: header
    "1 NAME John /Smith/\n2 GIVN John\n2 SURN Smith\n"            // fields: 3
    "1 SEX M\n"                                                  // item
    "1 BIRT\n2 DATE 3 FEB 1821\n2 PLAC York\n"                    // fields: 3
    "2 SOUR @S1@\n3 PAGE p. 4\n"                                 // reference: 2
    "1 OCCU Miller\n"                                            // item
    "1 BURI\n2 DATE 1890\n"                                      // items: 2
    "1 BURI\n2 DATE 1891\n2 PLAC Old Mill\n"                     // a second one, biography: 3
    "1 NOTE Took over the mill\n2 CONT in 1843.\n"               // biography: 2
    "1 RESI\n2 ADDR 1 Mill Lane\n3 CITY York\n2 PHON 555\n"      // address: 4
    "1 _UID 1234ABCD\n"                                          // not kept
    "1 _XYZ a program's own\n"                                   // not kept
    "1 OBJE\n2 FILE mill.jpg\n2 FORM jpg\n"                      // not kept: 3
    "1 FAMS @F1@\n"                                              // link: header
    "1 CHAN\n2 DATE 1 JAN 2020\n3 TIME 10:00:00\n"               // not kept: 3
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"   // header, field, item, header
    "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 FAMC @F1@\n"             // header, field, header
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"        // header, fields: 3
    "1 MARR\n2 DATE 1 JUN 1850\n"                                // fields: 2
    "0 @S1@ SOUR\n1 TITL Parish register\n1 AUTH The vicar\n"    // bibliography: 3
    "0 TRLR\n";                                                  // header

TEST(GedcomLineTally, EveryLineOfTheFileIsCountedOnceWhereItWent) {
  ImportReport r;
  importGedcom(kEveryKind, r);
  const LineTally& t = r.lines;
  const struct {
    D where;
    int lines;
  } expected[] = {{D::header, 13}, {D::field, 13},       {D::item, 5},    {D::biography, 5},
                  {D::reference, 2}, {D::bibliography, 3}, {D::address, 4}, {D::notKept, 8}};
  for (const auto& e : expected) EXPECT_EQ(t.of(e.where), e.lines) << static_cast<int>(e.where);
  // Each line once: the counts add up to the file, the data lines to what
  // was stored and what was not kept.
  EXPECT_EQ(t.lines, test::linesOf(kEveryKind));
  EXPECT_EQ(t.of(D::header) + t.dataLines() + t.notUnderstood, t.lines);
  EXPECT_EQ(t.stored() + t.of(D::notKept), t.dataLines());
  EXPECT_EQ(t.dataLines(), 40);
  ASSERT_EQ(t.notKept.size(), 4u);
  EXPECT_EQ(t.notKept.at("CHAN").times, 1);
  EXPECT_EQ(t.notKept.at("CHAN").lines, 3);

  const std::string s = r.summary();
  EXPECT_NE(s.find("lines of the file: 53 (13 header, records and links, 40 data lines)\n"
                   "data lines: 32 stored (13 in fields, 5 in items, 5 in biography lines, 2 in references, "
                   "3 in the bibliography, 4 in addresses), 8 not kept\n"
                   "not kept, by tag: 1 CHAN (3 lines), 1 OBJE (3 lines), 1 _UID, 1 _XYZ\n"),
            std::string::npos)
      << s;
  // What was not kept is no longer told as placed.
  EXPECT_EQ(s.find("everything was placed"), std::string::npos) << s;
}

// Lines nobody stores, each counted under the highest tag of its run of
// lines not kept; a continuation goes where its parent went.
TEST(GedcomLineTally, WhatIsNotKeptIsCountedByItsTag) {
  const struct {
    const char* what;
    std::string body;
    const char* notKept;  // the summary's line
  } cases[] = {
      {"a note record nobody names", "0 @N1@ NOTE lost\n1 CONT and more\n1 CONC of it\n",
       "not kept, by tag: 1 NOTE (3 lines)\n"},
      {"a link to a note not in the file", "0 @A@ INDI\n1 NAME A /B/\n1 NOTE @N9@\n", "not kept, by tag: 1 NOTE\n"},
      {"a second birth", "0 @A@ INDI\n1 BIRT\n2 DATE 1800\n1 BIRT\n2 DATE 1801\n2 PLAC York\n",
       "not kept, by tag: 1 BIRT (3 lines)\n"},
      {"a repository with its address",
       "0 @R1@ REPO\n1 NAME Archive\n1 ADDR Street\n2 CONT Town\n0 @R2@ REPO\n1 NAME Other\n",
       "not kept, by tag: 2 REPO (6 lines)\n"},
      {"a citation of a source not in the file", "0 @A@ INDI\n1 BIRT\n2 DATE 1800\n2 SOUR @S9@\n3 PAGE 1\n",
       "not kept, by tag: 1 SOUR (2 lines)\n"},
      {"a family's links to nobody", "0 @A@ INDI\n1 FAMS @F9@\n0 @F1@ FAM\n1 HUSB @Z@\n",
       "not kept, by tag: 1 FAMS, 1 HUSB\n"},
      {"a place's map under a birth kept in its field",
       "0 @A@ INDI\n1 BIRT\n2 PLAC York\n3 MAP\n4 LATI N53.9\n4 LONG W1.1\n", "not kept, by tag: 1 MAP (3 lines)\n"},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const std::string file = "0 HEAD\n1 CHAR UTF-8\n" + c.body + "0 TRLR\n";
    importGedcom(file, r);
    EXPECT_NE(r.summary().find(c.notKept), std::string::npos) << c.what << "\n" << r.summary();
    EXPECT_EQ(r.lines.lines, test::linesOf(file)) << c.what;
    EXPECT_EQ(r.lines.of(D::header) + r.lines.dataLines(), r.lines.lines) << c.what;
  }
}

TEST(GedcomLineTally, WhatTheFormatsHoldIsCountedStored) {
  const struct {
    const char* what;
    std::string body;
    D where;
    int lines;
  } cases[] = {
      // City, state and country under an event that its place already names.
      {"an address that parts the place again",
       "0 @A@ INDI\n1 BIRT\n2 PLAC York, Yorks, England\n2 ADDR\n3 CITY York\n3 CTRY England\n", D::field, 5},
      {"a source's note record, in its bibliography entry",
       "0 @S1@ SOUR\n1 TITL Register\n1 NOTE @N1@\n0 @N1@ NOTE kept\n1 CONT too\n", D::bibliography, 5},
      {"a citation's note and the text it copies, in its reference",
       "0 @A@ INDI\n1 SOUR @S1@\n2 PAGE 4\n2 NOTE seen\n2 DATA\n3 TEXT Baptized\n4 CONC  the 3rd\n"
       "0 @S1@ SOUR\n1 TITL Register\n",
       D::reference, 6},
      {"an event's type, its heading", "0 @A@ INDI\n1 EVEN Corporal\n2 TYPE Military\n", D::item, 2},
      {"a second name, with its parts", "0 @A@ INDI\n1 NAME A /B/\n1 NAME A /C/\n2 SURN C\n", D::biography, 2},
      {"a sex that being a father says, without a sex heading",
       "1 NOTE " + std::string(kItemHeadingsNote) + "\n2 CONT 1 OCCUPATION\n"
           "0 @A@ INDI\n1 SEX M\n0 @B@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @A@\n1 CHIL @B@\n",
       D::field, 3},
  };
  for (const auto& c : cases) {
    ImportReport r;
    importGedcom("0 HEAD\n1 CHAR UTF-8\n" + c.body + "0 TRLR\n", r);
    EXPECT_EQ(r.lines.of(c.where), c.lines) << c.what << "\n" << r.summary();
    EXPECT_EQ(r.lines.of(D::notKept), 0) << c.what << "\n" << r.summary();
  }
}

TEST(GedcomLineTally, ACitationKeepsItsNoteAndTheTextItCopiesInItsReference) {
  ImportReport r;
  const DataSet s = importGedcom(
      "0 HEAD\n1 CHAR UTF-8\n0 @A@ INDI\n1 SOUR @S1@\n2 PAGE 4\n2 NOTE seen\n2 DATA\n3 TEXT Baptized\n"
      "4 CONC  the 3rd\n0 @S1@ SOUR\n1 TITL Register\n0 TRLR\n",
      r);
  ASSERT_EQ(s.references.size(), 1u);
  EXPECT_EQ(s.references[0].lines,
            (std::vector<std::string>{"~B SOURCE: Register ~b", "4", "seen", "Baptized the 3rd"}));
  // The export gives them back as the citation's page.
  EXPECT_NE(exportGedcom(s, {"1", ""}).find("2 PAGE 4\n3 CONT seen\n3 CONT Baptized the 3rd\n"), std::string::npos);
}

TEST(GedcomLineTally, TheSummaryCountsWhatTheWrittenSetHolds) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  tp.writeFile("EVERY.GED", kEveryKind);
  test::expectSummaryIsTheSet(kEveryKind, "EVERY", importGedcomFile("EVERY.GED", "EVERY"));
  // Our own files: every line has its place, none is lost.
  test::copySample(tp);
  ASSERT_TRUE(test::makeBigSet(tp, "BIG", 500));
  for (const char* base : {"SAMPLE", "BIG"}) {
    const std::string ged = std::string(base) + ".GED";
    ASSERT_TRUE(exportDataSet(base, ged).ok);
    test::expectSummaryIsTheSet(tp.readFile(ged), std::string("C") + base,
                                importGedcomFile(ged, std::string("C") + base));
    ImportReport r;
    importGedcom(tp.readFile(ged), r);
    EXPECT_EQ(r.lines.of(D::notKept), 0) << base << "\n" << r.summary();
  }
}

}  // namespace
}  // namespace rw::interchange
