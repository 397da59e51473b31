#include "entry/fieldPairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/fieldTable.h"

namespace rw::testing {
namespace {

FieldSpec entry(FieldUse use, int size) { return {10, 5, static_cast<std::int16_t>(size), 0, 0, use}; }

// The pair under the cursor is found by what the entries hold: a text of a
// name's width before a number is no pair, a narrower name before a wider
// number is one, and the end entry never completes a pair.
const FieldTable kTable = {
    entry(FieldUse::name, kNameFieldSize),
    entry(FieldUse::number, kNumberFieldSize),  // 0, 1: a pair
    entry(FieldUse::text, kNameFieldSize),
    entry(FieldUse::number, kNumberFieldSize),  // 2, 3: none
    entry(FieldUse::name, 21),
    entry(FieldUse::number, 9),                 // 4, 5: a pair
    entry(FieldUse::number, kNumberFieldSize),  // 6: after a number
    entry(FieldUse::name, kNameFieldSize),      // 7: before the end
    kTableEnd,
};

TEST(PairNameEntry, GoesByWhatTheEntriesHold) {
  // Entries -1 to 9: before the table, the eight entries, the end entry and past it.
  const std::vector<int> want = {-1, 0, 0, -1, -1, 4, 4, -1, -1, -1, -1};
  for (int field = -1; field + 1 < static_cast<int>(want.size()); ++field)
    EXPECT_EQ(pairNameEntry(kTable, field), want[static_cast<std::size_t>(field + 1)]) << "entry " << field;
}

TEST(CopyPair, CopiesThePairOfEitherEntryAndNothingElse) {
  std::vector<std::string> values = {"A", "1", "B", "2", "C", "3", "4", "D"};
  FieldBuffers buffers;
  for (std::string& v : values) buffers.push_back(&v);
  std::string name = "KEPT", number = "KEPT";
  EXPECT_TRUE(copyPair(kTable, buffers, 5, name, number));
  EXPECT_EQ(name, "C");
  EXPECT_EQ(number, "3");
  for (const int field : {2, 3, 6, 7}) {
    name = number = "KEPT";
    EXPECT_FALSE(copyPair(kTable, buffers, field, name, number)) << "entry " << field;
    EXPECT_EQ(name, "KEPT");
    EXPECT_EQ(number, "KEPT");
  }
}

}  // namespace
}  // namespace rw::testing
