// The address book's list on the generated 9999-person data file set (its
// 6 452 addresses): opening the list (which reads the name index, the
// person records and the address book and sorts them) and paging it, each
// against reading the same files once with cp to /dev/null, measured in
// the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addresses/kinbookScreen.h"
#include "benchSupport.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "store/addressBook.h"
#include "support/testDos.h"

namespace {

using rw::bench::Clock;
namespace scan = rw::platform::scan;

}  // namespace

int main(int argc, char** argv) {
  int rounds = 11;
  // A missing argument leaves 11 rounds. Text that is no number reads as 0 and is raised to 3, so
  // each median rests on several samples.
  if (argc > 1) rounds = std::max(3, std::atoi(argv[1]));
  std::string dir;
  rw::tools::DataSetSummary summary;
  // Also changes into the new folder, which is why the bare BIG.* names given to cp below resolve.
  if (!rw::bench::makeGeneratedSet("kinbookBench", dir, summary)) return 1;
  rw::bench::useGeneratedSetSettings();
  rw::platform::VideoBuffer video;
  rw::platform::installVideo(&video);
  rw::platform::TestDos dos;
  dos.mapDrive('C', dir);
  rw::platform::installDos(&dos);

  // Read outside the timings; only its size is used, for the heading of the report.
  std::vector<rw::AddressLine> book;
  if (!rw::readAddressBook(book)) return 1;

  std::vector<double> openMs, pageMs, openRef, pageRef;
  bool ok = true;
  constexpr int kPages = 6;
  // Round -1 leaves no timings, yet a failure in it still clears ok.
  for (int r = -1; r < rounds; ++r) {  // one round to warm the caches
    rw::bench::TimedKeyboard keys;
    // Six PgDn, then End, PgUp and Esc: nine keys, so the screen must ask exactly kPages + 3
    // times.
    for (int k = 0; k < kPages; ++k) keys.ext(scan::kPgDn);
    keys.ext(scan::kEnd).ext(scan::kPgUp).esc();
    rw::platform::installKeyboard(&keys);
    const auto t0 = Clock::now();
    rw::addresses::runKinbookScreen();
    // keys lives only for this round, so it is uninstalled before it goes out of scope.
    rw::platform::installKeyboard(nullptr);
    ok = ok && keys.asked.size() == kPages + 3;
    if (r >= 0 && keys.asked.size() == kPages + 3) {
      openMs.push_back(rw::bench::msBetween(t0, keys.asked[0]));
      // The gap from one request to the next is the time spent on the earlier key. Nine requests
      // give eight gaps, so 11 rounds give 88 samples; Esc, the last key, is not timed.
      for (std::size_t k = 1; k < keys.asked.size(); ++k)
        pageMs.push_back(rw::bench::msBetween(keys.asked[k - 1], keys.asked[k]));
    }
    const auto t1 = Clock::now();
    // The copy stands left of && so that it still runs, and is timed, after an earlier failure.
    for (const char* f : {"BIG.NAM", "BIG.GEN", "BIG.ADR"}) ok = rw::bench::copyWithCp(f, "/dev/null") && ok;
    const auto t2 = Clock::now();
    ok = rw::bench::copyWithCp("BIG.ADR", "/dev/null") && ok;
    const auto t3 = Clock::now();
    if (r >= 0) {
      // Includes starting three cp processes, one per file, while pageRef includes one.
      openRef.push_back(rw::bench::msBetween(t1, t2));
      pageRef.push_back(rw::bench::msBetween(t2, t3));
    }
  }
  if (!ok) {
    std::fprintf(stderr, "kinbookBench: a run failed\n");
    return 1;
  }
  std::printf("address book: %zu addresses, %d rounds, medians\n", book.size(), rounds);
  std::printf("%-44s %10s %10s %7s  %s\n", "step", "ms", "ref ms", "ratio", "reference");
  const double open = rw::bench::median(openMs), openR = rw::bench::median(openRef);
  const double page = rw::bench::median(pageMs), pageR = rw::bench::median(pageRef);
  std::printf("%-44s %10.3f %10.3f %7.2f  %s\n", "open the list (read, look up, sort, draw)", open, openR,
              openR > 0 ? open / openR : 0.0, "cp .NAM .GEN .ADR to /dev/null");
  std::printf("%-44s %10.3f %10.3f %7.2f  %s\n", "one key: PgDn, End, PgUp (redraw)", page, pageR,
              pageR > 0 ? page / pageR : 0.0, "cp .ADR to /dev/null");
  // Only printed: a ratio above the goal does not change the exit status.
  std::printf("goal: every ratio within 2.00\n");
  return 0;
}
