/*
 * Exercises Dos, which turns DOS names into host paths and renames, removes, finds and runs things
 * by those names. Two kinds of object are used: tp.dos, a double whose drive C is the test folder
 * and which records calls and fails on request, and a plain Dos with no drives mapped, which shows
 * what happens on the real host. A plain Dos works from the current directory, which TestPlatform
 * sets to its own folder, so the platform has to be created first even where tp.dos is not used.
 * Failed calls leave their reason in lastError until the next one replaces it.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "support/testPlatform.h"

namespace rw::platform {
namespace {

// Each part of a path is matched separately: one that exists takes its spelling from disk, and one
// that is missing stays as given. So "data\\NEWDIR\\sample.gen" becomes Data/NEWDIR/sample.gen.
// Doubled and trailing separators drop out.
TEST(DosPaths, ExistingComponentsMatchWhateverTheirCase) {
  test::TestPlatform tp;
  std::filesystem::create_directories(tp.path("Data/Sub"));
  tp.writeFile("Data/Sub/Sample.Gen", "");
  struct Case {
    const char* dosName;
    std::string host;
  } cases[] = {
      {"SAMPLE.GEN", tp.path("SAMPLE.GEN")},  // missing: kept as given
      {"DATA\\SUB\\SAMPLE.GEN", tp.path("Data/Sub/Sample.Gen")},
      {"c:\\data\\sub\\sample.gen", tp.path("Data/Sub/Sample.Gen")},
      {"C:/DATA/sub/SAMPLE.GEN", tp.path("Data/Sub/Sample.Gen")},
      {"\\DATA\\SUB\\NEW.TMP", tp.path("Data/Sub/NEW.TMP")},
      {"data\\NEWDIR\\sample.gen", tp.path("Data/NEWDIR/sample.gen")},
      {"DATA\\\\SUB\\", tp.path("Data/Sub")},
      {"C:", tp.dir()},
  };
  for (const auto& c : cases) EXPECT_EQ(tp.dos.hostPath(c.dosName), c.host) << c.dosName;
}

TEST(DosPaths, ExactNameWinsOverOtherCases) {
  test::TestPlatform tp;
  // Both files can exist only where the host file system tells case apart. The exact spelling has
  // to be tried before any other, or one of the two could not be reached.
  tp.writeFile("notes.txt", "lower");
  tp.writeFile("NOTES.TXT", "upper");
  EXPECT_EQ(tp.dos.hostPath("NOTES.TXT"), tp.path("NOTES.TXT"));
  EXPECT_EQ(tp.dos.hostPath("notes.txt"), tp.path("notes.txt"));
}

TEST(DosPaths, DriveLetters) {
  test::TestPlatform tp;
  std::filesystem::create_directories(tp.path("floppy"));
  tp.writeFile("floppy/Kincfg.Dat", "");
  tp.dos.mapDrive('a', tp.path("floppy"));
  // A name with no backslash after the colon still starts from the folder of its drive.
  EXPECT_EQ(tp.dos.hostPath("A:KINCFG.DAT"), tp.path("floppy/Kincfg.Dat"));
  EXPECT_EQ(tp.dos.hostPath("a:\\kincfg.dat"), tp.path("floppy/Kincfg.Dat"));
  // A drive without a folder gives an empty path, which callers have to take as failure and not as
  // the current directory.
  EXPECT_EQ(tp.dos.hostPath("B:\\X.DAT"), "");
  EXPECT_EQ(tp.dos.driveDirectory('A'), tp.path("floppy"));
  EXPECT_FALSE(tp.dos.driveDirectory('B'));
  EXPECT_EQ(tp.dos.currentDrive(), 'C');
  // From here on names without a letter belong to A, so KINCFG.DAT is found in the floppy folder.
  tp.dos.setCurrentDrive('a');
  EXPECT_EQ(tp.dos.currentDrive(), 'A');
  EXPECT_EQ(tp.dos.hostPath("KINCFG.DAT"), tp.path("floppy/Kincfg.Dat"));
}

TEST(DosPaths, UnmappedCurrentDriveIsTheCurrentDirectory) {
  test::TestPlatform tp;
  tp.writeFile("Person.Gen", "");
  Dos host;
  // The result is relative here, while a mapped drive gives a full path.
  EXPECT_EQ(host.hostPath("PERSON.GEN"), "Person.Gen");
  EXPECT_EQ(host.driveDirectory('C'), tp.dir());
  // A leading backslash means the root of the host when C has no folder of its own. The expected
  // value allows for a host without /tmp, where the name stays as given.
  EXPECT_EQ(host.hostPath("\\TMP"), std::filesystem::exists("/tmp") ? "/tmp" : "/TMP");
  EXPECT_EQ(host.hostPath("D:X"), "");
}

// Case and a final colon do not matter. DOS counts ports from one and the host from zero, so LPT2
// is lp1 and COM4 is ttyS3.
TEST(DosPaths, Devices) {
  Dos d;
  struct Case {
    const char* name;
    const char* host;
  } cases[] = {{"PRN", "/dev/lp0"},    {"lpt1", "/dev/lp0"},    {"LPT2:", "/dev/lp1"}, {"LPT3", "/dev/lp2"},
               {"COM1", "/dev/ttyS0"}, {"com4:", "/dev/ttyS3"}, {"CON", "/dev/tty"}};
  for (const auto& c : cases) EXPECT_EQ(d.devicePath(c.name), std::string(c.host)) << c.name;
  EXPECT_FALSE(d.devicePath("SAMPLE.GEN"));
  EXPECT_FALSE(d.devicePath("LPT4"));
  d.mapDevice("prn:", "/tmp/print.txt");
  EXPECT_EQ(d.devicePath("PRN"), "/tmp/print.txt");
  // PRN and LPT1 lead to the same printer by default but are separate entries, so mapping one
  // leaves the other alone.
  EXPECT_EQ(d.devicePath("LPT1"), "/dev/lp0");
}

TEST(DosFiles, RenameRemoveExists) {
  test::TestPlatform tp;
  tp.writeFile("Gen.Tmp", "new");
  tp.writeFile("Sample.Gen", "old");
  EXPECT_TRUE(tp.dos.exists("GEN.TMP"));
  EXPECT_TRUE(tp.dos.rename("GEN.TMP", "SAMPLE.GEN"));  // replaces, keeping the name on disk
  EXPECT_FALSE(tp.fileExists("Gen.Tmp"));
  EXPECT_EQ(tp.readFile("Sample.Gen"), "new");
  // An exact-case look at the disk: the replaced file kept its spelling Sample.Gen, and no second
  // file appeared under the name that was passed.
  EXPECT_FALSE(tp.fileExists("SAMPLE.GEN"));
  EXPECT_TRUE(tp.dos.remove("sample.gen"));
  EXPECT_FALSE(tp.dos.exists("SAMPLE.GEN"));
  EXPECT_FALSE(tp.dos.remove("SAMPLE.GEN"));
  EXPECT_EQ(tp.dos.lastError().code(), ENOENT);  // the remove's
  EXPECT_FALSE(tp.dos.rename("NONE.TMP", "X.TMP"));
  EXPECT_EQ(tp.dos.lastError().code(), ENOENT);
  EXPECT_TRUE(tp.dos.syncFolder("SAMPLE.GEN"));
  EXPECT_FALSE(tp.dos.lastError().known());  // a success leaves nothing behind
  // Calls are logged with the names as passed, before any matching, and failed calls are logged
  // too.
  EXPECT_EQ(tp.dos.renames, (std::vector<std::string>{"GEN.TMP -> SAMPLE.GEN", "NONE.TMP -> X.TMP"}));
  EXPECT_EQ(tp.dos.removes, (std::vector<std::string>{"sample.gen", "SAMPLE.GEN"}));
}

TEST(DosFiles, FindFilesPatterns) {
  test::TestPlatform tp;
  for (const char* n : {"Sample.Nam", "FAMILY.NAM", "family.gen", "README", "A.B.NAM", "x.nam.bak"})
    tp.writeFile(n, "");
  // Folders are there to show that they are left out, even one whose name fits *.NAM.
  std::filesystem::create_directories(tp.path("DIR.NAM"));
  std::filesystem::create_directories(tp.path("sub"));
  tp.writeFile("sub/Old.Dat", "");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.NAM", {"A.B.NAM", "FAMILY.NAM", "Sample.Nam"}},
      {"*.nam", {"A.B.NAM", "FAMILY.NAM", "Sample.Nam"}},
      {"FAMILY.*", {"FAMILY.NAM", "family.gen"}},
      {"?AMPLE.NAM", {"Sample.Nam"}},
      {"*.*", {"A.B.NAM", "FAMILY.NAM", "README", "Sample.Nam", "family.gen", "x.nam.bak"}},
      {"README", {"README"}},
      {"*.", {"README"}},
      {"SUB\\*.DAT", {"Old.Dat"}},
      {"C:\\sub\\*.dat", {"Old.Dat"}},
      {"*.XYZ", {}},
      {"Q:\\*.*", {}},
  };
  // Comparing whole vectors checks the order too: by byte value, so capitals come before small
  // letters. The names come back without their folder.
  for (const auto& c : cases) EXPECT_EQ(tp.dos.findFiles(c.pattern), c.names) << c.pattern;
}

TEST(DosFreeSpace, HostAndTestValues) {
  test::TestPlatform tp;
  Dos host;
  DiskFree f = host.freeSpace('C');
  EXPECT_GT(f.totalClusters, 0u);
  EXPECT_GT(f.bytesPerSector * f.sectorsPerCluster, 0u);
  EXPECT_LE(f.availableClusters, f.totalClusters);
  // A drive that does not exist is reported by 0xFFFF sectors per cluster, so this has to be
  // looked at before the numbers are multiplied.
  EXPECT_EQ(host.freeSpace('Q').sectorsPerCluster, 0xFFFFu);
  // No setting: the test Dos reports the host's own.
  EXPECT_EQ(tp.dos.freeSpace('C').totalClusters, f.totalClusters);
  // 10240 bytes in clusters of 2048 make 5 free clusters. An amount that is not a multiple could
  // not be given back exactly by the product below.
  tp.dos.setFreeBytes(10240, 2048);
  DiskFree t = tp.dos.freeSpace('C');
  EXPECT_EQ(t.availableClusters * t.sectorsPerCluster * t.bytesPerSector, 10240u);
  EXPECT_EQ(t.sectorsPerCluster * t.bytesPerSector, 2048u);
}

TEST(TestDosDouble, FailureInjectionCountsFromNow) {
  test::TestPlatform tp;
  tp.writeFile("A", "");
  tp.writeFile("B", "");
  tp.writeFile("C", "");
  // The second rename from here fails and the setting is then used up, so the third one works
  // again.
  tp.dos.failRenameAt = 2;
  EXPECT_TRUE(tp.dos.rename("A", "A1"));
  EXPECT_FALSE(tp.dos.rename("B", "B1"));
  EXPECT_TRUE(tp.fileExists("B"));  // the failed rename did nothing
  EXPECT_TRUE(tp.dos.rename("C", "C1"));
  tp.dos.failRemoveAt = 1;
  EXPECT_FALSE(tp.dos.remove("A1"));
  EXPECT_EQ(tp.dos.lastError().code(), EACCES);
  EXPECT_TRUE(tp.fileExists("A1"));
  EXPECT_TRUE(tp.dos.remove("A1"));
}

TEST(TestDosDouble, RecordsChildStarts) {
  test::TestPlatform tp;
  // The double returns this status from spawn and records the program and its arguments, so
  // callers can be tested without starting anything.
  tp.dos.spawnExitStatus = 3;
  EXPECT_EQ(tp.dos.spawn("quillpad.exe", {"12", "2"}), 3);
  ASSERT_EQ(tp.dos.spawns.size(), 1u);
  EXPECT_EQ(tp.dos.spawns[0].program, "quillpad.exe");
  EXPECT_EQ(tp.dos.spawns[0].args, (std::vector<std::string>{"12", "2"}));
}

TEST(DosSpawn, ExitStatusOfARealChild) {
  test::TestPlatform tp;
  Dos host;
  EXPECT_EQ(host.spawn("/bin/true", {}), 0);
  EXPECT_EQ(host.spawn("/bin/false", {}), 1);
  EXPECT_EQ(host.spawn("sh", {"-c", "exit 7"}), 7);  // from PATH, argv not a shell line
  EXPECT_EQ(host.spawn("no-such-program-here", {}), -1);
  // A program in the current directory, named as DOS would name it.
  tp.writeFile("child", "#!/bin/sh\necho \"$#:$1:$2\" > out.txt\nexit 42\n");
  ::chmod(tp.path("child").c_str(), 0755);
  // The extension is dropped and case ignored, so CHILD.EXE finds the file child.
  EXPECT_EQ(host.spawn("CHILD.EXE", {"a b", "*"}), 42);
  EXPECT_EQ(tp.readFile("out.txt"), "2:a b:*\n");
  // A DOS name found in neither place is not looked for along PATH.
  EXPECT_EQ(host.spawn("SH.EXE", {"-c", "exit 7"}), -1);
}

// An exit status and a death by signal are told apart, so that a program
// whose status is a count (KINDESK's changes) is never taken for a crash.
TEST(DosSpawn, HowAChildEnded) {
  test::TestPlatform tp;
  Dos host;
  // 139 is 128 + 11, the number a shell reports for a child killed by SIGSEGV. Here it is an
  // ordinary exit status, and the end field is what tells the two apart.
  const ChildExit ok = host.runChild("sh", {"-c", "exit 139"});
  EXPECT_EQ(ok.end, ChildExit::End::Exited);
  EXPECT_EQ(ok.code, 139);
  const ChildExit crash = host.runChild("sh", {"-c", "kill -SEGV $$"});
  EXPECT_EQ(crash.end, ChildExit::End::Killed);
  EXPECT_EQ(crash.code, SIGSEGV);
  // spawn has a single number to return, so a death by signal is folded into 128 plus the signal,
  // 143 for SIGTERM. Callers that must know the difference use runChild.
  EXPECT_EQ(host.spawn("sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
  EXPECT_EQ(host.runChild("no-such-program-here", {}).end, ChildExit::End::NotStarted);
}

TEST(InstalledProgram, OnlyBesideTheExecutable) {
  std::error_code ec;
  // The running test is certain to lie beside itself, so its own file name is one that has to be
  // found.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(installedProgram(self.filename().string()), self.string());
  EXPECT_EQ(installedProgram("no-such-program-here"), "");
  EXPECT_EQ(installedProgram("../bin/" + self.filename().string()), "") << "a name, not a path";
  EXPECT_EQ(installedProgram(""), "");
}

}  // namespace
}  // namespace rw::platform

namespace rw::platform {
namespace {

// As the programs run: a drive letter without a mapping is the current
// folder, so files copied off the floppies into one folder keep their
// B:FAMILY; a mapping sends a letter to a folder of its own.
TEST(DosDrives, UnmappedLettersAreTheCurrentFolder) {
  test::TestPlatform tp;
  tp.writeFile("family.nam", "");
  std::filesystem::create_directories(tp.path("floppy"));
  tp.writeFile("floppy/FAMILY.GEN", "");
  Dos host;
  host.setUnmappedDrivesAreCurrent(true);
  const std::pair<const char*, std::string> cases[] = {
      {"B:FAMILY.NAM", "family.nam"},   {"a:family.nam", "family.nam"}, {"Q:FAMILY.NAM", "family.nam"},
      {"B:\\FAMILY.NAM", "family.nam"}, {"C:FAMILY.NAM", "family.nam"}, {"B:NEW.GEN", "NEW.GEN"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(host.hostPath(name), path) << name;
  EXPECT_EQ(host.driveDirectory('B'), tp.dir());

  // mapDrives returns the entries it could not use. A folder that does not exist is no reason to
  // refuse one: Z=/nowhere is taken, and names on Z resolve below it.
  EXPECT_TRUE(host.mapDrives("B=floppy, x ,A=,Z=/nowhere").size() == 2u) << "' x ' and 'A=' are not read";
  EXPECT_EQ(host.hostPath("B:FAMILY.GEN"), tp.path("floppy/FAMILY.GEN"));
  EXPECT_EQ(host.driveDirectory('B'), tp.path("floppy"));
  // The refused "A=" left A unmapped, so it still means the current folder.
  EXPECT_EQ(host.hostPath("A:FAMILY.NAM"), "family.nam");
  EXPECT_EQ(host.hostPath("Z:FAMILY.NAM"), "/nowhere/FAMILY.NAM");
  EXPECT_EQ(host.findFiles("B:*.GEN"), std::vector<std::string>{"FAMILY.GEN"});
  EXPECT_EQ(host.findFiles("A:*.NAM"), std::vector<std::string>{"family.nam"});
  EXPECT_EQ(host.currentDrive(), 'C') << "no letter was given the current folder";
}

// A letter given the current folder is the current drive, as a program
// started from A: had it; the others keep their folders.
TEST(DosDrives, ALetterForTheCurrentFolderIsTheCurrentDrive) {
  test::TestPlatform tp;
  std::filesystem::create_directories(tp.path("b"));
  tp.writeFile("b/KINCFG.DAT", "");
  Dos host;
  host.setUnmappedDrivesAreCurrent(true);
  // Both A and C are given the current folder, and A becomes the current drive. Since that drive
  // is now mapped, GEN.TMP comes back as a full path and not as the bare name.
  EXPECT_TRUE(host.mapDrives("B=b,A=.,C=.").empty());
  EXPECT_EQ(host.currentDrive(), 'A');
  EXPECT_EQ(host.hostPath("B:KINCFG.DAT"), tp.path("b/KINCFG.DAT"));
  EXPECT_EQ(host.hostPath("GEN.TMP"), tp.path("GEN.TMP"));
}

// A program of the package runs from beside our executable only: one of
// that name in the current folder (a data folder from someone else) is not
// run, and a name found only there starts nothing.
TEST(DosSpawn, AnInstalledProgramIsNeverTakenFromTheCurrentFolder) {
  test::TestPlatform tp;
  Dos host;
  // Decoys with both names are put in the current folder. If either ran it would leave ran.txt and
  // exit with 99, so the status 2 below can only come from the installed program. This needs
  // lockProbe to be built beside the test executable.
  for (const char* name : {"lockProbe", "child"}) {
    tp.writeFile(name, "#!/bin/sh\necho ran > ran.txt\nexit 99\n");
    ::chmod(tp.path(name).c_str(), 0755);
  }
  const ChildExit installed = host.runInstalledChild("LOCKPROBE.EXE", {});
  EXPECT_EQ(installed.end, ChildExit::End::Exited);
  EXPECT_EQ(installed.code, 2) << "the installed probe, given no lock file";
  EXPECT_EQ(host.runInstalledChild("CHILD.EXE", {}).end, ChildExit::End::NotStarted);
  // A name with a folder in it is refused outright, even if it would lead to the installed
  // program.
  EXPECT_EQ(host.runInstalledChild("../bin/lockProbe", {}).end, ChildExit::End::NotStarted);
  EXPECT_FALSE(tp.fileExists("ran.txt"));
}

}  // namespace
}  // namespace rw::platform
