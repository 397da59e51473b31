// KEYRANK end to end in the process: edge cases, the merge schedule, run
// names, comparisons with the C-locale system sort, and every failure path.
#include "sort/externalSort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lineText.h"
#include "sort/lineOrder.h"
#include "support/testPlatform.h"

namespace rw::sort {
namespace {

// At 1 MiB it dwarfs the small inputs below, so their lines are sorted in memory and written as
// the result with no runs.
constexpr std::size_t kRoomy = 1 << 20;  // one chunk for every small input
// By the arithmetic in the FanIn test, a 512-byte allowance gives fan-in 2 from 2561 to 3584
// bytes. 2600 sits just inside that range, so a change to it can alter both the number of runs and
// the fan-in the tests expect.
constexpr std::size_t kTiny = 2600;      // a few lines per run, fan-in 2

// Names in the current folder that the sort may leave behind.
std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> found;
  // The iterator does not descend into subfolders, so a test that maps a drive to a subfolder has
  // to call this once for each folder.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It respects case and takes in names such as srt.txt, so an input named that way would
    // be counted as a leftover.
    if (name.rfind("srt", 0) == 0 || name == "SORT.TMP") found.push_back(name);
  }
  // Directory order is unspecified; sorting lets callers compare with a fixed list.
  std::sort(found.begin(), found.end());
  return found;
}

// Result of one run in the process. The tests below expect status 0 for a sorted file, 1 when the
// disk lacks room, 2 for wrong usage and 3 when the sort itself fails.
struct Outcome {
  int status;
  std::string errors;
};

// Calls the program's entry point as main would, with args[0] as the program name. The options
// point at the error text in the local result, which is enough because they are used just for this
// call. A caller that passes stats must keep it alive until the return.
Outcome runKeyrank(std::vector<const char*> args, std::size_t bufferBytes, SortStats* stats = nullptr) {
  Outcome r;
  SortOptions options;
  options.bufferBytes = bufferBytes;
  options.errors = &r.errors;
  options.stats = stats;
  r.status = keyrankMain(static_cast<int>(args.size()), args.data(), options);
  return r;
}

// The name appears in failure messages only; input and sorted are whole file contents, line
// endings included.
struct EdgeCase {
  const char* name;
  std::string input;
  std::string sorted;
};

// The parameter is the buffer size in bytes. The same table runs under each size, so the sorted
// bytes must not depend on how the input was cut up.
class EdgeCases : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EdgeCases, SortInPlace) {
  // Bytes compare as signed values: \x80 is -128, \xFF is -1, \x01 is 1 and z is 122, hence the
  // order in the signed bytes case. Output lines end in CR LF whatever ended them in the input, an
  // end mark is not written back, and an empty file stays empty instead of gaining a newline. The
  // 510-character line is the longest accepted; with CR LF it takes 512 bytes.
  const EdgeCase cases[] = {
      {"empty file", "", ""},
      {"upper before lower", "B\r\na\r\nA\r\nb\r\n", "A\r\nB\r\na\r\nb\r\n"},
      {"e acute before A", "A\r\n\x82\r\n", "\x82\r\nA\r\n"},
      {"signed bytes", "\x01\r\n\xFF\r\n\x80\r\nz\r\n", "\x80\r\n\xFF\r\n\x01\r\nz\r\n"},
      {"prefix first", "ABD\r\nAB\r\n", "AB\r\nABD\r\n"},
      {"prefix before tab", "AB\tD\r\nAB\r\n", "AB\r\nAB\tD\r\n"},
      {"identical lines kept", "X\r\nA\r\nX\r\n\r\nX\r\n\r\n", "\r\n\r\nA\r\nX\r\nX\r\nX\r\n"},
      {"lone LF is a newline", "b\na\r\nc\n", "a\r\nb\r\nc\r\n"},
      {"last line without newline", "b\r\nc\r\na", "a\r\nb\r\nc\r\n"},
      {"Ctrl+Z as the last byte ends the text", "b\r\na\r\n\x1A", "a\r\nb\r\n"},
      {"an end mark padded with more of itself", "b\r\na\r\n\x1A\x1A\x1A", "a\r\nb\r\n"},
      {"lone CR stays in the line", "b\r\r\na\r\n", "a\r\nb\r\r\n"},
      {"510 characters accepted", std::string(510, 'y') + "\r\n" + std::string(509, 'x') + "\r\n",
       std::string(509, 'x') + "\r\n" + std::string(510, 'y') + "\r\n"},
  };
  for (const auto& c : cases) {
    test::TestPlatform tp;
    tp.writeFile("LIST.TXT", c.input);
    Outcome r = runKeyrank({"keyrank", "LIST.TXT"}, GetParam());
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.errors, "") << c.name;
    EXPECT_EQ(tp.readFile("LIST.TXT"), c.sorted) << c.name;
    EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{}) << c.name;
  }
}

