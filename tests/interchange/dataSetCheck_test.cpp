// The check finds what the readers would trip over, and changes nothing.
#include "interchange/dataSetCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

// Builds the smallest record the check can work on: a number and, where given, its parents'
// numbers. An empty parent number stands for no known parent, so the cases below can leave it out
// without causing a finding about numbers of nobody.
PersonRecord person(const std::string& number, const std::string& father = "",
                    const std::string& mother = "") {
  PersonRecord p;
  p.number = number;
  p.fatherNumber = father;
  p.motherNumber = mother;
  return p;
}

// Fills the first two spouse slots; an empty string leaves its slot unused, as in the cases that
// need just one marriage.
PersonRecord spouses(const std::string& number, const std::string& first, const std::string& second) {
  PersonRecord p = person(number);
  p.spouseNumber[0] = first;
  p.spouseNumber[1] = second;
  return p;
}

// Flattens each finding to "kind: what" so that a case can compare the whole list at once. The
// comparison covers the order of the findings too, so a check that reports the same faults in
// another order fails.
std::vector<std::string> kinds(const std::vector<CheckFinding>& f) {
  std::vector<std::string> out;
  for (const auto& x : f) out.push_back(x.kind + ": " + x.what);
  return out;
}

TEST(DataSetCheck, FindsEachKindOfFault) {
  struct Case {
    const char* what;
    std::vector<PersonRecord> records;
    // The loop below names each entry "N" plus its number, which is why number 8 without a record
    // is expected as "8 N8".
    std::vector<std::string> names;  // numbers in the name index
    std::vector<std::string> expected;
  };
  PersonRecord badDate = person("1");
  badDate.birthDate = "SPRING 1821";
  // 13/13 can be read neither day first nor month first. It sits in the third marriage slot to
  // show that later slots are checked too; the finding says just "marriage", without the slot.
  badDate.marriageDate[2] = "13/13/1821";
  PersonRecord goodDate = person("1");
  goodDate.birthDate = "ABT 1821";
  goodDate.deathDate = "3/2/1890";
  PersonRecord undatedDeath = person("1");
  undatedDeath.birthDate = "<23.7.1930";
  undatedDeath.deathDate = "DECEASED";
  PersonRecord deceasedBirth = person("1");
  deceasedBirth.birthDate = "DECEASED";
  // Spouse 2 is set so that the marriage belongs to somebody; the case then adds person 2, or the
  // spouse number would be reported as nobody's.
  PersonRecord undatedMarriage = spouses("1", "2", "");
  undatedMarriage.marriageDate[0] = "MARRIED";
  // Each word is accepted in one kind of field, so here they are swapped: MARRIED as birth and
  // death, DECEASED as marriage. All three must be reported.
  PersonRecord wordsInOtherFields = spouses("1", "2", "");
  wordsInOtherFields.birthDate = "MARRIED";
  wordsInOtherFields.deathDate = "MARRIED";
  wordsInOtherFields.marriageDate[0] = "DECEASED";
  // In the loop with a child outside it, 4 has father 1, 1 has father 2 and 2 has father 1.
  // Walking up from 4 enters the loop but never returns to 4, so 1 and 2 alone are reported.
  const Case cases[] = {
      {"a clean set", {person("1"), person("2", "1")}, {"1", "2"}, {}},
      {"own parent", {person("1", "1")}, {"1"}, {"people who are their own parent or ancestor: number 1"}},
      {"own mother in a second record of the number",
       {person("1"), person("1", "", "1")},
       {"1"},
       {"numbers used twice in the person file: number 1",
        "people who are their own parent or ancestor: number 1"}},
      {"own grandparent",
       {person("1", "2"), person("2", "", "3"), person("3", "1")},
       {"1", "2", "3"},
       {"people who are their own parent or ancestor: numbers 1, 2, 3"}},
      {"a loop above a child outside it",
       {person("4", "1"), person("1", "2"), person("2", "1")},
       {"1", "2", "4"},
       {"people who are their own parent or ancestor: numbers 1, 2"}},
      {"a record without a name and a name without a record",
       {person("1"), person("7")},
       {"1", "8"},
       {"records without a name entry: number 7",
        "names without a record (people known only by name): 8 N8"}},
      {"duplicate numbers",
       {person("1"), person("1")},
       {"1", "1"},
       {"numbers used twice in the name index: number 1", "numbers used twice in the person file: number 1"}},
      {"dates",
       {badDate},
       {"1"},
       {"dates that do not parse: number 1, birth: SPRING 1821",
        "dates that do not parse: number 1, marriage: 13/13/1821"}},
      {"dates that parse", {goodDate}, {"1"}, {}},
      {"numbers of nobody",
       {person("1", "7", "2"), spouses("2", "1", "9")},
       {"1", "2"},
       {"father, mother or spouse numbers that no person has: number 1, father: 7",
        "father, mother or spouse numbers that no person has: number 2, spouse: 9"}},
      {"a death without a date, a birth in a short sign", {undatedDeath}, {"1"}, {}},
      {"only a death may be without a date",
       {deceasedBirth},
       {"1"},
       {"dates that do not parse: number 1, birth: DECEASED"}},
      {"a marriage without a date", {undatedMarriage, person("2")}, {"1", "2"}, {}},
      {"each word only in its own field",
       {wordsInOtherFields, person("2")},
       {"1", "2"},
       {"dates that do not parse: number 1, birth: MARRIED",
        "dates that do not parse: number 1, death: MARRIED",
        "dates that do not parse: number 1, marriage: DECEASED"}},
  };
  for (const auto& c : cases) {
    DataSet set;
    set.records = c.records;
    for (const auto& n : c.names) set.names.push_back({"N" + n, n, "", ""});
    // One field count per record, all 24, the number a .GEN line must have, so that no case gets a
    // finding about short lines.
    EXPECT_EQ(kinds(checkDataSet(set, std::vector<int>(c.records.size(), 24))), c.expected) << c.what;
  }
}

