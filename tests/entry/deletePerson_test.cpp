// Deleting a person from the data files: every trace of the number goes,
// everything else stays byte for byte, and a failure part-way leaves each
// file either old or new.
#include "screens/deletePerson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry/desk.h"
#include "screens/namesWindow.h"
#include "store/settings.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "toolkit/fieldEditor.h"

namespace rw {
namespace {

struct DeleteFixture : ::testing::Test {
  DeleteFixture() {
    test::useFreshSettings("SAMPLE");
    editorState() = EditorState{};
  }
  test::TestPlatform platform;
  Desk desk;
};

int fieldCount(const std::string& line) {
  int n = 1;
  for (char c : line) n += c == '|';
  return n;
}

// Lines of a CR LF file, without their line ends.
std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

// Person 7: father 12, mother 13. Person 12 itself. Person 20: spouse 1 is
// 12 (OLD MILL, 1 JUN 1870), spouse 2 is 31. Person 40: father 120, mother
// 12. Person 41: spouse 3 is 121, spouse 4 is 12.
const std::string kGen =
    "7|1 JAN 1850|BOSTON|||12|13|||||||||||||||||\r\n"
    "12|3 MAR 1848|OLD MILL|9 SEP 1901|OLD MILL|||20|OLD MILL|1 JUN 1870||||||||||FARMER||||\r\n"
    "20|2 FEB 1845|SALEM|||||12|OLD MILL|1 JUN 1870|31|NEW TOWN|1880|||||||MILLER||||\r\n"
    "40|4 APR 1875|SALEM|||120|12|||||||||||||||||\r\n"
    "41|||||||||||||121|HILL|1890|12|DALE|1899|||||\r\n";
const std::string kGenAfter =
    "7|1 JAN 1850|BOSTON||||13|||||||||||||||||\r\n"
    "20|2 FEB 1845|SALEM||||||||31|NEW TOWN|1880|||||||MILLER||||\r\n"
    "40|4 APR 1875|SALEM|||120||||||||||||||||||\r\n"
    "41|||||||||||||121|HILL|1890||||||||\r\n";

// Blocks of 12 (desk form), 5, 12 again.
const std::string kBio =
    "\r\n|12\r\nBorn at the mill.\r\n\r\n|\r\n"
    "\r\n|5\r\nA teacher.\r\n\r\n|\r\n"
    "\r\n|12\r\nMoved to Salem.\r\n\r\n|\r\n";
const std::string kBioAfter =
    "\r\n"
    "\r\n|5\r\nA teacher.\r\n\r\n|\r\n"
    "\r\n";

// A block of 12 as the editor writes it (no empty line before the bar), and
// one of 120.
const std::string kRef =
    "|12\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\nParish register.\r\n|\r\n"
    "|120\r\nCensus 1880.\r\n|\r\n";
const std::string kRefAfter = "|120\r\nCensus 1880.\r\n|\r\n";

const std::string kAdr =
    "12|JOHN SMITH|1 MILL ROAD|OLD MILL|12345|555-1234|555-9876|CALL FIRST\r\n"
    "121|ANN SMITH|2 MILL ROAD|OLD MILL|12345|||\r\n"
    "5|TOM FOX|3 HILL|DALE|5555|555-0000|555-1111\r\n"
    "12|JOHN SMITH|WORK|SALEM|999|||\r\n";
const std::string kAdrAfter =
    "121|ANN SMITH|2 MILL ROAD|OLD MILL|12345|||\r\n"
    "5|TOM FOX|3 HILL|DALE|5555|555-0000|555-1111\r\n";

struct DeleteCase {
  const char* what;
  std::string number;
  std::optional<std::string> gen, bio, ref, adr;  // before; nullopt = absent
  std::optional<std::string> genAfter, bioAfter, refAfter, adrAfter;
};

TEST_F(DeleteFixture, RemovesEveryTraceOfTheNumberAndNothingElse) {
  const std::vector<DeleteCase> cases = {
      {"all four files mention 12", "12", kGen, kBio, kRef, kAdr, kGenAfter, kBioAfter, kRefAfter, kAdrAfter},
      {"a number no file mentions leaves the same bytes", "99", kGen, kBio, kRef, kAdr, kGen, kBio, kRef,
       kAdr},
      {"120 is not 12, nor 12 120", "120", kGen, kBio, kRef, kAdr,
       "7|1 JAN 1850|BOSTON|||12|13|||||||||||||||||\r\n"
       "12|3 MAR 1848|OLD MILL|9 SEP 1901|OLD MILL|||20|OLD MILL|1 JUN 1870||||||||||FARMER||||\r\n"
       "20|2 FEB 1845|SALEM|||||12|OLD MILL|1 JUN 1870|31|NEW TOWN|1880|||||||MILLER||||\r\n"
       "40|4 APR 1875|SALEM||||12|||||||||||||||||\r\n"
       "41|||||||||||||121|HILL|1890|12|DALE|1899|||||\r\n",
       kBio, "|12\r\n~B PLACE OF BIRTH: OLD MILL ~b\r\nParish register.\r\n|\r\n", kAdr},
      {"missing files are skipped", "12", kGen, std::nullopt, std::nullopt, std::nullopt, kGenAfter,
       std::nullopt, std::nullopt, std::nullopt},
      {"only entry files present", "5", std::nullopt, kBio, kRef, std::nullopt, std::nullopt,
       "\r\n|12\r\nBorn at the mill.\r\n\r\n|\r\n"
       "\r\n"
       "\r\n|12\r\nMoved to Salem.\r\n\r\n|\r\n",
       kRef, std::nullopt},
      // Lines a field-by-field reader would merge or cut are carried over as
      // they are: a blank line, a short line, an over-long place.
      {"odd lines elsewhere are kept", "12",
       "\r\n"
       "8|1900\r\n"
       "9|1 JAN 1900|A PLACE NAME LONGER THAN TWENTY FOUR|||12||||||||||||||||||\r\n"
       "12||||||||||||||||||||||||\r\n",
       std::nullopt, std::nullopt, "12|X\r\n5|Y",
       "\r\n"
       "8|1900\r\n"
       "9|1 JAN 1900|A PLACE NAME LONGER THAN TWENTY FOUR|||||||||||||||||||||\r\n",
       std::nullopt, std::nullopt, "5|Y"},
  };

  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"}) {
      if (platform.fileExists(f)) std::remove(platform.path(f).c_str());
    }
    if (c.gen) platform.writeFile("SAMPLE.GEN", *c.gen);
    if (c.bio) platform.writeFile("SAMPLE.BIO", *c.bio);
    if (c.ref) platform.writeFile("SAMPLE.REF", *c.ref);
    if (c.adr) platform.writeFile("SAMPLE.ADR", *c.adr);

