// A real peer: Gramps reads what kinport writes, and kinport reads what
// Gramps writes. Gramps runs headless with a HOME of the test's own, so that
// its databases live and die with the test folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "store/dataSet.h"
#include "support/childRun.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

// Passes GEDCOM files between kinport's own code and an installed Gramps, in both directions. One
// test exports two data file sets, lets Gramps import them and compares the head counts of its
// summary report with the exporter's. The other gives Gramps a small written-out family, imports
// what Gramps exports and then writes it out again. Both work through gramps(), which starts a new
// child process per call, so the Gramps database on disk is what links a -C call to the later -O
// call. Where the program is not on the path, the tests skip themselves.
bool grampsInstalled() { return rw::test::onPath("gramps"); }

// gramps with args in the test folder; its output (both streams) comes back.
std::string gramps(const rw::test::TestPlatform& tp, const std::string& args, int* status = nullptr) {
  // An existing folder is left as it is, so a second call in the same test finds the database that
  // the first one made.
  std::filesystem::create_directories(tp.dir() + "/home");
  std::vector<std::string> argv{"gramps"};
  for (auto& w : rw::test::words(args)) argv.push_back(w);
  const rw::test::ChildRun r =
      rw::test::runInFolder(argv, tp.dir(), {"HOME=" + tp.dir() + "/home", "LANG=C.UTF-8"});
  // A caller that passes no status learns of a failed run only from the returned text or from the
  // files it expected.
  if (status) *status = r.status;
  return r.out + r.err;
}

// "Number of individuals: N" and the like from Gramps' summary report.
int summaryCount(const std::string& report, const std::string& label) {
  // For "Number of individuals: 60" the label has 21 characters and ": " two more, so atoi starts
  // at the 6. A label that is not found gives -1, which cannot be mistaken for a count; a label
  // without digits after it gives 0.
  const auto at = report.find(label + ": ");
  return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + label.size() + 2);
}

// What Gramps' GEDCOM of a tree tells of it, to set two readings side by
// side: records by kind, people with each kind of fact, sexes, names with
// a '?', and the years of the people's and families' event dates.
struct TreeFigures {
  std::map<std::string, int> count;
  std::multiset<std::string> years;
};

TreeFigures figuresOf(const std::string& gedcom) {
  TreeFigures f;
  std::string kind, event;
  std::set<std::string> facts;
  const auto endRecord = [&] {
    if (kind == "INDI")
      for (const std::string& t : facts) ++f.count["people with " + t];
    // A marriage needs both partners in the data files: a spouse slot holds it.
    if (kind == "FAM" && facts.count("MARR") && facts.count("HUSB") && facts.count("WIFE"))
      ++f.count["couples with MARR"];
    facts.clear();
  };
  std::size_t at = 0;
  while (at < gedcom.size()) {
    std::size_t nl = gedcom.find('\n', at);
    if (nl == std::string::npos) nl = gedcom.size();
    std::string line = gedcom.substr(at, nl - at);
    at = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "0 ") == 0) {
      endRecord();
      kind = line.substr(line.rfind(' ') + 1);
      ++f.count[kind + " records"];
    } else if (line.compare(0, 2, "1 ") == 0) {
      event = line.substr(2, line.find(' ', 2) - 2);
      facts.insert(event);
      if (kind == "INDI") {
        if (event == "SEX") ++f.count[line];
        if (event == "NAME" && line.find('?') != std::string::npos) ++f.count["names with ?"];
      }
      if (kind == "FAM" && event == "MARR") ++f.count["families with MARR"];
    } else if (kind == "INDI" && event == "FAMC" && line.compare(0, 7, "2 PEDI ") == 0) {
      ++f.count["FAMC with " + line.substr(2)];
    } else if (line.compare(0, 7, "2 DATE ") == 0 && (kind == "INDI" || kind == "FAM") &&
               (event == "BIRT" || event == "DEAT" || event == "BURI" || event == "MARR")) {
      std::string digits;
      for (char c : line.substr(7) + " ") {
        if (c >= '0' && c <= '9') {
          digits.push_back(c);
          continue;
        }
        if (digits.size() >= 3) f.years.insert(event + " " + digits);
        digits.clear();
      }
    }
  }
  endRecord();
  return f;
}

std::string exampleTree() {
  const std::string path = "/usr/share/doc/gramps/example/gramps/example.gramps";
  return std::filesystem::exists(path) ? path : "";
}

