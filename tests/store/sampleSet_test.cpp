// The SAMPLE data file set that ships in share/ is the first thing a
// newcomer opens: it must load through the real readers and hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../tools/dataSetGenerator.h"
#include "platform/dosFile.h"
#include "store/config/fieldReader.h"
#include "store/config/settings.h"
#include "store/entryFiles.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "support/testPlatform.h"

namespace rw {
namespace {

const char* const kFiles[] = {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF",
                              "SAMPLE.ADR", "SAMPLE.BBL", "SAMPLE.DAT", "KINCFG.DAT"};

std::string shareDir() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

class SampleSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : kFiles) {
      std::string bytes = test::readFile(shareDir() + "/" + f);
      ASSERT_FALSE(bytes.empty()) << f << " is missing from " << shareDir();
      tp.writeFile(f, bytes);
    }
    settings() = Settings{};
    loadSettings();
    numbers = readNumbers();
  }

  // The person numbers of .GEN in file order, read the way the programs read.
  std::vector<std::string> readNumbers() {
    std::vector<std::string> out;
    auto f = platform::DosFile::open(settings().personFile, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    std::string field;
    for (;;) {
      int d = readField(field, 6, *f);
      if (d == kFieldEnd) break;
      out.push_back(field);
      while (d != kFieldNewline && d != kFieldEnd) d = readField(field, 32, *f);
    }
    return out;
  }

  std::vector<NameEntry> readNames() {
    std::vector<NameEntry> out;
    auto f = platform::DosFile::open(settings().nameFile, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    for (;;) {
      NameEntry e;
      if (readField(e.name, 31, *f) == kFieldEnd) break;
      readField(e.number, 6, *f);
      readField(e.birthDate, 12, *f);
      readField(e.group, 2, *f);
      out.push_back(e);
    }
    return out;
  }

  std::vector<EntryBlock> readBlocks(const std::string& file) {
    std::vector<EntryBlock> out;
    auto f = platform::DosFile::open(file, "r");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    EntryBlockReader reader(*f);
    EntryBlock b;
    while (reader.next(b)) out.push_back(b);
    return out;
  }

  PersonRecord load(const std::string& number) {
    PersonRecord p;
    EXPECT_EQ(people.findPerson(p, number), 1) << number;
    return p;
  }

  std::string nameOf(const std::string& number) {
    std::string name, num = number;
    names.matchNameNumber(name, num);
    return num.empty() ? std::string() : name;
  }

  test::TestPlatform tp;
  PersonFile people;
  NameIndex names;
  std::vector<std::string> numbers;
};

TEST_F(SampleSetTest, FilesAreDosTextInCodePage437) {
  for (const char* f : kFiles) {
    SCOPED_TRACE(f);
    const std::string b = tp.readFile(f);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b.substr(b.size() - 2), "\r\n") << "the last line is ended too";
    for (std::size_t k = 0; k < b.size(); ++k) {
      const auto c = static_cast<unsigned char>(b[k]);
      if (c == '\n') {
        ASSERT_TRUE(k > 0 && b[k - 1] == '\r') << "bare LF at " << k;
      }
      if (c == '\r') {
        ASSERT_TRUE(k + 1 < b.size() && b[k + 1] == '\n') << "bare CR at " << k;
      }
      ASSERT_TRUE(c >= 32 || c == '\r' || c == '\n') << "control byte " << int(c) << " at " << k;
      ASSERT_NE(c, 255);
      // A UTF-8 lead byte followed by a continuation byte is a sign of
      // text saved in the wrong code page.
      if (c >= 0xC2 && c <= 0xF4 && k + 1 < b.size()) {
        const auto n = static_cast<unsigned char>(b[k + 1]);
        ASSERT_FALSE(n >= 0x80 && n <= 0xBF) << "UTF-8 sequence at " << k;
      }
    }
  }
  // Accented names stand in code page 437: \x82 is e acute, \x81 u umlaut.
  const std::string nam = tp.readFile("SAMPLE.NAM");
  EXPECT_NE(nam.find("DUB\x82 REN\x82"
                     "E|"),
            std::string::npos);
  EXPECT_NE(nam.find("M\x81LLER ANNA|"), std::string::npos);
}

