/*
 * Two passes over the person file are tested: one reads the number, father and mother of each
 * line, the other rewrites the file while a callback says which children a couple gained or lost.
 * Both run as tables under several lookup modes, and each mode must give the same answer. The
 * fixture's constructor picks the mode before the test writes TEST.GEN and uses a PersonFile. The
 * rewrite table compares the whole file, the count of changes and the absence of GEN1.TMP. Single
 * tests cover a missing file, a new child's layout, a failed write and the person cache.
 */
#include "store/childParents.h"

#include <string>
#include <vector>

#include "storeTestSupport.h"

namespace rw::test {
namespace {

// Number, father and mother of every line, "n/f/m" joined by spaces.
std::string links(PersonFile& persons) {
  // A failed read gives its own text, because an empty string is already the answer for an empty
  // file.
  std::string out;
  const bool read = forEachParentLinks(persons, [&](const ParentLinks& l) {
                      out += (out.empty() ? "" : " ") + l.number + "/" + l.father + "/" + l.mother;
                    }).ok();
  return read ? out : "(unreadable)";
}

// The first member also becomes part of the test's name, so it may hold only letters and digits.
struct LinksCase {
  const char* what;
  std::string gen;
  std::string links;
};

// The parameter pairs a table row with a lookup mode, and Combine below makes every pairing.
class LinksCases : public StoreTest, public ::testing::WithParamInterface<std::tuple<LinksCase, Lookup>> {
 protected:
  LinksCases() { useLookup(std::get<1>(GetParam())); }
};

TEST_P(LinksCases, ReadLineByLine) {
  const LinksCase& c = std::get<0>(GetParam());
  writeGen(c.gen);
  PersonFile persons;
  EXPECT_EQ(links(persons), c.links);
}

// Father and mother are the sixth and seventh fields. A line that ends earlier leaves them empty
// and takes nothing from the next line: 1|x gives 1//. Each of the three values is cut to five
// characters, so 1234567 reads as 12345, and a blank line still counts as a line, giving //.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinksCases,
    ::testing::Combine(
        ::testing::Values(
            LinksCase{"Whole", "1|a|b|c|d|2|3|4||||\r\n5|||||6|7|||\r\n", "1/2/3 5/6/7"},
            LinksCase{"NoFinalNewline", "1|||||2|3", "1/2/3"},
            LinksCase{"ShortLinesDoNotRunOn", "1|x\r\n2|||||8\r\n3\r\n4|||||5|6\r\n", "1// 2/8/ 3// 4/5/6"},
            LinksCase{"LongFieldsAreCut", "123456789|||||1234567|7654321|zzz\r\n", "12345/12345/76543"},
            // (Code 255 only the file reader drops; the cached reader keeps it.)
            LinksCase{"ControlBytesDropped",
                      "1\x01\x02|||||\x03"
                      "2|3\r\n",
                      "1/2/3"},
            LinksCase{"CtrlZEndsTheText",
                      "1|||||2|3\r\n\x1A"
                      "4|||||5|6\r\n",
                      "1/2/3"},
            LinksCase{"BlankLines", "\r\n\r\n1|||||2|3\r\n", "// // 1/2/3"}, LinksCase{"Empty", "", ""}),
        ::testing::Values(Lookup::plain, Lookup::indexed, Lookup::scanned)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).what) + lookupName(std::get<1>(info.param));
    });

TEST_F(StoreTest, LinksOfAMissingFileAreUnreadable) {
  PersonFile persons;
  EXPECT_EQ(links(persons), "(unreadable)");
}

// The rewrite record by record: which records change and how.
struct RewriteCase {
  const char* what;
  std::string gen;
  std::vector<std::string> removed, added;  // as the classification names them
  std::string want;
  // The count is not one per record. A child removed counts 1 even when both parents go, a child
  // added counts 1 for each parent field that changes, and an appended child counts 1. So going
  // from 8|9 to 2|3 counts 2, and a record that already reads 2|3 counts 0.
  int changes;
  // An empty number means that the group lacks this parent; an added child then keeps the one it
  // has.
  std::string father = "2", mother = "3";
  // Numbers of children with no record yet; each gets a new line at the end of the file.
  std::vector<std::uint16_t> appended = {};
};

class RewriteCases : public StoreTest, public ::testing::WithParamInterface<std::tuple<RewriteCase, Lookup>> {
 protected:
  RewriteCases() { useLookup(std::get<1>(GetParam())); }
};

TEST_P(RewriteCases, Rewrite) {
  const RewriteCase& c = std::get<0>(GetParam());
  writeGen(c.gen);
  PersonFile persons;
  ParentRewrite r;
  r.fatherNumber = c.father;
  r.motherNumber = c.mother;
  // The callback gets the number as the field reader cut it: the record 1234567 is asked for as
  // 12345, which is why that row names 12345. A number in neither list is unchanged.
  r.classify = [&](const std::string& n) {
    for (const auto& x : c.removed)
      if (x == n) return ChildChange::removed;
    for (const auto& x : c.added)
      if (x == n) return ChildChange::added;
    return ChildChange::unchanged;
  };
  r.newRecords = [&] { return c.appended; };
  // Starting at -1 shows that the count is set even when nothing changes.
  int changes = -1;
  EXPECT_EQ(rewriteChildrenParents(persons, r, changes), Happened::done);
  EXPECT_EQ(changes, c.changes);
  EXPECT_EQ(platform.readFile("TEST.GEN"), c.want);
  EXPECT_FALSE(platform.fileExists("GEN1.TMP"));
}

