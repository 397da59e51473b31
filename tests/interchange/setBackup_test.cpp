// A set's backup and its restore: the same bytes back, an archive that any
// unzip opens, and a damaged or foreign archive, a set already here or a
// failing write that restore nothing.
#include "store/setBackup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/kinportCommand.h"
#include "interchange/setBackupJobs.h"
#include "interchangeSupport.h"
#include "store/changeJournal.h"
#include "store/zipArchive.h"
#include "support/childRun.h"
#include "support/settingsFixture.h"

namespace rw::interchange {
namespace {

const char* const kSetExtensions[] = {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".DAT", ".BBL"};

struct SetBackupTest : ::testing::Test {
  rw::test::TestPlatform tp;
  void SetUp() override {
    rw::test::useFreshSettings();
    test::copySample(tp);
    tp.writeFile("SAMPLE.BBL", "PARISH REGISTERS OF OLD MILL\r\n");
  }
  // Every file (of the set, a journal, a prepared '$' file) that base has here.
  std::vector<std::string> filesOf(const std::string& base) {
    std::vector<std::string> found;
    for (const char* ext : kSetExtensions)
      for (const std::string& name : {base + ext, preparedName(base + ext)})
        if (tp.fileExists(name)) found.push_back(name);
    if (tp.fileExists(base + ".JNL")) found.push_back(base + ".JNL");
    return found;
  }
  std::string zipMember(const std::string& zip, int index) {
    std::vector<ArchiveMember> members;
    std::string error;
    EXPECT_TRUE(readZipArchive(tp.readFile(zip), members, error)) << error;
    return members.size() > static_cast<std::size_t>(index) ? members[index].name : std::string();
  }
};

TEST_F(SetBackupTest, BackupThenRestoreGivesTheSameBytes) {
  const JobResult b = backupDataSet("SAMPLE", "BACKUP.ZIP");
  ASSERT_TRUE(b.ok) << b.message;
  EXPECT_NE(b.message.find("8 files"), std::string::npos) << b.message;
  // Under a new name: the current configuration stays as it is.
  const std::string config = tp.readFile("KINCFG.DAT");
  const JobResult r = restoreDataSet("BACKUP.ZIP", "copy");
  ASSERT_TRUE(r.ok) << r.message;
  for (const char* ext : kSetExtensions)
    EXPECT_EQ(tp.readFile(std::string("COPY") + ext), tp.readFile(std::string("SAMPLE") + ext)) << ext;
  EXPECT_EQ(tp.readFile("KINCFG.DAT"), config);
  EXPECT_EQ(filesOf("COPY").size(), 7u) << "no journal or prepared file is left";

  // Under its own name where the set and the configuration are gone: all comes back.
  std::vector<std::string> before;
  for (const char* ext : kSetExtensions) before.push_back(tp.readFile(std::string("SAMPLE") + ext));
  for (const char* ext : kSetExtensions) std::filesystem::remove(tp.path(std::string("SAMPLE") + ext));
  std::filesystem::remove(tp.path("KINCFG.DAT"));
  const JobResult again = restoreDataSet("BACKUP.ZIP", "");
  ASSERT_TRUE(again.ok) << again.message;
  for (std::size_t k = 0; k < before.size(); ++k)
    EXPECT_EQ(tp.readFile(std::string("SAMPLE") + kSetExtensions[k]), before[k]) << kSetExtensions[k];
  EXPECT_EQ(tp.readFile("KINCFG.DAT"), config);
}

TEST_F(SetBackupTest, ARestoredConfigurationNamesTheRestoredSet) {
  ASSERT_TRUE(backupDataSet("SAMPLE", "BACKUP.ZIP").ok);
  const std::string config = tp.readFile("KINCFG.DAT");
  std::filesystem::remove(tp.path("KINCFG.DAT"));
  const JobResult r = restoreDataSet("BACKUP.ZIP", "COPY");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(r.message.find("KINCFG.DAT, naming COPY"), std::string::npos) << r.message;
  EXPECT_EQ(tp.readFile("KINCFG.DAT"), "COPY" + config.substr(config.find("\r\n")));
}

// What PKUNZIP needs: plain 8.3 upper-case names at the top, deflate, no zip64.
TEST_F(SetBackupTest, AnyUnzipOpensTheArchive) {
  ASSERT_TRUE(backupDataSet("SAMPLE", "BACKUP.ZIP").ok);
  if (!rw::test::onPath("unzip") || !rw::test::onPath("zipinfo"))
    GTEST_SKIP() << "unzip is not installed (Debian package unzip)";
  const rw::test::ChildRun t = rw::test::runInFolder({"unzip", "-t", "BACKUP.ZIP"}, tp.dir());
  EXPECT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_NE(t.out.find("No errors detected"), std::string::npos) << t.out;
  const rw::test::ChildRun names = rw::test::runInFolder({"zipinfo", "-1", "BACKUP.ZIP"}, tp.dir());
  EXPECT_EQ(
      names.out,
      "SAMPLE.NAM\nSAMPLE.GEN\nSAMPLE.BIO\nSAMPLE.REF\nSAMPLE.ADR\nSAMPLE.DAT\nSAMPLE.BBL\nKINCFG.DAT\n");
  const rw::test::ChildRun v = rw::test::runInFolder({"zipinfo", "-v", "BACKUP.ZIP"}, tp.dir());
  EXPECT_EQ(v.out.find("Zip64"), std::string::npos);
  EXPECT_EQ(v.out.find("stored"), std::string::npos);
  EXPECT_NE(v.out.find("minimum software version required to extract:   2.0"), std::string::npos) << v.out;
}

// A set's files a backup may lack (.BIO, .BBL, ...) are simply not in it;
// the name index and the person file it must have.
TEST_F(SetBackupTest, OnlyTheFilesThatAreThere) {
  std::filesystem::remove(tp.path("SAMPLE.BBL"));
  std::filesystem::remove(tp.path("SAMPLE.ADR"));
  ASSERT_TRUE(backupDataSet("SAMPLE", "BACKUP.ZIP").ok);
  EXPECT_EQ(zipMember("BACKUP.ZIP", 5), "KINCFG.DAT");
  ASSERT_TRUE(restoreDataSet("BACKUP.ZIP", "COPY").ok);
  EXPECT_FALSE(tp.fileExists("COPY.ADR"));
  EXPECT_EQ(tp.readFile("COPY.GEN"), tp.readFile("SAMPLE.GEN"));
  const JobResult none = backupDataSet("NOSUCH", "NONE.ZIP");
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.message.find("there is no data file set NOSUCH"), std::string::npos) << none.message;
  EXPECT_FALSE(tp.fileExists("NONE.ZIP"));
}

TEST_F(SetBackupTest, ADamagedOrForeignArchiveRestoresNothing) {
  ASSERT_TRUE(backupDataSet("SAMPLE", "GOOD.ZIP").ok);
  const std::string good = tp.readFile("GOOD.ZIP");
  auto archiveOf = [](const std::vector<ArchiveMember>& members) {
    std::string bytes, error;
    EXPECT_TRUE(makeZipArchive(members, {2027, 1, 3}, bytes, error)) << error;
    return bytes;
  };
  std::string flipped = good;
  flipped[40] = static_cast<char>(flipped[40] ^ 0x55);  // inside SAMPLE.NAM's deflated bytes
  const struct {
    const char* what;
    std::string bytes;
    const char* told;
  } cases[] = {
      {"a byte changed", flipped, "is damaged"},
      {"cut short", good.substr(0, good.size() / 2), "not a sound zip archive"},
      {"no zip at all", "0 HEAD\r\n0 TRLR\r\n", "not a sound zip archive"},
      {"a folder inside", archiveOf({{"SAMPLE.NAM", "x"}, {"SAMPLE.GEN", "y"}, {"OLD/SAMPLE.BIO", "z"}}),
       "no DOS name of a set's file"},
      {"a lower-case name", archiveOf({{"sample.nam", "x"}, {"SAMPLE.GEN", "y"}}), "no DOS name"},
      {"another file", archiveOf({{"SAMPLE.NAM", "x"}, {"SAMPLE.GEN", "y"}, {"README.TXT", "z"}}),
       "no file of a set"},
      {"two sets", archiveOf({{"SAMPLE.NAM", "x"}, {"SAMPLE.GEN", "y"}, {"OTHER.BIO", "z"}}), "two sets"},
      {"no person file", archiveOf({{"SAMPLE.NAM", "x"}, {"KINCFG.DAT", "SAMPLE\r\n"}}), "lacks"},
  };
  for (const auto& c : cases) {
    tp.writeFile("BAD.ZIP", c.bytes);
    const std::string config = tp.readFile("KINCFG.DAT");
    const JobResult r = restoreDataSet("BAD.ZIP", "COPY");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.message.find(c.told), std::string::npos) << c.what << ": " << r.message;
    EXPECT_NE(r.message.find("nothing was restored"), std::string::npos) << c.what << ": " << r.message;
    EXPECT_TRUE(filesOf("COPY").empty()) << c.what;
    EXPECT_EQ(tp.readFile("KINCFG.DAT"), config) << c.what;
  }
}