TEST(GrampsPeer, ReadsTheExportedSampleAndGeneratedSetsWithoutErrors) {
  if (!grampsInstalled()) GTEST_SKIP() << "gramps is not installed (Debian package gramps)";
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  test::copySample(tp);
  ASSERT_TRUE(test::makeBigSet(tp));
  for (const char* base : {"SAMPLE", "BIG"}) {
    const std::string ged = std::string(base) + ".GED";
    ASSERT_TRUE(exportDataSet(base, ged).ok);
    // The set is read back and exported a second time only to fill counts; the result of that
    // export is not used.
    DataSet set;
    std::string error;
    ASSERT_TRUE(readDataSet(dataSetNames(base), set, error));
    ExportCounts counts;
    exportGedcom(set, {"1", ""}, &counts);

    int status = 0;
    // The base names the data file set, the GEDCOM file and the Gramps tree alike, so SAMPLE and
    // BIG land in separate trees and their counts cannot add up.
    const std::string log = gramps(tp, std::string("-C ") + base + " -i " + ged, &status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("GEDCOM import report: No errors detected"), std::string::npos) << base << "\n" << log;
    // Gramps names the report file as given only with its own extension.
    const std::string report = tp.path(std::string(base) + "-summary.txt");
    gramps(tp, std::string("-O ") + base + " -a report -p name=summary,of=" + report + ",off=txt");
    const std::string summary = rw::test::readFile(report);
    EXPECT_EQ(summaryCount(summary, "Number of individuals"), counts.people) << summary;
    EXPECT_EQ(summaryCount(summary, "Number of families"), counts.families) << summary;
    // The checks above show only that Gramps and the exporter agree. This one ties the count to
    // the name index, so a person dropped during export is noticed too.
    EXPECT_EQ(counts.people, static_cast<int>(set.names.size()));
  }
}

