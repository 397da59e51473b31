// Timing of the person file and name index lookups and of loading their
// caches, on a generated 9999-person data file set. Each figure is shown
// next to a reference measured in the same run:
//   lookups: one memchr scan for newlines over the cached text of the file;
//   nextPersonNumber: reading the name index once with fread and that scan;
//   cold cache loads: reading both files once with fread (each file alone
//   for the rows that load one cache).
// Usage: storeBench [folder]  (default: a new folder under the system's temp)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "store/fileCache.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best of several runs, in microseconds per call of the measured step.
double perCall(int calls, const std::function<void()>& run, int repeats = 5) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = Clock::now();
    run();
    const std::chrono::duration<double, std::micro> d = Clock::now() - t0;
    best = std::min(best, d.count() / calls);
  }
  return best;
}

// Best of several runs of a step and of its reference, taken in turns so
// that both meet the same phases of a busy machine.
struct Paired {
  double value, reference;
};
Paired pairedPerCall(const std::function<void()>& run, const std::function<void()>& reference, int repeats) {
  Paired best{1e300, 1e300};
  for (int r = 0; r < repeats; ++r) {
    best.reference = std::min(best.reference, perCall(1, reference, 1));
    best.value = std::min(best.value, perCall(1, run, 1));
  }
  return best;
}

volatile std::size_t sink;  // keeps the reference work from being optimised away

std::size_t countLines(const std::string& text) {
  std::size_t lines = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    ++lines;
    p = static_cast<const char*>(nl) + 1;
  }
  return lines;
}

