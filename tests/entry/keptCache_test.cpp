// Every writer of the person file and the name index hands its new text to
// the cache: the next lookup finds the cache exactly as a fresh load of the
// file would, without reading the file, and a change made by anyone else is
// still seen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry/deletePerson.h"
#include "entry/desk.h"
#include "entry/entryPanel.h"
#include "entry/namesWindowParts.h"
#include "entry/savePerson.h"
#include "store/changeJournal.h"
#include "store/childParents.h"
#include "store/fileCache.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"
#include "support/toldOutcome.h"
#include "toolkit/fieldEditor.h"

namespace rw {
namespace {

using namespace std::string_literals;

// Two sets: one as the package writes it, and one as a damaged or foreign
// file may be: a lone CR and a NUL inside lines, a number on two lines, a
// CR before a line end, a last line without its line end, DOS's Ctrl+Z as
// the last byte. A line added to a text with a lone CR may read back
// otherwise than joined (the CR then stands before a line end), so such a
// cache is read again.
struct DataSet {
  const char* name;
  std::string gen, nam;
  bool everyWriterKeeps;
};
const std::vector<DataSet> kSets = {
    {"plain",
     "7|1 JAN 1850|BOSTON|||12|13|||||||||||||||||\r\n"
     "12|3 MAR 1848|OLD MILL||||||20|OLD MILL|1 JUN 1870||||||||||||\r\n"
     "13||||||||||||||||||||||||\r\n"
     "20|2 FEB 1845|SALEM|||||12|OLD MILL|1 JUN 1870|||||||||||||\r\n",
     "SMITH JOHN|7|1 JAN 1850|A\r\nSMITH ADAM|12|3 MAR 1848|A\r\nJONES EVE|13||B\r\nBROWN ANN|20|2 FEB 1845|C\r\n",
     true},
    {"damaged",
     "7|1 JAN 1850|BOS\rTON|||12|13|||||||||||||||||\r\n"
     "12|3 MAR 1848|OLD\0MILL||||||20|OLD MILL|1 JUN 1870||||||||||||\r\n"s +
         "7|OLD COPY\r\n"
     "13||||||||||||||||||||||||\r\r\n"
     "20|2 FEB 1845|SALEM|||||12|OLD MILL|1 JUN 1870|||||||||||||\x1a"s,
     "SMITH JOHN|7|1 JAN 1850|A\r\nSMITH ADAM|12|3 MAR\0 1848|A\r\n\r\nJONES EVE|13||B\r\nBROWN ANN|20|2 FEB 1845|C"s,
     false},
};

struct Writer {
  const char* name;
  std::function<void(Desk&)> write;
  // The name index's writer came last: the values a load leaves are still to come.
  bool indexWrittenLast;
};

void loadPerson(Desk& desk, const std::string& number) {
  ASSERT_EQ(desk.personFile.findPerson(desk.person, number), 1);
  desk.person.number = number;
  desk.person.name.clear();
  std::string name, n = number;
  desk.names.matchNameNumber(name, n);
  desk.person.name = name;
  desk.personOnFile = true;
}

const std::vector<Writer> kWriters = {
    {"save of a person on file",
     [](Desk& d) {
       loadPerson(d, "12");
       d.person.birthPlace = "NEW MILL";
       EXPECT_EQ(savePerson(d), SaveResult::saved);
     },
     true},
    {"save with a new birth date into the index",
     [](Desk& d) {
       loadPerson(d, "20");
       d.person.birthDate = "3 FEB 1845";
       EXPECT_EQ(savePerson(d), SaveResult::saved);
     },
     true},
    {"save of a new person",
     [](Desk& d) {
       d.personFile.loadPersonCache();
       d.names.loadNameCache();
       std::string number;
       ASSERT_EQ(test::toldCode(d.names.appendName("GREEN TOM", number, "", "D")), 1);
       clearPerson(d.person);
       d.person.number = number;
       d.person.name = "GREEN TOM";
       d.person.birthPlace = "DOVER";
       d.personOnFile = false;
       EXPECT_EQ(savePerson(d), SaveResult::saved);
     },
     false},
    {"names window edit",
     [](Desk& d) {
       d.names.loadNameCache();
       NamesWindowState w(d.namesWindowContext());
       w.rows[0] = {"JONES EVA", "", "B", "13", "JONES EVE", "", "B"};
       saveEditedRows(w);
     },
     true},
    {"names window deletion",
     [](Desk& d) {
       d.personFile.loadPersonCache();
       d.names.loadNameCache();
       NamesWindowState w(d.namesWindowContext());
       w.rows[0] = {"", "3 MAR 1848", "A", "12", "SMITH ADAM", "3 MAR 1848", "A"};
       saveEditedRows(w);
     },
     true},
    {"deletion",
     [](Desk& d) {
       d.personFile.loadPersonCache();
       EXPECT_EQ(deletePerson(d.personFile, "13"), 0);
     },
     false},
    {"group entry",
     [](Desk& d) {
       d.personFile.loadPersonCache();
       ParentRewrite r;
       r.fatherNumber = "12";
       r.motherNumber = "13";
       r.classify = [](const std::string& n) { return n == "20" ? ChildChange::added : ChildChange::removed; };
       int changes = 0;
       EXPECT_EQ(rewriteChildrenParents(d.personFile, r, changes), Happened::done);
     },
     false},
    {"group entry with new children",
     [](Desk& d) {
       d.personFile.loadPersonCache();
       d.names.loadNameCache();
       std::string number;
       ASSERT_EQ(test::toldCode(d.names.appendName("SMITH BABY", number, "", "A")), 1);
       ParentRewrite r;
       r.fatherNumber = "12";
       r.motherNumber = "13";
       r.classify = [](const std::string&) { return ChildChange::unchanged; };
       const auto n = static_cast<std::uint16_t>(std::stoi(number));
       r.newRecords = [n] { return std::vector<std::uint16_t>{n}; };
       int changes = 0;
       EXPECT_EQ(rewriteChildrenParents(d.personFile, r, changes), Happened::done);
     },
     true},
    {"two names added",
     [](Desk& d) {
       d.names.loadNameCache();
       std::string number;
       ASSERT_EQ(test::toldCode(d.names.appendName("WHITE JO", number, "1900", "E")), 1);
       ASSERT_EQ(test::toldCode(d.names.appendName("WHITE AL", number, "", "")), 1);
     },
     true},
};

void expectSameCache(const FileCache& kept, const FileCache& fresh) {
  EXPECT_EQ(kept.text, fresh.text);
  EXPECT_EQ(kept.index, fresh.index);
  EXPECT_EQ(kept.controlBytes, fresh.controlBytes);
  EXPECT_EQ(kept.numbersUnique, fresh.numbersUnique);
  EXPECT_EQ(kept.embeddedEndMark, fresh.embeddedEndMark);
}

struct KeptCacheFixture : ::testing::Test {
  KeptCacheFixture() {
    test::useFreshSettings("SAMPLE");
    editorState() = EditorState{};
  }
  ~KeptCacheFixture() override { cacheLimits() = CacheLimits{}; }
  test::TestPlatform platform;
};

TEST_F(KeptCacheFixture, EveryWriterLeavesTheCacheAsAFreshLoadWould) {
  for (const DataSet& set : kSets) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::string(set.name) + ": " + writer.name);
      platform.writeFile("SAMPLE.GEN", set.gen);
      platform.writeFile("SAMPLE.NAM", set.nam);
      platform.writeFile("SAMPLE.BIO", "");
      platform.writeFile("SAMPLE.REF", "");
      platform.writeFile("SAMPLE.ADR", "");
      Desk desk;
      writer.write(desk);
      const std::string genAfter = platform.readFile("SAMPLE.GEN"), namAfter = platform.readFile("SAMPLE.NAM");