TEST(GrampsPeer, AFamilyExportedByGrampsComesInFieldByField) {
  if (!grampsInstalled()) GTEST_SKIP() << "gramps is not installed (Debian package gramps)";
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  tp.writeFile(
      "FAMILY.GED",
      "0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Jonas /Ashworth/\n1 SEX M\n1 BIRT\n2 DATE 3 FEB 1821\n2 PLAC Old Mill\n"
      "1 DEAT\n2 DATE ABT 1889\n2 PLAC Harrow Cross\n1 OCCU Miller\n1 NOTE Took over the mill in 1843.\n"
      "0 @I2@ INDI\n1 NAME Ren\xC3\xA9\x65 /Dub\xC3\xA9/\n1 SEX F\n1 BIRT\n2 DATE BET 1837 AND 1838\n"
      "2 PLAC Val-Saint-Marc\n1 RELI Roman Catholic\n"
      "0 @I3@ INDI\n1 NAME William /Ashworth/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1869\n2 PLAC "
      "\xC5\x81\xC3\xB3\x64\xC5\xBA\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 19 JUN 1868\n2 PLAC Harrow Cross\n"
      "0 TRLR\n");
  std::string log = gramps(tp, "-C FAMILY -i FAMILY.GED");
  log += gramps(tp, "-O FAMILY -e FROMGRAMPS.GED");
  ASSERT_NE(tp.readFile("FROMGRAMPS.GED").find("1 SOUR Gramps"), std::string::npos) << log;

  const JobResult r = importGedcomFile("FROMGRAMPS.GED", "FAM");
  ASSERT_TRUE(r.ok) << r.message;
  DataSet set;
  std::string error;
  ASSERT_TRUE(readDataSet(dataSetNames("FAM"), set, error));
  ASSERT_EQ(set.names.size(), 3u);
  const struct {
    const char* name;
    const char* number;
    const char* birthDate;
  } names[] = {{"Ashworth Jonas", "1", "3 FEB 1821"},
               {"Dub\x82 Ren\x82\x65", "2", "1837-1838"},
               {"Ashworth William", "3", "12 MAR 1869"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(set.names[k].name, names[k].name);
    EXPECT_EQ(set.names[k].number, names[k].number);
    EXPECT_EQ(set.names[k].birthDate, names[k].birthDate);
  }
  const PersonRecord& jonas = set.records[0];
  EXPECT_EQ(jonas.birthPlace, "Old Mill");
  EXPECT_EQ(jonas.deathDate, "ABT 1889");
  EXPECT_EQ(jonas.deathPlace, "Harrow Cross");
  EXPECT_EQ(jonas.spouseNumber[0], "2");
  EXPECT_EQ(jonas.marriageDate[0], "19 JUN 1868");
  EXPECT_EQ(jonas.marriagePlace[0], "Harrow Cross");
  EXPECT_EQ(jonas.item[1], "Miller");
  EXPECT_EQ(set.itemHeading[1], "OCCUPATION");
  EXPECT_EQ(set.records[1].birthPlace, "Val-Saint-Marc");
  EXPECT_EQ(set.records[1].item[2], "Roman Catholic");
  EXPECT_EQ(set.records[2].fatherNumber, "1");
  EXPECT_EQ(set.records[2].motherNumber, "2");
  EXPECT_EQ(set.records[2].birthPlace, "L\xA2\x64z");
  // The place's letters that the code page lacks: its whole spelling in the biography.
  ASSERT_EQ(set.biographies.size(), 2u);
  const auto blockOf = [&set](const char* number) -> std::vector<std::string> {  // its first line
    for (const auto& b : set.biographies)
      if (b.number == number) return {b.lines.begin(), b.lines.begin() + (b.lines.empty() ? 0 : 1)};
    return {};
  };
  EXPECT_EQ(blockOf("1"), std::vector<std::string>{"Took over the mill in 1843."});
  EXPECT_EQ(blockOf("3"), std::vector<std::string>{"FULL PLACE OF BIRTH: &#x141;\xA2\x64&#x17A;"});
  EXPECT_NE(r.message.find("2 characters not in code page 437 were changed"), std::string::npos) << r.message;

  // Out again: every person, family, date and place the formats held.
  ASSERT_TRUE(exportDataSet("FAM", "AGAIN.GED").ok);
  std::string again = tp.readFile("AGAIN.GED");
  std::erase(again, '\r');  // written with CR LF line ends
  for (const char* part : {"1 NAME Jonas /Ashworth/\n1 SEX M\n1 BIRT\n2 DATE 3 FEB 1821\n2 PLAC Old Mill\n1 "
                           "DEAT\n2 DATE ABT 1889\n"
                           "2 PLAC Harrow Cross\n1 OCCU Miller\n",
                           "1 NAME Ren\xC3\xA9\x65 /Dub\xC3\xA9/\n1 SEX F\n1 BIRT\n2 DATE BET 1837 AND "
                           "1838\n2 PLAC Val-Saint-Marc\n"
                           "1 RELI Roman Catholic\n",
                           "1 NAME William /Ashworth/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1869\n2 PLAC \xC5\x81\xC3\xB3\x64\xC5\xBA\n",
                           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 19 JUN 1868\n2 "
                           "PLAC Harrow Cross\n",
                           "0 @N1@ NOTE Took over the mill in 1843.\n"})
    EXPECT_NE(again.find(part), std::string::npos) << part << "\n" << again;
}

// Gramps' example tree and its sample.ged, as Gramps writes them in GEDCOM,
// imported, exported and read back by Gramps: what Gramps reads the second
// time is what it read the first.
TEST(GrampsPeer, GrampsOwnTreesComeBackAsTheyWent) {
  if (!grampsInstalled()) GTEST_SKIP() << "gramps is not installed (Debian package gramps)";
  const std::string example = exampleTree();
  const std::string sample = "/usr/share/doc/gramps/example/gedcom/sample.ged";
  if (example.empty() || !std::filesystem::exists(sample)) GTEST_SKIP() << "gramps' examples are not installed";
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  const struct {
    const char* base;
    std::string source;
  } trees[] = {{"EX", example}, {"SAMP", sample}};
  for (const auto& tree : trees) {
    const std::string base = tree.base;
    // Gramps' own GEDCOM of the tree: the reading to compare with.
    std::string log = gramps(tp, "-y -C " + base + "G -i " + tree.source);
    log += gramps(tp, "-O " + base + "G -e " + base + "1.GED");
    const std::string first = tp.readFile(base + "1.GED");
    ASSERT_NE(first.find("0 TRLR"), std::string::npos) << log;

    const JobResult in = importGedcomFile(base + "1.GED", base);
    ASSERT_TRUE(in.ok) << in.message;
    EXPECT_FALSE(in.incomplete);
    // The log counts every line of the file, and the set holds what it says.
    test::expectSummaryIsTheSet(first, base, in);
    std::cout << in.message << "\n";
    const JobResult check = checkDataSetFiles(base);
    EXPECT_TRUE(check.ok) << check.message;
    ASSERT_TRUE(exportDataSet(base, base + "2.GED").ok);
    int status = 0;
    log = gramps(tp, "-y -C " + base + "K -i " + base + "2.GED", &status);
    EXPECT_NE(log.find("GEDCOM import report: No errors detected"), std::string::npos) << base << "\n" << log;
    gramps(tp, "-O " + base + "K -e " + base + "3.GED");
    const TreeFigures before = figuresOf(first), after = figuresOf(tp.readFile(base + "3.GED"));
    for (const char* what :
         {"INDI records", "FAM records", "1 SEX M", "1 SEX F", "people with BIRT", "people with DEAT",
          "people with BURI", "people with TITL", "names with ?", "SOUR records", "families with MARR",
          "couples with MARR", "FAMC with PEDI adopted", "FAMC with PEDI foster", "FAMC with PEDI sealed"}) {
      const auto count = [what](const TreeFigures& f) {
        const auto it = f.count.find(what);
        return it == f.count.end() ? 0 : it->second;
      };
      EXPECT_EQ(count(after), count(before)) << base << ": " << what;
    }
    EXPECT_GT(before.count.at("INDI records"), 0);
    // The figures themselves, for whoever reads the test's output.
    for (const auto& [what, n] : after.count)
      std::cout << base << " " << what << ": " << n << " (Gramps' first reading: "
                << (before.count.count(what) ? before.count.at(what) : 0) << ")\n";
    std::cout << base << " years: " << after.years.size() << " (first reading: " << before.years.size() << ")\n";
    EXPECT_EQ(after.years, before.years) << base << ": the years of births, deaths, burials and marriages";
  }
}

}  // namespace
}  // namespace rw::interchange
