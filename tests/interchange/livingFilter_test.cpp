// Privacy on export: living people whole, by name only, or left out, and
// nothing of them left in the others' records or in the GEDCOM file.
#include "interchange/livingFilter.h"

#include <gtest/gtest.h>

#include "interchange/gedcomExport.h"
#include "store/dateReckoning.h"

namespace rw::interchange {
namespace {

// Grandfather 1 (born 1890) married to 2 (no dates, so not living by the
// rule) with child 3 (born 1940, living), who married 4 (died) in 1975
// and has child 5 (born 1980, living).
DataSet family() {
  DataSet s;
  auto person = [&](const char* number, const char* name, const char* born, const char* died) {
    PersonRecord r;
    r.number = number;
    r.name = name;
    r.birthDate = born;
    r.birthPlace = *born ? "OLD MILL" : "";
    r.deathDate = died;
    r.item[1] = "MILLER";
    s.records.push_back(r);
    s.names.push_back({name, number, born, ""});
    s.biographies.push_back({number, {std::string("NOTES ON ") + name}});
    s.references.push_back({number, {"~B SOURCE: PARISH ~b"}});
    AddressLine a;
    a.number = number;
    a.labelName = name;
    s.addresses.push_back(a);
    return &s.records.back();
  };
  person("1", "ONE GRANDFATHER", "1890", "")->spouseNumber[0] = "2";
  person("2", "TWO GRANDMOTHER", "", "")->spouseNumber[0] = "1";
  PersonRecord* c = person("3", "THREE CHILD", "1940", "");
  c->fatherNumber = "1", c->fatherName = "ONE GRANDFATHER";
  c->motherNumber = "2";
  c->spouseNumber[0] = "4", c->spouseName[0] = "FOUR SPOUSE";
  c->marriageDate[0] = "1975", c->marriagePlace[0] = "ASHBY";
  PersonRecord* w = person("4", "FOUR SPOUSE", "1948", "2001");
  w->spouseNumber[0] = "3", w->marriageDate[0] = "1975", w->marriagePlace[0] = "ASHBY";
  person("5", "FIVE GRANDCHILD", "1980", "")->fatherNumber = "3";
  return s;
}

const long kToday = dayNumber(2027, 1, 3);

template <class T>
bool hasNumber(const std::vector<T>& items, const char* number) {
  for (const auto& x : items)
    if (x.number == number) return true;
  return false;
}

TEST(LivingFilter, FullKeepsAll) {
  const DataSet s = family();
  const LivingFiltered f = withLivingRule(s, LivingRule::full, kToday);
  EXPECT_EQ(exportGedcom(f.set, {}), exportGedcom(s, {}));
}

TEST(LivingFilter, NamesOnlyKeepsNamesAndLinks) {
  const LivingFiltered f = withLivingRule(family(), LivingRule::namesOnly, kToday);
  EXPECT_EQ(f.living, 2);
  ASSERT_EQ(f.set.records.size(), 5u);
  const PersonRecord& child = f.set.records[2];
  EXPECT_EQ(child.name, "THREE CHILD");
  EXPECT_EQ(child.fatherNumber, "1");
  EXPECT_EQ(child.spouseNumber[0], "4");
  for (const std::string& v : {child.birthDate, child.birthPlace, child.item[1], child.marriageDate[0],
                               child.marriagePlace[0], f.set.names[2].birthDate})
    EXPECT_EQ(v, "");
  // The spouse who died keeps her own facts, not the marriage to a living person.
  const PersonRecord& spouse = f.set.records[3];
  EXPECT_EQ(spouse.birthDate, "1948");
  EXPECT_EQ(spouse.marriageDate[0], "");
  EXPECT_EQ(f.set.records[0].birthDate, "1890");
  EXPECT_EQ(f.set.records[1].item[1], "MILLER") << "no dates, no children's: not living";
  for (const char* n : {"3", "5"}) {
    EXPECT_FALSE(hasNumber(f.set.biographies, n)) << n;
    EXPECT_FALSE(hasNumber(f.set.references, n)) << n;
    EXPECT_FALSE(hasNumber(f.set.addresses, n)) << n;
  }
  EXPECT_TRUE(hasNumber(f.set.biographies, "4"));
  const std::string ged = exportGedcom(f.set, {});
  EXPECT_NE(ged.find("THREE"), std::string::npos);
  EXPECT_EQ(ged.find("1940"), std::string::npos);
  EXPECT_EQ(ged.find("1975"), std::string::npos);
  EXPECT_EQ(ged.find("NOTES ON THREE"), std::string::npos);
}

TEST(LivingFilter, OmitLeavesNoTrace) {
  const LivingFiltered f = withLivingRule(family(), LivingRule::omit, kToday);
  EXPECT_EQ(f.living, 2);
  for (const char* n : {"3", "5"}) {
    EXPECT_FALSE(hasNumber(f.set.records, n)) << n;
    EXPECT_FALSE(hasNumber(f.set.names, n)) << n;
    EXPECT_FALSE(hasNumber(f.set.biographies, n)) << n;
  }
  ASSERT_EQ(f.set.records.size(), 3u);
  const PersonRecord& spouse = f.set.records[2];
  EXPECT_EQ(spouse.number, "4");
  EXPECT_EQ(spouse.spouseNumber[0], "");
  EXPECT_EQ(spouse.marriageDate[0], "");
  const std::string ged = exportGedcom(f.set, {});
  for (const char* gone : {"THREE", "FIVE", "1940", "1980", "1975", "ASHBY"})
    EXPECT_EQ(ged.find(gone), std::string::npos) << gone;
  EXPECT_NE(ged.find("FOUR"), std::string::npos);
  EXPECT_NE(ged.find("1890"), std::string::npos);
}

// A parent without a birth date counts as living by a child born under 80 years ago.
TEST(LivingFilter, AParentByAChild) {
  DataSet s = family();
  s.records[2].birthDate.clear();  // THREE has only the child FIVE to tell
  s.records[4].birthDate = "1930";
  LivingFiltered f = withLivingRule(s, LivingRule::omit, kToday);
  EXPECT_TRUE(hasNumber(f.set.records, "3")) << "a child born 97 years ago";
  EXPECT_FALSE(hasNumber(f.set.records, "5"));
  s.records[4].birthDate = "1960";
  f = withLivingRule(s, LivingRule::omit, kToday);
  EXPECT_FALSE(hasNumber(f.set.records, "3")) << "a child born 67 years ago";
  EXPECT_TRUE(hasNumber(f.set.records, "2")) << "no dates of her own, and THREE's birth is not known";
}

}  // namespace
}  // namespace rw::interchange
