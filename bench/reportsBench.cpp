// The reports on a generated 9999-person set, against reading the set once
// (readFamily: every file of it through the store's readers), in the same
// run: the name index, the loose ends over everyone, the descendants of the
// first person and the ancestors of the last. Each goal: well under a
// second; the ratio says how many set readings a report costs.
//
//   reportsBench [DIR] [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "reports/dateReckoning.h"
#include "reports/familyModel.h"
#include "reports/reportDocument.h"

namespace {

using rw::bench::Clock;
using rw::bench::msBetween;
using namespace rw::reports;

struct Row {
  const char* step;
  ReportKind kind;
  bool lastPerson;
  std::vector<double> ms;
  std::size_t bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("reportsBench", dir, summary)) return 1;
  rw::bench::useGeneratedSetSettings();

  std::vector<double> reading;
  Row rows[] = {
      {"name index", ReportKind::names, false, {}},
      {"loose ends over everyone", ReportKind::looseEnds, false, {}},
      {"descendants of the first person (15 generations)", ReportKind::descendants, false, {}},
      {"ancestors of the last person (15 generations)", ReportKind::ancestors, true, {}},
  };
  bool ok = true;
  int last = 0;
  for (int r = -1; r < rounds; ++r) {  // one round to warm the disk cache
    Family family;
    std::string error;
    const auto t0 = Clock::now();
    ok = readFamily("BIG", family, error) && ok;
    const double read = msBetween(t0, Clock::now());
    if (r >= 0) reading.push_back(read);
    for (const Person& p : family.people()) last = std::max(last, p.record ? p.number : 0);
    for (Row& row : rows) {
      ReportOptions o;
      o.kind = row.kind;
      o.person = row.lastPerson ? last : 1;
      o.generations = kMaxGenerations;
      o.today = dayNumber(2027, 1, 3);
      const auto t = Clock::now();
      const std::string doc = reportDocument(family, o);
      const double ms = msBetween(t, Clock::now());
      ok = ok && !doc.empty();
      if (r >= 0) row.ms.push_back(ms);
      row.bytes = doc.size();
    }
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "reportsBench: a run failed\n");
    return 1;
  }
  using rw::bench::median;
  const double base = median(reading);
  std::printf("%d records; %d rounds, medians; the last person is #%d\n", summary.records, rounds, last);
  std::printf("%-52s %9s %9s  %s\n", "step", "ms", "ratio", "against");
  std::printf("%-52s %9.3f %9.3f  itself\n", "reading the set once", base, 1.0);
  for (const Row& row : rows) {
    const double m = median(row.ms);
    std::printf("%-52s %9.3f %9.3f  reading the set (%.3f ms); goal well under 1000 ms (%zu bytes)\n", row.step, m,
                m / base, base, row.bytes);
  }
  return 0;
}
