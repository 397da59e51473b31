// A full disk, a failed rename and too little room for the temporary file,
// through the test doubles: no partial GEDCOM file, no half-made set.
#include <gtest/gtest.h>

#include <string>

#include "interchange/gedcomFile.h"
#include "interchangeSupport.h"
#include "store/changeJournal.h"
#include "store/dataSet.h"
#include "store/dataSetLock.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

struct WriteFaults : ::testing::Test {
  rw::test::TestPlatform tp;
  void SetUp() override {
    rw::test::useFreshSettings();
    test::copySample(tp);
  }
  bool anyFileOf(const std::string& base) {
    for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".DAT", ".LOG"})
      if (tp.fileExists(base + ext)) return true;
    return false;
  }
};

TEST_F(WriteFaults, AFullDiskLeavesNoGedcomFile) {
  tp.dos.writeBudget = 2000;
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("cannot write OUT.GED"), std::string::npos) << r.message;
  EXPECT_FALSE(tp.fileExists("OUT.GED"));
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
}

TEST_F(WriteFaults, AFailedRenameKeepsTheOldGedcomFile) {
  tp.writeFile("OUT.GED", "0 HEAD\r\n1 NOTE an earlier export\r\n");
  tp.dos.failRenameAt = 1;
  tp.keys.enter();  // the replacement's message may wait for Enter
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(tp.readFile("OUT.GED"), "0 HEAD\r\n1 NOTE an earlier export\r\n");
}

// The entry files go through the block writer: a replacement that fails
// there keeps the finished text where the message says it is.
TEST_F(WriteFaults, AFailedRenameOfAnEntryFileKeepsItsFinishedText) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  tp.dos.failRenameAt = 3;  // .NAM, .GEN, then .BIO
  tp.keys.enter();
  const JobResult r = importGedcomFile("OUT.GED", "NEW");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("the finished text is in KINPORT.TMP"), std::string::npos) << r.message;
  EXPECT_TRUE(tp.fileExists("KINPORT.TMP"));
}

// The space check weighs the file to be replaced (a new file passes it).
TEST_F(WriteFaults, NoRoomForTheTemporaryFile) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  const std::string before = tp.readFile("OUT.GED");
  tp.dos.setFreeBytes(100);
  tp.keys.enter();  // after "NOT ENOUGH DISK SPACE!"
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("cannot create a temporary file for OUT.GED"), std::string::npos) << r.message;
  EXPECT_EQ(tp.readFile("OUT.GED"), before);
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
}

TEST_F(WriteFaults, ADiskThatFillsHalfwayThroughAnImportLeavesNoHalfSet) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  for (long long budget : {100LL, 3000LL, 6000LL, 12000LL}) {
    tp.dos.writeBudget = budget;
    const JobResult r = importGedcomFile("OUT.GED", "NEW");
    EXPECT_FALSE(r.ok) << budget;
    EXPECT_FALSE(anyFileOf("NEW")) << budget;
    EXPECT_FALSE(tp.fileExists("KINPORT.TMP")) << budget;
  }
  tp.dos.writeBudget = -1;
  EXPECT_TRUE(importGedcomFile("OUT.GED", "NEW").ok);
}

// The files are all written before the first is put in place: a rename
// that fails while they are put in place takes back those already there.
TEST_F(WriteFaults, AFailedRenameWhileTheSetIsPutInPlaceLeavesNoHalfSet) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  // Seven files prepared (a rename each), the journal, then seven renames.
  for (int rename : {8, 11, 14}) {
    tp.dos.failRenameAt = rename;
    const JobResult r = importGedcomFile("OUT.GED", "NEW");
    tp.dos.failRenameAt = 0;
    EXPECT_FALSE(r.ok) << rename;
    EXPECT_NE(r.message.find("no data file set NEW was made"), std::string::npos) << r.message;
    EXPECT_FALSE(anyFileOf("NEW")) << rename;
    EXPECT_FALSE(tp.fileExists("NEW.JNL")) << rename;
    EXPECT_TRUE(checkDataSetFiles("NEW").message.find("did not finish") == std::string::npos) << rename;
  }
  EXPECT_TRUE(importGedcomFile("OUT.GED", "NEW").ok);
}