struct Row {
  std::string figure;
  double value, reference;
  std::string goal;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("storeBench", dir, summary)) return 1;
  rw::settings().personFile = "BIG.GEN";
  rw::settings().nameFile = "BIG.NAM";

  rw::PersonFile persons;
  rw::NameIndex names;
  rw::PersonRecord person;
  if (persons.loadPersonCache() != 1 || names.loadNameCache() != 1 || !persons.cache().hasIndex() ||
      !names.cache().hasIndex()) {
    std::fprintf(stderr, "storeBench: the caches did not load with their indexes\n");
    return 1;
  }
  const std::string& genText = persons.cache().text;
  const std::string& namText = names.cache().text;
  std::printf("data set: %s, %d people, %d records; .GEN %zu bytes, .NAM %zu bytes\n\n", dir.c_str(),
              summary.people, summary.records, genText.size() - 1, namText.size() - 1);

  std::vector<std::string> numbers;
  for (int n = 1; n <= summary.people; ++n) numbers.push_back(std::to_string(n));
  std::vector<std::string> someNames;  // every tenth name, so from all over the file
  for (std::size_t k = 0; k < numbers.size(); k += 10) {
    std::string name, number = numbers[k];
    names.matchNameNumber(name, number);
    someNames.push_back(name);
  }

  const double genScan = perCall(
      1, [&] { sink = countLines(genText); }, 50);
  const double namScan = perCall(
      1, [&] { sink = countLines(namText); }, 50);

  std::vector<Row> rows;
  int found = 0;
  rows.push_back({"findPerson by number, cached (per lookup)",
                  perCall(static_cast<int>(numbers.size()),
                          [&] {
                            found = 0;
                            for (const auto& n : numbers) found += persons.findPerson(person, n);
                          }),
                  genScan, "< 5 us"});
  const int genFound = found;

  rows.push_back({"matchNameNumber by number, cached (per lookup)",
                  perCall(static_cast<int>(numbers.size()),
                          [&] {
                            found = 0;
                            for (const auto& n : numbers) {
                              std::string name, number = n;
                              names.matchNameNumber(name, number);
                              found += !number.empty();
                            }
                          }),
                  namScan, "< 5 us"});
  const int namFound = found;

  rows.push_back({"matchNameNumber by name, cached (per lookup)",
                  perCall(static_cast<int>(someNames.size()),
                          [&] {
                            for (const auto& n : someNames) {
                              std::string name = n, number;
                              names.matchNameNumber(name, number);
                            }
                          }),
                  namScan, "-"});

  rows.push_back({"matchNameNumber, name and number (per lookup)",
                  perCall(static_cast<int>(someNames.size()),
                          [&] {
                            for (std::size_t k = 0; k < someNames.size(); ++k) {
                              std::string name = someNames[k], number = numbers[k * 10];
                              names.matchNameNumber(name, number);
                            }
                          }),
                  namScan, "< 5 us"});

  int spouses = 0;
  const std::size_t sample = 500;
  rows.push_back({"addImpliedSpouses, cached (per person)",
                  perCall(
                      static_cast<int>(sample),
                      [&] {
                        spouses = 0;
                        for (std::size_t k = 0; k < sample; ++k) {
                          const std::string& n = numbers[k * numbers.size() / sample];
                          persons.findPerson(person, n);
                          spouses += persons.addImpliedSpouses(person, n);
                        }
                      },
                      3),
                  genScan, "<= 2x"});

  // The first lookup after a load builds the spouse index: its cost once
  // per load, against the scan above (the text hot in the caches, over and
  // over) and against a scan taken in turns with it, as for the loads,
  // which finds the text as the build does, read once since.
  double firstAfterLoad = 1e300, scanInTurn = 1e300;
  for (int r = 0; r < 40; ++r) {
    scanInTurn = std::min(scanInTurn, perCall(
                                          1, [&] { sink = countLines(genText); }, 1));
    persons.releasePersonCache();
    persons.loadPersonCache();
    const auto t0 = Clock::now();
    rw::PersonRecord fresh;
    sink = static_cast<std::size_t>(persons.addImpliedSpouses(fresh, numbers[numbers.size() / 2]));
    const std::chrono::duration<double, std::micro> d = Clock::now() - t0;
    firstAfterLoad = std::min(firstAfterLoad, d.count());
  }
  rows.push_back({"  the first after a load (builds the spouse index)", firstAfterLoad, genScan, "<= 2x"});
  rows.push_back({"    the same against the scan taken in turns", firstAfterLoad, scanInTurn, "<= 2x"});

  const double namRead = perCall(
      1, [&] { sink = countLines(rw::bench::slurp("BIG.NAM")); }, 20);
  std::uint16_t next = 0;
  rows.push_back({"nextPersonNumber (reads the index file)",
                  perCall(
                      1,
                      [&] {
                        names.lastAssignedNumber = 0;
                        next = names.nextPersonNumber();
                      },
                      10),
                  namRead, "-"});

  const auto freadBoth = [] {
    sink = rw::bench::slurp("BIG.GEN").size() + rw::bench::slurp("BIG.NAM").size();
  };
  const auto freadGen = [] { sink = rw::bench::slurp("BIG.GEN").size(); };
  const auto freadNam = [] { sink = rw::bench::slurp("BIG.NAM").size(); };
  const auto addRow = [&rows](const std::string& figure, const Paired& p, const std::string& goal) {
    rows.push_back({figure, p.value, p.reference, goal});
  };
  addRow("loadPersonCache + loadNameCache, cold",
         pairedPerCall(
             [&] {
               persons.releasePersonCache();
               names.releaseNameCache();
               sink = static_cast<std::size_t>(persons.loadPersonCache() + names.loadNameCache());
             },
             freadBoth, 40),
         "<= 1.5x");
  // The two halves of the figure above, each against its own file.
  addRow("  loadPersonCache alone, cold",
         pairedPerCall(
             [&] {
               persons.releasePersonCache();
               sink = static_cast<std::size_t>(persons.loadPersonCache());
             },
             freadGen, 40),
         "-");
  addRow("  loadNameCache alone, cold",
         pairedPerCall(
             [&] {
               names.releaseNameCache();
               sink = static_cast<std::size_t>(names.loadNameCache());
             },
             freadNam, 40),
         "-");
  // The text alone, without the indexes: what the loader costs before any line is indexed.
  rw::FileCache textOnly;
  addRow("  both texts alone, no index, cold",
         pairedPerCall(
             [&] {
               sink = static_cast<std::size_t>(rw::loadCacheText(textOnly, "BIG.GEN").ok() +
                                               rw::loadCacheText(textOnly, "BIG.NAM").ok());
             },
             freadBoth, 40),
         "-");

  std::printf("%-48s %12s %12s %8s  %s\n", "figure", "us", "reference", "ratio", "goal");
  for (const auto& r : rows) {
    std::printf("%-48s %12.3f %12.3f %8.2f  %s\n", r.figure.c_str(), r.value, r.reference,
                r.value / r.reference, r.goal.c_str());
  }
  std::printf(
      "\nchecks: %d of %zu people found, %d names by number, %d implied spouses in the sample, next number "
      "%u\n",
      genFound, numbers.size(), namFound, spouses, static_cast<unsigned>(next));
  std::printf(
      "references: lookups = one memchr scan of the cached text of the file; nextPersonNumber = fread of\n"
      ".NAM plus that scan; cold loads = fread of .GEN and .NAM once\n");
  if (argc <= 1) {
    if (::chdir("/") == 0) std::filesystem::remove_all(dir);
  }
  return 0;
}