TEST_F(SampleSetTest, ConfigurationSelectsTheSampleSet) {
  const Settings& s = settings();
  EXPECT_EQ(s.baseName, "SAMPLE");
  EXPECT_EQ(s.printerType, "0");
  EXPECT_EQ(s.itemHeading[0], "CAUSE OF DEATH");
  EXPECT_EQ(s.itemHeading[1], "OCCUPATION");
  EXPECT_EQ(s.itemHeading[2], "CHURCH AFFILIATION");
  EXPECT_EQ(s.itemHeading[3], "");
  EXPECT_EQ(s.itemHeading[4], "");
  EXPECT_EQ(s.printerAddsNewlines, "N");
  EXPECT_EQ(s.usaDateFormat, "N");
  EXPECT_EQ(s.monochrome, "N");
  EXPECT_EQ(s.outputDevice, "LPT1");
  EXPECT_EQ(s.personFile, "SAMPLE.GEN");
  const std::string cfg = tp.readFile("KINCFG.DAT"), dat = tp.readFile("SAMPLE.DAT");
  EXPECT_EQ(std::count(cfg.begin(), cfg.end(), '\n'), 11);
  EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), 7);
}

TEST_F(SampleSetTest, EveryRecordHas24FieldsAndAUniqueNumber) {
  const std::string gen = tp.readFile("SAMPLE.GEN");
  std::size_t from = 0, lines = 0;
  while (from < gen.size()) {
    std::size_t end = gen.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = gen.substr(from, end - from);
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 23) << line;
    from = end + 2;
    ++lines;
  }
  ASSERT_EQ(numbers.size(), lines);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
  for (const auto& n : numbers) {
    SCOPED_TRACE(n);
    PersonRecord p = load(n);
    EXPECT_FALSE(p.birthDate.empty()) << "every recorded person has a date of birth";
    EXPECT_FALSE(p.birthPlace.empty());
  }
}

TEST_F(SampleSetTest, EveryNumberInTheRecordsIsKnownToTheNameIndex) {
  for (const auto& n : numbers) {
    SCOPED_TRACE("person " + n);
    PersonRecord p = load(n);
    std::vector<std::string> used{n, p.fatherNumber, p.motherNumber};
    for (const auto& s : p.spouseNumber) used.push_back(s);
    for (const auto& u : used) {
      if (!u.empty()) {
        EXPECT_FALSE(nameOf(u).empty()) << u << " has no name";
      }
    }
    // The birth date of the names window agrees with the record.
    std::string name, num = n;
    names.matchNameNumber(name, num);
    EXPECT_EQ(names.entryBirthDate, p.birthDate) << name;
  }
}

TEST_F(SampleSetTest, NameIndexHoldsAboutSixtyPeopleSomeOnlyByName) {
  const auto entries = readNames();
  EXPECT_GE(entries.size(), 55u);
  EXPECT_LE(entries.size(), 70u);
  std::set<std::string> recorded(numbers.begin(), numbers.end()), indexed;
  int nameOnly = 0;
  for (const auto& e : entries) {
    EXPECT_TRUE(indexed.insert(e.number).second) << "number " << e.number << " twice";
    EXPECT_FALSE(e.name.empty());
    if (!recorded.count(e.number)) ++nameOnly;
  }
  EXPECT_GE(nameOnly, 3) << "people known only to the name index";
  for (const auto& n : numbers) EXPECT_TRUE(indexed.count(n)) << n;
}

TEST_F(SampleSetTest, FamilyShapesTheListsNeed) {
  std::map<std::pair<std::string, std::string>, int> children;
  std::map<std::string, std::set<std::string>> mothersByFather;
  std::map<std::string, std::pair<std::string, std::string>> parents;
  int mostSpouses = 0;
  std::string mostMarried;
  int implied = 0;
  for (const auto& n : numbers) {
    PersonRecord p = load(n);
    if (!p.fatherNumber.empty() && !p.motherNumber.empty()) {
      ++children[{p.fatherNumber, p.motherNumber}];
      mothersByFather[p.fatherNumber].insert(p.motherNumber);
    }
    parents[n] = {p.fatherNumber, p.motherNumber};
    implied += people.addImpliedSpouses(p, n);
    int spouses = 0;
    for (const auto& s : p.spouseNumber) spouses += !s.empty();
    if (spouses > mostSpouses) mostSpouses = spouses, mostMarried = n;
  }
  int largest = 0;
  for (const auto& [couple, count] : children) largest = std::max(largest, count);
  EXPECT_EQ(largest, 10) << "a family of ten children pages the lists";
  EXPECT_EQ(mostSpouses, 3) << "a person with three spouses";
  EXPECT_EQ(nameOf(mostMarried), "ASHWORTH JONAS");
  std::size_t mostMothers = 0;
  for (const auto& [father, mothers] : mothersByFather) mostMothers = std::max(mostMothers, mothers.size());
  EXPECT_EQ(mostMothers, 3u) << "half-siblings by three mothers";
  EXPECT_GE(implied, 1) << "a marriage entered on one record only shows on both";

  // Five generations from the oldest to the youngest.
  std::function<int(const std::string&)> depth = [&](const std::string& n) {
    auto it = parents.find(n);
    if (it == parents.end()) return 0;
    return 1 + std::max(depth(it->second.first), depth(it->second.second));
  };
  int deepest = 0;
  for (const auto& n : numbers) deepest = std::max(deepest, depth(n));
  EXPECT_EQ(deepest, 5);
}

