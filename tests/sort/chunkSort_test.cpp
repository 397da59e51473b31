// The threaded chunk sort: the same bytes as one thread, whatever the
// number of threads, pieces and duplicates, in SORT.TMP and in the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lineText.h"
#include "sort/externalSort.h"
#include "sort/lineOrder.h"
#include "support/testPlatform.h"

namespace rw::sort {
namespace {

std::vector<std::string> awkwardLines(std::mt19937& rng, std::size_t count, unsigned distinct) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    unsigned pick = rng() % 10;
    if (pick < 3 && !lines.empty()) {
      line = lines[rng() % lines.size()];  // duplicates
    } else {
      if (pick < 6 && !lines.empty())
        line = lines[rng() % lines.size()].substr(0, rng() % 20);  // shared prefixes
      std::size_t len = line.size() + rng() % 14;
      while (line.size() < len) {
        char c = static_cast<char>(distinct == 0 ? rng() % 256 : 'a' + rng() % distinct);
        if (c != '\r' && c != '\n' && c != '\x1A') line += c;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::string sortWith(const std::string& input, std::size_t bufferBytes, unsigned threads) {
  test::TestPlatform tp;
  tp.writeFile("DATA.TXT", input);
  std::string errors;
  SortOptions options;
  options.bufferBytes = bufferBytes;
  options.errors = &errors;
  options.threads = threads;
  options.threadsFromLines = 0;   // threads on every chunk, however small
  options.stagingFromBuffer = 0;  // and the merge staged in every buffer
  const char* argv[] = {"keyrank", "DATA.TXT"};
  EXPECT_EQ(keyrankMain(2, argv, options), 0) << errors;
  return tp.readFile("DATA.TXT");
}

TEST(ThreadedChunkSort, SameBytesAsOneThread) {
  struct Case {
    const char* name;
    std::size_t lines;
    unsigned distinct;  // 0: every byte; else letters a.. (many equal lines)
    std::size_t bufferBytes;
  };
  const Case cases[] = {
      {"two lines", 2, 0, 1 << 20},
      {"fewer lines than pieces", 40, 0, 1 << 20},
      {"one chunk, all bytes", 30000, 0, 8 << 20},
      {"one chunk, few letters", 30000, 2, 8 << 20},
      {"runs, all bytes", 300000, 0, 1 << 20},
      {"runs, few letters", 300000, 3, 1 << 20},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    std::vector<std::string> lines = awkwardLines(rng, c.lines, c.distinct);
    const std::string input = dosText(lines);
    const std::string expected = dosText(inLineOrder(lines));
    const std::string alone = sortWith(input, c.bufferBytes, 1);
    EXPECT_TRUE(alone == expected) << c.name;
    for (unsigned threads : {2u, 3u, 8u})
      EXPECT_TRUE(sortWith(input, c.bufferBytes, threads) == alone)
          << c.name << ", " << threads << " threads";
  }
}

// One piece holds nearly everything: it is merged straight into the output
// instead of being staged.
TEST(ThreadedChunkSort, OnePieceOfNearlyAllLines) {
  std::string input;
  for (int i = 0; i < 120000; ++i)
    input += i % 1000 == 0 ? "A" + std::to_string(i) + "\r\n" : std::string("SMITH, JOHN|1843\r\n");
  const std::string alone = sortWith(input, 8 << 20, 1);
  for (unsigned threads : {2u, 4u}) EXPECT_TRUE(sortWith(input, 8 << 20, threads) == alone) << threads;
  EXPECT_EQ(alone.substr(0, 9), "A0\r\nA1000");
  EXPECT_EQ(alone.substr(alone.size() - 18), "SMITH, JOHN|1843\r\n");
}

}  // namespace
}  // namespace rw::sort
