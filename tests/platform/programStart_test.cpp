// startProgram in the process: what it leaves of the command line for the
// program, and when it ends the program before anything else happens.
#include "platform/programStart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/childRun.h"

namespace rw::platform {
namespace {

const ProgramInfo kTwoAtMost{"demo", "[A [B]]", "", TerminalNeed::never,
                             [](std::span<char* const> args) { return args.size() <= 2; }};

struct Started {
  std::optional<int> end;
  std::vector<std::string> left;  // argv[1] onwards after the call
  std::string out, err;
};

Started start(std::vector<std::string> args, const ProgramInfo& info = kTwoAtMost) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  Started s;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  s.end = startProgram(argc, argv.data(), info);
  s.out = ::testing::internal::GetCapturedStdout();
  s.err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr) << "the argument list keeps its null end";
  for (int k = 1; k < argc; ++k) s.left.emplace_back(argv[static_cast<std::size_t>(k)]);
  return s;
}

TEST(StartProgram, LeavesTheProgramItsOwnArguments) {
  const struct {
    const char* line;
    const char* left;  // what follows argv[0] afterwards, or "" when it ends
    int end;           // -1: the program goes on
  } cases[] = {
      {"demo", "", -1},
      {"demo A B", "A B", -1},
      {"demo -- -C --help", "-C --help", -1},
      {"demo A --help", "A --help", -1},  // after the first argument, nothing is ours
      {"demo - A", "- A", -1},            // "-" alone is an argument, as for many tools
      {"demo A B C", "", 2},
      {"demo --help A B C", "", 0},
      {"demo --version", "", 0},
      {"demo -q", "", 2},
      {"demo -C", "", 2},
  };
  for (const auto& c : cases) {
    const Started s = start(test::words(c.line));
    if (c.end < 0) {
      EXPECT_EQ(s.end, std::nullopt) << c.line << ": " << s.err;
      std::string left;
      for (const auto& a : s.left) left += (left.empty() ? "" : " ") + a;
      EXPECT_EQ(left, c.left) << c.line;
      EXPECT_EQ(s.out + s.err, "") << c.line;
    } else {
      EXPECT_EQ(s.end, c.end) << c.line;
      // Text on exactly one stream: the help on standard output, a problem on standard error.
      EXPECT_NE(c.end == 0 ? s.out : s.err, "") << c.line;
      EXPECT_EQ(c.end == 0 ? s.err : s.out, "") << c.line;
    }
  }
  EXPECT_EQ(start({"demo", "-C"}).err, "demo: -C needs a folder; usage: demo [-C DIR] [A [B]] (or --help)\n");
}

TEST(StartProgram, AProgramWithoutArgvZeroHasNoArguments) {
  std::vector<char*> argv{nullptr};
  int argc = 0;
  EXPECT_EQ(startProgram(argc, argv.data(), kTwoAtMost), std::nullopt);
  EXPECT_EQ(argc, 0);
}

TEST(StartProgram, MinusCMovesIntoTheFolderOnlyWhenAllIsWell) {
  const auto before = std::filesystem::current_path();
  const auto there = std::filesystem::temp_directory_path() / ("rw-start-" + std::to_string(::getpid()));
  std::filesystem::create_directories(there);
  EXPECT_EQ(start({"demo", "-C", there.string(), "A", "B", "C"}).end, 2);
  EXPECT_EQ(std::filesystem::current_path(), before) << "a wrong command line moves nowhere";
  const Started s = start({"demo", "-C" + there.string(), "A"});
  EXPECT_EQ(s.end, std::nullopt) << s.err;
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(there));
  EXPECT_EQ(s.left, std::vector<std::string>{"A"});
  std::filesystem::current_path(before);
  std::filesystem::remove_all(there);
}

}  // namespace
}  // namespace rw::platform
