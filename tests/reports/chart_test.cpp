// Charts: the tidy layout checked on its boxes before anything is drawn
// (no overlaps, parents centred, everyone once, loops ended), and the
// drawings read back as a user's tools read them: pdftotext for the PDF, an
// XML parser for the SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "../../tools/dataSetGenerator.h"
#include "familyFixture.h"
#include "platform/cp437.h"
#include "reports/chartCommand.h"
#include "reports/chartLayout.h"
#include "support/childRun.h"
#include "support/sampleSet.h"
#include "support/testPlatform.h"

namespace rw::reports {
namespace {

using test::FamilyFixture;

// Lays out families with layoutChart and checks the boxes by their places, then has makeChart
// write files and reads those back with outside programs. The options made here fix today at 3
// January 2027, so who counts as living does not change with the clock. expectSound and
// expectCentred follow the links, whose upper and lower ends are indexes into the layout's boxes.
// The layout tests use families built in memory or a generated set, while the file tests share a
// copy of the sample set in the test folder, where the charts are written as well.
ChartOptions chartOf(ChartKind kind, int person, int generations = 8) {
  ChartOptions o;
  o.kind = kind;
  o.person = person;
  o.generations = generations;
  o.today = test::day(2027, 1, 3);
  return o;
}

// Each person's box once, and no box over another.
void expectSound(const ChartLayout& layout, const std::string& what) {
  EXPECT_FALSE(boxesOverlap(layout)) << what;
  std::map<int, int> seen;
  for (const ChartBox& b : layout.boxes) ++seen[b.person];
  for (const auto& [person, count] : seen) EXPECT_EQ(count, 1) << what << ": #" << person;
  // Both ends are checked against the number of boxes before they are used as indexes. A failed
  // ASSERT leaves only this helper, and the test that called it goes on. y grows down the chart,
  // so the upper box must have the smaller one.
  for (const ChartLink& l : layout.links) {
    ASSERT_LT(l.upper, layout.boxes.size());
    ASSERT_LT(l.lower, layout.boxes.size());
    EXPECT_LT(layout.boxes[l.upper].y, layout.boxes[l.lower].y) << what;
  }
}

// A parent's box centred over its children's first and last (descendants),
// a child's over its parents (ancestors).
void expectCentred(const ChartLayout& layout, bool overChildren) {
  // Keyed by the box that must be centred: the parent with its children when overChildren is set,
  // otherwise the child with its parents. Boxes without such links get no entry and are not
  // checked.
  std::map<std::size_t, std::vector<std::size_t>> under;
  for (const ChartLink& l : layout.links)
    overChildren ? under[l.upper].push_back(l.lower) : under[l.lower].push_back(l.upper);
  for (const auto& [box, kids] : under) {
    // The limits start beyond any real place, so the first box sets both. With boxes at 10, 20 and
    // 60 the centre must be 35, halfway between the outermost two, and not their mean of 30. A
    // single box gives lo equal to hi, so the other must stand straight over or under it.
    double lo = 1e18, hi = -1e18;
    for (std::size_t k : kids) {
      lo = std::min(lo, layout.boxes[k].x);
      hi = std::max(hi, layout.boxes[k].x);
    }
    EXPECT_NEAR(layout.boxes[box].x, (lo + hi) / 2, 0.01) << "box of #" << layout.boxes[box].person;
  }
}

TEST(ChartLayoutTest, TreesThatLoopOrMeetThemselvesEndWithEveryoneOnce) {
  // 1's parents are 2 and 3; 2's father is 1 (a loop through bad data);
  // 4 and 5, cousins through 6, married, and their child 7 is 1's father's
  // descendant twice over.
  FamilyFixture f;
  f.add({1, "ONE", "1900", "", 2, 3})
      .add({2, "TWO", "1870", "", 1, 0, {{3, "1895"}}})
      .add({3, "THREE", "1872"})
      .add({6, "SIX", "1800", "", 0, 0})
      .add({8, "EIGHT", "1825", "", 6})
      .add({9, "NINE", "1827", "", 6})
      .add({4, "FOUR", "1850", "", 8, 0, {{5, "1875"}}})
      .add({5, "FIVE", "1852", "", 9})
      .add({7, "SEVEN", "1880", "", 4, 5})
      .add({10, "SELF LOOP", "1900", "", 10, 10});
  const Family family = f.family();
  // The counts hold each person once. Descendants of 1 are 1 and 2, since 2's only child is 1
  // again, and the wife 3 gets no box of her own. Ancestors of 7 are 4, 5, 8, 9 and 6, who is
  // reached by two ways but drawn once, which makes 6 with 7 itself. Person 10, both parents of
  // himself, is a single box.
  struct Case {
    ChartKind kind;
    int person;
    std::size_t boxes;
  } cases[] = {
      {ChartKind::ancestors, 1, 3},   {ChartKind::descendants, 1, 2},  {ChartKind::hourglass, 1, 3},
      {ChartKind::descendants, 6, 6}, {ChartKind::ancestors, 7, 6},    {ChartKind::hourglass, 7, 6},
      {ChartKind::ancestors, 10, 1},  {ChartKind::descendants, 10, 1},
  };
  for (const Case& c : cases) {
    const ChartLayout layout = layoutChart(family, chartOf(c.kind, c.person));
    const std::string what =
        "kind " + std::to_string(static_cast<int>(c.kind)) + " of #" + std::to_string(c.person);
    EXPECT_EQ(layout.boxes.size(), c.boxes) << what;
    expectSound(layout, what);
  }
  // A number that names nobody gives an empty layout.
  EXPECT_TRUE(layoutChart(family, chartOf(ChartKind::ancestors, 99)).boxes.empty());
}

TEST(ChartLayoutTest, GenerationsLivingPeopleAndSides) {
  FamilyFixture f;
  f.add({1, "CHILD", "2000", "", 2, 3})
      .add({2, "FATHER", "1970", "", 4, 5})
      .add({3, "MOTHER", "1972", "", 6, 0})
      .add({4, "FATHERS FATHER", "1900", "1980"})
      .add({5, "FATHERS MOTHER", "1902", "1985"})
      .add({6, "MOTHERS FATHER", "1903", "1990"});
  const Family family = f.family();
  // The person chosen counts as the first generation: two generations are 1, 2 and 3, and a third
  // adds 4, 5 and 6. The mother's mother is not given, so there are 6 boxes and not 7.
  ChartOptions o = chartOf(ChartKind::ancestors, 1, 2);
  EXPECT_EQ(layoutChart(family, o).boxes.size(), 3u);
  o.generations = 3;
  ChartLayout all = layoutChart(family, o);
  ASSERT_EQ(all.boxes.size(), 6u);
  expectCentred(all, false);
  for (const ChartBox& b : all.boxes) {
    // A grandparent takes the side of the parent through whom he is reached, so 4 and 5 go with
    // the father 2, and 6 with the mother 3.
    const ChartSide want = b.person == 1                                       ? ChartSide::self
                           : (b.person == 2 || b.person == 4 || b.person == 5) ? ChartSide::fathers
                                                                               : ChartSide::mothers;
    EXPECT_EQ(b.side, want) << b.person;
  }
  // The living (no death, born within 100 years): names only, or left out.
  o.living = LivingRule::namesOnly;
  const ChartLayout namesOnly = layoutChart(family, o);
  ASSERT_EQ(namesOnly.boxes.size(), 6u);
  for (const ChartBox& b : namesOnly.boxes) {
    // 1, 2 and 3 have no death and were born in 1970 or later, so they are living on the day
    // chartOf sets.
    if (b.person <= 3) {
      EXPECT_EQ(b.lines.size(), 1u) << b.person;
    } else {
      EXPECT_EQ(b.lines.size(), 3u) << b.person;  // name, birth, death
    }
  }
  // Left out, the living parents take their line with them; the person
  // chosen stays, by name.
  o.living = LivingRule::omit;
  // 4, 5 and 6 are dead, but they are reached only through the living 2 and 3, so they go too and
  // one box of six is left.
  const ChartLayout omitted = layoutChart(family, o);
  ASSERT_EQ(omitted.boxes.size(), 1u);
  EXPECT_EQ(omitted.boxes[0].lines, std::vector<std::string>{"CHILD"});
}

TEST(ChartLayoutTest, AThousandDescendantsOfTheGeneratedSetLieTidily) {
  rw::test::TestPlatform tp;
  tools::DataSetOptions gen;
  // The set is written to the test platform's folder and then read by its name alone, so the
  // platform must exist before both steps.
  gen.dir = tp.dir();
  tools::DataSetSummary summary;
  std::string error;
  ASSERT_TRUE(tools::writeDataSet(gen, summary, error)) << error;
  Family family;
  ASSERT_TRUE(readFamily("BIG", family, error)) << error;
  const ChartLayout layout = layoutChart(family, chartOf(ChartKind::descendants, 1, 7));
  EXPECT_GT(layout.boxes.size(), 1000u);
  expectSound(layout, "descendants of #1");
  expectCentred(layout, true);
  // Only soundness is checked here: expectCentred takes the links in one direction, and an
  // hourglass has ancestors on one side of its person and descendants on the other.
  const ChartLayout hourglass = layoutChart(family, chartOf(ChartKind::hourglass, 9000, 8));
  expectSound(hourglass, "hourglass of #9000");
}

class ChartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files must be in the test folder before the family can be read from them. If reading
    // fails, the ASSERT in SetUp keeps the test body from running.
    rw::test::copySampleSet(tp);
    std::string error;
    ASSERT_TRUE(readFamily("SAMPLE", family, error)) << error;
    family.setBase("SAMPLE");
  }
  // The names on the chart's boxes, as the readers give them (UTF-8), counted.
  static std::map<std::string, int> namedLines(const ChartLayout& layout) {
    // Counted and not just collected, so that two people of the same name must be found twice. The
    // first line of a box is the name; the dates after it are left out.
    std::map<std::string, int> out;
    for (const ChartBox& b : layout.boxes)
      for (std::size_t k = 0; k < b.lines.size(); ++k)
        if (k == 0) ++out[platform::cp437ToUtf8(b.lines[k])];
    return out;
  }
  rw::test::TestPlatform tp;
  Family family;
};