// Once with a buffer that holds everything, once with one that forces runs.
INSTANTIATE_TEST_SUITE_P(Buffers, EdgeCases, ::testing::Values(kRoomy, kTiny));

// Calls sortFile directly, below the step that replaces the input, so the result can be seen in
// SORT.TMP while LIST.TXT still has its old order.
TEST(SortFile, SmallInputGoesStraightToSortTmp) {
  test::TestPlatform tp;
  tp.writeFile("LIST.TXT", "pear\r\napple\r\nfig\r\n");
  SortStats stats;
  std::string errors;
  // The braces fill the options by position: buffer size, error text, statistics. Reordering those
  // members would break these calls.
  ASSERT_EQ(sortFile("LIST.TXT", {kRoomy, &errors, &stats}), 0);
  EXPECT_TRUE(stats.direct);
  EXPECT_EQ(stats.runs, 0);
  EXPECT_TRUE(stats.merges.empty());
  EXPECT_EQ(tp.readFile("SORT.TMP"), "apple\r\nfig\r\npear\r\n");
  EXPECT_EQ(tp.readFile("LIST.TXT"), "pear\r\napple\r\nfig\r\n");  // replaced only by the program
  // Only the probe of srtaa was ever created, and it was deleted at once.
  EXPECT_EQ(tp.dos.removes, std::vector<std::string>{"srtaa"});
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{"SORT.TMP"});
}

TEST(SortFile, LargerInputMakesRunsAndMergesThem) {
  test::TestPlatform tp;
  std::string input, expected;
  std::vector<std::string> lines;
  // 7919 leaves 919 modulo 1000, which shares no factor with 1000, so the products visit each
  // remainder from 0 to 999 once. The lines begin 1000, 1919, 1838 and come to 1000 distinct texts
  // of equal length, 11 bytes each with CR LF. That is 11000 bytes against a 2600-byte buffer.
  for (int i = 0; i < 1000; ++i) lines.push_back("line " + std::to_string((i * 7919) % 1000 + 1000));
  for (const auto& l : lines) input += l + "\r\n";
  // Plain string order may stand in for the sort's own here because the lines are ASCII, where
  // signed and unsigned byte order agree.
  std::sort(lines.begin(), lines.end());
  for (const auto& l : lines) expected += l + "\r\n";
  tp.writeFile("LIST.TXT", input);
  SortStats stats;
  std::string errors;
  ASSERT_EQ(sortFile("LIST.TXT", {kTiny, &errors, &stats}), 0) << errors;
  EXPECT_FALSE(stats.direct);
  EXPECT_GT(stats.runs, 8);
  EXPECT_EQ(stats.fanIn, 2);
  // Checks that the sort followed the schedule for the number of runs it really made; the
  // schedule's own numbers are checked in the MergeSchedule test.
  EXPECT_EQ(stats.merges, mergeSchedule(stats.runs, 2));
  // Each merge deletes the runs it read, by name: the intermediate runs were
  // made under the numbers the schedule reads them by.
  std::vector<std::string> removed{"srtaa"};  // the probe
  // Builds the expected deletions in order. Run 1 is also called srtaa, so that name comes twice,
  // first for the probe and then for the run. With four runs the list would go on srtaa, srtab,
  // then srtac, srtad, then the intermediate srtae, srtaf.
  for (const MergeStep& step : stats.merges)
    for (int run = step.first; run < step.end; ++run) removed.push_back(runFileName(run, "LIST.TXT"));
  EXPECT_EQ(tp.dos.removes, removed);
  EXPECT_EQ(tp.readFile("SORT.TMP"), expected);
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{"SORT.TMP"});
}

