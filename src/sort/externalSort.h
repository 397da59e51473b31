// KEYRANK's external merge sort: the input is sorted in buffer-sized chunks,
// each chunk written as a sorted run (or straight to SORT.TMP when the whole
// input fits), and the runs are merged up to N at a time into SORT.TMP.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace rw::sort {

// The line allowance to start with: 510 characters, newline, terminator.
inline constexpr std::size_t kLineAllowance = 512;
inline constexpr int kMaxFanIn = 16;
inline constexpr int kMaxGroups = 32;
inline constexpr const char* kSortedName = "SORT.TMP";
inline constexpr int kSortFailed = 3;
// Threads that sort a chunk's groups at once, at most.
inline constexpr unsigned kMaxThreads = 8;

// i = 0: the input's name; i >= 1: run number i, "srtaa" to "srtzz", then
// three letters "srtaaa" to "srtzzz", four after those, so runs never run out.
std::string runFileName(int i, const std::string& inputName);

// The largest N from 16 down to 2 for which the buffer exceeds
// (N + 1) * allowance + 512 * N bytes; 0 when not even two runs fit.
int fanIn(std::size_t bufferBytes, std::size_t allowance);

// One merge: runs first to end - 1 into run number output (0 = SORT.TMP).
struct MergeStep {
  int first;
  int end;
  int output;
  bool operator==(const MergeStep&) const = default;
};
// The merges for a number of runs: a first, partial merge so that every later
// merge takes exactly N runs, and the last one into SORT.TMP.
std::vector<MergeStep> mergeSchedule(int runs, int fanIn);

// The sort buffer for this machine: an eighth of physical memory, kept within
// 64 MiB and 2 GiB. KEYRANK_BUFFER_BYTES in the environment overrides it
// (a knob for tests and benchmarks; 4 KiB to 2 GiB).
std::size_t machineBufferBytes();

// What a sort did, for tests.
struct SortStats {
  std::size_t bufferBytes = 0;
  std::size_t allowance = 0;
  int fanIn = 0;
  int runs = 0;         // runs written by the sort phase
  bool direct = false;  // the whole input went straight to SORT.TMP
  std::vector<MergeStep> merges;
};

struct SortOptions {
  std::size_t bufferBytes = 0;    // 0: machineBufferBytes()
  std::string* errors = nullptr;  // reports go here instead of standard error
  SortStats* stats = nullptr;
  unsigned threads = 0;                   // 0: the machine's (at most kMaxThreads)
  std::size_t threadsFromLines = 200000;  // smaller chunks are sorted on one thread
  // A buffer this large keeps a sixteenth for staging the threaded merge's
  // output; smaller ones give all their room to the lines and merge a
  // chunk on one thread.
  std::size_t stagingFromBuffer = std::size_t(16) << 20;
};

// Sorts the named file into SORT.TMP in the current directory. Returns 0 when
// SORT.TMP holds the result; otherwise the failure has been reported, the
// input is untouched, run files and SORT.TMP are gone, and 3 comes back.
int sortFile(const std::string& inputName, const SortOptions& options = {});

// The whole program: one file name; checks the disk space, sorts and
// replaces the file. Exit status 0 sorted, 1 no room on disk or the
// replacement failed, 2 usage, 3 sort error.
int keyrankMain(int argc, const char* const* argv, const SortOptions& options = {});

}  // namespace rw::sort
