// The real keyrank program, started with an argument vector in a folder of
// its own: exit statuses, what it prints, and the file it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/testPlatform.h"

namespace {

// One finished run of the program. The status stays -1 when the program could not be started,
// which matches none of the exit statuses the tests expect (0, 2 and 3).
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs keyrank to its end with dir as its current folder and returns what it left. The env entries
// are its whole environment: nothing is inherited from the test process. The wait has no time
// limit. Pass dir as an absolute path without a trailing slash, since the names of the output
// files are built from it.
ProgramRun runKeyrank(const std::string& dir, std::vector<std::string> args, std::vector<std::string> env) {
  const char* bin = std::getenv("ROOTWEAVE_BIN");
  // ctest says where the programs are; run by hand, they sit beside the tests.
  std::string program =
      (bin != nullptr ? std::string(bin)
                      : std::filesystem::read_symlink("/proc/self/exe").parent_path().string()) +
      "/keyrank";
  // The path becomes argv[0]. It has to go in before the pointers below are taken, because an
  // insertion moves the strings.
  args.insert(args.begin(), program);
  // These point into the strings of args and env, so neither vector may change until the spawn is
  // done. Both lists end with a null pointer, as posix_spawn requires.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The output goes beside the folder, not into it, so that folderNames shows only what keyrank
  // left: for /tmp/x the file is /tmp/x/../x.out, which is /tmp/x.out.
  std::string outPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".out";
  std::string errPath = outPath + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added, so the paths opened after
  // this one, and the program's own path, would be looked up from dir if they were relative. The
  // test process stays in its own folder.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is told apart as the shell does it: SIGKILL, number 9, gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = rw::test::readFile(outPath);
  run.err = rw::test::readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

using rw::test::folderNames;

TEST(KeyrankProgram, SortsInPlaceThroughManyRunsAndSaysNothing) {
  rw::test::TestPlatform tp;
  std::vector<std::string> lines;
  // The multiplier shares no factor with 3001 and i stays below it, so the 3000 numbers all differ
  // and come out of order: 0, 2695, 2389 and so on.
  for (int i = 0; i < 3000; ++i)
    lines.push_back("Person " + std::to_string((i * 104729) % 3001) + " of BOSTON");
  std::string input;
  for (const auto& l : lines) input += l + "\n";  // Linux line ends come in
  // The order is by bytes, not by number: "Person 10 of" comes before "Person 2 of".
  std::sort(lines.begin(), lines.end());
  std::string expected;
  for (const auto& l : lines) expected += l + "\r\n";  // DOS line ends go out
  tp.writeFile("NAMES.TXT", input);
  // A 4 KiB buffer: dozens of runs and several rounds of merges.
  ProgramRun run = runKeyrank(tp.dir(), {"NAMES.TXT"}, {"KEYRANK_BUFFER_BYTES=4096"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Compared inside EXPECT_TRUE, so a mismatch does not print both whole texts.
  EXPECT_TRUE(tp.readFile("NAMES.TXT") == expected);
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"NAMES.TXT"});
}

TEST(KeyrankProgram, WrongArgumentCountAndMissingFile) {
  rw::test::TestPlatform tp;
  ProgramRun none = runKeyrank(tp.dir(), {}, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Usage: keyrank FILE\n  Sorts the lines of FILE in place.\n");
  ProgramRun two = runKeyrank(tp.dir(), {"A.TXT", "B.TXT"}, {});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.out, "");
  EXPECT_EQ(two.err, "Usage: keyrank FILE\n  Sorts the lines of FILE in place.\n");
  // A wrong argument count ends with 2 and the usage text; a file that cannot be opened ends with
  // 3 and the sort's own error.
  ProgramRun missing = runKeyrank(tp.dir(), {"GONE.TXT"}, {});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err,
            "KEYRANK: : No such file or directory\nSORT ERROR: Can't open  GONE.TXT\n\tAbnormal program "
            "termination\r\n");
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{});
}

TEST(KeyrankProgram, LineTooLongLeavesTheFileAlone) {
  rw::test::TestPlatform tp;
  // The b stands before the a, so a sort that went through would show as a changed file. The
  // middle line has 600 characters against the limit of 510.
  const std::string input = "b\r\n" + std::string(600, 'x') + "\r\na\r\n";
  tp.writeFile("WIDE.TXT", input);
  ProgramRun run = runKeyrank(tp.dir(), {"WIDE.TXT"}, {});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(
      run.err,
      "SORT ERROR: Line too long (over 510 characters) in WIDE.TXT\n\tAbnormal program termination\r\n");
  EXPECT_TRUE(tp.readFile("WIDE.TXT") == input);
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"WIDE.TXT"});
}