    EXPECT_EQ(deletePerson(desk.personFile, c.number), 0);

    auto expectFile = [&](const char* name, const std::optional<std::string>& after) {
      SCOPED_TRACE(name);
      EXPECT_EQ(platform.fileExists(name), after.has_value());
      if (after) {
        EXPECT_EQ(platform.readFile(name), *after);
      }
    };
    expectFile("SAMPLE.GEN", c.genAfter);
    expectFile("SAMPLE.BIO", c.bioAfter);
    expectFile("SAMPLE.REF", c.refAfter);
    expectFile("SAMPLE.ADR", c.adrAfter);
    EXPECT_FALSE(platform.fileExists("DELETE1.TMP"));
    if (c.gen && c.genAfter && *c.gen == kGen) {
      for (const std::string& line : lines(*c.genAfter)) EXPECT_EQ(fieldCount(line), 24) << line;
    }
  }
  EXPECT_EQ(desk.changeCount, 0);  // the names window counts its own save
}

TEST_F(DeleteFixture, FixtureLinesHaveTwentyFourFields) {
  for (const std::string& line : lines(kGen)) EXPECT_EQ(fieldCount(line), 24) << line;
}

TEST_F(DeleteFixture, ReleasesThePersonCacheSoSpousesAreSeenCut) {
  platform.writeFile("SAMPLE.GEN", kGen);
  PersonRecord person;
  ASSERT_EQ(desk.personFile.findPerson(person, "20"), 1);
  ASSERT_EQ(person.spouseNumber[0], "12");
  ASSERT_TRUE(desk.personFile.cache().loaded());

  EXPECT_EQ(deletePerson(desk.personFile, "12"), 0);
  EXPECT_FALSE(desk.personFile.cache().loaded());
  ASSERT_EQ(desk.personFile.findPerson(person, "20"), 1);
  EXPECT_EQ(person.spouseNumber[0], "");
  EXPECT_EQ(person.marriagePlace[0], "");
  EXPECT_EQ(person.marriageDate[0], "");
  EXPECT_EQ(person.spouseNumber[1], "31");
  EXPECT_EQ(desk.personFile.findPerson(person, "12"), 0);
}

// No room for DELETE1.TMP beside the biography file: the person records are
// already rewritten, the biography, reference and address files stay
// untouched, and the user sees why.
TEST_F(DeleteFixture, NoSpaceForTheTemporaryFileStopsWithEachFileWhole) {
  std::string bigBio = kBio;
  for (int i = 0; i < 200; ++i)
    bigBio += "\r\n|5\r\nA line of biography text to make the file large.\r\n\r\n|\r\n";
  platform.writeFile("SAMPLE.GEN", kGen);
  platform.writeFile("SAMPLE.BIO", bigBio);
  platform.writeFile("SAMPLE.REF", kRef);
  platform.writeFile("SAMPLE.ADR", kAdr);
  // Enough for twice the .GEN file and a cluster, not for the .BIO file.
  platform.dos.setFreeBytes(2 * (kGen.size() + 512) + 1024, 512);
  platform.keys.enter();

  EXPECT_EQ(deletePerson(desk.personFile, "12"), -1);
  EXPECT_EQ(platform.readFile("SAMPLE.GEN"), kGenAfter);
  EXPECT_EQ(platform.readFile("SAMPLE.BIO"), bigBio);
  EXPECT_EQ(platform.readFile("SAMPLE.REF"), kRef);
  EXPECT_EQ(platform.readFile("SAMPLE.ADR"), kAdr);
  EXPECT_FALSE(platform.fileExists("DELETE1.TMP"));
  EXPECT_NE(platform.video.screenText().find("NOT ENOUGH DISK SPACE!"), std::string::npos);
  EXPECT_EQ(platform.keys.pending(), 0u);
}

