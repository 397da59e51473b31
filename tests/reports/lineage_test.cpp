// Who stands where: pedigree chart places, ancestor numbers through a
// cousin marriage, descendant numbers, and walks over data that loops.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/lineage.h"
#include "reports/pedigreeChart.h"
#include "reports/reportDocument.h"

namespace rw::reports::test {
namespace {

// Six generations in which every person's number is his ancestor number
// from person 1: the father of n is 2n, the mother 2n + 1.
FamilyFixture fullTree(int generations) {
  FamilyFixture f;
  const int last = (1 << generations) - 1;
  for (int n = 1; n <= last; ++n) {
    const bool hasParents = 2 * n + 1 <= last;
    f.add({n, "PERSON N" + std::to_string(n), "", "", hasParents ? 2 * n : 0, hasParents ? 2 * n + 1 : 0});
  }
  return f;
}

TEST(PedigreeChart, PlacesOnTheFirstAndSecondCharts) {
  const Family family = fullTree(6).family();
  const std::vector<PedigreeChart> charts = pedigreeCharts(family, 1, 6);
  // Chart 1 holds ancestors 1 to 15; each person of its last column with
  // parents goes on, in place order, on charts 2 to 9.
  ASSERT_EQ(charts.size(), 9u);
  for (int place = 1; place <= kChartPlaces; ++place) EXPECT_EQ(charts[0].person[place], place) << place;
  for (int place = 8; place <= 15; ++place) EXPECT_EQ(charts[0].continued[place], place - 6) << place;
  // Chart 2 starts with ancestor 8: its place p holds 8's ancestor p.
  const struct {
    int place, person;
  } second[] = {{1, 8}, {2, 16}, {3, 17}, {4, 32}, {5, 33}, {6, 34}, {7, 35}, {8, 0}, {15, 0}};
  EXPECT_EQ(charts[1].fromChart, 1);
  EXPECT_EQ(charts[1].fromPlace, 8);
  EXPECT_EQ(charts[1].firstGeneration, 4);
  for (const auto& c : second) EXPECT_EQ(charts[1].person[c.place], c.person) << c.place;
  EXPECT_EQ(charts[8].person[1], 15);
  EXPECT_EQ(charts[8].person[2], 30);
}

TEST(PedigreeChart, GenerationsDecideTheFurtherCharts) {
  const Family family = fullTree(6).family();
  EXPECT_EQ(pedigreeCharts(family, 1, 4).size(), 1u);
  EXPECT_EQ(pedigreeCharts(family, 1, 2).size(), 1u);
  const std::string doc = pedigreeDocument(family, [] {
    ReportOptions o;
    o.person = 1;
    o.generations = 6;
    return o;
  }());
  EXPECT_NE(doc.find("#8 on chart 2"), std::string::npos) << doc;
  EXPECT_NE(doc.find("CHART 9~b   continued from chart 1, place 15"), std::string::npos) << doc;
  EXPECT_NE(doc.find("INDEX OF CHARTS"), std::string::npos);
  // The bracket in code page 437 line characters, within 80 columns.
  EXPECT_NE(doc.find("\xDA\xC4PERSON N2"), std::string::npos) << doc;
  for (std::size_t at = 0, nl; (nl = doc.find('\n', at)) != std::string::npos; at = nl + 1)
    EXPECT_LE(nl - at, 80u) << doc.substr(at, nl - at);
}

// Parents 2 and 3 are first cousins: 4 (the father's father) and 7 (the
// mother's mother) are brother and sister, children of 10 and 11.
FamilyFixture cousinMarriage() {
  FamilyFixture f;
  f.add({1, "CHILD ONE", "", "", 2, 3})
      .add({2, "FATHER TWO", "", "", 4, 5})
      .add({3, "MOTHER THREE", "", "", 6, 7})
      .add({4, "GRAND FOUR", "", "", 10, 11})
      .add({5, "GRAND FIVE"})
      .add({6, "GRAND SIX"})
      .add({7, "GRAND SEVEN", "", "", 10, 11})
      .add({10, "GREAT TEN"})
      .add({11, "GREAT ELEVEN"});
  return f;
}

TEST(AncestorList, NumbersThroughACousinMarriage) {
  const Family family = cousinMarriage().family();
  const struct {
    std::uint64_t number;
    int generation, person;
    std::uint64_t see;
  } expected[] = {{1, 1, 1, 0}, {2, 2, 2, 0},  {3, 2, 3, 0},  {4, 3, 4, 0},   {5, 3, 5, 0},  {6, 3, 6, 0},
                  {7, 3, 7, 0}, {8, 4, 10, 0}, {9, 4, 11, 0}, {14, 4, 10, 8}, {15, 4, 11, 9}};
  const std::vector<AncestorEntry> got = ancestorEntries(family, 1, 10);
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].number, expected[k].number) << k;
    EXPECT_EQ(got[k].generation, expected[k].generation) << k;
    EXPECT_EQ(got[k].person, expected[k].person) << k;
    EXPECT_EQ(got[k].see, expected[k].see) << k;
  }
  const std::string doc = ancestorDocument(family, optionsFor(ReportKind::ancestors, 1));
  EXPECT_NE(doc.find("14.     GREAT TEN (#10)  see 8"), std::string::npos) << doc;
  EXPECT_EQ(ancestorEntries(family, 1, 2).size(), 3u);
}

