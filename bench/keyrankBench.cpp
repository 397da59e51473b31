// keyrank against the system sort in the C locale, single-threaded, given
// the same memory: keyrank runs first, its peak resident size becomes the
// other sort's -S, and the two alternate for a few rounds on copies of one
// file of random printable lines (mean length 40). Two cases: the machine's
// own buffer (a 500 MB file fits in one chunk), and a buffer a quarter of the
// file (KEYRANK_BUFFER_BYTES), so that runs are written and merged.
//
//   keyrankBench [--size-mb N] [--quick] [--rounds N] [--dir DIR]
//                [--keyrank PATH] [--sort PATH] [--keep]
//
// Prints the median times, their ratio keyrank / sort and both peak memories.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sort/externalSort.h"

namespace fs = std::filesystem;

namespace {

struct ChildRun {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& cwd) {
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
    return run;
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Random printable lines, lengths 1 to 79 (mean 40), LF line ends.
void makeInput(const std::string& path, std::uint64_t bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  std::vector<char> block;
  std::uint64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1u << 20)) {
      int length = 1 + static_cast<int>(next() % 79);
      for (int i = 0; i < length; ++i) block.push_back(static_cast<char>(' ' + next() % 95));
      block.push_back('\n');
    }
    std::fwrite(block.data(), 1, block.size(), f);
    written += block.size();
  }
  std::fclose(f);
}

// keyrank's result without its CRs equals the other sort's output.
bool sameLines(const std::string& keyrankOut, const std::string& sortOut) {
  std::FILE* a = std::fopen(keyrankOut.c_str(), "rb");
  std::FILE* b = std::fopen(sortOut.c_str(), "rb");
  bool same = a != nullptr && b != nullptr;
  while (same) {
    int x;
    do x = getc_unlocked(a);
    while (x == '\r');
    int y = getc_unlocked(b);
    if (x != y) same = false;
    if (x == EOF) break;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  return same;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Case {
  const char* name;
  std::uint64_t keyrankBuffer;  // 0: keyrank sizes its own
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t sizeMb = 500;
  int rounds = 3;
  bool keep = false;
  std::string dir, keyrank, sortProgram = "/usr/bin/sort";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--size-mb") {
      sizeMb = std::strtoull(value().c_str(), nullptr, 10);
    } else if (a == "--quick") {
      sizeMb = 50;
    } else if (a == "--rounds") {
      rounds = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--dir") {
      dir = value();
    } else if (a == "--keyrank") {
      keyrank = value();
    } else if (a == "--sort") {
      sortProgram = value();
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr,
                   "usage: keyrankBench [--size-mb N] [--quick] [--rounds N] [--dir DIR] [--keyrank PATH] "
                   "[--sort PATH] [--keep]\n");
      return 2;
    }
  }
  if (keyrank.empty()) keyrank = (fs::read_symlink("/proc/self/exe").parent_path() / "keyrank").string();
  bool madeDir = dir.empty();
  if (madeDir) {
    std::string tmpl = (fs::temp_directory_path() / "keyrank-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  fs::create_directories(dir + "/k");
  fs::create_directories(dir + "/s");
  const std::string source = dir + "/input.txt";
  const std::uint64_t bytes = sizeMb * 1000 * 1000;
  std::printf("input: %llu MB of random printable lines (mean length 40) in %s\n",
              static_cast<unsigned long long>(sizeMb), dir.c_str());
  makeInput(source, bytes);
  std::uint64_t actual = fs::file_size(source);

  const Case cases[] = {
      {"buffer sized from the machine", 0},
      {"buffer a quarter of the file", actual / 4},
  };
  bool allSame = true;
  std::vector<double> ratios;
  for (const Case& c : cases) {
    std::vector<double> kTimes, sTimes;
    long kPeak = 0, sPeak = 0;
    std::uint64_t buffer = c.keyrankBuffer != 0 ? c.keyrankBuffer : rw::sort::machineBufferBytes();
    std::printf("\n%s: keyrank buffer %.1f MiB\n", c.name, static_cast<double>(buffer) / (1 << 20));
    for (int r = 0; r < rounds; ++r) {
      fs::copy_file(source, dir + "/k/work.txt", fs::copy_options::overwrite_existing);
      std::vector<std::string> env;
      if (c.keyrankBuffer != 0) env.push_back("KEYRANK_BUFFER_BYTES=" + std::to_string(c.keyrankBuffer));
      ChildRun k = runChild({keyrank, "work.txt"}, env, dir + "/k");
      if (k.status != 0) {
        std::fprintf(stderr, "keyrank failed with status %d\n", k.status);
        return 1;
      }
      fs::copy_file(source, dir + "/s/work.txt", fs::copy_options::overwrite_existing);
      ChildRun s = runChild({sortProgram, "--parallel=1", "-S", std::to_string(k.peakKb) + "K", "-T",
                             dir + "/s", "-o", "work.txt", "work.txt"},
                            {"LC_ALL=C"}, dir + "/s");
      if (s.status != 0) {
        std::fprintf(stderr, "sort failed with status %d\n", s.status);
        return 1;
      }
      std::printf("  round %d: keyrank %.2f s (peak %ld KiB), sort -S %ldK %.2f s (peak %ld KiB)\n", r + 1,
                  k.seconds, k.peakKb, k.peakKb, s.seconds, s.peakKb);
      std::fflush(stdout);
      kTimes.push_back(k.seconds);
      sTimes.push_back(s.seconds);
      kPeak = std::max(kPeak, k.peakKb);
      sPeak = std::max(sPeak, s.peakKb);
      if (r == 0 && !sameLines(dir + "/k/work.txt", dir + "/s/work.txt")) {
        std::printf("  OUTPUTS DIFFER\n");
        allSame = false;
      }
    }
    double ratio = median(kTimes) / median(sTimes);
    ratios.push_back(ratio);
    std::printf(
        "  median: keyrank %.2f s, sort %.2f s, ratio keyrank/sort %.2f; peak memory keyrank %.1f MiB, "
        "sort %.1f MiB\n",
        median(kTimes), median(sTimes), ratio, kPeak / 1024.0, sPeak / 1024.0);
  }
  std::printf("\nratios keyrank/sort: %.2f (machine buffer), %.2f (file 4 x the buffer)%s\n", ratios[0],
              ratios[1], allSame ? "; same order" : "; OUTPUTS DIFFER");
  if (!keep) {
    fs::remove_all(dir + "/k");
    fs::remove_all(dir + "/s");
    fs::remove(source);
    if (madeDir) fs::remove(dir);
  }
  return allSame ? 0 : 1;
}
