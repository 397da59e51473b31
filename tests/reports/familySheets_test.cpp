// The family group sheet and the person sheet: what the switches add,
// blanks for what is missing, children by couple in .GEN order.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/familySheets.h"

namespace rw::reports::test {
namespace {

// Builds small households, has groupSheetDocument or personSheetDocument write them out, and
// searches the text for what must and must not be there. This one has a couple, two children of
// both, one child of the husband alone, and a biography, a reference and an address for the
// husband only. The texts looked for hold printer codes such as ~b and exact indents, so a change
// in the sheets' layout shows up here as well. Order is tested by comparing the places where texts
// are found.
FamilyFixture sheetFamily() {
  FamilyFixture f;
  f.add({1, "HUSBAND ONE", "1 JAN 1900", "", 0, 0, {{2, "5 MAY 1925"}}})
      .add({2, "WIFE TWO", "2 FEB 1902", "3 MAR 1980"})
      .add({5, "CHILD LATER", "1970", "", 1, 2})
      .add({4, "CHILD EARLIER", "1926", "", 1, 2})
      .add({6, "CHILD ALONE", "", "", 1, 0});
  f.set().biographies.push_back({"1", {"He kept bees."}});
  f.set().references.push_back({"1", {"~B SOURCE: PARISH ~b"}});
  AddressLine a;
  a.number = "1";
  a.labelName = "MR H. ONE";
  a.city = "OLD MILL";
  f.set().addresses.push_back(a);
  return f;
}

TEST(GroupSheet, SwitchesBlanksAndChildren) {
  const Family family = sheetFamily().family();
  ReportOptions o = optionsFor(ReportKind::group, 1);
  std::string doc = groupSheetDocument(family, o);
  EXPECT_NE(doc.find("WIFE:~b WIFE TWO (#2)"), std::string::npos) << doc;
  EXPECT_NE(doc.find("DATE:"), std::string::npos);
  EXPECT_NE(doc.find("5 MAY 1925"), std::string::npos);
  EXPECT_NE(doc.find("DIED:               ~X "), std::string::npos) << "a blank where the death is missing";
  // Number 5, born in 1970, was added before number 4, born in 1926, so neither birth nor number
  // can give this order by chance.
  EXPECT_LT(doc.find("CHILD LATER"), doc.find("CHILD EARLIER")) << "children in .GEN order";
  EXPECT_NE(doc.find("CHILDREN WITH NO OTHER PARENT NAMED"), std::string::npos);
  EXPECT_GT(doc.find("CHILD ALONE"), doc.find("CHILDREN WITH NO OTHER PARENT NAMED"));
  // optionsFor leaves the three switches alone, so this shows they are off until set.
  for (const char* off : {"He kept bees.", "PARISH", "MR H. ONE"}) EXPECT_EQ(doc.find(off), std::string::npos) << off;
  o.biographies = o.references = o.addresses = true;
  doc = groupSheetDocument(family, o);
  for (const char* on : {"~IBIOGRAPHY~i\n    He kept bees.", "~IREFERENCES~i\n    ~B SOURCE: PARISH ~b",
                         "~IADDRESSES~i\n    MR H. ONE, OLD MILL"})
    EXPECT_NE(doc.find(on), std::string::npos) << on << "\n" << doc;
  // Names only for the living: the husband (no death, born 1900 is more
  // than 100 years ago, so not living) in full, a living child (born 1970)
  // by name without the date.
  EXPECT_NE(doc.find("1970"), std::string::npos);
  // The year was found just above under the default rule, so its absence below is the work of this
  // rule.
  o.living = LivingRule::namesOnly;
  doc = groupSheetDocument(family, o);
  EXPECT_NE(doc.find("1 JAN 1900"), std::string::npos);
  EXPECT_NE(doc.find("CHILD LATER (#5)"), std::string::npos);
  EXPECT_EQ(doc.find("1970"), std::string::npos) << doc;
  // Now the child's name goes as well, and the sheet says (living) instead.
  o.living = LivingRule::omit;
  doc = groupSheetDocument(family, o);
  EXPECT_EQ(doc.find("CHILD LATER"), std::string::npos) << doc;
  EXPECT_NE(doc.find("(living)"), std::string::npos);
}

TEST(PersonSheet, EverythingInOrder) {
  const Family family = sheetFamily().family();
  // No switches are set here, yet biography, references and addresses are expected: the person
  // sheet prints them without being asked, unlike the group sheet.
  const std::string doc = personSheetDocument(family, optionsFor(ReportKind::person, 1));
  const char* order[] = {"HUSBAND ONE (#1)", "BIRTH DATE:", "1 JAN 1900", "SPOUSES", "WIFE TWO (#2)",
                         "married 5 MAY 1925", "CHILDREN", "CHILD LATER", "BIOGRAPHY", "He kept bees.",
                         "REFERENCES", "PARISH", "ADDRESSES", "MR H. ONE, OLD MILL"};
  // Each search starts where the last text was found, so a text that stands only earlier in the
  // sheet counts as missing. That tests the order and not just the presence.
  std::size_t at = 0;
  for (const char* text : order) {
    const std::size_t found = doc.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n" << doc;
    at = found;
  }
}

// A marriage known without its date: the sheets say they married, and
// never "married MARRIED".
TEST(PersonSheet, AMarriageWithoutADateIsToldOnce) {
  const struct {
    const char* date;
    const char* place;
    const char* line;
  } cases[] = {{"MARRIED", "", "      married\n"},
               {"MARRIED", "OLD MILL", "      married OLD MILL\n"},
               {"5 MAY 1925", "", "      married 5 MAY 1925\n"}};
  for (const auto& c : cases) {
    FamilyFixture f;
    f.add({1, "HUSBAND ONE", "", "", 0, 0, {{2, c.date}}}).add({2, "WIFE TWO"});
    // add() has no field for a place, so it is put in afterwards: record 0 is the husband, added
    // first, and place 0 belongs to his first spouse, like the date.
    f.set().records[0].marriagePlace[0] = c.place;
    const std::string doc = personSheetDocument(f.family(), optionsFor(ReportKind::person, 1));
    // Joined to the end of the wife's line, and with its own line end, so nothing can stand
    // between the two or after the place or date.
    EXPECT_NE(doc.find("WIFE TWO (#2)\n" + std::string(c.line)), std::string::npos) << c.date << "\n" << doc;
    EXPECT_EQ(doc.find("married MARRIED"), std::string::npos) << doc;
  }
  FamilyFixture f;
  f.add({1, "HUSBAND ONE", "", "", 0, 0, {{2, "MARRIED"}}}).add({2, "WIFE TWO"});
  const std::string doc = groupSheetDocument(f.family(), optionsFor(ReportKind::group, 1));
  EXPECT_NE(doc.find("MARRIED"), std::string::npos) << "the group sheet's date tells it\n" << doc;
}

}  // namespace
}  // namespace rw::reports::test
