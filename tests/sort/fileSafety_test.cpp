// What KEYRANK's replacement keeps of the file (mode, links), which files it
// refuses to write over, and what it does with a killed run's leftovers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/fileSystem.h"
#include "platform/markerFile.h"
#include "sort/externalSort.h"
#include "sort/workFiles.h"
#include "support/testPlatform.h"

namespace rw::sort {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRoomy = 1 << 20;
constexpr std::size_t kTiny = 2600;
constexpr const char* kAbnormal = "\n\tAbnormal program termination\r\n";
const std::string kInput = "pear\r\napple\r\nfig\r\n";
const std::string kSorted = "apple\r\nfig\r\npear\r\n";

struct Outcome {
  int status;
  std::string errors;
};

Outcome sortList(const char* name = "LIST.TXT", std::size_t bufferBytes = kRoomy) {
  Outcome r;
  SortOptions options;
  options.bufferBytes = bufferBytes;
  options.errors = &r.errors;
  const char* argv[] = {"keyrank", name};
  r.status = keyrankMain(2, argv, options);
  return r;
}

std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string manyLines(int count) {
  std::string text;
  for (int i = count; i > 0; --i) text += "line number " + std::to_string(i * 37 % 1000) + "\r\n";
  return text;
}

TEST(KeyrankReplacement, KeepsTheModeOfTheFile) {
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    test::TestPlatform tp;
    tp.writeFile("LIST.TXT", kInput);
    fs::permissions(tp.path("LIST.TXT"), mode);
    Outcome r = sortList();
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
    EXPECT_EQ(fs::status(tp.path("LIST.TXT")).permissions(), mode);
    EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"LIST.TXT"});
  }
}

TEST(KeyrankReplacement, SortsTheTargetOfALinkAndKeepsTheLink) {
  test::TestPlatform tp;
  fs::create_directory(tp.path("DATA"));
  test::writeFile(tp.path("DATA") + "/REAL.TXT", kInput);
  fs::create_symlink("DATA/REAL.TXT", tp.path("LIST.TXT"));
  Outcome r = sortList();
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(fs::is_symlink(tp.path("LIST.TXT")));
  EXPECT_EQ(fs::read_symlink(tp.path("LIST.TXT")), "DATA/REAL.TXT");
  EXPECT_EQ(test::readFile(tp.path("DATA") + "/REAL.TXT"), kSorted);
  EXPECT_EQ(folderNames(tp.dir()), (std::vector<std::string>{"DATA", "LIST.TXT"}));
  EXPECT_EQ(folderNames(tp.path("DATA")), std::vector<std::string>{"REAL.TXT"});
}

// Rewriting the shared file in place would risk it; replacing this name
// splits the names, and the note says so: both texts survive.
TEST(KeyrankReplacement, AFileWithSeveralNamesKeepsTheOldTextUnderTheOthers) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  fs::create_hard_link(tp.path("LIST.TXT"), tp.path("COPY.TXT"));
  Outcome r = sortList();
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors,
            "KEYRANK: 'LIST.TXT' had 2 names (hard links); this name now holds the sorted lines, the other "
            "names keep the old order\n");
  EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
  EXPECT_EQ(tp.readFile("COPY.TXT"), kInput);
}

// A failed rename is told on the error stream (never the screen or
// standard output), the file is unchanged and the sorted copy gone.
TEST(KeyrankReplacement, AFailedReplacementIsReportedAndChangesNothing) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  tp.dos.failRenameAt = 1;
  Outcome r = sortList();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.errors,
      "KEYRANK: cannot replace 'LIST.TXT' by its sorted copy: the system refused; the file is unchanged\n");
  EXPECT_EQ(tp.video.screenText().find("REPLACEMENT"), std::string::npos);
  EXPECT_EQ(tp.readFile("LIST.TXT"), kInput);
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"LIST.TXT"});
}

// The rename is made to last: the folder that holds the file is synced
// after it.
TEST(KeyrankReplacement, TheFolderIsSyncedAfterTheRename) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  Outcome r = sortList();
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(tp.dos.renames, std::vector<std::string>{"SORT.TMP -> LIST.TXT"});
  ASSERT_FALSE(tp.dos.folderSyncs.empty());
  for (const auto& name : tp.dos.folderSyncs) EXPECT_EQ(name, "LIST.TXT");
  EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
}

