// The family view and group entry on a generated 9999-person data file set.
// The family view's steps (opening it, each re-centring, each PgDn) are put
// against a screen refresh, one frame of a 60 Hz display (16.7 ms): what
// the user must not be made to wait for. Opening is also shown against cp of
// the .GEN file to /dev/null, the I/O it cannot avoid, measured in the same
// run. Group entry's SAVE is put against cp of the .GEN file to a copy
// (goal: within 1.5 times), and against cp plus an fsync of the copy, since
// every rewrite flushes its temporary file before renaming it into place.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "entry/desk.h"
#include "entry/familyView.h"
#include "entry/groupEntry.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "store/childParents.h"
#include "store/fileCache.h"
#include "store/settings.h"
#include "support/testDos.h"

namespace {

using rw::bench::Clock;
using rw::bench::TimedKeyboard;
namespace scan = rw::platform::scan;

constexpr double kFrameMs = 1000.0 / 60.0;

double ms(Clock::time_point a, Clock::time_point b) { return rw::bench::msBetween(a, b); }

struct Row {
  const char* step;
  std::vector<double> ms, refMs;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 11;
  if (argc > 1) rounds = std::max(3, std::atoi(argv[1]));

  std::string dir;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("familyBench", dir, summary)) return 1;
  rw::bench::useGeneratedSetSettings();
  const std::string originalGen = rw::bench::slurp("BIG.GEN");

  rw::platform::VideoBuffer video;
  rw::platform::installVideo(&video);
  rw::platform::TestDos dos;
  dos.mapDrive('C', dir);
  rw::platform::installDos(&dos);

  // The father with the most children, and the mother of his first one.
  std::string father, mother;
  {
    rw::PersonFile persons;
    std::map<std::string, int> children;
    std::map<std::string, std::string> firstMother;
    (void)rw::forEachParentLinks(persons, [&](const rw::ParentLinks& l) {
      if (l.father.empty()) return;
      ++children[l.father];
      firstMother.emplace(l.father, l.mother);
    });
    int most = 0;
    for (const auto& [f, n] : children)
      if (n > most) most = n, father = f;
    mother = firstMother[father];
    std::printf("centre %s with %d children (couple %s and %s)\n", father.c_str(), most, father.c_str(),
                mother.c_str());
  }
  if (father.empty()) return 1;

  const int pages = 6;
  Row open{"family view: open (caches loaded from disk)", {}, {}};
  Row openWarm{"family view: open (caches loaded)", {}, {}};
  Row recentre{"family view: re-centre (F7 on a child, F6 back)", {}, {}};
  Row pgDn{"family view: PgDn", {}, {}};
  Row save{"group entry: SAVE (one child removed)", {}, {}};
  std::vector<double> cpNull, cpCopy, cpSync;
  bool ok = true;

  for (int r = -1; r < rounds; ++r) {  // one round to warm the disk cache
    const bool keep = r >= 0;
    for (bool cold : {true, false}) {
      rw::Desk desk;
      if (!cold) {
        desk.personFile.loadPersonCache();
        desk.names.loadNameCache();
      }
      desk.person.number = father;
      desk.names.matchNameNumber(desk.person.name, desk.person.number);
      desk.personFile.findPerson(desk.person, father);
      if (cold) {
        desk.personFile.releasePersonCache();
        desk.names.releaseNameCache();
      }
      TimedKeyboard keys;
      keys.ext(scan::kDown).fkey(7).fkey(6);
      for (int p = 0; p < pages; ++p) keys.ext(scan::kPgDn);
      keys.esc();
      rw::platform::installKeyboard(&keys);
      const auto t0 = Clock::now();
      rw::showFamily(desk);
      const std::size_t want = 3 + pages + 1;
      ok = ok && keys.asked.size() == want;
      if (keep && keys.asked.size() == want) {
        (cold ? open : openWarm).ms.push_back(ms(t0, keys.asked[0]));
        if (!cold) {
          recentre.ms.push_back(ms(keys.asked[1], keys.asked[2]));
          recentre.ms.push_back(ms(keys.asked[2], keys.asked[3]));
          for (int p = 0; p < pages; ++p) pgDn.ms.push_back(ms(keys.asked[3 + p], keys.asked[4 + p]));
        }
      }
    }
    {
      rw::Desk desk;
      desk.groupFatherNumber = father;
      desk.groupMotherNumber = mother;
      desk.names.matchNameNumber(desk.groupFatherName, desk.groupFatherNumber);
      desk.names.matchNameNumber(desk.groupMotherName, desk.groupMotherNumber);
      TimedKeyboard keys;
      keys.ch(' ').enter().fkey(8).esc();
      rw::platform::installKeyboard(&keys);
      rw::groupEntry(desk);
      ok = ok && keys.asked.size() == 4 && desk.changeCount == 1;
      if (keep && keys.asked.size() == 4) save.ms.push_back(ms(keys.asked[2], keys.asked[3]));
      std::ofstream("BIG.GEN", std::ios::binary | std::ios::trunc) << originalGen;
    }
    auto t = Clock::now();
    ok = rw::bench::copyWithCp("BIG.GEN", "/dev/null") && ok;
    const double a = ms(t, Clock::now());
    // Copies to a new file each time, as SAVE writes a new GEN1.TMP.
    std::filesystem::remove("COPY.GEN");
    std::filesystem::remove("COPY2.GEN");
    t = Clock::now();
    ok = rw::bench::copyWithCp("BIG.GEN", "COPY.GEN") && ok;
    const double b = ms(t, Clock::now());
    t = Clock::now();
    ok = rw::bench::copyWithCp("BIG.GEN", "COPY2.GEN", true) && ok;
    const double c = ms(t, Clock::now());
    if (keep) {
      cpNull.push_back(a);
      cpCopy.push_back(b);
      cpSync.push_back(c);
    }
  }
  rw::platform::installKeyboard(nullptr);
  rw::platform::installVideo(nullptr);
  rw::platform::installDos(nullptr);
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "familyBench: a run failed\n");
    return 1;
  }

  using rw::bench::median;
  std::printf(".GEN: %zu bytes, %d records; %d rounds, medians\n", originalGen.size(), summary.records,
              rounds);
  std::printf("%-50s %9s %9s  %s\n", "step", "ms", "ratio", "against");
  for (const Row* row : {&open, &openWarm, &recentre, &pgDn}) {
    const double m = median(row->ms);
    std::printf("%-50s %9.3f %9.3f  one 60 Hz frame (%.1f ms)\n", row->step, m, m / kFrameMs, kFrameMs);
  }
  const double n = median(cpNull), cp = median(cpCopy), cps = median(cpSync), sv = median(save.ms);
  std::printf("%-50s %9.3f %9.3f  cp .GEN /dev/null (%.3f ms)\n", open.step, median(open.ms),
              median(open.ms) / n, n);
  std::printf("%-50s %9.3f %9.3f  cp .GEN to a new file (%.3f ms; goal within 1.50)\n", save.step, sv,
              sv / cp, cp);
  std::printf("%-50s %9.3f %9.3f  cp .GEN to a new file + fsync (%.3f ms)\n", save.step, sv, sv / cps, cps);
  return 0;
}
