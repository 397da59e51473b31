// Reading a whole data file set: a new set reads as empty until its first
// save writes the name index and the person file; a set of no files is an
// error that names the name index.
#include <gtest/gtest.h>

#include <string>

#include "store/dataSet.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

TEST(DataSetRead, ANewSetBeforeItsFirstSaveReadsAsEmpty) {
  const struct {
    const char* what;
    bool withSettings, withNames, withPeople;
    bool read;
    std::size_t names, records;
    const char* error;
  } cases[] = {
      {"no file at all", false, false, false, false, 0, 0, "cannot open the name index SMITH.NAM"},
      {"only its .DAT, as the setup made it", true, false, false, true, 0, 0, ""},
      {"a name saved, no record yet", true, true, false, true, 1, 0, ""},
      {"a name saved, without a .DAT", false, true, false, true, 1, 0, ""},
      {"both files", true, true, true, true, 1, 1, ""},
  };
  for (const auto& c : cases) {
    test::TestPlatform tp;
    if (c.withSettings) tp.writeFile("SMITH.DAT", "OCCUPATION\r\n");
    if (c.withNames) tp.writeFile("SMITH.NAM", "WHITE ROSE|1|\r\n");
    if (c.withPeople) tp.writeFile("SMITH.GEN", "1|3 FEB 1821|OLD MILL||||||||||||||||||||\r\n");
    DataSet set;
    std::string error;
    EXPECT_EQ(readDataSet(dataSetNames("SMITH"), set, error).ok(), c.read) << c.what << ": " << error;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(set.names.size(), c.names) << c.what;
    EXPECT_EQ(set.records.size(), c.records) << c.what;
  }
}

}  // namespace
}  // namespace rw