// Named as in the folder it is started in, a run's name is known for one
// too, whether or not the first run's file is there.
TEST(KeyrankProgram, InputNamedLikeARunIsRefusedInItsOwnFolder) {
  rw::test::TestPlatform tp;
  tp.writeFile("srtab", "b\r\na\r\n");
  ProgramRun run = runKeyrank(tp.dir(), {"srtab"}, {});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "SORT ERROR: Input has the name of a temporary file of the sort: srtab\n"
            "\tAbnormal program termination\r\n");
  EXPECT_EQ(tp.readFile("srtab"), "b\r\na\r\n");
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"srtab"});
}

// A 200 kB file with a Ctrl+Z in its middle: refused, with the offset, and
// left exactly as it was.
TEST(KeyrankProgram, TextAfterACtrlZIsRefusedAndTheFileKept) {
  rw::test::TestPlatform tp;
  std::string half;
  for (int i = 0; i < 5000; ++i) half += "Person " + std::to_string((i * 7919) % 5003) + " of SALEM\r\n";
  const std::string input = half + "\x1A" + half;
  tp.writeFile("BIG.TXT", input);
  ProgramRun run = runKeyrank(tp.dir(), {"BIG.TXT"}, {});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  // The offset counts from 0: half.size() bytes stand before the Ctrl+Z, so that is its own
  // position.
  EXPECT_EQ(run.err, "SORT ERROR: Text goes on after the end mark (Ctrl+Z) at byte " +
                         std::to_string(half.size()) + " of BIG.TXT\n\tAbnormal program termination\r\n");
  EXPECT_TRUE(tp.readFile("BIG.TXT") == input);
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"BIG.TXT"});
}

// A run killed while it writes its runs leaves them behind; the next run in
// the folder knows them as its own, removes them and sorts.
TEST(KeyrankProgram, ALaterRunCleansUpAfterAKilledOne) {
  rw::test::TestPlatform tp;
  std::string input;
  // The LL is needed: from i = 20506 on, the product no longer fits a 32-bit int.
  for (int i = 0; i < 400000; ++i)
    input += "Person " + std::to_string((i * 104729LL) % 400009) + " of BOSTON\n";
  tp.writeFile("NAMES.TXT", input);
  // Started here directly because runKeyrank returns only after the program has ended, and this
  // one must be caught midway.
  const char* bin = std::getenv("ROOTWEAVE_BIN");
  std::string program =
      (bin != nullptr ? std::string(bin)
                      : std::filesystem::read_symlink("/proc/self/exe").parent_path().string()) +
      "/keyrank";
  std::string arg = "NAMES.TXT", knob = "KEYRANK_BUFFER_BYTES=8192";
  char* argv[] = {program.data(), arg.data(), nullptr};
  char* envp[] = {knob.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, tp.dir().c_str());
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Killed once a few runs stand on the disk.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!tp.fileExists("srtad") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Until waitpid collects it, even an ended child keeps its process number, so the signal cannot
  // reach another process.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the sort ended before it could be killed";
  std::vector<std::string> left = folderNames(tp.dir());
  // NAMES.TXT, SORT.LCK and SORT.TMP make three; anything more is at least one run.
  EXPECT_GT(left.size(), 3u);
  EXPECT_TRUE(std::find(left.begin(), left.end(), "SORT.LCK") != left.end());
  EXPECT_TRUE(std::find(left.begin(), left.end(), "SORT.TMP") != left.end());
  EXPECT_TRUE(tp.readFile("NAMES.TXT") == input);

  // With an empty environment this run does not get the 8192-byte buffer setting of the killed
  // one.
  ProgramRun again = runKeyrank(tp.dir(), {"NAMES.TXT"}, {});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "");
  // The notice is on the error output although the status is 0, and it names the process number of
  // the killed run.
  EXPECT_NE(
      again.err.find(" left by an earlier sort (process " + std::to_string(pid) + ") that did not finish\n"),
      std::string::npos)
      << again.err;
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{"NAMES.TXT"});
  // Built again with the formula used for the input; the two must be changed together.
  std::vector<std::string> lines;
  for (int i = 0; i < 400000; ++i)
    lines.push_back("Person " + std::to_string((i * 104729LL) % 400009) + " of BOSTON");
  std::sort(lines.begin(), lines.end());
  std::string expected;
  for (const auto& l : lines) expected += l + "\r\n";
  EXPECT_TRUE(tp.readFile("NAMES.TXT") == expected);
}

}  // namespace