TEST(DataSetCheck, ADeepLineOfAncestorsIsWalkedWithoutRecursion) {
  DataSet set;
  // Person k has father k + 1, and 9999 has father 1, which closes one loop through everybody. A
  // walk that called itself once per generation would nest thousands of calls deep here.
  for (int k = 1; k <= 9999; ++k) {
    set.records.push_back(person(std::to_string(k), k < 9999 ? std::to_string(k + 1) : "1"));
    set.names.push_back({"N", std::to_string(k), "", ""});
  }
  // Without field counts the check must still run and report no short lines, since the loop has to
  // be the single finding.
  const auto f = checkDataSet(set, {});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].kind, "people who are their own parent or ancestor");
  EXPECT_EQ(f[0].what.rfind("numbers 1, 2, 3, ", 0), 0u) << f[0].what;
  // A long list is cut: 20 numbers are written out and the other 9999 - 20 = 9979 are counted.
  EXPECT_NE(f[0].what.find(" and 9979 more"), std::string::npos) << f[0].what;
}

TEST(DataSetCheck, FilesOnDiskShortLinesAndOpenBlocks) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  test::copySample(tp);
  JobResult r = checkDataSetFiles("SAMPLE");
  EXPECT_TRUE(r.ok) << r.message;
  // Notes alone do not fail a set; the result stays ok as long as there are no problems.
  EXPECT_NE(r.message.find("0 problems, 6 notes"), std::string::npos) << r.message;

  tp.writeFile("BAD.NAM", "A|1||\r\nB|2||\r\n");
  // The second line is two bars short, giving 22 fields. The finding names the line in the file,
  // not the person's number.
  tp.writeFile("BAD.GEN", "1|||||||||||||||||||||||\r\n2|||||||||||||||||||||\r\n");
  // A bar with a number opens a block and a bar alone closes it. Block 1 is closed and must not be
  // named; block 2 runs to the end of the file.
  tp.writeFile("BAD.BIO", "\r\n|1\r\nclosed\r\n\r\n|\r\n\r\n|2\r\nnever closed\r\n");
  tp.writeFile("BAD.ADR", "7|MR X|||||\r\n1|MR A|||||\r\n");
  // Taken before the check runs and compared at the end, so that even a repair of the faulty lines
  // would fail the test.
  const std::string before =
      tp.readFile("BAD.GEN") + tp.readFile("BAD.NAM") + tp.readFile("BAD.BIO") + tp.readFile("BAD.ADR");
  r = checkDataSetFiles("BAD");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(".GEN lines without 24 fields:\n  line 2: 22 fields"), std::string::npos)
      << r.message;
  EXPECT_NE(r.message.find("entry blocks without a closing bar:\n  .BIO: the block of number 2"),
            std::string::npos)
      << r.message;
  EXPECT_EQ(tp.readFile("BAD.GEN") + tp.readFile("BAD.NAM") + tp.readFile("BAD.BIO") + tp.readFile("BAD.ADR"),
            before);
}

}  // namespace
}  // namespace rw::interchange