      // With no file small enough to load, only a text handed over can be taken.
      cacheLimits().maxTextBytes = 1;
      const bool genKept = desk.personFile.loadPersonCache() == 1;
      desk.names.entryBirthDate = desk.names.entryGroup = "?";
      const bool namKept = desk.names.loadNameCache() == 1;
      cacheLimits() = CacheLimits{};
      ASSERT_NE(genAfter + namAfter, set.gen + set.nam) << "nothing was written";
      if (set.everyWriterKeeps) {
        if (genAfter != set.gen) {
          EXPECT_TRUE(genKept) << "the person file was read again";
        }
        if (namAfter != set.nam) {
          EXPECT_TRUE(namKept) << "the name index was read again";
        }
      }
      ASSERT_EQ(desk.personFile.loadPersonCache(), 1);
      ASSERT_EQ(desk.names.loadNameCache(), 1);

      PersonFile persons;
      NameIndex names;
      ASSERT_EQ(persons.loadPersonCache(), 1);
      ASSERT_EQ(names.loadNameCache(), 1);
      {
        SCOPED_TRACE("person file");
        expectSameCache(desk.personFile.cache(), persons.cache());
      }
      {
        SCOPED_TRACE("name index");
        expectSameCache(desk.names.cache(), names.cache());
        if (namKept && writer.indexWrittenLast && namAfter != set.nam) {
          EXPECT_EQ(desk.names.entryBirthDate, names.entryBirthDate);
          EXPECT_EQ(desk.names.entryGroup, names.entryGroup);
        }
      }
      // And what the lookups give.
      for (const char* number : {"7", "12", "13", "20", "21", "22"}) {
        PersonRecord a, b;
        EXPECT_EQ(desk.personFile.findPerson(a, number), persons.findPerson(b, number)) << number;
        EXPECT_EQ(formatPersonLine(a), formatPersonLine(b)) << number;
        EXPECT_EQ(desk.personFile.addImpliedSpouses(a, number), persons.addImpliedSpouses(b, number));
        EXPECT_EQ(formatPersonLine(a), formatPersonLine(b)) << number;
      }
    }
  }
}