// Counts the free-space queries; reports room for the first `roomFor`
// queries and a full disk after them.
struct SpaceDos : platform::TestDos {
  platform::DiskFree freeSpace(char) override {
    ++queries;
    platform::DiskFree f;
    f.bytesPerSector = 512;
    f.sectorsPerCluster = 1;
    f.totalClusters = 1u << 20;
    f.availableClusters = queries <= roomFor ? 1u << 20 : 0;
    return f;
  }
  int queries = 0;
  int roomFor = 1 << 30;
};

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The space for DELETE1.TMP is checked once per file, so a full disk is told
// once, with one continue prompt, and the message starts in column 1.
TEST_F(DeleteFixture, DiskSpaceIsCheckedOncePerFile) {
  platform.writeFile("SAMPLE.GEN", kGen);
  platform.writeFile("SAMPLE.BIO", kBio);
  platform.writeFile("SAMPLE.REF", kRef);
  platform.writeFile("SAMPLE.ADR", kAdr);
  SpaceDos dos;
  dos.mapDrive('C', platform.dir());
  platform::installDos(&dos);

  EXPECT_EQ(deletePerson(desk.personFile, "12"), 0);
  EXPECT_EQ(dos.queries, 4);

  // Room for the .GEN file only: the first query of the .BIO file fails.
  for (const char* f : {"SAMPLE.GEN", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR"}) platform.writeFile(f, "");
  platform.writeFile("SAMPLE.GEN", kGen);
  platform.writeFile("SAMPLE.BIO", kBio);
  dos.queries = 0;
  dos.roomFor = 1;
  platform.video.clear(0x07);
  platform.keys.enter();  // a second prompt would find no key and throw
  EXPECT_EQ(deletePerson(desk.personFile, "12"), -1);
  platform::installDos(&platform.dos);
  EXPECT_EQ(dos.queries, 2);
  EXPECT_EQ(platform.readFile("SAMPLE.GEN"), kGenAfter);
  EXPECT_EQ(platform.readFile("SAMPLE.BIO"), kBio);
  const std::string screen = platform.video.screenText();
  EXPECT_EQ(occurrences(screen, "TEMPORARY FILE CREATION ERROR!"), 1u) << screen;
  EXPECT_EQ(occurrences(screen, "NOT ENOUGH DISK SPACE!"), 1u) << screen;
  EXPECT_EQ(occurrences(screen, "UNABLE TO CREATE DELETE1.TMP"), 0u) << screen;
  EXPECT_EQ(platform.keys.pending(), 0u);
}

// The disk fills while DELETE1.TMP is written: the data file keeps its old
// content, the cut-short temporary file is gone, and the user is told.
TEST_F(DeleteFixture, ADiskFullWhileCopyingKeepsTheOldFile) {
  platform.writeFile("SAMPLE.GEN", kGen);
  platform.dos.writeBudget = 40;
  platform.keys.enter();

  EXPECT_EQ(deletePerson(desk.personFile, "12"), -1);
  platform.dos.writeBudget = -1;
  EXPECT_EQ(platform.readFile("SAMPLE.GEN"), kGen);
  EXPECT_FALSE(platform.fileExists("DELETE1.TMP"));
  // Each line of the message starts in column 1, as DOS standard output
  // turns every line end into CR LF.
  bool seenTitle = false, seenReason = false;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = platform.video.rowText(row);
    if (text.find("TEMPORARY FILE CREATION ERROR!") != std::string::npos) {
      seenTitle = true;
      EXPECT_EQ(text.rfind("TEMPORARY FILE CREATION ERROR!", 0), 0u) << text;
    }
    if (text.find("UNABLE TO WRITE DELETE1.TMP") != std::string::npos) {
      seenReason = true;
      EXPECT_EQ(text.rfind("UNABLE TO WRITE DELETE1.TMP", 0), 0u) << text;
    }
  }
  EXPECT_TRUE(seenTitle);
  EXPECT_TRUE(seenReason);
}

TEST_F(DeleteFixture, AnEmptyNumberTouchesNothing) {
  platform.writeFile("SAMPLE.GEN", kGen);
  const std::string withBlank = "|||||||||||||||||||||||\r\n" + kGen;
  platform.writeFile("SAMPLE.GEN", withBlank);
  EXPECT_EQ(deletePerson(desk.personFile, ""), 0);
  EXPECT_EQ(platform.readFile("SAMPLE.GEN"), withBlank);
  EXPECT_TRUE(platform.dos.renames.empty());
}

}  // namespace
}  // namespace rw