TEST_F(SetBackupTest, ARestoreNeverWritesOverASet) {
  ASSERT_TRUE(backupDataSet("SAMPLE", "BACKUP.ZIP").ok);
  // Any one file of the set is enough to refuse, the bibliography too.
  tp.writeFile("COPY.BBL", "MY OWN NOTES\r\n");
  const JobResult r = restoreDataSet("BACKUP.ZIP", "COPY");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("a data file set COPY is already here (COPY.BBL)"), std::string::npos)
      << r.message;
  EXPECT_EQ(tp.readFile("COPY.BBL"), "MY OWN NOTES\r\n");
  EXPECT_EQ(filesOf("COPY"), std::vector<std::string>{"COPY.BBL"});
  const std::string gen = tp.readFile("SAMPLE.GEN");
  EXPECT_FALSE(restoreDataSet("BACKUP.ZIP", "").ok) << "under its own name, over SAMPLE";
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), gen);
  EXPECT_FALSE(restoreDataSet("BACKUP.ZIP", "C:\\X").ok) << "a new name is a plain name";
}

// A write that fails half way leaves none of the set, and a failing rename
// while the files are put in place takes back those already there.
TEST_F(SetBackupTest, AFailingWriteLeavesNoHalfSet) {
  ASSERT_TRUE(backupDataSet("SAMPLE", "BACKUP.ZIP").ok);
  tp.dos.writeBudget = 3000;
  JobResult r = restoreDataSet("BACKUP.ZIP", "COPY");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("nothing was restored"), std::string::npos) << r.message;
  EXPECT_TRUE(filesOf("COPY").empty());
  EXPECT_FALSE(tp.fileExists("KINPORT.TMP"));
  tp.dos.writeBudget = -1;
  tp.dos.failRenameAt = 12;  // 7 prepared files, the journal, then the fourth file put in place
  tp.keys.enter();
  r = restoreDataSet("BACKUP.ZIP", "COPY");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("cannot put the new files in place"), std::string::npos) << r.message;
  EXPECT_TRUE(filesOf("COPY").empty()) << r.message;
  // The backup's own write, on a full disk: no archive that passes for one.
  tp.dos.failRenameAt = 0;
  tp.dos.writeBudget = 1000;
  EXPECT_FALSE(backupDataSet("SAMPLE", "FULL.ZIP").ok);
  EXPECT_FALSE(tp.fileExists("FULL.ZIP"));
}

