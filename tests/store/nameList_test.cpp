#include "store/nameList.h"

#include <gtest/gtest.h>

#include "store/storeTestSupport.h"

namespace rw::test {
namespace {

struct Found {
  std::string number;  // of the first entry the search takes; empty: none
  long after = 0;      // the position after it
  bool operator==(const Found&) const = default;
};

// The names window's search: entries are read until one's name matches
// the text or its number equals it.
Found firstMatch(NameListReader& reader, const std::string& text) {
  NameEntry e;
  while (reader.readEntry(e)) {
    if (namesMatch(text, e.name) == 1 || e.number == text) return {e.number, reader.position()};
  }
  return {"", reader.position()};
}

using NameListTest = StoreTest;

// Skipping toward a number finds what reading every entry finds: with the
// digits in an earlier name, in an earlier entry of the same number, only
// in a birth date, inside a field with a control byte, or nowhere.
TEST_F(NameListTest, SkippingTowardANumberFindsWhatReadingFinds) {
  struct Case {
    std::string index, text, expected;
    bool skipsAhead;  // the reader starts past the first line
  };
  const Case cases[] = {
      {"A|1||\r\nB|2||\r\nC|30||\r\nD|4||\r\n", "30", "30", true},
      {"A|1||\r\nROOM 30|2||\r\nC|30||\r\n", "30", "2", true},
      {"A|1||\r\nB|30|3 MAY 1900|\r\nC|2||\r\nD|30||\r\n", "30", "30", true},
      {"A|1|30 MAY 1900|\r\nB|2||\r\nC|30||\r\n", "30", "30", true},
      {"A|1||\r\nB|3\x01"
       "0||\r\nC|30||\r\n",
       "30", "30", false},
      {"A|1||\r\nB|2||\r\n", "30", "", false},
      {"A|1||\r\nB|2||\r\nC|30||\r\n", "C", "30", false},
      {"30 A|1||\r\nB|2||\r\nC|30||\r\n", "30", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index + " / " + c.text);
    writeNam(c.index);
    NameIndex names;
    NameListReader read, skip;
    read.open(names);
    const Found reading = firstMatch(read, c.text);
    skip.open(names);
    skip.skipToward(c.text);
    EXPECT_EQ(skip.position() > 0, c.skipsAhead);
    const Found skipping = firstMatch(skip, c.text);
    EXPECT_EQ(skipping, reading);
    EXPECT_EQ(skipping.number, c.expected);
  }
}

TEST_F(NameListTest, SkippingNeedsTheCacheWithItsIndex) {
  writeNam("A|1||\r\nB|2||\r\nC|30||\r\n");
  for (Lookup l : {Lookup::plain, Lookup::scanned}) {
    useLookup(l);
    NameIndex names;
    NameListReader reader;
    reader.open(names);
    reader.skipToward("30");
    EXPECT_EQ(reader.position(), 0) << lookupName(l);
    EXPECT_EQ(firstMatch(reader, "30").number, "30");
  }
}

}  // namespace
}  // namespace rw::test