// A step reads runs from first up to but not including end and writes the run given by its third
// number, where 0 stands for the final result. Intermediate runs take the next free numbers.
TEST(MergeSchedule, FirstMergeLeavesOnlyFullMerges) {
  struct Case {
    int runs, fanIn;
    std::vector<MergeStep> steps;
  };
  // The first merge takes (runs - 1) mod (fanIn - 1) + 1 runs, or a full fanIn when the remainder
  // is 0. For 20 runs and fan-in 16, 19 mod 15 is 4, so runs 1 to 5 become run 21 and exactly 16
  // remain, 6 to 21. A single run still needs one step to become the result, and no runs give no
  // steps.
  const Case cases[] = {
      {20, 16, {{1, 6, 21}, {6, 22, 0}}},
      {31, 16, {{1, 17, 32}, {17, 33, 0}}},
      {30, 16, {{1, 16, 31}, {16, 32, 0}}},
      {16, 16, {{1, 17, 0}}},
      {17, 16, {{1, 3, 18}, {3, 19, 0}}},
      {46, 16, {{1, 17, 47}, {17, 33, 48}, {33, 49, 0}}},
      {1, 16, {{1, 2, 0}}},
      {5, 3, {{1, 4, 6}, {4, 7, 0}}},
      {4, 2, {{1, 3, 5}, {3, 5, 6}, {5, 7, 0}}},
      {0, 16, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(mergeSchedule(c.runs, c.fanIn), c.steps) << c.runs << " runs";
}

TEST(RunFileName, TwoLettersThenMore) {
  // Number 0 returns the name passed in. Two letters cover 26 * 26 = 676 runs, and three letters
  // cover the next 17576, up to 18252. Number 27 is the first after srtaz, so the first letter
  // moves on and the last starts again at a.
  const std::pair<int, const char*> cases[] = {
      {0, "B:LIST.TXT"}, {1, "srtaa"},    {2, "srtab"},    {26, "srtaz"},     {27, "srtba"},
      {676, "srtzz"},    {677, "srtaaa"}, {678, "srtaab"}, {18252, "srtzzz"}, {18253, "srtaaaa"},
  };
  for (const auto& [i, name] : cases) EXPECT_EQ(runFileName(i, "B:LIST.TXT"), name) << i;
}

TEST(FanIn, LargestThatFitsTheBuffer) {
  // A fan-in of n needs more than (n + 1) * allowance + n * 512 bytes. For n = 2 and an allowance
  // of 512 that is 1536 + 1024 = 2560, so 2560 gives 0 and 2561 gives 2. There is no fan-in of 1,
  // and 16 is the ceiling however large the buffer.
  const std::pair<std::size_t, int> cases[] = {
      {2560, 0}, {2561, 2}, {3584, 2}, {3585, 3}, {16896, 15}, {16897, 16}, {std::size_t(1) << 30, 16},
  };
  for (const auto& [bytes, n] : cases) EXPECT_EQ(fanIn(bytes, 512), n) << bytes;
  // A longer allowance needs more room: 17 * 529 + 16 * 512 = 17185.
  EXPECT_EQ(fanIn(17185, 529), 15);
  EXPECT_EQ(fanIn(17186, 529), 16);
}

TEST(MachineBuffer, SizedFromMemoryWithinBounds) {
  // The value depends on the machine, so just the bounds of 64 MiB and 2048 MiB can be checked.
  // The upper one is 2^31, too large for a 32-bit int, hence the shift on size_t.
  std::size_t bytes = machineBufferBytes();
  EXPECT_GE(bytes, std::size_t(64) << 20);
  EXPECT_LE(bytes, std::size_t(2048) << 20);
}

// --- Against the system sort in the C locale, on printable ASCII --------

std::string systemSort(const std::string& dir, const std::string& input) {
  // Neither name matches what leftovers looks for, so these files cannot be mistaken for the
  // sort's own.
  std::string in = dir + "/gnu.in", out = dir + "/gnu.out";
  test::writeFile(in, input);
  posix_spawn_file_actions_t actions;
  // The child's standard input and output are redirected to the two files, so no shell and no
  // pipes are involved.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char prog[] = "/usr/bin/sort";
  char* argv[] = {prog, nullptr};
  // This is the child's whole environment. It makes sort compare by byte value whatever locale the
  // tests run in.
  char locale[] = "LC_ALL=C";
  char* envp[] = {locale, nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error number directly. Failures come back as a short text in place of
  // the sorted lines, which makes the caller's comparison fail.
  int rc = posix_spawn(&pid, prog, &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "spawn failed";
  int status = 0;
  // The output file is complete only once the child has exited, so the wait must come before the
  // read.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "sort failed";
  std::string sorted = test::readFile(out);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return sorted;
}

// Text of count lines ending in a bare LF, as the system sort expects. About one line in ten
// repeats a pooled line and one in ten starts from a pooled prefix of up to 11 characters, so ties
// and long common beginnings occur. Characters run from 32 to 126, and lines may be empty.
std::string randomLines(std::mt19937& rng, std::size_t count, std::size_t maxLength) {
  std::vector<std::string> pool;  // repeated lines and shared prefixes
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    unsigned pick = rng() % 10;
    if (pick == 0 && !pool.empty()) {
      line = pool[rng() % pool.size()];
    } else {
      if (pick == 1 && !pool.empty()) line = pool[rng() % pool.size()].substr(0, rng() % 12);
      // The + 1 lets a line reach maxLength itself, so the long lines case can touch the limit of
      // 510. A prefix longer than len is kept as it is.
      std::size_t len = rng() % (maxLength + 1);
      while (line.size() < len) line += static_cast<char>(' ' + rng() % 95);
      // The cap keeps the pool small, so the same lines come back often in large inputs.
      if (pool.size() < 200) pool.push_back(line);
    }
    text += line;
    text += '\n';
  }
  return text;
}

// Expects text without any CR, since it puts one before each LF regardless of what precedes it.
std::string withCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// minRuns is a lower bound that proves the case took the intended path; 0 demands nothing, and a
// value over 676 also turns on the check of longer run names.
struct RandomCase {
  const char* name;
  std::size_t lines, maxLength, bufferBytes;
  int minRuns;
};

TEST(RandomisedAgainstSystemSort, SameOrderOnPrintableAscii) {
  const RandomCase cases[] = {
      {"one chunk", 20000, 60, kRoomy, 0},
      {"many runs, fan-in 2", 3000, 60, kTiny, 40},
      {"many runs, fan-in 3", 6000, 100, 4000, 40},
      {"fan-in 16 with a partial first merge", 20000, 40, 20000, 16},
      {"long lines", 2000, 510, 8000, 50},
      {"more than 676 runs", 60000, 40, 3000, 677},
  };
  // A fixed seed makes the inputs repeat from run to run. The cases share one generator, so adding
  // or reordering one changes the data of those after it.
  std::mt19937 rng(2024);
  for (const auto& c : cases) {
    test::TestPlatform tp;
    std::string input = randomLines(rng, c.lines, c.maxLength);
    std::string expected = systemSort(tp.dir(), input);
    tp.writeFile("DATA.TXT", input);
    SortStats stats;
    Outcome r = runKeyrank({"keyrank", "DATA.TXT"}, c.bufferBytes, &stats);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.errors;
    EXPECT_GE(stats.runs, c.minRuns) << c.name;
    // The same order, each line ending CR LF.
    EXPECT_TRUE(tp.readFile("DATA.TXT") == withCrLf(expected)) << c.name;
    EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{}) << c.name;
    // end is exclusive, so an end above 677 means a merge read run 677, srtaaa, or a later one.
    if (c.minRuns > 676) {
      // Run numbers beyond 676 were created and merged under longer names.
      bool longNames = std::any_of(stats.merges.begin(), stats.merges.end(),
                                   [](const MergeStep& s) { return s.end > 677; });
      EXPECT_TRUE(longNames);
    }
  }
}

// Every byte but CR, LF and Ctrl+Z, through runs and merges: the order is the
// signed one of compareLines, which the system sort cannot check.
TEST(RandomisedAgainstCompareLines, AllBytesThroughRunsAndMerges) {
  const std::pair<const char*, std::size_t> buffers[] = {
      {"one chunk", kRoomy}, {"fan-in 2", kTiny}, {"fan-in 3", 4000}};
  std::mt19937 rng(99);
  for (const auto& [name, bufferBytes] : buffers) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
      std::string line;
      // Short common beginnings, up to 5 characters, make comparisons go past the first bytes. The
      // check on i keeps the modulus from being zero.
      if (i > 0 && rng() % 8 == 0) line = lines[rng() % lines.size()].substr(0, rng() % 6);
      std::size_t len = line.size() + rng() % 12;
      // A rejected byte is drawn again, so the line still reaches len. The three bytes left out
      // would end a line or the text and change what the sort reads.
      while (line.size() < len) {
        char c = static_cast<char>(rng() % 256);
        if (c != '\r' && c != '\n' && c != '\x1A') line += c;
      }
      lines.push_back(line);
    }
    const std::string input = dosText(lines);
    const std::string expected = dosText(inLineOrder(lines));
    test::TestPlatform tp;
    tp.writeFile("DATA.TXT", input);
    SortStats stats;
    Outcome r = runKeyrank({"keyrank", "DATA.TXT"}, bufferBytes, &stats);
    ASSERT_EQ(r.status, 0) << name << ": " << r.errors;
    // 3000 lines of at most 16 bytes plus CR LF come to 54000 bytes at most, well within the roomy
    // buffer and far beyond what the other two can hold at once.
    EXPECT_EQ(stats.direct, bufferBytes == kRoomy) << name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which may be long and
    // hold unprintable bytes.
    EXPECT_TRUE(tp.readFile("DATA.TXT") == expected) << name;
    EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{}) << name;
  }
}

