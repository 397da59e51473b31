// GEDCOM files of any content: a clear message or a partial import with its
// log, never a crash (this suite also runs under the sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchange/gedcomImport.h"
#include "interchange/gedcomReader.h"
#include "interchangeSupport.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

using namespace std::string_literals;

constexpr const char* kHead = "0 HEAD\n1 CHAR UTF-8\n";

// Whatever came in, the set is one the formats can hold.
void expectWellFormed(const DataSet& s) {
  // The loop uses one index for both lists, so their sizes must agree first. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(s.names.size(), s.records.size());
  for (std::size_t k = 0; k < s.names.size(); ++k) {
    EXPECT_EQ(s.names[k].number, s.records[k].number);
    EXPECT_LE(s.names[k].name.size(), 30u);
    EXPECT_LE(s.records[k].birthDate.size(), 11u);
    EXPECT_LE(s.records[k].birthPlace.size(), 24u);
    // stol throws on a number without leading digits, which fails the test as well.
    const long n = std::stol(s.names[k].number);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9999);
  }
  for (const auto* blocks : {&s.biographies, &s.references})
    for (const auto& b : *blocks)
      for (const auto& l : b.lines) {
        // Block lines hold at most 70 characters and no bar, since a line starting with a bar
        // opens or closes a block in the files.
        EXPECT_LE(l.size(), 70u);
        EXPECT_EQ(l.find('|'), std::string::npos);
      }
}

TEST(GedcomBadInput, OddFilesGiveAPartialImportAndTheirProblems) {
  // A null problem means that none is looked for, not that the report must be empty. The byte
  // order mark is a literal of its own because the 0 of 0 HEAD would otherwise be read as part of
  // its last hex escape. The s suffix on the binary case keeps the text after the zero byte, which
  // a plain C string would lose.
  const struct {
    const char* what;
    std::string bytes;
    int people;
    const char* problem;  // in the report's problems, or nullptr
  } cases[] = {
      {"empty", "", 0, "no HEAD record"},
      {"no trailer", std::string(kHead) + "0 @A@ INDI\n1 NAME A /B/\n", 1, "no TRLR"},
      {"a BOM and CR-only line ends",
       "\xEF\xBB\xBF"
       "0 HEAD\r0 @A@ INDI\r1 NAME A /B/\r0 TRLR\r",
       1, nullptr},
      {"LF CR line ends", "0 HEAD\n\r0 @A@ INDI\n\r1 NAME A /B/\n\r0 TRLR\n\r", 1, nullptr},
      {"wrong levels", std::string(kHead) + "0 @A@ INDI\n5 NAME A /B/\n1 BIRT\n9 DATE 1900\n0 TRLR\n", 1,
       "taken as one level down"},
      {"lines without a level", std::string(kHead) + "garbage\n0 @A@ INDI\nNAME x\n 1 NAME A /B/\n0 TRLR\n",
       1, "no level"},
      {"a line before the first record", "1 NAME stray\n" + std::string(kHead) + "0 TRLR\n", 0,
       "before the first record"},
      {"a 100 000-character line",
       std::string(kHead) + "0 @A@ INDI\n1 NAME " + std::string(100000, 'x') + " /Y/\n1 NOTE " +
           std::string(100000, 'n') + "\n0 TRLR\n",
       1, nullptr},
      {"binary bytes",
       std::string(kHead) +
           "0 @A@ INDI\n1 NAME A\x01\x02\xFF\xFE /B\x00\x7F/\n1 BIRT\n2 PLAC \x80\x81\xC3\n0 TRLR\n"s,
       1, nullptr},
      {"families that loop",
       std::string(kHead) +
           "0 @A@ INDI\n0 @B@ INDI\n0 @F1@ FAM\n1 HUSB @A@\n1 CHIL @B@\n0 @F2@ FAM\n1 HUSB @B@\n1 CHIL @A@\n"
           "0 @F3@ FAM\n1 HUSB @A@\n1 WIFE @A@\n1 CHIL @A@\n0 TRLR\n",
       2, nullptr},
      {"links to nobody",
       std::string(kHead) +
           "0 @A@ INDI\n1 NOTE @NX@\n1 SOUR @SX@\n0 @F1@ FAM\n1 HUSB @ZZ@\n1 CHIL @YY@\n0 TRLR\n",
       1, nullptr},
  };
  for (const auto& c : cases) {
    ImportReport r;
    const DataSet s = importGedcom(c.bytes, r);
    EXPECT_EQ(r.people, c.people) << c.what;
    expectWellFormed(s);
    if (c.problem) {
      bool found = false;
      for (const auto& p : r.problems) found = found || p.find(c.problem) != std::string::npos;
      EXPECT_TRUE(found) << c.what << "\n" << r.summary();
    }
    // What came in goes out again as a file a reader can take.
    const std::string g = exportGedcom(s, {"1", ""});
    // The trailer is 7 characters long. Even the sets without people must export with it.
    EXPECT_EQ(g.substr(g.size() - 7), "0 TRLR\n") << c.what;
  }
}