TEST(KeyrankReplacement, AFolderThatCannotBeFlushedIsReported) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  tp.dos.failFolderSyncAt = 1;
  Outcome r = sortList();
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.errors.find("is sorted, but its folder could not be flushed"), std::string::npos) << r.errors;
  EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
  EXPECT_EQ(tp.dos.folderSyncs.size(), 1u) << "flushed once";
}

// On another file system the sorted copy is first copied beside the file;
// when that copy cannot take the file's place either, nothing is left of
// it and the file is as it was.
TEST(KeyrankReplacement, ACopyThatCannotTakeThePlaceIsRemoved) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  tp.dos.renamesCrossFileSystems = true;
  Outcome r = sortList();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.errors,
      "KEYRANK: cannot replace 'LIST.TXT' by its sorted copy: the system refused; the file is unchanged\n");
  ASSERT_EQ(tp.dos.renames.size(), 2u);
  EXPECT_NE(tp.dos.renames[1].find("/SRT"), std::string::npos) << tp.dos.renames[1];
  EXPECT_EQ(tp.readFile("LIST.TXT"), kInput);
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"LIST.TXT"});
}

// A file of the user's under a name the sort uses is never written over.
TEST(KeyrankWorkFiles, RefusesToWriteOverAFileItDidNotMake) {
  struct Case {
    const char* name;
    const char* blocker;
    std::size_t bufferBytes;
    std::string report;
  };
  const Case cases[] = {
      {"the result's name", "SORT.TMP", kRoomy,
       std::string("KEYRANK: SORT.TMP in this folder is not a file of this sort; it is left alone\n"
                   "SORT ERROR: Can't create  SORT.TMP") +
           kAbnormal},
      {"the first run's name", "srtaa", kRoomy,
       std::string("KEYRANK: srtaa in this folder is not a file of this sort; it is left alone\n"
                   "SORT ERROR: Can't locate temporary file ") +
           kAbnormal},
      {"a later run's name", "srtad", kTiny,
       std::string("KEYRANK: srtad in this folder is not a file of this sort; it is left alone\n"
                   "SORT ERROR: Can't create  srtad") +
           kAbnormal},
      {"the marker's name", "SORT.LCK", kRoomy,
       "KEYRANK: SORT.LCK in this folder is not a file of this sort; it is left alone and nothing is "
       "sorted\n"},
  };
  const std::string input = manyLines(200);
  for (const auto& c : cases) {
    test::TestPlatform tp;
    tp.writeFile("LIST.TXT", input);
    tp.writeFile(c.blocker, "the user's own notes\r\n");
    Outcome r = sortList("LIST.TXT", c.bufferBytes);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_EQ(r.errors, c.report) << c.name;
    EXPECT_EQ(tp.readFile(c.blocker), "the user's own notes\r\n") << c.name;
    EXPECT_TRUE(tp.readFile("LIST.TXT") == input) << c.name;
    EXPECT_EQ(folderNames(tp.dir()), (std::vector<std::string>{"LIST.TXT", c.blocker})) << c.name;
  }
}

TEST(KeyrankWorkFiles, ASecondSortInTheSameFolderWaitsItsTurn) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  std::unique_ptr<platform::MarkerFile> held;
  ASSERT_EQ(platform::MarkerFile::acquire(tp.path("SORT.LCK"), held), platform::MarkerFile::Outcome::Locked);
  held->rewrite("KEYRANK 4242\n");
  Outcome r = sortList();
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(
      r.errors,
      "KEYRANK: another sort (process 4242) is at work in this folder; try again when it has finished\n");
  EXPECT_EQ(tp.readFile("LIST.TXT"), kInput);
  EXPECT_EQ(tp.readFile("SORT.LCK"), "KEYRANK 4242\n");
  held->removeAndUnlock();
  EXPECT_EQ(sortList().status, 0);
  EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
}

