// A set's bibliography: its entries as the interchange finds them, and the
// file read with its set and written with a new one.
#include "store/bibliography.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/dataSet.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

TEST(Bibliography, EntriesBeginAtFiveSpacesAndGoOnIndentedFurther) {
  // A title stands at exactly five spaces, and deeper lines join the entry that is open, without
  // their indentation. In the second case the blank line closes Letters, so neither the stray line
  // nor the deeper one has an entry to join. In the third no entry ever opens, and the result is
  // empty.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<BibliographyEntry> entries;
  } cases[] = {
      {"a heading and two entries",
       {"     SOURCES", "", "     Parish registers:", "        burials 1780-1912.", "     Census returns."},
       {{"SOURCES", {}}, {"Parish registers:", {"burials 1780-1912."}}, {"Census returns.", {}}}},
      {"a blank line ends an entry, a line at the margin is none",
       {"     Letters", "", "        stray", "Notes at the margin", "          deeper"},
       {{"Letters", {}}}},
      {"lines indented less or more than an entry begin none", {"  two", "\tone", "        eight"}, {}},
  };
  for (const auto& c : cases) {
    const auto got = bibliographyEntries(c.lines);
    ASSERT_EQ(got.size(), c.entries.size()) << c.what;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].title, c.entries[k].title) << c.what;
      EXPECT_EQ(got[k].more, c.entries[k].more) << c.what;
      // Each entry is written out and parsed again. Two entries, or none, would mean that the
      // writer's indentation does not agree with the reader's.
      EXPECT_EQ(bibliographyEntries(bibliographyLines(got[k])).size(), 1u) << c.what;
    }
  }
  // An entry's blank continuation line would end it: the writer leaves it out.
  EXPECT_EQ(bibliographyLines({"  Title", {"a", "", "b"}}),
            (std::vector<std::string>{"     Title", "        a", "        b"}));
}

TEST(Bibliography, ANewSetHasItsFileOnlyWhenItHasEntries) {
  test::TestPlatform tp;
  DataSet set;
  // The smallest set used here: one name in the index and one record, tied by the number 1. The
  // bibliography is still empty.
  set.names.push_back({"WHITE ROSE", "1", "", ""});
  set.records.resize(1);
  set.records[0].number = "1";
  std::string error;
  ASSERT_TRUE(writeNewDataSet(dataSetNames("PLAIN"), set, "log\n", error)) << error;
  EXPECT_FALSE(tp.fileExists("PLAIN.BBL"));
  EXPECT_TRUE(tp.fileExists("PLAIN.NAM"));

  // The set holds its bibliography as whole lines, indentation included but without line ends. The
  // CR LF is added on writing and taken off on reading, so the list comes back equal.
  set.bibliography = {"     Parish register", "        page 4"};
  ASSERT_TRUE(writeNewDataSet(dataSetNames("WITH"), set, "log\n", error)) << error;
  EXPECT_EQ(tp.readFile("WITH.BBL"), "     Parish register\r\n        page 4\r\n");
  DataSet back;
  ASSERT_TRUE(readDataSet(dataSetNames("WITH"), back, error)) << error;
  EXPECT_EQ(back.bibliography, set.bibliography);
}

}  // namespace
}  // namespace rw
