// Memory a program frees must serve its next blocks without fresh pages
// from the system: a save frees the file's text and its rewritten copy
// together, and loads and saves them again a moment later.
#include "platform/memoryBlock.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>

namespace rw::platform {
namespace {

long minorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

volatile char sink;

// Three blocks held at once and freed together, as a save holds the text,
// its copy and the buffers of the rewrite; each one written through.
void useBlocks() {
  constexpr std::size_t kBytes = std::size_t{8} << 20;
  std::unique_ptr<char[]> blocks[3];
  for (auto& b : blocks) {
    b.reset(new char[kBytes]);
    std::memset(b.get(), 1, kBytes);
    sink = b[kBytes / 2];
  }
}

TEST(KeepFreedMemory, FreedBlocksComeBackWithoutFreshPages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps memory by its own rules";
#endif
  keepFreedMemory();
  useBlocks();  // the heap grows once
  const long before = minorFaults();
  for (int round = 0; round < 4; ++round) useBlocks();
  // Fresh pages would be 6144 faults a round.
  EXPECT_LT(minorFaults() - before, 256);
}

}  // namespace
}  // namespace rw::platform