// A name with a drive: SORT.TMP is made in the current folder and copied over.
TEST(SortFile, InputOnAnotherDriveIsReplacedByCopy) {
  test::TestPlatform tp;
  std::filesystem::create_directory(tp.path("DRIVEB"));
  // Drive B is a subfolder of the test folder, so both folders are checked for leftovers at the
  // end.
  tp.dos.mapDrive('B', tp.path("DRIVEB"));
  test::writeFile(tp.path("DRIVEB") + "/LIST.TXT", "pear\r\napple\r\nfig\r\n");
  Outcome r = runKeyrank({"keyrank", "B:LIST.TXT"}, kRoomy);
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(test::readFile(tp.path("DRIVEB") + "/LIST.TXT"), "apple\r\nfig\r\npear\r\n");
  EXPECT_FALSE(tp.fileExists("SORT.TMP"));
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{});
  EXPECT_EQ(leftovers(tp.path("DRIVEB")), std::vector<std::string>{});
}

// --- Failures: the report, the exit status, the input untouched, nothing left

constexpr const char* kAbnormal = "\n\tAbnormal program termination\r\n";

// Gives count lines in scrambled order, distinct up to a count of 1000 because 37 and 1000 share
// no factor. For 200 the first is 7400 mod 1000, line number 400.
std::string manyLines(int count) {
  std::string text;
  for (int i = count; i > 0; --i) text += "line number " + std::to_string(i * 37 % 1000) + "\r\n";
  return text;
}

