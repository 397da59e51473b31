// What an event holds beyond its date and place (an age, a cause, an
// agency, a note) is kept in the biography and given back under the event;
// a person's other names are kept there too and given back as names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomImport.h"

namespace rw::interchange {
namespace {

const char* const kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

// One person's events with their details; the burial is an item, the
// second burial a biography line, each with details of its own; the
// occupation and the title, whose values are texts, keep their date and
// place as details too. In the
// order an export writes them (the items by slot), so that the round trip
// gives the same lines in the same order.
const char* const kDetails =
    "0 @A@ INDI\n1 NAME John /Smith/\n2 NOTE Called Jack\n"
    "1 BIRT\n2 DATE 1 JAN 1800\n2 PLAC York\n2 AGNC Parish clerk\n2 ADDR Mill House\n3 CONT Mill Lane\n3 CITY York\n"
    "3 POST YO1\n"
    "1 DEAT\n2 DATE 1870\n2 CAUS Fever\n2 AGE 70\n"
    "1 OCCU Miller\n2 DATE 1851\n2 PLAC York\n2 AGE 23\n"
    "1 BURI\n2 DATE 1870\n2 AGE 70y\n2 NOTE In the churchyard\n"
    "1 TITL Alderman\n2 DATE 1850\n"
    "1 BURI\n2 DATE 1871\n2 PLAC New cemetery\n2 CAUS Moved\n2 AGE 71\n";

std::vector<std::string> blockLines(const DataSet& s, std::size_t k) {
  return k < s.biographies.size() ? s.biographies[k].lines : std::vector<std::string>{};
}

TEST(GedcomEventDetails, AgeCauseAndAgencyAreBiographyLinesOfTheirEvent) {
  ImportReport r;
  const DataSet s = importGedcom(std::string(kHead) + kDetails + "0 TRLR\n", r);
  ASSERT_EQ(s.records.size(), 1u);
  EXPECT_EQ(s.records[0].birthDate, "1 JAN 1800");
  EXPECT_EQ(s.records[0].deathDate, "1870");
  // The person's own block first (what the fields and items lack), then
  // the notes under the name and the burial.
  ASSERT_EQ(s.biographies.size(), 3u);
  EXPECT_EQ(blockLines(s, 0), (std::vector<std::string>{"AGENCY OF BIRTH: Parish clerk",
                                                         "ADDRESS OF BIRTH: Mill House, Mill Lane, York, YO1",
                                                         "AGE AT DEATH: 70",
                                                         "DATE OF OCCUPATION: 1851", "PLACE OF OCCUPATION: York",
                                                         "AGE AT OCCUPATION: 23", "AGE AT BURIED: 70y",
                                                         "DATE OF TITLE: 1850", "BURIED: 1871, New cemetery",
                                                         "CAUSE OF BURIED: Moved", "AGE AT BURIED: 71"}));
  EXPECT_EQ(blockLines(s, 1), std::vector<std::string>{"Called Jack"});
  EXPECT_EQ(blockLines(s, 2), std::vector<std::string>{"In the churchyard"});
  EXPECT_EQ(r.lines.of(LineDestination::notKept), 0) << r.summary();
}

TEST(GedcomEventDetails, TheExportGivesEachDetailBackUnderItsOwnEvent) {
  ImportReport r;
  const DataSet s = importGedcom(std::string(kHead) + kDetails + "0 TRLR\n", r);
  const std::string out = exportGedcom(s, {"1", ""});
  for (const char* part : {"1 BIRT\n2 DATE 1 JAN 1800\n2 PLAC York\n2 AGNC Parish clerk\n"
                           "2 ADDR Mill House, Mill Lane, York, YO1\n",
                           "1 DEAT\n2 DATE 1870\n2 CAUS Fever\n2 AGE 70\n",
                           "1 BURI\n2 DATE 1870\n2 AGE 70y\n",
                           "1 BURI\n2 DATE 1871\n2 PLAC New cemetery\n2 CAUS Moved\n2 AGE 71\n",
                           "1 OCCU Miller\n2 DATE 1851\n2 PLAC York\n2 AGE 23\n", "1 TITL Alderman\n2 DATE 1850\n"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
  // No detail is told twice, as a note beside its event.
  EXPECT_EQ(out.find("AGE AT"), std::string::npos) << out;
  for (const char* label : {"CAUSE OF BURIED", "DATE OF", "PLACE OF"})
    EXPECT_EQ(out.find(label), std::string::npos) << label << "\n" << out;
  // And in again, the same set: the round trip is closed.
  ImportReport again;
  const DataSet back = importGedcom(out, again);
  EXPECT_EQ(back.biographies.size(), s.biographies.size());
  for (std::size_t k = 0; k < s.biographies.size(); ++k) EXPECT_EQ(blockLines(back, k), blockLines(s, k)) << k;
  EXPECT_EQ(exportGedcom(back, {"1", ""}), out);
}

TEST(GedcomEventDetails, ADetailOfAnEventThePersonHasNotStaysANote) {
  DataSet set;
  set.usaDateFormat = "N";
  set.names.push_back({"SMITH JOHN", "1", "", ""});
  PersonRecord p;
  p.number = "1";
  set.records.push_back(p);
  set.biographies.push_back({"1", {"AGE AT DEATH: 70", "AGE AT BURIED: 71", "DATE OF BIRTH: 1800"}});
  set.records[0].birthDate = "1 JAN 1800";
  const std::string out = exportGedcom(set, {"1", ""});
  EXPECT_EQ(out.find("1 DEAT"), std::string::npos) << out;
  // A birth has a date of its own: a line that reads like one is the user's.
  EXPECT_NE(out.find("1 BIRT\n2 DATE 1 JAN 1800\n1 "), std::string::npos) << out;
  EXPECT_NE(out.find("NOTE AGE AT DEATH: 70\n1 CONT AGE AT BURIED: 71\n1 CONT DATE OF BIRTH: 1800\n"),
            std::string::npos)
      << out;
}

TEST(GedcomEventDetails, OtherNamesAndWhatTheNameLacksAreBiographyLinesAndComeBackAsNames) {
  ImportReport r;
  const DataSet s = importGedcom(std::string(kHead) +
                                     "0 @A@ INDI\n1 NAME Mary /Jones/\n2 GIVN Mary\n2 NICK Polly\n2 NPFX Dr.\n1 NAME Mary /Smith/\n2 GIVN Mary\n2 SURN Smith\n"
                                     "1 NAME \xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F /Jones/\n0 TRLR\n",
                                 r);
  ASSERT_EQ(s.names.size(), 1u);
  EXPECT_EQ(s.names[0].name, "Jones Mary");
  EXPECT_EQ(blockLines(s, 0), (std::vector<std::string>{"NICKNAME: Polly", "NAME PREFIX: Dr.", "OTHER NAME: Mary /Smith/",
                                                         "OTHER NAME: &#x41C;&#x430;&#x440;&#x438;&#x44F; /Jones/"}));
  EXPECT_EQ(r.lines.of(LineDestination::notKept), 0) << r.summary();
  const std::string out = exportGedcom(s, {"1", ""});
  EXPECT_NE(out.find("1 NAME Mary /Jones/\n2 NICK Polly\n2 NPFX Dr.\n1 NAME Mary /Smith/\n1 NAME \xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F /Jones/\n"),
            std::string::npos)
      << out;
  for (const char* label : {"OTHER NAME", "NICKNAME", "NAME PREFIX"})
    EXPECT_EQ(out.find(label), std::string::npos) << label << "\n" << out;
}

}  // namespace
}  // namespace rw::interchange
