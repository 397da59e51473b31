// Text for an 80-column page: long lines broken at blanks, and every
// report of the SAMPLE set within 80 printed columns.
#include <gtest/gtest.h>

#include "reports/familyModel.h"
#include "reports/reportDocument.h"
#include "reports/reportText.h"
#include "support/sampleSet.h"

namespace rw::reports {
namespace {

TEST(ReportText, LongLinesBreakAtBlanks) {
  const std::string word(90, 'W');
  // The third case needs 75 + 1 + 10 = 86 columns, so it breaks at the blank, which is dropped. A
  // word with no blank is cut at column 80. In the last case the indent of 50 comes out as 40,
  // which leaves 40 columns for text: 40 of the b's, then the other 30 with " c".
  const struct {
    std::string line;
    std::size_t indent;
    std::string expected;
  } cases[] = {
      {"short", 4, "short\n"},
      {std::string(80, 'x'), 4, std::string(80, 'x') + "\n"},
      {std::string(75, 'a') + " bbbbbbbbbb", 4, std::string(75, 'a') + "\n    bbbbbbbbbb\n"},
      {word, 2, std::string(80, 'W') + "\n  " + std::string(10, 'W') + "\n"},
      {std::string(70, 'a') + " " + std::string(70, 'b') + " c", 50,
       std::string(70, 'a') + "\n" + std::string(40, ' ') + std::string(40, 'b') + "\n" + std::string(40, ' ') +
           std::string(30, 'b') + " c\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped(c.line, c.indent), c.expected) << c.line;
}

// The printed width of a document line: markup pairs print nothing.
std::size_t printedWidth(const std::string& line) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    // A '~' that ends the line has no partner and counts as one column; "a~Xb" counts as two.
    if (line[k] == '~' && k + 1 < line.size()) {
      // Together with the loop's own step this passes both characters of the pair.
      ++k;
      continue;
    }
    ++n;
  }
  return n;
}

TEST(ReportText, EveryReportOfTheSampleSetFitsEightyColumns) {
  rw::test::TestPlatform tp;
  rw::test::copySampleSet(tp);
  Family family;
  std::string error;
  // Without a family the loops below would check nothing useful, so a failed read ends the test
  // here.
  ASSERT_TRUE(readFamily("SAMPLE", family, error)) << error;
  for (const ReportName& r : kReportNames) {
    for (int person : {1, 9, 53, 60}) {
      ReportOptions o;
      o.kind = r.kind;
      o.person = person;
      o.other = 44;
      o.generations = kMaxGenerations;
      o.biographies = o.references = o.addresses = true;
      o.today = 740000;
      const std::string doc = reportDocument(family, o);
      // The newline is left out of the measured line: "a\nb\n" gives "a" at 0 and "b" at 2, and
      // the search from 4 ends the loop.
      for (std::size_t at = 0, nl; (nl = doc.find('\n', at)) != std::string::npos; at = nl + 1)
        EXPECT_LE(printedWidth(doc.substr(at, nl - at)), kPageWidth) << r.word << " of #" << person << ": "
                                                                     << doc.substr(at, nl - at);
    }
  }
}

}  // namespace
}  // namespace rw::reports