TEST(KeyrankFailures, UsageAndNothingTouchedWithoutExactlyOneArgument) {
  test::TestPlatform tp;
  tp.writeFile("A", "b\r\na\r\n");
  tp.writeFile("B", "d\r\nc\r\n");
  // Argument counts of 1 and 3 lie either side of the accepted 2.
  for (auto args : {std::vector<const char*>{"keyrank"}, std::vector<const char*>{"keyrank", "A", "B"}}) {
    Outcome r = runKeyrank(args, kRoomy);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, "Usage: keyrank FILE\n  Sorts the lines of FILE in place.\n");
  }
  EXPECT_EQ(tp.readFile("A"), "b\r\na\r\n");
  EXPECT_EQ(tp.readFile("B"), "d\r\nc\r\n");
  EXPECT_TRUE(tp.dos.removes.empty());  // not even the probe of srtaa
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{});
}

TEST(KeyrankFailures, MissingFile) {
  test::TestPlatform tp;
  Outcome r = runKeyrank({"keyrank", "NOPE.TXT"}, kRoomy);
  EXPECT_EQ(r.status, 3);
  // The empty place between the colons and the double space are part of the expected report; these
  // tests compare it byte for byte.
  EXPECT_EQ(r.errors, std::string("KEYRANK: : No such file or directory\nSORT ERROR: Can't open  NOPE.TXT") +
                          kAbnormal);
  EXPECT_FALSE(tp.fileExists("NOPE.TXT"));
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{});
}