TEST_F(ChartFileTest, PdfAndSvgHoldEveryPersonOnceAsText) {
  for (const char* tool : {"pdftotext", "python3"})
    if (!rw::test::onPath(tool)) GTEST_SKIP() << tool << " is missing";
  for (ChartKind kind : {ChartKind::ancestors, ChartKind::descendants, ChartKind::hourglass}) {
    ChartJob job;
    job.options = chartOf(kind, 53, 4);
    if (kind != ChartKind::ancestors) job.options.person = 1;
    // The expected names come from a layout made with the same options that makeChart is given, so
    // chart and expectation cover the same people.
    const std::map<std::string, int> names = namedLines(layoutChart(family, job.options));
    ASSERT_GT(names.size(), 3u);
    for (const char* file : {"CHART.PDF", "CHART.SVG"}) {
      job.output = file;
      const ChartOutcome r = makeChart(family, job);
      ASSERT_TRUE(r.ok) << r.message;
      std::string text;
      if (std::string(file) == "CHART.PDF") {
        text = rw::test::runInFolder({"pdftotext", file, "-"}, tp.dir()).out;
      } else {
        // Parsed as XML; the words of every <title>, one a line.
        const rw::test::ChildRun py = rw::test::runInFolder(
            {"python3", "-c",
             "import sys, xml.etree.ElementTree as E\n"
             "for t in E.parse('CHART.SVG').iter('{http://www.w3.org/2000/svg}title'): print(t.text)\n"},
            tp.dir());
        ASSERT_EQ(py.status, 0) << py.err;
        text = py.out;
      }
      // Only whole lines equal to an expected name are counted, so dates and other words in the
      // output do no harm. A name missing, split over two lines or drawn twice makes the maps
      // differ.
      std::map<std::string, int> found;
      std::istringstream in(text);
      std::string line;
      while (std::getline(in, line))
        if (names.count(line)) ++found[line];
      EXPECT_EQ(found, names) << file << " kind " << static_cast<int>(kind);
    }
  }
  // A page scaled to fit, on the setup's paper across.
  rw::test::ChildRun info = rw::test::runInFolder({"pdfinfo", "CHART.PDF"}, tp.dir());
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos) << info.out;
}

