// Shared by the interchange tests: the SAMPLE set and a generated set copied
// into a test's folder, and GEDCOM compared without its header date.
#pragma once
#include <cstdlib>
#include <string>

#include "support/testPlatform.h"
#include "tools/dataSetGenerator.h"

namespace rw::interchange::test {

inline std::string shareDir() {
  const char* env = std::getenv("ROOTWEAVE_SHARE");
  return env && *env ? env : ROOTWEAVE_SHARE_DIR;
}

inline void copySample(const rw::test::TestPlatform& tp) {
  for (const char* f :
       {"SAMPLE.GEN", "SAMPLE.NAM", "SAMPLE.BIO", "SAMPLE.REF", "SAMPLE.ADR", "SAMPLE.DAT", "KINCFG.DAT"})
    tp.writeFile(f, rw::test::readFile(shareDir() + "/" + f));
}

inline bool makeBigSet(const rw::test::TestPlatform& tp, const std::string& base = "BIG", int people = 9999) {
  tools::DataSetOptions o;
  o.people = people;
  o.base = base;
  o.dir = tp.dir();
  tools::DataSetSummary s;
  std::string error;
  return tools::writeDataSet(o, s, error);
}

// The file without its "1 DATE" line under HEAD.
inline std::string withoutHeaderDate(std::string g) {
  const auto at = g.find("\n1 DATE ");
  if (at != std::string::npos && at < g.find("\n0 ", 1)) g.erase(at, g.find('\n', at + 1) - at);
  return g;
}

}  // namespace rw::interchange::test
