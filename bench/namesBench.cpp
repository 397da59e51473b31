// The names window on a generated 9999-person data file set: opening it at
// a number near the end, paging forward and back, and deleting one person,
// each against reading the files that step reads once with cp to /dev/null,
// measured in the same run.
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
#include "entry/desk.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screens/deletePerson.h"
#include "screens/namesWindow.h"
#include "store/fileCache.h"
#include "store/settings.h"
#include "support/testDos.h"

namespace {

using rw::bench::Clock;
using rw::bench::TimedKeyboard;
namespace scan = rw::platform::scan;

double msSince(Clock::time_point t0) { return rw::bench::msBetween(t0, Clock::now()); }

// Reading each file once: cp to /dev/null; with toDisk, cp to a copy that
// is then flushed to the disk, as every rewrite of a data file flushes its
// temporary file before renaming it into place.
bool catToNull(const std::vector<std::string>& files, bool toDisk = false) {
  // The first failed copy ends the loop, so the time taken around such a call covers only part of
  // the files. Main's ok turns false then, and no figures are printed.
  for (const std::string& f : files) {
    if (!rw::bench::copyWithCp(f, toDisk ? "COPY.TMP" : "/dev/null", toDisk)) return false;
    // The copy is removed inside the span the caller times, so the flushed references include the
    // unlink as well as cp and the flush.
    if (toDisk) ::unlink("COPY.TMP");
  }
  return true;
}

// The two vectors run in parallel: bytes[i] is the whole content of names[i]. Opening with trunc
// matters because the file on disk may have a different length after a deletion.
void restore(const std::vector<std::string>& names, const std::vector<std::string>& bytes) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::ofstream out(names[i], std::ios::binary | std::ios::trunc);
    out << bytes[i];
  }
}

// One line of the result table. Each kept round adds one sample to refMs and, for the two deleting
// rows, one to syncRefMs, which stays empty in the other rows.
struct Row {
  Row(const char* s, const char* r) : step(s), reference(r) {}
  const char* step;
  const char* reference;
  std::vector<double> ms, refMs;
  std::vector<double> syncRefMs;  // cp to a file and fsync, for the steps that write
};

}  // namespace