// The text handed over is not taken once the file is another: a change by
// anyone else, here one of another size, is read; a child program may
// change the file in place at the same size, so the caches go around it.
TEST_F(KeptCacheFixture, AChangeByAnotherIsSeenAfterASave) {
  const DataSet& set = kSets[0];
  for (bool child : {false, true}) {
    SCOPED_TRACE(child ? "by a child program" : "behind the program's back");
    platform.writeFile("SAMPLE.GEN", set.gen);
    platform.writeFile("SAMPLE.NAM", set.nam);
    Desk desk;
    loadPerson(desk, "12");
    desk.person.birthPlace = "NEW MILL";
    ASSERT_EQ(savePerson(desk), SaveResult::saved);
    std::string other = platform.readFile("SAMPLE.GEN");
    const std::size_t at = other.find("NEW MILL");
    ASSERT_NE(at, std::string::npos);
    if (child) {
      other.replace(at, 8, "HAY MILL");
      platform.dos.duringSpawn = [&](const platform::TestDos::Spawn&) { platform.writeFile("SAMPLE.GEN", other); };
      runEditorProgram(desk, {"SAMPLE.BIO"});
      ASSERT_EQ(platform.dos.spawns.size(), 1u);
    } else {
      other.replace(at, 8, "THE OLD MILL");
      platform.writeFile("SAMPLE.GEN", other);
    }
    PersonRecord p;
    ASSERT_EQ(desk.personFile.findPerson(p, "12"), 1);
    EXPECT_EQ(p.birthPlace, child ? "HAY MILL" : "THE OLD MILL");
  }
}

}  // namespace
}  // namespace rw
