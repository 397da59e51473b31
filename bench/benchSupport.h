// Small pieces the benchmarks share: a clock, keys that note when they are
// asked for, the median of a run of timings, a file read whole, the cp
// reference and other programs run as children, and a generated 9999-person data file
// set in a fresh folder.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "store/settings.h"
#include "support/scriptedKeyboard.h"
#include "tools/dataSetGenerator.h"

extern char** environ;

namespace rw::bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Scripted keys that note when each one is asked for, so the time a screen
// spends on a key is the gap until it asks for the next.
class TimedKeyboard : public rw::platform::ScriptedKeyboard {
 public:
  rw::platform::KeyEvent readEvent() override {
    asked.push_back(Clock::now());
    return ScriptedKeyboard::readEvent();
  }
  std::vector<Clock::time_point> asked;
};

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline std::string slurp(const std::string& path) {
  std::string data;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
  }
  return data;
}

// program (found on PATH) with args, an argument vector and no shell, its
// output to /dev/null, env ("NAME=value") added; true when it exited with 0.
inline bool runQuietly(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> strings(args);
  std::vector<char*> argv, envp;
  for (auto& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(env);
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// /bin/cp from to (an argument vector, no shell); with thenSync the copy is
// flushed to the disk, as every rewrite of a data file flushes its result.
inline bool copyWithCp(const std::string& from, const std::string& to, bool thenSync = false) {
  std::vector<std::string> args{"cp", from, to};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (!thenSync) return true;
  int fd = ::open(to.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Writes the generated set BIG.* into dir (a new temporary folder when dir
// is empty) and makes it the current directory.
inline bool makeGeneratedSet(const char* program, std::string& dir, rw::tools::DataSetSummary& summary) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(program) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return false;
    }
    dir = tmpl;
  } else {
    fs::create_directories(dir);
  }
  rw::tools::DataSetOptions options;
  options.dir = dir;
  options.base = "BIG";
  std::string error;
  if (!rw::tools::writeDataSet(options, summary, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  if (::chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    return false;
  }
  return true;
}

// The program's settings for the generated set BIG.*: colour, the default
// headings, and the data file names derived from the base name.
inline void useGeneratedSetSettings() {
  rw::Settings s;
  s.baseName = "BIG";
  s.monochrome = "N";
  rw::deriveFileNames(s);
  rw::settings() = s;
}

}  // namespace rw::bench