TEST(KeyrankFailures, NoRoomOnDisk) {
  test::TestPlatform tp;
  const std::string input = "b\r\na\r\n";
  tp.writeFile("LIST.TXT", input);
  tp.dos.setFreeBytes(100, 1024);
  // Queued before the run because the prompt reads a key while the sort is under way; the pending
  // count of 0 below shows that it was taken.
  tp.keys.enter();  // the continue prompt of the space check
  Outcome r = runKeyrank({"keyrank", "LIST.TXT"}, kRoomy);
  // Lack of room is found before sorting starts and has its own status, 1, and a report without
  // the abnormal termination line.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.errors, "\n\tNO ROOM ON DISK TO SORT 'LIST.TXT'\n\tOutput will not be sorted correctly\n");
  EXPECT_NE(tp.video.screenText().find("NOT ENOUGH DISK SPACE!"), std::string::npos);
  EXPECT_EQ(tp.keys.pending(), 0u);
  EXPECT_EQ(tp.readFile("LIST.TXT"), input);
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{});
}

struct FailureCase {
  const char* name;
  std::string input;
  std::size_t bufferBytes;
  long long writeBudget;  // -1: writes never fail
  const char* blocker;    // a folder of this name stands in the way, or null
  std::string report;
};

TEST(KeyrankFailures, ReportedAndCleanedUp) {
  const std::string runs = manyLines(200);  // about a dozen runs in the tiny buffer
  // The budgets choose which phase fails: 500 bytes run out while runs are written, the input size
  // plus 300 lasts into the merging, and 2 cannot hold the 6-byte result. A 1024-byte buffer can
  // make runs but lies below the 2561 that FanIn needs for merging two. With srtac blocked, srtaa
  // and srtab already exist and have to be removed again.
  const FailureCase cases[] = {
      {"line of 511 characters", "a\r\n" + std::string(511, 'x') + "\r\nb\r\n", kRoomy, -1, nullptr,
       std::string("SORT ERROR: Line too long (over 510 characters) in LIST.TXT") + kAbnormal},
      {"long line after runs were made", runs + std::string(600, 'x') + "\r\n", kTiny, -1, nullptr,
       std::string("SORT ERROR: Line too long (over 510 characters) in LIST.TXT") + kAbnormal},
      {"unterminated line too long", "a\r\n" + std::string(600, 'x'), kRoomy, -1, nullptr,
       std::string("SORT ERROR: Line too long (over 510 characters) in LIST.TXT") + kAbnormal},
      {"one line fills the buffer", std::string(500, 'x') + "\r\n", 512, -1, nullptr,
       std::string("SORT ERROR: File too large ") + kAbnormal},
      {"no room to merge", runs, 1024, -1, nullptr,
       std::string("SORT ERROR: Sort buffer too small to merge the runs ") + kAbnormal},
      {"run write fails", runs, kTiny, 500, nullptr,
       std::string("SORT ERROR: Write error while  sorting") + kAbnormal},
      {"merge write fails", runs, kTiny, static_cast<long long>(runs.size()) + 300, nullptr,
       std::string("SORT ERROR: Write error while  merging") + kAbnormal},
      {"result write fails", "b\r\na\r\n", kRoomy, 2, nullptr,
       std::string("SORT ERROR: Write error while  sorting") + kAbnormal},
      {"srtaa cannot be made", "b\r\na\r\n", kRoomy, -1, "srtaa",
       std::string("SORT ERROR: Can't locate temporary file ") + kAbnormal},
      {"SORT.TMP cannot be made", "b\r\na\r\n", kRoomy, -1, "SORT.TMP",
       std::string("SORT ERROR: Can't create  SORT.TMP") + kAbnormal},
      {"a run cannot be made", runs, kTiny, -1, "srtac",
       std::string("SORT ERROR: Can't create  srtac") + kAbnormal},
  };
  for (const auto& c : cases) {
    test::TestPlatform tp;
    tp.writeFile("LIST.TXT", c.input);
    // A folder cannot be opened for writing as a file, so creating the file of that name fails.
    if (c.blocker != nullptr) std::filesystem::create_directory(tp.path(c.blocker));
    tp.dos.writeBudget = c.writeBudget;
    Outcome r = runKeyrank({"keyrank", "LIST.TXT"}, c.bufferBytes);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_EQ(r.errors, c.report) << c.name;
    EXPECT_EQ(tp.readFile("LIST.TXT"), c.input) << c.name;
    std::vector<std::string> left = leftovers(tp.dir());
    std::vector<std::string> expected;
    // The blocking folder has a name leftovers reports, and the sort must leave it there.
    if (c.blocker != nullptr) expected.push_back(c.blocker);
    EXPECT_EQ(left, expected) << c.name;
  }
}