TEST_F(SampleSetTest, EntryBlocksInBothFormsBelongToKnownPeople) {
  for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
    SCOPED_TRACE(file);
    const auto blocks = readBlocks(file);
    ASSERT_GE(blocks.size(), 8u);
    int deskForm = 0, editorForm = 0, headings = 0;
    std::map<std::string, int> perPerson;
    for (const auto& b : blocks) {
      EXPECT_FALSE(nameOf(b.number).empty()) << b.number;
      ASSERT_FALSE(b.lines.empty());
      (b.lines.back().empty() ? deskForm : editorForm)++;
      ++perPerson[b.number];
      for (const auto& l : b.lines) {
        EXPECT_LE(l.size(), 70u) << l;
        if (l.rfind("~B ", 0) == 0) {
          ++headings;
          EXPECT_GE(l.size(), 6u);
          EXPECT_EQ(l.substr(l.size() - 3), " ~b") << l;
          EXPECT_NE(l.find(": "), std::string::npos) << l;
        }
      }
    }
    EXPECT_GE(deskForm, 1);
    EXPECT_GE(editorForm, 1);
    int spread = 0;
    for (const auto& [n, count] : perPerson) spread = std::max(spread, count);
    EXPECT_GE(spread, 2) << "someone's entries are spread over the file";
    if (file == settings().referenceFile) {
      EXPECT_GE(headings, 5);
    }
  }
  // A reference heading is followed by the empty line that the entry panel writes.
  const auto refs = readBlocks(settings().referenceFile);
  ASSERT_FALSE(refs.empty());
  EXPECT_EQ(refs[0].lines.at(0), "~B PLACE OF BIRTH: OLD MILL ~b");
  EXPECT_EQ(refs[0].lines.at(1), "");
}

TEST_F(SampleSetTest, AddressBookWithAndWithoutMemo) {
  auto f = platform::DosFile::open(settings().addressFile, "r");
  ASSERT_NE(f, nullptr);
  AddressLine a;
  int withMemo = 0, without = 0, lines = 0;
  std::map<std::string, int> perPerson;
  while (readAddressLine(*f, a)) {
    ++lines;
    EXPECT_FALSE(nameOf(a.number).empty()) << a.number;
    EXPECT_FALSE(a.labelName.empty());
    EXPECT_FALSE(a.city.empty());
    (a.hasMemo ? withMemo : without)++;
    ++perPerson[a.number];
  }
  EXPECT_GE(lines, 5);
  EXPECT_GE(withMemo, 2);
  EXPECT_GE(without, 2);
  int most = 0;
  for (const auto& [n, c] : perPerson) most = std::max(most, c);
  EXPECT_EQ(most, 2) << "a person with two addresses";
}

TEST_F(SampleSetTest, BibliographyIsPlainTextWithTheEditorsMargin) {
  const std::string b = tp.readFile("SAMPLE.BBL");
  EXPECT_EQ(b.find('|'), std::string::npos);
  std::size_t from = 0;
  int lines = 0;
  while (from < b.size()) {
    std::size_t end = b.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(b.compare(from, 5, "     "), 0) << b.substr(from, end - from);
    EXPECT_LE(end - from, 75u);
    from = end + 2;
    ++lines;
  }
  EXPECT_GE(lines, 5);
}

// ---- generated data sets (tools/makeDataSet) ----

class GeneratedSetTest : public ::testing::Test {
 protected:
  bool generate(int people, std::uint64_t seed, const std::string& dir) {
    tools::DataSetOptions o;
    o.people = people;
    o.seed = seed;
    o.dir = dir;
    o.base = "BIG";
    o.writeConfig = true;
    std::string error;
    bool ok = tools::writeDataSet(o, summary, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  test::TestPlatform tp;
  tools::DataSetSummary summary;
};

TEST_F(GeneratedSetTest, SameSeedSameBytesOtherSeedOtherBytes) {
  const std::string a = tp.path("A"), b = tp.path("B"), c = tp.path("C");
  for (const auto& d : {a, b, c}) std::filesystem::create_directory(d);
  ASSERT_TRUE(generate(2500, 7, a));
  ASSERT_TRUE(generate(2500, 7, b));
  ASSERT_TRUE(generate(2500, 8, c));
  for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR"}) {
    SCOPED_TRACE(ext);
    const std::string x = test::readFile(a + "/BIG" + ext);
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, test::readFile(b + "/BIG" + ext));
    EXPECT_NE(x, test::readFile(c + "/BIG" + ext));
  }
}

