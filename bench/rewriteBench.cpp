// One whole-file rewrite of a 9999-person .GEN file the way every writer of
// the package does it (read each field with readField, write it into the
// temporary file from createTempFile, then replaceFile), against copying the
// same file with cp, the I/O limit, measured in the same run.
//
// The rewrite flushes its result to the disk before renaming it into place
// and cp does not; a second reference, cp followed by an fsync of the copy,
// shows how much of the difference that flush is.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/dataSetGenerator.h"
#include "platform/dosFile.h"
#include "store/config/fieldReader.h"
#include "store/tempFiles.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The field sizes of a .GEN line as the readers keep them.
constexpr int kSizes[24] = {6,  12, 25, 12, 25, 6,  6,  6,  25, 12, 6,  25,
                            12, 6,  25, 12, 6,  25, 12, 32, 32, 32, 32, 32};

// Time spent in replaceFile during the last rewrite.
double lastReplaceMs = 0;

bool rewrite(const std::string& dataFile) {
  auto in = rw::platform::DosFile::open(dataFile, "r");
  if (!in) return false;
  auto out = rw::createTempFile("GEN.TMP", dataFile);
  if (!out) return false;
  // A line is put together and written whole, as the writers do.
  std::string field, line;
  for (;;) {
    int d = rw::readField(field, kSizes[0], *in);
    if (d == rw::kFieldEnd) break;
    line = field;
    for (int k = 1; k < 24 && d == rw::kFieldBar; ++k) {
      d = rw::readField(field, kSizes[k], *in);
      line += '|';
      line += field;
    }
    // The rest of an over-long line is dropped.
    while (d == rw::kFieldBar) d = rw::readField(field, 1, *in);
    line += '\n';
    if (!out->puts(line)) return false;
    if (d == rw::kFieldEnd) break;
  }
  in->close();
  if (!out->close()) return false;
  out.reset();
  auto t0 = Clock::now();
  bool replaced = rw::replaceFile("GEN.TMP", dataFile) == 1;
  lastReplaceMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return replaced;
}

bool copyWithCp(const std::string& from, const std::string& to, bool thenSync) {
  std::vector<std::string> args{"cp", from, to};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (thenSync) {
    int fd = ::open(to.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }
  return true;
}

std::string slurp(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double timeMs(F&& f, bool& ok) {
  auto t0 = Clock::now();
  ok = f() && ok;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 21;
  if (argc > 1) rounds = std::max(3, std::atoi(argv[1]));

  char tmpl[] = "/tmp/rwbench-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl;
  if (::chdir(dir.c_str()) != 0) return 1;

  rw::tools::DataSetOptions options;
  options.dir = dir;
  rw::tools::DataSetSummary summary;
  std::string error;
  if (!rw::tools::writeDataSet(options, summary, error)) {
    std::fprintf(stderr, "rewriteBench: %s\n", error.c_str());
    return 1;
  }
  const std::string original = slurp("BIG.GEN");

  bool ok = true;
  std::vector<double> rewriteMs, replaceMs, cpMs, cpSyncMs;
  for (int r = -2; r < rounds; ++r) {  // two rounds to warm the caches
    double a = timeMs([] { return rewrite("BIG.GEN"); }, ok);
    double b = timeMs([] { return copyWithCp("BIG.GEN", "COPY.GEN", false); }, ok);
    double c = timeMs([] { return copyWithCp("BIG.GEN", "COPY2.GEN", true); }, ok);
    if (r < 0) continue;
    rewriteMs.push_back(a);
    replaceMs.push_back(lastReplaceMs);
    cpMs.push_back(b);
    cpSyncMs.push_back(c);
  }
  const bool same = slurp("BIG.GEN") == original;
  std::filesystem::remove_all(dir);
  if (!ok || !same) {
    std::fprintf(stderr, "rewriteBench: %s\n", ok ? "the rewrite changed the file" : "a run failed");
    return 1;
  }

  const double rw = median(rewriteMs), cp = median(cpMs), cps = median(cpSyncMs);
  std::printf("data file: %zu bytes, %d records (9999 people), %d rounds, medians\n", original.size(),
              summary.records, rounds);
  std::printf("rewrite through createTempFile/replaceFile: %8.3f ms\n", rw);
  std::printf("  of which replaceFile (fsync and rename):  %8.3f ms\n", median(replaceMs));
  std::printf("reference cp of the same file:              %8.3f ms\n", cp);
  std::printf("reference cp + fsync of the copy:           %8.3f ms\n", cps);
  std::printf("ratio rewrite / cp:         %.2f  (goal: within 1.50)\n", rw / cp);
  std::printf("ratio rewrite / cp + fsync: %.2f\n", rw / cps);
  return 0;
}