TEST_F(ChartFileTest, WallChartsTileAndBadOutputsAreRefused) {
  ChartJob job;
  job.options = chartOf(ChartKind::descendants, 1, 8);
  job.paging = ChartPaging::wall;
  job.output = "WALL.PDF";
  const ChartOutcome wall = makeChart(family, job);
  ASSERT_TRUE(wall.ok) << wall.message;
  // The text has a blank after the 1, so a count such as 12 would not match it.
  EXPECT_EQ(wall.message.find("on 1 page"), std::string::npos) << wall.message;
  // One name for each ground of refusal: an ending that is no chart format, a file of the set
  // itself, and a device name behind a fitting ending.
  for (const char* bad : {"CHART.TXT", "SAMPLE.GEN", "NUL.PDF"}) {
    job.output = bad;
    const ChartOutcome r = makeChart(family, job);
    EXPECT_FALSE(r.ok) << bad;
  }
  // A refusal must come before anything is written, so the set's file still equals the shared
  // original.
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), rw::test::readFile(rw::test::shareFolder() + "/SAMPLE.GEN"));
  job.output = "NOBODY.PDF";
  job.options.person = 4242;
  EXPECT_FALSE(makeChart(family, job).ok);
  EXPECT_FALSE(tp.fileExists("NOBODY.PDF"));
}

}  // namespace
}  // namespace rw::reports