// Export reads the set under its lock and writes KINPORT.TMP under the
// folder's: with KINDESK on the set, or an import writing another set here
// (and so KINPORT.TMP), it is refused and writes nothing.
TEST_F(WriteFaults, ExportWaitsForNoOneAndWritesNothingWhileTheSetOrFolderIsBusy) {
  tp.writeFile("OUT.GED", "0 HEAD\r\n1 NOTE an earlier export\r\n");
  for (const char* holder : {"SAMPLE", "NEW"}) {
    Settings busy;
    busy.baseName = holder;
    const DataSetLock other = lockDataSet(busy);
    ASSERT_TRUE(other.held()) << holder;
    const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
    EXPECT_FALSE(r.ok) << holder;
    EXPECT_NE(r.message.find(holder == std::string("SAMPLE") ? "in use by another program" : "temporary files"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(tp.readFile("OUT.GED"), "0 HEAD\r\n1 NOTE an earlier export\r\n") << holder;
    EXPECT_FALSE(tp.fileExists("KINPORT.TMP")) << holder;
  }
  EXPECT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
}

// Export opens the set as KINDESK does: a deletion that a killed run left
// half done is finished first, told in the first line, and not exported.
TEST_F(WriteFaults, ExportFinishesAnInterruptedDeletionFirst) {
  tp.writeFile("SAMPLE.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 2\r\nDELETE|2\r\nEND\r\n");
  const JobResult r = exportDataSet("SAMPLE", "OUT.GED");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message.rfind("INTERRUPTED DELETION OF PERSON 2 FINISHED\n", 0), 0u) << r.message;
  EXPECT_FALSE(tp.fileExists("SAMPLE.JNL"));
  EXPECT_EQ(tp.readFile("SAMPLE.NAM").find("|2|"), std::string::npos);
  const std::string ged = tp.readFile("OUT.GED");
  EXPECT_EQ(ged.find("NAME SAMUEL /ASHWORTH/"), std::string::npos);
  EXPECT_NE(ged.find("NAME JONAS /ASHWORTH/"), std::string::npos);
}

// A kill -9 at every write and rename of an import: after each the folder
// holds no file of the new set that a program would take for one (only
// leftovers that check names), or, once the journal is down, the whole set
// as soon as a program starts on it; and the next import of the name
// succeeds with the set a clean import makes.
struct KilledImport : WriteFaults {
  const std::vector<std::string> setFiles = {"NEW.GEN", "NEW.NAM", "NEW.BIO", "NEW.REF",
                                             "NEW.ADR", "NEW.DAT", "NEW.LOG"};
  std::vector<std::string> whole;  // the files of a clean import
  void SetUp() override {
    WriteFaults::SetUp();
    ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
    ASSERT_TRUE(importGedcomFile("OUT.GED", "NEW").ok);
    for (const auto& f : setFiles) whole.push_back(tp.readFile(f));
    clearNew();
  }
  void clearNew() {
    for (const std::string& name : platform::dos().findFiles("NEW.*")) platform::dos().remove(name);
    platform::dos().remove("KINPORT.TMP");
  }
  // Runs the import with a kill at step n; false when it ran to its end.
  bool killedAt(int n) {
    return rw::test::killedAtStep(tp.dos, n, [] { importGedcomFile("OUT.GED", "NEW"); });
  }
  bool isWhole() {
    for (std::size_t k = 0; k < setFiles.size(); ++k)
      if (!tp.fileExists(setFiles[k]) || tp.readFile(setFiles[k]) != whole[k]) return false;
    return true;
  }
  // The files of the new set's name, but its lock file.
  std::vector<std::string> leftovers() {
    std::vector<std::string> out;
    for (const std::string& f : platform::dos().findFiles("NEW.*"))
      if (f != "NEW.LCK") out.push_back(f);
    return out;
  }
  bool noneThere() {
    for (const auto& f : setFiles)
      if (tp.fileExists(f)) return false;
    return true;
  }
};

TEST_F(KilledImport, EveryStepLeavesNoSetOrTheWholeOneAndARetrySucceeds) {
  int n = 1;
  int journalled = 0;
  for (; killedAt(n); ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    ChangeJournal written;  // a journal cut short while written is nothing yet
    const bool journal = readChangeJournal("NEW.JNL", written);
    if (!journal) {
      EXPECT_TRUE(noneThere());
    }
    // The menu and the setup list a set by its name index: it comes last.
    if (tp.fileExists("NEW.NAM")) {
      EXPECT_TRUE(isWhole());
    }
    // Whatever is there is no set: check names it and fails.
    if (!leftovers().empty()) {
      const JobResult c = checkDataSetFiles("NEW");
      EXPECT_FALSE(c.ok);
      EXPECT_NE(c.message.find("did not finish"), std::string::npos) << c.message;
    }
    // The retry removes the leftover and makes the set anew.
    const JobResult again = importGedcomFile("OUT.GED", "NEW");
    EXPECT_TRUE(again.ok) << again.message;
    EXPECT_TRUE(isWhole());
    EXPECT_FALSE(tp.fileExists("NEW.JNL"));
    clearNew();

    // A program that starts on the set instead finds nothing, or the whole set.
    ASSERT_TRUE(killedAt(n));
    Settings s;
    s.baseName = "NEW";
    deriveFileNames(s);
    const FinishedChange f = finishInterruptedChange(s);
    if (journal) {
      ++journalled;
      EXPECT_EQ(f.result, FinishedChange::Result::finished);
      EXPECT_EQ(f.message(), "INTERRUPTED IMPORT OF NEW FINISHED");
      EXPECT_TRUE(isWhole());
    } else {
      EXPECT_EQ(f.result, FinishedChange::Result::none);
      EXPECT_TRUE(leftovers().empty());
    }
    EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
    clearNew();
  }
  EXPECT_GT(n, 10);  // the import has that many writes and renames at least
  EXPECT_GT(journalled, 0);
  EXPECT_TRUE(isWhole());
}

// The same for an export: the GEDCOM file is the old one or the whole new one.
TEST_F(WriteFaults, AKilledExportLeavesTheOldFileOrTheWholeNewOne) {
  ASSERT_TRUE(exportDataSet("SAMPLE", "OUT.GED").ok);
  const std::string fresh = test::withoutHeaderDate(tp.readFile("OUT.GED"));
  tp.writeFile("OUT.GED", "0 HEAD\r\n1 NOTE an earlier export\r\n");
  int n = 1;
  for (;; ++n) {
    if (!rw::test::killedAtStep(tp.dos, n, [] { exportDataSet("SAMPLE", "OUT.GED"); })) break;
    const std::string now = tp.readFile("OUT.GED");
    EXPECT_TRUE(now == "0 HEAD\r\n1 NOTE an earlier export\r\n" || test::withoutHeaderDate(now) == fresh) << n;
  }
  EXPECT_GT(n, 1);
  EXPECT_EQ(test::withoutHeaderDate(tp.readFile("OUT.GED")), fresh);
}

}  // namespace
}  // namespace rw::interchange