// Every round times the window with and without the name cache, then the cp references, then the
// two ways of deleting. Both deletions change the files, so each is followed by a restore, and the
// next step again meets the generated set. Failures only clear ok; they are reported after the
// folder is removed.
int main(int argc, char** argv) {
  int rounds = 11;
  // atoi gives 0 for text that is not a number, so "abc" runs 3 rounds, as do 1 and 2.
  if (argc > 1) rounds = std::max(3, std::atoi(argv[1]));

  std::string dir;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("namesBench", dir, summary)) return 1;
  rw::bench::useGeneratedSetSettings();
  // The order counts: originals is filled in step with this list, and the checks and the size line
  // below use originals[0] as .NAM and originals[1] as .GEN.
  const std::vector<std::string> files{"BIG.NAM", "BIG.GEN", "BIG.BIO", "BIG.REF", "BIG.ADR"};
  std::vector<std::string> originals;
  for (const auto& f : files) originals.push_back(rw::bench::slurp(f));

  rw::platform::VideoBuffer video;
  rw::platform::installVideo(&video);
  rw::platform::TestDos dos;  // the host's free space; no child programs are started
  dos.mapDrive('C', dir);
  rw::platform::installDos(&dos);

  const std::string nearEnd = "9990";
  const std::string victim = "9000";
  Row open{"open at 9990 (name cache loaded from disk)", "cp .NAM"};
  Row openFile{"open at 9990 (no cache: the file is read)", "cp .NAM"};
  Row pgDn{"PgDn", "cp .NAM"}, pgUp{"PgUp", "cp .NAM"};
  Row pgDnFile{"PgDn (no cache)", "cp .NAM"}, pgUpFile{"PgUp (no cache)", "cp .NAM"};
  Row del{"deletePerson 9000", "cp .GEN .BIO .REF .ADR"};
  Row delWindow{"blank the name + F8 in the window", "cp all five files"};
  bool ok = true;

  // With 11 rounds r runs from -1 to 10. The round at -1 does all the work and all the checks, but
  // keep is false and its times are dropped.
  for (int r = -1; r < rounds; ++r) {  // one round to warm the caches
    const bool keep = r >= 0;
    for (bool cached : {true, false}) {
      // The one-byte limit is what makes the uncached pass, as no data file fits in it; 0 is the
      // setting for the cached pass, not a tighter limit.
      rw::cacheLimits().maxTextBytes = cached ? 0 : 1;
      // A new desk for each pass, so the cached pass has to load its names from disk again and
      // opening includes that load.
      rw::Desk desk;
      TimedKeyboard keys;
      // Five keys, so five entries in asked. The time to asked[0] is the opening, gap(0) the first
      // PgUp and gap(1) the first PgDn. The second PgDn and PgUp are played but not timed.
      keys.ext(scan::kPgUp).ext(scan::kPgDn).ext(scan::kPgDn).ext(scan::kPgUp).esc();
      rw::platform::installKeyboard(&keys);
      auto t0 = Clock::now();
      rw::namesWindow(desk.namesWindowContext(), nearEnd);
      // Any other count means the window did not take the script as planned, and the indexes used
      // below would not match their keys.
      ok = ok && keys.asked.size() == 5;
      if (keep && keys.asked.size() == 5) {
        auto gap = [&](std::size_t i) {
          return std::chrono::duration<double, std::milli>(keys.asked[i + 1] - keys.asked[i]).count();
        };
        (cached ? open : openFile)
            .ms.push_back(std::chrono::duration<double, std::milli>(keys.asked[0] - t0).count());
        (cached ? pgUp : pgUpFile).ms.push_back(gap(0));
        (cached ? pgDn : pgDnFile).ms.push_back(gap(1));
      }
      desk.names.releaseNameCache();
    }
    // The last pass leaves the one-byte limit behind; the deletions below are to run with the
    // default limits.
    rw::cacheLimits() = rw::CacheLimits{};

    auto t1 = Clock::now();
    // The call stands before "&& ok" so that the copy is made and timed even after an earlier
    // failure.
    ok = catToNull({"BIG.NAM"}) && ok;
    double refNam = msSince(t1);
    t1 = Clock::now();
    ok = catToNull({"BIG.GEN", "BIG.BIO", "BIG.REF", "BIG.ADR"}) && ok;
    double refFour = msSince(t1);
    t1 = Clock::now();
    ok = catToNull(files) && ok;
    double refFive = msSince(t1);
    t1 = Clock::now();
    ok = catToNull({"BIG.GEN", "BIG.BIO", "BIG.REF", "BIG.ADR"}, true) && ok;
    double syncFour = msSince(t1);
    t1 = Clock::now();
    ok = catToNull(files, true) && ok;
    double syncFive = msSince(t1);

    {
      rw::Desk desk;
      auto t2 = Clock::now();
      ok = rw::deletePerson(desk.personFile, victim) == 0 && ok;
      if (keep) del.ms.push_back(msSince(t2));
      // Read after the time is taken, so the check costs the figure nothing.
      ok = rw::bench::slurp("BIG.GEN") != originals[1] && ok;  // 9000 was there to delete
      restore(files, originals);
    }
    {
      rw::Desk desk;
      TimedKeyboard keys;
      // Four keys: asked[2] is when F8 is asked for and asked[3] when Esc is. Their difference is
      // the work F8 sets off; blanking the name and Enter come before it.
      keys.ch(' ').enter().fkey(8).esc();
      rw::platform::installKeyboard(&keys);
      rw::namesWindow(desk.namesWindowContext(), victim);
      ok = ok && keys.asked.size() == 4;
      if (keep && keys.asked.size() == 4)
        delWindow.ms.push_back(
            std::chrono::duration<double, std::milli>(keys.asked[3] - keys.asked[2]).count());
      // A deletion must leave .NAM shorter than it was generated.
      ok = ok && rw::bench::slurp("BIG.NAM").size() < originals[0].size();
      restore(files, originals);
    }
    if (keep) {
      for (Row* row : {&open, &openFile, &pgDn, &pgUp, &pgDnFile, &pgUpFile}) row->refMs.push_back(refNam);
      del.refMs.push_back(refFour);
      delWindow.refMs.push_back(refFive);
      del.syncRefMs.push_back(syncFour);
      delWindow.syncRefMs.push_back(syncFive);
    }
  }
  // The installed objects are locals of main or of its blocks, so the pointers to them are cleared
  // before main returns.
  rw::platform::installKeyboard(nullptr);
  rw::platform::installVideo(nullptr);
  rw::platform::installDos(nullptr);
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "namesBench: a run failed\n");
    return 1;
  }

  std::printf("data file set: %zu bytes .NAM, %zu .GEN, %zu .BIO, %zu .REF, %zu .ADR; %d rounds, medians\n",
              originals[0].size(), originals[1].size(), originals[2].size(), originals[3].size(),
              originals[4].size(), rounds);
  std::printf("%-46s %10s %10s %7s  %s\n", "step", "ms", "ref ms", "ratio", "reference (cp to /dev/null)");
  for (const Row* row : {&open, &openFile, &pgDn, &pgUp, &pgDnFile, &pgUpFile, &del, &delWindow}) {
    // A reference of 0 would divide by zero, so the ratio prints as 0.00. Otherwise 3 ms against 2
    // ms prints 1.50.
    double a = rw::bench::median(row->ms), b = rw::bench::median(row->refMs);
    std::printf("%-46s %10.3f %10.3f %7.2f  %s\n", row->step, a, b, b > 0 ? a / b : 0.0, row->reference);
  }
  std::printf("the deleting steps against cp to a file + fsync of the copy (the rewrites flush theirs):\n");
  for (const Row* row : {&del, &delWindow}) {
    double a = rw::bench::median(row->ms), b = rw::bench::median(row->syncRefMs);
    std::printf("%-46s %10.3f %10.3f %7.2f\n", row->step, a, b, b > 0 ? a / b : 0.0);
  }
  // The goal is only printed: a larger ratio does not change the exit code.
  std::printf("goal: every ratio within 2.00\n");
  return 0;
}