// A marker that cannot be made is reported with the system's reason for
// that very open (a link there is refused), and nothing is sorted.
TEST(KeyrankWorkFiles, AMarkerThatCannotBeMadeIsReportedWithItsReason) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  fs::create_symlink("elsewhere", tp.path("SORT.LCK"));
  Outcome r = sortList();
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.errors, std::string("KEYRANK: cannot make SORT.LCK: ") + std::strerror(ELOOP) + "\n");
  EXPECT_EQ(tp.readFile("LIST.TXT"), kInput);
  EXPECT_FALSE(tp.fileExists("elsewhere"));
}

// The marker of a run that died lists what it made; the next run removes
// exactly those files, where they are still the files it made.
TEST(KeyrankWorkFiles, ALaterRunRemovesWhatAKilledRunLeft) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", kInput);
  tp.writeFile("srtaa", "run 1\n");
  tp.writeFile("srtab", "run 2\n");
  tp.writeFile("SORT.TMP", "half a result");
  tp.writeFile("srtac", "listed, but since replaced by the user's\n");
  auto markerLine = [&](const char* name) {
    return identity(platform::fileStatus(tp.path(name), false)) + " " + fs::absolute(tp.path(name)).string();
  };
  std::string marker = "KEYRANK 31337\n" + markerLine("srtaa") + "\n" + markerLine("srtab") + "\n" +
                       markerLine("SORT.TMP") + "\n";
  std::string stale = markerLine("srtac");
  fs::remove(tp.path("srtac"));
  tp.writeFile("srtac", "the user's file now\n");  // same name, another file
  marker += stale + "\n";
  // Killed between the note and the identity: born after the note, it goes;
  // a file born before the note (the user's) stays.
  tp.writeFile("srtae", "the user's, from before\n");
  marker += "+ " + std::to_string(platform::fileClockNs() + 1000000000) + " " +
            fs::absolute(tp.path("srtae")).string() + "\n";
  marker +=
      "+ " + std::to_string(platform::fileClockNs()) + " " + fs::absolute(tp.path("srtaf")).string() + "\n";
  tp.writeFile("srtaf", "half made\n");
  tp.writeFile("SORT.LCK", marker);
  Outcome r = sortList();
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors,
            "KEYRANK: removed 4 files left by an earlier sort (process 31337) that did not finish\n");
  EXPECT_EQ(tp.readFile("LIST.TXT"), kSorted);
  EXPECT_EQ(tp.readFile("srtac"), "the user's file now\n");
  EXPECT_EQ(tp.readFile("srtae"), "the user's, from before\n");
  EXPECT_EQ(folderNames(tp.dir()), (std::vector<std::string>{"LIST.TXT", "srtac", "srtae"}));
}

// While a sort runs, its marker names it and every file it made so far.
TEST(KeyrankWorkFiles, TheMarkerListsEveryFileMade) {
  test::TestPlatform tp;
  WorkFiles work([](std::string_view) {});
  ASSERT_EQ(work.begin(), WorkFiles::Start::Ready);
  bool existed = true;
  auto file = work.create("srtaa", existed);
  ASSERT_TRUE(file);
  EXPECT_FALSE(existed);
  file->close();
  EXPECT_FALSE(work.create("srtaa", existed));
  EXPECT_TRUE(existed);
  platform::FileStatus s = platform::fileStatus(tp.path("srtaa"), false);
  const std::string marker = tp.readFile("SORT.LCK");
  const std::string path = fs::canonical(tp.path("srtaa")).string();
  const std::string header = "KEYRANK " + std::to_string(::getpid()) + "\n+ ";
  ASSERT_EQ(marker.substr(0, header.size()), header);
  // The note before each attempt, the identity after the one that made a file.
  std::size_t first = marker.find(" " + path + "\n" + identity(s) + " " + path + "\n+ ");
  EXPECT_NE(first, std::string::npos) << marker;
  EXPECT_TRUE(marker.ends_with(" " + path + "\n")) << marker;
  work.finish();
  EXPECT_FALSE(tp.fileExists("SORT.LCK"));
  EXPECT_TRUE(tp.fileExists("srtaa"));  // the files stay: their owner removes them
}

}  // namespace
}  // namespace rw::sort
