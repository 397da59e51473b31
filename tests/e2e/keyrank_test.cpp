// The real keyrank program, started with an argument vector in a folder of
// its own: exit statuses, what it prints, and the file it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testPlatform.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

ProgramRun runKeyrank(const std::string& dir, std::vector<std::string> args, std::vector<std::string> env) {
  const char* bin = std::getenv("ROOTWEAVE_BIN");
  // ctest says where the programs are; run by hand, they sit beside the tests.
  std::string program =
      (bin != nullptr ? std::string(bin)
                      : std::filesystem::read_symlink("/proc/self/exe").parent_path().string()) +
      "/keyrank";
  args.insert(args.begin(), program);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string outPath = dir + "/../" + std::filesystem::path(dir).filename().string() + ".out";
  std::string errPath = outPath + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = rw::test::readFile(outPath);
  run.err = rw::test::readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeyrankProgram, SortsInPlaceThroughManyRunsAndSaysNothing) {
  rw::test::TestPlatform tp;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i)
    lines.push_back("Person " + std::to_string((i * 104729) % 3001) + " of BOSTON");
  std::string input;
  for (const auto& l : lines) input += l + "\n";  // Linux line ends come in
  std::sort(lines.begin(), lines.end());
  std::string expected;
  for (const auto& l : lines) expected += l + "\r\n";  // DOS line ends go out
  tp.writeFile("NAMES.TXT", input);
  // A 4 KiB buffer: dozens of runs and several rounds of merges.
  ProgramRun run = runKeyrank(tp.dir(), {"NAMES.TXT"}, {"KEYRANK_BUFFER_BYTES=4096"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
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
  ProgramRun missing = runKeyrank(tp.dir(), {"GONE.TXT"}, {});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err,
            "KEYRANK: : No such file or directory\nSORT ERROR: Can't open  GONE.TXT\n\tAbnormal program "
            "termination\r\n");
  EXPECT_EQ(folderNames(tp.dir()), std::vector<std::string>{});
}

TEST(KeyrankProgram, LineTooLongLeavesTheFileAlone) {
  rw::test::TestPlatform tp;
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

}  // namespace
