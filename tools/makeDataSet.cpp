// makeDataSet: writes a consistent data file set of generated people, for
// tests and benchmarks.
//
//   makeDataSet [--people N] [--base NAME] [--dir FOLDER] [--seed S] [--config]
//
// Defaults: 9999 people (the limit of the number index), base BIG, the
// current folder, seed 1. --config also writes a KINCFG.DAT selecting the set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/dataSetGenerator.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: makeDataSet [--people N] [--base NAME] [--dir FOLDER] [--seed S] [--config]\n");
  return 2;
}

bool number(const char* text, unsigned long long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  rw::tools::DataSetOptions options;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
    unsigned long long n = 0;
    if (arg == "--people" && number(value, n) && n >= 1 && n <= 9999) {
      options.people = static_cast<int>(n);
      ++k;
    } else if (arg == "--seed" && number(value, n)) {
      options.seed = n;
      ++k;
    } else if (arg == "--base" && value && *value && std::strlen(value) <= 31) {
      options.base = value;
      ++k;
    } else if (arg == "--dir" && value && *value) {
      options.dir = value;
      ++k;
    } else if (arg == "--config") {
      options.writeConfig = true;
    } else {
      return usage();
    }
  }

  rw::tools::DataSetSummary summary;
  std::string error;
  if (!rw::tools::writeDataSet(options, summary, error)) {
    std::fprintf(stderr, "makeDataSet: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "%s/%s: %d people, %d records, %d known only by name, %d biography and %d reference blocks, "
      "%d address lines\n",
      options.dir.c_str(), options.base.c_str(), summary.people, summary.records, summary.nameOnly,
      summary.biographyBlocks, summary.referenceBlocks, summary.addressLines);
  return 0;
}
