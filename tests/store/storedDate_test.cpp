// The set's one reader of free-text dates: the short signs and dates in prose.
#include "store/storedDate.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

// A month or day of 0 in the expected date means the text did not give it: ">FEB 1821" reads as
// {1821, 2, 0} and "46" as the bare year 46.
TEST(StoredDate, ShortSignsAndProse) {
  const struct {
    const char* text;
    DateQualifier qualifier;
    DayDate date;
  } cases[] = {
      {"<23.7.1930", DateQualifier::before, {1930, 7, 23}},
      {"< 23 JUL 1930", DateQualifier::before, {1930, 7, 23}},
      {">FEB 1821", DateQualifier::after, {1821, 2, 0}},
      {"~3 FEB 1821", DateQualifier::about, {1821, 2, 3}},
      {"Tuesday, 9th November 1841", DateQualifier::exact, {1841, 11, 9}},
      {"the 1st of March, 1850", DateQualifier::exact, {1850, 3, 1}},
      {"Sat. 22nd Feb. 1851", DateQualifier::exact, {1851, 2, 22}},
      {"before 3rd May 1790", DateQualifier::before, {1790, 5, 3}},
      {"46", DateQualifier::exact, {46, 0, 0}},
      {"ABT 9", DateQualifier::about, {9, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto d = readStoredDate(c.text, false);
    // Stops here when nothing was read, since the lines below look inside the result.
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->qualifier, c.qualifier) << c.text;
    EXPECT_EQ(d->date, c.date) << c.text;
  }
  // Among the refused are a sign with no date, a day and month without a year, a day past 31, a
  // season, the year 0 and a number of five digits.
  for (const char* notADate : {"<", "9TH NOVEMBER", "TUESDAY", "32ND MAY 1850", "DECEASED", "<SPRING 1821", "0", "12345"})
    EXPECT_FALSE(readStoredDate(notADate, false)) << notADate;
}

TEST(StoredDate, AnUndatedDeathIsToldApart) {
  EXPECT_TRUE(isUndatedDeath("DECEASED"));
  // Blanks around the word and lower case make no difference.
  EXPECT_TRUE(isUndatedDeath(" deceased "));
  EXPECT_FALSE(isUndatedDeath("1890"));
  EXPECT_FALSE(isUndatedDeath(""));
}

// Each word belongs to its own field, and neither reads as a date.
TEST(StoredDate, AnUndatedMarriageIsToldApartFromADeathAndFromADate) {
  // A word followed by a year, as in "MARRIED 1850", is not the undated sign, so both checks say
  // no.
  const struct {
    const char* text;
    bool death, marriage;
  } cases[] = {{"MARRIED", false, true},       {" married ", false, true}, {"DECEASED", true, false},
               {"MARRIED 1850", false, false}, {"1850", false, false},     {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(isUndatedDeath(c.text), c.death) << c.text;
    EXPECT_EQ(isUndatedMarriage(c.text), c.marriage) << c.text;
  }
  EXPECT_FALSE(readStoredDate(kUndatedMarriage, false));
}

}  // namespace
}  // namespace rw