TEST(GedcomBadInput, MoreThan9999PeopleAreCountedNotLost) {
  std::string body = kHead;
  // Numbers 0 to 10004 are 10005 people; 9999 get a place and the other 6 must be counted in the
  // report.
  for (int k = 0; k < 10005; ++k)
    body += "0 @I" + std::to_string(k) + "@ INDI\n1 NAME P" + std::to_string(k) + "\n";
  ImportReport r;
  const DataSet s = importGedcom(body + "0 TRLR\n", r);
  EXPECT_EQ(s.names.size(), 9999u);
  EXPECT_EQ(r.notPlaced.at("people beyond 9999"), 6);
  expectWellFormed(s);
}

// Fixed-seed random files: lines of random levels and tags from GEDCOM's
// own vocabulary, random values and random bytes, cut at random places.
TEST(GedcomBadInput, RandomFilesNeverCrash) {
  const char* tags[] = {"HEAD", "INDI", "FAM",  "NAME", "BIRT", "DEAT", "DATE", "PLAC", "HUSB", "WIFE",
                        "CHIL", "NOTE", "SOUR", "CONT", "CONC", "REFN", "TYPE", "RESI", "ADDR", "PHON",
                        "TRLR", "CHAR", "OCCU", "EVEN", "MARR", "TEXT", "TITL", "CAUS", "ADR1", "@X@"};
  // Among plain values are broken ones: \xE2\x65 starts a three-byte UTF-8 character without
  // continuing it, \xC3 stops after its first byte, and the bars would split fields if they
  // reached the data files unchanged.
  const char* values[] = {
      "@I1@",     "@I2@",  "@F1@",  "@N1@",     "@S1@",  "ABT 1800",     "BET 1 JAN 1800 AND 2 FEB 1900",
      "(phrase)", "UTF-8", "ANSEL", "ASCII",    "GROUP", "John /Smith/", "12",
      "0",        "99999", "",      "\xE2\x65", "\xC3",  "|||",          "@"};
  // The seed alone decides the file, so a failure comes back the same on the next run.
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    tools::detail::Random rnd(seed);
    std::string bytes;
    const int lines = rnd.between(0, 200);
    for (int k = 0; k < lines; ++k) {
      if (rnd.chance(5)) {
        // The length is drawn once, as the loop starts. The bytes may include zeros and line ends,
        // so one such line can turn into several.
        for (int b = rnd.between(1, 40); b > 0; --b) bytes.push_back(static_cast<char>(rnd.below(256)));
      } else {
        const int level = rnd.chance(20) ? 0 : rnd.between(1, rnd.chance(10) ? 99 : 3);
        bytes += std::to_string(level) + " ";
        // Only four letters and the digits 0 to 4 are used, so identifiers repeat and the links in
        // the values often find a record, sometimes of the wrong kind.
        if (level == 0 && rnd.chance(70))
          bytes += "@" + std::string(1, "INSF"[rnd.below(4)]) + std::to_string(rnd.below(5)) + "@ ";
        bytes += rnd.pick(tags);
        if (rnd.chance(70)) bytes += std::string(" ") + rnd.pick(values);
      }
      // Line ends are drawn line by line, so one file can mix all four kinds.
      bytes += rnd.pick({"\n", "\r\n", "\r", "\n\r"});
    }
    // The cut may fall inside a tag, a value or a CR LF pair. An empty file is skipped because
    // there would be no range to draw from.
    if (!bytes.empty() && rnd.chance(30))
      bytes.resize(static_cast<std::size_t>(rnd.below(static_cast<int>(bytes.size()))));
    ImportReport r;
    const DataSet s = importGedcom(bytes, r);
    expectWellFormed(s);
    // The export and the summary are called for their own sake: they must get through whatever the
    // import kept.
    exportGedcom(s, {"1", ""});
    r.summary();
  }
}

TEST(GedcomBadInput, AFileWithoutPeopleWritesNoSet) {
  rw::test::TestPlatform tp;
  rw::test::useFreshSettings();
  // The literal begins with a zero byte, so without the s suffix the file would be empty.
  tp.writeFile("JUNK.GED", "\x00\x01\x02 not GEDCOM at all"s);
  const JobResult r = importGedcomFile("JUNK.GED", "JUNK");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("holds no people"), std::string::npos) << r.message;
  EXPECT_FALSE(tp.fileExists("JUNK.GEN"));
  EXPECT_FALSE(tp.fileExists("JUNK.NAM"));

  // A partial file still imports what it holds, with its log.
  tp.writeFile("CUT.GED", std::string(kHead) + "0 @A@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DA");
  const JobResult cut = importGedcomFile("CUT.GED", "CUT");
  ASSERT_TRUE(cut.ok) << cut.message;
  EXPECT_NE(tp.readFile("CUT.LOG").find("no TRLR: the file may have been cut short"), std::string::npos);
  EXPECT_NE(tp.readFile("CUT.NAM").find("Lee Ann|1||"), std::string::npos);
}

}  // namespace
}  // namespace rw::interchange
