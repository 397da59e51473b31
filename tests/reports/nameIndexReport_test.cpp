// The name index: surname, given names, birth date, by the sort library.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/nameIndexReport.h"

namespace rw::reports::test {
namespace {

TEST(NameIndex, SurnameThenGivenNamesThenBirth) {
  FamilyFixture f;
  f.add({1, "SMITH JOHN", "1 JAN 1900"})
      .add({2, "ASHWORTH MARY", "1850"})
      .add({3, "SMITH JOHN", "ABT 1850"})
      .add({4, "SMITHSON ADA", ""})
      .add({5, "SMITH ANN", "", "3 MAR 1950"})
      .add({6, "SMITH JOHN", ""})
      .nameOnly(7, "BAKER OLIVE");
  // No name: left out; a number the index does not know stays out too.
  f.set().records.push_back([] {
    // Pushed straight into the records, past the fixture's add, so that number 8 has a record but
    // no entry in the name index.
    PersonRecord r;
    r.number = "8";
    return r;
  }());
  const Family family = f.family();
  // Among the three called SMITH JOHN, 3 (about 1850) comes before 1 (1900), and 6, without a
  // date, comes last. SMITHSON follows every SMITH because the surname is compared before the
  // given names.
  EXPECT_EQ(nameIndexOrder(family), (std::vector<int>{2, 7, 5, 3, 1, 6, 4}));
  const std::string doc = nameIndexDocument(family, optionsFor(ReportKind::names));
  const auto a = doc.find("~BA~b"), b = doc.find("~BB~b"), s = doc.find("~BS~b");
  ASSERT_NE(a, std::string::npos) << doc;
  EXPECT_LT(a, b);
  EXPECT_LT(b, s);
  // The search starts just past the first S heading, so a second one for SMITHSON would be found.
  EXPECT_EQ(doc.find("~BS~b", s + 1), std::string::npos) << "SMITH and SMITHSON share one letter";
  // Person 5 has no birth date: that column stays blank and the death date still prints.
  EXPECT_NE(doc.find("  SMITH ANN                      5                     d. 3 MAR 1950"), std::string::npos) << doc;
}

TEST(NameIndex, LivingPeopleAsChosen) {
  FamilyFixture f;
  f.add({1, "OLD DEAD", "1 JAN 1800", "1 JAN 1870"}).add({2, "YOUNG LIVING", "1 JAN 1990"});
  const Family family = f.family();
  ReportOptions o = optionsFor(ReportKind::names);
  // This rule keeps the living person's line but drops the birth date; the dead person's dates
  // stay.
  o.living = LivingRule::namesOnly;
  std::string doc = nameIndexDocument(family, o);
  EXPECT_NE(doc.find("YOUNG LIVING"), std::string::npos);
  EXPECT_EQ(doc.find("1 JAN 1990"), std::string::npos) << doc;
  EXPECT_NE(doc.find("1 JAN 1800"), std::string::npos);
  // Here the whole line of the living person goes.
  o.living = LivingRule::omit;
  doc = nameIndexDocument(family, o);
  EXPECT_EQ(doc.find("YOUNG LIVING"), std::string::npos) << doc;
  EXPECT_NE(doc.find("OLD DEAD"), std::string::npos);
}

}  // namespace
}  // namespace rw::reports::test
