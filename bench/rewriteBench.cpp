// One whole-file rewrite of a 9999-person .GEN file the way every writer of
// the package does it (read each field with readField, write it into the
// temporary file from createTempFile, then replaceFile), against copying the
// same file with cp, the I/O limit, measured in the same run.
//
// A second figure is the store's own rewrite of a save (replacePersonRecord:
// whole lines copied in blocks), of the file's last person, so that the file
// comes out as it went in.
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

#include "benchSupport.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "store/tempFiles.h"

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
  rw::Outcome made;
  auto out = rw::createTempFile("GEN.TMP", dataFile, made);
  if (!out) return false;
  // A line is put together and written whole, as the writers do.
  std::string field, line;
  for (;;) {
    rw::FieldDelimiter d = rw::readField(field, kSizes[0], *in);
    if (d == rw::FieldDelimiter::end) break;
    line = field;
    for (int k = 1; k < 24 && d == rw::FieldDelimiter::bar; ++k) {
      d = rw::readField(field, kSizes[k], *in);
      line += '|';
      line += field;
    }
    // The rest of an over-long line is dropped.
    while (d == rw::FieldDelimiter::bar) d = rw::readField(field, 1, *in);
    line += '\n';
    if (!out->puts(line)) return false;
    if (d == rw::FieldDelimiter::end) break;
  }
  in->close();
  if (!out->close()) return false;
  out.reset();
  auto t0 = Clock::now();
  bool replaced = rw::replaceFile("GEN.TMP", dataFile).ok();
  lastReplaceMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return replaced;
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

  std::string dir;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("rewriteBench", dir, summary)) return 1;
  const std::string original = rw::bench::slurp("BIG.GEN");

  // The last record, saved again in its place.
  std::string lastLine = original.substr(0, original.size() - 2);
  lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
  const std::string lastNumber = lastLine.substr(0, lastLine.find('|'));
  rw::settings().personFile = "BIG.GEN";

  bool ok = true;
  std::vector<double> rewriteMs, replaceMs, cpMs, cpSyncMs, saveMs;
  for (int r = -2; r < rounds; ++r) {  // two rounds to warm the caches
    double a = timeMs([] { return rewrite("BIG.GEN"); }, ok);
    double s =
        timeMs([&] { return rw::replacePersonRecord(lastNumber, lastLine) == rw::Happened::done; }, ok);
    double b = timeMs([] { return rw::bench::copyWithCp("BIG.GEN", "COPY.GEN", false); }, ok);
    double c = timeMs([] { return rw::bench::copyWithCp("BIG.GEN", "COPY2.GEN", true); }, ok);
    if (r < 0) continue;
    rewriteMs.push_back(a);
    saveMs.push_back(s);
    replaceMs.push_back(lastReplaceMs);
    cpMs.push_back(b);
    cpSyncMs.push_back(c);
  }
  const bool same = rw::bench::slurp("BIG.GEN") == original;
  std::filesystem::remove_all(dir);
  if (!ok || !same) {
    std::fprintf(stderr, "rewriteBench: %s\n", ok ? "the rewrite changed the file" : "a run failed");
    return 1;
  }

  const double rewrite = rw::bench::median(rewriteMs), cp = rw::bench::median(cpMs),
               cps = rw::bench::median(cpSyncMs);
  std::printf("data file: %zu bytes, %d records (9999 people), %d rounds, medians\n", original.size(),
              summary.records, rounds);
  std::printf("rewrite through createTempFile/replaceFile: %8.3f ms\n", rewrite);
  std::printf("  of which replaceFile (fsync and rename):  %8.3f ms\n", rw::bench::median(replaceMs));
  std::printf("save of a person on file (replacePersonRecord): %8.3f ms\n", rw::bench::median(saveMs));
  std::printf("reference cp of the same file:              %8.3f ms\n", cp);
  std::printf("reference cp + fsync of the copy:           %8.3f ms\n", cps);
  std::printf("ratio rewrite / cp:         %.2f  (goal: within 1.50)\n", rewrite / cp);
  std::printf("ratio rewrite / cp + fsync: %.2f\n", rewrite / cps);
  std::printf("ratio save / cp + fsync:    %.2f  (goal: within 1.50)\n", rw::bench::median(saveMs) / cps);
  return 0;
}