const std::string kTail = "|33|YORK|1 MAY 1900||||||||||FARMER||||\r\n";
// A line with an overlong number, an overlong second field and a control byte. Left alone it keeps
// all of them; as a removed child it comes out with 12345, eleven P and no control byte. The
// literal is split because B would be read as part of the hex escape.
const std::string kLong = "1234567|" + std::string(30, 'P') + "|\x01" "B|C|D|2|3\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, RewriteCases,
    ::testing::Combine(::testing::Values(
        RewriteCase{"UnchangedIsCopied", "1|A|B|C|D|2|3" + kTail, {}, {}, "1|A|B|C|D|2|3" + kTail, 0},
        RewriteCase{"RemovedLosesBothParents", "1|A|B|C|D|2|3" + kTail, {"1"}, {}, "1|A|B|C|D||" + kTail, 1},
        RewriteCase{"RemovedWithoutParentsCountsNothing", "1|A|B|C|D||" + kTail, {"1"}, {}, "1|A|B|C|D||" + kTail, 0},
        RewriteCase{"AddedTakesTheCouple", "1|A|B|C|D|8|9" + kTail, {}, {"1"}, "1|A|B|C|D|2|3" + kTail, 2},
        RewriteCase{"AddedKeepsAParentTheGroupLacks", "1|A|B|C|D|8|9" + kTail, {}, {"1"}, "1|A|B|C|D|8|3" + kTail, 1, "", "3"},
        RewriteCase{"AddedAlreadyTheirsCountsNothing", "1|A|B|C|D|2|3" + kTail, {}, {"1"}, "1|A|B|C|D|2|3" + kTail, 0},
        // Records it does not concern keep every byte; a child's record goes through the field reader.
        RewriteCase{"OthersKeepTheirBytes", kLong, {}, {}, kLong, 0},
        RewriteCase{"AChildsFirstFieldsAreCut", kLong, {"12345"}, {}, "12345|" + std::string(11, 'P') + "|B|C|D||\r\n", 1},
        RewriteCase{"ShortAddedLineBecomesARecord", "1|A\r\n", {}, {"1"}, "1|A||||2|3" + std::string(17, '|') + "\r\n", 2},
        RewriteCase{"ShortRemovedLineStays", "1|A\r\n", {"1"}, {}, "1|A\r\n", 0},
        RewriteCase{"LastLineGetsItsNewlineBeforeTheAppended", "1|||||2|3", {}, {}, "1|||||2|3\r\n7|||||2|3|||||||||||||||||\r\n", 1, "2", "3", {7}},
        RewriteCase{"AppendedToAnEmptyFile", "", {}, {}, "7|||||2||||||||||||||||||\r\n8|||||2||||||||||||||||||\r\n", 2, "2", "", {7, 8}},
        RewriteCase{"LongLineTailKept", "1|||||2|3|" + std::string(500, 'T') + "\r\n2\r\n", {"1"}, {}, "1|||||||" + std::string(500, 'T') + "\r\n2\r\n", 1}),
      ::testing::Values(Lookup::plain, Lookup::indexed)),
    [](const auto& info) { return std::string(std::get<0>(info.param).what) + lookupName(std::get<1>(info.param)); });
// clang-format on

TEST_F(StoreTest, NewChildRecordHas24Fields) {
  // The record ends in a bare newline, while the appended lines in the table above stand in the
  // file with CR LF.
  const std::string r = newChildRecord(42, "12", "15");
  EXPECT_EQ(r, "42|||||12|15|||||||||||||||||\n");
  PersonRecord p;
  p.number = "42";
  p.fatherNumber = "12";
  p.motherNumber = "15";
  EXPECT_EQ(r, formatPersonLine(p) + "\n") << "the same layout as a saved person";
}

TEST_F(StoreTest, FailedWriteLeavesTheFileAndNoTemporary) {
  const std::string gen = "1|||||2|3\r\n4|||||2|3\r\n";
  writeGen(gen);
  // Five bytes are too few for even the first record, so the write fails with the file unfinished.
  // The count must then be 0, although both children were classified as removed.
  platform.dos.writeBudget = 5;
  PersonFile persons;
  ParentRewrite r;
  r.classify = [](const std::string&) { return ChildChange::removed; };
  int changes = -1;
  EXPECT_EQ(rewriteChildrenParents(persons, r, changes), Happened::notWritten);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(platform.readFile("TEST.GEN"), gen);
  EXPECT_FALSE(platform.fileExists("GEN1.TMP"));
}

TEST_F(StoreTest, RewriteReleasesThePersonCache) {
  writeGen("1|||||2|3\r\n");
  PersonFile persons;
  // The cache is filled before the rewrite, so it holds the father 2. Had it stayed loaded, later
  // lookups could answer from the old record; instead it is dropped, and the links read afterwards
  // show 9.
  ASSERT_EQ(persons.loadPersonCache(), 1);
  ParentRewrite r;
  // Only the father is set, so the mother 3 stays and the count is 1.
  r.fatherNumber = "9";
  r.classify = [](const std::string&) { return ChildChange::added; };
  int changes = 0;
  EXPECT_EQ(rewriteChildrenParents(persons, r, changes), Happened::done);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(persons.cache().loaded());
  EXPECT_EQ(links(persons), "1/9/3");
}

}  // namespace
}  // namespace rw::test
