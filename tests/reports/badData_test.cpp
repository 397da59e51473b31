// Data that no report can follow whole: numbers that name nobody, records
// without names, names without records, dates of any text. Every report
// ends and says what it could not follow.
#include <gtest/gtest.h>

#include "familyFixture.h"
#include "reports/reportDocument.h"

namespace rw::reports::test {
namespace {

Family brokenFamily() {
  FamilyFixture f;
  f.add({1, "BROKEN ONE", "\xB0\xB1 what ~B~X@ ", "32 FEB 1899", 2, 77, {{88, "1 JAN 1800-"}}})
      .add({2, "FATHER TWO", "[picture line", "", 1, 0});  // and 1 is his father
  f.nameOnly(3, "NAME ONLY");
  PersonRecord nameless;
  nameless.number = "77";
  nameless.fatherNumber = "abc";
  nameless.spouseNumber[0] = "123456";
  f.set().records.push_back(nameless);
  PersonRecord junk;
  junk.number = "x1";
  f.set().records.push_back(junk);
  f.set().names.push_back([] {
    NameEntry e;
    e.name = "NUMBER ZERO";
    e.number = "0";
    return e;
  }());
  return f.family();
}

TEST(BadData, EveryReportEndsAndTellsWhatItCouldNotFollow) {
  const Family family = brokenFamily();
  EXPECT_EQ(family.nameOf(77), "(no name)");
  EXPECT_FALSE(family.unreadableNumbers().empty());
  for (const ReportName& r : kReportNames) {
    ReportOptions o = optionsFor(r.kind, 1);
    o.other = 3;
    o.generations = 15;
    o.biographies = o.references = true;
    const std::string doc = reportDocument(family, o);
    EXPECT_FALSE(doc.empty()) << r.word;
    // Data text never turns into markup the printer would act on.
    for (std::size_t at = 0; (at = doc.find("~X", at)) != std::string::npos; at += 2)
      EXPECT_EQ(doc.compare(at, 3, "~X "), 0) << r.word << ": only the sheets' blanks are form fields";
    EXPECT_EQ(doc.find("\n["), std::string::npos) << r.word;
    EXPECT_EQ(doc.find('@'), std::string::npos) << r.word;
  }
  const std::string pedigree = reportDocument(family, optionsFor(ReportKind::ancestors, 1));
  EXPECT_NE(pedigree.find("COULD NOT FOLLOW"), std::string::npos) << pedigree;
  EXPECT_NE(pedigree.find("number 77 has a record but no name"), std::string::npos) << pedigree;
  const std::string loose = reportDocument(family, optionsFor(ReportKind::looseEnds, 1));
  EXPECT_NE(loose.find("DATES THAT CANNOT BE READ"), std::string::npos) << loose;
  EXPECT_NE(loose.find("NUMBERS THAT NAME NOBODY"), std::string::npos) << loose;
  EXPECT_NE(loose.find("\"abc\""), std::string::npos) << loose;
}

}  // namespace
}  // namespace rw::reports::test