// The probe, a run or the result would overwrite such a file before it is read.
TEST(KeyrankFailures, InputNamedLikeATemporaryFile) {
  // The match ignores case and covers srt followed by two or more letters. The roomy buffer would
  // need no runs for this input, so the refusal rests on the name alone.
  for (const char* name : {"SORT.TMP", "sort.tmp", "srtaa", "SRTAB", "srtaaa"}) {
    test::TestPlatform tp;
    tp.writeFile(name, "b\r\na\r\n");
    Outcome r = runKeyrank({"keyrank", name}, kRoomy);
    EXPECT_EQ(r.status, 3) << name;
    EXPECT_EQ(r.errors, std::string("SORT ERROR: Input has the name of a temporary file of the sort: ") +
                            name + kAbnormal);
    EXPECT_EQ(tp.readFile(name), "b\r\na\r\n") << name;
  }
  test::TestPlatform tp;
  tp.writeFile("srt.txt", "b\r\na\r\n");  // only the pattern is taken
  EXPECT_EQ(runKeyrank({"keyrank", "srt.txt"}, kRoomy).status, 0);
  EXPECT_EQ(tp.readFile("srt.txt"), "a\r\nb\r\n");
}

// Text after a Ctrl+Z would be dropped by the rewrite: the file is refused
// as it stands, with the offset of the mark, wherever the mark falls.
TEST(KeyrankFailures, TextAfterTheEndMarkIsNotRewritten) {
  const std::string runs = manyLines(200);
  struct Case {
    const char* name;
    std::string input;
    std::size_t bufferBytes;
    std::size_t markAt;
  };
  // Offsets count from 0 and give the first mark of a padded group: after the 3 bytes of b CR LF
  // the report says 3, not 5. The literals are split after \x1A because a hex escape takes in all
  // hex digits that follow, and the c would become part of it.
  const Case cases[] = {
      {"in one chunk",
       "b\r\na\r\n\x1A"
       "zz\r\n",
       kRoomy, 6},
      {"after padding",
       "b\r\n\x1A\x1A\x1A"
       "c\r\n",
       kRoomy, 3},
      {"after runs were written", runs + "\x1A" + runs, kTiny, runs.size()},
      {"far into a long file",
       runs + runs + runs +
           "\x1A"
           "x",
       kRoomy, 3 * runs.size()},
  };
  for (const auto& c : cases) {
    test::TestPlatform tp;
    tp.writeFile("LIST.TXT", c.input);
    Outcome r = runKeyrank({"keyrank", "LIST.TXT"}, c.bufferBytes);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_EQ(r.errors, "SORT ERROR: Text goes on after the end mark (Ctrl+Z) at byte " +
                            std::to_string(c.markAt) + " of LIST.TXT" + kAbnormal)
        << c.name;
    EXPECT_TRUE(tp.readFile("LIST.TXT") == c.input) << c.name;
    EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{}) << c.name;
  }
}

TEST(KeyrankFailures, ReadErrorOnTheInput) {
  test::TestPlatform tp;
  std::filesystem::create_directory(tp.path("FOLDER"));  // opens, but cannot be read
  std::string errors;
  // Opening a folder for reading succeeds on POSIX systems and the read then fails, which reaches
  // the read error instead of the open error. The null shows that statistics are optional.
  EXPECT_EQ(sortFile("FOLDER", {kRoomy, &errors, nullptr}), 3);
  EXPECT_EQ(errors, std::string("SORT ERROR: Read error on  FOLDER") + kAbnormal);
  EXPECT_EQ(leftovers(tp.dir()), std::vector<std::string>{});
}

}  // namespace
}  // namespace rw::sort
