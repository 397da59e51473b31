// gedcomBench: kinport's export and import of the generated 9999-person set,
// against reading its data files once through the store's readers (the
// least any export must do); then the import and export of the example
// tree of the Debian package gramps, which gramps itself writes as GEDCOM
// first, against reading that file once. Each step is the median of
// several runs. The example tree is skipped when gramps is missing.
//
//   gedcomBench [--runs N] [--dir FOLDER]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchange/gedcomImport.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "store/dataSet.h"
#include "store/dataText.h"

namespace {

using Clock = std::chrono::steady_clock;

// Calls f once and returns the elapsed milliseconds. Whatever f returns is dropped, so the timed
// steps hand their results on through captured variables such as text and set.
template <typename F>
double timeMs(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Appends each extension to base, so base must come without one: COPY gives COPY.GEN, COPY.NAM and
// so on.
void removeSet(const std::string& base) {
  for (const char* ext : {".GEN", ".NAM", ".BIO", ".REF", ".ADR", ".DAT", ".LOG", ".LCK"})
    rw::platform::dos().remove(base + ext);
}

struct Row {
  const char* name;
  const std::vector<double>* ms;
};

// Each step's median and its ratio to the reference ref.
void printRows(const std::vector<Row>& rows, double ref) {
  for (const Row& row : rows) {
    const double m = rw::bench::median(*row.ms);
    std::printf("%-52s %9.1f %7.2f\n", row.name, m, ref > 0 ? m / ref : 0);
  }
}

constexpr const char* kExampleTree = "/usr/share/doc/gramps/example/gramps/example.gramps";

// The example tree as GEDCOM, written by gramps into the current folder
// (with its own home there, so that no user's family trees are touched).
bool exampleGedcom() {
  namespace fs = std::filesystem;
  const std::string home = (fs::current_path() / "gramps-home").string();
  fs::create_directories(home);
  const std::vector<std::string> env{"HOME=" + home, "LANG=C.UTF-8"};
  return rw::bench::runQuietly({"gramps", "-C", "EX", "-i", kExampleTree}, env) &&
         rw::bench::runQuietly({"gramps", "-O", "EX", "-e", "example.ged"}, env) && fs::exists("example.ged");
}

void exampleTree(int runs) {
  if (!std::filesystem::exists(kExampleTree) || !exampleGedcom()) {
    std::printf("example tree: skipped (gramps and its example.gramps are needed)\n");
    return;
  }
  std::vector<double> read, importText, importFile, exportFile;
  int people = 0;
  for (int r = 0; r < runs; ++r) {
    std::string bytes;
    read.push_back(timeMs([&] { (void)rw::readWholeFile("example.ged", bytes); }));
    rw::interchange::ImportReport report;
    importText.push_back(timeMs([&] { rw::interchange::importGedcom(bytes, report); }));
    people = report.people;
    removeSet("EXAMPLE");
    importFile.push_back(timeMs([&] { rw::interchange::importGedcomFile("example.ged", "EXAMPLE"); }));
    exportFile.push_back(timeMs([&] { rw::interchange::exportDataSet("EXAMPLE", "EXAMPLE.GED"); }));
  }
  removeSet("EXAMPLE");
  const double ref = rw::bench::median(read);
  std::printf("example tree of gramps: %d people\n", people);
  std::printf("%-52s %9.1f %7s\n", "reference: reading example.ged once", ref, "1.00");
  printRows({{"import: the set from the GEDCOM text", &importText},
             {"import: kinport import (read, convert, write the set)", &importFile},
             {"export: kinport export of the imported set", &exportFile}},
            ref);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string dir;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++k]));
    } else if (std::strcmp(argv[k], "--dir") == 0 && k + 1 < argc) {
      dir = argv[++k];
    } else {
      std::fprintf(stderr, "usage: gedcomBench [--runs N] [--dir FOLDER]\n");
      return 2;
    }
  }
  rw::platform::useLineConsole();
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("gedcomBench", dir, summary)) return 1;

  std::vector<double> read, exportText, exportFile, importText, importFile;
  std::string error;
  for (int r = 0; r < runs; ++r) {
    rw::DataSet set;
    read.push_back(timeMs([&] { (void)rw::readDataSet(rw::dataSetNames("BIG"), set, error); }));
    std::string text;
    exportText.push_back(timeMs([&] { text = rw::interchange::exportGedcom(set, {"bench", ""}); }));
    exportFile.push_back(timeMs([&] { rw::interchange::exportDataSet("BIG", "BIG.GED"); }));
    rw::interchange::ImportReport report;
    importText.push_back(timeMs([&] { rw::interchange::importGedcom(text, report); }));
    removeSet("COPY");
    importFile.push_back(timeMs([&] { rw::interchange::importGedcomFile("BIG.GED", "COPY"); }));
  }
  removeSet("COPY");
  const double ref = rw::bench::median(read);
  std::printf("gedcomBench: %d people, %d records, %d runs, in %s\n", summary.people, summary.records, runs,
              dir.c_str());
  std::printf("%-52s %9s %7s\n", "step", "ms", "ratio");
  std::printf("%-52s %9.1f %7s\n", "reference: reading the data files once", ref, "1.00");
  printRows({{"export: the GEDCOM text from the read set", &exportText},
             {"export: kinport export (read, convert, write, replace)", &exportFile},
             {"import: the set from the GEDCOM text", &importText},
             {"import: kinport import (read, convert, write the set)", &importFile}},
            ref);
  exampleTree(runs);
  std::printf("goal: kinport export and import each well under 1000 ms\n");
  return 0;
}
