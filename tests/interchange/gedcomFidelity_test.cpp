// What files of other programs keep through an import and an export: names,
// dates and deaths without a date, each in the field the set has for it,
// the rest in the person's biography and back out as it came in.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "interchange/dataSetCheck.h"
#include "interchange/gedcomDate.h"
#include "interchange/gedcomExport.h"
#include "interchange/gedcomImport.h"
#include "interchange/gedcomNames.h"
#include "interchange/gedcomText.h"
#include "store/storedDate.h"

namespace rw::interchange {
namespace {

const char* const kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

DataSet load(const std::string& body, ImportReport& report) {
  return importGedcom(std::string(kHead) + body + "0 TRLR\n", report);
}

// The lines of the first person of a GEDCOM file, without its record line.
std::vector<std::string> firstPerson(const std::string& gedcom) {
  std::vector<std::string> out;
  std::size_t at = gedcom.find("0 @I1@ INDI\n");
  if (at == std::string::npos) return out;
  at = gedcom.find('\n', at) + 1;
  while (at < gedcom.size() && gedcom.compare(at, 2, "0 ") != 0) {
    const std::size_t nl = gedcom.find('\n', at);
    out.push_back(gedcom.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// The biographies' lines one after the other, with the lines the editor
// wrapped joined again: "|" between lines that were lines of their own.
std::string biography(const DataSet& set) {
  std::string out;
  for (const auto& b : set.biographies)
    for (const auto& l : b.lines) out += (l.empty() || l[0] != ' ' || out.empty() ? "|" : "") + l;
  return out.empty() ? out : out + "|";
}

bool holds(const std::string& biography, const std::string& line) {
  return biography.find("|" + line + "|") != std::string::npos;
}

TEST(GedcomFidelity, NamesKeepEveryPartInItsPlace) {
  const struct {
    const char* gedcom;
    const char* stored;
    bool inBiography;  // the stored form alone does not give the name back
  } cases[] = {
      {"Anne /Smith/", "Smith Anne", false},
      {"Esther //", ", Esther", false},
      {"John Smith", ", John Smith", true},
      {"Matthias, Jr. /Ball/", "Ball, Matthias, Jr.", false},
      {"John /Smith/ Jr.", "Smith John Jr.", true},
      {"Jan /van Dyke/", "van Dyke, Jan", false},
      {"/Smith/", "Smith", false},
      {"/van Dyke/", "van Dyke,", false},
      {"Jean-Baptiste Alexandre Maximilien /De la Fontaine-Beaumont/", "De la Fontaine-Beaumont, Jean-", true},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(std::string("0 @I1@ INDI\n1 NAME ") + c.gedcom + "\n", r);
    ASSERT_EQ(set.names.size(), 1u);
    EXPECT_EQ(set.names[0].name, c.stored) << c.gedcom;
    const std::string bio = biography(set);
    EXPECT_EQ(holds(bio, std::string("FULL NAME: ") + c.gedcom), c.inBiography) << c.gedcom << bio;
    if (!c.inBiography) {
      EXPECT_TRUE(bio.empty()) << c.gedcom;
    }
    const std::string out = exportGedcom(set, {});
    EXPECT_TRUE(has(firstPerson(out), std::string("1 NAME ") + c.gedcom)) << c.gedcom << "\n" << out;
    // The kept line went back into the name, so it is not a note as well.
    EXPECT_EQ(out.find("FULL NAME"), std::string::npos) << c.gedcom;
  }
}

TEST(GedcomFidelity, AKeptNameIsNotUsedOnceTheNameWasChanged) {
  ImportReport r;
  DataSet set = load("0 @I1@ INDI\n1 NAME John /Smith/ Jr.\n", r);
  ASSERT_EQ(set.names.size(), 1u);
  set.names[0].name = "Smith Jonathan";
  const std::string out = exportGedcom(set, {});
  EXPECT_TRUE(has(firstPerson(out), "1 NAME Jonathan /Smith/")) << out;
  EXPECT_NE(out.find("FULL NAME: John /Smith/ Jr."), std::string::npos) << "the line stays a note";
}

TEST(GedcomFidelity, DatesAreReadBeforeAnythingIsCut) {
  const struct {
    const char* gedcom;
    const char* stored;
    bool inBiography;
  } cases[] = {
      {"3 FEB 1821", "3 FEB 1821", false},
      {"Tuesday, 9th November 1841", "9 NOV 1841", true},
      {"BEF 23 JUL 1930", "<23.7.1930", false},
      {"ABT 3 FEB 1821", "~3 FEB 1821", false},
      {"AFT FEB 1821", ">FEB 1821", false},
      {"ABT 1790", "ABT 1790", false},
      {"@#DJULIAN@ 3 FEB 1721", "3 FEB 1721", true},
      {"FROM 1820 TO 1825", "1820-1825", true},
      {"BET 3 FEB 1821 AND 5 MAR 1822", "1821-1822", true},
      {"EST 23 JUL 1930", "EST 1930", true},
      {"(in the spring of 1850)", "1850", true},
      {"(SPRING 1821)", "SPRING 1821", false},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(std::string("0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 DATE ") + c.gedcom +
                                 "\n1 DEAT\n2 DATE " + c.gedcom + "\n",
                             r);
    ASSERT_EQ(set.records.size(), 1u);
    EXPECT_EQ(set.records[0].birthDate, c.stored) << c.gedcom;
    EXPECT_EQ(set.records[0].deathDate, c.stored) << c.gedcom;
    EXPECT_LE(set.records[0].birthDate.size(), 11u);
    const std::string bio = biography(set);
    EXPECT_EQ(holds(bio, std::string("FULL DATE OF BIRTH: ") + c.gedcom), c.inBiography) << c.gedcom;
    EXPECT_EQ(holds(bio, std::string("FULL DATE OF DEATH: ") + c.gedcom), c.inBiography) << c.gedcom;
    const std::vector<std::string> out = firstPerson(exportGedcom(set, {}));
    EXPECT_TRUE(has(out, std::string("2 DATE ") + c.gedcom)) << c.gedcom;
    EXPECT_FALSE(has(out, "1 NOTE @N1@")) << c.gedcom << ": the kept lines went back into the dates";
  }
}

TEST(GedcomFidelity, TheCheckAcceptsEveryDateTheImportWrites) {
  std::string body;
  const char* const dates[] = {"Tuesday, 9th November 1841", "BEF 23 JUL 1930", "ABT 3 FEB 1821",
                               "AFT FEB 1821", "@#DJULIAN@ 3 FEB 1721", "FROM 1820 TO 1825",
                               "BET 3 FEB 1821 AND 5 MAR 1822", "EST 23 JUL 1930", "(in the spring of 1850)",
                               "the 1st of March, 1850", "INT 3 FEB 1821 (about then)"};
  int n = 0;
  for (const char* d : dates) {
    ++n;
    body += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME P" + std::to_string(n) + " /X/\n1 BIRT\n2 DATE " + d +
            "\n1 DEAT Y\n";
  }
  ImportReport r;
  const DataSet set = load(body, r);
  ASSERT_EQ(set.records.size(), std::size(dates));
  for (const auto& p : set.records) EXPECT_TRUE(readStoredDate(p.birthDate, false)) << p.birthDate;
  for (const auto& f : checkDataSet(set, std::vector<int>(set.records.size(), 24)))
    ADD_FAILURE() << f.kind << ": " << f.what;
}

TEST(GedcomFidelity, ADeathWithoutADateStaysADeath) {
  ImportReport r;
  const DataSet set = load(
      "0 @I1@ INDI\n1 NAME A /B/\n1 DEAT Y\n"
      "0 @I2@ INDI\n1 NAME C /D/\n1 DEAT\n2 PLAC Ashby\n"
      "0 @I3@ INDI\n1 NAME E /F/\n1 DEAT\n2 DATE 1890\n",
      r);
  ASSERT_EQ(set.records.size(), 3u);
  EXPECT_EQ(set.records[0].deathDate, kUndatedDeath);
  EXPECT_TRUE(isUndatedDeath(set.records[0].deathDate));
  EXPECT_EQ(set.records[1].deathDate, "") << "the place tells of the death";
  EXPECT_EQ(set.records[2].deathDate, "1890");
  const std::string out = exportGedcom(set, {});
  EXPECT_TRUE(has(firstPerson(out), "1 DEAT Y")) << out;
  EXPECT_EQ(out.find("DATE DECEASED"), std::string::npos) << out;
  EXPECT_EQ(out.find("1 DEAT Y\n2 "), std::string::npos) << "nothing under a bare death";
}

TEST(GedcomFidelity, FactsBecomeItemsSexFirstThenTheMostFrequent) {
  // Sex and burials for all four (one with nothing known but that it was), titles and occupations for two, census,
  // adoption and a christening beside the birth for one each.
  ImportReport r;
  const DataSet set = load(
      "0 @I1@ INDI\n1 NAME Ann /Ashby/\n1 SEX F\n1 BIRT\n2 DATE 1820\n1 CHR\n2 DATE 3 MAR 1820\n2 PLAC Ashby\n"
      "1 BURI\n2 DATE 12 MAR 1890\n2 PLAC Old Mill Churchyard, Ashby\n1 TITL Lady\n1 CENS\n2 DATE 1851\n"
      "1 ADOP Y\n1 OCCU Weaver\n"
      "0 @I2@ INDI\n1 NAME Tom /Ashby/\n1 SEX M\n1 BURI Y\n1 TITL Sir\n1 OCCU Miller\n"
      "0 @I3@ INDI\n1 NAME Kit /Ashby/\n1 SEX U\n1 BURI\n2 PLAC Harrow Cross\n"
      "0 @I4@ INDI\n1 NAME Ned /Ashby/\n1 SEX M\n1 BURI\n2 TYPE Burial of Ned\n",
      r);
  ASSERT_EQ(set.records.size(), 4u);
  // The occupation keeps its usual slot; the file has no causes of death or
  // churches, so their slots take the others.
  const std::array<std::string, 5> headings = {"TITLE", "OCCUPATION", "CHRISTENED", "SEX", "BURIED"};
  EXPECT_EQ(set.itemHeading, headings);
  const struct {
    std::size_t person, slot;
    const char* value;
  } items[] = {
      {0, 3, "F"}, {1, 3, "M"}, {2, 3, "U"}, {0, 4, "12 MAR 1890, Old Mill Churchyar"},
      {1, 4, "Y"}, {2, 4, "Harrow Cross"}, {0, 0, "Lady"}, {1, 0, "Sir"}, {1, 1, "Miller"}, {0, 1, "Weaver"},
      {0, 2, "3 MAR 1820, Ashby"}, {3, 4, "Y"},
  };
  for (const auto& i : items) EXPECT_EQ(set.records[i.person].item[i.slot], i.value) << i.person << " " << i.slot;
  // Facts beyond the five items, and the whole of an item that was cut, are biography lines.
  const std::string bio = biography(set);
  for (const char* line : {"CENSUS: 1851", "ADOPTED: Y", "FULL BURIED: 12 MAR 1890, Old Mill Churchyard, Ashby"})
    EXPECT_TRUE(holds(bio, line)) << line << bio;
  EXPECT_NE(r.summary().find("facts kept as lines of the biography: 3"), std::string::npos) << r.summary();

  const std::string out = exportGedcom(set, {});
  const std::vector<std::string> ann = firstPerson(out);
  for (const char* line : {"1 SEX F", "1 BURI", "2 DATE 12 MAR 1890", "2 PLAC Old Mill Churchyard, Ashby", "1 TITL Lady"})
    EXPECT_TRUE(has(ann, line)) << line << "\n" << out;
  for (const char* part : {"1 NAME Tom /Ashby/\n1 SEX M\n", "1 TITL Sir\n1 OCCU Miller\n1 BURI Y\n", "1 NAME Kit /Ashby/\n1 SEX U\n",
                           "1 BURI\n2 PLAC Harrow Cross\n"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
  // The facts of the biography lines go back to their events, and the lines with them.
  for (const char* line : {"1 CENS", "2 DATE 1851", "1 ADOP Y"}) EXPECT_TRUE(has(ann, line)) << line << "\n" << out;
  EXPECT_FALSE(has(ann, "1 NOTE @N1@")) << out;
  EXPECT_EQ(out.find("CENSUS:"), std::string::npos) << out;
  EXPECT_EQ(out.find("TYPE SEX"), std::string::npos);
  EXPECT_EQ(out.find("TYPE BURIED"), std::string::npos);

  // And in again: the same items in the same slots.
  ImportReport again;
  const DataSet back = importGedcom(out, again);
  EXPECT_EQ(back.itemHeading, set.itemHeading);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(back.records[k].item, set.records[k].item) << k;
}

TEST(GedcomFidelity, AnOccupationOrChurchWithoutAnItemAndADatedEventOfATypeGoBackAsTheyCame) {
  // Four facts more frequent than the occupation and the church: those two
  // have no item and are biography lines; the typed event's item holds its date.
  std::string body;
  for (int k = 1; k <= 3; ++k)
    body += "0 @I" + std::to_string(k) + "@ INDI\n1 NAME Ann" + std::to_string(k) +
            " /Ashby/\n1 SEX F\n1 BURI Y\n1 TITL Lady\n1 CENS Y\n1 EVEN\n2 TYPE Immi\n2 DATE 1850\n";
  body += "0 @I4@ INDI\n1 NAME Tom /Ashby/\n1 SEX M\n1 BURI Y\n1 TITL Sir\n1 CENS Y\n"
          "1 OCCU Software Engineer\n2 AGE 23\n1 RELI Quaker\n"
          "1 EVEN\n2 TYPE Immi\n2 DATE 14 NOV 1912\n2 PLAC Copenhagen, Denmark\n";
  ImportReport r;
  const DataSet set = load(body, r);
  ASSERT_EQ(set.records.size(), 4u);
  std::size_t immi = 0;
  while (immi < set.itemHeading.size() && set.itemHeading[immi] != "IMMI") ++immi;
  ASSERT_LT(immi, set.itemHeading.size());
  EXPECT_EQ(set.records[3].item[immi], "14 NOV 1912");
  const std::string bio = biography(set);
  for (const char* line : {"OCCUPATION: Software Engineer", "CHURCH AFFILIATION: Quaker"})
    EXPECT_TRUE(holds(bio, line)) << line << bio;

  const std::string out = exportGedcom(set, {});
  std::size_t tom = out.find("1 NAME Tom /Ashby/");
  ASSERT_NE(tom, std::string::npos) << out;
  const std::string person = out.substr(tom, out.find("\n0 ", tom) - tom);
  for (const char* part : {"1 OCCU Software Engineer\n2 AGE 23\n", "1 RELI Quaker\n",
                           "1 EVEN\n2 TYPE IMMI\n2 DATE 14 NOV 1912\n2 PLAC Copenhagen, Denmark"})
    EXPECT_NE(person.find(part), std::string::npos) << part << "\n" << out;
  EXPECT_EQ(out.find("OCCUPATION:"), std::string::npos) << out;
  EXPECT_EQ(out.find("CHURCH AFFILIATION:"), std::string::npos) << out;
}

TEST(GedcomFidelity, AKeptLineThatJustFillsTheWidthEndsThere) {
  // "FULL PLACE OF BIRTH: " and this place are 70 characters, the biography's width.
  const std::string birthPlace = "Harrow Cross Lane, Ashby upon the Water, Lincolns";
  const std::string deathPlace = "Old Mill Churchyard, Ashby upon the Water";
  ImportReport r;
  const DataSet set = load("0 @I1@ INDI\n1 NAME Ann /Ashby/\n1 BIRT\n2 PLAC " + birthPlace + "\n1 DEAT\n2 PLAC " +
                               deathPlace + "\n",
                           r);
  const std::vector<std::string> ann = firstPerson(exportGedcom(set, {}));
  for (const std::string& line : {"2 PLAC " + birthPlace, "2 PLAC " + deathPlace})
    EXPECT_TRUE(has(ann, line)) << line << "\n" << biography(set);
}

TEST(GedcomFidelity, AnItemCutToFitKeepsItsWholeTextAndGivesItBack) {
  // Values longer than an item, of an event type, an occupation and a cause of death.
  const std::string custom = "Custom FTW5 tag to specify LIVING not specified in GEDCOM 5.5";
  const std::string occupation = "Blacksmith and later a car inspector for the railroad";
  const std::string cause = "Pneumonia after a fall on the ice at the mill";
  ImportReport r;
  const DataSet set = load("0 @I1@ INDI\n1 NAME Ann /Ashby/\n1 SEX F\n1 EVEN " + custom + "\n2 TYPE LVG\n1 OCCU " +
                               occupation + "\n1 DEAT\n2 DATE 1890\n2 CAUS " + cause + "\n",
                           r);
  ASSERT_EQ(set.records.size(), 1u);
  const std::string bio = biography(set);
  for (const std::string& line :
       {"FULL LVG: " + custom, "FULL OCCUPATION: " + occupation, "FULL CAUSE OF DEATH: " + cause})
    EXPECT_TRUE(holds(bio, line)) << line << bio;

  const std::string out = exportGedcom(set, {});
  const std::vector<std::string> ann = firstPerson(out);
  for (const std::string& line : {"1 EVEN " + custom, "1 OCCU " + occupation, "2 CAUS " + cause})
    EXPECT_TRUE(has(ann, line)) << line << "\n" << out;
  EXPECT_EQ(out.find("FULL "), std::string::npos) << out;
}

TEST(GedcomFidelity, WhatAFamilyHoldsBeyondItsMarriageGoesToTheBiography) {
  ImportReport r;
  const DataSet set = load(
      "0 @I1@ INDI\n1 NAME Tom /Ashby/\n0 @I2@ INDI\n1 NAME Ann /Reed/\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1850\n2 PLAC Ashby\n2 NOTE By licence\n"
      "1 MARR\n2 DATE 1852\n2 PLAC York\n1 DIV\n2 DATE 1870\n1 ENGA Y\n1 NOTE @N1@\n"
      "0 @N1@ NOTE They kept the mill\n1 CONT together.\n",
      r);
  ASSERT_EQ(set.records.size(), 2u);
  EXPECT_EQ(set.records[0].spouseNumber[0], "2");
  EXPECT_EQ(set.records[0].marriageDate[0], "1850");
  ASSERT_EQ(set.biographies.size(), 1u);
  EXPECT_EQ(set.biographies[0].number, "1");
  EXPECT_EQ(set.biographies[0].lines,
            (std::vector<std::string>{"NOTE ON THE MARRIAGE (WITH #2):", "By licence", "ANOTHER MARRIAGE (WITH #2): 1852, York",
                                      "DIVORCED (WITH #2): 1870", "ENGAGED (WITH #2): Y",
                                      "NOTE ON THE FAMILY (WITH #2):", "They kept the mill", "together."}));
  EXPECT_EQ(r.inBiography.at("DIVORCED"), 1);
  EXPECT_EQ(r.inBiography.at("NOTE ON THE FAMILY"), 1);
  // The family's events and notes go back under the family.
  const std::string out = exportGedcom(set, {});
  const std::size_t fam = out.find("0 @F1@ FAM\n");
  ASSERT_NE(fam, std::string::npos) << out;
  const std::string family = out.substr(fam, out.find("\n0 ", fam + 1) + 1 - fam);
  for (const char* part : {"1 MARR\n2 DATE 1850\n2 PLAC Ashby\n", "1 MARR\n2 DATE 1852\n2 PLAC York\n",
                           "1 DIV\n2 DATE 1870\n", "1 ENGA Y\n"})
    EXPECT_NE(family.find(part), std::string::npos) << part << "\n" << out;
  EXPECT_EQ(out.find("DIVORCED (WITH"), std::string::npos) << out;
  EXPECT_NE(family.find("1 MARR\n2 DATE 1850\n2 PLAC Ashby\n2 NOTE By licence\n"), std::string::npos) << out;
  EXPECT_NE(family.find("1 NOTE They kept the mill\n2 CONT together.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("NOTE ON THE"), std::string::npos) << out;
  // And in again, the same lines.
  ImportReport again;
  EXPECT_EQ(importGedcom(out, again).biographies[0].lines, set.biographies[0].lines);
}

// The first FAM record of a GEDCOM file, its record line included.
std::string firstFamily(const std::string& gedcom) {
  const std::size_t fam = gedcom.find("0 @F1@ FAM\n");
  if (fam == std::string::npos) return {};
  return gedcom.substr(fam, gedcom.find("\n0 ", fam + 1) + 1 - fam);
}

const char* const kCouple = "0 @I1@ INDI\n1 NAME Tom /Ashby/\n0 @I2@ INDI\n1 NAME Ann /Reed/\n";

TEST(GedcomFidelity, AMarriageWithoutADateOrPlaceIsKept) {
  const struct {
    const char* family;  // the FAM record's lines after HUSB and WIFE
    const char* date;    // the marriage date and place stored
    const char* place;
    std::vector<std::string> biography;
    const char* out;  // the FAM record's lines after HUSB and WIFE, as exported
  } cases[] = {
      {"1 MARR Y\n", "MARRIED", "", {}, "1 MARR Y\n"},
      {"1 MARR\n", "MARRIED", "", {}, "1 MARR Y\n"},
      {"1 MARR\n2 TYPE Marriage of Ashby, Tom and Reed, Ann\n", "MARRIED", "", {}, "1 MARR Y\n"},
      {"", "", "", {}, ""},
      {"1 DIV Y\n", "", "", {"DIVORCED (WITH #2): Y"}, "1 DIV Y\n"},
      {"1 MARR\n2 PLAC Ashby\n", "", "Ashby", {}, "1 MARR\n2 PLAC Ashby\n"},
      {"1 MARR\n2 DATE 1850\n", "1850", "", {}, "1 MARR\n2 DATE 1850\n"},
      {"1 MARR Y\n2 NOTE By licence\n",
       "MARRIED",
       "",
       {"NOTE ON THE MARRIAGE (WITH #2):", "By licence"},
       "1 MARR\n2 NOTE By licence\n"},
      {"1 MARR Y\n1 MARR Y\n", "MARRIED", "", {"ANOTHER MARRIAGE (WITH #2): Y"}, "1 MARR Y\n1 MARR Y\n"},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(std::string(kCouple) + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n" + c.family, r);
    ASSERT_EQ(set.records.size(), 2u);
    EXPECT_EQ(set.records[0].spouseNumber[0], "2") << c.family;
    EXPECT_EQ(set.records[0].marriageDate[0], c.date) << c.family;
    EXPECT_EQ(set.records[0].marriagePlace[0], c.place) << c.family;
    std::vector<std::string> bio;
    for (const auto& b : set.biographies) bio.insert(bio.end(), b.lines.begin(), b.lines.end());
    EXPECT_EQ(bio, c.biography) << c.family;
    for (const auto& f : checkDataSet(set, std::vector<int>(set.records.size(), 24)))
      ADD_FAILURE() << c.family << f.kind << ": " << f.what;
    const std::string out = exportGedcom(set, {});
    EXPECT_EQ(firstFamily(out), std::string("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n") + c.out)
        << c.family << out;
    // And in again: the same fields.
    ImportReport again;
    const DataSet back = importGedcom(out, again);
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[0].marriageDate, set.records[0].marriageDate) << c.family;
    EXPECT_EQ(back.records[0].marriagePlace, set.records[0].marriagePlace) << c.family;
  }
}

// Either record of the couple may hold the marriage; a date entered on the
// other one says more than the word that they married.
TEST(GedcomFidelity, AMarriageDateOnEitherRecordWinsOverMarried) {
  for (const bool husbandFirst : {true, false}) {
    ImportReport r;
    DataSet set = load(kCouple, r);
    ASSERT_EQ(set.records.size(), 2u);
    set.records[0].spouseNumber[0] = "2";
    set.records[0].marriageDate[0] = kUndatedMarriage;
    set.records[1].spouseNumber[0] = "1";
    set.records[1].marriageDate[0] = "3 JUN 1850";
    if (!husbandFirst) std::swap(set.records[0], set.records[1]);
    const std::string family = firstFamily(exportGedcom(set, {}));
    EXPECT_NE(family.find("1 MARR\n2 DATE 3 JUN 1850\n"), std::string::npos) << family;
    EXPECT_EQ(family.find("MARR Y"), std::string::npos) << family;
  }
}

// A note under a family's event is a biography line after the event's, and
// goes back under that event.
TEST(GedcomFidelity, NotesOnAFamilysEventsGoBackUnderTheirEvents) {
  const struct {
    const char* family;  // the FAM record's lines after HUSB and WIFE, as exported
    std::vector<std::string> biography;
  } cases[] = {
      {"1 DIV\n2 DATE 1870\n2 NOTE Ended in court\n",
       {"DIVORCED (WITH #2): 1870", "NOTE ON IT (WITH #2):", "Ended in court"}},
      {"1 ENGA Y\n2 NOTE At the fair\n2 NOTE Her father\n3 CONT agreed.\n",
       {"ENGAGED (WITH #2): Y", "NOTE ON IT (WITH #2):", "At the fair", "NOTE ON IT (WITH #2):", "Her father",
        "agreed."}},
      {"1 MARB\n2 DATE 3 MAR 1850\n2 PLAC Ashby\n2 NOTE Read three times\n",
       {"MARRIAGE BANNS (WITH #2): 3 MAR 1850, Ashby", "NOTE ON IT (WITH #2):", "Read three times"}},
      {"1 MARC Y\n2 NOTE Her dowry\n1 MARL Y\n2 NOTE From the bishop\n1 MARS Y\n2 NOTE The farm\n",
       {"MARRIAGE CONTRACT (WITH #2): Y", "NOTE ON IT (WITH #2):", "Her dowry",
        "MARRIAGE LICENCE (WITH #2): Y", "NOTE ON IT (WITH #2):", "From the bishop",
        "MARRIAGE SETTLEMENT (WITH #2): Y", "NOTE ON IT (WITH #2):", "The farm"}},
      {"1 ANUL\n2 DATE 1852\n2 NOTE By Rome\n1 CENS\n2 DATE 1851\n2 NOTE Both at home\n",
       {"ANNULLED (WITH #2): 1852", "NOTE ON IT (WITH #2):", "By Rome", "CENSUS (WITH #2): 1851",
        "NOTE ON IT (WITH #2):", "Both at home"}},
      {"1 EVEN\n2 DATE 1851\n2 NOTE Something\n",
       {"FAMILY EVENT (WITH #2): 1851", "NOTE ON IT (WITH #2):", "Something"}},
      {"1 EVEN\n2 TYPE RESIDENCE\n2 DATE 1851\n2 PLAC Ashby\n2 NOTE At the mill\n",
       {"RESIDENCE (WITH #2): 1851, Ashby", "NOTE ON IT (WITH #2):", "At the mill"}},
      {"1 EVEN\n2 TYPE SEPARATION\n", {"SEPARATION (WITH #2): Y"}},
      {"1 DIV\n2 DATE BET 1869 AND 1870\n2 PLAC York\n", {"DIVORCED (WITH #2): 1869-1870, York"}},
      {"1 ENGA\n2 DATE BEF 23 JUL 1848\n", {"ENGAGED (WITH #2): <23.7.1848"}},
      {"1 MARR\n2 DATE 1850\n1 MARR\n2 DATE 1852\n2 NOTE In York\n",
       {"ANOTHER MARRIAGE (WITH #2): 1852", "NOTE ON IT (WITH #2):", "In York"}},
      {"1 DIV Y\n2 NOTE Of the event\n1 NOTE Of the family\n",
       {"DIVORCED (WITH #2): Y", "NOTE ON IT (WITH #2):", "Of the event",
        "NOTE ON THE FAMILY (WITH #2):", "Of the family"}},
  };
  for (const auto& c : cases) {
    const std::string family = std::string("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n") + c.family;
    ImportReport r;
    const DataSet set = load(std::string(kCouple) + family, r);
    ASSERT_EQ(set.biographies.size(), 1u) << c.family;
    EXPECT_EQ(set.biographies[0].number, "1");
    EXPECT_EQ(set.biographies[0].lines, c.biography) << c.family;
    const std::string out = exportGedcom(set, {});
    EXPECT_EQ(firstFamily(out), family) << out;
    EXPECT_EQ(out.find("NOTE ON"), std::string::npos) << out;
    EXPECT_EQ(out.find("(WITH #"), std::string::npos) << out;
  }
}

// A family with one partner has no spouse slot: its marriage, events and
// notes are lines "(WITH NOBODY NAMED)" of that partner, and go back to the
// family the export makes of the partner and the children.
TEST(GedcomFidelity, AFamilyWithOnePartnerKeepsItsMarriage) {
  const struct {
    const char* family;  // the FAM record, in and out
    const char* number;  // whose biography
    std::vector<std::string> biography;
  } cases[] = {
      {"0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n1 MARR\n2 DATE 1850\n2 PLAC Ashby\n2 NOTE In church\n1 DIV Y\n"
       "1 NOTE Of the family\n",
       "1",
       {"MARRIAGE (WITH NOBODY NAMED): 1850, Ashby", "NOTE ON IT (WITH NOBODY NAMED):", "In church",
        "DIVORCED (WITH NOBODY NAMED): Y", "NOTE ON THE FAMILY (WITH NOBODY NAMED):", "Of the family"}},
      {"0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR Y\n1 MARR\n2 DATE 1860\n",
       "2",
       {"MARRIAGE (WITH NOBODY NAMED): Y", "ANOTHER MARRIAGE (WITH NOBODY NAMED): 1860"}},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(std::string(kCouple) + "0 @I3@ INDI\n1 NAME Kit /Ashby/\n" + c.family, r);
    ASSERT_EQ(set.biographies.size(), 1u) << c.family;
    EXPECT_EQ(set.biographies[0].number, c.number);
    EXPECT_EQ(set.biographies[0].lines, c.biography) << c.family;
    EXPECT_EQ(r.notPlaced.size(), 0u) << r.summary();
    const std::string out = exportGedcom(set, {});
    EXPECT_EQ(firstFamily(out), c.family) << out;
    EXPECT_EQ(out.find("NOBODY"), std::string::npos) << out;
  }
  // Without children the partner alone is no family of the set: the lines stay.
  ImportReport r;
  const DataSet set = load(std::string(kCouple) + "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1850\n", r);
  ASSERT_EQ(set.biographies.size(), 1u);
  EXPECT_EQ(set.biographies[0].lines, std::vector<std::string>{"MARRIAGE (WITH NOBODY NAMED): 1850"});
  const std::string out = exportGedcom(set, {});
  EXPECT_NE(out.find("NOTE MARRIAGE (WITH NOBODY NAMED): 1850\n"), std::string::npos) << out;
  EXPECT_EQ(firstFamily(out), "") << out;
}

// A family line whose partner is no spouse of the person, or whose note has
// no event before it, stays where it is: a note of the person.
TEST(GedcomFidelity, AFamilyLineOfNoFamilyStaysInTheBiography) {
  ImportReport r;
  DataSet set = load(kCouple, r);
  ASSERT_EQ(set.records.size(), 2u);
  set.records[0].spouseNumber[0] = "2";
  set.biographies.push_back(
      {"1", {"SEPARATION (WITH #7): 1860", "NOTE ON IT (WITH #2):", "Nothing before it"}});
  const std::string out = exportGedcom(set, {});
  EXPECT_NE(
      out.find(
          "0 @N1@ NOTE SEPARATION (WITH #7): 1860\n1 CONT NOTE ON IT (WITH #2):\n1 CONT Nothing before it\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(firstFamily(out), "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n") << out;
}

// How a child is its parents' (PEDI): a second parent family's on its
// SECOND PARENTS line, the record's parents' on a line of its own unless by
// birth, and back under the FAMC of each.
TEST(GedcomFidelity, APedigreeStaysWithItsParentFamily) {
  const struct {
    const char* famc;  // the child's lines, in and (but for PEDI birth of the record's parents) out
    const char* father;
    std::vector<std::vector<std::string>> biography;
    const char* out;
  } cases[] = {
      {"1 FAMC @F1@\n2 PEDI birth\n1 FAMC @F2@\n2 PEDI adopted\n",
       "1",
       {{"SECOND PARENTS: FATHER #3, MOTHER #4 (adopted)"}},
       "1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n"},
      {"1 FAMC @F1@\n2 PEDI foster\n1 FAMC @F2@\n",
       "1",
       {{"PEDIGREE: foster"}, {"SECOND PARENTS: FATHER #3, MOTHER #4"}},
       nullptr},
      {"1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F1@\n2 PEDI birth\n",
       "3",
       {{"SECOND PARENTS: FATHER #1, MOTHER #2 (birth)"}, {"PEDIGREE: adopted"}},
       nullptr},
      {"1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI sealed\n",
       "1",
       {{"SECOND PARENTS: FATHER #3, MOTHER #4 (sealed)"}},
       nullptr},
      {"1 FAMC @F1@\n1 FAMC @F2@\n", "1", {{"SECOND PARENTS: FATHER #3, MOTHER #4"}}, nullptr},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(
        "0 @I1@ INDI\n1 NAME Tom /Low/\n1 SEX M\n0 @I2@ INDI\n1 NAME Ann /Low/\n1 SEX F\n"
        "0 @I3@ INDI\n1 NAME Sam /Hart/\n1 SEX M\n0 @I4@ INDI\n1 NAME Eve /Hart/\n1 SEX F\n"
        "0 @I5@ INDI\n1 NAME Kit /Low/\n" +
            std::string(c.famc) +
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 CHIL "
            "@I5@\n",
        r);
    ASSERT_EQ(set.records.size(), 5u);
    EXPECT_EQ(set.records[4].fatherNumber, c.father) << c.famc;
    std::vector<std::vector<std::string>> bio;
    for (const auto& b : set.biographies) bio.push_back(b.lines);
    EXPECT_EQ(bio, c.biography) << c.famc;
    const std::string out = exportGedcom(set, {});
    const std::size_t kit = out.find("0 @I5@ INDI\n");
    ASSERT_NE(kit, std::string::npos) << out;
    std::string links;
    for (std::size_t at = kit; (at = out.find('\n', at) + 1) < out.size() && out.compare(at, 2, "0 ") != 0;) {
      const std::string l = out.substr(at, out.find('\n', at) + 1 - at);
      if (l.rfind("1 FAMC ", 0) == 0 || l.rfind("2 PEDI ", 0) == 0) links += l;
    }
    EXPECT_EQ(links, c.out ? c.out : c.famc) << out;
    EXPECT_EQ(out.find("PEDIGREE"), std::string::npos) << out;
    EXPECT_EQ(out.find("SECOND PARENTS"), std::string::npos) << out;
    // And in again: the same lines.
    ImportReport again;
    std::vector<std::vector<std::string>> back;
    for (const auto& b : importGedcom(out, again).biographies) back.push_back(b.lines);
    EXPECT_EQ(back, c.biography) << c.famc;
  }
}

TEST(GedcomFidelity, AnAtSignIsDoubledInTheFileAndSingleInTheSet) {
  ImportReport r;
  const DataSet set = load("0 @I1@ INDI\n1 NAME A /B/\n1 NOTE Write to anne@@example.org\n1 BIRT\n2 PLAC Inn @@ Ashby\n", r);
  ASSERT_EQ(set.biographies.size(), 1u);
  EXPECT_EQ(set.biographies[0].lines[0], "Write to anne@example.org");
  EXPECT_EQ(set.records[0].birthPlace, "Inn @ Ashby");
  const std::string out = exportGedcom(set, {});
  EXPECT_NE(out.find("NOTE Write to anne@@example.org\n"), std::string::npos) << out;
  EXPECT_TRUE(has(firstPerson(out), "2 PLAC Inn @@ Ashby")) << out;
  EXPECT_TRUE(has(firstPerson(out), "1 NOTE @N1@")) << "links stay single";
}

TEST(GedcomFidelity, AFileWithoutTrailerIsImportedAndToldIncomplete) {
  ImportReport r;
  importGedcom(std::string(kHead) + "0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /", r);
  EXPECT_TRUE(r.incomplete);
  EXPECT_EQ(r.people, 2);
  EXPECT_NE(r.summary().find("the file looks incomplete"), std::string::npos);
  load("0 @I1@ INDI\n1 NAME A /B/\n", r);
  EXPECT_FALSE(r.incomplete);
  EXPECT_EQ(r.summary().find("incomplete"), std::string::npos);
}

// A name and a place of the same text: their spelling is kept when kept is
// given, and then characters were changed; else the biography is empty.
void expectKeptSpelling(const DataSet& set, const ImportReport& r, const char* kept,
                        const std::string& gedcom) {
  const std::string bio = biography(set);
  if (kept) {
    EXPECT_TRUE(holds(bio, std::string("FULL NAME: ") + kept)) << gedcom << bio;
    EXPECT_TRUE(holds(bio, std::string("FULL PLACE OF BIRTH: ") + kept)) << gedcom << bio;
    EXPECT_GT(r.charactersChanged, 0) << gedcom;
  } else {
    EXPECT_TRUE(bio.empty()) << gedcom << bio;
    EXPECT_EQ(r.charactersChanged, 0) << gedcom;
  }
}

TEST(GedcomFidelity, LettersTheCodePageLacksAreWrittenInLatinAndComeBackWhole) {
  const struct {
    const char* gedcom;  // UTF-8
    const char* stored;  // code page 437
    const char* kept;    // the biography's spelling, or nullptr when nothing changed
  } cases[] = {
      {"Hans /R\xC3\xB8nne/", "Ronne Hans", "Hans /R&#xF8;nne/"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD /\xD0\x91\xD0\xB5\xD0\xBB\xD0\xBE\xD0\xB2/", "Belov Ivan",
       "&#x418;&#x432;&#x430;&#x43D; /&#x411;&#x435;&#x43B;&#x43E;&#x432;/"},
      {"/\xCE\x94\xCF\x81\xCE\xAC\xCE\xBC\xCE\xB1/", "Drama", "/&#x394;&#x3C1;&#x3AC;&#x3BC;\xE0/"},
      {"\xC5\x81ukasz /Wa\xC5\x82\xC4\x99sa/", "Walesa Lukasz", "&#x141;ukasz /Wa&#x142;&#x119;sa/"},
      {"Ren\xC3\xA9 /Dub\xC3\xA9/", "Dub\x82 Ren\x82", nullptr},
      {"/\xE7\x8E\x8B/", "Wang", "/&#x738B;/"},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set = load(std::string("0 @I1@ INDI\n1 NAME ") + c.gedcom + "\n1 BIRT\n2 PLAC " + c.gedcom + "\n", r);
    ASSERT_EQ(set.names.size(), 1u);
    std::string name = set.names[0].name;
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string want = c.stored;
    for (auto& ch : want) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(name, want) << c.gedcom;
    EXPECT_EQ(set.names[0].name.find('?'), std::string::npos) << c.gedcom;
    expectKeptSpelling(set, r, c.kept, c.gedcom);
    const std::vector<std::string> out = firstPerson(exportGedcom(set, {}));
    EXPECT_TRUE(has(out, std::string("1 NAME ") + c.gedcom)) << c.gedcom;
    EXPECT_TRUE(has(out, std::string("2 PLAC ") + c.gedcom)) << c.gedcom;
  }
  // A byte of the code page goes out as the character it shows.
  EXPECT_EQ(toCp437("\xCF\x86", GedcomCharset::utf8), "\xED");  // phi
  EXPECT_EQ(cp437ToUtf8Text("\xED"), "\xCF\x86");
  EXPECT_EQ(toCp437("\xC3\xB8", GedcomCharset::utf8), "o");  // o with stroke is not phi
}

// An ANSEL or Latin-1 file: the letters the code page lacks lose their
// marks in the fields (o with stroke is an o, not a '?'), and their
// spelling is kept as a UTF-8 file's is.
TEST(GedcomFidelity, AnAnselOrLatin1FileKeepsItsSpellingToo) {
  const struct {
    const char* charset;
    const char* gedcom;  // in the file's character set
    const char* stored;  // code page 437
    const char* kept;    // the biography's spelling, or nullptr when nothing changed
    const char* out;     // UTF-8
  } cases[] = {
      {"ANSEL", "Hans /R\xB2nne/", "Ronne Hans", "Hans /R&#xF8;nne/", "Hans /R\xC3\xB8nne/"},
      {"ANSEL",
       "\xA1ukasz /Wa\xB1\xF1"
       "esa/",
       "Walesa Lukasz", "&#x141;ukasz /Wa&#x142;&#x119;sa/", "\xC5\x81ukasz /Wa\xC5\x82\xC4\x99sa/"},
      {"ANSEL",
       "Ren\xE2"
       "e /Dub\xE2"
       "e/",
       "Dub\x82 Ren\x82", nullptr, "Ren\xC3\xA9 /Dub\xC3\xA9/"},
      {"ANSEL",
       "Thi /Nguy\xE3\xE2"
       "en/",
       "Nguyen Thi", "Thi /Nguy&#x1EBF;n/", "Thi /Nguy\xE1\xBA\xBFn/"},
      {"ANSEL", "Jan /X\xFF\xFD/", "X Jan", "Jan /X/", "Jan /X/"},  // bytes that are no ANSEL character
      {"ANSEL", "Jan /Sk\xE2q/", "Skq Jan", "Jan /Skq&#x301;/", "Jan /Skq\xCC\x81/"},
      {"ANSI", "Hans /R\xF8nne/", "Ronne Hans", "Hans /R&#xF8;nne/", "Hans /R\xC3\xB8nne/"},
      {"ISO-8859-1", "Ren\xE9 /Dub\xE9/", "Dub\x82 Ren\x82", nullptr, "Ren\xC3\xA9 /Dub\xC3\xA9/"},
      {"ANSI",
       "\x8Aime /Ko\x9E"
       "a/",
       "Koza Sime", "&#x160;ime /Ko&#x17E;a/",
       "\xC5\xA0ime /Ko\xC5\xBE"
       "a/"},
      // A UTF-8 file's letter written as letter and mark is the one letter.
      {"UTF-8", "Ren\x65\xCC\x81 /Dub\x65\xCC\x81/", "Dub\x82 Ren\x82", nullptr, "Ren\xC3\xA9 /Dub\xC3\xA9/"},
      {"LATIN1", "\xD8ystein /\xC5sen/",
       "\x8F"
       "sen Oystein",
       "&#xD8;ystein /\x8F"
       "sen/",
       "\xC3\x98ystein /\xC3\x85sen/"},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet set =
        importGedcom(std::string("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ") + c.charset +
                         "\n0 @I1@ INDI\n1 NAME " + c.gedcom + "\n1 BIRT\n2 PLAC " + c.gedcom + "\n0 TRLR\n",
                     r);
    ASSERT_EQ(set.names.size(), 1u) << c.gedcom;
    EXPECT_EQ(set.names[0].name, c.stored) << c.gedcom;
    expectKeptSpelling(set, r, c.kept, c.gedcom);
    const std::string out = exportGedcom(set, {});
    EXPECT_TRUE(has(firstPerson(out), std::string("1 NAME ") + c.out)) << c.gedcom << "\n" << out;
    EXPECT_TRUE(has(firstPerson(out), std::string("2 PLAC ") + c.out)) << c.gedcom << "\n" << out;
    EXPECT_FALSE(has(firstPerson(out), "1 NOTE @N1@")) << c.gedcom << ": the kept lines went back";
  }
}

}  // namespace
}  // namespace rw::interchange