TEST_F(GeneratedSetTest, FullSizeSetHoldsTogether) {
  ASSERT_TRUE(generate(9999, 1, tp.dir()));
  settings() = Settings{};
  loadSettings();
  ASSERT_EQ(settings().personFile, "BIG.GEN");

  // Every byte is DOS text.
  for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".BBL", ".DAT"}) {
    SCOPED_TRACE(ext);
    const std::string bytes = tp.readFile(std::string("BIG") + ext);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const auto ch = static_cast<unsigned char>(bytes[k]);
      if (ch == '\n') {
        ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << k;
      } else if (ch == '\r') {
        ASSERT_TRUE(k + 1 < bytes.size() && bytes[k + 1] == '\n') << k;
      } else {
        ASSERT_GE(ch, 32) << k;
      }
    }
  }

  NameIndex names;
  PersonFile people;
  EXPECT_EQ(names.nextPersonNumber(), 10000) << "the set fills the number index";
  EXPECT_EQ(summary.people, 9999);
  EXPECT_GT(summary.nameOnly, 0);
  EXPECT_EQ(summary.records + summary.nameOnly, 9999);

  auto known = [&](const std::string& n) {
    std::string name, num = n;
    names.matchNameNumber(name, num);
    return !num.empty() && !name.empty();
  };
  const std::string gen = tp.readFile("BIG.GEN");
  std::size_t from = 0;
  int lines = 0, spouses = 0, maxChildren = 0, multiMarried = 0;
  std::map<std::string, int> children;
  while (from < gen.size()) {
    const std::size_t end = gen.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = gen.substr(from, end - from);
    from = end + 2;
    ++lines;
    ASSERT_EQ(std::count(line.begin(), line.end(), '|'), 23) << line;
    const std::string number = line.substr(0, line.find('|'));
    PersonRecord p;
    ASSERT_EQ(people.findPerson(p, number), 1) << number;
    int mine = 0;
    const std::string used[] = {number,
                                p.fatherNumber,
                                p.motherNumber,
                                p.spouseNumber[0],
                                p.spouseNumber[1],
                                p.spouseNumber[2],
                                p.spouseNumber[3]};
    for (const auto& n : used) {
      if (!n.empty()) {
        ASSERT_TRUE(known(n)) << n << " in the record of " << number;
      }
    }
    for (const auto& s : p.spouseNumber) mine += !s.empty();
    spouses += mine;
    multiMarried += mine >= 2;
    if (!p.fatherNumber.empty()) {
      maxChildren = std::max(maxChildren, ++children[p.fatherNumber + "/" + p.motherNumber]);
    }
  }
  EXPECT_EQ(lines, summary.records);
  EXPECT_GT(spouses, 3000);
  EXPECT_GT(multiMarried, 10) << "remarriages";
  EXPECT_GE(maxChildren, 10) << "large families";

  for (const std::string& file : {settings().biographyFile, settings().referenceFile}) {
    SCOPED_TRACE(file);
    auto f = platform::DosFile::open(file, "r");
    ASSERT_NE(f, nullptr);
    EntryBlockReader reader(*f);
    EntryBlock b;
    int blocks = 0, desk = 0;
    while (reader.next(b)) {
      ++blocks;
      desk += !b.lines.empty() && b.lines.back().empty();
      ASSERT_TRUE(known(b.number)) << b.number;
      for (const auto& l : b.lines) ASSERT_LE(l.size(), 70u) << l;
    }
    EXPECT_EQ(blocks, file == settings().biographyFile ? summary.biographyBlocks : summary.referenceBlocks);
    EXPECT_GT(desk, 0);
    EXPECT_LT(desk, blocks) << "both block forms";
  }

  auto adr = platform::DosFile::open(settings().addressFile, "r");
  ASSERT_NE(adr, nullptr);
  AddressLine a;
  int addresses = 0, memos = 0;
  while (readAddressLine(*adr, a)) {
    ++addresses;
    memos += a.hasMemo;
    ASSERT_TRUE(known(a.number)) << a.number;
  }
  EXPECT_EQ(addresses, summary.addressLines);
  EXPECT_GT(memos, 0);
  EXPECT_LT(memos, addresses);
}

}  // namespace
}  // namespace rw