// A killed restore that wrote its journal is finished at the next start,
// the bibliography with the rest.
TEST_F(SetBackupTest, AKilledRestoreIsFinishedAtTheNextStart) {
  for (const char* ext : kSetExtensions)
    tp.writeFile(preparedName(std::string("COPY") + ext), tp.readFile(std::string("SAMPLE") + ext));
  ChangeJournal j;
  j.title = "RESTORE OF COPY";
  for (const char* ext : kSetExtensions)
    j.steps.push_back(
        {JournalStep::Kind::replace, preparedName(std::string("COPY") + ext), std::string("COPY") + ext, ""});
  ASSERT_EQ(writeChangeJournal("COPY.JNL", j), Happened::done);
  Settings s;
  s.baseName = "COPY";
  deriveFileNames(s);
  EXPECT_EQ(finishInterruptedChange(s).result, FinishedChange::Result::finished);
  for (const char* ext : kSetExtensions)
    EXPECT_EQ(tp.readFile(std::string("COPY") + ext), tp.readFile(std::string("SAMPLE") + ext)) << ext;
  EXPECT_EQ(filesOf("COPY").size(), 7u);
}

TEST_F(SetBackupTest, TheDefaultNameAndWhatABackupMayReplace) {
  const struct {
    const char* base;
    platform::CalendarDate day;
    const char* name;
  } names[] = {
      {"SAMPLE", {2027, 1, 3}, "SA270103.ZIP"},
      {"x", {1999, 12, 31}, "X991231.ZIP"},
      {"C:\\GEN\\SMITH", {2030, 6, 9}, "SM300609.ZIP"},
  };
  for (const auto& n : names) EXPECT_EQ(defaultBackupName(n.base, n.day), n.name) << n.base;

  // The default, then a second the same day over the first.
  ASSERT_TRUE(backupDataSet("SAMPLE", "").ok);
  const std::string dated = defaultBackupName("SAMPLE", platform::today());
  EXPECT_TRUE(tp.fileExists(dated));
  EXPECT_TRUE(backupDataSet("SAMPLE", "").ok);
  // Not over a file that is no archive, nor over one of the set's files.
  tp.writeFile("NOTES.ZIP", "my notes\r\n");
  JobResult r = backupDataSet("SAMPLE", "NOTES.ZIP");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("NOTES.ZIP is not a backup (it is no zip archive)"), std::string::npos)
      << r.message;
  EXPECT_EQ(tp.readFile("NOTES.ZIP"), "my notes\r\n");
  const std::string gen = tp.readFile("SAMPLE.GEN");
  EXPECT_FALSE(backupDataSet("SAMPLE", "SAMPLE.GEN").ok);
  EXPECT_EQ(tp.readFile("SAMPLE.GEN"), gen);
}

TEST_F(SetBackupTest, TheCommandLine) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"backup", "--set", "SAMPLE", "CMD.ZIP"}, 0}, {{"backup", "A.ZIP", "B.ZIP"}, 1}, {{"restore"}, 1},
      {{"restore", "CMD.ZIP", "--set", "X"}, 1},     {{"restore", "CMD.ZIP"}, 1},  // SAMPLE is here
      {{"restore", "CMD.ZIP", "CMDCOPY"}, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"kinport"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(kinportMain(static_cast<int>(argv.size()), argv.data()), c.status)
        << args[1] << " " << args.size();
  }
  EXPECT_EQ(tp.readFile("CMDCOPY.GEN"), tp.readFile("SAMPLE.GEN"));
}

}  // namespace
}  // namespace rw::interchange