TEST(DescendantList, NumbersFollowTheGenOrderOfChildren) {
  FamilyFixture f;
  // Child 3 stands before child 2 in the person file, so 3 is 1.1.
  f.add({1, "ROOT ONE", "", "", 0, 0, {{9, "1 MAY 1900"}}})
      .add({9, "WIFE NINE"})
      .add({3, "SON THREE", "", "", 1, 9})
      .add({2, "SON TWO", "", "", 1, 9})
      .add({4, "GRANDSON FOUR", "", "", 2})
      .add({5, "GRANDSON FIVE", "", "", 3})
      .add({6, "GRANDSON SIX", "", "", 3})
      .add({7, "GREAT SEVEN", "", "", 0, 6});
  const Family family = f.family();
  const struct {
    const char* number;
    int generation, person;
  } expected[] = {{"1", 1, 1}, {"1.1", 2, 3}, {"1.1.1", 3, 5}, {"1.1.2", 3, 6}, {"1.1.2.1", 4, 7},
                  {"1.2", 2, 2}, {"1.2.1", 3, 4}};
  const std::vector<DescendantEntry> got = descendantEntries(family, 1, 10);
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].number, expected[k].number) << k;
    EXPECT_EQ(got[k].generation, expected[k].generation) << k;
    EXPECT_EQ(got[k].person, expected[k].person) << k;
  }
  EXPECT_EQ(descendantEntries(family, 1, 2).size(), 3u);  // to the depth asked
  const std::string doc = descendantDocument(family, optionsFor(ReportKind::descendants, 1));
  EXPECT_NE(doc.find("sp. WIFE NINE (#9)  m. 1 MAY 1900"), std::string::npos) << doc;
  EXPECT_NE(doc.find("4        1.1.2.1  GREAT SEVEN (#7)"), std::string::npos) << doc;
}

TEST(LoopsInTheData, EveryWalkEnds) {
  // 1 is his own grandfather; 5 is his own father.
  FamilyFixture f;
  f.add({1, "LOOP ONE", "", "", 2}).add({2, "LOOP TWO", "", "", 3}).add({3, "LOOP THREE", "", "", 1});
  f.add({5, "SELF FIVE", "", "", 5});
  const Family family = f.family();
  const std::vector<AncestorEntry> up = ancestorEntries(family, 1, 15);
  ASSERT_EQ(up.size(), 4u);
  EXPECT_EQ(up[3].number, 8u);
  EXPECT_EQ(up[3].see, 1u);
  const std::vector<DescendantEntry> down = descendantEntries(family, 1, 15);
  ASSERT_EQ(down.size(), 4u);
  EXPECT_EQ(down[3].see, "1");
  EXPECT_EQ(family.find(5)->father, 0) << "his own father is not followed";
  // A loop on the charts points back at a chart already made.
  const std::vector<PedigreeChart> charts = pedigreeCharts(family, 1, 15);
  EXPECT_LE(charts.size(), 4u);
  for (ReportKind kind : {ReportKind::pedigree, ReportKind::ancestors, ReportKind::descendants,
                          ReportKind::looseEnds, ReportKind::relationship, ReportKind::group, ReportKind::person}) {
    ReportOptions o = optionsFor(kind, 1);
    o.other = 5;
    o.generations = 15;
    EXPECT_FALSE(reportDocument(family, o).empty());
  }
}

}  // namespace
}  // namespace rw::reports::test
